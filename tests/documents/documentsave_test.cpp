// Saving a document with its number: the main road (new invoice, lines,
// save, number, reopen), the numbering rules and the refusals that leave the
// database as it was.

#include "documentwindow.h"

#include "platform/widgets/flexgrid.h"
#include "reports/printjobs.h"
#include "reports/printoptions.h"
#include "support/pdfcheck.h"
#include "platform/widgets/statusbar.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <gtest/gtest.h>

namespace {

// Drives the document window from typed fields and lines through Salva to the stored rows, then
// reads back the boxes, the tables, the messages and once the printed PDF. A refusal is usually
// checked by dumping the database, queueing the answer, calling Salva and comparing the dumps, or
// else by counting the rows. The answer has to be queued before the call, because the message is
// shown during it. Lines come through the window's line set or from direct inserts into
// DETT_FATTURE.
class DocumentSaveTest : public DocumentWindowTest {
protected:
    // A line as the line editor saves a free description: no quantity, no
    // price, no rate, so IMPORTO and IVA stay blank.
    static void addFreeDescription(FrmDocumento& window, const QString& description)
    {
        RecordingLineEditor editor;
        window.ApriDett(editor, QStringLiteral("ins"));
        testlines::append(window, description, 0, 0);
        documents::LineSet& lines = window.rsDett();
        // append writes zeros, and a zero is not a blank, so the four fields are set to null on
        // the line just added. update() then stores the line in the set before handBack returns it
        // to the window.
        for (const char* blank : {"QUANTITA", "PREZZO", "IMPORTO", "IVA"})
            lines.fields(QString::fromLatin1(blank)).setValue(vb::Variant::null());
        lines.update();
        testlines::handBack(window);
    }
};

TEST_F(DocumentSaveTest, FreeDescriptionsKeepTheTotalAndAPartPaymentKeepsItsState)
{
    makeYear(2011);
    FrmDocumento& w = open(QStringLiteral("F"));
    setDate(w, 2011, 3, 12);
    addLine(w, QStringLiteral("Consulenza"), 100, 22);
    addFreeDescription(w, QStringLiteral("Come da accordi"));
    // 100 plus 22 of VAT: the line with null amounts counts as nothing and does not turn the total
    // blank.
    EXPECT_EQ(w.TxtTotale->text(), QStringLiteral("122,00"));
    w.Salva();
    ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    const long id = w.IDdoc();
    EXPECT_EQ(programRows(QStringLiteral("SELECT TOT_FATT, IMPONIBILE_IVA, IMP_IVA, STATO_PAG FROM FATTURE")),
              QStringList{QStringLiteral("122|100|22|N")});

    // Half of it paid: the invoice is partly paid, and saved again stays so.
    execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                           "VALUES (%1, 'E', 61, 'Rata', -1)").arg(id));
    // The second of two instalments of 61 stays open: PAGATO is -1 for the paid one and 0 here, so
    // 61 of 122 is covered.
    execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                           "VALUES (%1, 'E', 61, 'Rata', 0)").arg(id));
    FrmDocumento& again = open(QStringLiteral("F"), id);
    EXPECT_EQ(again.TxtTotale->text(), QStringLiteral("122,00"));
    again.TxtRiferimento->setText(QStringLiteral("Ordine 7"));
    again.Salva();
    ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    // P has to survive a save that leaves the total at 122; falling back to the N of a new invoice
    // would hide the payment already made.
    EXPECT_EQ(programRows(QStringLiteral("SELECT STATO_PAG, TOT_FATT FROM FATTURE")), QStringList{QStringLiteral("P|122")});
    EXPECT_EQ(programRows(QStringLiteral("SELECT TIPO_DESCR FROM PAGAMENTI ORDER BY PAG_ID")),
              (QStringList{QStringLiteral("Rata"), QStringLiteral("Rata")}));
}

