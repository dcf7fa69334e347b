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
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QMenu>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QMenuBar>
#include <algorithm>
#include <cmath>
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


// The client area's own picture, drawn to the area's size (a picture of one
// size repeated over a larger area would show its seams): a lavender lightest
// at the top left that darkens towards the bottom right, with three pale
// sheets of paper overlapping on the right. The area shows it at the first
// paint, so it is drawn cheaply. The colour follows x/Width + y/Height only:
// every row is a stretch of one strip of the gradient, shifted by
// y*Width/Height pixels (to the nearest pixel, a shade the eye cannot tell).
// Each set of sheets that covers a stretch gives its own strip, the sheets
// laid on it in their order; a paint copies the exposed rows stretch by
// stretch from those strips straight onto the area, with no whole picture
// made in between (a window's worth of fresh memory cost the start more
// than the copy itself).
class AreaBackground {
public:
    explicit AreaBackground(const QSize& size) : size_(size)
    {
        if (size.isEmpty())
            return;
        const int width = size.width();
        const int height = size.height();
        QColor grey[Sheets];
        for (int i = 0; i < Sheets; ++i) {
            const QPoint topLeft(int(std::ceil((0.56 + 0.03 * i) * width)),
                                 int(std::ceil((0.22 + 0.04 * i) * height)));
            const QPoint bottomRight(int((0.80 + 0.03 * i) * width), int((0.74 + 0.04 * i) * height));
            sheet_[i] = QRect(topLeft, bottomRight);
            // Each sheet lets 55% of what is below show through its grey.
            const int shade = 248 - 6 * i;
            grey[i] = QColor(shade, shade, shade, 115);
        }
        // strips_[set]: the gradient under the sheets of the set (bit i:
        // sheet i). The colour is at its darkest from x/Width + y/Height =
        // 1.6 on. The gradient is worked out once, and the sheets laid on
        // copies of it.
        strips_[0] = QImage(2 * width, 1, QImage::Format_RGB32);
        {
            QPainter painter(&strips_[0]);
            QLinearGradient gradient(0, 0, 1.6 * width, 0);
            gradient.setColorAt(0, QColor(240, 235, 246));
            gradient.setColorAt(1, QColor(210, 201, 224));
            painter.fillRect(strips_[0].rect(), gradient);
        }
        for (int set = 1; set < (1 << Sheets); ++set) {
            strips_[set] = strips_[0].copy();
            QPainter painter(&strips_[set]);
            for (int i = 0; i < Sheets; ++i)
                if (set & (1 << i))
                    painter.fillRect(strips_[set].rect(), grey[i]);
        }
    }

    const QSize& size() const { return size_; }

    // Draws the part of the picture inside exposed.
    void draw(QPainter& painter, const QRect& exposed) const
    {
        const QRect area = exposed & QRect(QPoint(0, 0), size_);
        const int width = size_.width();
        const int height = size_.height();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const int shift = (y * width + height / 2) / height;
            // The stretches of the row: its ends and the edges of the sheets on it.
            int edges[2 + 2 * Sheets] = {0, width};
            int count = 2;
            const auto addEdge = [&](int x) {   // kept in order as they come
                int at = count++;
                for (; at > 0 && edges[at - 1] > x; --at)
                    edges[at] = edges[at - 1];
                edges[at] = x;
            };
            for (const QRect& r : sheet_)
                if (y >= r.top() && y <= r.bottom()) {
                    addEdge(r.left());
                    addEdge(r.right() + 1);
                }
            for (int e = 0; e + 1 < count; ++e) {
                const int from = std::max(edges[e], area.left());
                const int to = std::min(edges[e + 1], area.right() + 1);
                if (from >= to)
                    continue;
                int set = 0;
                for (int i = 0; i < Sheets; ++i)
                    if (sheet_[i].contains(from, y))
                        set |= 1 << i;
                painter.drawImage(QPoint(from, y), strips_[set], QRect(shift + from, 0, to - from, 1));
            }
        }
    }

private:
    static constexpr int Sheets = 3;
    QSize size_;
    QRect sheet_[Sheets];
    QImage strips_[1 << Sheets];
};

// Draws the picture on the area's viewport, the exposed part only, made
// again each time the area changes size. The area's own background stays
// empty: a picture set as the area's brush is filled in as a pattern, which
// on a whole window costs the start several times what a plain copy of the
// same pixels costs.
class AreaPicture : public QObject {
public:
    explicit AreaPicture(QMdiArea* area) : QObject(area), viewport_(area->viewport())
    {
        area->setBackground(Qt::NoBrush);
        viewport_->installEventFilter(this);
    }

protected:
    // The viewport is kept apart from the area: while the area is being
    // destroyed its viewport still sends events, and the area can no longer
    // be asked for it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != viewport_ || event->type() != QEvent::Paint)
            return false;
        // Drawn before the area paints its (empty) background and its windows' frames.
        if (!background_ || background_->size() != viewport_->size())
            background_ = std::make_unique<AreaBackground>(viewport_->size());
        QPainter painter(viewport_);
        background_->draw(painter, static_cast<QPaintEvent*>(event)->rect());
        return false;
    }

private:
    QWidget* viewport_;
    std::unique_ptr<AreaBackground> background_;
};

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
    setCentralWidget(mdiArea);
    imlToolbarIcons = new widgets::ImageList(this);
    imlToolbarIcons->setObjectName(QStringLiteral("imlToolbarIcons"));
    Toolbar1 = new widgets::Toolbar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setImageList(imlToolbarIcons);
    addToolBar(Toolbar1);
    new AreaPicture(mdiArea);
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

// The child windows close first; when one of them refuses, the program
// stays open. The kept windows go with the main window.
void MDIForm1::closeEvent(QCloseEvent* event)
{
    if (unloaded_) {
        event->accept();
        return;
    }
    mdiArea->closeAllSubWindows();
    // A closed child stays listed, hidden, until it is deleted.
    for (const QMdiSubWindow* child : mdiArea->subWindowList()) {
        if (!child->isHidden()) {
            event->ignore();
            return;
        }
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
