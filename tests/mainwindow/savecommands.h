#pragma once

// The ways a user gives Salva from the main window while still typing in a
// box of the window in front: the File menu's item, the menu's letters and
// the toolbar's button. None of them takes the focus from the box.

#include "mainwindow/MDIForm1.h"
#include "platform/widgets/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <ostream>

namespace savecommands {

struct SaveCommand {
    const char* name;
    void (*give)(MDIForm1& main);
};

inline void PrintTo(const SaveCommand& c, std::ostream* out)
{
    *out << c.name;
}

inline const SaveCommand saveCommands[] = {
    {"MenuItem", [](MDIForm1& main) { main.menuItem(QStringLiteral("mnuFileSalva"))->trigger(); }},
    {"MenuKeys",
     [](MDIForm1&) {
         // A text refused already keeps Alt+F: the menu stays up.
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
         if (QWidget* menu = QApplication::activePopupWidget())
             QTest::keyClick(menu, Qt::Key_S);
     }},
    {"ToolbarButton",
     [](MDIForm1& main) {
         QTest::mouseClick(main.Toolbar1->button(QStringLiteral("Salva")).toolButton(), Qt::LeftButton);
     }},
};

}  // namespace savecommands
