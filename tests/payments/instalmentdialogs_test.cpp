// The split dialog's calculation by amount and by number (remainders,
// rounding, month ends), its rows added and removed by hand and its Ok only
// on the exact total; the merge dialog's candidates; the date picker's
// answers.

#include "paymentsdata.h"

#include "core/numberboxes.h"
#include "payments/frmCalendario.h"
#include "payments/frmRateizza.h"
#include "payments/frmUnifica.h"
#include "payments/instalments.h"
#include "platform/ui/scriptedui.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/monthview.h"
#include "platform/widgets/toolbar.h"
#include "support/errorexpect.h"
#include "support/pickerkeys.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

QStringList righe(const std::vector<NuovaRata>& rows)
{
    QStringList texts;
    for (const NuovaRata& r : rows)
        texts << QStringLiteral("%1 %2 %3").arg(vb::dateText(r.dataScad)).arg(r.importo.toDouble()).arg(r.tipo);
    return texts;
}

TEST(SplitCalculation, CountsWholeInstalmentsAndLetsTheLastTakeTheRest)
{
    using payments::calcolaRate;
    const auto c = [](double v) { return vb::Currency::fromDouble(v); };
    struct Case {
        const char* name;
        payments::CalcoloRate result;
        QStringList rows;
        const char* refusal;
    };
    const vb::Date fineGennaio = vb::DateSerial(2024, 1, 31);
    const Case cases[] = {
        {"by amount across month ends", calcolaRate(c(1000), c(0), c(300), 1, true, fineGennaio, QStringLiteral("Rata")),
         {"31/01/2024 300 Rata", "29/02/2024 300 Rata", "29/03/2024 400 Rata"}, ""},
        {"by amount on exact cents", calcolaRate(c(0.3), c(0), c(0.1), 1, true, fineGennaio, QStringLiteral("Rata")),
         {"31/01/2024 0.1 Rata", "29/02/2024 0.1 Rata", "29/03/2024 0.1 Rata"}, ""},
        {"by number, rounded to the cent", calcolaRate(c(100), c(0), c(100), 3, false, fineGennaio, QStringLiteral("Mora")),
         {"31/01/2024 33.33 Mora", "29/02/2024 33.33 Mora", "29/03/2024 33.34 Mora"}, ""},
        {"one instalment", calcolaRate(c(100), c(0), c(100), 1, false, fineGennaio, QStringLiteral("Rata")),
         {"31/01/2024 100 Rata"}, ""},
        // Four of 25 with 40 entered would leave the last at -15: as many
        // as the 60 still to place holds.
        {"rows already entered count", calcolaRate(c(100), c(40), c(25), 1, true, fineGennaio, QStringLiteral("Rata")),
         {"31/01/2024 25 Rata", "29/02/2024 35 Rata"}, ""},
        // 1.000,00 holds four of 250,00; with 100,00 entered the last takes
        // 1.000 - 100 - 3 x 250 = 150.
        {"rows entered, the whole amount counted",
         calcolaRate(c(1000), c(100), c(250), 1, true, fineGennaio, QStringLiteral("Rata")),
         {"31/01/2024 250 Rata", "29/02/2024 250 Rata", "29/03/2024 250 Rata", "29/04/2024 150 Rata"}, ""},
        {"an amount of zero", calcolaRate(c(100), c(0), c(0), 1, true, fineGennaio, QStringLiteral("Rata")), {},
         "Inserire un importo maggiore di 0."},
        {"a negative amount", calcolaRate(c(100), c(0), c(-5), 1, true, fineGennaio, QStringLiteral("Rata")), {},
         "Inserire un importo maggiore di 0."},
        {"more than the amount to split", calcolaRate(c(100), c(0), c(150), 1, true, fineGennaio, QStringLiteral("Rata")),
         {}, "Inserire un importo minore o uguale a quello da raggiungere."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(righe(k.result.righe), k.rows);
        EXPECT_EQ(k.result.rifiuto, QString::fromUtf8(k.refusal));
    }
    // An instalment below a cent divides by nothing.
    EXPECT_EQ(errorNumberOf([&] {
                  calcolaRate(c(1000), c(0), c(0.004), 1, true, fineGennaio, QStringLiteral("Rata"));
              }),
              vb::ErrNo::DivisionByZero);
    EXPECT_EQ(payments::tipoRateizzazione(QStringLiteral("Acconto")), QStringLiteral("Rata"));
    EXPECT_EQ(payments::tipoRateizzazione(QStringLiteral("Interesse")), QStringLiteral("Interesse"));
}

// Every split by number of 0,01 to 0,20 into 1 to 24 rows: the rows add up
// to the amount, none is below zero, and each keeps its share (the amount
// divided by the rows, half up; the last the rest) wherever the last does
// not fall below zero; elsewhere the whole cents go one each from the first
// row on. Worked out here in whole cents.
TEST(SplitCalculation, ByNumberTheRowsAlwaysAddUpToTheAmountWithNoneBelowZero)
{
    const vb::Date primo = vb::DateSerial(2024, 1, 31);
    for (long long amount = 1; amount <= 20; ++amount) {
        for (long rows = 1; rows <= 24; ++rows) {
            SCOPED_TRACE(testing::Message() << amount << " cents into " << rows);
            const long long share = (amount * 2 + rows) / (2 * rows);
            std::vector<long long> expected(std::size_t(rows), share);
            expected.back() = amount - share * (rows - 1);
            if (expected.back() < 0)
                for (long i = 0; i < rows; ++i)
                    expected[std::size_t(i)] = amount / rows + (i < amount % rows ? 1 : 0);
            const vb::Currency euro = vb::Currency::fromRaw(amount * vb::Currency::Scale / 100);
            const payments::CalcoloRate calcolo =
                payments::calcolaRate(euro, {}, euro, rows, false, primo, QStringLiteral("Rata"));
            ASSERT_EQ(calcolo.righe.size(), std::size_t(rows));
            long long sum = 0;
            for (std::size_t i = 0; i < calcolo.righe.size(); ++i) {
                const long long cents = calcolo.righe[i].importo.raw() * 100 / vb::Currency::Scale;
                EXPECT_EQ(calcolo.righe[i].importo.raw() % (vb::Currency::Scale / 100), 0);
                EXPECT_GE(cents, 0);
                EXPECT_EQ(cents, expected[i]) << "row " << i;
                sum += cents;
            }
            EXPECT_EQ(sum, amount);
        }
    }
}

// Every split by number of 1 to 600 rows: each share is the amount divided
// by the rows, worked out in whole cents here and rounded once, half up; the
// last row takes the rest (where that would fall below zero, the cents go
// one each from the first row on). 200,99 in 200 rows is 199 rows of 1,00
// and 1,99, never 1,01 and 0,00; 101,50 in 101 rows is 100 of 1,00 and 1,50.
TEST(SplitCalculation, ByNumberEachShareIsRoundedOnceToTheCent)
{
    const vb::Date primo = vb::DateSerial(2024, 1, 31);
    for (const long long amount : {20099LL, 10150LL, 100000LL, 1234567LL, 300LL}) {
        for (long rows = 1; rows <= 600; ++rows) {
            SCOPED_TRACE(testing::Message() << amount << " cents into " << rows);
            const long long share = (amount * 2 + rows) / (2 * rows);
            std::vector<long long> expected(std::size_t(rows), share);
            expected.back() = amount - share * (rows - 1);
            if (expected.back() < 0)
                for (long i = 0; i < rows; ++i)
                    expected[std::size_t(i)] = amount / rows + (i < amount % rows ? 1 : 0);
            const vb::Currency euro = vb::Currency::fromRaw(amount * (vb::Currency::Scale / 100));
            const payments::CalcoloRate calcolo =
                payments::calcolaRate(euro, {}, euro, rows, false, primo, QStringLiteral("Rata"));
            ASSERT_TRUE(calcolo.rifiuto.isEmpty());
            ASSERT_EQ(calcolo.righe.size(), std::size_t(rows));
            long long sum = 0;
            for (std::size_t i = 0; i < calcolo.righe.size(); ++i) {
                ASSERT_EQ(calcolo.righe[i].importo.raw() % (vb::Currency::Scale / 100), 0) << "row " << i;
                const long long cents = calcolo.righe[i].importo.raw() / (vb::Currency::Scale / 100);
                ASSERT_EQ(cents, expected[i]) << "row " << i;
                sum += cents;
            }
            EXPECT_EQ(sum, amount);
        }
    }
    // The two splits worked out by hand.
    const struct {
        long long amount;
        long rows;
        long long share;
        long long last;
    } byHand[] = {{20099, 200, 100, 199}, {10150, 101, 100, 150}, {20099, 600, 33, 332}};
    for (const auto& c : byHand) {
        const vb::Currency euro = vb::Currency::fromRaw(c.amount * (vb::Currency::Scale / 100));
        const payments::CalcoloRate calcolo =
            payments::calcolaRate(euro, {}, euro, c.rows, false, primo, QStringLiteral("Rata"));
        ASSERT_EQ(calcolo.righe.size(), std::size_t(c.rows));
        EXPECT_EQ(calcolo.righe.front().importo, vb::Currency::fromRaw(c.share * 100)) << c.amount << "/" << c.rows;
        EXPECT_EQ(calcolo.righe.back().importo, vb::Currency::fromRaw(c.last * 100)) << c.amount << "/" << c.rows;
    }
}

class InstalmentDialogsTest : public paytest::PaymentsTest {};

// Typed into a box of a shown window as the user types: the box takes the
// focus, its text selected is typed over key by key (an emptied amount box
// would show 0,00 at once), and Tab leaves it.
void typeOverAndTab(QLineEdit* box, const QString& text)
{
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), box);
}

