/*
 * Drives the list of VAT rates and its editor window against a database, checking what the grid
 * shows, which messages appear and which rows are written. A test usually opens the list, picks a
 * row or starts a new record, fills the editor through its widgets, saves, and then reads the
 * table back with SQL. Rows added by SQL go in before the list is opened, and the answer to a
 * message is queued before the call that shows it. The expected ids and counts build on five rates
 * already in the table with ids 1 to 5, so the first one added gets id 6.
 */
#include "tables/frmAliquoteIVA.h"
#include "tables/frmModAliq.h"

#include "support/childwindowsandbox.h"

#include "core/numberboxes.h"
#include "platform/widgets/flexgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Holds the list under test and the shortcuts to reach its editor, its grid rows and the stored
// rates. The tests reach the editor through the list each time, since a successful save closes it.
class VatRates : public ChildWindowSandbox {
protected:
    frmAliquoteIVA* openList()
    {
        list = child(new frmAliquoteIVA);
        list->setSqlString(list->istanza().query);
        return list;
    }

    // Gives null when the list has no editor open, as the cast keeps a null pointer null. The cast
    // is unchecked, so it relies on the list opening only this kind of editor.
    frmModAliq* editor() const { return static_cast<frmModAliq*>(list->editor()); }

    // Fills a new record without saving it, so that the caller chooses when to call Salva and
    // which answer to queue first. The type is a position in the combo box, and the rows expected
    // below show the stored letters: 0 is I, 1 is N, 2 is E and 3 is D.
    frmModAliq* newRate(const QString& rate, const QString& description, int type = 0)
    {
        list->NuovoRecord();
        editor()->txtIVA->setText(rate);
        editor()->txtDescrizione->setText(description);
        editor()->cmbTipo_Iva->setCurrentIndex(type);
        return editor();
    }

    // Finds the first grid row with this description, or -1 if there is none. Callers pass the
    // result straight to setRow, so the description must be in the list.
    int rowOf(const QString& description) const
    {
        // Starts at 1 because row 0 holds no rate.
        for (int r = 1; r < list->fxg()->rows(); ++r)
            if (list->fxg()->textMatrix(r, 2) == description)
                return r;
        return -1;
    }

    // Returns one text per stored rate, its fields joined by a bar, as in "6|22.0|Nuova 22|D". The
    // order by id puts added rates last, so mid(5) skips the five initial ones. A description used
    // here must not contain a semicolon, or its row would be split in two.
    QStringList rates() const
    {
        return rowsOf(database, QStringLiteral("SELECT IVA_ID, IVA, DESCRIZIONE, TIPO_IVA FROM ALIQUOTE_IVA ORDER BY IVA_ID"))
            .split(QLatin1Char(';'));
    }

    frmAliquoteIVA* list = nullptr;
};

TEST_F(VatRates, RatesAreListedFromTheLowestWithZeroRatesShownAsZero)
{
    // The values sit on both sides of the limit: 100 is shown as it is, while 100.5 is shown as 0,
    // like the 1001 of Esente.
    runSql(database, QStringLiteral("INSERT INTO ALIQUOTE_IVA (IVA_ID, IVA, DESCRIZIONE) VALUES "
                                    "(6, 0, 'Zero'), (7, 100, 'Cento'), (8, 100.5, 'Oltre'), (9, 4.5, 'Quattro e mezzo')"));
    openList();
    QStringList shown;
    for (int r = 1; r < list->fxg()->rows(); ++r)
        shown << list->fxg()->textMatrix(r, 1) + QLatin1Char(' ') + list->fxg()->textMatrix(r, 2);
    // The order follows the stored value, not the one shown: Zero (0) comes first, but Oltre
    // (100.5) and Esente (1001) come last although all three read 0.
    EXPECT_EQ(shown, QStringList({"0 Zero", "4 4%", "4,5 Quattro e mezzo", "5 5%", "10 10%", "22 22%", "100 Cento",
                                  "0 Oltre", "0 Esente"}));
    EXPECT_EQ(list->fxg()->colWidth(0), 0);
    EXPECT_EQ(list->Label2->text(), QStringLiteral("Schede trovate: n. 9"));
}

