// The VAT breakdown and totals of a document computed from its lines.

#include "documents/linesave.h"
#include "documents/totals.h"
#include "platform/vb/format.h"
#include "support/databasesandbox.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using documents::computeTotals;
using documents::DocumentTotals;

namespace {

// A line's IMPORTO and IVA; no value is a blank column, as the line editor
// saves a line without quantity or without rate.
struct Line {
    // An empty amount is saved as NULL, not as 0. The cases tell the two apart: at rate 0 a NULL
    // or 0 amount gives no row, while at 10% or 20% either still gives a row of 0,00.
    std::optional<double> amount;
    // An empty rate keeps the line out of the breakdown, whatever its amount. A rate of 0 is a
    // rate like the others and takes up one of the four rows.
    std::optional<double> rate;
};

// One input with its expected result as text, so a failure prints figures as a user reads them. In
// each case the total is exempt + taxable + vat, as in 150,00 + 200,00 + 40,00 = 390,00.
struct TotalsCase {
    const char* name;
    std::vector<Line> lines;
    // Four entries each time, in ascending order of rate; a row not used reads "--- 0,00 0,00".
    QStringList rows;       // rate amount vat, as shown
    QString totals;         // exempt taxable vat total, as shown
};

class TotalsTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        // linesOf opens its set over ModGlobali::Connessione, so the database has to be open
        // before a test builds lines.
        openDatabase(makeDatabase(QStringLiteral("prova.mdb")));
    }

    // A document's set of lines, in memory only.
    static documents::LineSet linesOf(const std::vector<Line>& lines)
    {
        documents::LineSet set;
        // The expected figures hold only if this query finds nothing, since a row it brought back
        // would be added to the lines of the case. With the batch lock, update() leaves the new
        // rows in the set until a batch update is asked for.
        set.open(QStringLiteral("SELECT * FROM DETT_FATTURE WHERE FATT_ID=0"), ModGlobali::Connessione, ado::adOpenStatic,
                 ado::adLockBatchOptimistic);
        int nriga = 0;
        for (const Line& line : lines) {
            set.addNew();
            // Lines are numbered from 1 in the order the case lists them.
            set.fields(QStringLiteral("NRIGA")).setValue(++nriga);
            set.fields(QStringLiteral("IMPORTO")).setValue(line.amount ? vb::Variant(*line.amount) : vb::Variant::null());
            set.fields(QStringLiteral("IVA")).setValue(line.rate ? vb::Variant(*line.rate) : vb::Variant::null());
            set.update();
        }
        return set;
    }

    // Amounts are compared as text with two decimals, so a difference of one cent fails the case.
    static QString shown(vb::Currency value) { return vb::Format(vb::Variant(value), QStringLiteral("#,##0.00")); }
};

