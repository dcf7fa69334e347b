#pragma once

#include <QString>

class QWidget;

// What the start and the windows ask of the program's main window, MDIForm1,
// which implements this interface. The main window registers itself while it
// is loaded; before its load and after its unload mainWindow() answers with a
// stand-in: no container, no help, no child windows to close, and error 438
// (the object does not support this member) for everything else, as a call on
// a window that is not there.
namespace core {

class MainWindowApi {
public:
    virtual ~MainWindowApi() = default;

    // Brings the loaded window to the front and active.
    virtual void Show();
    // Closes the main window as the user would; its unload runs.
    virtual void unload();
    // The window dialogs centre themselves on; nullptr when there is none.
    virtual QWidget* container();
    // Closes every child window; one that refuses stays open.
    virtual void closeChildWindows();

    // The help topic contextId.
    virtual void CaricaGuida(long contextId);
    // The first-run information page: "annulla" when the user gave up.
    virtual QString CaricaInfoSetup(const QString& titolo, const QString& info, const QString& ricorda);
    // The folder chooser opened on drive and folder: the chosen folder, or an
    // empty text when the user cancelled.
    virtual QString CaricaChangeDir(const QString& drive, const QString& folder);
    virtual void CaricaNextNumber(bool primoAvvio);
    virtual void CaricaIntestazione(bool primoAvvio);
    virtual QString ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId);
    virtual void CaricaPagamenti(const QString& sql);

    // The menu and toolbar state for window, a child window; for the main
    // window's own state when window is nullptr.
    virtual void ImpostaMenu(QWidget* window);
    // The article list as picker, of category ("" every article, "M", "S").
    virtual void CaricaArt(const QString& categoria);
    // The modal list of the documents that sql selects, under titolo: the
    // FATT_ID of the document chosen, 0 when none is.
    virtual long CaricaListaDocModal(const QString& sql, const QString& titolo);
    // The modal picker of a line of document fattId; the line confirmed is
    // copied into the active line editor (CaricaDatiRigaCaricata).
    virtual void ApriFDettLista(long fattId);
};

// The loaded main window, or the stand-in.
MainWindowApi& mainWindow();
bool mainWindowLoaded();

// Called by the main window itself as it loads (window) and as it unloads
// (nullptr).
void setMainWindow(MainWindowApi* window);

} // namespace core
