#include "mainwindow/MDIForm1.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/htmlhelp.h"
#include "core/mainwindowapi.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/toolbars.h"
#include "core/windowidentity.h"
#include "core/workingmode.h"
#include "mainwindow/ModMenu.h"
#include "mainwindow/areapicture.h"
#include "mainwindow/programwindows.h"
#include "mainwindow/windowregistry.h"
#include "platform/os/folders.h"
#include "platform/ui/ui.h"
#include "platform/vb/date.h"
#include "platform/vb/strings.h"
#include "platform/widgets/filelists.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/toolbar.h"
#include "maintenance/backup.h"
#include "maintenance/frmImpostazioni.h"
#include "maintenance/frmInfoProgramma.h"
#include "maintenance/frmNarb.h"
#include "maintenance/frmUtilityDb.h"
#include "startup/databasechoice.h"
#include "startup/frmChangeDir.h"
#include "startup/frmInfoSetup.h"
#include "startup/login.h"
#include "core/numberingsetup.h"
#include "core/programconnection.h"
#include "startup/settingsload.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QMenuBar>
#include <memory>

using core::guarded;
using core::skipFailure;
using core::TailForm;

namespace {

MDIForm1* loadedInstance = nullptr;

// The main window is no longer loaded: the windows find the stand-in.
void withdraw()
{
    loadedInstance = nullptr;
    core::setMainWindow(nullptr);
}

} // namespace

MDIForm1* MDIForm1::instance()
{
    return loadedInstance;
}

MDIForm1& MDIForm1::Load()
{
    if (!loadedInstance) {
        loadedInstance = new MDIForm1;
        // The main window is the first of the loaded windows.
        Forms::add(loadedInstance);
        core::setMainWindow(loadedInstance);
        loadedInstance->MDIForm_Load();
    }
    return *loadedInstance;
}

void MDIForm1::Unload()
{
    if (loadedInstance)
        loadedInstance->close();
}

MDIForm1::MDIForm1()
{
    setObjectName(QStringLiteral("MDIForm1"));
    setAttribute(Qt::WA_DeleteOnClose);
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // A child window closed hands the activation back to the one the user
    // had in front before it.
    mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(mdiArea);
    imlToolbarIcons = new widgets::ImageList(this);
    imlToolbarIcons->setObjectName(QStringLiteral("imlToolbarIcons"));
    Toolbar1 = new widgets::Toolbar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setImageList(imlToolbarIcons);
    addToolBar(Toolbar1);
    showAreaPicture(mdiArea);
    buildMenus();
}

MDIForm1::~MDIForm1()
{
    Forms::remove(this);
    if (loadedInstance == this)
        withdraw();
}

// The menus with their icons; each item's click runs its handler, the
// toolbar's buttons theirs, and every activation of a child window sets the
// menus for it.
void MDIForm1::buildMenus()
{
    menus_.build(menuBar(), os::resourceFolder() + QStringLiteral("/icons/menu"),
                 [this](const QString& name) { menuClick(name); });
    // Dropping the Anagrafica menu down from the bar hides the popup-only
    // items of its categories.
    connect(menus_.menu(QStringLiteral("mnuAnagrafica")), &QMenu::aboutToShow, this, [this] {
        for (const char* name : {"mnuAnagraficaCategorieCategorie", "mnuAnagraficaCategorieTrattino1",
                                 "mnuAnagraficaCategorieTrattino3", "mnuAnagraficaCategorieAnnulla"})
            menus_.item(QString::fromLatin1(name))->setVisible(false);
    });
    connect(menus_.menu(QStringLiteral("mnuFinestra")), &QMenu::aboutToShow, this, &MDIForm1::listWindowsInMenu);
    connect(Toolbar1, &widgets::Toolbar::ButtonClick, this, &MDIForm1::Toolbar1_ButtonClick);
    connect(Toolbar1, &widgets::Toolbar::ButtonMenuClick, this,
            [this](const QString&, const QString& key) { Toolbar1_ButtonMenuClick(key); });
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        if (frame && frame->widget())
            ImpostaMenu(frame->widget());
        else if (!childOpen())
            ImpostaMenu(this);
    });
}