TEST_F(VatRates, SavingChecksTheRateInOrder)
{
    struct Case {
        const char* rate;
        const char* description;
        int type;
        const char* message;
        const char* title;
    };
    // Each case but the last two also fixes a place in the order of the checks. With both fields
    // empty the rate is asked for first; 22 without a description is already taken for type 0, yet
    // the missing description is reported before the duplicate.
    const Case cases[] = {
        {"", "", 0, "Inserire un'aliquote.", "Salva aliquota IVA"},
        {"22", "", 0, "Inserire una descrizione.", "Salva aliquota IVA"},
        {"101", "Troppo", 0, "L'aliquota inserita non è valida.", "Salva IVA"},
        {"-1", "Negativa", 0, "L'aliquota inserita non è valida.", "Salva IVA"},
        {"22", "Doppia", 0, "L'aliquota inserita già esiste.", "Salva aliquota IVA"},
    };
    openList();
    for (const Case& c : cases) {
        ui.answerMessage(ui::vbOK);
        newRate(QString::fromUtf8(c.rate), QString::fromUtf8(c.description), c.type)->Salva();
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.message)) << c.rate;
        EXPECT_EQ(ui.shown().last().title, QString::fromUtf8(c.title)) << c.rate;
        EXPECT_TRUE(editor()->salvaFallito());
    }
    // Still the five initial rates: none of the refused saves wrote a row.
    EXPECT_EQ(rates().size(), 5);

    // The same rate of another type is another rate; 100 is a rate.
    for (const auto& [rate, type] : {std::pair{"22", 3}, std::pair{"100", 0}}) {
        newRate(QString::fromUtf8(rate), QStringLiteral("Nuova ") + QString::fromUtf8(rate), type)->Salva();
        // Lets queued events run, so that the saved editor is gone before the list is asked for
        // it.
        QApplication::processEvents();
        EXPECT_EQ(list->editor(), nullptr) << rate;
    }
    EXPECT_EQ(rates().mid(5), QStringList({"6|22.0|Nuova 22|D", "7|100.0|Nuova 100|I"}));
    // The list now stands on the rate saved last; column 2 is the description.
    EXPECT_EQ(list->cella(2), QStringLiteral("Nuova 100"));
    // One call for each of the two successful saves and none for the five refused ones.
    EXPECT_EQ(mainWindow->calls, QStringList({"CaricaIVA", "CaricaIVA"}));
}

TEST_F(VatRates, EveryZeroRateIsStoredAsAThousandPlusItsOwnId)
{
    openList();
    newRate(QStringLiteral("0"), QStringLiteral("Esclusa \"art. 15\""), 2)->Salva();
    newRate(QStringLiteral("0"), QStringLiteral("Esclusa \"art. 15\""), 1)->Salva();
    QApplication::processEvents();
    // The stored value is 1000 plus the id, so id 6 gives 1006 and id 7 gives 1007. That keeps
    // zero rates distinct in the table even with the same description.
    EXPECT_EQ(rates().mid(5), QStringList({"6|1006.0|Esclusa \"art. 15\"|E", "7|1007.0|Esclusa \"art. 15\"|N"}));

    // Opened again it shows 0 and is saved again as its own value.
    list->fxg()->setRow(rowOf(QStringLiteral("Esente")));
    list->Modifica();
    EXPECT_EQ(editor()->txtIVA->text(), QStringLiteral("0"));
    EXPECT_EQ(editor()->cmbTipo_Iva->currentText(), QStringLiteral("Esente"));
    editor()->txtDescrizione->setText(QStringLiteral("Esente art. 10"));
    editor()->Salva();
    QApplication::processEvents();
    // The 0 in the box went back as 1001, which is 1000 plus id 1, and not as a plain 0.
    EXPECT_EQ(rates().first(), QStringLiteral("1|1001.0|Esente art. 10|E"));
}

TEST_F(VatRates, ARateChangedKeepsItsTypeAndChangingOnlyTheTypeCounts)
{
    runSql(database, QStringLiteral("INSERT INTO ALIQUOTE_IVA (IVA_ID, IVA, DESCRIZIONE, TIPO_IVA) VALUES (6, 4.5, 'Ridotta', 'D')"));
    openList();
    list->fxg()->setRow(rowOf(QStringLiteral("Ridotta")));
    list->Modifica();
    EXPECT_EQ(editor()->txtIVA->text(), QStringLiteral("4,5"));
    EXPECT_EQ(editor()->cmbTipo_Iva->currentText(), QStringLiteral("Non detraibile"));
    // Filling the fields from the record must not count as a change, or closing an untouched
    // editor would ask to save.
    EXPECT_FALSE(editor()->modificato());

    editor()->cmbTipo_Iva->setCurrentIndex(0);
    EXPECT_TRUE(editor()->modificato());
    ui.answerMessage(ui::vbYes);
    editor()->Annulla();
    QApplication::processEvents();
    EXPECT_EQ(messages(), QStringList({"Salvare l'aliquota: 4,5 descrizione: Ridotta?"}));
    EXPECT_EQ(rates().last(), QStringLiteral("6|4.5|Ridotta|I"));
}

