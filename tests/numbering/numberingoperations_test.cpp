// The writing operations of the numbering tool: each one changes the
// document, its counter and its link copies together, or nothing at all.

#include "numberingsandbox.h"

#include "numbering/numberingoperations.h"
#include "platform/vb/error.h"
#include "support/errorexpect.h"

#include <functional>
#include <string>

using namespace numbering;

namespace {

vb::Date day(int y, int m, int d) { return vb::DateSerial(y, m, d); }

} // namespace

// Runs the operations on one small set of invoices and compares documents, links and counters
// afterwards. riempi creates a document under a number, cambia renumbers one, sposta moves it to
// another account, ripristina takes it out of the trash and eliminaDefinitivo removes it. Number 0
// asks for the next one from the counter. The first four return an Esito, empty when the user may
// not write, and a failure throws vb::Error. Tests of refusals and failures compare dump() before
// and after, so a single changed row is enough to fail them.
class NumberingOperations : public NumberingSandbox {
protected:
    // Invoices 1, 2, 4 and 6 of account 001 in 2010 (3 and 5 are gaps),
    // invoice 5 in the trash, counter 7; account 002 with counter 4 and its
    // invoice 4 already there; invoice 2 linked to a credit note.
    void SetUp() override
    {
        NumberingSandbox::SetUp();
        addAccount(QStringLiteral("001"), 2010, 7);
        addAccount(QStringLiteral("002"), 2010, 4);
        uno = addDocument(1, QStringLiteral("2010-01-01"));
        // The dates rise with the numbers. The tests on restoring depend on it, as a restored
        // invoice takes its date limits from its neighbours 4 and 6.
        due = addDocument(2, QStringLiteral("2010-02-10"));
        quattro = addDocument(4, QStringLiteral("2010-04-10"));
        cestinato = addDocument(5, QStringLiteral("2010-05-10"), true);
        sei = addDocument(6, QStringLiteral("2010-06-10"));
        // Number 4 is also live in account 001: numbers are kept apart by account, so the two do
        // not clash.
        altroConto = addDocument(4, QStringLiteral("2010-03-01"), false, QStringLiteral("002"));
        nota = addDocument(1, QStringLiteral("2010-02-11"), false, QStringLiteral("001"), QStringLiteral("N"));
        // Linked in both directions, so invoice 2 stands on the first side of one row and on the
        // second side of the other, and both copies of its number can be checked.
        link(due, nota);
        link(nota, due);
    }

    // Returns the copies of a document's number, date, account and trash flag from whichever side
    // it stands on. UNION ALL matters: invoice 2 has two equal copies, and a plain UNION would
    // merge them into one and hide a side that is missing.
    QString links(long id)
    {
        return rows(QStringLiteral("SELECT DOC_NUM1, DOC_DATA1, DOC_CONTO1, DOC_ELIM1 FROM DOCTODOC WHERE DOC_ID1=%1 "
                                   "UNION ALL SELECT DOC_NUM2, DOC_DATA2, DOC_CONTO2, DOC_ELIM2 FROM DOCTODOC WHERE DOC_ID2=%1")
                        .arg(id));
    }
    QString counters() { return rows(QStringLiteral("SELECT CONTO_ID, F FROM NUMERAZIONE ORDER BY CONTO_ID")); }

    long uno = 0, due = 0, quattro = 0, cestinato = 0, sei = 0, altroConto = 0, nota = 0;
};

TEST_F(NumberingOperations, FillingAGapMakesAnEmptyDocumentAndLeavesTheCounter)
{
    // The new invoice has to copy the company heading; the quotes in the name check that the text
    // gets through unchanged.
    runSql(database, QStringLiteral("INSERT INTO INTESTAZIONE (SOCIETA, LOGO_ID, LOGO_TESTO, PIE_DI_PAGINA1) "
                                    "VALUES ('Ditta \"Rossi\"', 3, 'Logo', 'Piede')"));
    // 3 is free between invoice 2 of 10 February and invoice 4 of 10 April, and the date given is
    // the earliest that keeps the order.
    const std::optional<Esito> esito = riempi(invoices(), 3, day(2010, 2, 10));

    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->numero, 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, IMP_IVA, STATO_PAG, "
                                  "ELIMINATO, SOCIETA, LOGO_ID, LOGO_TESTO, PIE_DI_PAGINA1 FROM FATTURE WHERE FATT_ID=%1")
                       .arg(esito->id)),
              QStringLiteral("F|3|001|2010|2010-02-10|0.0|0.0|N|0|Ditta \"Rossi\"|3|Logo|Piede"));
    // 3 lies below the counter, so the counter stays at 7.
    EXPECT_EQ(counters(), QStringLiteral("001|7;002|4"));
}