// The window menu lists the open child windows after its own item; choosing
// one activates it.
void MDIForm1::listWindowsInMenu()
{
    QMenu* window = menus_.menu(QStringLiteral("mnuFinestra"));
    for (QAction* item : window->actions())
        if (item->property("childWindow").toBool())
            delete item;
    int number = 0;
    for (QMdiSubWindow* frame : mdiArea->subWindowList()) {
        if (frame->isHidden() || !frame->widget())
            continue;
        QAction* item = window->addAction(QStringLiteral("&%1 %2").arg(++number).arg(frame->widget()->windowTitle()));
        item->setProperty("childWindow", true);
        item->setCheckable(true);
        item->setChecked(frame == mdiArea->currentSubWindow());
        connect(item, &QAction::triggered, this, [this, frame = QPointer<QMdiSubWindow>(frame)] {
            if (frame)
                mdiArea->setActiveSubWindow(frame);
        });
    }
}

// ---- Lifecycle -------------------------------------------------------------

void MDIForm1::MDIForm_Load()
{
    guarded(QStringLiteral("MDIForm1_MDIForm_Load"), [&] {
        WindowRegistry::registerProgramWindows();
        ModGuida::Guida.setHWnd(this);
        ModGuida::Guida.setHelpFile(ModGuida::HelpFilePath());
        // Its own size is the work area of its screen, which it keeps when it
        // opens maximised: so it fills the screen also where no window
        // manager maximises it.
        if (const QScreen* screen = this->screen())
            setGeometry(screen->availableGeometry());
        ModGenerale::GetSettingsForm(this, QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"),
                                     QStringLiteral("14415"), QStringLiteral("6900"));
        ModToolBar::CaricaIcone(imlToolbarIcons, Toolbar1);
        // The window is shown before the login, so that the user sees the
        // program behind the login box.
        show();
        // No child window is open while only the main window and the kept
        // windows actually loaded are; each kept window adds itself when it
        // is built.
        ModGlobali::NumFormBase = Forms::loaded().size();
        ModApertura::CreaBckAuto(true);
    });
}

void MDIForm1::MDIForm_Activate()
{
    guarded(QStringLiteral("MDIForm1_MDIForm_Activate"), [&] {
        setCaption();
        if (Forms::loaded().size() == ModGlobali::NumFormBase)
            ImpostaMenu(this);
    });
}

void MDIForm1::MDIForm_Unload()
{
    guarded(QStringLiteral("MDIForm1_MDIForm_Unload"), [&] {
        ModGenerale::SaveSettingsForm(this);
        ModApertura::CreaBckAuto(false);
        // Nothing may use the database after the main window has gone.
        if (ModGlobali::Connessione.state() == ado::adStateOpen)
            ModGlobali::Connessione.close();
        ModGlobali::Connessione = ado::Connection();
    });
}

void MDIForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    MDIForm_Activate();
}

void MDIForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        MDIForm_Activate();
}

// The child windows close first, one after another; the first one that
// refuses keeps the program open, and the others are not asked. The kept
// windows go with the main window.
void MDIForm1::closeEvent(QCloseEvent* event)
{
    if (unloaded_) {
        event->accept();
        return;
    }
    closeChildWindows();
    if (shownChildWindow()) {
        event->ignore();
        return;
    }
    // The kept windows go before the main window's own unload.
    for (QWidget* kept : {frmDocFiltro_.data(), frmPagFiltro_.data(), frmStampe_.data()})
        delete kept;
    MDIForm_Unload();
    unloaded_ = true;
    withdraw();
    Forms::remove(this);
    event->accept();
}

// After the login the window comes back to the front: that is an activation,
// which puts the user into the caption, whether or not the windowing system
// reports one (it need not, when the window never lost the focus to it).
void MDIForm1::unload()
{
    close();
}

