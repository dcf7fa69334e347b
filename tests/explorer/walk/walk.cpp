#include "explorer/walk/walk.h"

#include "explorer/walk/hand.h"
#include "explorer/walk/inputs.h"
#include "explorer/walk/plans.h"
#include "explorer/walk/rules.h"
#include "explorer/walk/seeddata.h"

#include "core/globals.h"
#include "core/numberingsetup.h"
#include "core/programconnection.h"
#include "core/programstate.h"
#include "core/writecheck.h"
#include "core/workingmode.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/menus.h"
#include "mainwindow/windowregistry.h"
#include "platform/os/folders.h"
#include "platform/os/settings.h"
#include "platform/ui/ui.h"
#include "platform/vb/date.h"
#include "platform/vb/error.h"
#include "platform/widgets/filelists.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/toolbar.h"
#include "startup/firstrunpages.h"
#include "startup/settingsload.h"
#include "support/testpaths.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDebug>
#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace explorer {

void Reach::add(const Reach& other)
{
    commandsSeen.unite(other.commandsSeen);
    commandsUsed.unite(other.commandsUsed);
    windowsEntered.unite(other.windowsEntered);
    buttonsSeen.unite(other.buttonsSeen);
    buttonsUsed.unite(other.buttonsUsed);
    boxesSeen.unite(other.boxesSeen);
    boxesTyped.unite(other.boxesTyped);
    questionsAnswered.unite(other.questionsAnswered);
    plansCompleted.unite(other.plansCompleted);
}

namespace {

qsizetype countOf(const QStringList& all, const QSet<QString>& reached)
{
    QSet<QString> commands(all.begin(), all.end());
    return commands.intersect(reached).size();
}

} // namespace

qsizetype Reach::commandsUsedOf(const QStringList& all) const
{
    return countOf(all, commandsUsed);
}

qsizetype Reach::commandsSeenOf(const QStringList& all) const
{
    return countOf(all, commandsSeen);
}

namespace {

// The beginnings of every form of the program's failure box: the standard
// report, the older report that names the program and the error, the
// compaction's own and the clean-up settings'.
const QString FailureBoxes[] = {
    QStringLiteral("Si è verificato un errore inaspettato"),
    QStringLiteral("Programma: "),
    QStringLiteral("Errore durante il tentativo di compattazione"),
    QStringLiteral("Si è verificato un errore. Impossibile salvare"),
};
// The question whose Yes rebuilds the rate table.
const QString RebuildRatesQuestion = QStringLiteral("Esistono delle aliquote nella tabella che verranno cancellate");
// The line editor, and its rate box.
const QString LineEditor = QStringLiteral("frmDettaglio");
const QString LineEditorRateBox = QStringLiteral("cboAliquoteIVA");
const QString KeepFilesQuestion = QStringLiteral("Eliminare anche i file allegati");
// The commands left out: they end the program, and with it the walk.
const QString Quit = QStringLiteral("mnuFileEsci");
const QString QuitButton = QStringLiteral("Uscita");
// The questions whose Yes deletes attached files.
const QString DeleteFileQuestion = QStringLiteral("Eliminare il file allegato?");

// A step that runs longer than this is stopped as a failure: its popups and
// modal windows are closed.
constexpr qint64 StepLimitMs = 60000;

// The same box shown this many times in one step, or in this many steps
// running, is a box the user cannot get past.
constexpr int BoxRepeatsInAStep = 20;
constexpr int BoxStepsRunning = 15;

// One thing the user can do now: act does it as the user does, and tells
// whether it reached what it was for (a press that lands, keys that go to
// the box meant).
struct Action {
    enum class Kind { Command, Button, Box, Other };
    Action(QString label, std::function<bool()> act, QString reachKey = {}, Kind kind = Kind::Other)
        : label(std::move(label)), act(std::move(act)), reachKey(std::move(reachKey)), kind(kind)
    {
    }
    QString label;
    std::function<bool()> act;
    QString reachKey;   // what it adds to the reach (empty: nothing)
    Kind kind;
};

// The kinds of action, and how often a step picks each when it has any.
// A right click on a list's row (Context) opens the popup of its window.
enum class Category { Menu, Toolbar, Button, Label, Box, Choice, Row, Context, Popup, Window, Key };
constexpr std::pair<Category, int> Weights[] = {
    {Category::Menu, 20}, {Category::Toolbar, 10}, {Category::Button, 22}, {Category::Label, 4},
    {Category::Box, 18},  {Category::Choice, 5},   {Category::Row, 14},    {Category::Context, 6},
    {Category::Popup, 30}, {Category::Window, 5},  {Category::Key, 4},
};
// How often a step goes for what this walk has not tried yet, among the
// actions of the kind it chose, as a user finding his way around does.
constexpr int UntriedPercent = 50;

void flushEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The first line of a box's text, for the steps printed.
QString firstLine(const QString& text)
{
    QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (line.size() > 90)
        line = line.left(87) + QStringLiteral("...");
    return line;
}

QString answerName(int answer)
{
    switch (answer) {
    case ui::vbOK: return QStringLiteral("OK");
    case ui::vbCancel: return QStringLiteral("Annulla");
    case ui::vbAbort: return QStringLiteral("Interrompi");
    case ui::vbRetry: return QStringLiteral("Riprova");
    case ui::vbIgnore: return QStringLiteral("Ignora");
    case ui::vbYes: return QStringLiteral("Sì");
    case ui::vbNo: return QStringLiteral("No");
    default: return QString::number(answer);
    }
}

// A name for a control inside its window: the window's and its own object
// names, or its class and place among its siblings when it has none.
QString controlName(const QWidget* window, const QWidget* control)
{
    QString own = control->objectName();
    if (own.isEmpty()) {
        const QWidget* parent = control->parentWidget();
        own = QString::fromLatin1(control->metaObject()->className());
        if (parent) {
            const QString parentName = parent->objectName().isEmpty()
                                           ? QString::fromLatin1(parent->metaObject()->className())
                                           : parent->objectName();
            own = parentName + QLatin1Char('.') + own;
        }
    }
    return window->objectName() + QLatin1Char('/') + own;
}

// Controls that belong to another control's inside (a spin box's arrows, a
// tab bar's scroll buttons, a table's corner).
bool isInnerPart(const QWidget* control)
{
    if (control->objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QTabBar*>(p) || qobject_cast<const QScrollBar*>(p)
            || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QHeaderView*>(p))
            return true;
    return qobject_cast<const QScrollBar*>(control) != nullptr;
}

// Where the user selects the contact that the contact commands act on: a
// party editor's grid of addresses and contacts, and the contacts book's
// list (its first column the contact's RUBR_ID).
const QString PartyEditor = QStringLiteral("frmModAnag");
const QString ContactsBook = QStringLiteral("frmRubrAnag");

widgets::FlexGrid* contactGridOf(QWidget* window)
{
    if (window->objectName() == PartyEditor)
        return window->findChild<widgets::FlexGrid*>(QStringLiteral("fxgRec"));
    if (window->objectName() == ContactsBook)
        return window->findChild<widgets::FlexGrid*>(QStringLiteral("fxg"));
    return nullptr;
}

// The contacts a row of the window's grid selects.
QSet<QString> contactsSelectedBy(QWidget* window, widgets::FlexGrid* grid, int row)
{
    if (window->objectName() == ContactsBook) {
        const QString id = row > 0 && row < grid->rows() ? grid->textMatrix(row, 0) : QString();
        return id.isEmpty() ? QSet<QString>{} : QSet<QString>{id};
    }
    QStringList ids, codes;
    for (int r = 0; r < grid->rows(); ++r) {
        ids << grid->textMatrix(r, 0);
        codes << grid->textMatrix(r, 1);
    }
    return contactsSelectedAt(ids, codes, row);
}

// A party editor's contacts as its grid and contact editor hold them.
ContactRows contactRowsOf(QWidget* editor)
{
    ContactRows rows;
    widgets::FlexGrid* grid = contactGridOf(editor);
    if (!grid)
        return rows;
    for (int r = 1; r < grid->rows(); ++r) {
        const QString id = grid->textMatrix(r, 0);
        const QString code = grid->textMatrix(r, 1);
        if (id.isEmpty())
            continue;
        if (code.contains(QLatin1Char('R'))) {
            if (code.contains(QLatin1Char('E')))
                rows.addressesDeleted << id;
        } else if ((code.contains(QLatin1Char('A')) || code.contains(QLatin1Char('C'))) && !code.contains(QLatin1String("IC"))) {
            rows.codeById[id] = code;
        }
    }
    auto* frame = editor->findChild<QWidget*>(QStringLiteral("frTelefono"));
    auto* id = editor->findChild<QLineEdit*>(QStringLiteral("txtRubrID"));
    if (frame && id && !frame->isHidden())
        rows.editing = id->text();
    return rows;
}

// The rows a step presses with the mouse in a contacts grid select their
// contacts too (a double click opens the row it lands on), and so does the
// row the grid made current on the press (a separator pressed gives the row
// above it). A double click on the heading opens the row current then, the
// one the grid shows selected, which the step may have moved by bringing the
// window in front (the contacts book reloads there).
class ContactPresses : public QObject {
public:
    explicit ContactPresses(QSet<QString>& selected) : selected_(selected) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool release = event->type() == QEvent::MouseButtonRelease;
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick && !release)
            return false;
        auto* viewport = qobject_cast<QWidget*>(watched);
        widgets::FlexGrid* grid = nullptr;
        for (QWidget* w = viewport; w && !grid; w = w->parentWidget())
            grid = qobject_cast<widgets::FlexGrid*>(w);
        if (!grid)
            return false;
        const bool onCells = viewport == grid->view()->viewport();
        if (!onCells && event->type() != QEvent::MouseButtonDblClick)
            return false;
        for (QWidget* window = grid->parentWidget(); window; window = window->parentWidget())
            if (contactGridOf(window) == grid) {
                const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
                // A press past the rows, or on the heading, selects nothing.
                const int row = release || !onCells ? grid->row() : grid->view()->indexAt(at).row();
                if (row > 0)
                    selected_.unite(contactsSelectedBy(window, grid, row));
                break;
            }
        return false;
    }

