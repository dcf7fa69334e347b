/*
 * Drives the article list and the editor it opens against a test database, with the message boxes
 * answered by a script, and checks the boxes, the messages and the rows left in ARTICOLI. A test
 * usually stores articles, opens the list, gets the editor from it, fills or types into the
 * fields, then saves, cancels or deletes. An answer has to be queued before the call that raises
 * its message box. After a call that may close the editor the tests process events, and then look
 * at the list and the table. The default rate is global state, set before each test and restored
 * after it.
 */
#include "tables/frmArticoli.h"
#include "tables/frmModArt.h"

#include "support/childwindowsandbox.h"

#include "core/globals.h"
#include "core/numberboxes.h"
#include "platform/widgets/flexgrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Adds to the sandbox a fixed default rate, the list under test and helpers for the steps the
// tests share. The sandbox is set up before the rate is touched and torn down after it is
// restored, so the change lies wholly within its life.
class Articles : public ChildWindowSandbox {
protected:
    void SetUp() override
    {
        ChildWindowSandbox::SetUp();
        savedIva_ = ModGlobali::IVA;
        // A new editor takes its starting rate from this global, so it is pinned here; a test that
        // needs another value sets it again before opening the editor.
        ModGlobali::IVA = QStringLiteral("20%");
    }

    void TearDown() override
    {
        ModGlobali::IVA = savedIva_;
        ChildWindowSandbox::TearDown();
    }

    // Stores an article straight into the table, without the editor and its checks. The code also
    // serves as the alias, and price and rate are fixed: article("A1", "Uno") gives
    // A1|0|M|Uno|10|20|A1. The texts are pasted between single quotes in the SQL, so they must
    // contain no apostrophe.
    void article(const QString& code, const QString& description, int tipologia = 0, const QString& category = "M")
    {
        runSql(database, QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS) "
                                        "VALUES ('%1', %2, '%3', '%4', 10, 20, '%1')")
                             .arg(code)
                             .arg(tipologia)
                             .arg(category, description));
    }

    // Opens the list on the articles of TIPOLOGIA 0 alone, sorted by code. The tests count on that
    // order: row 0 of the grid is the heading and row 1 the lowest code. It must run before
    // newArticle() and changeArticle(), which work on the list it sets.
    frmArticoli* openList()
    {
        list = child(new frmArticoli);
        list->setSqlString(QStringLiteral("SELECT* FROM ARTICOLI WHERE TIPOLOGIA=0 ORDER BY ART_ID"));
        return list;
    }

    // Asks the list for a new record and returns the editor it opened. The cast is unchecked; the
    // list is expected to open a frmModArt or leave null, so most callers test for null first. The
    // pointer is of no use once the editor has closed.
    frmModArt* newArticle()
    {
        list->NuovoRecord();
        return static_cast<frmModArt*>(list->editor());
    }

    // Opens the editor on the article in a grid row, counted from 1 in code order. The row has to
    // be made current first, because Modifica() is not told which article to open.
    frmModArt* changeArticle(int row)
    {
        list->fxg()->setRow(row);
        list->Modifica();
        return static_cast<frmModArt*>(list->editor());
    }

    // Hands the field a focus-out event directly, so its formatting on leaving runs at once even
    // though the window is neither shown nor active. sendEvent() delivers before it returns and
    // does not take the event over, so a local one will do.
    static void leave(QWidget* field)
    {
        QFocusEvent event(QEvent::FocusOut);
        QApplication::sendEvent(field, &event);
    }

    // Sets the texts directly, so the handling of single keys is bypassed; tests about typing use
    // QTest::keyClicks instead. The category is left as the editor has it.
    static void fillIn(frmModArt* editor, const QString& code, const QString& description, const QString& price,
                       const QString& rate, const QString& alias)
    {
        editor->txtArt_ID->setText(code);
        editor->txtDescrizione->setPlainText(description);
        editor->txtPrezzo->setText(price);
        editor->cmbIva->setText(rate);
        editor->txtAlias->setText(alias);
    }

    // Gives one string a row, its columns joined by "|" and decimals written with a comma, as in
    // "X1|0|M|Chiodo|1|20|X1". Rows of TIPOLOGIA 1 are left out, but free descriptions, stored
    // with 2, are counted.
    QStringList articleRows() const
    {
        return programRows(QStringLiteral("SELECT ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS FROM ARTICOLI "
                                          "WHERE TIPOLOGIA<>1 ORDER BY ART_ID, TIPOLOGIA"));
    }

    // The list opened last by openList(), null until then.
    frmArticoli* list = nullptr;