TEST_F(TotalsTest, BreakdownAndTotalsOfLineSets)
{
    // Rounding is done per rate and then summed: 0,10 at 4% and 0,04 at 10% each give 0,004, so
    // the VAT total is 0,00, where rounding the sum 0,008 would give 0,01. Exact halves go away
    // from zero: 10,75 at 22% is 2,365 and becomes 2,37, and -10,75 gives -2,37. Amounts at rates
    // 1001 and 1002 are rounded before they meet in the 0% row: 0,005 twice is 0,01 + 0,01 = 0,02.
    const TotalsCase cases[] = {
        {"no lines", {}, {"--- 0,00 0,00", "--- 0,00 0,00", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 0,00 0,00 0,00"},
        {"rates in ascending order", {{100, 20}, {50, 10}},
         {"10% 50,00 5,00", "20% 100,00 20,00", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 150,00 25,00 175,00"},
        {"exempt lines share the first row", {{100, 0}, {200, 20}, {50, 0}},
         {"0% 150,00 0,00", "20% 200,00 40,00", "--- 0,00 0,00", "--- 0,00 0,00"}, "150,00 200,00 40,00 390,00"},
        {"out-of-range rates are zero rates", {{10, -5}, {20, 1001}},
         {"0% 30,00 0,00", "--- 0,00 0,00", "--- 0,00 0,00", "--- 0,00 0,00"}, "30,00 0,00 0,00 30,00"},
        {"each rate's VAT is rounded, the VAT total is their sum", {{0.10, 4}, {0.04, 10}},
         {"4% 0,10 0,00", "10% 0,04 0,00", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 0,14 0,00 0,14"},
        {"half cents of two rates round up each", {{1.04, 10}, {0.52, 20}},
         {"10% 1,04 0,10", "20% 0,52 0,10", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 1,56 0,20 1,76"},
        {"a rate's VAT of exactly half a cent rounds up", {{10.75, 22}, {0.25, 10}},
         {"10% 0,25 0,03", "22% 10,75 2,37", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 11,00 2,40 13,40"},
        {"a negative half cent rounds away from zero", {{-10.75, 22}},
         {"22% -10,75 -2,37", "--- 0,00 0,00", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 -10,75 -2,37 -13,12"},
        {"zero-rate codes share the first row, each rounded", {{0.005, 1001}, {0.005, 1002}, {1.0, 22}},
         {"0% 0,02 0,00", "22% 1,00 0,22", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,02 1,00 0,22 1,24"},
        {"equal rates share a row", {{100, 20}, {-30, 20}},
         {"20% 70,00 14,00", "--- 0,00 0,00", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 70,00 14,00 84,00"},
        {"a 4,5% rate is its own rate", {{100, 4}, {100, 4.5}, {200, 4.5}},
         {"4% 100,00 4,00", "4,5% 300,00 13,50", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 400,00 17,50 417,50"},
        {"four rates", {{100, 22}, {100, 10}, {100, 4}, {100, 0}},
         {"0% 100,00 0,00", "4% 100,00 4,00", "10% 100,00 10,00", "22% 100,00 22,00"}, "100,00 300,00 36,00 436,00"},
        {"a zero-rate line of 0 has no row, a rated one has", {{0, 0}, {0, 20}},
         {"20% 0,00 0,00", "--- 0,00 0,00", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 0,00 0,00 0,00"},
        {"a free description adds nothing", {{100, 22}, {{}, {}}},
         {"22% 100,00 22,00", "--- 0,00 0,00", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 100,00 22,00 122,00"},
        {"a line without a rate stays out of the breakdown and the totals", {{100, 22}, {50, {}}, {-20, {}}},
         {"22% 100,00 22,00", "--- 0,00 0,00", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 100,00 22,00 122,00"},
        {"a line without an amount keeps its rate's row at 0", {{{}, 10}, {{}, 0}, {100, 22}},
         {"10% 0,00 0,00", "22% 100,00 22,00", "--- 0,00 0,00", "--- 0,00 0,00"}, "0,00 100,00 22,00 122,00"},
        {"four rates and lines without a rate make no fifth row", {{100, 22}, {100, 10}, {100, 4}, {100, 0}, {7, {}}, {{}, {}}},
         {"0% 100,00 0,00", "4% 100,00 4,00", "10% 100,00 10,00", "22% 100,00 22,00"}, "100,00 300,00 36,00 436,00"},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const documents::LineSet lines = linesOf(c.lines);
        const DocumentTotals t = computeTotals(lines);
        QStringList rows;
        for (const auto& row : t.rows)
            rows << row.rate + QLatin1Char(' ') + shown(row.amount) + QLatin1Char(' ') + shown(row.vat);
        // The whole list is compared, unused rows included, so a missing, extra or misplaced row
        // fails too.
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(QStringList({shown(t.exempt), shown(t.taxable), shown(t.vat), shown(t.total())}).join(QLatin1Char(' ')),
                  c.totals);
    }
}

// The fifth rate here is 0, which shows that the zero rate counts towards the limit just as 4, 10,
// 20 and 22 do.
TEST_F(TotalsTest, AFifthRateIsAnError)
{
    EXPECT_THROW(computeTotals(linesOf({{1, 4}, {1, 10}, {1, 20}, {1, 22}, {1, 0}})), vb::Error);
}

// The rule of at most four rates per document counts a rate exactly when
// the breakdown gives it a row, so a document the line editor accepts always
// has its totals.
TEST_F(TotalsTest, TheFourRateRuleCountsRatesAsTheTotalsDo)
{
    struct Case {
        const char* name;
        // Held as the raw column value, so that an empty text can be tried as well as NULL.
        vb::Variant iva;
        // No value means the rate is not counted; 0 means it counts as the zero rate, which is
        // also where -5 and 1001 end up.
        std::optional<double> counted;
    } cases[] = {
        {"no rate", vb::Variant::null(), std::nullopt},
        {"an empty text", vb::Variant(QString()), std::nullopt},
        {"a rate", vb::Variant(22.0), 22},
        {"a rate that is no whole number", vb::Variant(4.5), 4.5},
        {"zero", vb::Variant(0.0), 0},
        {"negative", vb::Variant(-5.0), 0},
        {"above 100", vb::Variant(1001.0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(documents::countedRate(c.iva), c.counted);
    }
    // Four rates, zero among them, and a line of 30 without a rate: the set is exactly full, and
    // the last line must not push it over.
    const documents::LineSet lines = linesOf({{100, 22}, {100, 10}, {100, 4}, {100, 0}, {30, {}}});
    EXPECT_TRUE(documents::ControllaNumAliquote(lines));
    EXPECT_TRUE(documents::fitsFourRates(lines, 0, QString()));
    // 5% is not among 0, 4, 10 and 22, so it would be a fifth rate; the blank text above adds
    // none.
    EXPECT_FALSE(documents::fitsFourRates(lines, 0, QStringLiteral("5%")));
    // The same set goes through the totals, so the rule and the computation can't drift apart
    // unnoticed.
    EXPECT_NO_THROW(computeTotals(lines));
}

} // namespace