TEST_F(NumberingOperations, NewNumbersFromTheCounterSkipLiveNumbersAndMoveTheCounterPast)
{
    // The counter was set back onto live numbers: 4 is live, 5 only trashed.
    setCounter(QStringLiteral("001"), 2010, 4);
    // Starts at the counter, 4, which is live; 5 is held only by the trashed invoice and so counts
    // as free. The new invoice gets 5 and the counter moves to 6.
    std::optional<Esito> esito = riempi(invoices(), 0, day(2010, 6, 10));
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->numero, 5);
    EXPECT_EQ(counters(), QStringLiteral("001|6;002|4"));

    // The counter of account 002 holds its own live invoice 4.
    esito = sposta(invoices(), sei, QStringLiteral("002"), 0, day(2010, 6, 10));
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->numero, 5);
    EXPECT_EQ(counters(), QStringLiteral("001|6;002|6"));
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM, CONTO_ID, DATA_FATT FROM FATTURE WHERE FATT_ID=%1").arg(sei)),
              QStringLiteral("5|002|2010-06-10"));
    // Looks for a number held by two live documents of one series. The trashed 5 beside the new 5
    // is left out on purpose, since numbers in the trash may be used again.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM FATTURE WHERE NOT ELIMINATO GROUP BY TIPO, CONTO_ID, ANNO, FATT_NUM "
                                  "HAVING COUNT(*) > 1")),
              QString());
}

TEST_F(NumberingOperations, ChangingANumberCopiesItIntoTheLinksOnBothSides)
{
    // Takes the free number 3, dated between invoices 2 and 4 as they stood.
    std::optional<Esito> esito = cambia(invoices(), due, 3, day(2010, 3, 1));
    ASSERT_TRUE(esito);
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM, DATA_FATT, CONTO_ID FROM FATTURE WHERE FATT_ID=%1").arg(due)),
              QStringLiteral("3|2010-03-01|001"));
    EXPECT_EQ(links(due), QStringLiteral("3|2010-03-01|001|0;3|2010-03-01|001|0"));
    EXPECT_EQ(counters(), QStringLiteral("001|7;002|4"));

    // "Nuovo...": the counter's number; the number given up is a gap and
    // the counter is not lowered.
    esito = cambia(invoices(), due, 0, day(2010, 6, 10));
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->numero, 7);
    EXPECT_EQ(counters(), QStringLiteral("001|8;002|4"));
    EXPECT_EQ(links(due), QStringLiteral("7|2010-06-10|001|0;7|2010-06-10|001|0"));
}

TEST_F(NumberingOperations, MovingToAnotherAccountCarriesTheLinksAlong)
{
    // 2 is free in account 002 and below its counter 4, so neither counter moves.
    const std::optional<Esito> esito = sposta(invoices(), due, QStringLiteral("002"), 2, day(2010, 2, 10));
    ASSERT_TRUE(esito);
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM, CONTO_ID, ANNO FROM FATTURE WHERE FATT_ID=%1").arg(due)),
              QStringLiteral("2|002|2010"));
    EXPECT_EQ(links(due), QStringLiteral("2|2010-02-10|002|0;2|2010-02-10|002|0"));
    EXPECT_EQ(counters(), QStringLiteral("001|7;002|4"));
}

TEST_F(NumberingOperations, RestoringUnderItsOwnNumberKeepsOrPullsItsDate)
{
    link(cestinato, uno);
    // Marks the link's copy as trashed to match the invoice, so the restore has a flag to clear on
    // the first pass of the loop.
    runSql(database, QStringLiteral("UPDATE DOCTODOC SET DOC_ELIM1=-1 WHERE DOC_ID1=%1").arg(cestinato));
    const struct {
        const char* data;
        const char* attesa;
    } cases[] = {
        {"2010-05-10", "2010-05-10"},   // inside 4 (10 April) .. 6 (10 June)
        {"2010-04-01", "2010-04-10"},   // before invoice 4: pulled to its date
        {"2010-07-01", "2010-04-10"},   // after invoice 6: never later than a higher number
    };
    for (const auto& c : cases) {
        // Puts the invoice back in the trash with the date of the case, since the pass before has
        // restored it.
        runSql(database, QStringLiteral("UPDATE FATTURE SET ELIMINATO=-1, DATA_FATT='%1' WHERE FATT_ID=%2")
                             .arg(QString::fromLatin1(c.data))
                             .arg(cestinato));
        // With false the invoice keeps its own number, 5. Its date must fit between invoices 4 and
        // 6; outside that span it becomes 10 April, the date of the lower neighbour, even when it
        // was too late and not too early.
        const std::optional<Esito> esito = ripristina(invoices(), cestinato, false);
        ASSERT_TRUE(esito);
        EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM, DATA_FATT, ELIMINATO FROM FATTURE WHERE FATT_ID=%1").arg(cestinato)),
                  QStringLiteral("5|%1|0").arg(QString::fromLatin1(c.attesa)));
        EXPECT_EQ(links(cestinato), QStringLiteral("5|%1|001|0").arg(QString::fromLatin1(c.attesa)));
    }
    EXPECT_EQ(counters(), QStringLiteral("001|7;002|4"));
}

