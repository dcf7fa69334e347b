// Mouse events go through the window they fall in, as the window system
// delivers them: the press is seen before it moves the focus, and a right
// press raises the menu event of its widget.
#define QTEST_QPA_MOUSE_HANDLING

#include "platform/ui/scriptedui.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/toolbar.h"
#include "support/pickerkeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

// A date being typed into a picker, then a mouse press on another kind of
// control of its window: the typing ends first. A date typed is taken and
// the control acts on it; a text that is no date is refused with its message
// and the press does nothing at all (its release, its double-click, its
// right button's menu included), the user back in the picker. The same press
// given once more, after the message, acts on the date held.

namespace {

const char* const NoDate = "La data digitata non è valida: resta la data precedente.";

enum class Control { ToolButton, FlatButton, Button, GridLeft, GridRight, GridDouble, List, ListDouble, MenuBar };

// A window of a picker and one control of each kind, each telling which
// date the picker held when the control acted.
class Window {
public:
    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        bar = new QMenuBar;
        file = bar->addMenu(QStringLiteral("File"));
        file->addAction(QStringLiteral("Salva"));
        layout->setMenuBar(bar);
        picker = new widgets::DatePicker;
        toolbar = new widgets::Toolbar;
        toolbar->addButton(QStringLiteral("Calcola")).setToolTipText(QStringLiteral("Calcola"));
        flat = new QPushButton(QStringLiteral("Piatto"));
        flat->setFocusPolicy(Qt::NoFocus);
        button = new QPushButton(QStringLiteral("Salva"));
        grid = new widgets::FlexGrid;
        grid->setCols(2);
        grid->setRows(3);
        list = new widgets::ListView;
        list->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
        list->addItem(QStringLiteral("k1"), QStringLiteral("Uno"));
        list->addItem(QStringLiteral("k2"), QStringLiteral("Due"));
        for (QWidget* w : std::initializer_list<QWidget*>{picker, toolbar, flat, button, grid, list})
            layout->addWidget(w);
        window.resize(500, 600);
        picker->setValue(vb::Variant(vb::DateSerial(2026, 2, 15)));

        QObject::connect(toolbar, &widgets::Toolbar::ButtonClick, [this] { acted(Control::ToolButton); });
        QObject::connect(flat, &QPushButton::clicked, [this] { acted(Control::FlatButton); });
        QObject::connect(button, &QPushButton::clicked, [this] { acted(Control::Button); });
        QObject::connect(grid, &widgets::FlexGrid::click, [this] { acted(Control::GridLeft); });
        // A window opens its menu on the right button's release.
        QObject::connect(grid, &widgets::FlexGrid::mouseUp, [this](int b, int, int, int) {
            if (b == 2)
                acted(Control::GridRight);
        });
        QObject::connect(grid, &widgets::FlexGrid::dblClick, [this] { acted(Control::GridDouble); });
        QObject::connect(list, &widgets::ListView::ItemClick, [this] { acted(Control::List); });
        QObject::connect(list, &widgets::ListView::DblClick, [this] { acted(Control::ListDouble); });
        QObject::connect(file, &QMenu::aboutToShow, [this] { acted(Control::MenuBar); });
        menus.watch(grid->view()->viewport());
    }

    // Where the user presses for each control, in that widget.
    std::pair<QWidget*, QPoint> target(Control control) const
    {
        switch (control) {
        case Control::ToolButton: {
            QToolButton* tool = toolbar->button(QStringLiteral("Calcola")).toolButton();
            return {tool, tool->rect().center()};
        }
        case Control::FlatButton:
            return {flat, flat->rect().center()};
        case Control::Button:
            return {button, button->rect().center()};
        case Control::GridLeft:
        case Control::GridRight:
        case Control::GridDouble: {
            QWidget* cells = grid->view()->viewport();
            return {cells, cells->mapFrom(grid, grid->cellRect(1, 1).center())};
        }
        case Control::List:
        case Control::ListDouble: {
            QAbstractItemView* view = list->currentView();
            return {view->viewport(), view->visualRect(view->model()->index(1, 0)).center()};
        }
        case Control::MenuBar:
            return {bar, bar->actionGeometry(file->menuAction()).center()};
        }
        return {};
    }

    void press(Control control)
    {
        const auto [widget, at] = target(control);
        if (control == Control::GridDouble || control == Control::ListDouble)
            QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(widget, control == Control::GridRight ? Qt::RightButton : Qt::LeftButton, {}, at);
        QApplication::processEvents();
        // A menu dropped down is closed again, as a user would.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // Counts the menu events of a widget (the right button's menu).
    struct MenuEvents : QObject {
        int count = 0;
        void watch(QWidget* w) { w->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ContextMenu)
                ++count;
            return false;
        }
    };

