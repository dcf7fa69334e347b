// The line editor driven through its boxes: loading a line, the article
// code, the amounts and the rate.

#include "editorfixture.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>

namespace {

class LineEditorTest : public EditorSandbox {
protected:
    QStringList articleFields() const
    {
        return {editor->txtArt_ID->text(), editor->txtAlias->text(), editor->txtDescrizione->toPlainText(),
                editor->cboAliquoteIVA->currentText(), editor->txtIVA->text(), editor->txtPrezzo->text(),
                editor->txtQuantita->text(), editor->txtSconto->text()};
    }
    QStringList totals() const
    {
        return {editor->txtPrezzoLordo->text(), editor->txtImportoIva->text(), editor->txtImportoOrdine->text(),
                editor->txtImportoSconto->text(), editor->txtImponibile->text(), editor->txtTotaleIva->text(),
                editor->txtIMPORTO->text()};
    }
};

TEST_F(LineEditorTest, ANewLineStartsWithTheGenericArticleAndTheDefaultRate)
{
    frmDettaglio& line = open();
    EXPECT_EQ(line.txtFatt_Num->text(), QStringLiteral("7"));
    EXPECT_EQ(line.txtNRiga->text(), QString());
    EXPECT_EQ(articleFields(), QStringList({"100", "", "Articolo generico", "20%", "20%", "0,00", "1", "0,00"}));
    EXPECT_EQ(line.txtTipo_Iva->text(), QStringLiteral("I"));
    EXPECT_FALSE(line.changed());

    // The amounts are those of the rate shown.
    type(line.txtPrezzo, QStringLiteral("10"));
    EXPECT_EQ(totals(), QStringList({"12,00", "2,00", "10,00", "0,00", "10,00", "2,00", "12,00"}));
    EXPECT_TRUE(line.changed());
}

// A default rate that names none of the rates (renamed or deleted since, or
// from another database) gives a new line no rate, never the first of the
// list (Esente) in its place.
TEST_F(LineEditorTest, ANewLineTakesNoRateWhenTheDefaultNamesNone)
{
    for (const char* setting : {"22%", "", "20"}) {
        SCOPED_TRACE(setting);
        ModGlobali::IVA = QString::fromUtf8(setting);
        frmDettaglio& line = open();
        EXPECT_EQ(articleFields(), QStringList({"100", "", "Articolo generico", "", "", "0,00", "1", "0,00"}));
        EXPECT_EQ(line.txtTipo_Iva->text(), QString());
        EXPECT_FALSE(line.changed());
    }
}

TEST_F(LineEditorTest, ANewLineTakesTheHoldersDiscountWhenTheSettingsSaySo)
{
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, SCONTO) VALUES (3, 'C3', 12.5)"));
    struct Case {
        bool setting;
        long holder;
        const char* discount;
    } cases[] = {{true, 3, "12,50"}, {true, 0, "0,00"}, {true, 9, "0,00"}, {false, 3, "0,00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        ModGlobali::SCONTO_CLIENTE = c.setting;
        EXPECT_EQ(open(0, c.holder).txtSconto->text(), QString::fromUtf8(c.discount));
    }
    // The menu's "Applica sconto cliente" takes it whatever the setting.
    editor->setIDanag(3);
    editor->ApplicaSconto();
    EXPECT_EQ(editor->txtSconto->text(), QStringLiteral("12,50"));
}

TEST_F(LineEditorTest, AnExistingLineShowsItsBlanksAsEmptyBoxes)
{
    execute(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, DESCR_IVA, IVA) "
                           "VALUES (1, 4, 'X9', 'Riga vecchia', '22%', 22)"));
    lines = linesOf(1);
    frmDettaglio& line = open(4);
    EXPECT_EQ(line.txtNRiga->text(), QStringLiteral("4"));
    // A rate no longer in the list stays as text and is still the line's rate.
    EXPECT_EQ(articleFields(), QStringList({"X9", "", "Riga vecchia", "22%", "22%", "", "", ""}));
    EXPECT_EQ(line.cboAliquoteIVA->currentIndex() >= 0
                  && line.cboAliquoteIVA->itemText(line.cboAliquoteIVA->currentIndex()) == QStringLiteral("22%"),
              false);
    EXPECT_EQ(line.txtTipo_Iva->text(), QString());
    EXPECT_EQ(line.txtImportoOrdine->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(line.changed());
}

