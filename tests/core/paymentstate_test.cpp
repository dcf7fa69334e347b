// The payment state of a document recomputed from its instalments, on a
// database made from the template.

#include "core/paymentstate.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/ui/scriptedui.h"
#include "platform/vb/date.h"
#include "support/databasesandbox.h"
#include "support/seeding.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <vector>

using namespace ModPagamenti;

namespace {

// Both documents carry the same number, so in PAGAMENTI only MOV_CASSA tells their instalments
// apart: 'E' goes with FATTURE, 'U' with DOC_ENTRATA. A statement that forgot this filter would
// show up here as a change on the wrong side.
class PaymentStateTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        // The base setup comes first because the database is made inside its sandbox, and the
        // inserts need the connection opened on it.
        DatabaseSandbox::SetUp();
        openDatabase(makeDatabase(QStringLiteral("prova.mdb")));
        // One outgoing and one incoming document that share FATT_ID 7.
        run("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT) VALUES (7, 'F', 1, '001', 2011, '2011-03-01')");
        // Neither insert gives STATO_PAG, so it reads back empty until ImpostaStatoPag writes it.
        run("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, DATA_FATT) VALUES (7, 'F', '2011-03-01')");
    }

    static void run(const QString& sql) { execute(sql); }

    // An instalment: movement, due date, amount, type, paid.
    void instalment(const char* movement, const char* due, double amount, const char* type, bool paid)
    {
        // PAG_ID is left to the database, so insertion order becomes the order in which
        // instalments() lists the rows. True is written as -1, the Access form of a yes/no field.
        // BLOCCATO starts at 0, so any lock seen later was set by the code under test.
        run(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, BLOCCATO) "
                           "VALUES (7, '%1', '%2', %3, '%4', %5, 0)")
                .arg(QLatin1String(movement), QLatin1String(due))
                .arg(amount)
                .arg(QLatin1String(type))
                .arg(paid ? -1 : 0));
    }

    // Gives the first field of the first row as text. No row and a NULL field both come back as an
    // empty string, so a test that must tell them apart needs another query.
    static QString value(const QString& sql)
    {
        ado::Recordset rs = ModGlobali::Connessione.execute(sql);
        return rs.eof() || rs.fields(0).value().isNull() ? QString() : rs.fields(0).value().toString();
    }
    // The instalments of a movement as "type:locked" in PAG_ID order.
    static QStringList instalments(const char* movement)
    {
        // The order is that of insertion, not of due date, so expected lists stand in the order in
        // which a test inserted its rows.
        ado::Recordset rs = ModGlobali::Connessione.execute(
            QStringLiteral("SELECT TIPO_DESCR, BLOCCATO FROM PAGAMENTI WHERE MOV_CASSA='%1' ORDER BY PAG_ID").arg(QLatin1String(movement)));
        QStringList rows;
        // A locked row of type Saldo reads "Saldo:L", an unlocked one "Saldo:-".
        for (; !rs.eof(); rs.moveNext())
            rows << rs.fields(0).value().toString() + (rs.fields(1).value().toBool() ? QStringLiteral(":L") : QStringLiteral(":-"));
        return rows;
    }
    static QString outgoingState() { return value(QStringLiteral("SELECT STATO_PAG FROM FATTURE WHERE FATT_ID=7")); }
    // A yes/no field turns into the Italian words "Vero" and "Falso", so the lock is compared as
    // text; a NULL would count as unlocked.
    static bool outgoingLocked() { return value(QStringLiteral("SELECT BLOCCATA FROM FATTURE WHERE FATT_ID=7")) == QLatin1String("Vero"); }
};

// One PAGAMENTI row of a table case. The due date is ISO text put into the SQL as it stands, and
// the amount may be negative, as for a refund.
struct Instalment {
    const char* due;
    double amount;
    const char* type;
    bool paid;
};

// The rows put in, the document's total and what ImpostaStatoPag must leave behind. The entries of
// after match instalments one for one by position.
struct StateCase {
    const char* name;
    std::vector<Instalment> instalments;
    long total;             // whole euros
    const char* state;
    QStringList after;      // type:locked of each instalment
    bool documentLocked;
};