// 0,10 in 12 through the dialog: ten rows of 0,01 and two of 0,00, the total
// equal to the amount to split, and Ok offered on what the dialog proposed.
TEST_F(InstalmentDialogsTest, TheSplitDialogsProposalByNumberIsOneOkConfirms)
{
    frmRateizza dialog;
    dialog.Init(vb::DateSerial(2024, 1, 31), 0.1, QStringLiteral("Rata"));
    dialog.optRate[1]->setChecked(true);
    dialog.txtRateNum->setText(QStringLiteral("12"));
    dialog.CalcolaRate();
    ASSERT_EQ(dialog.rateCalcolate().size(), 12u);
    for (int row = 1; row <= 12; ++row)
        EXPECT_EQ(dialog.fxg->textMatrix(row, 1), row <= 10 ? QStringLiteral("0,01") : QStringLiteral("0,00")) << row;
    EXPECT_EQ(dialog.txtTotaleImporti->text(), QStringLiteral("0,10"));
    EXPECT_EQ(dialog.txtTotDaRagg->text(), QStringLiteral("0,10"));
    EXPECT_TRUE(dialog.cmdOk->isEnabled());
    EXPECT_TRUE(messages().isEmpty());
}

// Through the dialog: the rows entered by hand count, and an instalment
// that is no whole cents (below a cent, or with a fraction of one) is
// refused with the money message, kept as typed, and adds no row.
TEST_F(InstalmentDialogsTest, TheSplitDialogCountsTheWholeAmountAndRefusesLessThanACent)
{
    frmRateizza dialog;
    dialog.Init(vb::DateSerial(2024, 1, 31), 1000, QStringLiteral("Rata"));
    dialog.txtRateImp->setText(QStringLiteral("100,00"));
    dialog.AggiungiRata();
    ASSERT_EQ(dialog.rateCalcolate().size(), 1u);
    const QString decimali =
        QStringLiteral("L'importo può avere al massimo due decimali (i centesimi): correggere l'importo digitato.");
    for (const char* typed : {"0,004", "33,405"}) {
        SCOPED_TRACE(typed);
        const qsizetype before = messages().size();
        dialog.txtRateImp->setText(QString::fromLatin1(typed));
        ui.answerMessage(ui::vbOK);
        dialog.CalcolaRate();
        ui.answerMessage(ui::vbOK);
        dialog.AggiungiRata();
        EXPECT_EQ(messages().mid(before), (QStringList{decimali, decimali}));
        EXPECT_EQ(dialog.rateCalcolate().size(), 1u);
        EXPECT_EQ(dialog.txtRateImp->text(), QString::fromLatin1(typed));
    }

    dialog.txtRateImp->setText(QStringLiteral("250,00"));
    dialog.CalcolaRate();
    EXPECT_EQ(righe(dialog.rateCalcolate()),
              (QStringList{"31/01/2024 100 Rata", "31/01/2024 250 Rata", "29/02/2024 250 Rata", "29/03/2024 250 Rata",
                           "29/04/2024 150 Rata"}));
    EXPECT_EQ(dialog.txtTotaleImporti->text(), QStringLiteral("1.000,00"));
    EXPECT_TRUE(dialog.cmdOk->isEnabled());
}

