// The numbering accounts: created with their counters, renamed with what
// names them in their year, deleted with their counters while nothing uses
// them.

#include "numberingsandbox.h"

#include "numbering/accounts.h"
#include "platform/vb/error.h"

using numbering::Conto;

// Checks how accounts are refused, stored, renamed and deleted, by calling the numbering functions
// directly and reading the tables back. Code 001 exists both in 2011 with counter 9 and in 2012
// with counter 4, so a write that forgets the year shows up in the other year's rows. The rifiuto
// functions only return a message, empty when there is no objection, while salvaConto and
// eliminaConto write, return false when the user may not, and throw vb::Error when the database
// fails.
class Accounts : public NumberingSandbox {
protected:
    void SetUp() override
    {
        NumberingSandbox::SetUp();
        addAccount(QStringLiteral("001"), 2011, 9);
        addAccount(QStringLiteral("002"), 2011);
        addAccount(QStringLiteral("001"), 2012, 4);
    }
    // The two flags end up in PRE_FATT_NUM and VISIBILE, where true is stored as -1 and false as
    // 0.
    static Conto account(const QString& code, const QString& description = QStringLiteral("Negozio"))
    {
        return {code, description, QStringLiteral("/"), true, false};
    }
};

TEST_F(Accounts, RefusalsBeforeWriting)
{
    // prima is the code the account was stored under, empty for a new account, and an empty
    // rifiuto means accepted. The first row lacks the description and the separator too, yet
    // expects only the message about the ID, so the order of the checks is fixed here as well.
    const struct {
        Conto conto;
        const char* prima;
        const char* rifiuto;
    } cases[] = {
        {{"", "", "", false, false}, "", "Inserire un ID."},
        {{"003", "", "", false, false}, "", "Inserire una descrizione."},
        {{"003", "Sede", "", false, false}, "", "Inserire un carattere di separazione."},
        {{"003", " ", " ", false, false}, "", ""},   // blanks are text
        {{"002", "Sede", "/", false, false}, "", "Il codice 002 è già usato da un altro conto dell'anno 2011."},
        {{"002", "Sede", "/", false, false}, "001", "Il codice 002 è già usato da un altro conto dell'anno 2011."},
        {{"001", "Sede", "/", false, false}, "001", ""},   // itself
        {{"002", "Sede", "/", false, false}, "", ""},      // another year: 2012 has no 002
    };
    int i = 0;
    for (const auto& c : cases) {
        // The year is chosen by position: the eighth row runs in 2012, the others in 2011. A row
        // inserted before the last one would shift this, so the 8 has to move with it.
        const long anno = ++i == 8 ? 2012 : 2011;
        // The messages contain accented letters, stored as UTF-8 in the source; read as Latin-1,
        // each è would turn into two characters and the comparison would fail.
        EXPECT_EQ(numbering::rifiutoConto(anno, QString::fromLatin1(c.prima), c.conto), QString::fromUtf8(c.rifiuto)) << i;
    }
}

TEST_F(Accounts, ANewAccountGetsItsCountersAtOne)
{
    // An empty former code means a new account. The double quotes, and the underscore that LIKE
    // would treat as a wildcard, must arrive in the tables as plain characters.
    ASSERT_TRUE(numbering::salvaConto(2012, {}, account(QStringLiteral("A\"_1"), QStringLiteral("Sede \"nord\""))));
    EXPECT_EQ(rows(QStringLiteral("SELECT DESCRIZIONE, CHAR_SEPARAZIONE, PRE_FATT_NUM, VISIBILE FROM CONTI_FATTURAZIONE "
                                  "WHERE ANNO=2012 AND CONTO_ID='A\"_1'")),
              QStringLiteral("Sede \"nord\"|/|-1|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT F, N, R, B, P, O FROM NUMERAZIONE WHERE ANNO=2012 AND CONTO_ID='A\"_1'")),
              QStringLiteral("1|1|1|1|1|1"));
    // The account already in 2012 keeps its counter 4: only the new code starts at 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT F FROM NUMERAZIONE WHERE ANNO=2012 AND CONTO_ID='001'")), QStringLiteral("4"));
}