// A line stored without an article code (ART_ID Null, as a database may hold
// it) opens with an empty code box, like any other blank.
TEST_F(LineEditorTest, ALineWithoutAnArticleCodeOpens)
{
    execute(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, DESCR_IVA, IVA, PREZZO) "
                           "VALUES (1, 5, NULL, 'Sconto', '22%', 22, -5)"));
    lines = linesOf(1);
    frmDettaglio& line = open(5);
    EXPECT_EQ(line.txtNRiga->text(), QStringLiteral("5"));
    EXPECT_EQ(articleFields().value(0), QString());
    EXPECT_EQ(articleFields().value(2), QStringLiteral("Sconto"));
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(LineEditorTest, ALineNoLongerInTheSetIsReported)
{
    ui.answerMessage(ui::vbOK);
    open(8);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("Impossibile trovare il valore dati")));
    EXPECT_TRUE(messages().first().contains(QStringLiteral("frmDettaglio_CaricaDati")));
    EXPECT_EQ(editor->txtFatt_Num->text(), QStringLiteral("7"));
}

TEST_F(LineEditorTest, ATypedCodeIsLookedUpAtEveryKey)
{
    frmDettaglio& line = open();
    struct Case {
        const char* code;
        QStringList fields;   // code, printed code, description, rate box, rate, price, quantity, discount
    } cases[] = {
        // "A" is no article: the fields are cleared and the code is printed;
        // "A1" then loads the article, with a quantity of 1 for the empty one.
        {"A1", {"A1", "V1", "Vite", "20%", "20%", "10,00", "1", "0,00"}},
        // A free description has no quantity nor discount.
        {"D1", {"D1", "", "Trasporto", "4%", "4%", "5,00", "", ""}},
        // An article whose rate is not in the list keeps it as typed text.
        {"A22", {"A22", "", "Dado", "22%", "22%", "2,50", "1", "0,00"}},
        {"ZZ", {"ZZ", "ZZ", "", "", "", "", "", ""}},
        // A hostile code is only a code.
        {"'; DROP TABLE ARTICOLI; --", {"'; DROP TABLE ARTICOLI; --", "'; DROP TABLE ARTICOLI; --", "", "", "", "", "", ""}},
        // The generic article keeps the price the line has.
        {"100", {"100", "", "Articolo generico", "", "", "0,00", "1", "0,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        type(line.txtArt_ID, QString::fromUtf8(c.code));
        EXPECT_EQ(articleFields(), c.fields);
    }
    EXPECT_EQ(count(QStringLiteral("ARTICOLI")), 4);
    EXPECT_TRUE(line.changed());
}

TEST_F(LineEditorTest, APickedArticleOrFreeDescriptionOverwritesTheLine)
{
    // A free description whose code is also an article's.
    execute(QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE, PREZZO, IVA) VALUES "
                           "('A1', 2, 'Vite a mano', 3, 10)"));
    frmDettaglio& line = open();
    type(line.txtQuantita, QStringLiteral("5"));
    line.InserisciArt(QStringLiteral("A1"), 2);
    EXPECT_EQ(articleFields(), QStringList({"A1", "", "Vite a mano", "10%", "10%", "3,00", "", ""}));
    line.InserisciArt(QStringLiteral("A1"), 0);
    EXPECT_EQ(articleFields(), QStringList({"A1", "V1", "Vite", "20%", "20%", "10,00", "1", "0,00"}));
    EXPECT_EQ(line.txtIMPORTO->text(), QStringLiteral("12,00"));
}