// When the paid instalments reach the total, the latest due row of the counted kinds becomes
// "Saldo" and the counted rows are locked. Below the total nothing is "Saldo" and no row gains a
// lock, but a single payment is enough to lock the document. Interest and refunds are neither
// renamed nor locked.
TEST_F(PaymentStateTest, StateSaldoAndLocksFollowThePaidInstalments)
{
    // 60 + 40 reaches 100, so the May row, due last, turns from Rata into Saldo. In the case after
    // it the paid 100 already covers the total, and the unpaid June row still takes the Saldo: the
    // due date chooses the row, not the payment. A paid interest of 5 counts nothing towards the
    // 100, yet lifts the state from "N" to "P".
    const StateCase cases[] = {
        {"no instalments", {}, 100, "N", {}, false},
        {"one paid rata equal to the total", {{"2011-04-01", 100, "Rata", true}, {"2011-03-01", 0, "Interesse", false}}, 100,
         "S", {"Saldo:L", "Interesse:-"}, true},
        {"rata and acconto reach the total exactly", {{"2011-04-01", 60, "Acconto", true}, {"2011-05-01", 40, "Rata", true}}, 100,
         "S", {"Acconto:L", "Saldo:L"}, true},
        {"the latest due unpaid one becomes saldo", {{"2011-04-01", 100, "Rata", true}, {"2011-06-01", 50, "Acconto", false}}, 100,
         "S", {"Rata:L", "Saldo:L"}, true},
        {"paid below the total", {{"2011-04-01", 40, "Rata", true}, {"2011-05-01", 60, "Rata", false}}, 100, "P",
         {"Rata:-", "Rata:-"}, true},
        {"an old saldo no longer reached becomes rata", {{"2011-04-01", 40, "Saldo", false}}, 100, "N", {"Rata:-"}, false},
        {"only a paid interest", {{"2011-04-01", 5, "Interesse", true}}, 100, "P", {"Interesse:-"}, true},
        {"only a paid refund", {{"2011-04-01", -20, "Rimborso", true}}, 100, "P", {"Rimborso:-"}, true},
        {"equal due dates: the first written", {{"2011-04-01", 50, "Rata", true}, {"2011-04-01", 50, "Rata", true}}, 100, "S",
         {"Saldo:L", "Rata:L"}, true},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Instalments, lock and state are cleared before each case, because a lock once set
        // outlives a later recomputation and would leak into the next case.
        run(QStringLiteral("DELETE FROM PAGAMENTI"));
        run(QStringLiteral("UPDATE FATTURE SET BLOCCATA=0, STATO_PAG=NULL"));
        for (const Instalment& i : c.instalments)
            instalment("E", i.due, i.amount, i.type, i.paid);
        // The return value only says that the run went through; its results are read back from the
        // database.
        EXPECT_TRUE(ImpostaStatoPag(7, MovCassa::Entrate, vb::Currency::fromLong(c.total)));
        EXPECT_EQ(outgoingState(), QLatin1String(c.state));
        EXPECT_EQ(instalments("E"), c.after);
        EXPECT_EQ(outgoingLocked(), c.documentLocked);
    }
    // The scripted interface records each message shown, so an empty list means that no case
    // raised one.
    EXPECT_TRUE(ui.shown().isEmpty());
}

// Taking a payment back returns the state to "N" and the Saldo to Rata, while the locks set on the
// row and the document stay in place.
TEST_F(PaymentStateTest, UnpayingKeepsTheLocksAndDropsTheSaldo)
{
    instalment("E", "2011-04-01", 100, "Rata", true);
    // 100 paid of 100 settles the document first, which gives the second call a Saldo and two
    // locks to deal with.
    ASSERT_TRUE(ImpostaStatoPag(7, MovCassa::Entrate, vb::Currency::fromLong(100)));
    run(QStringLiteral("UPDATE PAGAMENTI SET PAGATO=0"));
    ASSERT_TRUE(ImpostaStatoPag(7, MovCassa::Entrate, vb::Currency::fromLong(100)));
    EXPECT_EQ(outgoingState(), QLatin1String("N"));
    EXPECT_EQ(instalments("E"), QStringList{QStringLiteral("Rata:L")});
    EXPECT_TRUE(outgoingLocked());
}

TEST_F(PaymentStateTest, TheTwoMovementsNeverTouchEachOther)
{
    instalment("E", "2011-04-01", 100, "Rata", true);
    instalment("U", "2011-04-01", 100, "Saldo", false);
    // Only the 'U' row may count: nothing paid of 300 gives "N", and its Saldo falls back to Rata.
    // Had the paid 100 of the 'E' row been added, the state would be "P".
    ASSERT_TRUE(ImpostaStatoPag(7, MovCassa::Uscite, vb::Currency::fromLong(300)));
    EXPECT_EQ(value(QStringLiteral("SELECT STATO_PAG FROM DOC_ENTRATA WHERE FATT_ID=7")), QLatin1String("N"));
    EXPECT_EQ(instalments("E"), QStringList{QStringLiteral("Rata:-")});
    EXPECT_EQ(instalments("U"), QStringList{QStringLiteral("Rata:-")});
    // FATTURE has not been written at all, although its own instalment is paid in full.
    EXPECT_TRUE(outgoingState().isEmpty());

    run(QStringLiteral("UPDATE PAGAMENTI SET PAGATO=-1 WHERE MOV_CASSA='U'"));
    ASSERT_TRUE(ImpostaStatoPag(7, MovCassa::Uscite, vb::Currency::fromLong(100)));
    EXPECT_EQ(value(QStringLiteral("SELECT STATO_PAG FROM DOC_ENTRATA WHERE FATT_ID=7")), QLatin1String("S"));
    // Settling an incoming document locks its instalment rows at most: BLOCCATA stays false in
    // DOC_ENTRATA, where an outgoing document would be locked.
    EXPECT_EQ(value(QStringLiteral("SELECT BLOCCATA FROM DOC_ENTRATA WHERE FATT_ID=7")), QLatin1String("Falso"));
    EXPECT_FALSE(outgoingLocked());
    EXPECT_EQ(instalments("E"), QStringList{QStringLiteral("Rata:-")});
}

// ImpostaTipoPag adds up the planned amounts whether paid or not. It sets types and locks and
// leaves STATO_PAG alone.
TEST_F(PaymentStateTest, ThePlanMarksTheLatestDueWhenItReachesTheTotal)
{
    // May is inserted before April so that the latest due row is not the last one written. 50 + 60
    // = 110 passes 100 and May becomes the Saldo; the interest is due later still but is not
    // counted.
    instalment("E", "2011-05-01", 50, "Rata", false);
    instalment("E", "2011-04-01", 60, "Acconto", false);
    instalment("E", "2011-06-01", 10, "Interesse", false);
    ASSERT_TRUE(ImpostaTipoPag(7, MovCassa::Entrate, vb::Currency::fromLong(100)));
    EXPECT_EQ(instalments("E"), (QStringList{"Saldo:L", "Acconto:L", "Interesse:-"}));
    EXPECT_TRUE(outgoingState().isEmpty());

    // Against 200 the same 110 falls short, so the Saldo goes back to Rata, while the locks from
    // the first call remain.
    ASSERT_TRUE(ImpostaTipoPag(7, MovCassa::Entrate, vb::Currency::fromLong(200)));
    EXPECT_EQ(instalments("E"), (QStringList{"Rata:L", "Acconto:L", "Interesse:-"}));
}

TEST_F(PaymentStateTest, AMissingOutgoingDocumentIsReportedAndTheStateStillWritten)
{
    run(QStringLiteral("DELETE FROM FATTURE"));
    instalment("E", "2011-04-01", 10, "Rata", true);
    // The answer is queued before the call, because the message box asks for it while the call is
    // running.
    ui.answerMessage(ui::vbOK);
    // The failed lookup costs one message and does not stop the run, so the result is still true.
    EXPECT_TRUE(ImpostaStatoPag(7, MovCassa::Entrate, vb::Currency::fromLong(100)));
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown().front().text.contains(QStringLiteral("Impossibile trovare il valore dati")));
    EXPECT_TRUE(ui.shown().front().text.contains(QStringLiteral("ModPagamenti_BloccoDoc")));
}

