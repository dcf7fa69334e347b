// Mouse events go through the window they fall in, as the window system
// delivers them: a press is seen before it moves the focus, a right press
// raises its widget's menu event, and the document window's frame knows
// which of its title bar's buttons the mouse is over.
#define QTEST_QPA_MOUSE_HANDLING

#include "hubsandbox.h"

#include "core/numberingsetup.h"
#include "documents/FrmDocumento.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/toolbar.h"
#include "support/documentlines.h"
#include "support/pickerkeys.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The date of a document being typed when the user presses the mouse on
// another control of the program: a tool button of the main window, the
// document's line grid with either button, the menu bar, the window's
// close box. A date typed is taken and the control acts on it; a text that
// is no date is refused with its message and the press does nothing, the
// user back in the date; the same press given after the message acts.

namespace {

const char* const NoDate = "La data digitata non è valida: resta la data precedente.";
const char* const Question = "Salvare il nuovo documento in uscita?";

enum class Target { ToolbarSave, GridLeft, GridRight, MenuBar, CloseBox };

struct PressCase {
    const char* name;
    Target target;
    const char* keys;
    bool acts;
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

class PressWhileTypingADate : public hub::HubTest, public testing::WithParamInterface<PressCase> {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::InsertNuovoAnnoNumerazione(2011);
        main->resize(1400, 900);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, 0);
        window = dynamic_cast<FrmDocumento*>(main->ActiveForm());
        ASSERT_NE(window, nullptr);
        window->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, 10)));
        for (const char* line : {"Prima", "Seconda"}) {
            testlines::append(*window, QString::fromLatin1(line), 100, 22);
            testlines::handBack(*window);
        }
        window->dbgDoc->setRow(1);
        // The test's screen is narrower than the window: its close box is
        // brought inside.
        frame()->resize(std::min(frame()->width(), main->mdiArea->width() - 20), frame()->height());
        ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    }

    void TearDown() override
    {
        if (window)
            window->Annulla();
        hub::HubTest::TearDown();
        vb::setClock({});
    }

    QMdiSubWindow* frame() const { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

    // The middle of the frame's close box, found as the frame finds it.
    QPoint closeBox() const
    {
        QMdiSubWindow* f = frame();
        QStyleOptionTitleBar option;
        option.initFrom(f);
        option.subControls = QStyle::SC_All;
        option.titleBarFlags = f->windowFlags();
        option.titleBarState = f->windowState();
        option.state |= QStyle::State_Active;
        option.text = f->windowTitle();
        const int border = f->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, f);
        const int height = f->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, f);
        option.rect = QRect(border, border, f->width() - 2 * border, height);
        return f->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, f).center();
    }

    // The user presses on the target as a user does: the mouse brought over
    // it first.
    void press(Target target)
    {
        QWidget* cells = window->dbgDoc->view()->viewport();
        const QPoint secondLine = cells->mapFrom(window->dbgDoc, window->dbgDoc->cellRect(2, 2).center());
        switch (target) {
        case Target::ToolbarSave: {
            QToolButton* button = main->Toolbar1->button(QStringLiteral("Salva")).toolButton();
            QTest::mouseMove(button);
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case Target::GridLeft:
        case Target::GridRight:
            QTest::mouseMove(cells, secondLine);
            QTest::mouseClick(cells, target == Target::GridLeft ? Qt::LeftButton : Qt::RightButton, {}, secondLine);
            break;
        case Target::MenuBar: {
            QMenuBar* bar = main->menuBar();
            const QPoint file = bar->actionGeometry(bar->actions().front()).center();
            QTest::mouseMove(bar, file);
            QTest::mouseClick(bar, Qt::LeftButton, {}, file);
            break;
        }
        case Target::CloseBox:
            QTest::mouseMove(frame(), closeBox());
            QTest::mouseClick(frame(), Qt::LeftButton, {}, closeBox());
            break;
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Whether the press acted, each target by what it does; a menu dropped
    // down is closed again.
    bool acted(Target target)
    {
        bool acts = false;
        switch (target) {
        case Target::ToolbarSave:
            acts = !programRows(QStringLiteral("SELECT DATA_FATT FROM FATTURE")).isEmpty();
            break;
        case Target::GridLeft:
            acts = window->dbgDoc->row() == 2;
            break;
        case Target::GridRight:
            acts = main->menu(QStringLiteral("mnuPopDettaglio"))->isVisible();
            break;
        case Target::MenuBar:
            acts = QApplication::activePopupWidget() != nullptr;
            break;
        case Target::CloseBox:
            acts = window.isNull();
            break;
        }
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        return acts;
    }

    QStringList told() const
    {
        QStringList texts;
        for (const auto& record : ui.shown())
            texts << record.text;
        return texts;
    }

    // What a press acting needs answered: the save's and the close's.
    void answerFor(Target target)
    {
        if (target == Target::CloseBox)
            ui.answerMessage(ui::vbNo);
    }

    QPointer<FrmDocumento> window;
};

} // namespace

TEST_P(PressWhileTypingADate, EndsTheTypingFirstAndARefusedTextStopsThePress)
{
    const PressCase& c = GetParam();
    if (!c.acts)
        ui.answerMessage(ui::vbOK);
    else
        answerFor(c.target);
    typeIntoPicker(window->DTPdata_fatt, c.keys);
    press(c.target);

    if (c.acts) {
        EXPECT_TRUE(acted(c.target));
        if (c.target == Target::ToolbarSave) {
            EXPECT_EQ(programRows(QStringLiteral("SELECT DATA_FATT FROM FATTURE")), QStringList{"05/12/2011"});
        }
        EXPECT_EQ(told(), c.target == Target::CloseBox ? QStringList{Question} : QStringList());
        return;
    }
    EXPECT_FALSE(acted(c.target));
    EXPECT_EQ(told(), QStringList{QString::fromUtf8(NoDate)});
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->DTPdata_fatt->value().toDate(), vb::DateSerial(2011, 3, 10));
    EXPECT_EQ(QApplication::focusWidget(), window->DTPdata_fatt->edit()) << "the user is back in the date";

    // Told once, the same press acts, on the date held.
    answerFor(c.target);
    press(c.target);
    EXPECT_TRUE(acted(c.target)) << "the press after the message was stopped too";
    if (c.target == Target::ToolbarSave) {
        EXPECT_EQ(programRows(QStringLiteral("SELECT DATA_FATT FROM FATTURE")), QStringList{"10/03/2011"});
    }
    EXPECT_EQ(told().mid(1), c.target == Target::CloseBox ? QStringList{Question} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Documents, PressWhileTypingADate,
    testing::Values(PressCase{"toolbar_save_no_date", Target::ToolbarSave, "3102", false},
                    PressCase{"toolbar_save_date", Target::ToolbarSave, "05122011", true},
                    PressCase{"line_grid_left_no_date", Target::GridLeft, "3102", false},
                    PressCase{"line_grid_left_date", Target::GridLeft, "05122011", true},
                    PressCase{"line_grid_right_no_date", Target::GridRight, "3102", false},
                    PressCase{"line_grid_right_date", Target::GridRight, "05122011", true},
                    PressCase{"menu_bar_no_date", Target::MenuBar, "3102", false},
                    PressCase{"menu_bar_date", Target::MenuBar, "05122011", true},
                    PressCase{"close_box_no_date", Target::CloseBox, "abc", false},
                    PressCase{"close_box_date", Target::CloseBox, "05122011", true}),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });
