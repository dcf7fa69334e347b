// The save of a document without its window: a record and its lines in, the
// rows written in one transaction, or a refusal or a failure that leaves
// the database and the lines as they were.

#include "linesfixture.h"

#include "core/numberingsetup.h"
#include "documents/documentsave.h"
#include "platform/vb/error.h"

#include <gtest/gtest.h>

namespace {

// Runs documents::saveDocument on its own, with no window open, and checks the result in the
// database. A test builds a record with invoice() and a set of lines with linesOf() and add(),
// saves them, and reads the stored rows back as text through rows() and value(). For a refusal or
// a failure it takes a dump() before and after and expects the same text. SetUp prepares the
// accounts and counters of 2011, the year of the invoices built here, and a user level that may
// save; the level is global state, so it is put back afterwards.
class DocumentServiceTest : public LinesSandbox {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below write into the database it
        // prepares.
        LinesSandbox::SetUp();
        // Level 2 may save. The same document at level 1 is refused with "Utente non autorizzato",
        // as the view-only case shows.
        ModGlobali::LivelloUtente = 2;
        ModApertura::InsertConti(2011);
        // The counters of the new year start at 1; the counter values expected by the tests (3
        // after number 2 is taken, 1 after a plain change) are worked out from that start.
        ModApertura::InsertNuovoAnnoNumerazione(2011);
    }

    void TearDown() override
    {
        // The level is a global that outlives the fixture, so it is reset here rather than left
        // for the next test to inherit.
        ModGlobali::LivelloUtente = 0;
        LinesSandbox::TearDown();
    }

    // By default this is a new invoice with id 0; a change passes SaveMode::Modify and the id of
    // the stored row. Month and day are left to the caller because the save compares the date with
    // those of the neighbouring numbers, while the year stays in 2011, where the counters exist.
    static documents::DocumentRecord invoice(int month, int day, documents::SaveMode mode = documents::SaveMode::Insert,
                                             long fattId = 0)
    {
        documents::DocumentRecord d;
        d.mode = mode;
        d.fattId = fattId;
        d.tipo = QStringLiteral("F");
        d.conto = QStringLiteral("001");
        // The date is a Variant so that a case can replace it with Null and reach the refusal for
        // a missing date.
        d.date = vb::Variant(vb::DateSerial(2011, month, day));
        // The save stores the holder's id and name as the record gives them: the first test reads
        // back 7 and "Rossi S.r.l." without adding such a party to the registry.
        d.holder.ANA_ID = 7;
        d.holder.RAGIONE_SOCIALE = QStringLiteral("Rossi S.r.l.");
        d.luogoEmiss = QStringLiteral("Pisa");
        d.modPagId = QStringLiteral("3");
        d.descrPag = QStringLiteral("Rimessa diretta");
        return d;
    }

    // A line as the line editor writes it into the set.
    static void add(documents::LineSet& lines, long nriga, const vb::Variant& importo, const vb::Variant& iva)
    {
        lines.addNew();
        // The line does not know its document yet. The save gives it the real id: the tests find
        // these lines under the id of the saved document, not under 0.
        lines.fields(QStringLiteral("FATT_ID")).setValue(0);
        lines.fields(QStringLiteral("NRIGA")).setValue(nriga);
        lines.fields(QStringLiteral("ART_ID")).setValue(QStringLiteral("100"));
        lines.fields(QStringLiteral("DESCRIZIONE")).setValue(QStringLiteral("Riga %1").arg(nriga));
        // Amount and rate are passed on as Variants, so a line can hold Null in both, as a free
        // description does.
        lines.fields(QStringLiteral("IMPORTO")).setValue(importo);
        lines.fields(QStringLiteral("IVA")).setValue(iva);
        lines.update();
    }

    // A stored document of type F, account 001.
    static long stored(long numero, const QString& date)
    {
        // The row goes in without saveDocument, so the counter in NUMERAZIONE does not move. The
        // date must be written year first, because its first four characters become ANNO:
        // "2011-03-01" gives 2011.
        execute(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT) "
                               "VALUES ('F', %1, '001', %2, '%3', 0)")
                    .arg(numero)
                    .arg(date.left(4), date));
        // The highest id is that of the row just inserted, as long as nothing else is inserted in
        // between.
        return rows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).value(0).toLong();
    }

    // Rows of a query, columns joined by "|", Null written as NULL.
    static QStringList rows(const QString& sql)
    {
        ado::Recordset rs = ModGlobali::Connessione.execute(sql);
        QStringList all;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList columns;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                // Null is tested before the conversion to text, so that an empty string and a Null
                // stay different in the expected rows.
                const vb::Variant v = rs.fields(i).value();
                columns << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            all << columns.join(QLatin1Char('|'));
        }
        return all;
    }

    // The rows the save may touch.
    static QString dump()
    {
        // The texts of two dumps are compared as a whole, so one changed column, one added row or
        // one moved counter is enough to make them differ. A table left out of the list below is
        // not checked.
        QString all;
        for (const char* table : {"FATTURE", "DETT_FATTURE", "NUMERAZIONE", "PAGAMENTI", "DOCTODOC"})
            all += rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))).join(QLatin1Char(';'))
                + QLatin1Char('\n');
        return all;
    }

    // With no row the list is empty and value(0) gives an empty string instead of failing. With
    // several columns the result is the whole first row, joined by "|".
    static QString value(const QString& sql) { return rows(sql).value(0); }

    // The save of d with lines.
    static documents::SaveOutcome save(const documents::DocumentRecord& d, documents::LineSet& lines)
    {
        return documents::saveDocument(d, lines);
    }
};

TEST_F(DocumentServiceTest, ANewInvoiceTakesTheFirstFreeNumberWithItsLinesAndTotals)
{
    // Number 1 is now taken while the counter still says 1. The save has to step over it, take 2
    // and leave the counter at 3.
    stored(1, QStringLiteral("2011-01-10"));   // written by hand, past the counter
    // The company name and the page footer are copied into the document's own row, where they are
    // read back below.
    execute(QStringLiteral("INSERT INTO INTESTAZIONE (SOCIETA, PIE_DI_PAGINA1) VALUES ('Lorvo Srl', 'Grazie')"));
    documents::LineSet lines = linesOf(0);
    // The three lines give a taxable amount of 100 with 22 of tax. The 2 at rate zero joins the
    // total but not the taxable amount, so the total is 100 + 22 + 2 = 124.
    add(lines, 1, 100.0, 22.0);
    add(lines, 2, 2.0, 0.0);
    add(lines, 3, vb::Variant::null(), vb::Variant::null());   // a free description adds nothing

    const documents::SaveOutcome outcome = save(invoice(3, 12), lines);
    // The assertion ends the test before the optional is read. Its message gives the refusal's
    // text if there is one, and "failed" if the outcome holds neither.
    ASSERT_TRUE(outcome.saved) << (outcome.refusal ? outcome.refusal->text.toStdString() : "failed");
    const documents::SavedDocument& saved = *outcome.saved;
    EXPECT_EQ(saved.numero, 2);
    EXPECT_EQ(saved.statoPag, QStringLiteral("N"));
    EXPECT_FALSE(saved.bloccata);
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM, ANNO, DATA_FATT, TOT_FATT, IMPONIBILE_IVA, IMP_IVA, "
                                         "RAGIONE_SOCIALE, ANA_ID, MODPAG_ID, SOCIETA, PIE_DI_PAGINA1 FROM FATTURE "
                                         "WHERE FATT_ID=%1").arg(saved.fattId)),
              QStringList{QStringLiteral("2|2011|12/03/2011|124|100|22|Rossi S.r.l.|7|3|Lorvo Srl|Grazie")});
    EXPECT_EQ(rows(QStringLiteral("SELECT NRIGA FROM DETT_FATTURE WHERE FATT_ID=%1 ORDER BY NRIGA")
                              .arg(saved.fattId)),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(value(QStringLiteral("SELECT F FROM NUMERAZIONE WHERE ANNO=2011 AND CONTO_ID='001'")), QStringLiteral("3"));
    // The count has no WHERE, so a second copy of a line left under another id, such as 0, would
    // show up too.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DETT_FATTURE")), QStringLiteral("3"))
        << "the lines are written once, not again by a later save";
}