private:
    QString savedIva_;
};

// No answer is queued here and no message may appear: the values the editor fills in by itself
// must not count as edits, or cancelling would ask whether to save. "4,5% ridotta" shows as
// "4,5%", while "101%" and "-3%" fall outside 0 to 100 and show as "0%".
TEST_F(Articles, ANewArticleOpensWithItsDefaultsAndClosesWithoutAQuestion)
{
    struct Case {
        const char* defaultRate;
        const char* shown;
    };
    // The figure the default rate's description starts with, read as the
    // box reads it, with its "%"; "0%" for none or one out of range.
    const Case cases[] = {{"20%", "20%"}, {"4,5% ridotta", "4,5%"}, {"Esente", "0%"}, {"101%", "0%"}, {"-3%", "0%"}};
    openList();
    for (const Case& c : cases) {
        // Has to precede newArticle(), since the rate is read when the editor opens.
        ModGlobali::IVA = QString::fromUtf8(c.defaultRate);
        frmModArt* editor = newArticle();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Inserisci articolo"));
        EXPECT_EQ(editor->cmbCategoria->currentText(), QStringLiteral("Merce"));
        EXPECT_EQ(editor->txtArt_ID->text(), QString());
        EXPECT_EQ(editor->txtAlias->text(), QString());
        EXPECT_EQ(editor->cmbIva->text(), QString::fromUtf8(c.shown)) << c.defaultRate;
        EXPECT_EQ(editor->txtPrezzo->text(), QStringLiteral("0,00"));
        EXPECT_FALSE(editor->modificato());
        editor->Annulla();
        // Lets whatever the closing left pending run before the list is asked for its editor.
        QApplication::processEvents();
        EXPECT_EQ(list->editor(), nullptr);
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

// Stored values the editor cannot show as they are must still open. Category X, which is neither M
// nor S, appears as "Servizio", and a rate of 150, above 100, appears as "0%".
TEST_F(Articles, AnExistingArticleFillsTheFieldsAsStored)
{
    runSql(database, QStringLiteral("INSERT INTO ARTICOLI VALUES ('A1', 0, 'X', 'Vite', 1234.5, 150, 'V1')"));
    runSql(database, QStringLiteral("INSERT INTO ARTICOLI VALUES ('A2', 0, 'M', 'Dado', 2, 4.5, 'D1')"));
    openList();
    frmModArt* editor = changeArticle(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->txtArt_ID->text(), QStringLiteral("A1"));
    EXPECT_EQ(editor->cmbCategoria->currentText(), QStringLiteral("Servizio"));
    EXPECT_EQ(editor->txtPrezzo->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(editor->cmbIva->text(), QStringLiteral("0%"));
    // Showing 0% in place of the stored 150 is no edit, so cancelling below needs no answer.
    EXPECT_FALSE(editor->modificato());
    editor->Annulla();
    QApplication::processEvents();

    editor = changeArticle(2);
    EXPECT_EQ(editor->cmbIva->text(), QStringLiteral("4,5%"));
}

// The order of the checks is part of what is tested: code, duplicate, description, price, rate,
// alias. With everything blank the message is about the code alone, and the later refused cases
// leave one fault each, so a message names the check that stopped the save.
TEST_F(Articles, SavingChecksTheFieldsInOrderAndKeepsTheEditorOpenOnARefusal)
{
    article(QStringLiteral("VITE"), QStringLiteral("Vite"));
    article(QStringLiteral("LIBERA"), QStringLiteral("Descrizione libera"), 2);
    struct Case {
        const char* code;
        const char* description;
        const char* price;
        const char* rate;
        const char* alias;
        const char* message;   // nullptr: saved
        const char* title;
    };
    // "vite" is refused against the stored VITE, so codes are compared without regard to case.
    // LIBERA is taken too, but by a row of TIPOLOGIA 2, which does not block an article.
    const Case cases[] = {
        {"", "", "", "", "", "Inserire un codice.", "Salva articolo"},
        {"vite", "Altra", "1", "20", "X", "Il codice inserito già esiste.", "Salva articolo"},
        {"N1", "", "1", "20", "X", "Inserire una descrizione.", "Salva articolo"},
        {"N1", "Nuovo", "", "20", "X", "Inserire un prezzo.", "Salva articolo"},
        {"N1", "Nuovo", "1", "", "X", "Inserire un'aliquota iva.", "Salva articolo"},
        {"N1", "Nuovo", "1", "20", "100",
         "Impossibile assegnare codice 100 ad un articolo in quanto definisce l'articolo generico.", "Alert"},
        {"LIBERA", "Nuovo", "1", "20", "L", nullptr, nullptr},   // a free description's code is no duplicate
    };
    openList();
    for (const Case& c : cases) {
        frmModArt* editor = newArticle();
        ASSERT_NE(editor, nullptr) << c.code;
        fillIn(editor, QString::fromUtf8(c.code), QString::fromUtf8(c.description), QString::fromUtf8(c.price),
               QString::fromUtf8(c.rate), QString::fromUtf8(c.alias));
        if (c.message) {
            // Answers the refusal message; the question raised by the closing gets its own answer
            // further down.
            ui.answerMessage(ui::vbOK);
            editor->Salva();
            EXPECT_EQ(ui.shown().last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(ui.shown().last().title, QString::fromUtf8(c.title));
            EXPECT_TRUE(editor->salvaFallito());
            EXPECT_EQ(list->editor(), editor);
            ui.answerMessage(ui::vbNo);
            editor->EsciSenzaSalvare();   // changed: the closing asks
        } else {
            editor->Salva();
        }
        QApplication::processEvents();
        EXPECT_EQ(list->editor(), nullptr) << c.code;
    }
    // VITE, the free description LIBERA and the new article LIBERA make three; a refused case that
    // had stored a row would raise the count.
    EXPECT_EQ(articleRows().size(), 3);
}

// The code carries an apostrophe, a double quote and a semicolon, and must arrive in the row
// character for character instead of being taken as SQL. The price "1.234,5" must arrive as
// 1234.5, its point read as a thousands separator.
TEST_F(Articles, PricesAndRatesReachTheRowAsNumbersReadTheItalianWay)
{
    openList();
    frmModArt* editor = newArticle();
    fillIn(editor, QStringLiteral("A'\"; DROP TABLE ARTICOLI; --"), QStringLiteral("Bullone \"M8\""),
           QStringLiteral("1.234,5"), QStringLiteral("4,5"), QStringLiteral("B"));
    // The second category is stored as S, where an editor left at its default stores M.
    editor->cmbCategoria->setCurrentIndex(1);
    editor->Salva();
    QApplication::processEvents();

    EXPECT_EQ(articleRows(), QStringList({"A'\"; DROP TABLE ARTICOLI; --|0|S|Bullone \"M8\"|1234,5|4,5|B"}));
    EXPECT_EQ(mainWindow->calls, QStringList({"CaricaArt "}));   // the list shows every category again
    // The current row of the list is now the new article, so saving has refreshed the list as well
    // as the table.
    EXPECT_EQ(list->cella(1), QStringLiteral("Bullone \"M8\""));
    EXPECT_EQ(list->editor(), nullptr);
}

// Saving under an unchanged code must not count as a duplicate of itself, while "a2" must clash
// with the other article's A2. Changing the code to A3 then renames the row: A1 is gone and no
// third row appears.
TEST_F(Articles, InModeModTheCodeMayStayButNotTakeAnotherArticlesCode)
{
    article(QStringLiteral("A1"), QStringLiteral("Uno"));
    article(QStringLiteral("A2"), QStringLiteral("Due"));
    openList();

    frmModArt* editor = changeArticle(1);
    editor->txtDescrizione->setPlainText(QStringLiteral("Uno bis"));
    editor->Salva();
    QApplication::processEvents();
    EXPECT_EQ(list->editor(), nullptr);

    // The save closed the first editor, so a new pointer has to be fetched; A1 still sorts first
    // and is row 1.
    editor = changeArticle(1);
    editor->txtArt_ID->setText(QStringLiteral("a2"));
    ui.answerMessage(ui::vbOK);
    editor->Salva();
    EXPECT_EQ(messages().last(), QStringLiteral("Il codice inserito già esiste."));

    // The refusal left this editor open with its edits, so the same pointer is corrected and saved
    // again, with no answer queued because no message is due.
    editor->txtArt_ID->setText(QStringLiteral("A3"));
    editor->Salva();
    QApplication::processEvents();
    EXPECT_EQ(programRows(QStringLiteral("SELECT ART_ID, DESCRIZIONE FROM ARTICOLI WHERE TIPOLOGIA=0 ORDER BY ART_ID")),
              QStringList({"A2|Due", "A3|Uno bis"}));
}

// Covers both moments at which a field changes what was entered: while keys are typed and when the
// field is left. The steps build on one another, since the alias filled by the first departure
// must survive the second.
TEST_F(Articles, TheFieldsFilterAndFormatWhatIsTyped)
{
    openList();
    frmModArt* editor = newArticle();

    QTest::keyClicks(editor->txtArt_ID, QStringLiteral("ab-1"));
    leave(editor->txtArt_ID);
    EXPECT_EQ(editor->txtArt_ID->text(), QStringLiteral("AB-1"));
    EXPECT_EQ(editor->txtAlias->text(), QStringLiteral("AB-1"));   // copied into the empty printed code

    editor->txtArt_ID->setText(QStringLiteral("CD"));
    leave(editor->txtArt_ID);
    EXPECT_EQ(editor->txtAlias->text(), QStringLiteral("AB-1"));   // a filled one stays

    // A new editor already shows the default rate, which would mix with the typed keys.
    editor->cmbIva->clear();
    // The "x" is dropped, the keypad's point becomes a comma and the sign appears once, at the
    // end: 4, x, %, point, 5 ends as "4,5%".
    QTest::keyClicks(editor->cmbIva, QStringLiteral("4x%"));
    QTest::keyClick(editor->cmbIva, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(editor->cmbIva, QStringLiteral("5"));
    leave(editor->cmbIva);
    EXPECT_EQ(editor->cmbIva->text(), QStringLiteral("4,5%")) << "the rate shows its per cent sign once left";

    editor->txtPrezzo->setText(QStringLiteral("1234,5"));
    leave(editor->txtPrezzo);
    EXPECT_EQ(editor->txtPrezzo->text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(editor->modificato());

    ModGlobali::LivelloUtente = 1;   // a level-1 user's changes go without a question
    editor->Annulla();
    QApplication::processEvents();
    EXPECT_EQ(list->editor(), nullptr);
    EXPECT_TRUE(ui.shown().isEmpty());
}

// Tab leaves the description for the next field, as in the other boxes: no
// TAB is typed into it, none reaches the row.
TEST_F(Articles, TabLeavesTheDescriptionWithoutTypingIntoIt)
{
    openList();
    frmModArt* editor = newArticle();
    editor->show();
    // Keyboard focus needs an active window, so the editor is shown and activated before
    // setFocus(); otherwise focusWidget() would not tell where Tab went.
    QApplication::setActiveWindow(editor->window());
    fillIn(editor, QStringLiteral("V1"), QString(), QStringLiteral("1"), QStringLiteral("22"), QStringLiteral("V1"));
    editor->txtDescrizione->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), editor->txtDescrizione);
    QTest::keyClicks(editor->txtDescrizione, QStringLiteral("Vite"));
    QTest::keyClick(editor->txtDescrizione, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(editor->txtDescrizione->toPlainText(), QStringLiteral("Vite"));
    EXPECT_NE(QApplication::focusWidget(), editor->txtDescrizione);
    editor->Salva();
    QApplication::processEvents();
    // The exact match would fail if a TAB had slipped into the text.
    EXPECT_EQ(programRows(QStringLiteral("SELECT DESCRIZIONE FROM ARTICOLI WHERE ART_ID='V1'")), QStringList{QStringLiteral("Vite")});
}

// A point typed on the main keyboard is the decimal separator of a rate or
// a price, as the comma is: "4.5" is four and a half per cent, not 45.
TEST_F(Articles, APointTypedInARateOrAPriceIsTheDecimalSeparator)
{
    openList();
    struct Case {
        const char* rate;    // typed
        const char* price;   // typed
        const char* row;     // PREZZO|IVA stored
        const char* shown;   // the rate box once reopened
    } cases[] = {
        {"4.5", "12.5", "12,5|4,5", "4,5"},
        {"22.5", "0.99", "0,99|22,5", "22,5"},
        {"10,5", "3,25", "3,25|10,5", "10,5"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        frmModArt* editor = newArticle();
        ++n;
        // Price and rate start empty, so what the keys add is the whole text of the box.
        fillIn(editor, QStringLiteral("P%1").arg(n), QStringLiteral("Prova %1").arg(n), QString(), QString(), QStringLiteral("P"));
        QTest::keyClicks(editor->cmbIva, QString::fromUtf8(c.rate));
        leave(editor->cmbIva);
        QTest::keyClicks(editor->txtPrezzo, QString::fromUtf8(c.price));
        leave(editor->txtPrezzo);
        editor->Salva();
        QApplication::processEvents();
        ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
        EXPECT_EQ(programRows(QStringLiteral("SELECT PREZZO, IVA FROM ARTICOLI WHERE ART_ID='P%1'").arg(n)),
                  QStringList{QString::fromUtf8(c.row)});
    }
    // P1 sorts first, so row 1 is the first case, stored with a rate of 4.5.
    frmModArt* editor = changeArticle(1);
    EXPECT_EQ(editor->cmbIva->text(), QStringLiteral("4,5%"));
    ModGlobali::LivelloUtente = 1;
    editor->Annulla();
    QApplication::processEvents();
}

// A price is money: typed with a fraction of a cent it is neither rounded
// on leaving the box nor stored, but refused with a message and kept.
TEST_F(Articles, APriceWithAFractionOfACentIsRefusedAndKeptAsTyped)
{
    openList();
    frmModArt* editor = newArticle();
    fillIn(editor, QStringLiteral("Q1"), QStringLiteral("Prova"), QString(), QStringLiteral("22"), QStringLiteral("Q1"));
    QTest::keyClicks(editor->txtPrezzo, QStringLiteral("33,405"));
    leave(editor->txtPrezzo);
    // Leaving the box would turn a valid price into two decimals; "33,405" must stay as it is,
    // because rounding would hide the fault from the user.
    EXPECT_EQ(editor->txtPrezzo->text(), QStringLiteral("33,405"));
    ui.answerMessage(ui::vbOK);
    editor->Salva();
    QApplication::processEvents();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().front().text, QStringLiteral("L'importo può avere al massimo due decimali (i centesimi): "
                                                      "correggere l'importo digitato."));
    EXPECT_EQ(editor->txtPrezzo->text(), QStringLiteral("33,405"));
    EXPECT_TRUE(programRows(QStringLiteral("SELECT PREZZO FROM ARTICOLI WHERE ART_ID='Q1'")).isEmpty());
    // At this level the edits are dropped without a question, so no further answer is queued for
    // the closing.
    ModGlobali::LivelloUtente = 1;
    editor->Annulla();
    QApplication::processEvents();
}

// The price and the rate are read as every number box reads them: a point
// before a group of three digits separates thousands, a single other point
// is the keypad's decimal key; a text that is no number is refused with a
// message and kept as typed, nothing stored.
TEST_F(Articles, NumbersTypedInThePriceAndTheRateAreReadTheItalianWay)
{
    // Each case starts from a valid article and then retypes a single box, so a refusal can come
    // from that box alone. The same text may fare differently: "1.000" is a good price of 1000 but
    // a rate far above 100, and "1.5" becomes "1,50" as a price yet stays "1.5%" as a rate, though
    // both are stored as 1.5.
    openList();
    struct Case {
        bool price;            // typed in the price box (the rate is 22%), else in the rate box (the price is 1)
        const char* typed;
        const char* shown;     // the box once left
        const char* row;       // PREZZO|IVA stored; nullptr: refused
        const char* message;   // the refusal
    } cases[] = {
        {true, "1.000", "1.000,00", "1000|22", nullptr},
        {true, "1.234,56", "1.234,56", "1234,56|22", nullptr},
        {true, "1,5", "1,50", "1,5|22", nullptr},
        {true, "1.5", "1,50", "1,5|22", nullptr},
        {true, "-3", "-3,00", "-3|22", nullptr},
        {true, "1,2,3", "1,2,3", nullptr, "Inserire un prezzo corretto."},
        {true, "", "", nullptr, "Inserire un prezzo."},
        // A rate is a per cent from 0 to 100: one outside is refused, never
        // stored to be shown as 0 when the article is opened again.
        {false, "1.000", "1.000%", nullptr, "Inserire un'aliquota iva corretta."},
        {false, "101", "101%", nullptr, "Inserire un'aliquota iva corretta."},
        {false, "-3", "-3%", nullptr, "Inserire un'aliquota iva corretta."},
        {false, "100", "100%", "1|100", nullptr},
        {false, "0", "0%", "1|0", nullptr},
        {false, "1,5", "1,5%", "1|1,5", nullptr},
        {false, "1.5", "1.5%", "1|1,5", nullptr},
        {false, "22,125", "22,125%", nullptr, "Inserire un'aliquota iva corretta."},
        {false, "1,2,3", "1,2,3%", nullptr, "Inserire un'aliquota iva corretta."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.price ? "price " : "rate ") + c.typed);
        frmModArt* editor = newArticle();
        ASSERT_NE(editor, nullptr);
        const QString code = QStringLiteral("N%1").arg(++n);
        fillIn(editor, code, QStringLiteral("Prova"), QStringLiteral("1"), QStringLiteral("22"), code);
        QLineEdit* box = c.price ? editor->txtPrezzo : editor->cmbIva;
        box->clear();
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        leave(box);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        // The record of messages grows through the whole test, so the length before saving marks
        // where this case's messages begin.
        const qsizetype before = ui.shown().size();
        // An answer is queued for refused cases alone; one queued for a saved case would be left
        // over for a later question.
        if (c.message)
            ui.answerMessage(ui::vbOK);
        editor->Salva();
        QApplication::processEvents();
        const QList<ui::ScriptedUi::Record> shown = ui.shown().mid(before);
        const QStringList stored = programRows(QStringLiteral("SELECT PREZZO, IVA FROM ARTICOLI WHERE ART_ID='%1'").arg(code));
        if (c.row) {
            EXPECT_TRUE(shown.isEmpty()) << (shown.isEmpty() ? "" : shown.front().text.toStdString());
            EXPECT_EQ(stored, QStringList{QString::fromUtf8(c.row)});
            EXPECT_EQ(list->editor(), nullptr);
        } else {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.front().text, QString::fromUtf8(c.message));
            EXPECT_EQ(shown.front().title, QStringLiteral("Salva articolo"));
            // Checked again after the save, because the refusal must not reformat or clear the
            // text either.
            EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
            EXPECT_TRUE(stored.isEmpty());
            ui.answerMessage(ui::vbNo);
            editor->EsciSenzaSalvare();   // changed: the closing asks
            QApplication::processEvents();
        }
    }
}

// Yes to the closing question goes through the same checks as an ordinary save. The first attempt
// therefore takes two answers, in this order: Yes to the question, then OK to the refusal, after
// which the editor is still open. The second, with the description filled in, needs just the Yes.
TEST_F(Articles, YesToTheClosingQuestionSavesOrKeepsTheEditorOpenWhenACheckFails)
{
    openList();
    frmModArt* editor = newArticle();
    fillIn(editor, QStringLiteral("X1"), QString(), QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("X1"));

    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    editor->Annulla();
    QApplication::processEvents();
    EXPECT_EQ(list->editor(), editor);
    // The description is still empty, so nothing stands between "descrizione" and the question
    // mark.
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Salvare l'articolo codice X1 descrizione ?"));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("Salva articolo"));
    EXPECT_EQ(ui.shown()[1].text, QStringLiteral("Inserire una descrizione."));

    editor->txtDescrizione->setPlainText(QStringLiteral("Chiodo"));
    ui.answerMessage(ui::vbYes);
    editor->Annulla();
    QApplication::processEvents();
    EXPECT_EQ(list->editor(), nullptr);
    EXPECT_EQ(articleRows(), QStringList({"X1|0|M|Chiodo|1|20|X1"}));
}

// One answer is enough: the editor holds no edits, so the list can close it without a second
// question. The row of A2 must remain.
TEST_F(Articles, DeletingTheEditedArticleClosesItsEditorWithoutSaving)
{
    article(QStringLiteral("A1"), QStringLiteral("Uno"));
    article(QStringLiteral("A2"), QStringLiteral("Due"));
    openList();
    frmModArt* editor = changeArticle(1);
    ASSERT_NE(editor, nullptr);

    ui.answerMessage(ui::vbYes);
    list->Elimina();
    QApplication::processEvents();

    EXPECT_EQ(list->editor(), nullptr);
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Articolo corrente:\r\ncodice = A1\r\ndescrizione = Uno\r\n\r\n"
                                                 "Eliminare l'articolo selezionato?"));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("Elimina articolo"));
    EXPECT_EQ(articleRows().size(), 1);
}