TEST_F(VatRates, TheKeypadDecimalKeyTypesACommaAndLettersAreDropped)
{
    openList();
    list->NuovoRecord();
    QTest::keyClicks(editor()->txtIVA, QStringLiteral("2a"));
    // The keypad modifier is what turns the point into a comma; a point typed without it stays a
    // point in the box, as the next test shows with "1.5".
    QTest::keyClick(editor()->txtIVA, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(editor()->txtIVA, QStringLiteral("5"));
    EXPECT_EQ(editor()->txtIVA->text(), QStringLiteral("2,5"));
}

// The rate is read as every number box reads it: a point before a group of
// three digits separates thousands, a single other point is the keypad's
// decimal key; the box takes the whole figure typed, never its first four
// characters ("1.000" is a thousand, refused, never stored as 1). A text that
// is no number, or a rate beyond two decimals, is refused and kept as typed.
TEST_F(VatRates, ARateTypedIsReadTheItalianWay)
{
    // The order of the cases matters: refused ones write nothing, so the two accepted rates get
    // ids 6 and 7.
    struct Case {
        const char* typed;
        int type;
        const char* row;   // the row written; nullptr: refused as not valid
    } cases[] = {
        {"1.000", 0, nullptr},
        {"1.234,56", 0, nullptr},
        {"1,5", 0, "6|1.5|Prova 1,5|I"},
        {"1.5", 3, "7|1.5|Prova 1.5|D"},   // the same rate, of another type
        {"22,125", 0, nullptr},
        {"1,2,3", 0, nullptr},
        {"-,-", 0, nullptr},
    };
    openList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The record of messages grows over the whole test, so its size beforehand marks where
        // this case's own messages begin.
        const qsizetype before = ui.shown().size();
        const qsizetype rows = rates().size();
        // The rate starts empty because it is typed key by key below, passing through the box's
        // key handling that setText would skip.
        frmModAliq* rate = newRate(QString(), QStringLiteral("Prova ") + QString::fromUtf8(c.typed), c.type);
        QTest::keyClicks(rate->txtIVA, QString::fromUtf8(c.typed));
        EXPECT_EQ(rate->txtIVA->text(), QString::fromUtf8(c.typed));
        if (!c.row)
            ui.answerMessage(ui::vbOK);
        rate->Salva();
        QApplication::processEvents();
        const QList<ui::ScriptedUi::Record> shown = ui.shown().mid(before);
        if (c.row) {
            EXPECT_TRUE(shown.isEmpty()) << (shown.isEmpty() ? "" : shown.front().text.toStdString());
            EXPECT_EQ(rates().last(), QString::fromUtf8(c.row));
        } else {
            // Stops here if there is no message, since front() on an empty list is undefined.
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.front().text, QStringLiteral("L'aliquota inserita non è valida."));
            EXPECT_EQ(shown.front().title, QStringLiteral("Salva IVA"));
            // The pointer can still be used because a refused save leaves the editor open.
            EXPECT_EQ(rate->txtIVA->text(), QString::fromUtf8(c.typed));
            EXPECT_EQ(rates().size(), rows);
        }
    }
}

TEST_F(VatRates, DeletingARateClosesOnlyTheEditorOfThatRate)
{
    // 1006 is shown as 0, just like the 1001 of Esente, so only the id tells the two rates apart.
    runSql(database, QStringLiteral("INSERT INTO ALIQUOTE_IVA (IVA_ID, IVA, DESCRIZIONE) VALUES (6, 1006, 'Altra zero')"));
    openList();
    list->fxg()->setRow(rowOf(QStringLiteral("Esente")));
    list->Modifica();
    ASSERT_NE(editor(), nullptr);

    // Another zero rate: same shown rate, another id.
    list->fxg()->setRow(rowOf(QStringLiteral("Altra zero")));
    ui.answerMessage(ui::vbYes);
    list->Elimina();
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Aliquota IVA corrente:\r\naliquota = 0\r\ndescrizione = Altra zero\r\n\r\n"
                                                 "Eliminare l'aliquota IVA selezionata?"));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("Elimina dati"));
    EXPECT_NE(editor(), nullptr);

    // The row is looked up again, as the deletion can have shifted the row numbers.
    list->fxg()->setRow(rowOf(QStringLiteral("Esente")));
    ui.answerMessage(ui::vbYes);
    list->Elimina();
    QApplication::processEvents();
    EXPECT_EQ(list->editor(), nullptr);
    // Five initial rates plus one added, less the two deleted.
    EXPECT_EQ(rates().size(), 4);
}