// A changed document keeps its number; its links take its new date, its
// lines are written, and its payment state follows its instalments.
TEST_F(DocumentServiceTest, AChangedDocumentMovesItsLinksDatesAndKeepsItsPaymentState)
{
    // The new date, 20 March, lies between those of numbers 1 and 2 once number 1 is moved, so the
    // date order still holds and the save goes through.
    const long id = stored(1, QStringLiteral("2011-03-01"));
    const long other = stored(2, QStringLiteral("2011-04-01"));
    // The document stands on the left of one link and on the right of the other. The save must
    // therefore change DOC_DATA1 in the first row and DOC_DATA2 in the second, and leave the other
    // document's date alone in both.
    execute(QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_DATA1, DOC_ID2, DOC_DATA2) VALUES (%1, '2011-03-01', %2, "
                           "'2011-04-01')").arg(id).arg(other));
    execute(QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_DATA1, DOC_ID2, DOC_DATA2) VALUES (%1, '2011-04-01', %2, "
                           "'2011-03-01')").arg(other).arg(id));
    // PAGATO is -1, which is true. With 50 paid against a new total of 122 the payment state must
    // come out as partial, "P".
    execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                           "VALUES (%1, 'E', 50, 'Rata', -1)").arg(id));
    documents::LineSet lines = linesOf(id);
    add(lines, 1, 100.0, 22.0);

    const documents::SaveOutcome outcome =
        save(invoice(3, 20, documents::SaveMode::Modify, id), lines);
    ASSERT_TRUE(outcome.saved);
    // The record built by invoice() carries no number, so the 1 comes from the stored row.
    EXPECT_EQ(outcome.saved->numero, 1);
    EXPECT_EQ(outcome.saved->statoPag, QStringLiteral("P"));
    EXPECT_TRUE(outcome.saved->bloccata) << "a partly paid document is locked";
    EXPECT_EQ(rows(QStringLiteral("SELECT DOC_DATA1, DOC_DATA2 FROM DOCTODOC ORDER BY DOC_ID1")),
              (QStringList{QStringLiteral("20/03/2011|01/04/2011"), QStringLiteral("01/04/2011|20/03/2011")}));
    // The counter is still at its starting value although numbers 1 and 2 exist, because stored()
    // writes past it.
    EXPECT_EQ(value(QStringLiteral("SELECT F FROM NUMERAZIONE WHERE ANNO=2011")), QStringLiteral("1"))
        << "a changed document takes nothing from the counter";
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DETT_FATTURE WHERE FATT_ID=%1").arg(id)), QStringLiteral("1"));
}

// Paid in two instalments whose doubles add to a hair below its total
// (0,70 + 0,10 = 0,7999...), a document stays paid in full when saved again.
TEST_F(DocumentServiceTest, ADocumentPaidToTheCentStaysPaidInFullWhenSavedAgain)
{
    const long id = stored(1, QStringLiteral("2011-03-01"));
    // stored() leaves the total at 0 and sets no payment state, so both are written here to start
    // from a document already paid in full.
    execute(QStringLiteral("UPDATE FATTURE SET TOT_FATT=0.8, STATO_PAG='S' WHERE FATT_ID=%1").arg(id));
    for (const char* amount : {"0.7", "0.1"})
        execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                               "VALUES (%1, 'E', %2, 'Rata', -1)")
                    .arg(id)
                    .arg(QLatin1String(amount)));
    documents::LineSet lines = linesOf(id);
    // One line of 0.8 at rate zero makes the recalculated total the same 0.8, so the comparison
    // with the instalments is all that can change the state.
    add(lines, 1, 0.8, 0.0);

    const documents::SaveOutcome outcome = save(invoice(3, 1, documents::SaveMode::Modify, id), lines);
    ASSERT_TRUE(outcome.saved);
    // A bare comparison of doubles would find 0.7 + 0.1 smaller than 0.8 and turn the state into
    // "P".
    EXPECT_EQ(outcome.saved->statoPag, QStringLiteral("S"));
    EXPECT_EQ(value(QStringLiteral("SELECT STATO_PAG FROM FATTURE WHERE FATT_ID=%1").arg(id)), QStringLiteral("S"));
}