private:
    QSet<QString>& selected_;
};

} // namespace

class Walk::Impl : public ui::Ui {
public:
    explicit Impl(unsigned seed) : seed_(seed), random_(seed) { start(); }
    ~Impl() override { stop(); }

    QString run(int steps, bool echo);
    void tourPlans() { plans_.tourEveryPlan(); }

    unsigned seed_;
    std::mt19937 random_;
    QStringList steps_;
    Reach reach_;
    QString setupFailure_;

private:
    // The program.
    void start();
    void stop();
    void setEnv(const char* name, const QString& value)
    {
        savedEnv_.emplace_back(name, qgetenv(name));
        qputenv(name, value.toUtf8());
    }

    // The steps.
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    void log(const QString& line)
    {
        steps_ << QString(depth_ * 2, QLatin1Char(' ')) + line;
        if (echo_)
            qInfo().noquote() << steps_.back();
    }
    // One step in scope (a modal window), or among the open windows when
    // scope is null. False when there was nothing to do.
    bool step(QWidget* scope);
    std::map<Category, std::vector<Action>> actions(QWidget* scope);
    void addMainWindowCommands(std::map<Category, std::vector<Action>>& into);
    void addControls(QWidget* window, std::map<Category, std::vector<Action>>& into);
    void addPopup(QMenu* popup, std::map<Category, std::vector<Action>>& into);
    void addToolButton(QToolButton* face, const QString& label, const QString& key, Action::Kind kind,
                       Category category, std::map<Category, std::vector<Action>>& into);
    bool typeInto(QWidget* window, QWidget* box);
    // A row of view pressed: clicked, double-clicked or right-clicked at
    // random, or as asked.
    bool pressRow(QAbstractItemView* view, std::optional<hand::Press> asked = {});
    void perform(const Action& action);

    // The user's hand (hand.h) on the program's windows, shared with the
    // plans; what it does is told among the steps.
    bool bringForward(QWidget* control) { return user_.bringForward(control); }
    bool click(QWidget* control, hand::Press how = hand::Press::Click, std::optional<QPoint> at = {})
    {
        return user_.click(control, how, at);
    }
    // A main window's menu item chosen as a user does: through the menu bar,
    // or at times by its shortcut.
    bool chooseMenuItem(QAction* item);
    bool useDropDown(QToolButton* button, QAction* entry) { return user_.useDropDown(button, entry); }
    bool closeFrame(QMdiSubWindow* frame) { return user_.closeFrame(frame); }
    // A box shown: counted, and its repetition told as a failure.
    void countBox(const QString& text);
    void countBoxesAtStepEnd();
    // What must always hold now; each failure into problems_.
    void checkRules();
    void checkLineRates(const QString& file);
    // The party editors' contacts before a step, and the contacts the user
    // has selected for it; after it, those it acted on must be among them.
    using ContactEditors = std::vector<std::pair<QPointer<QWidget>, ContactRows>>;
    ContactEditors contactEditors() const;
    void noteSelectedContacts();
    void checkContactsActedOn(const ContactEditors& before);
    // The text of every line editor's rate box, to tell after a step whether
    // the user picked a rate in one.
    std::vector<std::pair<QPointer<QComboBox>, QString>> rateBoxes() const;
    void notePickedRates(const std::vector<std::pair<QPointer<QComboBox>, QString>>& before);
    QSet<QString> filesAlreadyIn(const QString& base) const;
    void keepInsideWalkFolder(const widgets::DirListBox& folders, std::vector<QModelIndex>& cells) const;
    // A step that ran past its limit: its popups and modal windows closed.
    void stopOverrunStep();

    // Every window saved where it can be, then closed with Yes or No.
    void saveAndCloseAll();
    QString failure(int step) const;

    // The window system gives the main window the focus back whenever no
    // other window of the program is in front (at the start, after a modal
    // window): clicks in its child windows then bring them forward.
    void activateMainWindow()
    {
        if (main_ && QApplication::activeWindow() != main_ && main_->windowHandle()) {
            main_->windowHandle()->requestActivate();
            static_cast<void>(QTest::qWaitFor([this] { return !main_ || QApplication::activeWindow() == main_; }, 1000));
        }
    }

    // The ui seam, answered from the same stream.
    int message(const ui::Message& box) override;
    QString input(const ui::Input& box) override;
    int showModal(QWidget& window) override;
    QString chooseFile(const ui::FileChoice& choice) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    bool openWithDesktop(const QUrl& url) override;

    hand::User user_{[this](const QString& line) { log(line); }};
    Plans plans_{[this](int from, int to) { return pick(from, to); }, user_};
    QTemporaryDir dir_;
    FirstRunPages firstRunPages_;
    QString root_;
    QString database_;
    QString attachments_;
    ui::Ui* previousUi_ = nullptr;
    core::writecheck::ViolationHandler previousViolationHandler_;
    QPointer<MDIForm1> main_;
    std::vector<std::pair<const char*, QByteArray>> savedEnv_;
    QStringList problems_;
    // What this walk has tried: the reach's names, or the action's label
    // where it adds nothing to the reach.
    QSet<QString> tried_;
    QSet<QString> keptFiles_;
    // The walk's folder as the step began, and the attachments folder of the
    // last check: a folder the user makes the attachments folder may hold
    // files already, which are the user's.
    QSet<QString> filesBeforeStep_;
    QString attachmentsChecked_;
    bool echo_ = false;
    int depth_ = 0;
    bool closing_ = false;
    int closingAnswer_ = ui::vbNo;

    // The databases the walk has had open: the attachments folder is the
    // program's, and holds the files of each one's documents.
    QStringList databasesSeen_;
    // The files each incoming document had after the last step, in the
    // database and attachments folder named by ownedPlace_.
    std::map<long, QSet<QString>> ownedFiles_;
    QString ownedPlace_;
    bool filesDeleted_ = false;   // the user confirmed a deletion of files in this step

    // What the walk saw that the rules allow for: the rate table rebuilt in
    // this step.
    RuleAllowances allowances_;
    bool ratesRebuilt_ = false;
    // The stored lines' rates after the last step, in the database named by
    // lineRatesFile_; every rate the user could have picked so far; whether
    // the user picked a rate in a line editor since no document was open.
    LineRates lineRates_;
    QString lineRatesFile_;
    QSet<QString> knownRates_;
    bool ratePicked_ = false;
    QSet<QString> contactsSelected_;

    // The boxes shown in this step, by text, and the steps running in which
    // each was shown.
    std::map<QString, int> boxesThisStep_;
    std::map<QString, int> boxStepsRunning_;
    QSet<QString> boxesTold_;
    bool boxLoop_ = false;   // a box repeated without end: every question left the way out

    int stepNumber_ = 0;
    QElapsedTimer stepClock_;
    bool overrun_ = false;
    QTimer watchdog_;
};