// The list deletes the article its editor holds with edits: the editor saves
// them when asked, and the article chosen goes whatever code it was stored
// under meanwhile; the other article stays.
TEST_F(Articles, AConfirmedDeleteTakesTheArticleChosenUnderTheCodeItsEditorSaved)
{
    struct Case {
        const char* name;
        const char* code;          // typed into the editor before the delete
        const char* description;
    };
    const Case cases[] = {
        {"code retyped", "VITE2", "Vite"},
        {"description changed", "VITE", "Vite lunga"},
    };
    // Both cases follow the same path. In the first, the editor saves VITE as VITE2 in the middle
    // of the delete, so a delete by the code read beforehand would miss the row and leave VITE2
    // behind.
    for (const Case& c : cases) {
        // The rounds share one database, so the table is emptied to give each the same two
        // articles.
        runSql(database, QStringLiteral("DELETE FROM ARTICOLI"));
        article(QStringLiteral("BULLONE"), QStringLiteral("Bullone"));
        article(QStringLiteral("VITE"), QStringLiteral("Vite"));
        openList();
        // BULLONE sorts before VITE, which puts VITE in row 2.
        frmModArt* editor = changeArticle(2);
        ASSERT_NE(editor, nullptr) << c.name;
        ASSERT_EQ(editor->txtArt_ID->text(), QStringLiteral("VITE")) << c.name;
        editor->txtArt_ID->setText(QString::fromLatin1(c.code));
        editor->txtDescrizione->setPlainText(QString::fromLatin1(c.description));

        const qsizetype before = ui.shown().size();
        ui.answerMessage(ui::vbYes);   // delete the article
        ui.answerMessage(ui::vbYes);   // the editor saves its edits first
        list->Elimina();
        QApplication::processEvents();

        // Both answers must have been used, which shows that the editor did ask about its edits.
        EXPECT_EQ(ui.unusedAnswers(), 0) << c.name;
        EXPECT_EQ(list->editor(), nullptr) << c.name;
        EXPECT_EQ(articleRows(), QStringList({"BULLONE|0|M|Bullone|10|20|BULLONE"})) << c.name;
        EXPECT_EQ(list->fxg()->textMatrix(1, 0), QStringLiteral("BULLONE")) << c.name;
        // The heading and BULLONE.
        EXPECT_EQ(list->fxg()->rows(), 2) << c.name;
        EXPECT_EQ(ui.shown().size() - before, 2) << c.name << ": nothing told besides the two questions";
        // The next round opens a list of its own, so this one is closed first.
        list->close();
        QApplication::processEvents();
    }
}