// One computation of a document's totals for its window, its save and its
// print: 1,04 at 10% is 0,104 of VAT and 0,52 at 20% is 0,104, each rate's
// VAT 0,10; the VAT 0,10 + 0,10 = 0,20 and the total 1,56 + 0,20 = 1,76
// everywhere (adding the exact VAT first would give 0,21 and 1,77).
TEST_F(DocumentSaveTest, TheWindowTheStoredRowAndThePrintShowTheSameTotals)
{
    setEnv("TMPDIR", makeFolder(QStringLiteral("tmp")));
    makeYear(2011);
    FrmDocumento& w = open(QStringLiteral("F"));
    setDate(w, 2011, 3, 12);
    addLine(w, QStringLiteral("Viti"), 1.04, 10);
    addLine(w, QStringLiteral("Dadi"), 0.52, 20);
    EXPECT_EQ(QStringList({w.TxtAli[0]->text(), w.TxtImp[0]->text(), w.TxtImpIva[0]->text()}),
              QStringList({"10%", "1,04", "0,10"}));
    EXPECT_EQ(QStringList({w.TxtAli[1]->text(), w.TxtImp[1]->text(), w.TxtImpIva[1]->text()}),
              QStringList({"20%", "0,52", "0,10"}));
    EXPECT_EQ(QStringList({w.TxtTotImp->text(), w.txtTotIVA->text(), w.TxtTotale->text()}),
              QStringList({"1,56", "0,20", "1,76"}));
    w.Salva();
    ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    // The boxes show two fixed decimals and programRows the bare number, so the same VAT reads
    // 0,20 there and 0,2 here.
    EXPECT_EQ(programRows(QStringLiteral("SELECT IMPONIBILE_IVA, IMP_IVA, TOT_FATT FROM FATTURE")),
              QStringList{QStringLiteral("1,56|0,2|1,76")});

    TypeStampaDoc options;
    options.Doc = 2;   // invoices
    options.SetData = 0;
    options.Dal = vb::DateSerial(2011, 1, 1);
    options.Al = vb::DateSerial(2011, 12, 31);
    options.Conto_ID = kTutti;
    const QString path = ModStampaDoc::StampaDocumenti(options);
    ASSERT_FALSE(path.isEmpty());
    const auto words = pdfcheck::words(path);
    // The row of the 20% rate and the Imponibile total lie on one printed line, so lineOf returns
    // both together; the 10% rate stands on a line alone.
    EXPECT_EQ(pdfcheck::lineOf(words, QStringLiteral("Imponibile")), QStringLiteral("0,52 20,00% 0,10 Imponibile = 1,56"));
    EXPECT_EQ(pdfcheck::lineOf(words, QStringLiteral("10,00%")), QStringLiteral("1,04 10,00% 0,10"));
    EXPECT_EQ(pdfcheck::lineOf(words, QStringLiteral("0,20")), QStringLiteral("Iva = 0,20"));
    EXPECT_EQ(pdfcheck::lineOf(words, QStringLiteral("Totale")), QStringLiteral("Totale = 1,76"));
}

// A document stored with its totals of an earlier rule keeps them until it is
// saved again: then it takes the rule, and its total moving by a cent
// recomputes its payment state as any change of its total does.
TEST_F(DocumentSaveTest, ADocumentSavedAgainTakesTheRuleAndItsPaymentStateFollowsItsTotal)
{
    makeYear(2011);
    const long id = insertDocument(QStringLiteral("F"), 1, QStringLiteral("2011-03-01"));
    // The older totals are written directly, since the window would compute 0,20 and 1,76 from the
    // same lines.
    execute(QStringLiteral("UPDATE FATTURE SET IMPONIBILE_IVA=1.56, IMP_IVA=0.21, TOT_FATT=1.77, STATO_PAG='P' "
                           "WHERE FATT_ID=%1").arg(id));
    // Each text holds seven values and fills the columns from NRIGA to IVA through the single %2.
    for (const char* values : {"1, '100', 'Viti', 1, 1.04, 1.04, 10", "2, '100', 'Dadi', 1, 0.52, 0.52, 20"})
        execute(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, IMPORTO, "
                               "IVA) VALUES (%1, %2)").arg(id).arg(QLatin1String(values)));
    // Paid 1,76: not the whole of 1,77.
    execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                           "VALUES (%1, 'E', 1.76, 'Rata', -1)").arg(id));
    const QString storedRow = QStringLiteral("1,56|0,21|1,77|P");
    const QString row = QStringLiteral("SELECT IMPONIBILE_IVA, IMP_IVA, TOT_FATT, STATO_PAG FROM FATTURE");

    FrmDocumento& w = open(QStringLiteral("F"), id);
    // The box is computed from the lines on loading, while the row keeps 1,77 until a save. The
    // gap between the two must not count as an edit, or merely opening such a document would mark
    // it as changed.
    EXPECT_EQ(w.TxtTotale->text(), QStringLiteral("1,76"));
    EXPECT_EQ(programRows(row), QStringList{storedRow}) << "opening it writes nothing";
    EXPECT_FALSE(w.Modificato());
    w.Annulla();
    EXPECT_EQ(programRows(row), QStringList{storedRow});

    FrmDocumento& again = open(QStringLiteral("F"), id);
    // The edit touches only the reference; the total moves by itself, because the save takes it
    // from the lines. The payment of 1,76 fell a cent short of 1,77 but covers 1,76, so P becomes
    // S.
    again.TxtRiferimento->setText(QStringLiteral("Ordine 7"));
    again.Salva();
    ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    EXPECT_EQ(programRows(row), QStringList{QStringLiteral("1,56|0,2|1,76|S")}) << "paid in full at 1,76";
}

