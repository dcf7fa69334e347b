#pragma once

#include <QString>

class QAction;
class QMenu;
class QWidget;

// The main window's menus and toolbar, set for the active child window and
// lent to the child windows as their popup menus.
namespace core {

class MenuState {
public:
    virtual ~MenuState() = default;

    // The menus and toolbar set for window, the active child window; for
    // the main window's own state when window is nullptr.
    virtual void ImpostaMenu(QWidget* window);
    // After a child window closed (chiusa, still loaded or already gone): the
    // menus set for the main window when no other child window is open,
    // otherwise for the child window now active.
    virtual void ImpostaMenuDopoChiusura(QWidget* chiusa = nullptr);
    // A submenu of the main window by name ("mnuPopToolbox", "mnuPagamenti",
    // "mnuAnagraficaCategorie", ...), shown by a child window as its popup
    // menu; an item of the menus by name, whose Enabled a popup copies.
    virtual QMenu* menu(const QString& name);
    virtual QAction* menuItem(const QString& name);
    // The main toolbar's button of key ("Nuovo", "Modifica", "Elimina" ...),
    // enabled or disabled by the active child window.
    virtual void setToolbarButtonEnabled(const QString& key, bool enabled);
    // The command of the item named name, given by window chosen itself (its
    // key or grid) as the item would give it, for chosen, whatever window is
    // in front and whatever its menus show.
    virtual void menuCommand(const QString& name, QWidget* chosen);
};

// The loaded main window, or the stand-in (core/mainwindowapi.h).
MenuState& menus();

} // namespace core