QWidget* MDIForm1::container()
{
    return this;
}

// A child window that fails to close is left as it is.
void MDIForm1::closeChildWindows()
{
    skipFailure([&] { ModDocumenti::ChiudiFinestre(this); });
}

// A closed child may stay listed until it is deleted; it is hidden.
QWidget* MDIForm1::shownChildWindow()
{
    if (QMdiSubWindow* active = mdiArea->activeSubWindow(); active && !active->isHidden())
        return active->widget();
    const QList<QMdiSubWindow*> backToFront = mdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto child = backToFront.rbegin(); child != backToFront.rend(); ++child)
        if (!(*child)->isHidden())
            return (*child)->widget();
    return nullptr;
}

void MDIForm1::Show()
{
    show();
    activateWindow();
    MDIForm_Activate();
}

// "<exe>: programma per la gestione dei documenti - Database attivo: <path>",
// and the user once somebody has logged in.
void MDIForm1::setCaption()
{
    QString caption = os::exeName() + QStringLiteral(": programma per la gestione dei documenti - Database attivo: ")
                      + ModIni::PathDb;
    if (!ModGlobali::LoginUtente.isEmpty())
        caption += QStringLiteral(" - User: ") + ModGlobali::LoginUtente;
    setWindowTitle(caption);
}

// ---- Windows reached by name ------------------------------------------------

// A kept window is loaded hidden at its first use, tagged with its own name,
// and lives until the main window closes. Being one of the main window's own
// windows, it counts among the windows loaded while no child window is open.
QWidget* MDIForm1::keptWindow(QPointer<QWidget>& slot, const QString& name)
{
    if (slot || unloaded_)
        return slot;
    QWidget* window = WindowRegistry::create(name, this);
    if (window) {
        Forms::add(window);
        Forms::setTag(window, name);
        window->hide();
        ++ModGlobali::NumFormBase;
        slot = window;
    }
    return window;
}

// A modal tool window: a new instance, shown modally, unloaded when it closes.
void MDIForm1::showModalWindow(const QString& name)
{
    std::unique_ptr<QWidget> window(WindowRegistry::create(name, this));
    if (window)
        ui::current().showModal(*window);
}

// ---- Openers ---------------------------------------------------------------

void MDIForm1::CaricaGuida(long contextId)
{
    guarded(QStringLiteral("MDIForm1_CaricaGuida"), [&] { ModGuida::Guida.HelpContext(contextId, QString()); });
}

QString MDIForm1::CaricaInfoSetup(const QString& titolo, const QString& info, const QString& ricorda)
{
    QString answer;
    guarded(QStringLiteral("MDIForm1_CaricaInfoSetup"), [&] {
        frmInfoSetup page(this);
        page.setTitolo(titolo);
        page.setInfo(info);
        page.setRicorda(ricorda);
        ui::current().showModal(page);
        answer = page.Text1->text();
    });
    return answer;
}

QString MDIForm1::CaricaChangeDir(const QString& drive, const QString& folder)
{
    QString chosen;
    guarded(QStringLiteral("MDIForm1_CaricaChangeDir"), [&] {
        frmChangeDir chooser(this);
        const bool driveSet = skipFailure([&] { chooser.Drive1->setDrive(drive); });
        const bool folderSet = skipFailure([&] { chooser.Dir1->setPath(folder); });
        if (!driveSet || !folderSet) {
            const QString programFolder = os::programFolder();
            chooser.Drive1->setDrive(programFolder);
            chooser.Dir1->setPath(programFolder);
        }
        ui::current().showModal(chooser);
        chosen = chooser.Text1->text();
    }, TailForm::B);
    return chosen;
}