TEST_F(NumberingOperations, RestoringOntoANumberInUseTakesTheCounter)
{
    // A second, live invoice 5 in the same account now occupies the number of the trashed one.
    addDocument(5, QStringLiteral("2010-05-20"));
    // true asks for a new number, here 7 from the counter. The old date of 10 May would fall
    // before invoice 6, so it is moved up to 10 June.
    const std::optional<Esito> esito = ripristina(invoices(), cestinato, true);
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->numero, 7);
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM, DATA_FATT, ELIMINATO FROM FATTURE WHERE FATT_ID=%1").arg(cestinato)),
              QStringLiteral("7|2010-06-10|0"));
    EXPECT_EQ(counters(), QStringLiteral("001|8;002|4"));
    // Under its own number it would clash: refused, nothing changes.
    runSql(database, QStringLiteral("UPDATE FATTURE SET ELIMINATO=-1, FATT_NUM=5 WHERE FATT_ID=%1").arg(cestinato));
    // Taken after the invoice was put back in the trash as number 5, because that is the state the
    // refused restore must leave.
    const QString before = dump();
    EXPECT_THROW(ripristina(invoices(), cestinato, false), vb::Error);
    EXPECT_EQ(dump(), before);
}

TEST_F(NumberingOperations, ADocumentThatIsNotWhereTheListSaidIsNotFoundAndNothingMoves)
{
    // One dump serves for the six calls below, as none of them may write anything.
    const QString before = dump();
    // Live, not trashed; trashed, not live; another account.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { ripristina(invoices(), sei, true); },
             [&] { eliminaDefinitivo(invoices(), sei); },
             [&] { cambia(invoices(), cestinato, 0, day(2010, 6, 1)); },
             [&] { sposta(invoices(QStringLiteral("002")), due, QStringLiteral("001"), 0, day(2010, 6, 1)); },
         }) {
        // The four mismatches are reported alike, with the same error number and text, so a caller
        // cannot tell a wrong account from a wrong trash state.
        EXPECT_VB_ERROR(call(), -2147221503, QStringLiteral("Impossibile trovare il valore dati"));
    }
    // A number from a list that someone took meanwhile.
    EXPECT_THROW(cambia(invoices(), due, 4, day(2010, 4, 10)), vb::Error);
    EXPECT_THROW(riempi(invoices(), 6, day(2010, 6, 10)), vb::Error);
    EXPECT_EQ(dump(), before);
}

TEST_F(NumberingOperations, DeletingForGoodLeavesNothingOfTheDocumentBehind)
{
    runSql(database, QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, DESCRIZIONE) VALUES (%1, 1, 'riga')").arg(cestinato));
    runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD) VALUES (%1, 'E', 10)").arg(cestinato));
    // The same id on the incoming side, and a refund on another invoice that
    // names the document.
    runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD) VALUES (%1, 'U', 20)").arg(cestinato));
    // This payment belongs to invoice 1 and refers to the deleted document only through NC_ID; it
    // has to go as well.
    runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, NC_ID) VALUES (%1, 'E', -5, %2)")
                         .arg(uno)
                         .arg(cestinato));
    // Here the document stands on the second side of the link, so a delete that looked at the
    // first side only would leave the row.
    link(uno, cestinato);

    EXPECT_TRUE(eliminaDefinitivo(invoices(), cestinato));

    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM FATTURE WHERE FATT_ID=%1").arg(cestinato)), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DETT_FATTURE")), QStringLiteral("0"));
    // Of the three payments only the incoming one, 20, may remain.
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_ID, MOV_CASSA, IMPORTO_SCAD FROM PAGAMENTI")),
              QStringLiteral("%1|U|20.0").arg(cestinato));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DOCTODOC WHERE DOC_ID1=%1 OR DOC_ID2=%1").arg(cestinato)),
              QStringLiteral("0"));
    EXPECT_EQ(counters(), QStringLiteral("001|7;002|4"));
}