void Walk::Impl::start()
{
    core::resetProgramState();
    previousUi_ = &ui::current();
    ui::setCurrent(this);
    // The check every test executable installs: a write around the one
    // door fails the walk, naming the statement and the change.
    previousViolationHandler_ = core::writecheck::violationHandler();
    core::writecheck::setViolationHandler([this](const core::writecheck::Violation& violation) {
        problems_ << QStringLiteral("write around the door: ") + violation.text();
    });
    // A step that does not end within its limit is stopped, from inside
    // whatever event loop it waits in.
    watchdog_.setInterval(1000);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] {
        if (!overrun_ && stepClock_.isValid() && stepClock_.elapsed() > StepLimitMs)
            stopOverrunStep();
    });
    // The start's own windows (the database chooser), as the executable
    // installs them.
    startup::setFirstRunWindows(&firstRunPages_);
    if (!dir_.isValid()) {
        setupFailure_ = QStringLiteral("no temporary folder");
        return;
    }
    root_ = QDir(dir_.path()).canonicalPath();
    setEnv("LORVO_HOME", root_ + QStringLiteral("/home"));
    os::setSettingsFolder(root_ + QStringLiteral("/settings"));
    os::setResourceFolder(testpaths::resourceFolder());
    QDir().mkpath(root_ + QStringLiteral("/home"));
    QDir().mkpath(root_ + QStringLiteral("/campioni"));
    QDir().mkpath(root_ + QStringLiteral("/vuota"));
    // Files a chooser may be answered with: a picture, a PDF, a text that
    // calls itself a database.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(root_ + QStringLiteral("/campioni/logo.png"));
    for (const auto& [name, bytes] : {std::pair{"documento.pdf", "%PDF-1.4\n%%EOF\n"},
                                      std::pair{"falso.mdb", "non un database"}}) {
        QFile file(root_ + QStringLiteral("/campioni/") + QString::fromLatin1(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    database_ = root_ + QStringLiteral("/lorvo.mdb");
    if (!QFile::copy(testpaths::resourceFolder() + QStringLiteral("/dbstruttura"), database_)) {
        setupFailure_ = QStringLiteral("template database missing");
        return;
    }
    QFile::setPermissions(database_, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    if (!seedDatabase(database_, &error)) {
        setupFailure_ = QStringLiteral("seed failed: ") + error;
        return;
    }
    attachments_ = root_ + QStringLiteral("/allegati");
    if (!seedAttachment(attachments_)) {
        setupFailure_ = QStringLiteral("attached file not written");
        return;
    }

    // As the start leaves the program: today 12/03/2011, the database open,
    // its settings row read, a user of the highest level logged in.
    vb::setClock([] { return QDateTime(QDate(SeedYear, 3, 12), QTime(10, 0)); });
    ModIni::PathDb = database_;
    core::openProgramConnection();
    ModGlobali::LivelloUtente = 3;
    ModGlobali::OperazioneCorrente.clear();
    main_ = &MDIForm1::Load();
    ModApertura::ModDatabase();
    ModApertura::CaricaGlobali();
    ModGlobali::SALVA_IMPO_FORM = false;
    ModGlobali::DirFileAllegati = attachments_;
    databasesSeen_ << database_;
    activateMainWindow();
    flushEvents();
    if (!problems_.isEmpty())
        setupFailure_ = QStringLiteral("start: ") + problems_.join(QLatin1String("; "));
}

void Walk::Impl::stop()
{
    closing_ = true;
    closingAnswer_ = ui::vbNo;
    if (main_) {
        for (QMdiSubWindow* frame : main_->mdiArea->subWindowList())
            frame->setAttribute(Qt::WA_DeleteOnClose);
        MDIForm1::Unload();
    }
    flushEvents();
    for (QWidget* window : Forms::loaded()) {
        Forms::remove(window);
        delete window;
    }
    flushEvents();
    core::closeProgramConnection();
    ModIni::PathDb.clear();
    watchdog_.stop();
    core::writecheck::setViolationHandler(previousViolationHandler_);
    ui::setCurrent(previousUi_);
    startup::setFirstRunWindows(nullptr);
    os::setResourceFolder({});
    os::setSettingsFolder({});
    for (auto it = savedEnv_.rbegin(); it != savedEnv_.rend(); ++it) {
        if (it->second.isNull())
            qunsetenv(it->first);
        else
            qputenv(it->first, it->second);
    }
    vb::setClock({});
    core::resetProgramState();
}

bool Walk::Impl::chooseMenuItem(QAction* item)
{
    if (hand::menuPath(item).isEmpty())
        return false;
    if (!item->shortcut().isEmpty() && chance(30))
        return user_.pressShortcut(item);
    return user_.chooseMenuItem(item);
}

// The menu items and toolbar buttons of the main window that stand enabled.
void Walk::Impl::addMainWindowCommands(std::map<Category, std::vector<Action>>& into)
{
    for (const QString& name : main_->menus().names()) {
        QAction* item = main_->menus().item(name);
        if (!item || item->isSeparator() || item->menu() || name == Quit || !hand::reachable(item))
            continue;
        reach_.commandsSeen << name;
        QPointer<QAction> guard(item);
        into[Category::Menu].push_back({QStringLiteral("menu ") + name,
                                        [this, guard] { return guard && chooseMenuItem(guard); }, name,
                                        Action::Kind::Command});
    }
    widgets::Toolbar* bar = main_->Toolbar1;
    if (!bar || !bar->isVisible())
        return;
    for (int i = 1; i <= bar->buttonCount(); ++i) {
        widgets::Button& button = bar->button(i);
        QToolButton* face = button.toolButton();
        if (!face || !face->isVisible() || !face->isEnabled() || button.key() == QuitButton)
            continue;
        const QString key = QStringLiteral("Toolbar1/") + button.key();
        reach_.commandsSeen << key;
        addToolButton(face, QStringLiteral("toolbar ") + button.key(), key, Action::Kind::Command, Category::Toolbar, into);
    }
}

// A tool button: pressed on its face; one with a drop-down menu also used
// through its arrow, for each enabled entry of the menu and to close it.
void Walk::Impl::addToolButton(QToolButton* face, const QString& label, const QString& key, Action::Kind kind,
                               Category category, std::map<Category, std::vector<Action>>& into)
{
    QPointer<QToolButton> guard(face);
    QMenu* menu = face->menu();
    const bool arrowOnly = menu && face->popupMode() == QToolButton::InstantPopup;
    if (!arrowOnly)
        into[category].push_back({label, [this, guard] { return guard && user_.pressButton(guard); }, key, kind});
    if (!menu)
        return;
    for (QAction* entry : menu->actions()) {
        if (entry->isSeparator() || !entry->isEnabled() || !entry->isVisible())
            continue;
        QString entryKey = key;
        if (kind == Action::Kind::Command) {
            QString entryName = entry->text();
            if (auto* bar = qobject_cast<widgets::Toolbar*>(face->parentWidget()))
                for (int i = 1; i <= bar->buttonCount(); ++i)
                    if (bar->button(i).toolButton() == face)
                        for (int m = 1; m <= bar->button(i).buttonMenuCount(); ++m)
                            if (bar->button(i).buttonMenu(m).action() == entry)
                                entryName = bar->button(i).buttonMenu(m).key();
            entryKey = key + QLatin1Char('/') + entryName;
            reach_.commandsSeen << entryKey;
        }
        QPointer<QAction> action(entry);
        into[category].push_back({label + QLatin1Char('>') + entry->text(),
                                  [this, guard, action] { return guard && action && useDropDown(guard, action); },
                                  entryKey, kind});
    }
    into[category].push_back({label + QStringLiteral(" menu opened and closed"),
                              [this, guard] { return guard && useDropDown(guard, nullptr); }});
}

namespace {

// The window system's menu of a child window (opened at the far left of its
// title) moves or sizes the window by the arrow keys until Enter; on the
// offscreen screen that grab never lets the next press through, so the walk
// leaves these two items to the user's hand.
bool movesOrSizesByKeys(const QMenu* popup, const QAction* item)
{
    const auto* frame = qobject_cast<const QMdiSubWindow*>(popup->parentWidget());
    if (!frame || frame->systemMenu() != popup)
        return false;
    const QString text = QString(item->text()).remove(QLatin1Char('&'));
    return text == QLatin1String("Move") || text == QLatin1String("Size");
}

} // namespace

void Walk::Impl::addPopup(QMenu* popup, std::map<Category, std::vector<Action>>& into)
{
    QPointer<QMenu> menu(popup);
    for (QAction* item : popup->actions()) {
        if (item->isSeparator() || !item->isVisible() || !item->isEnabled() || movesOrSizesByKeys(popup, item))
            continue;
        QPointer<QAction> guard(item);
        const QString name = item->objectName().isEmpty() ? item->text() : item->objectName();
        if (QPointer<QMenu> sub = item->menu()) {
            // A submenu opens when its item is pressed; the next step
            // chooses in it.
            into[Category::Popup].push_back({QStringLiteral("popup submenu ") + name, [this, menu, guard, sub] {
                                                 if (!menu || !guard || !hand::press(menu, menu->actionGeometry(guard).center()))
                                                     return false;
                                                 if (!hand::waitFor([&] { return !sub || sub->isVisible(); }) || !sub) {
                                                     log(QStringLiteral("  (the submenu does not open)"));
                                                     return false;
                                                 }
                                                 return true;
                                             }});
            continue;
        }
        into[Category::Popup].push_back({QStringLiteral("popup ") + name,
                                         [menu, guard] {
                                             return menu && guard
                                                    && hand::press(menu, menu->actionGeometry(guard).center());
                                         },
                                         name, Action::Kind::Command});
    }
    into[Category::Popup].push_back({QStringLiteral("popup closed with Escape"), [menu] {
                                         if (menu)
                                             hand::key(Qt::Key_Escape);
                                         return true;
                                     }});
}

bool Walk::Impl::typeInto(QWidget* window, QWidget* box)
{
    const std::vector<HostileInput>& inputs = hostileInputs();
    const HostileInput& input = inputs[size_t(pick(0, int(inputs.size()) - 1))];
    const bool paste = chance(30);
    const int finish = pick(0, 2);   // stay, Tab, Enter
    QPointer<QWidget> target(box);
    log(QStringLiteral("%1 %2 into %3%4")
            .arg(paste ? QStringLiteral("paste") : QStringLiteral("type"), QString::fromLatin1(input.what),
                 controlName(window, box),
                 finish == 1 ? QStringLiteral(", then Tab") : finish == 2 ? QStringLiteral(", then Enter") : QString()));
    // The user clicks into the box; the keys then go wherever the focus is.
    if (!click(box))
        return false;
    const bool inBox = target && user_.keysGoTo(target);
    hand::key(Qt::Key_A, Qt::ControlModifier);
    if (paste) {
        QApplication::clipboard()->setText(input.text);
        hand::key(Qt::Key_V, Qt::ControlModifier);
    } else {
        QString typed = input.text;
        typed.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        hand::type(typed);
    }
    if (finish == 1)
        hand::key(Qt::Key_Tab);
    else if (finish == 2)
        hand::key(Qt::Key_Return);
    return inBox;
}

void Walk::Impl::addControls(QWidget* window, std::map<Category, std::vector<Action>>& into)
{
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (!control->isVisible() || !control->isEnabled())
            continue;
        QPointer<QWidget> guard(control);
        QPointer<QWidget> owner(window);
        const QString name = controlName(window, control);
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            if (isInnerPart(control))
                continue;
            reach_.buttonsSeen << name;
            if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->menu()) {
                addToolButton(tool, QStringLiteral("button ") + name, name, Action::Kind::Button, Category::Button, into);
                continue;
            }
            into[Category::Button].push_back(
                {QStringLiteral("button ") + name, [this, guard] { return click(guard); }, name, Action::Kind::Button});
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            if (label->text().isEmpty() || isInnerPart(control))
                continue;
            into[Category::Label].push_back({QStringLiteral("label ") + name + QStringLiteral(" \"") +
                                                 firstLine(label->text()) + QLatin1Char('"'),
                                             [this, guard] { return click(guard); }});
            continue;
        }
        QWidget* box = nullptr;
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            if (edit->isReadOnly())
                continue;
            // Keys go to the spin box or combo box the line belongs to.
            box = edit;
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                box = spin->isReadOnly() ? nullptr : spin;
            else if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget()))
                box = combo;
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
            box = plain->isReadOnly() ? nullptr : plain;
        } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
            box = rich->isReadOnly() ? nullptr : rich;
        }
        if (box) {
            const QString boxName = controlName(window, box);
            reach_.boxesSeen << boxName;
            QPointer<QWidget> boxGuard(box);
            into[Category::Box].push_back({QStringLiteral("box ") + boxName,
                                           [this, owner, boxGuard] { return owner && boxGuard && typeInto(owner, boxGuard); },
                                           boxName, Action::Kind::Box});
            continue;
        }
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // The other volumes of the machine are not the walk's to write.
            if (combo->isEditable() || combo->count() == 0 || qobject_cast<widgets::DriveListBox*>(combo))
                continue;
            reach_.boxesSeen << name;
            into[Category::Choice].push_back({QStringLiteral("choice ") + name,
                                              [this, guard] {
                                                  const bool down = chance(70);
                                                  const int times = pick(1, 3);
                                                  const bool take = chance(85);
                                                  log(QStringLiteral("  clicked, then %1 x%2, %3")
                                                          .arg(down ? "Down" : "Up")
                                                          .arg(times)
                                                          .arg(take ? "Enter" : "Escape"));
                                                  if (!click(guard))
                                                      return false;
                                                  for (int i = 0; i < times; ++i)
                                                      hand::key(down ? Qt::Key_Down : Qt::Key_Up);
                                                  hand::key(take ? Qt::Key_Return : Qt::Key_Escape);
                                                  return true;
                                              },
                                              name, Action::Kind::Box});
            continue;
        }
        if (auto* tabs = qobject_cast<QTabBar*>(control)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                    continue;
                QPointer<QTabBar> bar(tabs);
                into[Category::Label].push_back({QStringLiteral("tab ") + name + QLatin1Char(' ') + tabs->tabText(i),
                                                 [this, bar, i] {
                                                     return bar && click(bar, hand::Press::Click, bar->tabRect(i).center());
                                                 }});
            }
            continue;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
            if (!view->model() || view->model()->rowCount(view->rootIndex()) == 0)
                continue;
            QPointer<QAbstractItemView> viewGuard(view);
            into[Category::Row].push_back({QStringLiteral("rows of ") + name, [this, viewGuard] {
                                               return viewGuard && pressRow(viewGuard);
                                           }});
            into[Category::Context].push_back({QStringLiteral("right-click on the rows of ") + name, [this, viewGuard] {
                                                   return viewGuard && pressRow(viewGuard, hand::Press::RightClick);
                                               }});
        }
    }
}

