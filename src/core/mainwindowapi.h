#pragma once

#include "core/documentopeners.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/menustate.h"
#include "core/pickers.h"
#include "core/windowopeners.h"

// What the start and the windows ask of the program's main window, MDIForm1,
// which implements every part of it. A window includes and calls only the
// parts it uses, through their accessors (core::openers(), core::pickers(),
// core::menus(), core::help(), core::hub(), core::documentOpeners()).
//
// The main window registers itself while it is loaded; before its load and
// after its unload each accessor answers with a stand-in: no container, no
// help, no child windows to close, no menus, and error 438 (the object does
// not support this member) for everything else, as a call on a window that
// is not there.
namespace core {

class MainWindowApi : public HubWindow,
                      public HelpPages,
                      public MenuState,
                      public WindowOpeners,
                      public DocumentOpeners,
                      public Pickers {
};

// The stand-in while no main window is loaded (the database chooser of the
// first run): help finds no help object and shows nothing, and there are no
// child windows to close and no menus to set. Every other member is missing,
// as on an object that lacks it.
class NoMainWindow : public MainWindowApi {
public:
    QWidget* container() override { return nullptr; }
    void closeChildWindows() override {}
    QWidget* shownChildWindow() override { return nullptr; }
    void CaricaGuida(long) override {}
    void ImpostaMenu(QWidget*) override {}
    void ImpostaMenuDopoChiusura(QWidget*) override {}
    QMenu* menu(const QString&) override { return nullptr; }
    QAction* menuItem(const QString&) override { return nullptr; }
    void setToolbarButtonEnabled(const QString&, bool) override {}
};

// The loaded main window, or the stand-in.
MainWindowApi& mainWindow();

// Called by the main window itself as it loads (window) and as it unloads
// (nullptr).
void setMainWindow(MainWindowApi* window);

} // namespace core