// Amounts worked out in the test in whole cents.
using Cents = long long;

// Scale is the number of raw units in one euro, so Scale / 100 is one cent: 10020 cents become
// 1002000 raw units. It is integer arithmetic throughout, so the total passed in is exact.
vb::Currency euros(Cents cents)
{
    return vb::Currency::fromRaw(cents * (vb::Currency::Scale / 100));
}

// The doubles the amounts are stored as, added one after the other as SQL's
// SUM adds them: for many splits the sum falls short of the total by a hair.
bool doubleSumFallsShort(Cents total, const std::vector<Cents>& parts)
{
    // Parts of 70 and 10 cents give 0.7 + 0.1 = 0.7999999999999999, which is below 0.8. The
    // rounding depends on the order of the additions, so the parts are added from first to last.
    double sum = 0;
    for (Cents part : parts)
        sum += double(part) / 100;
    return sum < double(total) / 100;
}

// total in n instalments of whole cents, the last one taking the rest.
std::vector<Cents> evenSplit(Cents total, int n)
{
    // 199999 in three gives 66666 twice and 66667 at the end. A total smaller than n leaves zeros
    // before the last part, as 1 in two gives 0 and 1. n must be at least 1.
    std::vector<Cents> parts(std::size_t(n), total / n);
    parts.back() += total % n;
    return parts;
}

// The parts add up to total; the tests rely on this when they count paid cents.
struct Split {
    Cents total;
    std::vector<Cents> parts;
};

// The splits that break a sum of doubles: the known ones, and for two and
// three instalments the first totals of each size, from cents to thousands,
// whose even split falls short.
std::vector<Split> hairSplits()
{
    // The splits of a single cent bring in instalments of zero, one before the total is reached
    // and two after it.
    std::vector<Split> splits{{10020, {3340, 3340, 3340}},     {80, {70, 10}},           {1, {0, 1}}, {1, {1, 0, 0}},
                              {199999, {66666, 66666, 66667}}, {199999, {100000, 99999}}};
    for (int n : {2, 3}) {
        // Each range stops at four finds, so the search adds 2 x 3 x 4 = 24 splits to the six
        // fixed ones.
        for (const auto& [from, to] : {std::pair<Cents, Cents>{1, 999}, {1000, 9999}, {10000, 199999}}) {
            int found = 0;
            for (Cents total = from; total <= to && found < 4; ++total) {
                if (doubleSumFallsShort(total, evenSplit(total, n))) {
                    splits.push_back({total, evenSplit(total, n)});
                    ++found;
                }
            }
            // Finding fewer would mean that the search had quietly stopped covering a size of
            // total.
            EXPECT_EQ(found, 4) << n << " instalments from " << from;
        }
    }
    return splits;
}

