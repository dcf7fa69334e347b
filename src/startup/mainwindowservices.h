#pragma once

#include <QString>

class QWidget;

// What the start and the login need of the main window MDIForm1. The main
// window registers itself; until it does, every member raises error 438, as
// a call on a missing member did, and no window counts as loaded.
namespace startup {

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // MDIForm_Load: builds and shows the main window, loads the windows it
    // keeps hidden, makes the automatic backup due at opening.
    virtual void load();
    // MDIForm_Unload: saves the placement, makes the automatic backup due at
    // closing, closes the program's connection.
    virtual void unload();
    virtual void show();
    // True between load and unload; the process ends when the start leaves
    // no window loaded.
    virtual bool isLoaded() const;
    // The window dialogs centre themselves on; nullptr when there is none.
    virtual QWidget* container();

    virtual void CaricaNextNumber(bool primoAvvio);
    virtual void CaricaIntestazione(bool primoAvvio);
    virtual QString CaricaInfoSetup(const QString& titolo, const QString& info, const QString& ricorda);
    virtual QString ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId);
    virtual void CaricaPagamenti(const QString& sql);
    virtual void CaricaGuida(long contextId);
};

MainWindowServices& mainWindow();
// Installs the main window (nullptr: back to the stand-in that raises 438).
void setMainWindow(MainWindowServices* window);

} // namespace startup
