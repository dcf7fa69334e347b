// Numbers typed into the line editor's number boxes and into the discount
// calculator, read the Italian way whatever key the point came from: a
// point before a group of three digits separates thousands, any other
// single point is the decimal key; a text no box takes is refused with its
// message, kept as typed, and nothing is worked out from it.

#include "editorfixture.h"

#include "documents/frmCalcSconto.h"
#include "platform/ui/ui.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

const char* const Cents = "L'importo può avere al massimo due decimali (i centesimi): correggere l'importo digitato.";
const char* const DiscountDecimals = "Lo sconto può avere al massimo due decimali: correggere lo sconto digitato.";
const char* const RateDecimals = "L'aliquota iva può avere al massimo due decimali: correggere l'aliquota digitata.";
const char* const DiscountAbove100 = "Impossibile inserire uno sconto maggiore del 100%";
const char* const RateAbove100 = "L'aliquota iva non può superare il 100%";

enum class Box { Price, Quantity, Discount, Rate };

class TypedNumbersTest : public EditorSandbox {
protected:
    // What the box shows once left, whatever it is.
    QString shown(Box box) const
    {
        switch (box) {
        case Box::Price: return editor->txtPrezzo->text();
        case Box::Quantity: return editor->txtQuantita->text();
        case Box::Discount: return editor->txtSconto->text();
        case Box::Rate: return editor->cboAliquoteIVA->currentText();
        }
        return {};
    }
    void typeInto(Box box, const QString& text)
    {
        switch (box) {
        case Box::Price: type(editor->txtPrezzo, text); break;
        case Box::Quantity: type(editor->txtQuantita, text); break;
        case Box::Discount: type(editor->txtSconto, text); break;
        case Box::Rate: typeRate(text); break;
        }
    }
    QStringList stored() const
    {
        return rowsOf(lines, {QStringLiteral("PREZZO"), QStringLiteral("QUANTITA"), QStringLiteral("SCONTO"),
                              QStringLiteral("IVA"), QStringLiteral("IMPORTO")});
    }
};

// The line starts at price 2.000,00, quantity 2, discount 0, rate 20%; one
// box is typed into and the line saved. The stored row is
// PREZZO|QUANTITA|SCONTO|IVA|IMPORTO (IMPORTO: price x quantity less the
// discount), worked out by hand.
TEST_F(TypedNumbersTest, EachNumberBoxOfTheLineReadsTheItalianWay)
{
    struct Case {
        Box box;
        const char* typed;
        const char* shown;          // the box once left
        const char* leaveRefusal;   // the message on leaving the box, or none
        const char* saveRefusal;    // the message of the save, or none
        const char* row;            // stored when saved
    } cases[] = {
        {Box::Price, "1.000", "1.000,00", nullptr, nullptr, "1000|2|0|20|2000"},
        {Box::Price, "1.234,56", "1.234,56", nullptr, nullptr, "1234,56|2|0|20|2469,12"},
        {Box::Price, "1,5", "1,50", nullptr, nullptr, "1,5|2|0|20|3"},
        {Box::Price, "1.5", "1,50", nullptr, nullptr, "1,5|2|0|20|3"},
        {Box::Price, "12,345", "12,345", Cents, Cents, nullptr},
        {Box::Price, "1,234,56", "1,234,56", "Il prezzo inserito non è valido.", "Il prezzo inserito non è valido.",
         nullptr},
        {Box::Quantity, "1.000", "1000", nullptr, nullptr, "2000|1000|0|20|2000000"},
        {Box::Quantity, "1.234,56", "1234,56", nullptr, nullptr, "2000|1234,56|0|20|2469120"},
        {Box::Quantity, "1,5", "1,5", nullptr, nullptr, "2000|1,5|0|20|3000"},
        {Box::Quantity, "1.5", "1,5", nullptr, nullptr, "2000|1,5|0|20|3000"},
        {Box::Quantity, "12,345", "12,345", nullptr, nullptr, "2000|12,345|0|20|24690"},
        {Box::Quantity, "1-2", "1-2", "La quantità inserita non è un numero valido.",
         "La quantità inserita non è un numero valido.", nullptr},
        // A quantity typed with a minus is taken as its size on leaving the box.
        {Box::Quantity, "-2", "2", nullptr, nullptr, "2000|2|0|20|4000"},
        {Box::Quantity, "-1.000", "1000", nullptr, nullptr, "2000|1000|0|20|2000000"},
        {Box::Quantity, "-1,5", "1,5", nullptr, nullptr, "2000|1,5|0|20|3000"},
        // A discount above 100 is taken by its box and refused by the save.
        {Box::Discount, "1.000", "1.000,00", nullptr, DiscountAbove100, nullptr},
        {Box::Discount, "1.234,56", "1.234,56", nullptr, DiscountAbove100, nullptr},
        {Box::Discount, "1,5", "1,50", nullptr, nullptr, "2000|2|1,5|20|3940"},
        {Box::Discount, "1.5", "1,50", nullptr, nullptr, "2000|2|1,5|20|3940"},
        {Box::Discount, "12,345", "12,345", DiscountDecimals, DiscountDecimals, nullptr},
        {Box::Discount, "1.2.3", "1.2.3", "Lo sconto inserito non è un numero valido.",
         "Lo sconto inserito non è un numero valido.", nullptr},
        // A discount typed with a minus is taken as its size on leaving the box.
        {Box::Discount, "-5", "5,00", nullptr, nullptr, "2000|2|5|20|3800"},
        {Box::Discount, "-1,5", "1,50", nullptr, nullptr, "2000|2|1,5|20|3940"},
        {Box::Rate, "1.000", "1.000", RateAbove100, RateAbove100, nullptr},
        {Box::Rate, "1.234,56", "1.234,56", RateAbove100, RateAbove100, nullptr},
        {Box::Rate, "1,5", "1,5%", nullptr, nullptr, "2000|2|0|1,5|4000"},
        {Box::Rate, "1.5", "1,5%", nullptr, nullptr, "2000|2|0|1,5|4000"},
        {Box::Rate, "12,345", "12,345", RateDecimals, RateDecimals, nullptr},
        {Box::Rate, "1.2.3", "1.2.3", "L'aliquota iva inserita non è un numero valido.",
         "L'aliquota iva inserita non è un numero valido.", nullptr},
        // A negative rate is refused, never stored as 0%.
        {Box::Rate, "-3", "-3", "L'aliquota iva non può essere negativa.", "L'aliquota iva non può essere negativa.",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in box " + std::to_string(int(c.box)));
        lines = linesOf(1);
        frmDettaglio& line = open();
        type(line.txtPrezzo, QStringLiteral("2000"));
        type(line.txtQuantita, QStringLiteral("2"));
        const qsizetype before = messages().size();
        if (c.leaveRefusal)
            ui.answerMessage(ui::vbOK);
        typeInto(c.box, QString::fromUtf8(c.typed));
        EXPECT_EQ(messages().mid(before), c.leaveRefusal ? QStringList{QString::fromUtf8(c.leaveRefusal)} : QStringList());
        EXPECT_EQ(shown(c.box), QString::fromUtf8(c.shown));

        const qsizetype beforeSave = messages().size();
        if (c.saveRefusal)
            ui.answerMessage(ui::vbOK);
        line.Salva();
        EXPECT_EQ(messages().mid(beforeSave),
                  c.saveRefusal ? QStringList{QString::fromUtf8(c.saveRefusal)} : QStringList());
        EXPECT_EQ(stored(), c.row ? QStringList{QString::fromUtf8(c.row)} : QStringList());
        // A refused text stays as typed for the user to correct.
        EXPECT_EQ(shown(c.box), QString::fromUtf8(c.shown));
    }
}

// 1.000 and 1.234,56 typed as prices are shown, worked out and stored as a
// thousand and as 1.234,56: never as 1 nor as a run of error boxes.
TEST_F(TypedNumbersTest, ThousandsTypedAsAPriceAreWorkedOutAsThousands)
{
    frmDettaglio& line = open();
    type(line.txtPrezzo, QStringLiteral("1.234,56"));
    EXPECT_EQ(line.txtPrezzo->text(), QStringLiteral("1.234,56"));
    // 1.234,56 + 20% = 1.481,472: 1.481,47; its VAT 246,912: 246,91.
    EXPECT_EQ(line.txtPrezzoLordo->text(), QStringLiteral("1.481,47"));
    EXPECT_EQ(line.txtImportoIva->text(), QStringLiteral("246,91"));
    type(line.txtSconto, QStringLiteral("10"));
    // 1.234,56 less 10% (123,456: 123,46) is 1.111,10; VAT 222,22; total 1.333,32.
    EXPECT_EQ(line.txtImponibile->text(), QStringLiteral("1.111,10"));
    EXPECT_EQ(line.txtTotaleIva->text(), QStringLiteral("222,22"));
    EXPECT_EQ(line.txtIMPORTO->text(), QStringLiteral("1.333,32"));
    line.Salva();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("1234,56|1|10|20|1111,1")});
    EXPECT_TRUE(messages().isEmpty());
}

