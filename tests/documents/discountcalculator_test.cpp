// The discount calculator opened for a line: the discount that turns the
// list price into the price typed, net or gross, per unit or for the whole
// quantity.

#include "editorfixture.h"
#include "support/fixedborder.h"

#include "documents/frmCalcSconto.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

class DiscountCalculatorTest : public EditorSandbox {
protected:
    // Opens the calculator on the line of price, rate and quantity; the user
    // does what act does, then presses button.
    void calculate(const char* price, const char* rate, const char* quantity,
                   const std::function<void(frmCalcSconto&)>& act, bool ok = true)
    {
        if (!editor)
            open();
        type(editor->txtPrezzo, QString::fromUtf8(price));
        typeRate(QString::fromUtf8(rate));
        type(editor->txtQuantita, QString::fromUtf8(quantity));
        ui.answerModal([&, ok](QWidget& window) {
            auto& calculator = static_cast<frmCalcSconto&>(window);
            act(calculator);
            seen = {calculator.txtPrezzoOrigNetto->text(), calculator.txtIVA->text(),
                    calculator.txtPrezzoOrigLordo->text(), calculator.txtPrezzoFinaleNetto->text(),
                    calculator.txtPrezzoFinaleLordo->text(), calculator.txtScontoRisultante->text()};
            (ok ? calculator.cmdOk : calculator.cmdAnnulla)->click();
        });
        documents::calcolaSconto(*editor);
    }
    static void typeIn(QLineEdit* box, const QString& text)
    {
        type(box, text);
    }

    QStringList seen;   // list net, rate, list gross, final net, final gross, result
};