// Each case spoils one thing in a document that could otherwise be saved, so the text and title
// returned point to the rule that was broken.
TEST_F(DocumentServiceTest, EachRefusalWritesNothing)
{
    struct Case {
        const char* name;
        // Gets the record and the still empty set of lines just before the save. It may also
        // change global state, as the view-only case does with the user level.
        std::function<void(documents::DocumentRecord&, documents::LineSet&)> prepare;
        QString text;
        QString title;
    };
    const QString alert = QStringLiteral("Alert");
    const QString saveTitle = QStringLiteral("Salva documento");
    // With the rows stored below, a new invoice would take number 3. Dated 12 March it follows
    // number 2 of 10 March and is accepted; dated 5 January it comes before it and is refused.
    const std::vector<Case> cases{
        {"five rates",
         [](documents::DocumentRecord&, documents::LineSet& lines) {
             // Five lines with five different rates, numbered 1 to 5 by the counter n.
             long n = 0;
             for (double rate : {4.0, 5.0, 10.0, 20.0, 22.0})
                 add(lines, ++n, 10.0, rate);
         },
         QStringLiteral("Impossibile calcolare i totali del documento. Modificare una o più righe di dettaglio."), saveTitle},
        {"total beyond money",
         [](documents::DocumentRecord&, documents::LineSet& lines) { add(lines, 1, 1e15, 22.0); },
         QStringLiteral("Il totale del documento è troppo alto. Modificare una o più righe di dettaglio."), saveTitle},
        {"no date", [](documents::DocumentRecord& d, documents::LineSet&) { d.date = vb::Variant::null(); },
         QStringLiteral("Inserire la data del documento."), saveTitle},
        {"before the previous number",
         [](documents::DocumentRecord& d, documents::LineSet&) { d.date = vb::Variant(vb::DateSerial(2011, 1, 5)); },
         QStringLiteral("La data deve essere successiva o uguale a quella del documento precedente."), alert},
        {"after the next number",
         [](documents::DocumentRecord& d, documents::LineSet&) {
             // The record's date stays 12 March, two days after number 2, which is too late for
             // number 1.
             d.mode = documents::SaveMode::Modify;
             d.fattId = 1;   // number 1, before number 2 of 10 March
         },
         QStringLiteral("La data deve essere precedente o uguale a quella del documento successivo."), alert},
        {"number of another document",
         [](documents::DocumentRecord& d, documents::LineSet&) {
             // The date is set to that of both documents numbered 2, so the date rules are met and
             // the repeated number is what remains to be refused.
             d.mode = documents::SaveMode::Modify;
             d.fattId = 3;   // a second number 2
             d.date = vb::Variant(vb::DateSerial(2011, 3, 10));
         },
         QStringLiteral("Esiste un altro documento corrispondente ai dati inseriti."), alert},
        {"view-only user", [](documents::DocumentRecord&, documents::LineSet&) { ModGlobali::LivelloUtente = 1; },
         QStringLiteral("Utente non autorizzato"), alert},
    };
    // The cases name ids 1 and 3 outright, so these three rows must be the first ones stored and
    // keep this order.
    stored(1, QStringLiteral("2011-02-01"));
    stored(2, QStringLiteral("2011-03-10"));
    stored(2, QStringLiteral("2011-03-10"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again on each round, since a case may have lowered it.
        ModGlobali::LivelloUtente = 2;
        documents::DocumentRecord d = invoice(3, 12);
        documents::LineSet lines = linesOf(d.fattId);
        c.prepare(d, lines);
        // A case that brings no lines gets one ordinary line, so that it is refused for its own
        // reason and not for lacking lines.
        if (lines.recordCount() == 0)
            add(lines, 1, 10.0, 22.0);
        // Taken after prepare, so the comparison covers just what the save does.
        const QString before = dump();
        const documents::SaveOutcome outcome = save(d, lines);
        EXPECT_FALSE(outcome.saved);
        ASSERT_TRUE(outcome.refusal);
        EXPECT_EQ(outcome.refusal->text, c.text);
        EXPECT_EQ(outcome.refusal->title, c.title);
        EXPECT_EQ(dump(), before);
    }
}

// A line the database refuses fails the whole save: no header, no counter
// moved, no line; the set keeps its lines unwritten, so that the next save
// writes each of them once.
TEST_F(DocumentServiceTest, AFailingLineLeavesNothingAndTheLinesReadyForTheNextSave)
{
    runSql(ModIni::PathDb, QStringLiteral("CREATE TRIGGER refuse_line BEFORE INSERT ON DETT_FATTURE "
                                          "WHEN NEW.NRIGA = 2 BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
    documents::LineSet lines = linesOf(0);
    add(lines, 1, 10.0, 22.0);
    add(lines, 2, 20.0, 22.0);
    const QString before = dump();
    // A failure of the database comes out as an exception, unlike a refusal, which is returned in
    // the outcome.
    EXPECT_THROW(save(invoice(3, 12), lines), vb::Error);
    EXPECT_EQ(dump(), before);

    runSql(ModIni::PathDb, QStringLiteral("DROP TRIGGER refuse_line"));
    const documents::SaveOutcome outcome = save(invoice(3, 12), lines);
    ASSERT_TRUE(outcome.saved);
    // Number 1 is still free, because the failed attempt gave its number back with the rest.
    EXPECT_EQ(outcome.saved->numero, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_ID, NRIGA FROM DETT_FATTURE ORDER BY NRIGA")),
              (QStringList{QStringLiteral("%1|1").arg(outcome.saved->fattId),
                           QStringLiteral("%1|2").arg(outcome.saved->fattId)}));
}

// A credit note's refund instalments take its new total, as a negative
// amount, only when the user agreed.
TEST_F(DocumentServiceTest, ARefundTakesTheCreditNotesNewTotalWhenAgreed)
{
    // Written out here because stored() makes documents of type F.
    execute(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT) "
                           "VALUES ('N', 1, '001', 2011, '2011-03-01', 0)"));
    const long note = value(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).toLong();
    // The instalment belongs to document 99 and points to the credit note through NC_ID. PAGATO is
    // left unset, so the refund exists but does not count as paid.
    execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, NC_ID) "
                           "VALUES (99, 'E', -10, 'Rimborso', %1)").arg(note));
    EXPECT_TRUE(documents::refundInstalmentsOf(note).exist);
    EXPECT_FALSE(documents::refundInstalmentsOf(note).paid);
    EXPECT_FALSE(documents::refundInstalmentsOf(note + 1).exist);

    // The round without consent must come first: it has to find the amount still at -10, which the
    // agreed round replaces.
    for (bool agreed : {false, true}) {
        SCOPED_TRACE(agreed);
        documents::DocumentRecord d = invoice(3, 1, documents::SaveMode::Modify, note);
        d.tipo = QStringLiteral("N");
        d.updateRefund = agreed;
        documents::LineSet lines = linesOf(note);
        // The second round loads the line stored by the first. Adding it again would double the
        // total.
        if (lines.recordCount() == 0)
            add(lines, 1, 50.0, 22.0);
        ASSERT_TRUE(save(d, lines).saved);
        // 50 plus 22% is 61, written with a minus sign because it is money given back.
        EXPECT_EQ(value(QStringLiteral("SELECT IMPORTO_SCAD FROM PAGAMENTI")), agreed ? QStringLiteral("-61") : QStringLiteral("-10"));
    }
}

