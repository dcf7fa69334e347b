// The number boxes of the line editor and of its discount calculator, opened
// as the program opens them, hold their rules and take the careless inputs
// (numberboxwalk.h); both tell a refusal as the box is left, and the
// calculator shows 0 for a price erased.

#include "numberboxwalk.h"

#include "documents/FrmDocumento.h"
#include "documents/frmCalcSconto.h"
#include "documents/frmDettaglio.h"

#include <QMdiSubWindow>

namespace {

using namespace numberboxwalk;

constexpr double Highest = 900000000000000.0;

const Rule Rate{"Aliquota IVA", false, 0, 100, 2, true};
const Rule LineRate{"Aliquota IVA della riga", false, -Highest, Highest, 4, true};
const Rule LineNumber{"Numero riga", true, 0, 2147483647, 0, true};
// A quantity or a discount typed with a minus is taken as its size.
const Rule Quantity{"Quantità", false, 0, Highest, 4, true, false, false, Leaving::Size};
const Rule LineDiscount{"Sconto", false, 0, Highest, 2, true, false, false, Leaving::Size};

// A price of the discount calculator: an erased price is shown as the price 0.
Rule calculatorPrice(const char* name)
{
    Rule rule = range(name, 2);
    rule.blankShowsZero = true;
    return rule;
}

class LinesWalk : public NumberBoxWalk {
protected:
    // Documento > Dettaglio > Aggiungi on a new invoice: the editor of its
    // first line.
    frmDettaglio& newLine()
    {
        main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, 0);
        EXPECT_NE(dynamic_cast<FrmDocumento*>(main->ActiveForm()), nullptr);
        main->menuClick(QStringLiteral("mnuDocumentoDettaglioAggiungi"));
        auto* editor = dynamic_cast<frmDettaglio*>(main->ActiveForm());
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
};

TEST_F(LinesWalk, TheLineEditorsNumberBoxesHoldTheirRules)
{
    frmDettaglio& editor = newLine();
    refusalsOnLeaving = true;
    check(editor, {{"txtAliquotaIVA", Rate},
                   {"txtIVA", LineRate},
                   {"txtNRiga", LineNumber},
                   {"txtPrezzo", range("Prezzo netto unitario", 2)},
                   {"txtPrezzoLordo", range("Prezzo lordo unitario", 2)},
                   {"txtQuantita", Quantity},
                   {"txtSconto", LineDiscount}});

    // VAT included, the gross price is the one typed.
    QTest::mouseClick(editor.chkIvaInclusa, Qt::LeftButton, {}, QPoint(4, editor.chkIvaInclusa->height() / 2));
    ASSERT_FALSE(editor.txtPrezzoLordo->isReadOnly());
    takesInputs(*static_cast<core::NumberBox*>(editor.txtPrezzoLordo));
}

TEST_F(LinesWalk, TheDiscountCalculatorsNumberBoxesHoldTheirRules)
{
    frmDettaglio& editor = newLine();
    boxtyping::type(editor.txtPrezzo, QStringLiteral("3000"));
    refusalsOnLeaving = true;
    bool walked = false;
    ui.answerModal([&](QWidget& window) {
        auto& calculator = dynamic_cast<frmCalcSconto&>(window);
        check(calculator, {{"txtPrezzoOrigNetto", calculatorPrice("Prezzo di listino netto")},
                           {"txtIVA", {"IVA", false, -Highest, Highest, 4, true}},
                           {"txtPrezzoOrigLordo", calculatorPrice("Prezzo di listino lordo")},
                           {"txtPrezzoFinaleNetto", calculatorPrice("Prezzo Netto")},
                           {"txtPrezzoFinaleLordo", calculatorPrice("Prezzo Lordo")},
                           {"txtScontoRisultante", calculatorPrice("Sconto calcolato")},
                           {"txtQuantita", Quantity}});
        // The gross price chosen, it is the one typed.
        QTest::mouseClick(calculator.optPrezziFinali[1], Qt::LeftButton);
        ASSERT_FALSE(calculator.txtPrezzoFinaleLordo->isReadOnly());
        takesInputs(*calculator.txtPrezzoFinaleLordo, true);
        walked = true;
        calculator.cmdAnnulla->click();
    });
    main->menuClick(QStringLiteral("mnuDocumentoDettaglioCalcola"));
    EXPECT_TRUE(walked);
    EXPECT_EQ(modalWindows(), QStringList{QStringLiteral("frmCalcSconto")});
}

} // namespace