TEST_F(DiscountCalculatorTest, TheFourWaysOfGivingThePrice)
{
    struct Case {
        const char* name;
        bool gross;       // the gross final price is typed
        bool whole;       // the prices are for the whole quantity
        const char* typed;
        QStringList seen;
    } cases[] = {
        {"net per unit", false, false, "90", {"100,00", "20,00", "120,00", "90,00", "108,00", "10,00"}},
        // 100 / 1,2 is shown as 83,33, and the result comes from what is shown.
        {"gross per unit", true, false, "100", {"100,00", "20,00", "120,00", "83,33", "100,00", "16,67"}},
        {"net for the quantity", false, true, "270", {"300,00", "20,00", "360,00", "270,00", "324,00", "10,00"}},
        {"gross for the quantity", true, true, "330", {"300,00", "20,00", "360,00", "275,00", "330,00", "8,33"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calculate("100", "20", "3", [&](frmCalcSconto& calculator) {
            if (c.whole)
                calculator.cckQuantita->click();
            calculator.optPrezziFinali[c.gross ? 1 : 0]->click();
            typeIn(c.gross ? calculator.txtPrezzoFinaleLordo : calculator.txtPrezzoFinaleNetto,
                   QString::fromUtf8(c.typed));
        });
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(editor->txtSconto->text(), c.seen.last());
    }
    EXPECT_EQ(editor->txtImponibile->text(), QStringLiteral("275,01"));   // the line recomputed: 300 less 8,33%
}

TEST_F(DiscountCalculatorTest, TheQuantityBoxSwitchesThePricesBackAndForth)
{
    // A quantity of two and a half is used as it is, not rounded.
    calculate("100", "20", "2,5", [](frmCalcSconto& calculator) {
        typeIn(calculator.txtPrezzoFinaleNetto, QStringLiteral("80"));
        calculator.cckQuantita->click();
        EXPECT_EQ(calculator.txtPrezzoOrigNetto->text(), QStringLiteral("250,00"));
        EXPECT_EQ(calculator.txtPrezzoFinaleNetto->text(), QStringLiteral("200,00"));
        calculator.cckQuantita->click();
    });
    EXPECT_EQ(seen, QStringList({"100,00", "20,00", "120,00", "80,00", "96,00", "20,00"}));
}

// The list prices for the whole quantity are the line's figures: the order
// amount, the quantity with all its decimals and the product rounded once,
// and that amount with its VAT, as the line editor shows its total.
TEST_F(DiscountCalculatorTest, APriceForAThreeDecimalQuantityIsTheLinesAmount)
{
    calculate("24,99", "20", "1,005", [](frmCalcSconto& calculator) {
        calculator.cckQuantita->click();
        EXPECT_EQ(calculator.txtPrezzoOrigNetto->text(), QStringLiteral("25,11"));   // 25,11495
        // 25,11 and its VAT 5,02 (5,022), not the gross unit price 29,99 x 1,005 = 30,14.
        EXPECT_EQ(calculator.txtPrezzoOrigLordo->text(), QStringLiteral("30,13"));
        typeIn(calculator.txtPrezzoFinaleNetto, QStringLiteral("20"));
    });
    EXPECT_EQ(seen.value(5), QStringLiteral("20,35"));   // 5,11 of 25,11
    // 25,11 less 5,11 (20,35% of 25,11, 5,1098...)
    EXPECT_EQ(editor->txtImponibile->text(), QStringLiteral("20,00"));
}

TEST_F(DiscountCalculatorTest, EdgeCasesOfTheTypedPrice)
{
    struct Case {
        const char* name;
        const char* rate;
        const char* typed;
        const char* finalGross;
        const char* result;
    } cases[] = {
        {"the list price itself", "20", "100", "120,00", "0,00"},
        {"above the list price", "20", "110", "132,00", "-10,00"},
        {"erased", "20", "", "0,00", "100,00"},
        {"a zero rate", "Esente", "50", "50,00", "50,00"},
        {"a rate typed, not picked", "21", "100", "121,00", "0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calculate("100", c.rate, "1",
                  [&](frmCalcSconto& calculator) { typeIn(calculator.txtPrezzoFinaleNetto, QString::fromUtf8(c.typed)); });
        EXPECT_EQ(seen.value(4), QString::fromUtf8(c.finalGross));
        EXPECT_EQ(seen.value(5), QString::fromUtf8(c.result));
    }
}

TEST_F(DiscountCalculatorTest, NothingChangesWhenCancelledOrWithoutAPrice)
{
    open();
    type(editor->txtSconto, QStringLiteral("5"));
    calculate("100", "20", "1", [](frmCalcSconto& calculator) { typeIn(calculator.txtPrezzoFinaleNetto, QStringLiteral("90")); },
              false);
    EXPECT_EQ(editor->txtSconto->text(), QStringLiteral("5,00"));

    // A line priced 0,00: the message, and the calculator does not open.
    type(editor->txtPrezzo, QStringLiteral("0"));
    ui.answerMessage(ui::vbOK);
    documents::calcolaSconto(*editor);
    EXPECT_EQ(messages().last(), QStringLiteral("Inserire un importo nel dettaglio."));
    EXPECT_EQ(modalWindows().size(), 1);
    EXPECT_EQ(editor->txtSconto->text(), QStringLiteral("5,00"));
}

// Enter in the price confirms as "&Ok" does; Escape cancels as "&Annulla".
TEST_F(DiscountCalculatorTest, EnterConfirmsAndEscapeCancels)
{
    open();
    type(editor->txtSconto, QStringLiteral("5"));
    type(editor->txtPrezzo, QStringLiteral("100"));
    typeRate(QStringLiteral("20"));
    type(editor->txtQuantita, QStringLiteral("1"));
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        ui.answerModal([key](QWidget& window) {
            auto& calculator = static_cast<frmCalcSconto&>(window);
            calculator.show();   // as the real modal display does
            typeIn(calculator.txtPrezzoFinaleNetto, QStringLiteral("90"));
            QTest::keyClick(calculator.txtPrezzoFinaleNetto, key);
            EXPECT_TRUE(calculator.isHidden());
        });
        documents::calcolaSconto(*editor);
        EXPECT_EQ(editor->txtSconto->text(), key == Qt::Key_Escape ? QStringLiteral("5,00") : QStringLiteral("10,00"));
    }
}

TEST_F(DiscountCalculatorTest, KeepsItsSizeWithTheCloseBoxOnly)
{
    calculate("100", "20", "1", [](frmCalcSconto& calculator) {
        calculator.show();
        expectFixedBorder(calculator);
    }, false);
}

TEST_F(DiscountCalculatorTest, WithoutAQuantityThePricesStayPerUnit)
{
    calculate("100", "20", "0", [](frmCalcSconto& calculator) {
        EXPECT_FALSE(calculator.cckQuantita->isEnabled());
        typeIn(calculator.txtPrezzoFinaleNetto, QStringLiteral("75"));
    });
    EXPECT_EQ(seen.last(), QStringLiteral("25,00"));
}

// Blank boxes count as 0, as in the line's totals: a line without a price
// gets the message of a price 0, one without a quantity keeps its prices
// per unit.
TEST_F(DiscountCalculatorTest, BlankPriceOrQuantityCountAsZero)
{
    open();
    editor->txtPrezzo->clear();
    type(editor->txtQuantita, QStringLiteral("1"));
    ui.answerMessage(ui::vbOK);
    documents::calcolaSconto(*editor);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Inserire un importo nel dettaglio.")});
    EXPECT_TRUE(modalWindows().isEmpty());

    type(editor->txtPrezzo, QStringLiteral("100"));
    typeRate(QStringLiteral("20"));
    editor->txtQuantita->clear();
    ui.answerModal([](QWidget& window) {
        auto& calculator = static_cast<frmCalcSconto&>(window);
        EXPECT_FALSE(calculator.cckQuantita->isEnabled());
        calculator.cmdAnnulla->click();
    });
    documents::calcolaSconto(*editor);
    EXPECT_EQ(modalWindows().size(), 1);
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(DiscountCalculatorTest, APriceThatIsNoAmountOpensNothing)
{
    open();
    type(editor->txtPrezzo, QStringLiteral("10"));
    editor->txtQuantita->setText(QStringLiteral("1-2"));
    ui.answerMessage(ui::vbOK);
    documents::calcolaSconto(*editor);
    EXPECT_EQ(messages().last(), QStringLiteral("La quantità inserita non è un numero valido."));
    EXPECT_TRUE(modalWindows().isEmpty());
}

// A price and a quantity each within their boxes whose product no amount
// holds: the calculator is not opened, and the line tells it in its own words.
TEST_F(DiscountCalculatorTest, ALineWhoseAmountOverflowsOpensNothingAndSaysSo)
{
    open();
    editor->txtPrezzo->setText(QStringLiteral("900.000.000.000.000"));
    editor->txtQuantita->setText(QStringLiteral("1000"));
    ui.answerMessage(ui::vbOK);
    documents::calcolaSconto(*editor);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il totale della riga di dettaglio è troppo alto.\r\n"
                                                     "Diminuire il prezzo o la quantità.")});
    EXPECT_TRUE(modalWindows().isEmpty());
}