// The search narrows with each key and ignores case: "c" stops at Cacciavite, "ch" moves on to
// Chiave, and "chx" matches nothing, so the current row stays where it was.
TEST_F(Articles, TypingInTheSearchBoxFindsTheFirstDescriptionStartingWithIt)
{
    article(QStringLiteral("A1"), QStringLiteral("Bullone"));
    article(QStringLiteral("A2"), QStringLiteral("Cacciavite"));
    article(QStringLiteral("A3"), QStringLiteral("Chiave"));
    openList();
    EXPECT_EQ(list->Frame2->title(), QStringLiteral("Trova descrizione"));
    QTest::keyClicks(list->txtFind, QStringLiteral("c"));
    EXPECT_EQ(list->cella(0), QStringLiteral("A2"));
    QTest::keyClicks(list->txtFind, QStringLiteral("h"));
    EXPECT_EQ(list->cella(0), QStringLiteral("A3"));
    QTest::keyClicks(list->txtFind, QStringLiteral("x"));
    EXPECT_EQ(list->cella(0), QStringLiteral("A3"));
}

TEST_F(Articles, APickedArticleGoesToTheLineEditorAsCodeAndKindZero)
{
    article(QStringLiteral("A1"), QStringLiteral("Uno"));
    // Stands in for the window that receives the pick. It is created before the list, so the list
    // is not opened beneath it, and it must be the active child again once the article is picked.
    QWidget* lineEditor = plainChild(QStringLiteral("frmDettaglio"));
    openList();
    // The spy must be listening before the signal is raised, as it records only what comes after
    // it.
    QSignalSpy picks(&list->pickEvents(), &PickEvents::InsArticolo);
    // The grid's own signal is emitted, which spares the test a real key event and the focus it
    // would need.
    emit list->fxg()->keyPress(13);
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks[0][0].toString(), QStringLiteral("A1"));
    EXPECT_EQ(picks[0][1].toInt(), 0);
    EXPECT_EQ(activeChild(), lineEditor);
}

// The menu belongs to the main window and is shared with other lists, so its items must be visible
// while it is open for this list and hidden after it closes. The title is recognised as the menu's
// default action.
TEST_F(Articles, TheFilterButtonShowsTheCategoriesWithTheirTitleFirst)
{
    article(QStringLiteral("A1"), QStringLiteral("Uno"));
    openList();
    QMenu* categorie = mainWindow->categorie;
    list->Toolbar(QStringLiteral("Filtro"));
    EXPECT_TRUE(categorie->isVisible());
    ASSERT_NE(categorie->defaultAction(), nullptr);
    EXPECT_EQ(categorie->defaultAction()->objectName(), QStringLiteral("mnuPopToolboxCategorieCategorie"));
    for (QAction* item : categorie->actions())
        EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
    // Closed, the menu hides its items again for the other lists.
    categorie->hide();
    for (QAction* item : categorie->actions())
        EXPECT_FALSE(item->isVisible()) << item->objectName().toStdString();
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