// A row of view pressed where it shows: first, at times, the list scrolled a
// page on by a click in its scroll bar's groove.
bool Walk::Impl::pressRow(QAbstractItemView* view, std::optional<hand::Press> asked)
{
    QPointer<QAbstractItemView> guard(view);
    QScrollBar* bar = view->verticalScrollBar();
    if (bar && bar->isVisible() && bar->maximum() > bar->minimum() && chance(30)) {
        const bool forward = chance(70);
        log(QStringLiteral("  the list scrolled a page %1").arg(forward ? "down" : "up"));
        user_.scrollAPage(bar, forward);
        flushEvents();
        if (!guard)
            return false;
    }
    QAbstractItemModel* model = view->model();
    if (!model)
        return false;
    const QModelIndex root = view->rootIndex();
    auto* table = qobject_cast<QTableView*>(view);
    auto* tree = qobject_cast<QTreeView*>(view);
    const QRect shown = view->viewport()->rect();
    std::vector<QModelIndex> cells;
    for (int row = 0; row < std::min(model->rowCount(root), 400); ++row)
        for (int column = 0; column < model->columnCount(root); ++column) {
            if ((table && table->isColumnHidden(column)) || (tree && tree->isColumnHidden(column)))
                continue;
            const QModelIndex index = model->index(row, column, root);
            if (shown.contains(view->visualRect(index).center()))
                cells.push_back(index);
        }
    if (auto* folders = qobject_cast<widgets::DirListBox*>(view))
        keepInsideWalkFolder(*folders, cells);
    if (cells.empty()) {
        log(QStringLiteral("  (no row shows)"));
        return false;
    }
    const QModelIndex index = cells[size_t(pick(0, int(cells.size()) - 1))];
    hand::Press press = hand::Press::RightClick;
    if (asked) {
        press = *asked;
    } else {
        const int how = pick(1, 100);
        press = how <= 60 ? hand::Press::Click : how <= 85 ? hand::Press::DoubleClick : hand::Press::RightClick;
    }
    const char* what = press == hand::Press::Click ? "click" : press == hand::Press::DoubleClick ? "double-click" : "right-click";
    log(QStringLiteral("  %1 on row %2 column %3").arg(what).arg(index.row()).arg(index.column()));
    return click(view->viewport(), press, view->visualRect(index).center());
}

// The folder list's rows that lead outside the walk's own folder are left
// alone: the walk runs with the rights of whoever started it, and a folder
// made or chosen there would be written on the machine itself.
void Walk::Impl::keepInsideWalkFolder(const widgets::DirListBox& folders, std::vector<QModelIndex>& cells) const
{
    // Row r shows list(r - ancestors): the ancestors first, then the folders
    // inside the current one.
    const int ancestors = folders.count() - folders.listCount();
    const auto inside = [this](const QString& folder) {
        const QString clean = QDir::cleanPath(folder);
        return clean == root_ || clean.startsWith(root_ + QLatin1Char('/'));
    };
    std::erase_if(cells, [&](const QModelIndex& index) { return !inside(folders.list(index.row() - ancestors)); });
}

