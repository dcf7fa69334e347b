// A stored incoming document opens whole, whatever its year: the date
// picker takes a date outside the program's years, every field shows the
// row, and closing without an edit asks nothing and writes nothing. A load
// that fails marks nothing as changed and offers no save: neither the
// closing nor the save writes the half-shown document over the row.

#include "incomingfixture.h"
#include "platform/widgets/datepicker.h"
#include "support/pickerkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class IncomingLoadTest : public IncomingTest {
protected:
    // A supplier's invoice 45 with every kind of field filled; its FATT_ID.
    // The program's years are 2010 and 2011.
    long storeInvoice(const QString& date, const QString& imponibile = QStringLiteral("100")) const
    {
        execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ANA_ID, ALIAS, "
                               "RAGIONE_SOCIALE, INDIRIZZO, CAP, CITTA, PROVINCIA, PAESE, TIPO_ANAG, SOSPESA, "
                               "IMPONIBILE_IVA, IMP_IVA, IMP_NON_DETR, IVA_NON_DETR, NON_IMPONIBILE, ESENTE, "
                               "ALTRO_NON_IMP, TOT_FATT, MODPAG_ID, DESCR_PAG, NOTE, STATO_PAG) VALUES ('F', '001', "
                               "'45', '%1', %2, 7, 'ROSSI', 'Rossi srl', 'Via Roma', '00100', 'Roma', 'RM', 'I', 1, "
                               "-1, 100, 22, 0, 0, 5.5, 0, 0, 127.5, 3, 'RIMESSA DIRETTA', 'consegna a mano', 'N')")
                    .arg(QStringLiteral("2011-03-01"), QStringLiteral("2011")));
        const long id = lastId(QStringLiteral("DOC_ENTRATA"), QStringLiteral("FATT_ID"));
        // Straight into the file: values the program would refuse to write.
        runSql(databaseFile, QStringLiteral("UPDATE DOC_ENTRATA SET DATA_FATT='%1', ANNO=%2, IMPONIBILE_IVA='%3' "
                                            "WHERE FATT_ID=%4")
                                 .arg(date, date.left(4).toInt() > 0 ? date.left(4) : QStringLiteral("2011"), imponibile)
                                 .arg(id));
        return id;
    }
};

TEST_F(IncomingLoadTest, ADocumentOutsideTheProgramsYearsOpensWholeAndClosesUntouched)
{
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"2009-05-20", "20/05/2009"},   // a year before the first one counted
        {"2009-12-31", "31/12/2009"},   // the day before the first one counted
        {"2012-01-01", "01/01/2012"},   // the day after the last one counted
        {"2099-01-15", "15/01/2099"},
        {"2011-06-30", "30/06/2011"},   // inside, for comparison
    };
    for (const Case& c : cases) {
        const long id = storeInvoice(QString::fromLatin1(c.stored));
        const QString before = dump();
        frmDocEntrata& w = open(QStringLiteral("F"), id);
        EXPECT_TRUE(messages().isEmpty()) << c.stored << ": " << messages().join(QLatin1Char('\n')).toStdString();
        if (!messages().isEmpty())
            break;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Fattura in entrata conto 001 numero 45 del ") + QLatin1String(c.shown))
            << c.stored;
        EXPECT_EQ(w.txtNumero->text(), QStringLiteral("45")) << c.stored;
        EXPECT_EQ(vb::CStr(w.dtpData_Doc->value()), QLatin1String(c.shown)) << c.stored;
        EXPECT_EQ(w.txtAlias->text(), QStringLiteral("ROSSI")) << c.stored;
        EXPECT_TRUE(w.txtFornitore->toPlainText().startsWith(QStringLiteral("Rossi srl\nVia Roma"))) << c.stored;
        EXPECT_TRUE(w.cckSospesa->isChecked()) << c.stored;
        EXPECT_EQ(w.txtImponibile_iva->text(), QStringLiteral("100,00")) << c.stored;
        EXPECT_EQ(w.txtImp_Iva->text(), QStringLiteral("22,00")) << c.stored;
        EXPECT_EQ(w.txtNonImponibile->text(), QStringLiteral("5,50")) << c.stored;
        EXPECT_EQ(w.txtImp_Tot->text(), QStringLiteral("127,50")) << c.stored;
        EXPECT_EQ(w.txtModPag_ID->text(), QStringLiteral("3")) << c.stored;
        EXPECT_EQ(w.txtModPag_Descr->toPlainText(), QStringLiteral("RIMESSA DIRETTA")) << c.stored;
        EXPECT_EQ(w.txtNote->toPlainText(), QStringLiteral("consegna a mano")) << c.stored;
        EXPECT_EQ(w.cmbConto->currentText(), QStringLiteral("001")) << c.stored;
        EXPECT_FALSE(w.Modificato()) << c.stored;
        EXPECT_TRUE(w.close()) << c.stored;
        EXPECT_TRUE(messages().isEmpty()) << c.stored << ": nothing asked";
        EXPECT_EQ(dump(), before) << c.stored;
        execute(QStringLiteral("DELETE FROM DOC_ENTRATA"));
    }
}

// The range that a stored date widened is the program's years again for a
// new document, and a stored document edited and saved keeps its own date.
TEST_F(IncomingLoadTest, ADocumentOutsideTheProgramsYearsIsSavedWithItsOwnDate)
{
    const long id = storeInvoice(QStringLiteral("2009-05-20"));
    // A document is filed only under an account of the year of its date.
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) "
                           "VALUES ('001', 2009, 'Conto', '/')"));
    frmDocEntrata& w = open(QStringLiteral("F"), id);
    w.txtNote->setPlainText(QStringLiteral("pagata"));
    w.Salva();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(programRows(QStringLiteral("SELECT DATA_FATT, ANNO, ALIAS, TOT_FATT, NOTE FROM DOC_ENTRATA")),
              QStringList{QStringLiteral("20/05/2009|2009|ROSSI|127,5|pagata")});
}

TEST_F(IncomingLoadTest, ALoadThatFailsMarksNothingAndOffersNoSave)
{
    struct Case {
        const char* name;
        const char* date;
        const char* imponibile;
    };
    const Case cases[] = {
        {"a date that is no date", "ieri", "100"},
        {"an amount that is no number", "2011-03-01", "cento"},
    };
    for (const Case& c : cases) {
        const long id = storeInvoice(QString::fromLatin1(c.date), QString::fromLatin1(c.imponibile));
        const QString before = dump();
        const qsizetype shown = messages().size();
        ui.answerMessage(ui::vbOK);   // the error report
        frmDocEntrata& w = open(QStringLiteral("F"), id);
        ASSERT_EQ(messages().size(), shown + 1) << c.name;
        EXPECT_TRUE(messages().last().contains(QStringLiteral("frmDocEntrata_CaricaDati"))) << c.name;
        EXPECT_FALSE(w.Modificato()) << c.name;

        // Whatever the user does then, nothing is written over the row.
        w.txtNumero->setText(QStringLiteral("46"));
        w.txtNote->setPlainText(QStringLiteral("x"));
        EXPECT_FALSE(w.Modificato()) << c.name;
        w.Salva();
        EXPECT_EQ(dump(), before) << c.name;
        EXPECT_TRUE(w.close()) << c.name;
        EXPECT_EQ(messages().size(), shown + 1) << c.name << ": no question";
        EXPECT_EQ(dump(), before) << c.name;
        execute(QStringLiteral("DELETE FROM DOC_ENTRATA"));
    }
}

} // namespace

// The picker of the document's date holds the years counted; a stored date
// outside them widens its range as far as that date, and typing or stepping
// keeps to the range so widened: a date typed outside it is refused when the
// picker is left, and the date held before stays.
TEST_F(IncomingLoadTest, TypedDatesKeepToTheCountedYearsOrToTheStoredDate)
{
    frmDocEntrata& fresh = open(QStringLiteral("F"));
    const auto shown = [](const frmDocEntrata& w) { return w.dtpData_Doc->edit()->text(); };
    typeIntoPicker(fresh.dtpData_Doc, "05122011");
    EXPECT_EQ(shown(fresh), QStringLiteral("05/12/2011"));
    typeIntoPicker(fresh.dtpData_Doc, "01012009");
    fresh.dtpData_Doc->edit()->clearFocus();
    EXPECT_EQ(shown(fresh), QStringLiteral("05/12/2011")) << "2009 is before the first year counted";
    typeIntoPicker(fresh.dtpData_Doc, "<End><Up>");
    EXPECT_EQ(shown(fresh), QStringLiteral("05/12/2011")) << "2012 is after the last";

    const long id = storeInvoice(QStringLiteral("2009-05-20"));
    frmDocEntrata& old = open(QStringLiteral("F"), id);
    EXPECT_EQ(shown(old), QStringLiteral("20/05/2009"));
    typeIntoPicker(old.dtpData_Doc, "<End><Down>");
    EXPECT_EQ(shown(old), QStringLiteral("20/05/2009")) << "nothing before the stored date";
    typeIntoPicker(old.dtpData_Doc, "<End><Up>");
    EXPECT_EQ(shown(old), QStringLiteral("20/05/2010"));
    typeIntoPicker(old.dtpData_Doc, "19052009");
    old.dtpData_Doc->edit()->clearFocus();
    EXPECT_EQ(shown(old), QStringLiteral("20/05/2010")) << "the 19th of May 2009 is before the stored date";
    EXPECT_TRUE(old.Modificato());
}
