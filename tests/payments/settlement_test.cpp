// A document paid in instalments through the payment commands is paid in
// full exactly when its paid instalments reach its total to the cent,
// whatever their amounts add to as doubles: paying each one, splitting one
// and merging two.

#include "paymentsdata.h"

#include "core/paymentslist.h"
#include "payments/instalments.h"

#include <vector>

namespace {

using Cents = long long;

vb::Currency euros(Cents cents)
{
    return vb::Currency::fromRaw(cents * (vb::Currency::Scale / 100));
}

class SettlementTest : public paytest::PaymentsTest {
protected:
    static QString giorno(int month) { return QStringLiteral("2024-%1-10").arg(month, 2, 10, QLatin1Char('0')); }

    static void paga(long pagId)
    {
        ASSERT_TRUE(payments::pagaRata(pagId, vb::DateSerial(2024, 3, 15), QStringLiteral("prova")));
    }
};

// Two and three instalments whose doubles add to a hair below the total
// (33,40 × 3 = 100,1999...; 0,70 + 0,10 = 0,7999...), outgoing and incoming.
TEST_F(SettlementTest, PayingEachInstalmentSettlesTheDocumentWithTheLast)
{
    const struct Case {
        bool uscita;
        Cents total;
        std::vector<Cents> parts;
    } cases[] = {
        {true, 10020, {3340, 3340, 3340}},
        {true, 80, {70, 10}},
        {false, 10020, {3340, 3340, 3340}},
        {false, 1063, {531, 532}},
        {true, 199999, {66666, 66666, 66667}},
    };
    long id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 in %2").arg(c.total).arg(c.parts.size()).toStdString());
        const QString mov = c.uscita ? QStringLiteral("E") : QStringLiteral("U");
        ++id;   // a document of its own for each case, numbered as its key
        documento(c.uscita, id, QStringLiteral("F"), id, QStringLiteral("2024-01-05"), double(c.total) / 100);
        std::vector<long> rate;
        for (std::size_t i = 0; i < c.parts.size(); ++i)
            rate.push_back(rata(id, mov, giorno(int(i) + 2), double(c.parts[i]) / 100, QStringLiteral("Rata")));
        for (std::size_t i = 0; i < rate.size(); ++i) {
            paga(rate[i]);
            EXPECT_EQ(statoPag(id, c.uscita), i + 1 < rate.size() ? QStringLiteral("P") : QStringLiteral("S"))
                << "after " << i + 1 << " paid";
        }
    }
    EXPECT_TRUE(messages().isEmpty());
}

// One instalment of 100,20 split into three of 33,40, each then paid; 0,70
// paid besides 0,10, then the two merged into one of 0,80.
TEST_F(SettlementTest, SplitAndMergedInstalmentsSettleTheDocumentToTheCent)
{
    documento(true, 30, QStringLiteral("F"), 30, QStringLiteral("2024-01-05"), 100.20);
    RataSelezionata intera;
    intera.pagId = rata(30, QStringLiteral("E"), giorno(2), 100.20, QStringLiteral("Rata"));
    intera.docId = 30;
    intera.movimento = QStringLiteral("E");
    std::vector<NuovaRata> righe;
    for (int month : {2, 3, 4})
        righe.push_back({vb::DateSerial(2024, month, 10), euros(3340), QStringLiteral("Rata")});
    ASSERT_TRUE(payments::rateizza(intera, righe, QStringLiteral("prova")));
    for (const QString& pagId :
         programRows(QStringLiteral("SELECT PAG_ID FROM PAGAMENTI WHERE FATT_ID=30 ORDER BY PAG_ID")))
        paga(pagId.toLong());
    EXPECT_EQ(statoPag(30), QStringLiteral("S"));

    documento(true, 31, QStringLiteral("F"), 31, QStringLiteral("2024-01-05"), 0.80);
    const long settanta = rata(31, QStringLiteral("E"), giorno(2), 0.70, QStringLiteral("Rata"));
    const long dieci = rata(31, QStringLiteral("E"), giorno(3), 0.10, QStringLiteral("Acconto"), true);
    paga(settanta);
    EXPECT_EQ(statoPag(31), QStringLiteral("S"));
    ASSERT_TRUE(payments::unifica(dieci, settanta, euros(10), QStringLiteral("prova")));
    EXPECT_EQ(statoPag(31), QStringLiteral("S"));
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