std::map<Category, std::vector<Action>> Walk::Impl::actions(QWidget* scope)
{
    std::map<Category, std::vector<Action>> into;
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        addPopup(popup, into);
        return into;
    }
    if (scope) {
        addControls(scope, into);
        QPointer<QWidget> window(scope);
        // Its title bar is the window system's: its close button closes it.
        into[Category::Window].push_back({QStringLiteral("close ") + scope->objectName(), [window] {
                                              if (window)
                                                  window->close();
                                              return true;
                                          }});
    } else {
        addMainWindowCommands(into);
        const QList<QMdiSubWindow*> frames = main_->mdiArea->subWindowList();
        for (QMdiSubWindow* frame : frames) {
            QWidget* window = frame->widget();
            if (!frame->isVisible() || !window)
                continue;
            reach_.windowsEntered << window->objectName();
            QPointer<QMdiSubWindow> guard(frame);
            const QString name = window->objectName();
            if (frame->isMinimized()) {
                // Only its title shows: a double click on it restores it.
                into[Category::Window].push_back({QStringLiteral("restore ") + name, [this, guard] {
                                                      const QRect title = hand::titleBar(guard);
                                                      return guard && !title.isEmpty()
                                                             && click(guard, hand::Press::DoubleClick,
                                                                      QPoint(title.width() / 3, title.center().y()));
                                                  }});
            } else if (frame == main_->mdiArea->activeSubWindow() || chance(50)) {
                addControls(window, into);
            }
            into[Category::Window].push_back({QStringLiteral("bring forward ") + name, [this, guard] {
                                                  return guard && guard->widget() && bringForward(guard->widget());
                                              }});
            into[Category::Window].push_back({QStringLiteral("close ") + name, [this, guard] {
                                                  return guard && closeFrame(guard);
                                              }});
        }
    }
    static const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_Escape, "Escape"}, {Qt::Key_Return, "Enter"}, {Qt::Key_Delete, "Delete"},
        {Qt::Key_Insert, "Insert"}, {Qt::Key_Tab, "Tab"},      {Qt::Key_F1, "F1"},
        {Qt::Key_Menu, "Menu"},
    };
    for (const auto& [key, name] : keys) {
        const Qt::Key pressed = key;
        into[Category::Key].push_back({QStringLiteral("key ") + QString::fromLatin1(name), [pressed] {
                                           hand::key(pressed);
                                           return true;
                                       }});
    }
    return into;
}

void Walk::Impl::perform(const Action& action)
{
    log(action.label);
    tried_ << (action.reachKey.isEmpty() ? action.label : action.reachKey);
    bool reached = false;
    try {
        reached = action.act();
    } catch (const vb::Error& error) {
        problems_ << QStringLiteral("error thrown out of the program: %1 %2").arg(error.number).arg(error.description);
    } catch (const std::exception& error) {
        problems_ << QStringLiteral("exception thrown out of the program: ") + QString::fromUtf8(error.what());
    }
    if (!reached)
        return;
    switch (action.kind) {
    case Action::Kind::Command: reach_.commandsUsed << action.reachKey; break;
    case Action::Kind::Button: reach_.buttonsUsed << action.reachKey; break;
    case Action::Kind::Box: reach_.boxesTyped << action.reachKey; break;
    case Action::Kind::Other: break;
    }
}

bool Walk::Impl::step(QWidget* scope)
{
    if (std::optional<PlanAction> planned = plans_.next(scope)) {
        perform({planned->label, planned->act, planned->reachKey, static_cast<Action::Kind>(planned->kind)});
        reach_.plansCompleted = plans_.completed();
        return true;
    }
    std::map<Category, std::vector<Action>> all = actions(scope);
    int total = 0;
    for (const auto& [category, weight] : Weights)
        if (!all[category].empty())
            total += weight;
    if (total == 0)
        return false;
    int at = pick(1, total);
    for (const auto& [category, weight] : Weights) {
        const std::vector<Action>& choices = all[category];
        if (choices.empty())
            continue;
        at -= weight;
        if (at <= 0) {
            std::vector<const Action*> untried;
            for (const Action& choice : choices)
                if (!tried_.contains(choice.reachKey.isEmpty() ? choice.label : choice.reachKey))
                    untried.push_back(&choice);
            if (!untried.empty() && chance(UntriedPercent))
                perform(*untried[size_t(pick(0, int(untried.size()) - 1))]);
            else
                perform(choices[size_t(pick(0, int(choices.size()) - 1))]);
            return true;
        }
    }
    return false;
}

// The files under base, relative to it, that were there before the step
// that made it the attachments folder.
QSet<QString> Walk::Impl::filesAlreadyIn(const QString& base) const
{
    QSet<QString> files;
    const QString clean = QDir(base).canonicalPath();
    if (clean.isEmpty())
        return files;
    const QString prefix = QDir(root_).relativeFilePath(clean) + QLatin1Char('/');
    if (clean == root_) {
        files = filesBeforeStep_;
    } else if (clean.startsWith(root_ + QLatin1Char('/'))) {
        for (const QString& file : filesBeforeStep_)
            if (file.startsWith(prefix))
                files.insert(file.mid(prefix.size()));
    }
    return files;
}

void Walk::Impl::checkRules()
{
    const QString file = ModIni::PathDb.isEmpty() ? database_ : ModIni::PathDb;
    if (!databasesSeen_.contains(file) && QFile::exists(file))
        databasesSeen_ << file;
    const QString base = ModGlobali::DirFileAllegati;
    if (base != attachmentsChecked_) {
        keptFiles_.unite(filesAlreadyIn(base));
        attachmentsChecked_ = base;
    }
    if (ratesRebuilt_) {
        const QString left = defaultRateNamingNothing(file);
        if (!left.isEmpty())
            allowances_.defaultRatesRebuiltAway << left;
        ratesRebuilt_ = false;
    }
    problems_ << brokenDataRules(file, allowances_);
    checkLineRates(file);
    problems_ << strayAttachments(databasesSeen_, base, keptFiles_);
    problems_ << misfoundAttachments(file, base);
    // A document's files go only with it, or when the user confirmed their
    // deletion; they may move with its key.
    const QString place = file + QLatin1Char('\n') + base;
    std::map<long, QSet<QString>> owned = attachmentsByDocument(file, base);
    if (place == ownedPlace_ && !filesDeleted_)
        problems_ << lostAttachments(ownedFiles_, owned);
    ownedFiles_ = std::move(owned);
    ownedPlace_ = place;
    filesDeleted_ = false;
    if (!main_)
        problems_ << QStringLiteral("the main window is gone");
}

// Each stored line keeps the rate it was saved with, or takes the one the
// user picked; a database the walk opens anew starts with the rates it holds.
void Walk::Impl::checkLineRates(const QString& file)
{
    knownRates_.unite(tableRates(file));
    LineRates now = storedLineRates(file);
    if (file == lineRatesFile_)
        problems_ << brokenLineRates(lineRates_, now, knownRates_, ratePicked_);
    else
        knownRates_.unite(now.all());
    lineRates_ = std::move(now);
    lineRatesFile_ = file;
}

std::vector<std::pair<QPointer<QComboBox>, QString>> Walk::Impl::rateBoxes() const
{
    std::vector<std::pair<QPointer<QComboBox>, QString>> boxes;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == LineEditor)
            for (QComboBox* box : widget->findChildren<QComboBox*>(LineEditorRateBox))
                boxes.emplace_back(box, box->currentText());
    return boxes;
}

// A rate box whose text the step changed is a rate the user picked (chosen,
// typed, or brought by an article or a line picked); the picks count until
// no document window or line editor is left, whose lines may still be saved.
void Walk::Impl::notePickedRates(const std::vector<std::pair<QPointer<QComboBox>, QString>>& before)
{
    for (const auto& [box, text] : before)
        if (box && box->currentText() != text)
            ratePicked_ = true;
    bool documentOpen = false;
    for (QWidget* widget : QApplication::allWidgets())
        documentOpen = documentOpen || widget->objectName() == LineEditor
                       || widget->objectName() == QLatin1String("FrmDocumento");
    if (!documentOpen)
        ratePicked_ = false;
}

Walk::Impl::ContactEditors Walk::Impl::contactEditors() const
{
    ContactEditors editors;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == PartyEditor)
            editors.emplace_back(widget, contactRowsOf(widget));
    return editors;
}