// Adds payment step by step to the inherited document 7: plan() writes the unpaid instalments and
// hands out their numbers, pay() marks one paid, and state() reads what ImpostaStatoPag then
// wrote.
class PaymentSplitTest : public PaymentStateTest {
protected:
    // The split's instalments of document 7 for movement, one a month, unpaid;
    // their PAG_ID in order.
    std::vector<long> plan(const char* movement, const std::vector<Cents>& parts, const QStringList& types = {})
    {
        // The instalments of both movements go, and both documents lose their state, so plan() can
        // be called again with either movement.
        run(QStringLiteral("DELETE FROM PAGAMENTI"));
        run(QStringLiteral("UPDATE FATTURE SET BLOCCATA=0, STATO_PAG=NULL"));
        run(QStringLiteral("UPDATE DOC_ENTRATA SET STATO_PAG=NULL"));
        std::vector<long> ids;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // The amount is bound as the same double that doubleSumFallsShort adds, not printed
            // into the SQL. Due dates rise month by month, which makes the last part the latest
            // due. The types are dealt out in turn when there are fewer types than parts.
            testwrites::executeBound(
                QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, "
                               "TIPO_DESCR, PAGATO, BLOCCATO) VALUES (7, ?, ?, ?, ?, 0, 0)"),
                {vb::Variant(QString::fromLatin1(movement)), vb::Variant(vb::DateSerial(2012, int(i) + 1, 1)),
                 vb::Variant(double(parts[i]) / 100),
                 vb::Variant(types.isEmpty() ? QStringLiteral("Rata") : types[qsizetype(i) % types.size()])});
            // Read straight after the insert, the highest PAG_ID is that of the new row; this
            // relies on the numbers rising.
            ids.push_back(core::valueBound(QStringLiteral("SELECT MAX(PAG_ID) FROM PAGAMENTI"), {}).toLong());
        }
        return ids;
    }
    static void pay(long pagId)
    {
        // Marks the row and nothing more; the state stays as it was until ImpostaStatoPag runs
        // again.
        testwrites::executeBound(QStringLiteral("UPDATE PAGAMENTI SET PAGATO=-1 WHERE PAG_ID=?"), {vb::Variant(pagId)});
    }
    static QString state(const char* movement)
    {
        // 'E' selects FATTURE and anything else DOC_ENTRATA.
        return value(QStringLiteral("SELECT STATO_PAG FROM %1 WHERE FATT_ID=7")
                         .arg(QLatin1String(*movement == 'E' ? "FATTURE" : "DOC_ENTRATA")));
    }
};