TEST_F(LineEditorTest, TheAmountsFollowWhatIsTyped)
{
    frmDettaglio& line = open();
    type(line.txtPrezzo, QStringLiteral("10"));
    type(line.txtQuantita, QStringLiteral("3"));
    type(line.txtSconto, QStringLiteral("10"));
    EXPECT_EQ(line.txtPrezzo->text(), QStringLiteral("10,00"));
    EXPECT_EQ(line.txtQuantita->text(), QStringLiteral("3"));
    EXPECT_EQ(line.txtSconto->text(), QStringLiteral("10,00"));
    EXPECT_EQ(totals(), QStringList({"12,00", "2,00", "30,00", "3,00", "27,00", "5,40", "32,40"}));

    // VAT included: the gross price is typed, the net one follows.
    QTest::mouseClick(line.chkIvaInclusa, Qt::LeftButton, {}, QPoint(4, line.chkIvaInclusa->height() / 2));
    EXPECT_TRUE(line.txtPrezzo->isReadOnly());
    EXPECT_FALSE(line.txtPrezzoLordo->isReadOnly());
    type(line.txtSconto, QStringLiteral("0"));
    typeRate(QStringLiteral("22"));
    type(line.txtPrezzoLordo, QStringLiteral("10"));
    EXPECT_EQ(line.txtPrezzo->text(), QStringLiteral("8,20"));
    EXPECT_EQ(totals(), QStringList({"10,00", "1,80", "24,60", "0,00", "24,60", "5,41", "30,01"}));
}

