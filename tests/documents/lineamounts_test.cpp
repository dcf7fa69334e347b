// The amounts of one line computed from its field texts.

#include "documents/lineamounts.h"
#include "platform/vb/error.h"

#include "support/errorexpect.h"
#include "support/linecalculator.h"

#include <gtest/gtest.h>

namespace {

using documents::LineAmounts;

// One row of the table test: the texts typed into a line and the texts expected back. Rows fill it
// by position and nearly all the fields are strings, so two values swapped in a row still compile;
// keep the field order and the rows in step.
struct AmountCase {
    const char* name;
    // Inputs.
    const char* iva;
    // Decides which of the two unit prices prezzo stands for, and so which one otherPrice is
    // compared with.
    bool ivaInclusa;
    const char* prezzo;        // the net price, or the gross one when VAT is included
    const char* quantita;
    // A percentage, not an amount: "10,00" on an order of 30,00 takes off 3,00.
    const char* sconto;
    // Results: the other unit price, the unit VAT, then the five totals.
    const char* otherPrice;
    // VAT on one unit before quantity and discount, unlike totaleIva, which is the VAT of the
    // whole line: 2,00 against 5,40 in the first row.
    const char* importoIva;
    const char* importoOrdine;
    const char* importoSconto;
    const char* imponibile;
    const char* totaleIva;
    const char* importo;
};

// Gives the line as it stands before any computation: the typed price goes to the net or the gross
// field, and the fields to be computed hold "0,00".
LineAmounts lineOf(const AmountCase& c)
{
    LineAmounts line;
    line.iva = QString::fromUtf8(c.iva);
    line.ivaInclusa = c.ivaInclusa;
    (c.ivaInclusa ? line.prezzoLordo : line.prezzo) = QString::fromUtf8(c.prezzo);
    line.quantita = QString::fromUtf8(c.quantita);
    line.sconto = QString::fromUtf8(c.sconto);
    line.importoOrdine = line.importoSconto = line.imponibile = line.totaleIva = line.importo =
        QStringLiteral("0,00");
    // The price still to be computed needs a text. An empty one stays empty through calcolaPrezzi,
    // and the comparison with otherPrice would then fail.
    if (c.ivaInclusa)
        line.prezzo = QStringLiteral("0,00");
    else
        line.prezzoLordo = QStringLiteral("0,00");
    line.importoIva = QStringLiteral("0,00");
    return line;
}

// Runs each row through both computations, prices first. In the first row 10 x 3 gives 30,00, 10%
// of that is 3,00, which leaves 27,00; 20% VAT adds 5,40, for 32,40.
TEST(LineAmounts, PricesAndTotalsAsShown)
{
    // Inputs may be written loosely ("10", "0,25", "1.234,5"), but expected amounts need two
    // decimals and thousands dots, because they are compared as text.
    const AmountCase cases[] = {
        {"net price, discount", "20%", false, "10", "3", "10,00",
         "12,00", "2,00", "30,00", "3,00", "27,00", "5,40", "32,40"},
        // The net price is rounded to 8,20 before it is multiplied: 30,01, not 30,00.
        {"VAT included", "22%", true, "10,00", "3", "0,00",
         "8,20", "1,80", "24,60", "0,00", "24,60", "5,41", "30,01"},
        {"a half cent rounds away from zero", "0%", false, "0,25", "0,5", "0",
         "0,25", "0,00", "0,13", "0,00", "0,13", "0,00", "0,13"},
        {"a negative half cent too", "0%", false, "-0,25", "0,5", "0",
         "-0,25", "0,00", "-0,13", "0,00", "-0,13", "0,00", "-0,13"},
        {"thousands dots are read and written", "20%", false, "1.234,5", "1.000", "0",
         "1.481,40", "246,90", "1.234.500,00", "0,00", "1.234.500,00", "246.900,00", "1.481.400,00"},
        {"quantity 0 gives no amounts", "20%", false, "10,00", "0", "0",
         "12,00", "2,00", "0,00", "0,00", "0,00", "0,00", "0,00"},
        {"a negative quantity counts as none", "20%", false, "10,00", "-2", "0",
         "12,00", "2,00", "0,00", "0,00", "0,00", "0,00", "0,00"},
        {"discount 100", "20%", false, "10,00", "1", "100",
         "12,00", "2,00", "10,00", "10,00", "0,00", "0,00", "0,00"},
        {"discount 150 leaves a negative line", "20%", false, "10,00", "1", "150",
         "12,00", "2,00", "10,00", "15,00", "-5,00", "-1,00", "-6,00"},
        {"a negative discount counts as none", "20%", false, "10,00", "1", "-5",
         "12,00", "2,00", "10,00", "0,00", "10,00", "2,00", "12,00"},
        {"a negative price", "20%", false, "-5,00", "1", "0",
         "-6,00", "-1,00", "-5,00", "0,00", "-5,00", "-1,00", "-6,00"},
        {"a zero rate", "0%", true, "10,00", "1", "0",
         "10,00", "0,00", "10,00", "0,00", "10,00", "0,00", "10,00"},
        {"rate 100", "100%", false, "10,00", "1", "0",
         "20,00", "10,00", "10,00", "0,00", "10,00", "10,00", "20,00"},
        // The amounts are rounded once from their exact values: 25,11495 is
        // 25,11, not 25,1150 and then 25,12.
        {"a three-decimal quantity", "20%", false, "24,99", "1,005", "0",
         "29,99", "5,00", "25,11", "0,00", "25,11", "5,02", "30,13"},
        // 0,98505, not 0,99 less 0,01.
        {"a discount of half a per cent", "20%", false, "0,99", "1", "0,50",
         "1,19", "0,20", "0,99", "0,00", "0,99", "0,20", "1,19"},
        {"a large three-decimal quantity", "22%", false, "919,66", "4,956", "0",
         "1.121,99", "202,33", "4.557,83", "0,00", "4.557,83", "1.002,72", "5.560,55"},
        // 5,005 shows 5,01, and the discount is 10% of the 5,01 shown.
        {"a discount on a half-cent order", "10%", false, "10,01", "0,5", "10",
         "11,01", "1,00", "5,01", "0,50", "4,51", "0,45", "4,96"},
        // Each figure from the ones shown before it: 19,51% of 10.014,02 is
        // 1.953,74, and 10.014,02 less 1.953,74 is 8.060,28.
        {"a discount on a three-decimal quantity", "22%", false, "2.253,38", "4,444", "19,51",
         "2.749,12", "495,74", "10.014,02", "1.953,74", "8.060,28", "1.773,26", "9.833,54"},
        {"another discount on a three-decimal quantity", "22%", false, "185,15", "1,127", "35,52",
         "225,88", "40,73", "208,66", "74,12", "134,54", "29,60", "164,14"},
        // 45,11% of -44,75 is -20,186...: halves and all go away from zero.
        {"a negative price less a discount", "22%", false, "-26,56", "1,685", "45,11",
         "-32,40", "-5,84", "-44,75", "-20,19", "-24,56", "-5,40", "-29,96"},
        {"a negative price on a three-decimal quantity", "20%", false, "-24,99", "1,005", "0",
         "-29,99", "-5,00", "-25,11", "0,00", "-25,11", "-5,02", "-30,13"},
        // 0,11495 and 0,00495: rounded once they stay below the half cent.
        {"a rate with decimals", "4,5%", false, "0,11", "1", "0",
         "0,11", "0,00", "0,11", "0,00", "0,11", "0,00", "0,11"},
    };
    for (const AmountCase& c : cases) {
        // The rows share the same assertions, so a failure could not be traced to its row without
        // the name.
        SCOPED_TRACE(c.name);
        LineAmounts line = lineOf(c);
        // Has to come before the totals: they are built on the net price, which a row with VAT
        // included holds as "0,00" until this call fills it in.
        documents::calcolaPrezzi(line);
        documents::calcolaTotali(line);
        // Compares the price that was worked out; the other one is merely the row's input.
        EXPECT_EQ(c.ivaInclusa ? line.prezzo : line.prezzoLordo, QString::fromUtf8(c.otherPrice));
        EXPECT_EQ(line.importoIva, QString::fromUtf8(c.importoIva));
        EXPECT_EQ(line.importoOrdine, QString::fromUtf8(c.importoOrdine));
        EXPECT_EQ(line.importoSconto, QString::fromUtf8(c.importoSconto));
        EXPECT_EQ(line.imponibile, QString::fromUtf8(c.imponibile));
        EXPECT_EQ(line.totaleIva, QString::fromUtf8(c.totaleIva));
        EXPECT_EQ(line.importo, QString::fromUtf8(c.importo));
    }
}

using linecalculator::decimals;
using linecalculator::shown;

// Two-decimal prices by three-decimal quantities less two-decimal
// discounts: each figure follows from the ones shown before it, as a
// calculator gives it: the order amount price x quantity, the discount
// amount that order amount x the percent, the taxable amount the one less
// the other, the VAT the taxable amount's, each rounded once.
TEST(LineAmounts, EveryFigureFollowsFromTheShownOnesBeforeIt)
{
    // Whole numbers keep the inputs exact: price in cents from -25,01 upwards, quantity in
    // thousandths, discount in hundredths of a per cent (1951 is 19,51%). The uneven steps vary
    // the last digits, so products land on many different fractions of a cent.
    for (long long price = -2501; price <= 250000; price += 4999)
        for (long long quantity = 1; quantity <= 9999; quantity += 1237)
            for (long long discount : {0, 50, 125, 1000, 1951, 3333, 4511}) {
                for (long long rate : {4, 10, 22}) {
                    LineAmounts line;
                    line.iva = QString::number(rate) + QLatin1Char('%');
                    line.prezzo = decimals(price, 2);
                    line.quantita = decimals(quantity, 3);
                    line.sconto = decimals(discount, 2);
                    line.importoOrdine = line.importoSconto = line.imponibile = line.totaleIva = line.importo =
                        QStringLiteral("0,00");
                    SCOPED_TRACE((line.prezzo + QStringLiteral(" x ") + line.quantita + QStringLiteral(" less ")
                                  + line.sconto + QStringLiteral(" at ") + line.iva)
                                     .toStdString());
                    // The net price was set directly, so calcolaPrezzi is not needed here and the
                    // gross price and unit VAT stay empty.
                    documents::calcolaTotali(line);
                    // The rate is multiplied by 100 to put it on the discount's scale: 22% becomes
                    // 2200. The expected figures thus start from the integers, not from the texts
                    // the line reads.
                    const linecalculator::Figures f = linecalculator::figures(price, quantity, discount, rate * 100);
                    // Stops at the first difference, checking in order of computation: later
                    // figures depend on earlier ones, and thousands of combinations would
                    // otherwise repeat one error.
                    ASSERT_EQ(line.importoOrdine.toStdString(), shown(f.order).toStdString());
                    ASSERT_EQ(line.importoSconto.toStdString(), shown(f.discount).toStdString());
                    ASSERT_EQ(line.imponibile.toStdString(), shown(f.taxable).toStdString());
                    ASSERT_EQ(line.totaleIva.toStdString(), shown(f.vat).toStdString());
                    ASSERT_EQ(line.importo.toStdString(), shown(f.total).toStdString());
                }
            }
}

TEST(LineAmounts, EmptyFieldsAreComputedAsZeroAndStayEmpty)
{
    LineAmounts line;
    line.prezzo = QStringLiteral("10,00");
    // A leftover value that the computation has to replace, so a total left unwritten would show
    // up as "9,99".
    line.importoOrdine = line.importoSconto = line.imponibile = line.totaleIva = line.importo =
        QStringLiteral("9,99");
    documents::calcolaPrezzi(line);   // no rate: 0%
    documents::calcolaTotali(line);   // no quantity, no discount
    // QString compares a null and an empty string as equal, so this checks that no text such as
    // "0" was put into the field, not that it is still null.
    EXPECT_EQ(line.iva, QString());
    EXPECT_EQ(line.prezzoLordo, QString());   // it was empty
    EXPECT_EQ(line.importoIva, QString());
    EXPECT_EQ(line.quantita, QString());
    EXPECT_EQ(line.sconto, QString());
    EXPECT_EQ(line.importoOrdine, QStringLiteral("0,00"));
    EXPECT_EQ(line.imponibile, QStringLiteral("0,00"));
    EXPECT_EQ(line.importo, QStringLiteral("0,00"));
}

// Both computations must fail before changing the fields checked here. The order amount would be
// 10^18, while VB's Currency ends a little above 922.337.203.685.477, although price and quantity
// each fit.
TEST(LineAmounts, OverflowStopsWhereItWas)
{
    LineAmounts line;
    line.iva = QStringLiteral("20%");
    line.prezzo = QStringLiteral("1.000.000.000.000");
    line.quantita = QStringLiteral("1.000.000");
    line.sconto = QStringLiteral("0");
    // Marker values this line could not produce, so a partial write before the error would be
    // seen.
    line.importoOrdine = line.imponibile = QStringLiteral("7,00");
    EXPECT_VB_ERROR(documents::calcolaTotali(line), 6);
    EXPECT_EQ(line.importoOrdine, QStringLiteral("7,00"));
    EXPECT_EQ(line.imponibile, QStringLiteral("7,00"));

    // The gross price overflows after nothing was written.
    line.prezzo = QStringLiteral("900.000.000.000.000");
    // Must not be empty, since an empty gross price is left empty anyway and would prove nothing.
    // The net price fits, but with 20% VAT it becomes 1.080.000.000.000.000, which does not.
    line.prezzoLordo = QStringLiteral("1,00");
    EXPECT_THROW(documents::calcolaPrezzi(line), vb::Error);
    EXPECT_EQ(line.prezzoLordo, QStringLiteral("1,00"));
}

// Unreadable text and a number too large raise different VB errors, 13 (type mismatch) and 6
// (overflow), so a caller can tell them apart. "1-2" uses nothing but number characters yet is no
// number; the twenty digits are well formed but out of range.
TEST(LineAmounts, TextsThatAreNoAmount)
{
    struct BadText {
        const char* text;
        long number;
    } cases[] = {{"1-2", 13}, {"abc", 13}, {"12345678901234567890", 6}};
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_VB_ERROR(documents::readAmount(QString::fromUtf8(c.text)), c.number);
    }
}

} // namespace