// While a box holds a text it does not take, nothing is worked out: the
// other boxes are left without an error box, the totals keep the figures
// of the last text taken.
TEST_F(TypedNumbersTest, NothingIsWorkedOutFromARefusedText)
{
    frmDettaglio& line = open();
    type(line.txtPrezzo, QStringLiteral("10"));
    ASSERT_EQ(line.txtIMPORTO->text(), QStringLiteral("12,00"));
    ui.answerMessage(ui::vbOK);
    type(line.txtQuantita, QStringLiteral("1,2,3"));
    type(line.txtSconto, QStringLiteral("5"));
    typeRate(QStringLiteral("10"));
    EXPECT_EQ(line.txtIMPORTO->text(), QStringLiteral("12,00"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La quantità inserita non è un numero valido.")});
    type(line.txtQuantita, QStringLiteral("3"));
    // 10,00 x 3 less 5% (1,50) is 28,50; at 10% 2,85; total 31,35.
    EXPECT_EQ(line.txtIMPORTO->text(), QStringLiteral("31,35"));
}

// The discount calculator: the list price 3.000,00 (no rate), the price for
// the client typed; the discount it finds goes to the line.
TEST_F(TypedNumbersTest, TheDiscountCalculatorReadsThePriceTheItalianWay)
{
    struct Case {
        const char* typed;
        const char* shown;      // the final price once left
        const char* refusal;    // on leaving the box and on Ok
        const char* discount;   // (3.000 - price) / 3.000 x 100, to the cent
    } cases[] = {
        {"1.000", "1.000,00", nullptr, "66,67"},
        {"1.234,56", "1.234,56", nullptr, "58,85"},
        {"1,5", "1,50", nullptr, "99,95"},
        {"1.5", "1,50", nullptr, "99,95"},
        {"12,345", "12,345", Cents, nullptr},
        {"1,234,56", "1,234,56", "Il prezzo inserito non è valido.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        frmDettaglio& line = open();
        type(line.txtPrezzo, QStringLiteral("3000"));
        typeRate(QStringLiteral("0"));
        const qsizetype before = messages().size();
        ui.answerModal([&](QWidget& window) {
            auto& calculator = static_cast<frmCalcSconto&>(window);
            if (c.refusal)
                ui.answerMessage(ui::vbOK);
            // Typed over the price it shows, as the box selects it on entering.
            QLineEdit* box = calculator.txtPrezzoFinaleNetto;
            enter(box);
            box->selectAll();
            QTest::keyClicks(box, QString::fromUtf8(c.typed));
            leave(box);
            EXPECT_EQ(calculator.txtPrezzoFinaleNetto->text(), QString::fromUtf8(c.shown));
            if (c.refusal) {
                ui.answerMessage(ui::vbOK);
                calculator.cmdOk->click();
                EXPECT_NE(calculator.Text1->text(), QStringLiteral("ok"));
                calculator.cmdAnnulla->click();
            } else {
                calculator.cmdOk->click();
            }
        });
        documents::calcolaSconto(line);
        EXPECT_EQ(messages().mid(before),
                  c.refusal ? QStringList(2, QString::fromUtf8(c.refusal)) : QStringList());
        EXPECT_EQ(line.txtSconto->text(), QString::fromUtf8(c.discount ? c.discount : "0,00"));
    }
}

} // namespace