// Totals that could not be computed (five rates, written past the line
// editor's rule) are never stored: the save refuses and writes nothing.
TEST_F(DocumentSaveTest, TotalsThatCouldNotBeComputedAreNeverStored)
{
    makeYear(2011);
    FrmDocumento& w = open(QStringLiteral("F"));
    setDate(w, 2011, 3, 12);
    // Four rates can still be computed; the fifth, added below, is one too many. The report is
    // queued just before addLine, where the computation meets all five.
    for (double rate : {4, 10, 20, 22})
        testlines::append(w, QStringLiteral("Riga"), 100, rate);
    ui.answerMessage(ui::vbOK);   // the error report of the computation
    addLine(w, QStringLiteral("Quinta"), 100, 5);
    const QString before = dump();
    ui.answerMessage(ui::vbOK);
    w.Salva();
    EXPECT_EQ(ui.shown().back().text,
              QStringLiteral("Impossibile calcolare i totali del documento. Modificare una o più righe di dettaglio."));
    EXPECT_EQ(ui.shown().back().title, QStringLiteral("Salva documento"));
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(w.Modificato());

    // Without the fifth rate the same window saves its totals.
    w.dbgDoc->setRow(5);
    w.EliminaDett();
    w.Salva();
    EXPECT_EQ(value(QStringLiteral("SELECT TOT_FATT FROM FATTURE")), QStringLiteral("456"));
}

// A new document opens without a date while the account has none to copy from. The save has to
// stop there, because the date decides the year and with it the counter that gives the number.
TEST_F(DocumentSaveTest, ANewDocumentWithoutADateIsRefusedByName)
{
    makeYear(2011);
    FrmDocumento& w = open(QStringLiteral("F"));
    ASSERT_TRUE(w.DTPdata_fatt->value().isNull());
    addLine(w, QStringLiteral("Riga"), 10, 22);
    const QString before = dump();
    ui.answerMessage(ui::vbOK);
    w.Salva();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Inserire la data del documento.")});
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(w.txtOperazione->text(), QStringLiteral("ins"));
    EXPECT_TRUE(w.Modificato());
}

// A view-only user sees the document's totals as every other user does.
TEST_F(DocumentSaveTest, TheTotalsShowAtEveryLevel)
{
    makeYear(2011);
    const long id = insertDocument(QStringLiteral("F"), 1, QStringLiteral("2011-03-01"));
    execute(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, IMPORTO, IVA) "
                           "VALUES (%1, 1, '100', 'Riga', 1, 100, 100, 22)").arg(id));
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        // Set before open so that the load and its computation run at this level. 1 is the
        // view-only level.
        ModGlobali::LivelloUtente = level;
        FrmDocumento& w = open(QStringLiteral("F"), id);
        EXPECT_EQ(w.TxtTotImp->text(), QStringLiteral("100,00"));
        EXPECT_EQ(w.txtTotIVA->text(), QStringLiteral("22,00"));
        EXPECT_EQ(w.TxtTotale->text(), QStringLiteral("122,00"));
        EXPECT_EQ(w.TxtAli[0]->text(), QStringLiteral("22%"));
        EXPECT_FALSE(w.Modificato());
        w.Annulla();
    }
}

// Follows one invoice from an empty window to a second window on the same id. On the first save
// the number is given and the counter advances, the window turns from inserting to modifying, and
// its tag takes the new id.
TEST_F(DocumentSaveTest, ANewInvoiceIsSavedWithItsNumberAndReopens)
{
    makeYear(2011);
    FrmDocumento& w = open(QStringLiteral("F"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fattura conto 001 nuovo"));
    EXPECT_TRUE(w.DTPdata_fatt->value().isNull()) << "no invoice on the account yet: no date";
    EXPECT_EQ(w.txtLuogo_emiss->text(), QStringLiteral("Pisa"));
    EXPECT_FALSE(w.Modificato());

    // The picker starts null, and clicking its tick gives it a date; the format has to change with
    // it, or the box would go on showing blank.
    w.DTPdata_fatt->tick()->click();
    EXPECT_EQ(w.DTPdata_fatt->customFormat(), QStringLiteral("dd/MM/yyyy")) << "a ticked date shows itself";
    setDate(w, 2011, 3, 12);
    addLine(w, QStringLiteral("Consulenza"), 100, 20);
    // A line at 0% adds to the total but not to IMPONIBILE_IVA: the row checked below has 100
    // taxable, 20 of VAT and 122 in total, and the remaining 2 is this line.
    addLine(w, QStringLiteral("Bollo"), 2, 0);
    EXPECT_EQ(w.TxtTotale->text(), QStringLiteral("122,00"));
    EXPECT_TRUE(w.Modificato());
    w.Salva();

    ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    EXPECT_EQ(w.txtFatt_Num->text(), QStringLiteral("1"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fattura conto 001 numero 1 del 12/03/2011"));
    EXPECT_EQ(w.txtOperazione->text(), QStringLiteral("mod"));
    EXPECT_FALSE(w.Modificato());
    const long id = w.IDdoc();
    ASSERT_GE(id, 1);
    // The tag holds the id, the type and the account. A new document has no id until it is saved,
    // so the tag has to be rewritten then.
    EXPECT_EQ(Forms::tagOf(&w), QStringLiteral("FrmDocumento_%1_F_001").arg(id));
    // The counter holds the next number to give, so it stands at 2 once number 1 is used.
    EXPECT_EQ(value(QStringLiteral("SELECT F FROM NUMERAZIONE WHERE ANNO=2011 AND CONTO_ID='001'")), QStringLiteral("2"));
    EXPECT_EQ(programRows(QStringLiteral("SELECT FATT_NUM, ANNO, TOT_FATT, IMPONIBILE_IVA, IMP_IVA, STATO_PAG, LUOGO_EMISS FROM FATTURE")),
              QStringList{QStringLiteral("1|2011|122|100|20|N|Pisa")});
    EXPECT_EQ(programRows(QStringLiteral("SELECT FATT_ID, NRIGA, DESCRIZIONE FROM DETT_FATTURE ORDER BY NRIGA")),
              (QStringList{QStringLiteral("%1|1|Consulenza").arg(id), QStringLiteral("%1|2|Bollo").arg(id)}));

    // A second save of the same window takes no new number.
    w.Salva();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FATTURE")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT F FROM NUMERAZIONE WHERE ANNO=2011 AND CONTO_ID='001'")), QStringLiteral("2"));

    FrmDocumento& again = open(QStringLiteral("F"), id);
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Fattura conto 001 numero 1 del 12/03/2011"));
    EXPECT_EQ(again.dbgDoc->textMatrix(1, 3), QStringLiteral("Consulenza"));
    EXPECT_EQ(again.dbgDoc->textMatrix(2, 8), QStringLiteral("0%"));
    EXPECT_EQ(again.TxtTotale->text(), QStringLiteral("122,00"));
    EXPECT_FALSE(again.Modificato());

    // A new invoice of the same account now opens on the newest date.
    FrmDocumento& next = open(QStringLiteral("F"));
    EXPECT_EQ(vb::CStr(next.DTPdata_fatt->value()), QStringLiteral("12/03/2011"));
}

// A number is taken only by a live document of the same type and account. From 4 the search passes
// 4 and 5 and stops at 6, because one 6 is trashed, one is of type N and one belongs to account
// 002. The counter then moves to 7.
TEST_F(DocumentSaveTest, TheNextNumberSkipsLiveNumbersButNotTrashedOnes)
{
    makeYear(2011);
    execute(QStringLiteral("UPDATE NUMERAZIONE SET F=4"));
    insertDocument(QStringLiteral("F"), 4, QStringLiteral("2011-02-01"));
    insertDocument(QStringLiteral("F"), 5, QStringLiteral("2011-02-02"));
    insertDocument(QStringLiteral("F"), 6, QStringLiteral("2011-02-03"), true);
    insertDocument(QStringLiteral("N"), 6, QStringLiteral("2011-02-03"));
    insertDocument(QStringLiteral("F"), 6, QStringLiteral("2011-02-03"), false, QStringLiteral("002"));
    FrmDocumento& w = open(QStringLiteral("F"));
    setDate(w, 2011, 3, 1);
    w.Salva();
    EXPECT_EQ(w.txtFatt_Num->text(), QStringLiteral("6"));
    EXPECT_EQ(value(QStringLiteral("SELECT F FROM NUMERAZIONE WHERE ANNO=2011 AND CONTO_ID='001'")), QStringLiteral("7"));
}

// One move of a document's date and the save's reply to it; a null refusal means that the date is
// accepted. The neighbours' own dates are allowed, a day beyond them is not.
struct DateOrderCase {
    const char* name;
    int day;          // of March 2011; the neighbours are numbered 1 (5 March) and 3 (20 March)
    const char* refusal;
};

TEST_F(DocumentSaveTest, ARefusedNewDocumentLeavesTheDatabaseAsItWasAndTheWindowWithItsEdits)
{
    makeYear(2011);
    // The new invoice would be number 2, so its date may not fall before that of number 1.
    insertDocument(QStringLiteral("F"), 1, QStringLiteral("2011-03-05"));
    FrmDocumento& w = open(QStringLiteral("F"));
    setDate(w, 2011, 3, 4);
    addLine(w, QStringLiteral("Riga"), 10, 20);
    const QString before = dump();
    ui.answerMessage(ui::vbOK);
    w.Salva();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La data deve essere successiva o uguale a quella del documento precedente.")});
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(w.txtOperazione->text(), QStringLiteral("ins"));
    EXPECT_EQ(w.IDdoc(), 0);
    EXPECT_TRUE(w.Modificato());
    EXPECT_EQ(w.dbgDoc->textMatrix(1, 3), QStringLiteral("Riga"));

    // Corrected, the same window saves its lines.
    setDate(w, 2011, 3, 5);
    w.Salva();
    EXPECT_EQ(w.txtFatt_Num->text(), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DETT_FATTURE WHERE FATT_ID=%1").arg(w.IDdoc())), QStringLiteral("1"));
}

// The cases share one stored row, so their order counts: the two refusals leave it at 10 March,
// the third case moves it to 5 March and the last starts from there.
TEST_F(DocumentSaveTest, AnExistingDocumentKeepsItsNumbersDatesInOrder)
{
    makeYear(2011);
    insertDocument(QStringLiteral("F"), 1, QStringLiteral("2011-03-05"));
    const long id = insertDocument(QStringLiteral("F"), 2, QStringLiteral("2011-03-10"));
    insertDocument(QStringLiteral("F"), 3, QStringLiteral("2011-03-20"));
    const DateOrderCase cases[] = {
        {"before the previous", 4, "La data deve essere successiva o uguale a quella del documento precedente."},
        {"after the next", 21, "La data deve essere precedente o uguale a quella del documento successivo."},
        {"equal to the previous", 5, nullptr},
        {"equal to the next", 20, nullptr},
    };
    for (const DateOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrmDocumento& w = open(QStringLiteral("F"), id);
        setDate(w, 2011, 3, c.day);
        addLine(w, QStringLiteral("Nuova riga"), 10, 20);
        const QString before = dump();
        if (c.refusal)
            ui.answerMessage(ui::vbOK);
        // Messages pile up over the cases, so only the difference tells whether this save showed
        // one.
        const qsizetype shown = ui.shown().size();
        w.Salva();
        if (c.refusal) {
            ASSERT_EQ(ui.shown().size(), shown + 1);
            EXPECT_EQ(ui.shown().back().text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(dump(), before);
            EXPECT_TRUE(w.Modificato());
        } else {
            EXPECT_EQ(ui.shown().size(), shown);
            EXPECT_EQ(value(QStringLiteral("SELECT DATA_FATT FROM FATTURE WHERE FATT_ID=%1").arg(id)),
                      QStringLiteral("%1/03/2011").arg(c.day, 2, 10, QLatin1Char('0')));
        }
        w.Annulla();
    }
}

// A stored document keeps its number when its date moves to another year, so number 1 of 2011
// would meet number 1 of 2012. Both years have counters, which keeps the question about creating a
// year out of this test.
TEST_F(DocumentSaveTest, ADateMovedIntoAYearWhereItsNumberIsLiveIsRefused)
{
    makeYear(2011);
    makeYear(2012);
    const long id = insertDocument(QStringLiteral("F"), 1, QStringLiteral("2011-12-30"));
    insertDocument(QStringLiteral("F"), 1, QStringLiteral("2012-01-10"));
    FrmDocumento& w = open(QStringLiteral("F"), id);
    setDate(w, 2012, 1, 2);
    const QString before = dump();
    ui.answerMessage(ui::vbOK);
    w.Salva();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Esiste un altro documento corrispondente ai dati inseriti.")});
    EXPECT_EQ(dump(), before);
}

// 2013 has no counters, so the save asks before it creates them. An empty number box starts the
// numbering at 1; a typed 5 is taken as the last number used and starts it at 6, so after the Yes
// the document gets 6 and the counter stands at 7. The Yes comes last, because from then on the
// year exists and nothing more would be asked.
TEST_F(DocumentSaveTest, AYearWithoutCountersIsCreatedOnlyWhenTheUserAgrees)
{
    makeYear(2011);
    struct Case {
        const char* number;     // the number box
        const char* question;   // the end of the question
        int answer;
        const char* counter;    // F of the new year's account afterwards; empty: no counters
    } cases[] = {
        {"", "La numerazione dei documenti inizierà da 1.", ui::vbNo, ""},
        {"5", "La numerazione dei documenti inizierà da 6.", ui::vbNo, ""},
        {"5", "La numerazione dei documenti inizierà da 6.", ui::vbYes, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        FrmDocumento& w = open(QStringLiteral("F"));
        setDate(w, 2013, 1, 15);
        w.txtFatt_Num->setText(QString::fromUtf8(c.number));
        const QString before = dump();
        ui.answerMessage(c.answer);
        w.Salva();
        ASSERT_FALSE(ui.shown().isEmpty());
        EXPECT_EQ(ui.shown().back().text, QStringLiteral("L'anno della data del documento scelta non esiste. Crearlo?\r\n"
                                                         "ATTENZIONE:\r\n")
                                              + QString::fromUtf8(c.question));
        EXPECT_EQ(ui.shown().back().title, QStringLiteral("Richiesta di decisione"));
        if (c.answer == ui::vbNo) {
            EXPECT_EQ(dump(), before);
        } else {
            EXPECT_EQ(w.txtFatt_Num->text(), QStringLiteral("6"));
            EXPECT_EQ(value(QStringLiteral("SELECT F FROM NUMERAZIONE WHERE ANNO=2013")), QString::fromUtf8(c.counter));
        }
        w.Annulla();
    }
}

// A view-only user's save is refused before anything is asked: it never
// offers to create the year of a date typed into the window.
TEST_F(DocumentSaveTest, AViewOnlyUsersSaveAsksNothingAndCreatesNoYear)
{
    makeYear(2011);
    const long id = insertDocument(QStringLiteral("F"), 1, QStringLiteral("2011-03-01"));
    ModGlobali::LivelloUtente = 1;
    FrmDocumento& w = open(QStringLiteral("F"), id);
    // 2013 has no counters here, so a user allowed to save would be asked to create the year. The
    // refusal being the only message shows that the level is checked first.
    setDate(w, 2013, 1, 15);
    const QString before = dump();
    ui.answerMessage(ui::vbOK);
    EXPECT_FALSE(w.SalvaDocumento());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Utente non autorizzato")});
    EXPECT_EQ(dump(), before);
}

// The total is the lines' own, whatever the total boxes hold: a line whose
// VAT carries the total beyond the range of money is refused each time.
TEST_F(DocumentSaveTest, ATotalThatIsNoAmountIsRefusedBeforeAnythingIsWritten)
{
    makeYear(2011);
    FrmDocumento& w = open(QStringLiteral("F"));
    setDate(w, 2011, 3, 1);
    // The line alone is 800.000.000.000.000; its VAT of 176.000.000.000.000 brings the total to
    // 976.000.000.000.000.
    addLine(w, QStringLiteral("Riga"), 800000000000000.0, 22);
    // An empty, a huge, an unreadable and a plausible text all lead to the same refusal; the last
    // one proves that 10,00 in the box does not hide the real total.
    for (const char* total : {"", "1e300", "troppo", "10,00"}) {
        w.TxtTotale->setText(QString::fromUtf8(total));
        ui.answerMessage(ui::vbOK);
        w.Salva();
        EXPECT_EQ(ui.shown().back().text,
                  QStringLiteral("Il totale del documento è troppo alto. Modificare una o più righe di dettaglio."));
        EXPECT_EQ(ui.shown().back().title, QStringLiteral("Salva documento"));
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FATTURE")), QStringLiteral("0"));
}

// The refund is a payment row of the invoice (FATT_ID) that points to the credit note through
// NC_ID and has a negative amount. When the note's total changes, its save offers to rewrite that
// amount: 1000 plus 220 of VAT gives -1220.
TEST_F(DocumentSaveTest, ACreditNoteRewritesItsRefundsWithMinusItsTotal)
{
    makeYear(2011);
    const long invoice = insertDocument(QStringLiteral("F"), 1, QStringLiteral("2011-03-01"));
    const long note = insertDocument(QStringLiteral("N"), 1, QStringLiteral("2011-03-02"));
    execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, NC_ID, PAGATO, BLOCCATO) "
                           "VALUES (%1, 'E', -10, 'Rimborso', %2, -1, -1)").arg(invoice).arg(note));
    FrmDocumento& w = open(QStringLiteral("N"), note);
    addLine(w, QStringLiteral("Reso"), 1000, 22);
    EXPECT_EQ(w.TxtTotale->text(), QStringLiteral("1.220,00"));
    const QString question = QStringLiteral("Esistono delle scadenze riferite alla nota di credito modificata. Modificare "
                                            "l'importo del rimborso?\r\n ATTENZIONE: la scadenza risulta pagata!");
    const QString before = dump();
    // No cancels the whole save and not just the refund's change, so the stored note and its
    // refund stay as they were. The edits remain in the window, and the second Salva can store
    // them.
    ui.answerMessage(ui::vbNo);
    w.Salva();
    EXPECT_EQ(ui.shown().back().text, question);
    EXPECT_EQ(dump(), before);

    ui.answerMessage(ui::vbYes);
    w.Salva();
    EXPECT_EQ(value(QStringLiteral("SELECT IMPORTO_SCAD FROM PAGAMENTI")), QStringLiteral("-1220"));
    EXPECT_FALSE(w.Modificato());
}

// DOCTODOC keeps a copy of each document's date beside its id. The invoice is the second document
// in one link and the first in the other, so both columns are tried; the partner's date must stay
// as it was in either.
TEST_F(DocumentSaveTest, LinksCarryTheNewDateOnTheDocumentsSide)
{
    makeYear(2011);
    const long transport = insertDocument(QStringLiteral("B"), 1, QStringLiteral("2011-03-01"));
    const long invoice = insertDocument(QStringLiteral("F"), 1, QStringLiteral("2011-03-02"));
    const long other = insertDocument(QStringLiteral("P"), 1, QStringLiteral("2011-03-02"));
    execute(QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_DATA1, DOC_ID2, DOC_DATA2) VALUES (%1, '2011-03-01', %2, '2011-03-02')")
                .arg(transport).arg(invoice));
    execute(QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_DATA1, DOC_ID2, DOC_DATA2) VALUES (%1, '2011-03-02', %2, '2011-03-02')")
                .arg(invoice).arg(other));
    FrmDocumento& w = open(QStringLiteral("F"), invoice);
    EXPECT_TRUE(w.StatusBar1->panel(QStringLiteral("D")).visible());
    setDate(w, 2011, 3, 9);
    w.Salva();
    // The transport document was inserted first and its link sorts first, so the new date stands
    // on the right in the first row and on the left in the second.
    EXPECT_EQ(programRows(QStringLiteral("SELECT DOC_DATA1, DOC_DATA2 FROM DOCTODOC ORDER BY DOC_ID1")),
              (QStringList{QStringLiteral("01/03/2011|09/03/2011"), QStringLiteral("09/03/2011|02/03/2011")}));
}

} // namespace

// The payment and delivery codes are read by their boxes' rule: a thousand
// written with its point is the code 1000; a part, a sign, an exponent or a
// text is refused naming the box, kept as typed, and nothing is written.
TEST_F(DocumentSaveTest, TheTermCodesAreStoredAsTheyReadOrRefusedByName)
{
    makeYear(2011);
    execute(QStringLiteral("INSERT INTO MOD_PAGAMENTO (MODPAG_ID, DESCRIZIONE) VALUES (1000, 'Mille')"));
    const QString whole = QStringLiteral("Il valore di \"Pagamento\" deve essere un numero intero.");
    const QString noNumber = QStringLiteral("Il valore di \"Pagamento\" non è un numero valido.");
    const QString range = QStringLiteral("Il valore di \"Pagamento\" deve essere compreso tra 0 e 2.147.483.647.");
    // A point marks thousands only before a group of three digits: 1.000 is 1000, while 1.5 is
    // refused as a part and not read as 15. -3 and 99999999999999 lie on either side of the range.
    // The accepted case stands last, because the refused ones expect an empty FATTURE and no case
    // deletes its rows.
    const struct {
        const char* typed;
        QString refusal;   // empty: stored
        const char* stored;
    } cases[] = {
        {"abc", noNumber, nullptr},
        {"1,5", whole, nullptr},
        {"2,5", whole, nullptr},
        {"1.5", whole, nullptr},
        {"1e5", noNumber, nullptr},
        {"-3", range, nullptr},
        {"99999999999999", range, nullptr},
        {"1.000", {}, "1000|Mille"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        FrmDocumento& w = open(QStringLiteral("F"));
        setDate(w, 2011, 3, 12);
        addLine(w, QStringLiteral("Consulenza"), 100, 22);
        w.txtModPag_ID->setText(QString::fromUtf8(c.typed));
        const qsizetype before = ui.shown().size();
        if (!c.refusal.isEmpty())
            ui.answerMessage(ui::vbOK);
        w.Salva();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(ui.shown().size(), before);
            EXPECT_EQ(programRows(QStringLiteral("SELECT MODPAG_ID, DESCR_PAG FROM FATTURE")),
                      QStringList{QString::fromUtf8(c.stored)});
        } else {
            ASSERT_EQ(ui.shown().size(), before + 1);
            EXPECT_EQ(ui.shown().back().text, c.refusal);
            EXPECT_EQ(ui.shown().back().title, QStringLiteral("Salva documento"));
            EXPECT_EQ(w.txtModPag_ID->text(), QString::fromUtf8(c.typed));
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FATTURE")), QStringLiteral("0"));
        }
        w.Annulla();
    }
}

// An order's delivery code is held to the same rule under its own name.
TEST_F(DocumentSaveTest, AnOrdersDeliveryCodeIsRefusedByName)
{
    makeYear(2011);
    FrmDocumento& w = open(QStringLiteral("O"));
    setDate(w, 2011, 3, 12);
    addLine(w, QStringLiteral("Consulenza"), 100, 22);
    // The payment box is left alone, so the message can only come from the delivery code.
    w.txtConsegna_ID->setText(QStringLiteral("1,5"));
    ui.answerMessage(ui::vbOK);
    w.Salva();
    EXPECT_EQ(ui.shown().back().text, QStringLiteral("Il valore di \"Consegna\" deve essere un numero intero."));
    EXPECT_EQ(w.txtConsegna_ID->text(), QStringLiteral("1,5"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FATTURE")), QStringLiteral("0"));
}