// "Importo rata" typed as the user types it and left with Tab: an amount is
// written again as money; a fraction of a cent stays as typed, without a
// word while it is typed, and the commands, on for it as for any amount
// above 0 (off for 0,00), refuse it with the money message and add no row.
TEST_F(InstalmentDialogsTest, TheSplitDialogKeepsAFractionOfACentForTheCommandsToRefuse)
{
    frmRateizza dialog;
    dialog.Init(vb::DateSerial(2024, 1, 31), 100, QStringLiteral("Rata"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    const auto enabled = [&](const char* key) { return dialog.Toolbar1->button(QLatin1String(key)).toolButton()->isEnabled(); };
    const auto typeAndTab = [&](const QString& text) { typeOverAndTab(dialog.txtRateImp, text); };
    const struct {
        const char* typed;
        const char* kept;
        bool commands;
    } cases[] = {
        {"33,405", "33,405", true},
        {"33,40", "33,40", true},
        {"1.000,5", "1.000,50", true},
        {"0,0001", "0,0001", true},
        {"0", "0,00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeAndTab(QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.txtRateImp->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(enabled("Salva"), c.commands);
        EXPECT_EQ(enabled("Calcola"), c.commands);
    }
    EXPECT_TRUE(messages().isEmpty());
    const QString decimali =
        QStringLiteral("L'importo può avere al massimo due decimali (i centesimi): correggere l'importo digitato.");
    typeAndTab(QStringLiteral("33,405"));
    for (const char* command : {"Calcola", "Salva"}) {
        SCOPED_TRACE(command);
        const qsizetype before = messages().size();
        ui.answerMessage(ui::vbOK);
        QTest::mouseClick(dialog.Toolbar1->button(QLatin1String(command)).toolButton(), Qt::LeftButton);
        EXPECT_EQ(messages().mid(before), QStringList{decimali});
        EXPECT_TRUE(dialog.rateCalcolate().empty());
        EXPECT_EQ(dialog.txtRateImp->text(), QStringLiteral("33,405"));
    }
}

// 200,99 in 200 rows and 101,50 in 101 through the dialog, typed and
// clicked: each share rounded once to the cent, the last the rest, and Ok
// offered on the exact total.
TEST_F(InstalmentDialogsTest, TheSplitDialogsShareByNumberIsRoundedOnce)
{
    const struct {
        double amount;
        const char* typedAmount;
        const char* typedRows;
        int rows;
        const char* total;
        const char* last;
    } cases[] = {
        {200.99, "200,99", "200", 200, "200,99", "1,99"},
        {101.5, "101,50", "101", 101, "101,50", "1,50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typedAmount);
        frmRateizza dialog;
        dialog.Init(vb::DateSerial(2024, 1, 31), c.amount, QStringLiteral("Rata"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QTest::mouseClick(dialog.optRate[1], Qt::LeftButton, {}, QPoint(5, dialog.optRate[1]->height() / 2));
        ASSERT_TRUE(dialog.optRate[1]->isChecked());
        typeOverAndTab(dialog.txtRateImp, QString::fromLatin1(c.typedAmount));
        typeOverAndTab(dialog.txtRateNum, QString::fromLatin1(c.typedRows));
        QTest::mouseClick(dialog.Toolbar1->button(QStringLiteral("Calcola")).toolButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        ASSERT_EQ(dialog.fxg->rows(), c.rows + 1);
        for (int row = 1; row < c.rows; ++row)
            ASSERT_EQ(dialog.fxg->textMatrix(row, 1), QStringLiteral("1,00")) << row;
        EXPECT_EQ(dialog.fxg->textMatrix(c.rows, 1), QString::fromLatin1(c.last));
        EXPECT_EQ(dialog.txtTotaleImporti->text(), QString::fromLatin1(c.total));
        EXPECT_TRUE(dialog.cmdOk->isEnabled());
    }
}

// The split dialog's own tool buttons, which take no focus, clicked while
// its due date is being typed: a date typed is taken first and the rows
// fall on it; a text that is no date (31 February) is refused with its
// message, no row is made on the date held before, the user back in the date.
TEST_F(InstalmentDialogsTest, TheSplitDialogsToolButtonsEndTheTypingOfTheDueDateFirst)
{
    const struct {
        const char* name;
        const char* button;
        const char* keys;
        QStringList rows;
    } cases[] = {
        {"Calcola, 31 February", "Calcola", "3102", {}},
        {"Salva, 31 February", "Salva", "3102", {}},
        {"Calcola, 15 March", "Calcola", "15032024", {"15/03/2024 500 Rata", "15/04/2024 500 Rata"}},
        {"Salva, 15 March", "Salva", "15032024", {"15/03/2024 500 Rata"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = messages().size();
        frmRateizza dialog;
        dialog.Init(vb::DateSerial(2024, 1, 31), 1000, QStringLiteral("Rata"));
        dialog.txtRateImp->setText(QStringLiteral("500,00"));
        if (c.rows.isEmpty())
            ui.answerMessage(ui::vbOK);
        typeIntoPicker(dialog.dtpDataScadenza, c.keys);
        QTest::mouseClick(dialog.Toolbar1->button(QLatin1String(c.button)).toolButton(), Qt::LeftButton);
        QApplication::processEvents();

        EXPECT_EQ(righe(dialog.rateCalcolate()), c.rows);
        if (!c.rows.isEmpty()) {
            EXPECT_TRUE(messages().mid(before).isEmpty()) << messages().join(u'|').toStdString();
            continue;
        }
        EXPECT_EQ(messages().mid(before), QStringList{QStringLiteral("La data digitata non è valida: resta la data precedente.")});
        EXPECT_EQ(dialog.dtpDataScadenza->value().toDate(), vb::DateSerial(2024, 1, 31));
        EXPECT_EQ(QApplication::focusWidget(), dialog.dtpDataScadenza->edit()) << "back in the due date";
    }
}

TEST_F(InstalmentDialogsTest, TheSplitDialogOffersOkOnlyOnTheExactTotal)
{
    frmRateizza dialog;
    dialog.Init(vb::DateSerial(2024, 1, 31), 1000, QStringLiteral("Acconto"));
    EXPECT_EQ(dialog.txtTotDaRagg->text(), QStringLiteral("1.000,00"));
    EXPECT_FALSE(dialog.cmdOk->isEnabled());
    dialog.txtRateImp->setText(QStringLiteral("300,00"));
    dialog.CalcolaRate();
    EXPECT_EQ(righe(dialog.rateCalcolate()),
              (QStringList{"31/01/2024 300 Rata", "29/02/2024 300 Rata", "29/03/2024 400 Rata"}));
    EXPECT_EQ(dialog.fxg->textMatrix(3, 1), QStringLiteral("400,00"));
    EXPECT_EQ(dialog.txtTotaleImporti->text(), QStringLiteral("1.000,00"));
    EXPECT_TRUE(dialog.cmdOk->isEnabled());

    // Removing a row takes Ok away; a row added by hand goes at the end.
    dialog.fxg->setRow(2);
    dialog.fxg->setRowSel(2);
    dialog.Elimina();
    EXPECT_EQ(dialog.txtTotaleImporti->text(), QStringLiteral("700,00"));
    EXPECT_EQ(dialog.txtRateImp->text(), QStringLiteral("300,00"));
    EXPECT_FALSE(dialog.cmdOk->isEnabled());
    ui.answerMessage(ui::vbOK);
    dialog.txtRateImp->setText(QStringLiteral("300,01"));
    dialog.AggiungiRata();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La somma degli importi inseriti supera l'importo da rateizzare!")});
    dialog.txtRateImp->setText(QStringLiteral("300,00"));
    dialog.AggiungiRata();
    EXPECT_EQ(dialog.rateCalcolate().size(), 3u);
    EXPECT_TRUE(dialog.cmdOk->isEnabled());
    dialog.cmdOk->click();
    EXPECT_TRUE(dialog.confermato());

    // Deleting every row brings the placeholder back.
    for (int i = 0; i < 3; ++i) {
        dialog.fxg->setRow(1);
        dialog.fxg->setRowSel(1);
        dialog.Elimina();
    }
    EXPECT_EQ(dialog.fxg->textMatrix(1, 1), QStringLiteral("[Nessuna scadenza selezionata!]"));
    EXPECT_EQ(dialog.txtTotaleImporti->text(), QStringLiteral("0,00"));
}

TEST_F(InstalmentDialogsTest, TheSplitDialogsBoxesRefuseWhatIsNoInstalment)
{
    frmRateizza dialog;
    dialog.Init(vb::DateSerial(2024, 1, 31), 100, QStringLiteral("Interesse"));
    ui.answerMessage(ui::vbOK);
    dialog.txtRateImp->setText(QStringLiteral("0"));
    dialog.CalcolaRate();
    ui.answerMessage(ui::vbOK);
    dialog.txtRateImp->setText(QStringLiteral("abc"));
    dialog.CalcolaRate();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Inserire un importo maggiore di 0."),
                                       QStringLiteral("Inserire un numero/importo corretto.")}));
    EXPECT_TRUE(dialog.rateCalcolate().empty());

    dialog.optRate[1]->setChecked(true);
    dialog.txtRateImp->setText(QStringLiteral("100,00"));
    dialog.txtRateNum->setText(QStringLiteral("3"));
    dialog.CalcolaRate();
    EXPECT_EQ(righe(dialog.rateCalcolate()),
              (QStringList{"31/01/2024 33.33 Interesse", "29/02/2024 33.33 Interesse", "29/03/2024 33.34 Interesse"}));
}

// "Numero rate" holds the number its text starts with (a point is its
// decimal point, any other character ends it) from 1 to 600 as it is typed,
// and shows that number the Italian way once left, by Tab or by a tool
// button clicked while the user is still in it: no text is refused with a
// message. Calcola counts what the box shows once left, a half rounded to
// even.
TEST_F(InstalmentDialogsTest, TheSplitDialogsNumberOfInstalmentsIsHeldToItsRangeAsItIsTyped)
{
    const struct {
        const char* keys;
        const char* typed;   // shown as typed
        bool tab;            // left by Tab before Calcola, or by Calcola itself
        const char* left;    // shown once left
        int rows;
    } cases[] = {
        {"700", "600", true, "600", 600},
        {"700", "600", false, "600", 600},
        {"1.000", "1.000", true, "1", 1},
        {"1,5", "1,5", false, "1", 1},
        {"1.5", "1.5", false, "1,5", 2},
        {"2.5", "2.5", true, "2,5", 2},
        {"0", "1", true, "1", 1},
        {"-", "1", true, "1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.tab ? " Tab" : " Calcola"));
        frmRateizza dialog;
        dialog.Init(vb::DateSerial(2024, 1, 31), 600, QStringLiteral("Rata"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.optRate[1]->click();
        dialog.txtRateNum->setFocus(Qt::MouseFocusReason);
        dialog.txtRateNum->selectAll();
        QTest::keyClicks(dialog.txtRateNum, QString::fromLatin1(c.keys));
        EXPECT_EQ(dialog.txtRateNum->text(), QString::fromLatin1(c.typed));
        if (c.tab) {
            QTest::keyClick(dialog.txtRateNum, Qt::Key_Tab);
            EXPECT_EQ(dialog.txtRateNum->text(), QString::fromLatin1(c.left));
        }
        QTest::mouseClick(dialog.Toolbar1->button(QStringLiteral("Calcola")).toolButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.txtRateNum->text(), QString::fromLatin1(c.left));
        EXPECT_EQ(int(dialog.rateCalcolate().size()), c.rows);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    }
}

TEST(SplitCalculation, TheNumberOfInstalmentsIsTheNumberTheTextStartsWith)
{
    const struct {
        const char* text;
        const char* typed;   // what typing leaves in the box
        const char* left;    // what leaving writes
    } cases[] = {
        {"12", "12", "12"},     {"700", "600", "600"},   {"600", "600", "600"}, {"1.000", "1.000", "1"},
        {"1,5", "1,5", "1"},    {"1.5", "1.5", "1,5"},   {"0", "1", "1"},       {"", "1", "1"},
        {"-3", "1", "1"},       {"3x", "3x", "3"},       {"0.5", "1", "1"},     {"599.99", "599.99", "599,99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(payments::numeroRateDigitato(QString::fromLatin1(c.text)), QString::fromLatin1(c.typed));
        EXPECT_EQ(payments::numeroRateLasciato(QString::fromLatin1(c.text)), QString::fromLatin1(c.left));
    }
    // The count of a text as left: halves to even; no number, none.
    const struct {
        const char* shown;
        std::optional<long> count;
    } counts[] = {{"1", 1}, {"1,5", 2}, {"2,5", 2}, {"2,51", 3}, {"600", 600}, {"abc", std::nullopt}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(payments::numeroRate(QString::fromLatin1(c.shown)), c.count);
    }
}

TEST_F(InstalmentDialogsTest, TheMergeDialogOffersTheSameDocumentsKindClassAndPaidState)
{
    const QString E = QStringLiteral("E");
    documento(true, 1, QStringLiteral("F"), 1, QStringLiteral("2024-01-10"), 500);
    documento(false, 1, QStringLiteral("F"), 2, QStringLiteral("2024-01-10"), 500);
    const long source = rata(1, E, QStringLiteral("2024-02-10"), 100, QStringLiteral("Rata"));
    const long acconto = rata(1, E, QStringLiteral("2024-03-10"), 50, QStringLiteral("Acconto"));
    rata(1, E, QStringLiteral("2024-04-10"), 50, QStringLiteral("Rata"), true);            // paid
    rata(1, E, QStringLiteral("2024-05-10"), 50, QStringLiteral("Saldo"), false, true);    // locked
    const long mora = rata(1, E, QStringLiteral("2024-06-10"), 5, QStringLiteral("Mora"));
    rata(1, QStringLiteral("U"), QStringLiteral("2024-02-10"), 70, QStringLiteral("Rata")); // other movement
    struct Case {
        long source;
        QStringList ids;
    };
    const Case cases[] = {{source, {QString::number(acconto)}}, {mora, {QString()}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        frmUnifica dialog;
        dialog.setIDdoc(1);
        dialog.setMov(E);
        dialog.setIDpag(c.source);
        QStringList ids;
        for (int row = 1; row < dialog.fxg->rows(); ++row)
            ids << dialog.fxg->textMatrix(row, 0);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Fattura n° 1 del 10/01/2024"));
        EXPECT_EQ(dialog.rataScelta(), c.ids.first().toLong());
        dialog.cmdOk->click();
        EXPECT_TRUE(dialog.confermato());
    }
    frmUnifica dialog;
    dialog.setIDdoc(1);
    dialog.setMov(E);
    dialog.setIDpag(source);
    EXPECT_EQ(dialog.Label6->text(), QStringLiteral("Unifica la scadenza 10/02/2024 di € 100,00 (Rata) alla scadenza:"));
    dialog.cmdAnnulla->click();
    EXPECT_FALSE(dialog.confermato());
}

TEST_F(InstalmentDialogsTest, TheDatePickerAnswersTheDayChosenOrNothing)
{
    frmCalendario picker;
    picker.setDataIniziale(vb::DateSerial(2024, 5, 31));
    picker.show();
    EXPECT_EQ(picker.mvwCalendario->selectedDate(), QDate(2024, 5, 31));
    const auto* month = picker.mvwCalendario->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("maggio")) << "the months in Italian";
    EXPECT_EQ(picker.mvwCalendario->firstDayOfWeek(), Qt::Monday);
    emit picker.mvwCalendario->activated(QDate(2024, 6, 3));
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.dataScelta(), std::optional<vb::Date>(vb::DateSerial(2024, 6, 3)));

    picker.show();
    EXPECT_FALSE(picker.close()) << "the close box only hides it";
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.dataScelta(), std::nullopt);
}

} // namespace
