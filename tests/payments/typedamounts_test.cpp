// Amounts typed into the instalment editor and the split dialog, read the
// Italian way whatever key gave their point; a split by amount bounded as a
// split by number is.

#include "paymentsdata.h"

#include "core/italiannumbers.h"
#include "core/numberboxes.h"
#include "payments/frmModPagamenti.h"
#include "payments/frmRateizza.h"
#include "platform/ui/scriptedui.h"
#include "platform/widgets/toolbar.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const char* const Cents = "L'importo può avere al massimo due decimali (i centesimi): correggere l'importo digitato.";

class TypedAmountsTest : public paytest::PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        documento(true, 1, QStringLiteral("F"), 12, QStringLiteral("2024-02-10"), 3000);
    }

    static QStringList amounts(const std::vector<NuovaRata>& rows)
    {
        QStringList shown;
        for (const NuovaRata& row : rows)
            shown << core::amountText(row.importo);
        return shown;
    }

    // The box's text typed over key by key (an emptied split amount would
    // show 0,00 at once), then Tab leaves it.
    static void typeAndLeave(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &leave);
    }
};

// A new instalment of the document, its amount typed key by key and the
// box left; IMPORTO_SCAD stored as worked out by hand.
TEST_F(TypedAmountsTest, TheInstalmentEditorReadsTheAmountTheItalianWay)
{
    const struct {
        const char* typed;
        const char* shown;     // once left
        const char* stored;    // IMPORTO_SCAD; none: refused by Ok
    } cases[] = {
        {"1.000", "1.000,00", "1000"},
        {"1.234,56", "1.234,56", "1234,56"},
        {"1,5", "1,50", "1,5"},
        {"1.5", "1,50", "1,5"},
        {"12,345", "12,345", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        execute(QStringLiteral("DELETE FROM PAGAMENTI"));
        ModGlobali::OperazioneCorrente = QStringLiteral("ins");
        auto window = std::make_unique<frmModPagamenti>();
        window->setPagID(0);
        window->setDocID(1);
        window->setMovCassa(QStringLiteral("E"));
        window->show();
        window->cbTipo_Descr->setCurrentIndex(window->cbTipo_Descr->findText(QStringLiteral("Rata")));
        window->cbMez_Pag->setCurrentIndex(0);
        typeAndLeave(window->txtImporto_Scad, QString::fromUtf8(c.typed));
        EXPECT_EQ(window->txtImporto_Scad->text(), QString::fromUtf8(c.shown));
        const qsizetype before = messages().size();
        if (!c.stored)
            ui.answerMessage(ui::vbOK);
        window->cmdOk->click();
        EXPECT_EQ(messages().mid(before), c.stored ? QStringList() : QStringList{QString::fromUtf8(Cents)});
        EXPECT_EQ(programRows(QStringLiteral("SELECT IMPORTO_SCAD FROM PAGAMENTI")),
                  c.stored ? QStringList{QString::fromUtf8(c.stored)} : QStringList());
    }
}

// The amount boxes take digits, signs and separators only, and the keypad's
// decimal key types a comma whatever the layout gives it; the number of
// instalments takes no letters either.
TEST_F(TypedAmountsTest, TheAmountBoxesDropLettersAndTakeTheKeypadDecimalKeyAsAComma)
{
    ModGlobali::OperazioneCorrente = QStringLiteral("ins");
    auto window = std::make_unique<frmModPagamenti>();
    window->setPagID(0);
    window->setDocID(1);
    window->setMovCassa(QStringLiteral("E"));
    window->show();
    frmRateizza dialog;
    dialog.Init(vb::DateSerial(2024, 1, 31), 100, QStringLiteral("Rata"));
    for (QLineEdit* box : {window->txtImporto_Scad, dialog.txtRateImp}) {
        box->selectAll();   // typed over: an emptied split amount would show 0,00 at once
        QTest::keyClicks(box, QStringLiteral("2a"));
        QTest::keyClick(box, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(box, QStringLiteral("5%"));
        EXPECT_EQ(box->text(), QStringLiteral("2,5")) << box->objectName().toStdString();
    }
    dialog.optRate[1]->setChecked(true);   // a split by number
    dialog.txtRateNum->selectAll();
    QTest::keyClicks(dialog.txtRateNum, QStringLiteral("1x2"));
    EXPECT_EQ(dialog.txtRateNum->text(), QStringLiteral("12"));
}

// A "Saldo" compares the amount typed with the balance when the box is
// left: a text that is no amount is compared with nothing, kept as typed,
// and refused by Ok with the box's message, never an error box.
TEST_F(TypedAmountsTest, ABalanceLeftWithNoAmountIsRefusedByOkAlone)
{
    ModGlobali::OperazioneCorrente = QStringLiteral("ins");
    auto window = std::make_unique<frmModPagamenti>();
    window->setPagID(0);
    window->setDocID(1);
    window->setMovCassa(QStringLiteral("E"));
    window->show();
    window->cbTipo_Descr->setEditText(QStringLiteral("Saldo"));
    window->cbMez_Pag->setCurrentIndex(0);
    typeAndLeave(window->txtImporto_Scad, QStringLiteral("1,2,3"));
    EXPECT_EQ(window->txtImporto_Scad->text(), QStringLiteral("1,2,3"));
    EXPECT_TRUE(messages().isEmpty());
    ui.answerMessage(ui::vbOK);
    window->cmdOk->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Inserire un importo corretto.")});
    EXPECT_EQ(count(QStringLiteral("PAGAMENTI")), 0);
}

// "Importo rata" typed key by key: the instalments of a split by amount, as
// worked out by hand.
TEST_F(TypedAmountsTest, TheSplitDialogReadsTheInstalmentTheItalianWay)
{
    const struct {
        double total;
        const char* typed;
        QStringList rows;   // none: refused
    } cases[] = {
        {2000, "1.000", {"1.000,00", "1.000,00"}},
        {2469.12, "1.234,56", {"1.234,56", "1.234,56"}},
        {3, "1,5", {"1,50", "1,50"}},
        {3, "1.5", {"1,50", "1,50"}},
        {3, "12,345", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        frmRateizza dialog;
        dialog.Init(vb::DateSerial(2024, 1, 31), c.total, QStringLiteral("Rata"));
        const qsizetype before = messages().size();
        typeAndLeave(dialog.txtRateImp, QString::fromUtf8(c.typed));
        EXPECT_EQ(messages().size(), before) << "a box on leaving";
        if (c.rows.isEmpty())
            ui.answerMessage(ui::vbOK);   // on Calcola
        dialog.CalcolaRate();
        EXPECT_EQ(amounts(dialog.rateCalcolate()), c.rows);
        EXPECT_EQ(messages().mid(before), c.rows.isEmpty() ? QStringList{QString::fromUtf8(Cents)} : QStringList());
    }
}

// A split by amount makes at most the 600 instalments a split by number
// makes: 6,00 in instalments of 0,01 is 600 of them, 6,01 or 100,00 would be
// more and are refused with a message; so is 1.000,00, whose instalments
// would fall due past the year 9999.
TEST_F(TypedAmountsTest, ASplitByAmountMakesAtMost600Instalments)
{
    const QString tooMany = QStringLiteral("Inserire un importo più alto: le rate possono essere al massimo 600.");
    const struct {
        double total;
        std::size_t rows;   // 0: refused
    } cases[] = {{6, 600}, {6.01, 0}, {100, 0}, {1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        frmRateizza dialog;
        dialog.Init(vb::DateSerial(2024, 1, 31), c.total, QStringLiteral("Rata"));
        dialog.show();
        dialog.txtRateImp->setText(QStringLiteral("0,01"));
        const qsizetype before = messages().size();
        if (c.rows == 0)
            ui.answerMessage(ui::vbOK);
        QTest::mouseClick(dialog.Toolbar1->button(QStringLiteral("Calcola")).toolButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.rateCalcolate().size(), c.rows);
        EXPECT_EQ(messages().mid(before), c.rows == 0 ? QStringList{tooMany} : QStringList());
        EXPECT_EQ(dialog.cmdOk->isEnabled(), c.rows != 0);
    }
}

} // namespace