// A contact is selected by the current row of a grid the user sees, as the
// step starts.
void Walk::Impl::noteSelectedContacts()
{
    contactsSelected_.clear();
    for (QWidget* widget : QApplication::allWidgets())
        if (widgets::FlexGrid* grid = contactGridOf(widget); grid && !grid->isHidden())
            contactsSelected_.unite(contactsSelectedBy(widget, grid, grid->row()));
}

// A contact a step marked deleted, or opened for a change, is one the user
// selected.
void Walk::Impl::checkContactsActedOn(const ContactEditors& before)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() != PartyEditor)
            continue;
        ContactRows was;
        for (const auto& [editor, rows] : before)
            if (editor == widget)
                was = rows;
        problems_ << contactsActedOnUnselected(was, contactRowsOf(widget), contactsSelected_);
    }
}

void Walk::Impl::stopOverrunStep()
{
    overrun_ = true;
    problems_ << QStringLiteral("step %1 ran past %2 s: stopped").arg(stepNumber_).arg(StepLimitMs / 1000);
    log(QStringLiteral("-- the step runs past its limit: its popups and modal windows are closed"));
    closing_ = true;
    closingAnswer_ = ui::vbNo;
    for (int i = 0; i < 20; ++i) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            if (modal->isVisible())
                modal->hide();
        } else {
            break;
        }
    }
}

void Walk::Impl::saveAndCloseAll()
{
    closing_ = true;
    log(QStringLiteral("-- every window saved where it can be, then closed"));
    for (const QPointer<QMdiSubWindow>& frame : [&] {
             QList<QPointer<QMdiSubWindow>> frames;
             if (main_)
                 for (QMdiSubWindow* f : main_->mdiArea->subWindowList())
                     frames << f;
             return frames;
         }()) {
        // A kept window put away (hidden) is not there for the user.
        if (!frame || !main_ || !frame->widget() || frame->isHidden())
            continue;
        const QString name = frame->widget()->objectName();
        hand::closePopups();
        activateMainWindow();
        bringForward(frame->widget());
        flushEvents();
        QAction* save = main_ ? main_->menus().item(QStringLiteral("mnuFileSalva")) : nullptr;
        if (save && hand::reachable(save) && frame && main_->mdiArea->activeSubWindow() == frame) {
            closingAnswer_ = chance(50) ? ui::vbYes : ui::vbNo;
            QPointer<QAction> guard(save);
            perform({QStringLiteral("menu mnuFileSalva on ") + name, [this, guard] { return guard && chooseMenuItem(guard); }});
            flushEvents();
        }
        for (int attempt = 0; attempt < 2 && frame && frame->isVisible(); ++attempt) {
            closingAnswer_ = attempt == 0 && chance(50) ? ui::vbYes : ui::vbNo;
            perform({QStringLiteral("close %1 answering %2").arg(name, answerName(closingAnswer_)),
                     [this, frame] {
                         hand::closePopups();
                         activateMainWindow();
                         if (frame && !closeFrame(frame) && frame) {
                             log(QStringLiteral("  (closed by the window system)"));
                             frame->close();
                         }
                         return true;
                     }});
            flushEvents();
        }
        // A first click may only end a box's typing (a date it refuses is
        // told, and the click goes no further), as a user's does: the
        // window must be gone after the second.
        if (frame && frame->isVisible() && closingAnswer_ == ui::vbNo)
            problems_ << QStringLiteral("%1 stays open after closing it with No").arg(name);
    }
    closing_ = false;
}

void Walk::Impl::countBox(const QString& text)
{
    const int times = ++boxesThisStep_[text];
    if (times == BoxRepeatsInAStep && !boxesTold_.contains(text)) {
        boxesTold_ << text;
        boxLoop_ = true;
        problems_ << QStringLiteral("the box \"%1\" shown %2 times in one step").arg(firstLine(text)).arg(times);
    }
}

void Walk::Impl::countBoxesAtStepEnd()
{
    std::map<QString, int> running;
    for (const auto& [text, times] : boxesThisStep_) {
        const int steps = running[text] = (boxStepsRunning_.count(text) ? boxStepsRunning_[text] : 0) + 1;
        if (steps == BoxStepsRunning && !boxesTold_.contains(text)) {
            boxesTold_ << text;
            problems_ << QStringLiteral("the box \"%1\" shown in %2 steps running").arg(firstLine(text)).arg(steps);
        }
    }
    boxStepsRunning_ = std::move(running);
    boxesThisStep_.clear();
    boxLoop_ = false;
}

QString Walk::Impl::failure(int step) const
{
    QStringList text{QStringLiteral("seed %1, step %2: %3").arg(seed_).arg(step).arg(problems_.join(QLatin1String("\n  "))),
                     QStringLiteral("replay: explore --seed %1 --steps %2").arg(seed_).arg(step),
                     QStringLiteral("steps:")};
    text << steps_;
    return text.join(QLatin1Char('\n'));
}

QString Walk::Impl::run(int steps, bool echo)
{
    echo_ = echo;
    Progress& now = progress();
    now.seed = seed_;
    now.step = 0;
    if (!setupFailure_.isEmpty())
        return QStringLiteral("seed %1: the program did not start: %2").arg(seed_).arg(setupFailure_);
    checkRules();
    if (!problems_.isEmpty())
        return failure(0);
    watchdog_.start();
    for (int n = 1; n <= steps; ++n) {
        stepNumber_ = n;
        now.step = n;
        now.stepStarted = QDateTime::currentMSecsSinceEpoch();
        if (const StepObserver& observer = stepObserver())
            observer(seed_, n);
        log(QStringLiteral("%1.").arg(n));
        stepClock_.start();
        filesBeforeStep_ = filesUnder(root_);
        activateMainWindow();
        const auto rateBoxesBefore = rateBoxes();
        const ContactEditors contactsBefore = contactEditors();
        noteSelectedContacts();
        {
            const ContactPresses presses(contactsSelected_);
            if (!main_ || !step(nullptr))
                log(QStringLiteral("(nothing to do)"));
            flushEvents();
        }
        notePickedRates(rateBoxesBefore);
        checkContactsActedOn(contactsBefore);
        stepClock_.invalidate();
        countBoxesAtStepEnd();
        checkRules();
        if (!problems_.isEmpty()) {
            watchdog_.stop();
            return failure(n);
        }
    }
    stepNumber_ = steps + 1;
    now.step = steps + 1;
    now.stepStarted = QDateTime::currentMSecsSinceEpoch();
    stepClock_.start();
    saveAndCloseAll();
    stepClock_.invalidate();
    watchdog_.stop();
    checkRules();
    return problems_.isEmpty() ? QString() : failure(steps + 1);
}