// A total split into two or three instalments of whole cents: nothing paid
// is "N", all but the last paid "P", every one paid "S" with the last due the
// "Saldo"; and the plan alone, reaching the total, marks the same "Saldo".
TEST_F(PaymentSplitTest, EverySplitPaidInFullIsSettledToTheCent)
{
    for (const Split& split : hairSplits()) {
        const std::size_t last = split.parts.size() - 1;
        SCOPED_TRACE(QStringLiteral("%1 in %2, the last %3")
                         .arg(split.total)
                         .arg(split.parts.size())
                         .arg(split.parts[last])
                         .toStdString());
        // Nothing commits the scope, so leaving the block rolls the writes back, even when an
        // ASSERT returns early.
        core::TransactionScope scope(ModGlobali::Connessione);   // undone with the case, and fast
        std::vector<long> ids = plan("E", split.parts);
        // With nothing paid yet, the planned amounts alone must reach the total; 70 and 10 cents
        // against 80 would miss it if compared as doubles.
        ASSERT_TRUE(ImpostaTipoPag(7, MovCassa::Entrate, euros(split.total)));
        EXPECT_EQ(instalments("E").value(qsizetype(last)), QStringLiteral("Saldo:L"));
        ASSERT_TRUE(ImpostaStatoPag(7, MovCassa::Entrate, euros(split.total)));
        EXPECT_EQ(outgoingState(), QLatin1String("N"));

        Cents paid = 0;
        for (std::size_t i = 0; i < last; ++i) {
            pay(ids[i]);
            paid += split.parts[i];
        }
        ASSERT_TRUE(ImpostaStatoPag(7, MovCassa::Entrate, euros(split.total)));
        // The parts 1, 0, 0 reach the total with the first payment, so "S" is due before the last
        // one. With 0, 1 the first payment is worth nothing, yet a paid row is enough for "P".
        EXPECT_EQ(outgoingState(), QLatin1String(paid >= split.total ? "S" : "P"));

        pay(ids[last]);
        ASSERT_TRUE(ImpostaStatoPag(7, MovCassa::Entrate, euros(split.total)));
        EXPECT_EQ(outgoingState(), QLatin1String("S"));
        EXPECT_EQ(instalments("E").value(qsizetype(last)), QStringLiteral("Saldo:L"));
        EXPECT_TRUE(outgoingLocked());
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

// Random totals up to 1.999,99 split at random cents into two to six
// instalments of either counted kind and either movement, paid one at a time
// in a random order: partly paid until the paid cents reach the total, then
// paid in full. Seeded, so every run draws the same splits.
TEST_F(PaymentSplitTest, RandomSplitsPaidOneByOneSettleExactlyWhenTheLastIsPaid)
{
    std::uint64_t seed = 20261215;
    const auto next = [&seed](std::uint64_t bound) {
        // A linear congruential generator that wraps at 64 bits. The low bits of such a sequence
        // repeat quickly, so the upper ones are used. Results run from 0 to bound - 1, and bound
        // must not be 0.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return (seed >> 33) % bound;
    };
    for (int round = 0; round < 300; ++round) {
        const Cents total = 1 + Cents(next(199999));
        const int n = 2 + int(next(5));
        // Sorted cuts between 0 and the total give n differences that add up to it. For a total of
        // 100, cuts at 30 and 75 give 30, 45 and 25. Two equal cuts give an instalment of zero
        // cents, which is allowed.
        std::vector<Cents> cuts{0, total};
        for (int i = 1; i < n; ++i)
            cuts.push_back(Cents(next(std::uint64_t(total) + 1)));
        std::sort(cuts.begin(), cuts.end());
        std::vector<Cents> parts;
        for (std::size_t i = 1; i < cuts.size(); ++i)
            parts.push_back(cuts[i] - cuts[i - 1]);
        const char* movement = next(2) == 0 ? "E" : "U";
        const MovCassa mov = *movement == 'E' ? MovCassa::Entrate : MovCassa::Uscite;
        SCOPED_TRACE(QStringLiteral("round %1: %2 in %3 (%4)")
                         .arg(round)
                         .arg(total)
                         .arg(n)
                         .arg(QLatin1String(movement))
                         .toStdString());
        core::TransactionScope scope(ModGlobali::Connessione);   // undone with the round, and fast
        std::vector<long> ids = plan(movement, parts, {QStringLiteral("Rata"), QStringLiteral("Acconto")});
        std::vector<std::size_t> order(parts.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // A Fisher-Yates shuffle: next(i) picks from 0 to i - 1, so an element may also stay where
        // it is.
        for (std::size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[next(i)]);
        Cents paid = 0;
        for (std::size_t k = 0; k < order.size(); ++k) {
            pay(ids[order[k]]);
            paid += parts[order[k]];
            ASSERT_TRUE(ImpostaStatoPag(7, mov, euros(total)));
            // The paid cents cannot pass the total, so equality is enough. When only zero-cent
            // parts are left, "S" is expected before the last payment.
            ASSERT_EQ(state(movement), QLatin1String(paid == total ? "S" : "P")) << "after " << k + 1 << " paid";
        }
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

// DecodeMovCassa works both ways, from letter to name and from name to letter, and takes an
// unknown letter such as "X" for "Uscite". movCassaOf is stricter: it accepts a small letter but
// throws on "X".
TEST_F(PaymentStateTest, MovementsAndMonthsDecoded)
{
    EXPECT_EQ(DecodeMovCassa(QStringLiteral("E")), QStringLiteral("Entrate"));
    EXPECT_EQ(DecodeMovCassa(QStringLiteral("X")), QStringLiteral("Uscite"));
    EXPECT_EQ(DecodeMovCassa(QStringLiteral("Entrate")), QStringLiteral("E"));
    EXPECT_EQ(DecodeMovCassa(QStringLiteral("Uscite")), QStringLiteral("U"));
    EXPECT_TRUE(ui.shown().isEmpty());
    ui.answerMessage(ui::vbOK);
    // An empty text is the case that shows a message, so its answer is queued first.
    EXPECT_TRUE(DecodeMovCassa(QString()).isEmpty());
    EXPECT_EQ(ui.shown().back().text, QStringLiteral("Non c'è il movimento di cassa..."));

    EXPECT_EQ(DecodeMonthName(1), QStringLiteral("Gennaio"));
    EXPECT_EQ(DecodeMonthName(12), QStringLiteral("Dicembre"));
    // Months outside 1 to 12 give an empty name, not an error.
    EXPECT_TRUE(DecodeMonthName(0).isEmpty());
    EXPECT_TRUE(DecodeMonthName(13).isEmpty());
    EXPECT_EQ(movCassaOf(QStringLiteral("e")), MovCassa::Entrate);
    EXPECT_THROW(movCassaOf(QStringLiteral("X")), vb::Error);
}

} // namespace