TEST_F(Accounts, ARenamedAccountTakesItsDocumentsOfTheYearAlong)
{
    const long invoice = addDocument(1, QStringLiteral("2011-02-01"));
    // This note is in the trash, and the rename has to take it along like a live document.
    const long note = addDocument(1, QStringLiteral("2011-02-02"), true, QStringLiteral("001"), QStringLiteral("N"));
    const long other = addDocument(1, QStringLiteral("2012-02-01"));
    link(invoice, note);
    // This link joins a 2012 invoice to a 2011 one, so only its second side may change: the row
    // must end as 001|A01, not A01|A01.
    link(other, invoice);
    runSql(database, QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, ANNO) VALUES ('Fe', '001', 'A7', 2011), "
                                    "('Fe', '001', 'A8', 2012)"));

    ASSERT_TRUE(numbering::salvaConto(2011, QStringLiteral("001"), account(QStringLiteral("A01"))));

    EXPECT_EQ(rows(QStringLiteral("SELECT ANNO, CONTO_ID, DESCRIZIONE FROM CONTI_FATTURAZIONE ORDER BY ANNO, CONTO_ID")),
              QStringLiteral("2011|002|Conto 002;2011|A01|Negozio;2012|001|Conto 001"));
    // A01 shows 9, the counter 001 had, so the row was moved and not created anew at 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT ANNO, CONTO_ID, F FROM NUMERAZIONE ORDER BY ANNO, CONTO_ID")),
              QStringLiteral("2011|002|1;2011|A01|9;2012|001|4"));
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_ID, CONTO_ID FROM FATTURE ORDER BY FATT_ID")),
              QStringLiteral("%1|A01;%2|A01;%3|001").arg(invoice).arg(note).arg(other));
    EXPECT_EQ(rows(QStringLiteral("SELECT DOC_CONTO1, DOC_CONTO2 FROM DOCTODOC ORDER BY DOC_ID1")),
              QStringLiteral("A01|A01;001|A01"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ANNO, CONTO_ID FROM DOC_ENTRATA ORDER BY ANNO")), QStringLiteral("2011|A01;2012|001"));
}

// An account exists in its year only with its counters: a change of code
// gives them to an account that had none, and moves those it had.
TEST_F(Accounts, ARecodedAccountHasItsCountersUnderItsNewCode)
{
    // Leaves 002 without counters, so the two renames below take different paths: B02 must get a
    // fresh row at 1, A01 must keep its 9.
    runSql(database, QStringLiteral("DELETE FROM NUMERAZIONE WHERE ANNO=2011 AND CONTO_ID='002'"));
    ASSERT_TRUE(numbering::salvaConto(2011, QStringLiteral("002"), account(QStringLiteral("B02"))));
    ASSERT_TRUE(numbering::salvaConto(2011, QStringLiteral("001"), account(QStringLiteral("A01"))));
    EXPECT_EQ(rows(QStringLiteral("SELECT ANNO, CONTO_ID, F, N FROM NUMERAZIONE ORDER BY ANNO, CONTO_ID")),
              QStringLiteral("2011|A01|9|1;2011|B02|1|1;2012|001|4|1"));
}

TEST_F(Accounts, DeletingIsRefusedWhileAnythingUsesTheAccount)
{
    // 001 is the only account of 2012, which is reason enough to refuse, with no documents at all.
    EXPECT_EQ(numbering::rifiutoEliminazione(2012, QStringLiteral("001")), QStringLiteral("Impossibile eliminare l'ultimo conto."));
    EXPECT_EQ(numbering::rifiutoEliminazione(2011, QStringLiteral("002")), QString());
    // The document is in the trash and still counts as a use of the account.
    addDocument(3, QStringLiteral("2011-03-01"), true, QStringLiteral("002"));
    EXPECT_EQ(numbering::rifiutoEliminazione(2011, QStringLiteral("002")),
              QStringLiteral("Impossibile eliminare il conto selezionato. Esistono documenti collegati."));
    // With the outgoing documents gone, only the incoming one added next can cause the refusal.
    runSql(database, QStringLiteral("DELETE FROM FATTURE"));
    runSql(database, QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, ANNO) VALUES ('Fe', '002', '1', 2011)"));
    EXPECT_EQ(numbering::rifiutoEliminazione(2011, QStringLiteral("002")),
              QStringLiteral("Impossibile eliminare il conto selezionato. Esistono documenti collegati."));
    // Documents of another year play no part.
    runSql(database, QStringLiteral("UPDATE DOC_ENTRATA SET ANNO=2010"));
    EXPECT_EQ(numbering::rifiutoEliminazione(2011, QStringLiteral("002")), QString());
}

TEST_F(Accounts, AnAccountGoesWithItsCountersOrNotAtAll)
{
    // RAISE(ABORT) undoes just the failing statement, not earlier ones of the same transaction.
    // The dumps can therefore match only if the operation itself rolls back what it had written,
    // such as counters already deleted.
    runSql(database, QStringLiteral("CREATE TRIGGER GUASTO BEFORE DELETE ON CONTI_FATTURAZIONE BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    const QString before = dump();
    EXPECT_THROW(numbering::eliminaConto(2011, QStringLiteral("002")), vb::Error);
    runSql(database, QStringLiteral("DROP TRIGGER GUASTO"));
    EXPECT_EQ(dump(), before);

    runSql(database, QStringLiteral("CREATE TRIGGER GUASTO BEFORE UPDATE ON DOC_ENTRATA BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    // SQLite triggers fire once for each row touched, so without an incoming document under 001
    // the rename would meet no failure. The insert itself passes, as the trigger watches updates
    // only.
    runSql(database, QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, ANNO) VALUES ('Fe', '001', '1', 2011)"));
    addDocument(1, QStringLiteral("2011-02-01"));
    const QString withDocuments = dump();
    EXPECT_THROW(numbering::salvaConto(2011, QStringLiteral("001"), account(QStringLiteral("A01"))), vb::Error);
    EXPECT_EQ(dump(), withDocuments);
    runSql(database, QStringLiteral("DROP TRIGGER GUASTO"));

    // The same delete that failed above now succeeds, which also shows that the earlier failures
    // left the connection usable.
    EXPECT_TRUE(numbering::eliminaConto(2011, QStringLiteral("002")));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM NUMERAZIONE WHERE CONTO_ID='002'")), QStringLiteral("0"));

    // At this level both writes are turned down with a message and a false result instead of an
    // exception. One OK is queued for each of the two calls.
    ModGlobali::LivelloUtente = 1;
    ui.answerMessage(ui::vbOK);
    ui.answerMessage(ui::vbOK);
    const QString unchanged = dump();
    EXPECT_FALSE(numbering::eliminaConto(2011, QStringLiteral("001")));
    EXPECT_FALSE(numbering::salvaConto(2011, {}, account(QStringLiteral("009"))));
    EXPECT_EQ(dump(), unchanged);
}