TEST_F(DocumentServiceTest, AYearIsCreatedWithItsCounterStartOrNotAtAll)
{
    EXPECT_TRUE(documents::yearExists(2011));
    EXPECT_FALSE(documents::yearExists(2012));
    // The start value goes to the counter of the given type, F, while N keeps its normal start of
    // 1.
    documents::createYear(2012, QStringLiteral("F"), 8);
    EXPECT_EQ(rows(QStringLiteral("SELECT CONTO_ID, F, N FROM NUMERAZIONE WHERE ANNO=2012")),
              QStringList{QStringLiteral("001|8|1")});

    // A type that names no counter never reaches the statement, and the
    // year's rows go with the failure.
    const QString before = dump();
    // Used as a column name in an SQL statement, this text would set two counters, F and N,
    // instead of one.
    EXPECT_THROW(documents::createYear(2013, QStringLiteral("F=1, N"), 2), vb::Error);
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(documents::yearExists(2013));
}

// A transport document keeps its recipient, carrier and transport data;
// the other types leave those columns alone.
TEST_F(DocumentServiceTest, ATransportDocumentKeepsItsTransportData)
{
    documents::DocumentRecord d = invoice(3, 12);
    d.tipo = QStringLiteral("B");
    // In a transport document this text goes to D_CAUSALE and RIFERIMENTO stays Null, as the row
    // below shows.
    d.riferimento = QStringLiteral("Vendita");
    d.transport.recipient.RAGIONE_SOCIALE = QStringLiteral("Magazzino Bianchi");
    d.transport.carrier.RAGIONE_SOCIALE = QStringLiteral("Trasporti Verdi");
    d.transport.mezzo = QStringLiteral("Vettore");
    d.transport.porto = QStringLiteral("Franco");
    d.transport.colli = QStringLiteral("3");
    // A date serial counts days and its fraction is the time of day, so adding 0.5 means noon:
    // 12/03/2011 12:00:00.
    d.transport.dataTrasporto = vb::Variant(vb::Date(vb::DateSerial(2011, 3, 12).serial + 0.5));
    d.transport.dataRitiro = vb::Variant::null();
    documents::LineSet lines = linesOf(0);
    add(lines, 1, 10.0, 22.0);
    const documents::SaveOutcome outcome = save(d, lines);
    ASSERT_TRUE(outcome.saved);
    // No weight and no pick-up date were given, and both columns come back as NULL rather than as
    // 0 or an empty text.
    EXPECT_EQ(rows(QStringLiteral("SELECT D_CAUSALE, RIFERIMENTO, D_RAGIONE_SOCIALE, V_RAGIONE_SOCIALE, D_MEZZO, "
                                         "D_PORTO, D_COLLI, D_PESO, D_DATA_TRASPORTO, D_DATA_RITIRO FROM FATTURE")),
              QStringList{QStringLiteral("Vendita|NULL|Magazzino Bianchi|Trasporti Verdi|Vettore|Franco|3|NULL|12/03/2011 12:00:00|NULL")});
}

} // namespace