    void acted(Control control)
    {
        ran << std::make_pair(control, picker->value().dateValue().toQDateTime().date());
    }

    // The dates the control acted on (a double-click acts on its first click
    // as another control: a click).
    QList<QDate> datesOf(Control control) const
    {
        QList<QDate> dates;
        for (const auto& [which, date] : ran)
            if (which == control)
                dates << date;
        return dates;
    }

    QWidget window;
    QMenuBar* bar;
    QMenu* file;
    widgets::DatePicker* picker;
    widgets::Toolbar* toolbar;
    QPushButton* flat;
    QPushButton* button;
    widgets::FlexGrid* grid;
    widgets::ListView* list;
    MenuEvents menus;
    QList<std::pair<Control, QDate>> ran;
};

struct PressCase {
    const char* name;
    Control control;
    const char* text;
    std::optional<QDate> ranOn;   // nothing: the press did nothing
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

class PressWhileTyping : public testing::TestWithParam<PressCase> {};

} // namespace

TEST_P(PressWhileTyping, EndsTheTypingFirstAndARefusedTextStopsThePressWhole)
{
    const PressCase& c = GetParam();
    ui::ScriptedUi scripted;
    if (!c.ranOn)
        scripted.answerMessage(ui::vbOK);
    Window w;
    typeIntoPicker(w.picker, c.text);
    w.press(c.control);

    if (c.ranOn) {
        EXPECT_EQ(w.datesOf(c.control), QList<QDate>{*c.ranOn});
        EXPECT_TRUE(scripted.shown().isEmpty()) << scripted.shown().front().text.toStdString();
        return;
    }
    EXPECT_TRUE(w.ran.isEmpty()) << "acted on " << w.ran.front().second.toString().toStdString();
    EXPECT_EQ(w.menus.count, 0) << "the right button's menu event";
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_EQ(scripted.shown().front().text, QString::fromUtf8(NoDate));
    EXPECT_EQ(w.picker->value().dateValue(), vb::DateSerial(2026, 2, 15));
    EXPECT_EQ(QApplication::focusWidget(), w.picker->edit()) << "the user is back in the picker";

    // Told once, the same press acts, on the date held: nothing more is stopped.
    w.press(c.control);
    EXPECT_EQ(w.datesOf(c.control), QList<QDate>{QDate(2026, 2, 15)}) << "the press after the message";
    if (c.control == Control::GridRight) {
        EXPECT_EQ(w.menus.count, 1);
    }
    EXPECT_EQ(scripted.shown().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PressWhileTyping,
    testing::Values(PressCase{"tool_button_no_date", Control::ToolButton, "3102", std::nullopt},
                    PressCase{"tool_button_date", Control::ToolButton, "05122026", QDate(2026, 12, 5)},
                    PressCase{"button_without_focus_no_date", Control::FlatButton, "3102", std::nullopt},
                    PressCase{"button_without_focus_date", Control::FlatButton, "05122026", QDate(2026, 12, 5)},
                    PressCase{"button_no_date", Control::Button, "3102", std::nullopt},
                    PressCase{"button_date", Control::Button, "05122026", QDate(2026, 12, 5)},
                    PressCase{"grid_left_no_date", Control::GridLeft, "3102", std::nullopt},
                    PressCase{"grid_left_date", Control::GridLeft, "05122026", QDate(2026, 12, 5)},
                    PressCase{"grid_right_no_date", Control::GridRight, "3102", std::nullopt},
                    PressCase{"grid_right_date", Control::GridRight, "05122026", QDate(2026, 12, 5)},
                    PressCase{"grid_double_no_date", Control::GridDouble, "3102", std::nullopt},
                    PressCase{"grid_double_date", Control::GridDouble, "05122026", QDate(2026, 12, 5)},
                    PressCase{"list_no_date", Control::List, "3102", std::nullopt},
                    PressCase{"list_date", Control::List, "05122026", QDate(2026, 12, 5)},
                    PressCase{"list_double_no_date", Control::ListDouble, "3102", std::nullopt},
                    PressCase{"list_double_date", Control::ListDouble, "05122026", QDate(2026, 12, 5)},
                    PressCase{"menu_bar_no_date", Control::MenuBar, "3102", std::nullopt},
                    PressCase{"menu_bar_date", Control::MenuBar, "05122026", QDate(2026, 12, 5)}),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });
