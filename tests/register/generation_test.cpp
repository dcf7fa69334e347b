// Generating a document from another: the number from the target's counter
// skipping live numbers, each date rule, the link with its refund
// instalment, the lines copied, refusals, a failure that leaves nothing
// behind, and the dialog that drives it.

#include "registerdata.h"

#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "register/frmGenera.h"
#include "register/generation.h"
#include "support/seeding.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <map>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class GenerationTest : public RegisterData {
protected:
    void SetUp() override
    {
        RegisterData::SetUp();
        ModGlobali::LivelloUtente = 3;
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('001', 2011)"));
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('002', 2010)"));
        execute(QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, N, P) VALUES (2011, '001', 5, 1, 2)"));
        execute(QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID) VALUES (2010, '002')"));
        preventivo = uscita("P1", "P", 1, "001", "2011-02-10", "TOT_FATT=122, SOSPESA=-1");
        // 100 at 22% and a free description: a total of 122.
        testwrites::executeBound(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, DESCRIZIONE, IMPORTO, IVA) "
                                                "VALUES (?, 1, 'riga 1', 100, 22)"),
                                 {vb::Variant(preventivo)});
        testwrites::executeBound(
            QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, DESCRIZIONE) VALUES (?, 2, 'riga 2')"),
            {vb::Variant(preventivo)});
        uscita("F5", "F", 5, "001", "2011-03-01");
        uscita("F6", "F", 6, "001", "2011-03-05");
    }

    registro::RichiestaGenerazione da(long sorgente, const char* tipo) const
    {
        registro::RichiestaGenerazione r;
        r.sorgente = sorgente;
        r.numero = QStringLiteral("1");
        r.tipoNuovo = QLatin1String(tipo);
        r.contoNuovo = QStringLiteral("001");
        return r;
    }

    static QString riga(const QString& sql) { return programRows(sql).join(QLatin1Char(';')); }

    QString stato() const
    {
        QStringList parti;
        for (const char* sql : {"SELECT * FROM FATTURE ORDER BY FATT_ID", "SELECT * FROM DETT_FATTURE ORDER BY FATT_ID, NRIGA",
                                "SELECT * FROM DOCTODOC ORDER BY DOC_ID1", "SELECT * FROM PAGAMENTI ORDER BY PAG_ID",
                                "SELECT * FROM NUMERAZIONE ORDER BY ANNO"})
            parti << righeFile(QLatin1String(sql));
        return parti.join(QLatin1Char('#'));
    }

    long preventivo = 0;
};

TEST_F(GenerationTest, AnInvoiceFromAQuoteTakesTheNextFreeNumberItsDateRuleAndItsLink)
{
    struct Case {
        const char* name;
        bool ultima;
        const char* dataOrigine;
        long numero;
        const char* data;
        bool cambiata;
    } cases[] = {
        // Counter 5 while 5 and 6 are live: 7, dated as 6.
        {"last useful date", true, "2011-02-10", 7, "05/03/2011", false},
        // The quote's date falls before invoice 6's: the later date wins.
        {"same date, too early", false, "2011-02-10", 7, "05/03/2011", true},
        {"same date, late enough", false, "2011-04-01", 7, "01/04/2011", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString prima = stato();
        execute(QStringLiteral("UPDATE FATTURE SET DATA_FATT='%1' WHERE FATT_ID=%2").arg(QLatin1String(c.dataOrigine)).arg(preventivo));
        registro::RichiestaGenerazione r = da(preventivo, "F");
        r.ultimaDataUtile = c.ultima;
        const auto generato = registro::genera(r);
        ASSERT_TRUE(generato.has_value());
        EXPECT_EQ(generato->numero, c.numero);
        EXPECT_EQ(generato->dataCambiata, c.cambiata);
        EXPECT_EQ(riga(QStringLiteral("SELECT TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, SOSPESA, TOT_FATT, "
                                      "STATO_PAG FROM FATTURE WHERE FATT_ID=%1").arg(generato->id)),
                  QStringLiteral("F|%1|001|2011|%2|Falso|Vero|122|N").arg(c.numero).arg(QLatin1String(c.data)));
        EXPECT_EQ(riga(QStringLiteral("SELECT F FROM NUMERAZIONE WHERE ANNO=2011")), QString::number(c.numero + 1));
        EXPECT_EQ(riga(QStringLiteral("SELECT DOC_ID1, DOC_TIPO1, DOC_ID2, DOC_TIPO2, DOC_NUM2 FROM DOCTODOC")),
                  QStringLiteral("%1|P|%2|F|%3").arg(preventivo).arg(generato->id).arg(c.numero));
        EXPECT_EQ(riga(QStringLiteral("SELECT NRIGA, DESCRIZIONE FROM DETT_FATTURE WHERE FATT_ID=%1 ORDER BY NRIGA")
                           .arg(generato->id)),
                  QStringLiteral("1|riga 1;2|riga 2"));
        EXPECT_TRUE(riga(QStringLiteral("SELECT * FROM PAGAMENTI")).isEmpty());
        // Back to the start for the next case.
        execute(QStringLiteral("DELETE FROM FATTURE WHERE FATT_ID=%1").arg(generato->id));
        execute(QStringLiteral("UPDATE NUMERAZIONE SET F=5 WHERE ANNO=2011"));
        execute(QStringLiteral("UPDATE FATTURE SET DATA_FATT='2011-02-10' WHERE FATT_ID=%1").arg(preventivo));
        EXPECT_EQ(stato(), prima);
    }
}

// A source stored under another rule (each line's VAT rounded on its own)
// carries header totals that its lines no longer make: the new document
// stores the totals worked out from the lines, each rate's VAT rounded half
// up once, as a save of it would, and its payment state follows that total.
TEST_F(GenerationTest, TheNewDocumentsTotalsAreWorkedOutFromItsLinesNotCopied)
{
    using Cents = long long;
    struct Line {
        Cents amount;
        int code;   // the rate per cent, or the exempt code 1001
    };
    const std::vector<Line> lines{{1001, 22}, {1001, 22}, {1001, 22}, {13, 4}, {500, 1001}};
    // Worked out apart: per rate the amounts added, then the VAT half up.
    std::map<int, Cents> byRate;
    Cents exempt = 0;
    for (const Line& l : lines)
        (l.code > 100 ? exempt : byRate[l.code]) += l.amount;
    Cents taxable = 0, vat = 0;
    for (const auto& [rate, amount] : byRate) {
        taxable += amount;
        vat += (amount * rate * 2 + 100) / 200;
    }
    ASSERT_EQ(taxable + vat + exempt, 4178);   // 30,16 + 6,62 + 5,00
    const auto cents = [](const QString& sql) { return std::llround(core::valueBound(sql, {}).toDouble() * 100); };
    for (const char* tipo : {"P", "O", "B"}) {
        SCOPED_TRACE(tipo);
        // As stored before: 3 × 2,20 + 0,01 of VAT, a total of 41,77.
        const long sorgente = uscita(QStringLiteral("S") + QLatin1String(tipo), QLatin1String(tipo), 10, "001",
                                     "2011-02-12", "TOT_FATT=41.77, IMPONIBILE_IVA=30.16, IMP_IVA=6.61");
        for (std::size_t i = 0; i < lines.size(); ++i)
            testwrites::executeBound(
                QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, DESCRIZIONE, IMPORTO, IVA) "
                               "VALUES (?, ?, 'riga', ?, ?)"),
                {vb::Variant(sorgente), vb::Variant(long(i) + 1), vb::Variant(double(lines[i].amount) / 100),
                 vb::Variant(lines[i].code)});
        registro::RichiestaGenerazione r = da(sorgente, "F");
        r.collega = false;
        const auto generato = registro::genera(r);
        ASSERT_TRUE(generato.has_value());
        const QString where = QStringLiteral(" FROM FATTURE WHERE FATT_ID=%1").arg(generato->id);
        EXPECT_EQ(cents(QStringLiteral("SELECT TOT_FATT") + where), taxable + vat + exempt);
        EXPECT_EQ(cents(QStringLiteral("SELECT IMPONIBILE_IVA") + where), taxable);
        EXPECT_EQ(cents(QStringLiteral("SELECT IMP_IVA") + where), vat);
        EXPECT_EQ(riga(QStringLiteral("SELECT STATO_PAG") + where), QStringLiteral("N"));
        EXPECT_EQ(cents(QStringLiteral("SELECT TOT_FATT FROM FATTURE WHERE FATT_ID=%1").arg(sorgente)), 4177)
            << "the source stays as it was stored";
    }
}