TEST_F(LineEditorTest, NumberBoxesTakeOnlyNumberKeys)
{
    frmDettaglio& line = open();
    line.txtQuantita->clear();
    // A point is typed as it is: the reader tells a thousands point from
    // the decimal key's.
    QTest::keyClicks(line.txtQuantita, QStringLiteral("1a2.3;4"));
    EXPECT_EQ(line.txtQuantita->text(), QStringLiteral("12.34"));
    // The keypad's decimal key types a comma, whatever the layout gives.
    line.txtQuantita->clear();
    QTest::keyClick(line.txtQuantita, Qt::Key_1);
    QTest::keyClick(line.txtQuantita, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(line.txtQuantita, Qt::Key_5);
    EXPECT_EQ(line.txtQuantita->text(), QStringLiteral("1,5"));
    // The rate box too: "%" cannot be typed.
    line.cboAliquoteIVA->lineEdit()->clear();
    QTest::keyClicks(line.cboAliquoteIVA, QStringLiteral("2a1%"));
    EXPECT_EQ(line.cboAliquoteIVA->currentText(), QStringLiteral("21"));
    // The code box takes any key.
    line.txtArt_ID->clear();
    QTest::keyClicks(line.txtArt_ID, QStringLiteral("a.b"));
    EXPECT_EQ(line.txtArt_ID->text(), QStringLiteral("a.b"));
}

TEST_F(LineEditorTest, APriceThatIsNoAmountKeepsTheFocusAndTheTotals)
{
    frmDettaglio& line = open();
    type(line.txtPrezzo, QStringLiteral("10"));
    for (const auto& [price, refusal] : {std::pair{"12345678901234567890", "Il prezzo inserito è troppo alto."},
                                         std::pair{"1-2", "Il prezzo inserito non è valido."}}) {
        ui.answerMessage(ui::vbOK);
        type(line.txtPrezzo, QString::fromUtf8(price));
        EXPECT_EQ(messages().last(), QString::fromUtf8(refusal));
        EXPECT_EQ(line.txtIMPORTO->text(), QStringLiteral("12,00"));
    }
    // A price is money: a fraction of a cent is refused as such and kept
    // as typed, never rounded into another price.
    ui.answerMessage(ui::vbOK);
    type(line.txtPrezzo, QStringLiteral("33,405"));
    EXPECT_EQ(messages().last(), QStringLiteral("L'importo può avere al massimo due decimali (i centesimi): "
                                                "correggere l'importo digitato."));
    EXPECT_EQ(line.txtPrezzo->text(), QStringLiteral("33,405"));
    EXPECT_EQ(line.txtIMPORTO->text(), QStringLiteral("12,00"));
}

// The line's figures read a quantity on four decimals: a quantity is typed
// to them, or refused on leaving its box and on save, kept as typed, never
// rounded into another quantity. At 10.000,00 a calculator gives the order
// amount from each quantity shown.
TEST_F(LineEditorTest, AQuantityHasAtMostTheDecimalsTheFiguresUse)
{
    const char* const decimals = "La quantità può avere al massimo quattro decimali: correggere la quantità digitata.";
    const QString refusal = QString::fromUtf8(decimals);
    const struct {
        const char* typed;
        const char* refused;   // the message, or none
        const char* shown;     // the quantity's box after leaving it
        const char* order;     // price x quantity
    } cases[] = {
        {"1,5", nullptr, "1,5", "15.000,00"},
        {"1,05", nullptr, "1,05", "10.500,00"},
        {"1,005", nullptr, "1,005", "10.050,00"},
        {"1,0005", nullptr, "1,0005", "10.005,00"},
        {"1,00050", nullptr, "1,0005", "10.005,00"},   // trailing zeros are no decimals
        // A quantity typed with a minus is taken as its size.
        {"-1,0005", nullptr, "1,0005", "10.005,00"},
        {"1,00005", decimals, "1,00005", "20.000,00"},   // the figures of the quantity before, 2
        {"-1,00005", decimals, "-1,00005", "20.000,00"},
        {"0,12345", decimals, "0,12345", "20.000,00"},
    };
    frmDettaglio& line = open();
    type(line.txtPrezzo, QStringLiteral("10000"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(line.txtQuantita, QStringLiteral("2"));
        ASSERT_EQ(line.txtImportoOrdine->text(), QStringLiteral("20.000,00"));
        const qsizetype shownBefore = messages().size();
        if (c.refused)
            ui.answerMessage(ui::vbOK);
        type(line.txtQuantita, QString::fromUtf8(c.typed));
        EXPECT_EQ(messages().size(), shownBefore + (c.refused ? 1 : 0));
        if (c.refused) {
            EXPECT_EQ(messages().last(), QString::fromUtf8(c.refused));
        }
        EXPECT_EQ(line.txtQuantita->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(line.txtImportoOrdine->text(), QString::fromUtf8(c.order));
    }

    // The save refuses it too, and the line stays unwritten in its window.
    ui.answerMessage(ui::vbOK);
    line.Salva();
    EXPECT_EQ(messages().last(), refusal);
    EXPECT_EQ(lines.recordCount(), 0);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(line.txtQuantita->text(), QStringLiteral("0,12345"));

    // 2.253,38 x 4,444 = 10.014,02072: the order amount a calculator gives.
    type(line.txtPrezzo, QStringLiteral("2253,38"));
    type(line.txtQuantita, QStringLiteral("4,444"));
    EXPECT_EQ(line.txtImportoOrdine->text(), QStringLiteral("10.014,02"));
    line.Salva();
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_DOUBLE_EQ(lines.fields(QStringLiteral("QUANTITA")).value().toDouble(), 4.444);
    EXPECT_DOUBLE_EQ(lines.fields(QStringLiteral("IMPORTO")).value().toDouble(), 10014.02);
}

TEST_F(LineEditorTest, AnOverflowIsToldAndStopsTheSave)
{
    frmDettaglio& line = open();
    type(line.txtPrezzo, QStringLiteral("1000000000"));   // a point typed would be the decimal comma
    ui.answerMessage(ui::vbOK);
    type(line.txtQuantita, QStringLiteral("1000000"));
    EXPECT_EQ(messages().last(),
              QStringLiteral("Il totale della riga di dettaglio è troppo alto.\r\nDiminuire il prezzo o la quantità."));
    EXPECT_TRUE(line.overflow());

    ui.answerMessage(ui::vbOK);
    line.Salva();
    EXPECT_EQ(messages().last(), QStringLiteral("Impossibile salvare: il totale della riga di dettaglio è troppo "
                                                "alto.\r\nDiminuire il prezzo o la quantità."));
    EXPECT_EQ(lines.recordCount(), 0);

    // A computation that succeeds clears it.
    type(line.txtQuantita, QStringLiteral("2"));
    EXPECT_FALSE(line.overflow());
    EXPECT_EQ(line.txtImportoOrdine->text(), QStringLiteral("2.000.000.000,00"));
}

TEST_F(LineEditorTest, TheRateTypedOrPicked)
{
    frmDettaglio& line = open();
    type(line.txtPrezzo, QStringLiteral("100"));
    struct Case {
        const char* typed;
        const char* box;
        const char* rate;
        const char* kind;
        const char* gross;
    } cases[] = {
        {"21", "21%", "21%", "I", "121,00"},      // no such row: the kind stays
        {"100", "100%", "100%", "I", "200,00"},
        {"4.5", "4,5%", "4,5%", "I", "104,50"},   // the keypad's decimal point
        {"", "", "", "I", "100,00"},            // no rate: computed at 0%
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeRate(QString::fromUtf8(c.typed));
        EXPECT_EQ(line.cboAliquoteIVA->currentText(), QString::fromUtf8(c.box));
        EXPECT_EQ(line.txtIVA->text(), QString::fromUtf8(c.rate));
        EXPECT_EQ(line.txtTipo_Iva->text(), QString::fromUtf8(c.kind));
        EXPECT_EQ(line.txtPrezzoLordo->text(), QString::fromUtf8(c.gross));
    }

    // Above 100 is refused and the line keeps its rate.
    typeRate(QStringLiteral("10"));
    ui.answerMessage(ui::vbOK);
    typeRate(QStringLiteral("150"));
    EXPECT_EQ(messages().last(), QStringLiteral("L'aliquota iva non può superare il 100%"));
    EXPECT_EQ(line.txtIVA->text(), QStringLiteral("10%"));
    // So is a negative rate, never taken as 0%.
    ui.answerMessage(ui::vbOK);
    typeRate(QStringLiteral("-5"));
    EXPECT_EQ(messages().last(), QStringLiteral("L'aliquota iva non può essere negativa."));
    EXPECT_EQ(line.txtIVA->text(), QStringLiteral("10%"));
    // So is a text that is no number, never taken as 0%.
    ui.answerMessage(ui::vbOK);
    typeRate(QStringLiteral(","));
    EXPECT_EQ(messages().last(), QStringLiteral("L'aliquota iva inserita non è un numero valido."));
    EXPECT_EQ(line.txtIVA->text(), QStringLiteral("10%"));
    EXPECT_EQ(line.cboAliquoteIVA->currentText(), QStringLiteral(","));

    // The exempt row: rate 0, its own kind.
    line.cboAliquoteIVA->setCurrentIndex(line.cboAliquoteIVA->findText(QStringLiteral("Esente")));
    emit line.cboAliquoteIVA->activated(line.cboAliquoteIVA->currentIndex());
    leave(line.cboAliquoteIVA);
    EXPECT_EQ(line.txtIVA->text(), QStringLiteral("0%"));
    EXPECT_EQ(line.txtTipo_Iva->text(), QStringLiteral("E"));
    EXPECT_EQ(line.txtIMPORTO->text(), QStringLiteral("100,00"));
    EXPECT_EQ(line.aliquotaRiga(), vb::Currency());
}

TEST_F(LineEditorTest, HostileTextsAreOnlyTexts)
{
    execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, FATT_NUM, ELIMINATO) VALUES (9, 12, 0)"));
    frmDettaglio& line = open();
    // A pasted rate description: no such rate and no number, refused; the
    // line keeps its rate and kind.
    line.cboAliquoteIVA->setEditText(QStringLiteral("20%' OR '1'='1"));
    ui.answerMessage(ui::vbOK);
    leave(line.cboAliquoteIVA);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("L'aliquota iva inserita non è un numero valido.")});
    EXPECT_EQ(line.txtTipo_Iva->text(), QStringLiteral("I"));
    EXPECT_EQ(line.txtIVA->text(), QStringLiteral("20%"));
    // A document number is compared as text.
    EXPECT_EQ(line.DecodeFattNum(QStringLiteral("12")), 9);
    EXPECT_EQ(line.DecodeFattNum(QStringLiteral("0\" OR 1=1 OR \"")), 0);
    EXPECT_EQ(line.DecodeFattID(9), 12);
    EXPECT_EQ(line.DecodeFattID(99), 0);
}

TEST_F(LineEditorTest, EnterAndF1AskTheMainWindow)
{
    frmDettaglio& line = open();
    QTest::keyClick(line.txtArt_ID, Qt::Key_Return);
    QTest::keyRelease(line.txtPrezzo, Qt::Key_F1);
    EXPECT_EQ(main.calls, QStringList({"CaricaArt ''", "CaricaGuida 1014"}));
}

TEST_F(LineEditorTest, AUserWhoOnlyViewsCanNeitherTypeNorPickIntoTheLine)
{
    // The same keys, pick and commands at each level: a user who changes
    // data sees them take, one who only views sees the line as it was loaded.
    struct Case {
        long level;
        bool takes;
    } cases[] = {{2, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ModGlobali::LivelloUtente = c.level;
        main.calls.clear();
        frmDettaglio& line = open();
        const QStringList fields = articleFields();
        const QStringList amounts = totals();
        for (QWidget* box : std::initializer_list<QWidget*>{line.txtQuantita, line.txtSconto, line.txtPrezzo,
                                                          line.txtAlias, line.txtDescrizione}) {
            enter(box);
            QTest::keyClicks(box, QStringLiteral("3"));
            leave(box);
        }
        QTest::mouseDClick(line.txtArt_ID, Qt::LeftButton);
        EXPECT_EQ(articleFields() != fields, c.takes);
        EXPECT_EQ(totals() != amounts, c.takes);

        line.InserisciArt(QStringLiteral("A22"), 0);
        EXPECT_EQ(line.txtArt_ID->text() == QStringLiteral("A22"), c.takes);
        EXPECT_EQ(main.calls.contains(QStringLiteral("CaricaArt ''")), c.takes);
        for (QWidget* control : std::initializer_list<QWidget*>{line.cboAliquoteIVA, line.chkIvaInclusa})
            EXPECT_EQ(control->isEnabled(), c.takes) << control->objectName().toStdString();
        for (QLineEdit* box :
             std::initializer_list<QLineEdit*>{line.txtArt_ID, line.txtQuantita, line.txtSconto, line.txtPrezzo})
            EXPECT_EQ(box->isReadOnly(), !c.takes) << box->objectName().toStdString();
        EXPECT_EQ(line.txtDescrizione->isReadOnly(), !c.takes);

        // Nothing reaches the document's lines from a view.
        if (!c.takes) {
            line.Salva();
            EXPECT_EQ(saves, 0);
            EXPECT_EQ(lines.recordCount(), 0);
        }
    }
}


// The line editor in use: the main window active, the editor its active
// child window, the focus moved as a click moves it.
class LineEditorInUse : public LineEditorTest {
protected:
    frmDettaglio& openInUse()
    {
        frmDettaglio& line = open();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        main.area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(line.parentWidget()));
        return line;
    }
    // The user clicks into box (the control that has the focus leaves it).
    static void click(QWidget* box) { box->setFocus(Qt::MouseFocusReason); }
    // A text put into box as a paste puts it.
    static void paste(QWidget* box, const QString& text)
    {
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->setEditText(text);
        else
            static_cast<QLineEdit*>(box)->setText(text);
    }
};

// Two boxes holding texts they refuse, the user going from one to the other
// and back: the box left says why once and takes the focus back; the other,
// losing the focus to it, neither speaks nor takes it back in turn (the two
// took it from each other until the program ran out of stack). Left again
// unedited, a box says nothing more and lets the focus go.
TEST_F(LineEditorInUse, TwoRefusedBoxesNeverTakeTheFocusFromEachOther)
{
    // A quantity or a discount typed with a minus is taken as its size: a
    // text that is no number is what these boxes refuse.
    const QString quantity = QStringLiteral("La quantità inserita non è un numero valido.");
    const QString discount = QStringLiteral("Lo sconto inserito non è un numero valido.");
    const QString price = QStringLiteral("Il prezzo inserito non è valido.");
    const QString rate = QStringLiteral("L'aliquota iva non può superare il 100%");
    struct Case {
        const char* name;
        QWidget* (*first)(frmDettaglio&);
        const char* firstTyped;
        QString firstRefusal;
        QWidget* (*second)(frmDettaglio&);
        const char* secondTyped;
        QString secondRefusal;
    };
    const auto quantityOf = [](frmDettaglio& l) -> QWidget* { return l.txtQuantita; };
    const auto discountOf = [](frmDettaglio& l) -> QWidget* { return l.txtSconto; };
    const auto priceOf = [](frmDettaglio& l) -> QWidget* { return l.txtPrezzo; };
    const auto rateOf = [](frmDettaglio& l) -> QWidget* { return l.cboAliquoteIVA; };
    const Case cases[] = {
        {"quantity and discount", quantityOf, "1-1", quantity, discountOf, "1-5", discount},
        {"quantity and price", quantityOf, "1-1", quantity, priceOf, "1-2", price},
        {"rate and price", rateOf, "150", rate, priceOf, "1-2", price},
        {"rate and discount", rateOf, "150", rate, discountOf, "1-5", discount},
        {"price and rate", priceOf, "1-2", price, rateOf, "150", rate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmDettaglio& line = openInUse();
        const qsizetype before = messages().size();
        const auto told = [&] { return messages().mid(before); };
        QWidget* first = c.first(line);
        QWidget* second = c.second(line);
        click(line.txtDescrizione);
        paste(second, QString::fromUtf8(c.secondTyped));
        paste(first, QString::fromUtf8(c.firstTyped));
        click(first);

        ui.answerMessage(ui::vbOK);
        click(second);
        EXPECT_EQ(told(), QStringList{c.firstRefusal});
        EXPECT_TRUE(first->hasFocus());

        click(second);   // the first left again, unedited
        EXPECT_EQ(told(), QStringList{c.firstRefusal});
        EXPECT_TRUE(second->hasFocus());

        ui.answerMessage(ui::vbOK);
        click(first);
        EXPECT_EQ(told(), QStringList({c.firstRefusal, c.secondRefusal}));
        EXPECT_TRUE(second->hasFocus());
    }
}

// A refused rate says why once: the clicks that follow leave its box
// unedited and say nothing; a rate edited and left is told again, and so is
// the save, which asks for the line as it stands.
TEST_F(LineEditorInUse, ARefusedRateIsToldOnceUntilItIsEdited)
{
    const QString rate = QStringLiteral("L'aliquota iva non può superare il 100%");
    frmDettaglio& line = openInUse();
    click(line.cboAliquoteIVA);
    paste(line.cboAliquoteIVA, QStringLiteral("150"));
    ui.answerMessage(ui::vbOK);
    click(line.txtQuantita);
    EXPECT_EQ(messages(), QStringList{rate});
    EXPECT_TRUE(line.cboAliquoteIVA->hasFocus());
    for (QWidget* elsewhere : std::initializer_list<QWidget*>{line.txtSconto, line.cboAliquoteIVA, line.txtPrezzo,
                                                            line.cboAliquoteIVA, line.txtDescrizione})
        click(elsewhere);
    EXPECT_EQ(messages(), QStringList{rate});
    EXPECT_EQ(line.cboAliquoteIVA->currentText(), QStringLiteral("150"));

    click(line.cboAliquoteIVA);
    line.cboAliquoteIVA->setEditText(QStringLiteral("200"));
    ui.answerMessage(ui::vbOK);
    click(line.txtQuantita);
    EXPECT_EQ(messages(), QStringList({rate, rate}));

    ui.answerMessage(ui::vbOK);
    line.Salva();
    EXPECT_EQ(messages(), QStringList({rate, rate, rate}));
    EXPECT_EQ(lines.recordCount(), 0);
}

} // namespace