int Walk::Impl::message(const ui::Message& box)
{
    countBox(box.text);
    plans_.sawBox(box.text);
    for (const QString& failureBox : FailureBoxes)
        if (box.text.startsWith(failureBox)) {
            problems_ << QStringLiteral("failure box: ") + QString(box.text).replace(QLatin1String("\r\n"), QLatin1String(" | "));
            break;
        }
    const QList<int> answers = ui::answersOf(box.style);
    int answer = answers.value(0, ui::vbOK);
    if (overrun_ || boxLoop_) {
        // A step stopped: every question is left the way out.
        for (int way : {ui::vbCancel, ui::vbNo, ui::vbOK, ui::vbAbort})
            if (answers.contains(way)) {
                answer = way;
                break;
            }
    } else if (closing_ && answers.contains(closingAnswer_))
        answer = closingAnswer_;
    else if (closing_ && answers.contains(ui::vbNo))
        answer = ui::vbNo;
    else if (const std::optional<int> planned = plans_.answer(box.text, answers))
        answer = *planned;
    else if (!answers.isEmpty())
        answer = answers[pick(0, int(answers.size()) - 1)];
    if (answers.size() > 1)
        reach_.questionsAnswered << firstLine(box.text);
    // The walk's own folder is told by its name inside: a walk repeats
    // itself in another folder.
    log(QStringLiteral("box \"%1\" -> %2").arg(firstLine(QString(box.text).replace(root_ + QLatin1Char('/'), QString())), answerName(answer)));
    // Files the user chose to keep are the user's from then on.
    if (box.text.contains(KeepFilesQuestion) && answer == ui::vbNo)
        keptFiles_.unite(filesUnder(ModGlobali::DirFileAllegati));
    if ((box.text.contains(KeepFilesQuestion) || box.text.contains(DeleteFileQuestion)) && answer == ui::vbYes)
        filesDeleted_ = true;
    if (box.text.contains(RebuildRatesQuestion) && answer == ui::vbYes)
        ratesRebuilt_ = true;
    return answer;
}

QString Walk::Impl::input(const ui::Input& box)
{
    QString text;
    if (const std::optional<QString> planned = plans_.typed(box.prompt)) {
        text = *planned;
    } else if (!chance(25)) {
        const std::vector<HostileInput>& inputs = hostileInputs();
        text = inputs[size_t(pick(0, int(inputs.size()) - 1))].text;
    }
    log(QStringLiteral("input \"%1\" -> \"%2\"").arg(firstLine(QString(box.prompt).replace(root_ + QLatin1Char('/'), QString())), firstLine(text)));
    return text;
}

int Walk::Impl::showModal(QWidget& window)
{
    const QString name = window.objectName().isEmpty() ? QString::fromLatin1(window.metaObject()->className())
                                                       : window.objectName();
    if (window.objectName().isEmpty())
        window.setObjectName(name);
    reach_.windowsEntered << name;
    plans_.sawWindow(name);
    log(QStringLiteral("modal %1 opens").arg(name));
    QPointer<QWidget> guard(&window);
    if (depth_ >= 3) {
        log(QStringLiteral("modal %1 closed at once").arg(name));
        return 0;
    }
    ++depth_;
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.activateWindow();
    if (window.isWindow())
        static_cast<void>(QTest::qWaitForWindowActive(&window, 1000));
    flushEvents();
    const int steps = closing_ ? 0 : pick(0, 8);
    for (int n = 0; (n < steps || (plans_.waitsIn(guard) && n < 40)) && guard && guard->isVisible() && !overrun_; ++n) {
        if (!step(guard))
            break;
        flushEvents();
    }
    if (guard && guard->isVisible()) {
        log(QStringLiteral("close box of %1").arg(name));
        guard->close();
        flushEvents();
    }
    // A window may stay open after a question it asked on closing; closed
    // again answering No to everything, it must go.
    if (guard && guard->isVisible()) {
        const bool wasClosing = closing_;
        const int wasAnswer = closingAnswer_;
        closing_ = true;
        closingAnswer_ = ui::vbNo;
        log(QStringLiteral("close box of %1 again, answering No").arg(name));
        guard->close();
        flushEvents();
        closing_ = wasClosing;
        closingAnswer_ = wasAnswer;
    }
    if (guard && guard->isVisible()) {
        problems_ << QStringLiteral("modal %1 does not close").arg(name);
        guard->hide();
    }
    if (guard)
        guard->setWindowModality(Qt::NonModal);
    --depth_;
    log(QStringLiteral("modal %1 ends").arg(name));
    auto* dialog = qobject_cast<QDialog*>(guard.data());
    return dialog ? dialog->result() : 0;
}

QString Walk::Impl::chooseFile(const ui::FileChoice& choice)
{
    QStringList options{QString()};
    if (choice.mode == ui::FileChoice::Mode::Open)
        options << root_ + QStringLiteral("/campioni/logo.png") << root_ + QStringLiteral("/campioni/documento.pdf")
                << root_ + QStringLiteral("/campioni/falso.mdb") << root_ + QStringLiteral("/campioni/manca.pdf");
    else
        options << root_ + QStringLiteral("/vuota/uscita.") + (choice.defaultExtension.isEmpty()
                                                                   ? QStringLiteral("txt")
                                                                   : choice.defaultExtension);
    const QString chosen = options[pick(0, int(options.size()) - 1)];
    log(QStringLiteral("file chooser \"%1\" -> \"%2\"").arg(choice.title, QDir(root_).relativeFilePath(chosen)));
    return chosen;
}

QString Walk::Impl::chooseFolder(const QString& title, const QString&)
{
    const QStringList options{QString(), root_ + QStringLiteral("/vuota"), attachments_};
    const QString chosen = options[pick(0, int(options.size()) - 1)];
    log(QStringLiteral("folder chooser \"%1\" -> \"%2\"").arg(title, chosen.isEmpty() ? chosen : QDir(root_).relativeFilePath(chosen)));
    return chosen;
}

bool Walk::Impl::openWithDesktop(const QUrl& url)
{
    log(QStringLiteral("opened with the desktop: ") + url.fileName());
    plans_.sawFile(url.toLocalFile());
    return true;
}

Progress& progress()
{
    static Progress now;
    return now;
}

namespace {
StepObserver& observerSlot()
{
    static StepObserver observer;
    return observer;
}
} // namespace

void setStepObserver(StepObserver observer)
{
    observerSlot() = std::move(observer);
}

const StepObserver& stepObserver()
{
    return observerSlot();
}

Walk::Walk(unsigned seed) : impl_(std::make_unique<Impl>(seed)) {}

Walk::~Walk() = default;

QString Walk::run(int steps, bool echo)
{
    return impl_->run(steps, echo);
}

void Walk::tourPlans()
{
    impl_->tourPlans();
}

const QStringList& Walk::steps() const
{
    return impl_->steps_;
}

const Reach& Walk::reach() const
{
    return impl_->reach_;
}

QString Walk::setupFailure() const
{
    return impl_->setupFailure_;
}

QStringList Walk::allCommands()
{
    QStringList commands;
    if (MDIForm1* main = MDIForm1::instance()) {
        for (const QString& name : main->menus().names()) {
            QAction* item = main->menus().item(name);
            if (item && !item->isSeparator() && !item->menu())
                commands << name;
        }
        if (main->Toolbar1)
            for (int i = 1; i <= main->Toolbar1->buttonCount(); ++i) {
                widgets::Button& button = main->Toolbar1->button(i);
                if (!button.toolButton())
                    continue;
                commands << QStringLiteral("Toolbar1/") + button.key();
                for (int m = 1; m <= button.buttonMenuCount(); ++m)
                    commands << QStringLiteral("Toolbar1/") + button.key() + QLatin1Char('/') + button.buttonMenu(m).key();
            }
    }
    return commands;
}

QStringList Walk::allWindows()
{
    return WindowRegistry::names();
}

} // namespace explorer