// A database made elsewhere whose document table has a column named to break
// out of the copy's column list: the generation writes the new document and
// leaves that column alone.
TEST_F(GenerationTest, AColumnNameThatIsNoPlainNameStaysOutOfTheCopy)
{
    runSql(dbFile, QStringLiteral("ALTER TABLE FATTURE ADD COLUMN \"NOTA], [ELIMINATO\" TEXT"));
    runSql(dbFile, QStringLiteral("UPDATE FATTURE SET \"NOTA], [ELIMINATO\"='x'"));
    openDatabase(dbFile);
    const auto generato = registro::genera(da(preventivo, "F"));
    ASSERT_TRUE(generato.has_value());
    EXPECT_EQ(riga(QStringLiteral("SELECT TIPO, FATT_NUM, ELIMINATO, TOT_FATT FROM FATTURE WHERE FATT_ID=%1").arg(generato->id)),
              QStringLiteral("F|7|Falso|122"));
    EXPECT_EQ(righeFile(QStringLiteral("SELECT \"NOTA], [ELIMINATO\" IS NULL FROM FATTURE WHERE FATT_ID=%1").arg(generato->id)),
              QStringLiteral("1"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(GenerationTest, ANumberHeldOnlyInTheTrashIsGivenAgainAndTheLastUsefulDateStartsTheYear)
{
    execute(QStringLiteral("UPDATE NUMERAZIONE SET N=3 WHERE ANNO=2011"));
    uscita("N3", "N", 3, "001", "2011-05-01", "ELIMINATO=-1");
    registro::RichiestaGenerazione r = da(preventivo, "N");
    r.collega = false;
    const auto generato = registro::genera(r);
    ASSERT_TRUE(generato.has_value());
    EXPECT_EQ(generato->numero, 3);
    EXPECT_EQ(vb::dateText(generato->data), QStringLiteral("01/01/2011"));
    EXPECT_TRUE(riga(QStringLiteral("SELECT * FROM DOCTODOC")).isEmpty());
}

// The refund is minus the credit note's own stored total, worked out from
// its lines, also when the invoice was stored a cent off those lines (an
// older rule, an imported database).
TEST_F(GenerationTest, ACreditNoteLinkedToItsInvoiceGivesTheInvoiceItsRefund)
{
    using Cents = long long;
    // Two lines at 22%: 3.092,65 + 3.092,64 of taxable amount.
    const Cents lines[] = {309265, 309264};
    Cents taxable = 0;
    for (Cents l : lines)
        taxable += l;
    const Cents vat = (taxable * 22 * 2 + 100) / 200;
    const Cents note = taxable + vat;
    ASSERT_EQ(note, 754605);
    // The invoice as stored before: a cent more than its lines make.
    const long fattura = uscita("F9", "F", 9, "001", "2011-06-01", "TOT_FATT=7546.06");
    for (std::size_t i = 0; i < std::size(lines); ++i)
        testwrites::executeBound(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, DESCRIZIONE, IMPORTO, IVA) "
                                                "VALUES (?, ?, 'riga', ?, 22)"),
                                 {vb::Variant(fattura), vb::Variant(long(i) + 1), vb::Variant(double(lines[i]) / 100)});
    const auto generato = registro::genera(da(fattura, "N"));
    ASSERT_TRUE(generato.has_value());
    EXPECT_EQ(generato->numero, 1);
    const auto cents = [](const QString& sql) { return std::llround(core::valueBound(sql, {}).toDouble() * 100); };
    EXPECT_EQ(cents(QStringLiteral("SELECT TOT_FATT FROM FATTURE WHERE FATT_ID=%1").arg(generato->id)), note);
    EXPECT_EQ(cents(QStringLiteral("SELECT IMPORTO_SCAD FROM PAGAMENTI")), -note);
    EXPECT_EQ(riga(QStringLiteral("SELECT FATT_ID, DATA_SCAD, TIPO_DESCR, MEZ_PAG, MOV_CASSA, NOTE, NC_ID, "
                                  "BLOCCATO FROM PAGAMENTI")),
              QStringLiteral("%1|01/06/2011|Rimborso|%4|E|Nota di credito n°1 del %2|%3|Vero")
                  .arg(fattura)
                  .arg(vb::dateText(generato->data))
                  .arg(generato->id)
                  .arg(core::valueBound(QStringLiteral("SELECT DESCRIZIONE FROM MEZZI_PAGAMENTO"), {}).toString()));

    // The credit note is linked to an invoice now: another invoice from it
    // is not linked, and asked to be it is refused.
    const QString prima = stato();
    ui.answerMessage(ui::vbOK);
    registro::RichiestaGenerazione daNota = da(generato->id, "F");
    EXPECT_FALSE(registro::genera(daNota).has_value());
    EXPECT_EQ(messages().last(), QStringLiteral("Impossibile collegare il documento con quello selezionato."));
    EXPECT_EQ(stato(), prima);
}

TEST_F(GenerationTest, RefusalsAndFailuresLeaveNothingBehind)
{
    const long cestinato = uscita("X", "F", 8, "001", "2011-07-01", "ELIMINATO=-1");
    const QString prima = stato();
    struct Case {
        const char* name;
        registro::RichiestaGenerazione r;
        const char* message;
    };
    registro::RichiestaGenerazione senzaNumero = da(0, "F");
    senzaNumero.numero = QStringLiteral("");
    registro::RichiestaGenerazione mezzo = da(0, "F");
    mezzo.numero = QStringLiteral("1,5");
    registro::RichiestaGenerazione lettere = da(0, "F");
    lettere.numero = QStringLiteral("abc");
    registro::RichiestaGenerazione zero = da(0, "F");
    zero.numero = QStringLiteral("0");
    registro::RichiestaGenerazione nessuno = da(0, "F");
    nessuno.tipo = QStringLiteral("F");
    nessuno.conto = QStringLiteral("001\" OR 1=1");
    nessuno.data = vb::DateSerial(2011, 3, 1);
    registro::RichiestaGenerazione altroConto = da(preventivo, "F");
    altroConto.contoNuovo = QStringLiteral("002");   // counters of 2010 only
    const Case cases[] = {
        {"no number", senzaNumero, "Inserire un numero di documento."},
        {"a text that is no number", lettere, "Inserire un numero di documento."},
        {"a part of a number", mezzo, "Nessun documento trovato con i valori impostati."},
        {"a number no document has", zero, "Nessun documento trovato con i valori impostati."},
        {"no such source", nessuno, "Nessun documento trovato con i valori impostati."},
        {"a source in the trash", da(cestinato, "F"), "Impossibile generare un documento da uno nel cestino."},
        {"no counters for the source's year", altroConto,
         "Impossibile generare il documento: il conto 002 non ha la numerazione dell'anno 2011."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.answerMessage(ui::vbOK);
        EXPECT_FALSE(registro::genera(c.r).has_value());
        EXPECT_TRUE(messages().last().contains(QString::fromUtf8(c.message))) << messages().last().toStdString();
        EXPECT_EQ(stato(), prima);
    }
}

// A source named by its fields is found by its number as written: "05" is no
// document 5.
TEST_F(GenerationTest, TheSourcesNumberIsComparedAsWritten)
{
    registro::RichiestaGenerazione r = da(0, "F");
    r.tipo = QStringLiteral("F");
    r.conto = QStringLiteral("001");
    r.data = vb::DateSerial(2011, 3, 1);
    r.numero = QStringLiteral("05");
    const QString prima = stato();
    ui.answerMessage(ui::vbOK);
    EXPECT_FALSE(registro::genera(r).has_value());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun documento trovato con i valori impostati.")});
    EXPECT_EQ(stato(), prima);

    r.numero = QStringLiteral("5");
    r.collega = false;
    EXPECT_TRUE(registro::genera(r).has_value());
    EXPECT_EQ(messages().size(), 1);
}

// A date of the target's numbering that is no date: the bound it gives
// cannot be read, so the generation is refused after the report, writes
// nothing and tells no success; the dialog stays open.
TEST_F(GenerationTest, ADateThatCannotBeReadRefusesTheGenerationAndWritesNothing)
{
    runSql(dbFile, QStringLiteral("UPDATE FATTURE SET DATA_FATT='abc' WHERE TIPO='F' AND FATT_NUM=6"));
    const QString prima = stato();
    frmGenera dialog;
    dialog.setIDdoc(preventivo);
    dialog.cmbTipoDuplicato->setCurrentIndex(0);
    dialog.cmbContoIDDuplicato->setCurrentIndex(dialog.cmbContoIDDuplicato->findText(QStringLiteral("001")));
    dialog.show();
    for (QRadioButton* option : {dialog.optData0, dialog.optData1}) {
        SCOPED_TRACE(option->objectName().toStdString());
        option->setChecked(true);
        const qsizetype before = messages().size();
        ui.answerMessage(ui::vbOK);
        dialog.cmdOk->click();
        ASSERT_EQ(messages().size(), before + 1);
        EXPECT_TRUE(messages().last().contains(QStringLiteral("Routine: ModDocumenti_CercaDt")))
            << messages().last().toStdString();
        EXPECT_FALSE(messages().contains(QStringLiteral("Documento generato con successo.")));
        EXPECT_EQ(stato(), prima);
        EXPECT_NE(dialog.Text1->text(), QStringLiteral("ok"));
        EXPECT_TRUE(dialog.isVisible());
    }
}

// The counter set back behind live invoices 5 (01/03) and 6 (05/03): number
// 4 is dated no later than invoice 5, whichever date rule is chosen.
TEST_F(GenerationTest, ANumberBehindLiveOnesIsDatedBeforeTheNextOfThem)
{
    execute(QStringLiteral("UPDATE NUMERAZIONE SET F=4 WHERE ANNO=2011"));
    struct Case {
        const char* name;
        bool ultima;
        const char* dataOrigine;
        const char* data;
        bool cambiata;
    } cases[] = {
        {"last useful date", true, "2011-04-01", "01/01/2011", false},
        {"same date, after invoice 5", false, "2011-04-01", "01/01/2011", true},
        {"same date, inside the window", false, "2011-02-10", "10/02/2011", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute(QStringLiteral("UPDATE FATTURE SET DATA_FATT='%1' WHERE FATT_ID=%2").arg(QLatin1String(c.dataOrigine)).arg(preventivo));
        registro::RichiestaGenerazione r = da(preventivo, "F");
        r.ultimaDataUtile = c.ultima;
        r.collega = false;
        const auto generato = registro::genera(r);
        ASSERT_TRUE(generato.has_value());
        EXPECT_EQ(generato->numero, 4);
        EXPECT_EQ(generato->dataCambiata, c.cambiata);
        EXPECT_EQ(riga(QStringLiteral("SELECT FATT_NUM, DATA_FATT FROM FATTURE WHERE FATT_ID=%1").arg(generato->id)),
                  QStringLiteral("4|%1").arg(QLatin1String(c.data)));
        execute(QStringLiteral("DELETE FROM FATTURE WHERE FATT_ID=%1").arg(generato->id));
        execute(QStringLiteral("UPDATE NUMERAZIONE SET F=4 WHERE ANNO=2011"));
    }
}

// In the dialog with no source given, the source is found by the number's
// text as it stands in the box, blanks included: the keys let no blank in,
// but a pasted one stays, and " 5" or "5 " is no invoice 5, nor is "05".
TEST_F(GenerationTest, TheDialogFindsTheSourceByTheNumberAsItStands)
{
    frmGenera dialog;
    dialog.setIDdoc(0);
    dialog.show();
    const struct {
        const char* name;
        bool pasted;          // pasted, or typed key by key
        const char* text;
        const char* inBox;    // what the box then holds
        bool generated;
    } cases[] = {
        {"a leading zero typed", false, "05", "05", false},
        {"a blank pasted before", true, " 5", " 5", false},
        {"a blank pasted after", true, "5 ", "5 ", false},
        {"a blank typed, which the keys drop", false, " 5", "5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.cmbTipo->setCurrentIndex(dialog.cmbTipo->findText(QStringLiteral("Fattura")));
        dialog.cmbContoID->setCurrentIndex(dialog.cmbContoID->findText(QStringLiteral("001")));
        dialog.dtpData->setValue(vb::Variant(vb::DateSerial(2011, 3, 1)));
        dialog.cmbTipoDuplicato->setCurrentIndex(dialog.cmbTipoDuplicato->findText(QStringLiteral("Fattura")));
        dialog.cmbContoIDDuplicato->setCurrentIndex(dialog.cmbContoIDDuplicato->findText(QStringLiteral("001")));
        dialog.txtNumero->clear();
        dialog.txtNumero->setFocus();
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.text));
            dialog.txtNumero->paste();
        } else {
            QTest::keyClicks(dialog.txtNumero, QString::fromUtf8(c.text));
        }
        ASSERT_EQ(dialog.txtNumero->text(), QString::fromUtf8(c.inBox));
        const QString prima = stato();
        const qsizetype shown = messages().size();
        ui.answerMessage(ui::vbOK);
        dialog.cmdOk->click();
        if (!c.generated) {
            EXPECT_EQ(messages().mid(shown),
                      QStringList{QStringLiteral("Nessun documento trovato con i valori impostati.")});
            EXPECT_EQ(stato(), prima);
            EXPECT_TRUE(dialog.isVisible());
            continue;
        }
        EXPECT_EQ(messages().mid(shown), QStringList{QStringLiteral("Documento generato con successo.")});
        // Invoice 5's copy: the next free number, 7, on the last useful date.
        EXPECT_EQ(riga(QStringLiteral("SELECT TIPO, FATT_NUM, CONTO_ID, DATA_FATT FROM FATTURE WHERE FATT_NUM=7")),
                  QStringLiteral("F|7|001|05/03/2011"));
        EXPECT_TRUE(dialog.confermato());
    }
}

TEST_F(GenerationTest, TheDialogFollowsTheLinkRuleAndAnswersOkOnceGenerated)
{
    frmGenera dialog;
    dialog.setIDdoc(preventivo);
    EXPECT_EQ(dialog.cmbTipo->currentText(), QStringLiteral("Preventivo"));
    EXPECT_FALSE(dialog.cmbTipo->isEnabled());
    EXPECT_EQ(dialog.txtNumero->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.cmbTipoDuplicato->currentText(), QStringLiteral("Fattura"));
    EXPECT_TRUE(dialog.cckCollega->isChecked());
    dialog.cmbTipoDuplicato->setCurrentIndex(4);   // quote to quote: never linked
    EXPECT_FALSE(dialog.cckCollega->isChecked());
    EXPECT_FALSE(dialog.cckCollega->isEnabled());
    dialog.cmbTipoDuplicato->setCurrentIndex(0);
    dialog.cmbContoIDDuplicato->setCurrentIndex(dialog.cmbContoIDDuplicato->findText(QStringLiteral("002")));
    EXPECT_TRUE(dialog.cckCollega->isChecked());   // another account: allowed from a quote
    dialog.cmbContoIDDuplicato->setCurrentIndex(dialog.cmbContoIDDuplicato->findText(QStringLiteral("001")));

    dialog.show();
    dialog.optData1->setChecked(true);
    ui.answerMessage(ui::vbOK);
    ui.answerMessage(ui::vbOK);
    dialog.cmdOk->click();
    EXPECT_EQ(messages(), (QStringList{"La data del documento è stata modifica con l'ultima disponibile in quanto quella "
                                       "dell'originale era successiva a quella dell'ultimo documento.",
                                       "Documento generato con successo."}));
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("ok"));
    EXPECT_TRUE(dialog.confermato());
    EXPECT_FALSE(dialog.isVisible());

    frmGenera scelta;
    scelta.setIDdoc(0);
    EXPECT_TRUE(scelta.cmbTipo->isEnabled());
    EXPECT_TRUE(scelta.txtNumero->text().isEmpty());
    EXPECT_FALSE(scelta.cckCollega->isEnabled());   // invoice to invoice
    scelta.show();
    scelta.txtNumero->setFocus();
    QTest::keyClicks(scelta.txtNumero, QStringLiteral("a1b"));
    EXPECT_EQ(scelta.txtNumero->text(), QStringLiteral("1"));
    scelta.cmdAnnulla->click();
    EXPECT_EQ(scelta.Text1->text(), QStringLiteral("annulla"));
    EXPECT_FALSE(scelta.confermato());
}

} // namespace

// The dialog's two commands stand side by side on one line, as tall as each
// other, once it is shown as the user sees it.
TEST_F(GenerationTest, TheTwoCommandsStandOnOneLineAtOneHeight)
{
    frmGenera dialog;
    dialog.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect genera = dialog.cmdOk->geometry();
    const QRect annulla = dialog.cmdAnnulla->geometry();
    EXPECT_EQ(genera.y(), annulla.y());
    EXPECT_EQ(genera.height(), annulla.height());
    EXPECT_LT(genera.right(), annulla.left()) << "Genera stands left of Annulla, apart from it";
    EXPECT_EQ(dialog.cmdOk->parentWidget(), dialog.cmdAnnulla->parentWidget());
    dialog.hide();
}
