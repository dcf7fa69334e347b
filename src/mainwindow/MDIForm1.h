#pragma once

#include "core/mainwindowapi.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QMdiArea;
class QMenu;
namespace widgets {
class ImageList;
class Toolbar;
}

// The program's one main window: every child window lives in its client
// area, and it owns the menus and the main toolbar. The start procedure loads
// it before the login and unloads it after a refused login; the user closes it
// from File > Esci or its close box, which ends the program.
//
// The start and the windows reach it through core::mainWindow(), the
// interface it implements and registers while it is loaded; its openers open
// and fill the other windows.
class MDIForm1 : public QMainWindow, public core::MainWindowApi {
    Q_OBJECT
public:
    // The loaded main window, or nullptr while it is not loaded (for the
    // program's executable and its tests; the windows use core::mainWindow()).
    static MDIForm1* instance();
    // Creates and loads the main window (MDIForm_Load); a loaded one is
    // returned as it is.
    static MDIForm1& Load();
    // Closes the main window as the user would (its unload runs).
    static void Unload();

    ~MDIForm1() override;

    // Makes the window visible (it already is after its load) and active.
    void Show() override;
    void unload() override;
    QWidget* container() override;
    void closeChildWindows() override;

    // Openers used by the start and by the start-up, settings and
    // maintenance windows.
    void CaricaGuida(long contextId) override;
    QString CaricaInfoSetup(const QString& titolo, const QString& info, const QString& ricorda) override;
    QString CaricaChangeDir(const QString& drive, const QString& folder) override;
    void CaricaNextNumber(bool primoAvvio) override;
    void CaricaIntestazione(bool primoAvvio) override;
    QString ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId) override;
    void CaricaPagamenti(const QString& sql) override;
    void CambiaDatabase();
    void CaricaInfoProgramma();
    void CaricaInfoNarb();
    void mnuStrumentiImpostazioni_Click();
    void mnuStrumentiManutenzione_Click();

    // The lifecycle events.
    void MDIForm_Load();
    void MDIForm_Activate();
    void MDIForm_Unload();

    // The windows kept loaded and hidden from the load to the unload (null
    // while their part has not joined the program).
    QWidget* frmDocFiltro() const { return frmDocFiltro_; }
    QWidget* frmPagFiltro() const { return frmPagFiltro_; }
    QWidget* frmStampe() const { return frmStampe_; }

    QMdiArea* mdiArea = nullptr;
    widgets::ImageList* imlToolbarIcons = nullptr;
    widgets::Toolbar* Toolbar1 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileEsci = nullptr;
    QMenu* mnuStrumenti = nullptr;
    QAction* mnuStrumentiImpostazioni = nullptr;
    QAction* mnuStrumentiManutenzione = nullptr;
    QAction* mnuStrumentiCambia = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    MDIForm1();
    void buildMenus();
    void setCaption();
    QWidget* loadKeptWindow(const QString& name);
    void showModalWindow(const QString& name);
    void changeDatabase();
    void reopenConnection();

    QPointer<QWidget> frmDocFiltro_;
    QPointer<QWidget> frmPagFiltro_;
    QPointer<QWidget> frmStampe_;
    bool unloaded_ = false;
};