// The settings name their default rate by its description: the rate editor
// renaming that rate takes the setting along, in the settings row and in the
// program; a rename of another rate, or of one of two rates described alike,
// leaves it alone.
TEST_F(VatRates, TheDefaultRateFollowsItsRenameAndNoOtherRate)
{
    struct Case {
        const char* name;
        const char* twin;          // a second rate described as the default, or none
        const char* renamed;       // the description of the rate changed
        const char* setting;       // afterwards
    };
    const Case cases[] = {
        {"the default renamed", "", "22%", "Ordinaria"},
        {"another rate renamed", "", "10%", "22%"},
        {"one of two rates described alike", "22%", "22%", "22%"},
    };
    for (const Case& c : cases) {
        // The cases share one database, so each starts by putting back the settings, the rates and
        // their descriptions.
        runSql(database, QStringLiteral("DELETE FROM IMPOSTAZIONI"));
        runSql(database, QStringLiteral("INSERT INTO IMPOSTAZIONI (IVA) VALUES ('22%')"));
        runSql(database, QStringLiteral("DELETE FROM ALIQUOTE_IVA WHERE IVA_ID > 5"));
        // Rebuilds descriptions from the rates, so 22.0 becomes "22%" again after a case renamed
        // it. Id 1 is left out because its 1001 would turn into "1001%".
        runSql(database, QStringLiteral("UPDATE ALIQUOTE_IVA SET DESCRIZIONE=CAST(IVA AS INTEGER) || '%' WHERE IVA_ID > 1"));
        if (*c.twin)
            runSql(database, QStringLiteral("INSERT INTO ALIQUOTE_IVA (IVA_ID, IVA, DESCRIZIONE, TIPO_IVA) VALUES (6, 22, '%1', 'D')")
                                 .arg(QLatin1String(c.twin)));
        // The program's own copy is set along with the settings row, as the test checks both
        // afterwards.
        ModGlobali::IVA = QStringLiteral("22%");
        openList();
        // With a twin this finds the first of the two "22%" rows; either would do, as the other
        // still bears the name in the settings.
        list->fxg()->setRow(rowOf(QString::fromLatin1(c.renamed)));
        list->Modifica();
        ASSERT_NE(editor(), nullptr) << c.name;
        editor()->txtDescrizione->setText(QStringLiteral("Ordinaria"));
        editor()->Salva();
        QApplication::processEvents();
        EXPECT_EQ(list->editor(), nullptr) << c.name;
        EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT IVA FROM IMPOSTAZIONI")), QString::fromLatin1(c.setting)) << c.name;
        EXPECT_EQ(ModGlobali::IVA, QString::fromLatin1(c.setting)) << c.name;
        list->close();
        QApplication::processEvents();
    }
}

// The rate the settings name is not deleted: refused with the message the
// default place's delete gives, before the question; another rate goes.
TEST_F(VatRates, TheDefaultRateIsNotDeleted)
{
    runSql(database, QStringLiteral("INSERT INTO IMPOSTAZIONI (IVA) VALUES ('22%')"));
    ModGlobali::IVA = QStringLiteral("22%");
    openList();
    list->fxg()->setRow(rowOf(QStringLiteral("22%")));
    ui.answerMessage(ui::vbOK);
    list->Elimina();
    // Comparing the whole list of messages also shows that the question about deleting was not
    // asked.
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8("Impossibile eliminare l'elemento selezionato poichè è quello "
                                                        "specificato nelle impostazioni come l'elemento di default.")});
    EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT COUNT(*) FROM ALIQUOTE_IVA WHERE DESCRIZIONE='22%'")),
              QStringLiteral("1"));

    list->fxg()->setRow(rowOf(QStringLiteral("10%")));
    ui.answerMessage(ui::vbYes);
    list->Elimina();
    EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT COUNT(*) FROM ALIQUOTE_IVA WHERE DESCRIZIONE='10%'")),
              QStringLiteral("0"));
    EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT IVA FROM IMPOSTAZIONI")), QStringLiteral("22%"));
}

} // namespace