void MDIForm1::CaricaNextNumber(bool primoAvvio)
{
    guarded(QStringLiteral("MDIForm1_CaricaNextNumber"), [&] {
        if (primoAvvio) {
            const QString info = QStringLiteral("E' stato creato l'anno contabile ")
                                 + QString::number(vb::Year(vb::Today())) + QStringLiteral(".") + vb::vbCrLf
                                 + QStringLiteral("Nella prossima finestra potrai impostare il numero iniziale per "
                                                  "ciascun tipo di documento.")
                                 + vb::vbCrLf
                                 + QStringLiteral("Potrai inoltre creare nuovi anni contabili in base alle tue "
                                                  "esigenze.");
            const QString ricorda = QStringLiteral("Suggerimento:") + vb::vbCrLf
                                    + QStringLiteral("Per accedere nuovamente alla finestra della numerazione e di "
                                                     "creazione di anni contabili")
                                    + QStringLiteral(" seleziona dal menù:") + vb::vbCrLf
                                    + QStringLiteral("Strumenti --> Crea anno...");
            if (CaricaInfoSetup(QStringLiteral("Crea anno contabile"), info, ricorda) == QLatin1String("annulla"))
                return;
        }
        showModalWindow(QStringLiteral("frmNumAnni"));
    });
}

void MDIForm1::CaricaIntestazione(bool primoAvvio)
{
    guarded(QStringLiteral("MDIForm1_CaricaIntestazione"), [&] {
        if (primoAvvio) {
            const QString info = QStringLiteral("Nella prossima finestra potrai inserire il logo e l'intestazione da")
                                 + QStringLiteral(" utilizzare nelle stampe dei documenti.");
            const QString ricorda = QStringLiteral("Suggerimento:") + vb::vbCrLf
                                    + QStringLiteral("Per accedere nuovamente ai dati dell'intestazione")
                                    + QStringLiteral(" seleziona dal menù:") + vb::vbCrLf
                                    + QStringLiteral("Strumenti --> Intestazione report...");
            if (CaricaInfoSetup(QStringLiteral("Intestazione dei documenti"), info, ricorda)
                == QLatin1String("annulla"))
                return;
        }
        showModalWindow(QStringLiteral("frmIntestazReport"));
    });
}

void MDIForm1::CaricaInfoProgramma()
{
    guarded(QStringLiteral("MDIForm1_CaricaInfoProgramma"), [&] {
        frmInfoProgramma window(this);
        ui::current().showModal(window);
    }, TailForm::B);
}

void MDIForm1::CaricaInfoNarb()
{
    guarded(QStringLiteral("MDIForm1_CaricaInfoNarb"), [&] {
        frmNarb window(this);
        ui::current().showModal(window);
    }, TailForm::B);
}

// Users who may only view and print never change the settings or maintain
// the database, whatever state the menu is in.
void MDIForm1::mnuStrumentiImpostazioni_Click()
{
    guarded(QStringLiteral("MDIForm1_mnuStrumentiImpostazioni_Click"), [&] {
        if (!maintenance::maintenanceAllowed())
            return;
        frmImpostazioni window(this);
        ui::current().showModal(window);
    });
}

void MDIForm1::mnuStrumentiManutenzione_Click()
{
    guarded(QStringLiteral("MDIForm1_mnuStrumentiManutenzione_Click"), [&] {
        if (!maintenance::maintenanceAllowed())
            return;
        frmUtilityDb window(this);
        ui::current().showModal(window);
    });
}

// ---- Menus -----------------------------------------------------------------

void MDIForm1::ImpostaMenu(QWidget* window)
{
    ModMenu::ImpostaMenu(window ? window : this);
}

void MDIForm1::ImpostaMenuDopoChiusura(QWidget* chiusa)
{
    ModMenu::DopoChiusura(chiusa);
}

QMenu* MDIForm1::menu(const QString& name)
{
    return menus_.menu(name);
}

QAction* MDIForm1::menuItem(const QString& name)
{
    return menus_.item(name);
}

void MDIForm1::setToolbarButtonEnabled(const QString& key, bool enabled)
{
    Toolbar1->button(key).setEnabled(enabled);
}