// A failure in the last statement of each operation: the database is as it
// was, the connection holds no transaction and takes the next operation.
TEST_F(NumberingOperations, AFailureMidwayLeavesTheDatabaseAsBefore)
{
    runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, NC_ID) VALUES (%1, 'E', -5, %2)")
                         .arg(uno)
                         .arg(cestinato));
    // The ripristina case needs this row: its trigger fires only where the trashed invoice stands
    // on the second side of a link.
    link(uno, cestinato);
    // Each trigger strikes at a late step. For cambia and sposta it lets the link row with invoice
    // 2 on the first side through and fails on the one with it on the second, when earlier changes
    // have already been made and must be taken back.
    const struct {
        const char* caso;
        std::string trigger;
        std::function<void()> operazione;
    } cases[] = {
        {"riempi", "BEFORE INSERT ON FATTURE", [&] { riempi(invoices(), 0, day(2010, 6, 10)); }},
        {"cambia", "BEFORE UPDATE ON DOCTODOC WHEN OLD.DOC_ID2=" + std::to_string(due),
         [&] { cambia(invoices(), due, 0, day(2010, 6, 10)); }},
        {"sposta", "BEFORE UPDATE ON DOCTODOC WHEN OLD.DOC_ID2=" + std::to_string(due),
         [&] { sposta(invoices(), due, QStringLiteral("002"), 0, day(2010, 6, 10)); }},
        {"ripristina", "BEFORE UPDATE ON DOCTODOC WHEN OLD.DOC_ID2=" + std::to_string(cestinato),
         [&] { ripristina(invoices(), cestinato, true); }},
        {"elimina", "BEFORE DELETE ON FATTURE", [&] { eliminaDefinitivo(invoices(), cestinato); }},
    };
    for (const auto& c : cases) {
        runSql(database, QStringLiteral("CREATE TRIGGER GUASTO %1 BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                             .arg(QString::fromStdString(c.trigger)));
        // Taken again on each pass, because the successful riempi at the end of a pass moves the
        // counter of account 002 for good.
        const QString before = dump();
        EXPECT_THROW(c.operazione(), vb::Error) << c.caso;
        // RAISE(ABORT) cancels only the statement it hits, so equal dumps require the operation to
        // roll back its earlier statements too.
        EXPECT_EQ(dump(), before) << c.caso;
        // Must go before the next riempi: the trigger of the first case would stop that insert as
        // well.
        runSql(database, QStringLiteral("DROP TRIGGER GUASTO"));
        // Nothing is left open: the next operation commits for good.
        ASSERT_TRUE(riempi(invoices(QStringLiteral("002")), 0, day(2010, 12, 1))) << c.caso;
        EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT COUNT(*) FROM FATTURE WHERE CONTO_ID='002' AND DATA_FATT='2010-12-01'")),
                  QStringLiteral("1"))
            << c.caso;
        // Removes the extra invoice, so that the count is 1 again on the next pass.
        runSql(database, QStringLiteral("DELETE FROM FATTURE WHERE DATA_FATT='2010-12-01'"));
    }
}

TEST_F(NumberingOperations, AUserWhoMayOnlyLookChangesNothing)
{
    // At this level the operations are refused before they write, even though the numbers and
    // documents passed below exist and would otherwise be accepted.
    ModGlobali::LivelloUtente = 1;
    const QString before = dump();
    // One OK for each of the five calls below; a sixth call added here needs a sixth answer.
    for (int i = 0; i < 5; ++i)
        ui.answerMessage(ui::vbOK);

    // A refusal by user level is an empty result, or false for eliminaDefinitivo, and not an
    // exception.
    EXPECT_FALSE(riempi(invoices(), 3, day(2010, 2, 10)));
    EXPECT_FALSE(cambia(invoices(), due, 3, day(2010, 2, 10)));
    EXPECT_FALSE(sposta(invoices(), due, QStringLiteral("002"), 0, day(2010, 2, 10)));
    EXPECT_FALSE(ripristina(invoices(), cestinato, false));
    EXPECT_FALSE(eliminaDefinitivo(invoices(), cestinato));

    EXPECT_EQ(messages(), QStringList(5, QStringLiteral("Utente non autorizzato")));
    EXPECT_EQ(dump(), before);
}