// A final price whose discount or other price no figure holds (far above a
// small list price, or a gross price past the highest amount) is refused with
// the price's message when the user confirms it: nothing is worked out from
// it, the calculator stays open with the price as typed, and the line keeps
// its discount.
TEST_F(DiscountCalculatorTest, AFinalPriceThatGivesNoFigureIsRefused)
{
    const QString tooHigh = QStringLiteral("Il prezzo inserito è troppo alto.");
    struct Case {
        const char* name;
        const char* listPrice;
        const char* rate;
        bool gross;
        const char* typed;
    } cases[] = {
        // (1 - 99.999.999.999.999) x 100 / 1: a discount of about -10 million billion percent.
        {"a discount past every figure", "1", "20", false, "99999999999999"},
        {"the same from a cent", "0,01", "20", false, "99999999999999"},
        // 900.000.000.000.000 at 100%: a gross price of 1.800.000.000.000.000.
        {"a gross price past every figure", "100", "100", false, "900000000000000"},
        {"a gross price typed, far above", "1", "20", true, "99999999999999"},
    };
    open();
    type(editor->txtSconto, QStringLiteral("5"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(editor->txtPrezzo, QString::fromUtf8(c.listPrice));
        typeRate(QString::fromUtf8(c.rate));
        type(editor->txtQuantita, QStringLiteral("1"));
        const qsizetype before = messages().size();
        ui.answerModal([&](QWidget& window) {
            auto& calculator = static_cast<frmCalcSconto&>(window);
            calculator.show();   // as the real modal display does
            calculator.optPrezziFinali[c.gross ? 1 : 0]->click();
            QLineEdit* box = c.gross ? calculator.txtPrezzoFinaleLordo : calculator.txtPrezzoFinaleNetto;
            enter(box);
            box->selectAll();
            QTest::keyClicks(box, QString::fromUtf8(c.typed));
            ui.answerMessage(ui::vbOK);
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_FALSE(calculator.isHidden());
            EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
            if (!calculator.isHidden())
                calculator.cmdAnnulla->click();
        });
        documents::calcolaSconto(*editor);
        EXPECT_EQ(messages().mid(before), QStringList{tooHigh});
        EXPECT_EQ(editor->txtSconto->text(), QStringLiteral("5,00"));
    }
}

} // namespace

// Switching the prices between one unit and the whole quantity where a price
// would pass every figure (the list price's VAT on a large amount, a price
// far above the list price times a large quantity, a price taken back to one
// unit of a tiny quantity) is refused with the price's message, and a list
// price that a tiny quantity takes below a cent, from which no discount
// follows, with the message of a line without a price: the prices stay as
// they were and the box keeps its state.
TEST_F(DiscountCalculatorTest, APriceSwitchedPastEveryFigureIsRefused)
{
    const QString tooHigh = QStringLiteral("Il prezzo inserito è troppo alto.");
    const QString noPrice = QStringLiteral("Inserire un importo nel dettaglio.");
    struct Case {
        const char* name;
        const char* listPrice;
        const char* quantity;
        bool checkedFirst;   // the price is typed for the whole quantity, then taken back to one unit
        const char* typed;
        const QString& told;
    } cases[] = {
        // 800.000.000.000 x 1.000 = 800.000.000.000.000, with 20% VAT 960.000.000.000.000
        // (the line itself, at 50% off, holds 480.000.000.000.000).
        {"the list price's VAT on the whole quantity", "800000000000", "1000", false, nullptr, tooHigh},
        // 999.999.999 x 1.000.000: about 10^15.
        {"a final price times the quantity", "1000", "1000000", false, "999999999", tooHigh},
        // 99.999.999.999 / 0,0001: about 10^15 (a list price of 1,00 for the whole quantity).
        {"a final price back to one unit of a tiny quantity", "10000", "0,0001", true, "99999999999", tooHigh},
        // 1 x 0,0001 is 0,00.
        {"a list price below a cent for the whole quantity", "1", "0,0001", false, nullptr, noPrice},
    };
    open();
    type(editor->txtSconto, QStringLiteral("50"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calculate(
            c.listPrice, "20", c.quantity,
            [&](frmCalcSconto& calculator) {
                if (c.checkedFirst)
                    calculator.cckQuantita->click();
                if (c.typed)
                    typeIn(calculator.txtPrezzoFinaleNetto, QString::fromUtf8(c.typed));
                const QList<QLineEdit*> prices{calculator.txtPrezzoOrigNetto, calculator.txtPrezzoOrigLordo,
                                               calculator.txtPrezzoFinaleNetto, calculator.txtPrezzoFinaleLordo};
                QStringList before;
                for (QLineEdit* price : prices)
                    before << price->text();
                const qsizetype told = messages().size();
                const bool checked = calculator.cckQuantita->isChecked();
                ui.answerMessage(ui::vbOK);
                calculator.cckQuantita->click();
                EXPECT_EQ(messages().mid(told), QStringList{c.told});
                EXPECT_EQ(calculator.cckQuantita->isChecked(), checked);
                QStringList after;
                for (QLineEdit* price : prices)
                    after << price->text();
                EXPECT_EQ(after, before);
            },
            false);
    }
    EXPECT_EQ(editor->txtSconto->text(), QStringLiteral("50,00"));
}
