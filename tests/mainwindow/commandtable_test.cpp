// Every command of the main window, in one table: each item of its menus and
// popup menus and each button of its toolbar (and of the toolbar's button
// menus) is a row naming the state of the program in which the command is
// reachable and what it opens, says or changes there. The table is held
// against the menus and the toolbar as the program builds them, so that a
// command added without a row fails; and in every window the main window
// opens, each command enabled there acts or says why: none ends in the
// report of an unexpected error.

#include "hubsandbox.h"

#include "core/childwindows.h"
#include "core/frmGuida.h"
#include "core/numberingsetup.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "startup/firstrunpages.h"
#include "startup/settingsload.h"
#include "mainwindow/menus.h"
#include "payments/instalments.h"
#include "platform/ui/ui.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/toolbar.h"
#include "support/seeding.h"
#include "explorer/walk/hand.h"

#include <QAbstractButton>
#include <QAction>
#include <QFocusEvent>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// A user who leaves every box as it can: Cancel where it is offered, else
// No, else the first button; nothing typed in an input box or chosen in a
// chooser; every modal window closed at once. Closing the windows at the end
// of a step answers No before Cancel, so that they close without saving.
class AnyAnswer : public ui::Ui {
public:
    struct Shown {
        QString kind;
        QString title;
        QString text;
    };

    int message(const ui::Message& box) override
    {
        opens();
        shown << Shown{QStringLiteral("message"), box.title, box.text};
        const QList<int> answers = ui::answersOf(box.style);
        if (yes && !leaving && answers.contains(ui::vbYes))
            return ui::vbYes;
        for (int answer : leaving ? QList<int>{ui::vbNo, ui::vbCancel} : QList<int>{ui::vbCancel, ui::vbNo})
            if (answers.contains(answer))
                return answer;
        return answers.value(0, ui::vbOK);
    }
    QString input(const ui::Input& box) override
    {
        opens();
        shown << Shown{QStringLiteral("input"), box.title, box.prompt};
        return {};
    }
    int showModal(QWidget& window) override
    {
        opens();
        shown << Shown{QStringLiteral("modal"), window.windowTitle(), window.objectName()};
        if (modal && !leaving)
            modal(window);
        return 0;
    }
    QString chooseFile(const ui::FileChoice& choice) override
    {
        opens();
        shown << Shown{QStringLiteral("file"), choice.title, {}};
        return {};
    }
    QString chooseFolder(const QString& title, const QString&) override
    {
        opens();
        shown << Shown{QStringLiteral("folder"), title, {}};
        return {};
    }
    bool openWithDesktop(const QUrl& url) override
    {
        opens();
        shown << Shown{QStringLiteral("desktop"), {}, url.toString()};
        return true;
    }

    // The shown things of a kind, by their text.
    QStringList texts(const QString& kind) const
    {
        QStringList found;
        for (const Shown& s : shown)
            if (s.kind == kind)
                found << s.text;
        return found;
    }

    QList<Shown> shown;
    bool leaving = false;
    // A user who answers Yes where a box offers it, and who works in the
    // modal windows shown (as modal does) instead of leaving them at once.
    bool yes = false;
    std::function<void(QWidget&)> modal;
    // What happens as a box, a modal window or a chooser opens: the window
    // system activates it.
    std::function<void()> opening;

private:
    void opens()
    {
        if (opening)
            opening();
    }
};

// The unexpected-error report, whatever command ended in it.
bool isErrorReport(const AnyAnswer::Shown& shown)
{
    return shown.kind == QLatin1String("message") && shown.text.contains(QStringLiteral("errore inaspettato"));
}

// ---- The program's commands, as it builds them -----------------------------------

// "menu:<item>", "button:<key>" and "buttonmenu:<key>/<menu key>".
QStringList programCommands(MDIForm1& main)
{
    QStringList commands;
    for (const QString& name : main.menus().names()) {
        QAction* item = main.menus().item(name);
        if (!item || item->isSeparator() || item->menu())
            continue;
        commands << QStringLiteral("menu:") + name;
    }
    widgets::Toolbar& toolbar = *main.Toolbar1;
    for (int i = 1; i <= toolbar.buttonCount(); ++i) {
        const widgets::Button& button = toolbar.button(i);
        if (button.key().isEmpty())
            continue;   // a separator
        commands << QStringLiteral("button:") + button.key();
        for (int m = 1; m <= button.buttonMenuCount(); ++m)
            commands << QStringLiteral("buttonmenu:") + button.key() + QLatin1Char('/') + button.buttonMenu(m).key();
    }
    return commands;
}

// Whether the user can reach the menu item: it and the menus above it are
// enabled, and those of the menu bar shown. A popup's items are reached
// through the window's popup, which shows them: only their own state and
// that of their submenus count.
bool isPopupItem(const QString& name)
{
    static const QSet<QString> popupOnly = {QStringLiteral("mnuPagamentiNuovo"), QStringLiteral("mnuPagamentiModifica"),
                                            QStringLiteral("mnuPagamentiElimina")};
    return name.startsWith(QLatin1String("mnuPop")) || popupOnly.contains(name);
}

bool reachable(QAction* item)
{
    const bool popup = isPopupItem(item->objectName());
    for (QAction* action = item; action;) {
        if (!action->isEnabled())
            return false;
        const bool popupTitle = action->objectName() == QLatin1String("mnuPop");
        if (!action->isVisible() && !popup && !popupTitle)
            return false;
        QMenu* parent = nullptr;
        for (QObject* owner : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner); menu && menu->menuAction() != action)
                parent = menu;
        if (!parent || popupTitle)
            break;
        action = parent->menuAction();
    }
    return true;
}

bool commandEnabled(MDIForm1& main, const QString& command)
{
    const QString kind = command.section(QLatin1Char(':'), 0, 0);
    const QString name = command.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("menu")) {
        QAction* item = main.menus().item(name);
        return item && reachable(item);
    }
    const widgets::Button& button = main.Toolbar1->button(name.section(QLatin1Char('/'), 0, 0));
    if (!button.enabled() || !button.visible())
        return false;
    if (kind == QLatin1String("buttonmenu")) {
        const widgets::ButtonMenu& entry = button.buttonMenu(name.section(QLatin1Char('/'), 1));
        return entry.enabled() && entry.visible();
    }
    return true;
}

// The buttons of a window that the user can press now, as
// "wbutton:<objectName>", and the buttons of its own toolbars (and their
// menus) as "wtool:<toolbar>/<key>" and "wtoolmenu:<toolbar>/<key>/<menu key>".
QStringList windowCommands(QWidget* window)
{
    QStringList commands;
    if (!window)
        return commands;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->objectName().isEmpty() || qobject_cast<QToolButton*>(button) || !button->isVisible()
            || !button->isEnabled())
            continue;
        commands << QStringLiteral("wbutton:") + button->objectName();
    }
    for (widgets::Toolbar* toolbar : window->findChildren<widgets::Toolbar*>()) {
        if (!toolbar->isVisible())
            continue;
        for (int i = 1; i <= toolbar->buttonCount(); ++i) {
            const widgets::Button& button = toolbar->button(i);
            if (button.key().isEmpty() || !button.enabled() || !button.visible() || !button.toolButton())
                continue;
            const QString prefix = toolbar->objectName() + QLatin1Char('/') + button.key();
            commands << QStringLiteral("wtool:") + prefix;
            for (int m = 1; m <= button.buttonMenuCount(); ++m)
                if (button.buttonMenu(m).enabled() && button.buttonMenu(m).visible())
                    commands << QStringLiteral("wtoolmenu:") + prefix + QLatin1Char('/') + button.buttonMenu(m).key();
        }
    }
    commands.removeDuplicates();
    return commands;
}

// Presses a button of window found by windowCommands; false when it is gone.
bool press(QWidget* window, const QString& command)
{
    const QString kind = command.section(QLatin1Char(':'), 0, 0);
    const QString name = command.section(QLatin1Char(':'), 1);
    if (!window)
        return false;
    if (kind == QLatin1String("wbutton")) {
        auto* button = window->findChild<QAbstractButton*>(name);
        if (!button || !button->isVisible() || !button->isEnabled())
            return false;
        button->click();
    } else {
        auto* toolbar = window->findChild<widgets::Toolbar*>(name.section(QLatin1Char('/'), 0, 0));
        if (!toolbar)
            return false;
        const widgets::Button& button = toolbar->button(name.section(QLatin1Char('/'), 1, 1));
        if (!button.enabled() || !button.toolButton())
            return false;
        if (kind == QLatin1String("wtool"))
            button.toolButton()->click();
        else
            button.buttonMenu(name.section(QLatin1Char('/'), 2)).action()->trigger();
    }
    QApplication::processEvents();
    return true;
}

// Runs the command as the user gives it: the item chosen, the button pressed.
void give(MDIForm1& main, const QString& command)
{
    const QString kind = command.section(QLatin1Char(':'), 0, 0);
    const QString name = command.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("menu")) {
        main.menus().item(name)->trigger();
    } else if (kind == QLatin1String("button")) {
        main.Toolbar1->button(name).toolButton()->click();
    } else {
        const widgets::Button& button = main.Toolbar1->button(name.section(QLatin1Char('/'), 0, 0));
        button.buttonMenu(name.section(QLatin1Char('/'), 1)).action()->trigger();
    }
    QApplication::processEvents();
}

// The menu that holds item as one of its entries.
QMenu* menuOf(QAction* item)
{
    for (QObject* owner : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner); menu && menu->menuAction() != item)
            return menu;
    return nullptr;
}

// Opens the popup menu of window that holds item, as the user does: the
// articles' categories with the list's Filtro button, any other popup with
// the right button on the grid's current row (its first row when none is
// current), on a column that shows, or on the grid when it holds no row.
// The popup shown, or nullptr.
QMenu* openPopup(QWidget* window, QAction* item)
{
    for (QAction* action = item; action;) {
        QMenu* parent = menuOf(action);
        if (parent && parent->objectName() == QLatin1String("mnuPopToolboxCategorie")) {
            for (widgets::Toolbar* toolbar : window->findChildren<widgets::Toolbar*>())
                if (QAbstractButton* button = toolbar->button(QStringLiteral("Filtro")).toolButton())
                    QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
            return qobject_cast<QMenu*>(QApplication::activePopupWidget());
        }
        action = parent ? parent->menuAction() : nullptr;
    }
    widgets::FlexGrid* target = nullptr;
    const auto area = [](const QWidget* w) { return w->width() * w->height(); };
    for (widgets::FlexGrid* grid : window->findChildren<widgets::FlexGrid*>())
        if (grid->isVisible() && (!target || area(grid) > area(target)))
            target = grid;
    if (!target)
        return nullptr;
    QWidget* cells = target->view()->viewport();
    QPoint at = cells->rect().center();
    if (target->rows() > target->fixedRows()) {
        const int row = target->row() >= target->fixedRows() ? target->row() : target->fixedRows();
        for (int col = 0; col < target->cols(); ++col)
            if (const QRect cell = target->cellRect(row, col); !cell.isEmpty()) {
                at = cells->mapFrom(target, cell.center());
                break;
            }
    }
    QTest::mouseClick(cells, Qt::RightButton, {}, at);
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Whether item shows, enabled, in popup or in one of its submenus that
// show enabled.
bool shownIn(QMenu* popup, QAction* item)
{
    for (QAction* action = item; action;) {
        if (!action->isEnabled() || !action->isVisible())
            return false;
        QMenu* parent = menuOf(action);
        if (parent == popup)
            return true;
        action = parent ? parent->menuAction() : nullptr;
    }
    return false;
}

// ---- The program in a state ----------------------------------------------------

// One party (ROSSI, a client with an e-mail address and no postal address),
// one invoice of March 2011 with one instalment not paid, one incoming
// invoice, one article and one product; the user an administrator. Every
// box is answered by AnyAnswer.
class CommandTable : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::InsertNuovoAnnoNumerazione(2011);
        ModGlobali::DirFileAllegati = makeFolder(QStringLiteral("allegati"));
        conto = core::valueBound(QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=2011"), {}).toString();
        execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE) "
                               "VALUES ('ROSSI', 'Rossi srl', 1, -1)"));
        party = programRows(QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA")).first().toLong();
        execute(QStringLiteral("INSERT INTO RUBRICA (ANA_ID, REC_ID, TIPO_ID, NUMERO, DESCRIZIONE) "
                               "SELECT %1, 0, TIPO_ID, 'rossi@esempio.it', '' FROM TIPO "
                               "WHERE TABELLA='RUBRICA' AND DESCRIZIONE='E-Mail'")
                    .arg(party));
        testwrites::executeBound(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, "
                                          "IMPONIBILE_IVA, IMP_IVA, ANA_ID, ALIAS, STATO_PAG) "
                                          "VALUES ('F', 1, ?, 2011, '2011-03-05', 122, 100, 22, ?, 'ROSSI', 'N')"),
                           {vb::Variant(conto), vb::Variant(party)});
        invoice = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
        execute(QStringLiteral("UPDATE NUMERAZIONE SET F=1 WHERE ANNO=2011"));
        testwrites::executeBound(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, "
                                          "PAGATO, BLOCCATO) VALUES (?, 'E', '2011-04-05', 122, 'Rata', 0, 0)"),
                           {vb::Variant(invoice)});
        instalment = programRows(QStringLiteral("SELECT MAX(PAG_ID) FROM PAGAMENTI")).first().toLong();
        testwrites::executeBound(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ANA_ID, "
                                          "ALIAS, TOT_FATT) VALUES ('F', ?, '5', '2011-03-01', 2011, ?, 'ROSSI', 0)"),
                           {vb::Variant(conto), vb::Variant(party)});
        incoming = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM DOC_ENTRATA")).first().toLong();
        execute(QStringLiteral("INSERT INTO PRODOTTI (DESCRIZIONE) VALUES ('Viti')"));
        ModApertura::CaricaGlobali();
        previous = &ui::current();
        ui::setCurrent(&any);
    }

    void TearDown() override
    {
        any.leaving = true;
        closeChildren();
        hub::HubTest::TearDown();
        ui::setCurrent(previous);
    }

    // Every child window closed, its changes dropped; the kept dialogs hidden.
    void closeChildren()
    {
        const bool wasLeaving = any.leaving;
        any.leaving = true;
        dropUnsavedDocuments();
        for (int round = 0; round < 3 && !main->mdiArea->subWindowList().isEmpty(); ++round) {
            for (QMdiSubWindow* frame : main->mdiArea->subWindowList())
                frame->close();
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        any.leaving = wasLeaving;
        main->ImpostaMenu(nullptr);
    }

    // The window in front; with a window set apart (one that takes the
    // front by itself, as a box refusing its text does), the one that would
    // be in front without it: the window activated last before it.
    QWidget* front() const
    {
        QWidget* active = main->ActiveForm();
        if (!apart || active != apart)
            return active;
        const QList<QMdiSubWindow*> frames = main->mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
            if ((*frame)->isVisible() && (*frame)->widget() && (*frame)->widget() != apart)
                return (*frame)->widget();
        return nullptr;
    }

    // ROSSI's editor, opened from the registry list, on the page whose tab
    // label is named tab.
    void editorOnPage(const QString& tab)
    {
        main->CaricaAnag(QStringLiteral("**Tutti**"));
        windowmembers::as<ListWindow>(front()).Toolbar(QStringLiteral("Modifica"));
        auto* label = control<QLabel>(tab);
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::LeftButton);
    }

    // The loaded windows of kind that the user sees.
    QList<QWidget*> shownOfKind(const QString& kind) const
    {
        QList<QWidget*> found;
        for (QWidget* window : Forms::loaded()) {
            const std::optional<WindowKind> k = windowkinds::of(window);
            if (!k || windowkinds::name(*k) != kind || window == main || window == apart)
                continue;
            auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
            if (frame ? frame->isVisible() : window->isVisible())
                found << window;
        }
        return found;
    }

    // The front window's own control named name.
    template <class Control>
    Control* control(const QString& name) const
    {
        QWidget* window = front();
        return window ? window->findChild<Control*>(name) : nullptr;
    }

    static void twoArticles()
    {
        if (count(QStringLiteral("ARTICOLI"), QStringLiteral("ART_ID='BULLONE'")) > 0)
            return;   // the state entered again
        execute(QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE) VALUES "
                               "('BULLONE', 0, 'M', 'Bullone')"));
        execute(QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE) VALUES "
                               "('MONTAGGIO', 0, 'S', 'Montaggio')"));
    }

    // A line of document fattId: 4 BULLONE at 2,50 (10,00 at 22%), or 40 of
    // them (100,00), as the invoice's figures want.
    static void bulloneLine(long fattId, int quantity)
    {
        twoArticles();
        testwrites::executeBound(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, "
                                                "PREZZO, SCONTO, IMPORTO, IVA, DESCR_IVA, TIPO_IVA) VALUES "
                                                "(?, 1, 'BULLONE', 'Bullone zincato', ?, 2.5, 0, ?, 22, '22%', 'I')"),
                                 {vb::Variant(fattId), vb::Variant(quantity), vb::Variant(2.5 * quantity)});
    }

    // ROSSI's delivery note n. 1 of 08/03/2011 in the invoice's account,
    // with one line of 10,00; linked to the invoice when asked.
    void deliveryNote(bool linked)
    {
        testwrites::executeBound(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, "
                                                "IMPONIBILE_IVA, IMP_IVA, ANA_ID, ALIAS) "
                                                "VALUES ('B', 1, ?, 2011, '2011-03-08', 12.2, 10, 2.2, ?, 'ROSSI')"),
                                 {vb::Variant(conto), vb::Variant(party)});
        note = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
        execute(QStringLiteral("UPDATE NUMERAZIONE SET B=1 WHERE ANNO=2011"));
        bulloneLine(note, 4);
        if (linked)
            testwrites::executeBound(QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, "
                                                    "DOC_DATA1, DOC_ID2, DOC_TIPO2, DOC_NUM2, DOC_CONTO2, DOC_DATA2) "
                                                    "VALUES (?, 'F', 1, ?, '2011-03-05', ?, 'B', 1, ?, '2011-03-08')"),
                                     {vb::Variant(invoice), vb::Variant(conto), vb::Variant(note), vb::Variant(conto)});
    }

    // ROSSI's invoice n. 2 of 09/03/2011, in the trash, with its line of
    // 10,00 and its instalment of 12,20; the counter past it.
    void trashedInvoice()
    {
        testwrites::executeBound(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, "
                                                "IMPONIBILE_IVA, IMP_IVA, ANA_ID, ALIAS, STATO_PAG, ELIMINATO) "
                                                "VALUES ('F', 2, ?, 2011, '2011-03-09', 12.2, 10, 2.2, ?, 'ROSSI', 'N', "
                                                "-1)"),
                                 {vb::Variant(conto), vb::Variant(party)});
        trashed = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
        execute(QStringLiteral("UPDATE NUMERAZIONE SET F=2 WHERE ANNO=2011"));
        bulloneLine(trashed, 4);
        testwrites::executeBound(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, "
                                                "TIPO_DESCR, PAGATO, BLOCCATO) "
                                                "VALUES (?, 'E', '2011-04-09', 12.2, 'Rata', 0, 0)"),
                                 {vb::Variant(trashed)});
    }

    // A second account of 2011, "002", with its counters and no document.
    static void secondAccount()
    {
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE, "
                               "PRE_FATT_NUM, VISIBILE) VALUES ('002', 2011, 'Secondo', '/', 0, -1)"));
        execute(QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID) VALUES (2011, '002')"));
    }

    // Brings the program into the state named.
    void enter(const QString& state)
    {
        using Setup = std::function<void(CommandTable&)>;
        static const std::map<QString, Setup> states = {
            {"principale", [](CommandTable&) {}},
            {"anagrafica", [](CommandTable& t) { t.main->CaricaAnag(QStringLiteral("**Tutti**")); }},
            {"anagraficaVuota", [](CommandTable& t) { t.main->CaricaAnag(QStringLiteral("V_")); }},
            {"editore",
             [](CommandTable& t) {
                 t.main->CaricaAnag(QStringLiteral("**Tutti**"));
                 windowmembers::as<ListWindow>(t.front()).Toolbar(QStringLiteral("Modifica"));
             }},
            {"editoreNuovo",
             [](CommandTable& t) {
                 t.main->CaricaAnag(QStringLiteral("**Tutti**"));
                 windowmembers::as<ListWindow>(t.front()).Toolbar(QStringLiteral("Nuovo"));
             }},
            {"rubrica", [](CommandTable& t) { t.main->CaricaRubr(0); }},
            {"rubricaAperta",
             [](CommandTable& t) {
                 t.main->CaricaRubr(0);
                 t.main->CaricaAnag(QStringLiteral("**Tutti**"));
             }},
            // The party editor on one of its pages, chosen by its tab.
            {"editoreRecapiti", [](CommandTable& t) { t.editorOnPage(QStringLiteral("lblRecapiti")); }},
            {"editoreContatti", [](CommandTable& t) { t.editorOnPage(QStringLiteral("lblRubrica")); }},
            {"editoreProdotti", [](CommandTable& t) { t.editorOnPage(QStringLiteral("lblProdotti")); }},
            {"editoreRecapitoNuovo",
             [](CommandTable& t) {
                 t.editorOnPage(QStringLiteral("lblRecapiti"));
                 t.main->menus().item(QStringLiteral("mnuAnagraficaRecapitoNuovo"))->trigger();
             }},
            {"editoreContattoNuovo",
             [](CommandTable& t) {
                 t.editorOnPage(QStringLiteral("lblRubrica"));
                 t.main->menus().item(QStringLiteral("mnuAnagraficaRubricaNuovo"))->trigger();
             }},
            {"registro", [](CommandTable& t) { t.main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumF")); }},
            {"registroEntrata", [](CommandTable& t) { t.main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumFe")); }},
            {"documento",
             [](CommandTable& t) { t.main->ApriDoc(QStringLiteral("F"), t.conto, 2011, t.invoice); }},
            {"righe",
             [](CommandTable& t) {
                 t.main->ApriDoc(QStringLiteral("F"), t.conto, 2011, t.invoice);
                 if (QWidget* lines = t.control<QWidget>(QStringLiteral("dbgDoc")))
                     lines->setFocus();
                 t.main->ImpostaMenu(t.front());
             }},
            {"dettaglio",
             [](CommandTable& t) {
                 t.main->ApriDoc(QStringLiteral("F"), t.conto, 2011, t.invoice);
                 t.main->AggiungiDett();
             }},
            {"documentoEntrata",
             [](CommandTable& t) { t.main->ApriDocEntrata(QStringLiteral("F"), t.conto, 2011, t.incoming); }},
            {"pagamenti", [](CommandTable& t) { t.main->Toolbar1_ButtonClick(QStringLiteral("Pagamenti")); }},
            // The invoice's instalment paid on 01/04/2011, as the program pays it.
            {"pagamentiPagata",
             [](CommandTable& t) {
                 ASSERT_TRUE(payments::pagaRata(t.instalment, vb::DateSerial(2011, 4, 1), QStringLiteral("prova")));
                 t.main->Toolbar1_ButtonClick(QStringLiteral("Pagamenti"));
             }},
            // The invoice due in two instalments of 61,00, on 05/04 and 05/05.
            {"pagamentiRate",
             [](CommandTable& t) {
                 if (count(QStringLiteral("PAGAMENTI")) == 1) {
                     execute(QStringLiteral("UPDATE PAGAMENTI SET IMPORTO_SCAD=61"));
                 testwrites::executeBound(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, "
                                                         "IMPORTO_SCAD, TIPO_DESCR, PAGATO, BLOCCATO) "
                                                         "VALUES (?, 'E', '2011-05-05', 61, 'Rata', 0, 0)"),
                                          {vb::Variant(t.invoice)});
                 }
                 t.main->Toolbar1_ButtonClick(QStringLiteral("Pagamenti"));
             }},
            {"riepilogo", [](CommandTable& t) { t.main->CaricaRiepilogoIVA(); }},
            // The VAT summary by year, chosen with its option.
            {"riepilogoAnno",
             [](CommandTable& t) {
                 t.main->CaricaRiepilogoIVA();
                 const QList<QRadioButton*> views = t.front()->findChildren<QRadioButton*>(QStringLiteral("optVisualizza"));
                 ASSERT_EQ(views.size(), 2);
                 QTest::mouseClick(views[1], Qt::LeftButton);
                 // March, the month of the invoices, selected.
                 widgets::FlexGrid* months = t.front()->findChild<widgets::FlexGrid*>(QStringLiteral("fxg"));
                 ASSERT_NE(months, nullptr);
                 QWidget* cells = months->view()->viewport();
                 QTest::mouseClick(cells, Qt::LeftButton, {}, cells->mapFrom(months, months->cellRect(3, 0).center()));
                 ASSERT_EQ(months->row(), 3);
             }},
            {"comuni", [](CommandTable& t) { t.main->Toolbar1_ButtonMenuClick(QStringLiteral("TabComuni")); }},
            // The places list chosen from the party editor, to pick a town
            // for its address.
            {"comuniScelta",
             [](CommandTable& t) {
                 t.main->CaricaAnag(QStringLiteral("**Tutti**"));
                 windowmembers::as<ListWindow>(t.front()).Toolbar(QStringLiteral("Modifica"));
                 t.main->menus().item(QStringLiteral("mnuAnagraficaSelezionaComune"))->trigger();
             }},
            // The clients list chosen from the invoice's window, to change its
            // party, with a second client BIANCHI selected.
            {"anagraficaScelta",
             [](CommandTable& t) {
                 if (count(QStringLiteral("ANAGRAFICA"), QStringLiteral("ALIAS='BIANCHI'")) == 0)
                     execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE) "
                                            "VALUES ('BIANCHI', 'Bianchi spa', 1, -1)"));
                 t.main->ApriDoc(QStringLiteral("F"), t.conto, 2011, t.invoice);
                 t.main->menus().item(QStringLiteral("mnuDocumentoCambiaAnagrafica"))->trigger();
                 ASSERT_TRUE(windowkinds::is(t.front(), WindowKind::frmAnagrafica));
                 widgets::FlexGrid* rows = windowmembers::as<ListWindow>(t.front()).fxg();
                 for (int r = 1; r < rows->rows(); ++r)
                     for (int c = 0; c < rows->cols(); ++c)
                         if (rows->textMatrix(r, c) == QLatin1String("BIANCHI"))
                             QTest::mouseClick(rows->view()->viewport(), Qt::LeftButton, {},
                                               rows->view()->viewport()->mapFrom(rows, rows->cellRect(r, c).center()));
             }},
            {"articoli", [](CommandTable& t) { t.main->CaricaArt(QString()); }},
            // A new line of the invoice, with BULLONE and MONTAGGIO in the
            // catalogue.
            {"dettaglioCatalogo",
             [](CommandTable& t) {
                 twoArticles();
                 t.main->ApriDoc(QStringLiteral("F"), t.conto, 2011, t.invoice);
                 t.main->AggiungiDett();
             }},
            // The print dialog on the payments.
            {"stampePagamenti",
             [](CommandTable& t) { t.main->menus().item(QStringLiteral("mnuStampePagamenti"))->trigger(); }},
            // A good, BULLONE, and a service, MONTAGGIO, in the catalogue;
            // the articles list on all of them, or on the goods.
            {"articoliCatalogo",
             [](CommandTable& t) {
                 twoArticles();
                 t.main->CaricaArt(QString());
             }},
            {"articoliMerci",
             [](CommandTable& t) {
                 twoArticles();
                 t.main->CaricaArt(QStringLiteral("M"));
             }},
            {"prodotti", [](CommandTable& t) { t.main->Toolbar1_ButtonMenuClick(QStringLiteral("TabProd")); }},
            {"aliquote", [](CommandTable& t) { t.main->Toolbar1_ButtonMenuClick(QStringLiteral("TabAliquote")); }},
            {"conti", [](CommandTable& t) { t.main->Toolbar1_ButtonMenuClick(QStringLiteral("TabConti")); }},
            {"utenti", [](CommandTable& t) { t.main->CaricaUtenti(); }},
            {"filtroDocumenti", [](CommandTable& t) { t.main->ApriFiltroDoc(); }},
            {"stampe", [](CommandTable& t) { t.main->menus().item(QStringLiteral("mnuStampeDocumenti"))->trigger(); }},
            {"documentiCollegati",
             [](CommandTable& t) {
                 t.main->CaricaAnag(QStringLiteral("**Tutti**"));
                 windowmembers::as<ListWindow>(t.front()).Toolbar(QStringLiteral("DocColl"));
             }},
            // The invoice open, with a delivery note of its account not
            // linked to it, or linked; a new line of the invoice linked to it.
            {"documentoDdt",
             [](CommandTable& t) {
                 t.deliveryNote(false);
                 t.main->ApriDoc(QStringLiteral("F"), t.conto, 2011, t.invoice);
             }},
            {"documentoDdtCollegato",
             [](CommandTable& t) {
                 t.deliveryNote(true);
                 t.main->ApriDoc(QStringLiteral("F"), t.conto, 2011, t.invoice);
             }},
            {"dettaglioDdtCollegato",
             [](CommandTable& t) {
                 t.deliveryNote(true);
                 t.main->ApriDoc(QStringLiteral("F"), t.conto, 2011, t.invoice);
                 t.main->AggiungiDett();
             }},
            // The register of the invoices, its invoice with its line of
            // 100,00.
            {"registroRighe",
             [](CommandTable& t) {
                 bulloneLine(t.invoice, 40);
                 t.main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumF"));
             }},
            // The register of the invoices, with a second account of 2011.
            {"registroDueConti",
             [](CommandTable& t) {
                 secondAccount();
                 t.main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumF"));
             }},
            // The register of the invoices, with an invoice in the trash
            // beside the live one.
            {"registroCestino",
             [](CommandTable& t) {
                 t.trashedInvoice();
                 t.main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumF"));
             }},
        };
        const auto found = states.find(state);
        ASSERT_NE(found, states.end()) << state.toStdString();
        found->second(*this);
        QApplication::processEvents();
        any.shown.clear();
    }

    AnyAnswer any;
    // A window the checks leave out (see front()).
    QPointer<QWidget> apart;
    ui::Ui* previous = nullptr;
    QString conto;
    long party = 0;
    long invoice = 0;
    long instalment = 0;
    long incoming = 0;
    // The delivery note and the trashed invoice of the states that have them.
    long note = 0;
    long trashed = 0;
};

// ---- The table -------------------------------------------------------------------

// What a command does in its state:
//   "window:<kind>"  a window of that kind, not shown before, is shown;
//   "closes:<kind>"  the window of that kind in front closes;
//   "modal:<name>"   the modal window of that name is shown;
//   "says:<text>"    a box whose text holds text is shown;
//   "label:<text>"   the front window's title label reads text;
//   "shown:<kind>"   a chooser or the desktop ("file", "desktop") is asked;
//   "check:<name>"   the named effect below holds afterwards (with what
//                    the user found or did before the command);
//   "nothing"        a popup's title or Annulla: the popup closes, nothing
//                    else happens;
struct Row {
    const char* command;
    const char* state;
    const char* expect;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.command << " in " << row.state;
}

const Row Rows[] = {
    // File
    {"menu:mnuFileNuovo", "principale", "modal:FrmSceltaFile"},
    {"menu:mnuFileApri", "principale", "modal:FrmSceltaFile"},
    {"menu:mnuFileSalva", "editore", "closes:frmModAnag"},
    {"menu:mnuFileChiudi", "anagrafica", "closes:frmAnagrafica"},
    {"menu:mnuFileEsci", "principale", "check:esci"},
    // Modifica
    {"menu:mnuModificaModifica", "registro", "window:FrmDocumento"},
    {"menu:mnuModificaModifica", "rubrica", "window:frmModAnag"},
    {"menu:mnuModificaElimina", "registro", "modal:frmEliminaDoc"},
    {"menu:mnuModificaElimina", "registroRighe", "check:nelCestino"},
    {"menu:mnuModificaElimina", "rubrica", "says:Sei sicuro di voler eliminare il contatto?"},
    {"menu:mnuModificaFiltroDocAttiva", "registro", "window:frmDocFiltro"},
    {"menu:mnuModificaFiltroDocDisattiva", "registro", "check:documentiSenzaFiltro"},
    {"menu:mnuModificaFiltroPagAttiva", "pagamenti", "window:frmPagFiltro"},
    {"menu:mnuModificaFiltroPagDisattiva", "pagamenti", "check:pagamentiSenzaFiltro"},
    // Stampe
    {"menu:mnuStampeDocumenti", "principale", "window:frmStampe"},
    {"menu:mnuStampePagamenti", "principale", "window:frmStampe"},
    {"menu:mnuStampeClienti", "principale", "window:frmStampe"},
    {"menu:mnuStampeArchivi", "principale", "window:frmStampe"},
    // Strumenti
    {"menu:mnuStrumentiImpostazioni", "principale", "modal:frmImpostazioni"},
    {"menu:mnuStrumentiManutenzione", "principale", "modal:frmUtilityDb"},
    {"menu:mnuStrumentiGestAnni", "principale", "modal:frmNumAnni"},
    {"menu:mnuStrumentiCambia", "principale", "check:databaseCambiato"},
    {"menu:mnuStrumentiProtezione", "principale", "window:frmUtenti"},
    {"menu:mnuStrumentiIntestazione", "principale", "modal:frmIntestazReport"},
    {"menu:mnuStrumentiGestioneRiempi", "principale", "modal:frmNumerazione"},
    {"menu:mnuStrumentiGestioneCambiaNum", "registro", "modal:frmNumerazione"},
    {"menu:mnuStrumentiGestioneSposta", "registro", "modal:frmNumerazione"},
    {"menu:mnuStrumentiCestino", "principale", "modal:frmNumerazione"},
    {"menu:mnuStrumentiGestioneCambiaNum", "registroDueConti", "check:numeroCambiato"},
    {"menu:mnuStrumentiGestioneSposta", "registroDueConti", "check:documentoSpostato"},
    {"menu:mnuStrumentiCestino", "registroCestino", "check:eliminatoDalCestino"},
    {"menu:mnuStrumentiAnalisi", "principale", "window:frmDocFiltro"},
    {"menu:mnuStrumentiScadenzario", "principale", "window:frmPagamenti"},
    {"menu:mnuStrumentiRiepilogo", "principale", "window:frmRiepilogoIVA"},
    // Documento
    {"menu:mnuDocumentoCambiaAnagrafica", "documento", "window:frmAnagrafica"},
    {"menu:mnuDocumentoCambiaIndirizzo", "documento", "modal:frmRecapiti"},
    {"menu:mnuDocumentoCambiaModalitaPagamento", "documento", "window:frmModalPag"},
    {"menu:mnuDocumentoApplicaModalitaPagamento", "documento", "check:modalitaApplicata"},
    {"menu:mnuDocumentoDettaglioAggiungi", "righe", "window:frmDettaglio"},
    {"menu:mnuDocumentoDettaglioModifica", "righe", "says:Selezionare una riga di dettaglio."},
    {"menu:mnuDocumentoDettaglioElimina", "righe", "says:Selezionare una riga"},
    {"menu:mnuDocumentoDettaglioImposta", "dettaglio", "check:articoloGenerico"},
    {"menu:mnuDocumentoDettaglioScegliArticolo", "dettaglio", "window:frmArticoli"},
    {"menu:mnuDocumentoDettaglioScegliDescrizione", "dettaglio", "window:frmDescrLib"},
    {"menu:mnuDocumentoDettaglioApplicaSconto", "dettaglio", "check:scontoApplicato"},
    {"menu:mnuDocumentoDettaglioCalcola", "dettaglio", "shown:message"},
    {"menu:mnuDocumentoDettaglioCaricaRiga", "dettaglio", "modal:frmListaDocModal"},
    {"menu:mnuDocumentoDettaglioCaricaRiga", "dettaglioDdtCollegato", "check:rigaCaricata"},
    {"menu:mnuDocumentoPagamenti", "documento", "window:frmPagamenti"},
    {"menu:mnuDocumentoDocumentiCollegati", "documento", "window:frmListaDoc"},
    {"menu:mnuDocumentoCollega", "documento", "modal:frmListaDocModal"},
    {"menu:mnuDocumentoScollega", "documento", "modal:frmListaDocModal"},
    {"menu:mnuDocumentoGenera", "registro", "modal:frmGenera"},
    {"menu:mnuDocumentoCollega", "documentoDdt", "check:collegato"},
    {"menu:mnuDocumentoScollega", "documentoDdtCollegato", "check:scollegato"},
    {"menu:mnuDocumentoGenera", "registroRighe", "check:generato"},
    {"menu:mnuDocumentoAllegaFile", "registro", "says:Impossibile visualizzare i file allegati."},
    {"menu:mnuDocumentoAllegaFile", "registroEntrata", "modal:frmFileAllegati"},
    // Anagrafica
    {"menu:mnuAnagraficaCategorieCategorie", "anagrafica", "nothing"},
    {"menu:mnuAnagraficaCategorieTutte", "anagraficaVuota", "label:Tutti"},
    {"menu:mnuAnagraficaCategorieClienti", "anagraficaVuota", "label:Clienti"},
    {"menu:mnuAnagraficaCategorieFornitori", "anagraficaVuota", "label:Fornitori"},
    {"menu:mnuAnagraficaCategorieVettori", "anagrafica", "label:Vettori"},
    {"menu:mnuAnagraficaCategoriePersonale", "anagraficaVuota", "label:Personale"},
    {"menu:mnuAnagraficaCategorieAltro", "anagraficaVuota", "label:Altro"},
    {"menu:mnuAnagraficaCategorieAnnulla", "anagrafica", "nothing"},
    {"menu:mnuAnagraficaPagamenti", "anagrafica", "window:frmPagamenti"},
    {"menu:mnuAnagraficaPagamenti", "anagraficaVuota", "says:Impossibile visualizzare i pagamenti: anagrafica non selezionata"},
    {"menu:mnuAnagraficaDocumentiCollegati", "anagrafica", "window:frmListaDoc"},
    {"menu:mnuAnagraficaDocumentiCollegati", "anagraficaVuota",
     "says:Impossibile visualizzare i documenti collegati: anagrafica non selezionata"},
    {"menu:mnuAnagraficaVisRubrica", "anagrafica", "window:frmRubrAnag"},
    {"menu:mnuAnagraficaGeneraID", "editoreNuovo", "says:Inserire la ragione sociale o un nome e un cognome."},
    {"menu:mnuAnagraficaModificaID", "editore", "check:codiceModificabile"},
    {"menu:mnuAnagraficaSelezionaComune", "editore", "window:frmComuni"},
    {"menu:mnuAnagraficaScegliModalitaPagamento", "editore", "window:frmModalPag"},
    {"menu:mnuAnagraficaRecapitoRecapito", "editoreRecapiti", "nothing"},
    {"menu:mnuAnagraficaRecapitoNuovo", "editoreRecapiti", "check:recapitoInserito"},
    {"menu:mnuAnagraficaRecapitoModifica", "editoreRecapiti", "says:Selezionare un recapito."},
    {"menu:mnuAnagraficaRecapitoElimina", "editoreRecapiti", "says:Selezionare un recapito."},
    {"menu:mnuAnagraficaRecapitoOk", "editoreRecapitoNuovo", "check:recapitoChiuso"},
    {"menu:mnuAnagraficaRecapitoAnnulla", "editoreRecapitoNuovo", "check:recapitoChiuso"},
    {"menu:mnuAnagraficaRecapitoAnnullaPop", "editoreRecapiti", "nothing"},
    {"menu:mnuAnagraficaRubricaRubrica", "editoreContatti", "nothing"},
    {"menu:mnuAnagraficaRubricaNuovo", "editoreContatti", "check:contattoNuovo"},
    {"menu:mnuAnagraficaRubricaModifica", "editoreContatti", "check:contattoInModifica"},
    {"menu:mnuAnagraficaRubricaElimina", "editoreContatti", "says:Eliminare il contatto selezionato?"},
    {"menu:mnuAnagraficaRubricaOk", "editoreContattoNuovo", "check:contattoChiuso"},
    {"menu:mnuAnagraficaRubricaAnnulla", "editoreContattoNuovo", "check:contattoChiuso"},
    {"menu:mnuAnagraficaRubricaAnnullaPop", "editoreContatti", "nothing"},
    {"menu:mnuAnagraficaProdottiProdotti", "editoreProdotti", "nothing"},
    {"menu:mnuAnagraficaProdottiNuovo", "editoreProdotti", "window:frmProdotti"},
    {"menu:mnuAnagraficaProdottiElimina", "editoreProdotti", "says:Eliminare il collegamento col prodotto?"},
    {"menu:mnuAnagraficaProdottiAnnullaPop", "editoreProdotti", "nothing"},
    // Pagamenti
    {"menu:mnuPagamentiPagamenti", "pagamenti", "nothing"},
    {"menu:mnuPagamentiNuovo", "pagamenti", "modal:frmModPagamenti"},
    {"menu:mnuPagamentiModifica", "pagamenti", "modal:frmModPagamenti"},
    {"menu:mnuPagamentiElimina", "pagamenti", "says:scadenza"},
    {"menu:mnuPagamentiRateizza", "pagamenti", "modal:frmRateizza"},
    {"menu:mnuPagamentiUnifica", "pagamentiRate", "check:rateUnificate"},
    {"menu:mnuPagamentiPaga", "pagamenti", "check:rataPagata"},
    {"menu:mnuPagamentiAnnullaPaga", "pagamentiPagata", "check:pagamentoAnnullato"},
    {"menu:mnuPagamentiVisDoc", "pagamenti", "window:FrmDocumento"},
    {"menu:mnuPagamentiAnnulla", "pagamenti", "nothing"},
    // Finestra, ?
    {"menu:mnuFinestraRiduci", "anagrafica", "check:ridotte"},
    {"menu:mnuInformazioniGuida", "principale", "check:guida"},
    {"menu:mnuInformazioniInformazioniProgramma", "principale", "modal:frmInfoProgramma"},
    {"menu:mnuInformazioniNarb", "principale", "modal:frmNarb"},
    // The places popup
    {"menu:mnuPopComuniComuni", "comuni", "nothing"},
    {"menu:mnuPopComuniRicarica", "comuni", "check:comuniRicaricati"},
    {"menu:mnuPopComuniNuovoNuovo", "comuni", "nothing"},
    {"menu:mnuPopComuniNuovoPaese", "comuni", "window:frmModComuni"},
    {"menu:mnuPopComuniNuovoRegione", "comuni", "window:frmModComuni"},
    {"menu:mnuPopComuniNuovoProvincia", "comuni", "window:frmModComuni"},
    {"menu:mnuPopComuniNuovoComune", "comuni", "window:frmModComuni"},
    {"menu:mnuPopComuniNuovoAnnulla", "comuni", "nothing"},
    {"menu:mnuPopComuniModificaModifica", "comuni", "nothing"},
    {"menu:mnuPopComuniModificaPaese", "comuni", "window:frmModComuni"},
    {"menu:mnuPopComuniModificaRegione", "comuni", "window:frmModComuni"},
    {"menu:mnuPopComuniModificaProvincia", "comuni", "window:frmModComuni"},
    {"menu:mnuPopComuniModificaComune", "comuni", "window:frmModComuni"},
    {"menu:mnuPopComuniModificaAnnulla", "comuni", "nothing"},
    {"menu:mnuPopComuniEliminaElimina", "comuni", "nothing"},
    {"menu:mnuPopComuniEliminaPaese", "comuni", "says:Elimina"},
    {"menu:mnuPopComuniEliminaRegione", "comuni", "says:Elimina"},
    {"menu:mnuPopComuniEliminaProvincia", "comuni", "says:Elimina"},
    {"menu:mnuPopComuniEliminaComune", "comuni", "says:Elimina"},
    {"menu:mnuPopComuniEliminaAnnulla", "comuni", "nothing"},
    {"menu:mnuPopComuniTrovaTrova", "comuni", "nothing"},
    {"menu:mnuPopComuniTrovaPaese", "comuni", "shown:input"},
    {"menu:mnuPopComuniTrovaRegione", "comuni", "shown:input"},
    {"menu:mnuPopComuniTrovaProvincia", "comuni", "shown:input"},
    {"menu:mnuPopComuniTrovaComune", "comuni", "shown:input"},
    {"menu:mnuPopComuniTrovaAnnulla", "comuni", "nothing"},
    {"menu:mnuPopComuniInserisci", "comuniScelta", "check:comuneInserito"},
    {"menu:mnuPopComuniAnnulla", "comuni", "nothing"},
    // The register's popup
    {"menu:mnuPopDocumentoDocumento", "registro", "nothing"},
    {"menu:mnuPopDocumentoNuovo", "registro", "modal:FrmSceltaFile"},
    {"menu:mnuPopDocumentoModifica", "registro", "window:FrmDocumento"},
    {"menu:mnuPopDocumentoElimina", "registro", "modal:frmEliminaDoc"},
    {"menu:mnuPopDocumentoStampa", "registro", "window:frmStampe"},
    {"menu:mnuPopDocumentoPagamenti", "registro", "window:frmPagamenti"},
    {"menu:mnuPopDocumentoDocumentiCollegati", "registro", "window:frmListaDoc"},
    {"menu:mnuPopDocumentoCollega", "registro", "modal:frmListaDocModal"},
    {"menu:mnuPopDocumentoScollega", "registro", "modal:frmListaDocModal"},
    {"menu:mnuPopDocumentoGenera", "registro", "modal:frmGenera"},
    {"menu:mnuPopDocumentoAllegaFile", "registroEntrata", "modal:frmFileAllegati"},
    {"menu:mnuPopDocumentoAnnulla", "registro", "nothing"},
    // The lines popup
    {"menu:mnuPopDettaglioDettaglio", "righe", "nothing"},
    {"menu:mnuPopDettaglioNuovo", "righe", "window:frmDettaglio"},
    {"menu:mnuPopDettaglioModifica", "righe", "says:Selezionare una riga di dettaglio."},
    {"menu:mnuPopDettaglioElimina", "righe", "says:Selezionare una riga"},
    {"menu:mnuPopDettaglioAnnulla", "righe", "nothing"},
    // The list windows' popup
    {"menu:mnuPopToolboxNome", "articoli", "nothing"},
    {"menu:mnuPopToolboxCategorieCategorie", "articoli", "nothing"},
    {"menu:mnuPopToolboxCategorieTutte", "articoliMerci", "check:tuttiGliArticoli"},
    {"menu:mnuPopToolboxCategorieMerci", "articoliCatalogo", "check:soloMerci"},
    {"menu:mnuPopToolboxCategorieServizi", "articoliCatalogo", "check:soloServizi"},
    {"menu:mnuPopToolboxCategorieAnnulla", "articoli", "nothing"},
    {"menu:mnuPopToolboxRicarica", "articoliMerci", "check:articoliRicaricati"},
    {"menu:mnuPopToolboxNuovo", "articoli", "window:frmModArt"},
    {"menu:mnuPopToolboxModifica", "anagrafica", "window:frmModAnag"},
    {"menu:mnuPopToolboxElimina", "anagrafica", "says:Eliminare"},
    {"menu:mnuPopToolboxInserisci", "anagraficaScelta", "check:anagraficaCambiata"},
    {"menu:mnuPopToolboxPagamenti", "anagrafica", "window:frmPagamenti"},
    {"menu:mnuPopToolboxDocumentiCollegati", "anagrafica", "window:frmListaDoc"},
    {"menu:mnuPopToolboxRubrica", "anagrafica", "window:frmRubrAnag"},
    {"menu:mnuPopToolboxAnnulla", "articoli", "nothing"},
    // The VAT summary's popup
    {"menu:mnuPopRiepilogoRiepilogo", "riepilogo", "nothing"},
    {"menu:mnuPopRiepilogoDocumento", "riepilogo", "window:frmDocEntrata"},
    {"menu:mnuPopRiepilogoAnno", "riepilogo", "check:riepilogoPerAnno"},
    {"menu:mnuPopRiepilogoMese", "riepilogoAnno", "check:riepilogoPerMese"},
    {"menu:mnuPopRiepilogoAnnulla", "riepilogo", "nothing"},
    // The contacts book's popup
    {"menu:mnuPopRubricaRubrica", "rubrica", "nothing"},
    {"menu:mnuPopRubricaNuovo", "rubrica", "window:frmModAnag"},
    {"menu:mnuPopRubricaModifica", "rubrica", "window:frmModAnag"},
    {"menu:mnuPopRubricaElimina", "rubrica", "says:Sei sicuro di voler eliminare il contatto?"},
    {"menu:mnuPopRubricaMail", "rubrica", "shown:desktop"},
    {"menu:mnuPopRubricaWeb", "rubrica", "check:paginaVuota"},
    {"menu:mnuPopRubricaAnnulla", "rubrica", "nothing"},
    // The toolbar
    {"button:Nuovo", "principale", "modal:FrmSceltaFile"},
    {"button:Apri", "principale", "modal:FrmSceltaFile"},
    {"button:Modifica", "registro", "window:FrmDocumento"},
    {"button:Modifica", "rubrica", "window:frmModAnag"},
    {"button:Elimina", "registro", "modal:frmEliminaDoc"},
    {"button:Elimina", "rubrica", "says:Sei sicuro di voler eliminare il contatto?"},
    {"button:Stampa", "registro", "window:frmStampe"},
    {"buttonmenu:Stampa/StampaDocumenti", "principale", "window:frmStampe"},
    {"buttonmenu:Stampa/StampaPagamenti", "principale", "window:frmStampe"},
    {"buttonmenu:Stampa/StampaClienti", "principale", "window:frmStampe"},
    {"buttonmenu:Stampa/StampaArchivi", "principale", "window:frmStampe"},
    {"button:Salva", "editore", "closes:frmModAnag"},
    {"button:Annulla", "editore", "closes:frmModAnag"},
    {"button:Trova", "registro", "window:frmDocFiltro"},
    {"button:Trova", "pagamenti", "window:frmPagFiltro"},
    {"button:AnnullaFiltro", "registro", "check:documentiSenzaFiltro"},
    {"button:Artgenerico", "dettaglio", "check:articoloGenerico"},
    {"button:Artspecifico", "dettaglio", "window:frmArticoli"},
    {"button:Descrlibera", "dettaglio", "window:frmDescrLib"},
    {"button:Anagrafica", "principale", "window:frmAnagrafica"},
    {"button:Rubrica", "principale", "window:frmRubrAnag"},
    {"button:Scadenzario", "principale", "window:frmPagamenti"},
    {"button:Pagamenti", "principale", "window:frmPagamenti"},
    {"button:DocU", "principale", "window:frmGrigliaDoc"},
    {"buttonmenu:DocU/DocumF", "principale", "window:frmGrigliaDoc"},
    {"buttonmenu:DocU/DocumN", "principale", "window:frmGrigliaDoc"},
    {"buttonmenu:DocU/DocumR", "principale", "window:frmGrigliaDoc"},
    {"buttonmenu:DocU/DocumB", "principale", "window:frmGrigliaDoc"},
    {"buttonmenu:DocU/DocumP", "principale", "window:frmGrigliaDoc"},
    {"buttonmenu:DocU/DocumO", "principale", "window:frmGrigliaDoc"},
    {"button:DocE", "principale", "window:frmGrigliaDoc"},
    {"buttonmenu:DocE/DocumFe", "principale", "window:frmGrigliaDoc"},
    {"buttonmenu:DocE/DocumNe", "principale", "window:frmGrigliaDoc"},
    {"buttonmenu:DocE/DocumRe", "principale", "window:frmGrigliaDoc"},
    {"buttonmenu:DocE/DocumBe", "principale", "window:frmGrigliaDoc"},
    {"button:Tabelle", "principale", "check:sceltaTabelle"},
    {"buttonmenu:Tabelle/TabAliquote", "principale", "window:frmAliquoteIVA"},
    {"buttonmenu:Tabelle/TabConti", "principale", "window:frmConti"},
    {"buttonmenu:Tabelle/TabComuni", "principale", "window:frmComuni"},
    {"buttonmenu:Tabelle/TabMezpag", "principale", "window:frmMezPag"},
    {"buttonmenu:Tabelle/TabModpag", "principale", "window:frmModalPag"},
    {"buttonmenu:Tabelle/TabProd", "principale", "window:frmProdotti"},
    {"buttonmenu:Tabelle/TabConsegne", "principale", "window:frmConsegne"},
    {"button:Uscita", "principale", "check:esci"},
};

// Stops the main window's closing and says it was asked, so that the
// program under test does not end.
struct CloseCatcher : QObject {
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        asked = true;
        event->ignore();
        return true;
    }
    bool asked = false;
};

// The texts of a grid's column, row by row below its headings.
QStringList column(widgets::FlexGrid* grid, int col)
{
    QStringList texts;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        texts << grid->textMatrix(r, col);
    return texts;
}

// The texts of a grid's column, sorted.
QStringList sortedColumn(widgets::FlexGrid* grid, int col)
{
    QStringList texts = column(grid, col);
    texts.sort();
    return texts;
}

class CommandRowTest : public CommandTable, public ::testing::WithParamInterface<Row> {
protected:
    // What a "check:" row looks at: what the user does or finds before the
    // command (boxes answered, data changed behind the window's back), and
    // what holds after it, worked out apart from the program.
    struct Effect {
        std::function<void(CommandRowTest&)> before;
        std::function<void(CommandRowTest&)> after;
    };
    static const std::map<QString, Effect>& effects();

    // A row made ready: its command, what it expects ("how:what"), its
    // effect, and what the checks compare with afterwards.
    struct Given {
        QString command;
        QString how;
        QString what;
        const Effect* effect = nullptr;
        QPointer<QWidget> before;
        QList<QWidget*> kindBefore;
    };
    // The program brought into the row's state, the command found enabled
    // there and what the user does before it done.
    // inState runs once the state is entered, before the rest.
    void prepare(const Row& row, Given& given, const std::function<void()>& inState = {});
    // What the row expects, held after the command.
    void checkAfter(const Row& row, const Given& given);

    // The front window's grid named name.
    widgets::FlexGrid* grid(const QString& name) const
    {
        auto* found = control<widgets::FlexGrid>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& box) const
    {
        auto* found = control<QLineEdit>(box);
        EXPECT_NE(found, nullptr) << box.toStdString();
        return found ? found->text() : QString();
    }
    // What the user types into a box of the front window, leaving it with Tab.
    void type(const QString& box, const QString& typed)
    {
        auto* found = control<QLineEdit>(box);
        ASSERT_NE(found, nullptr) << box.toStdString();
        found->setFocus();
        found->selectAll();
        QTest::keyClicks(found, typed);
        QTest::keyClick(found, Qt::Key_Tab);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        CommandTable::TearDown();
        startup::setFirstRunWindows(nullptr);
    }

    CloseCatcher closing;
    QString chosenDatabase;
    FirstRunPages pages;
};

const std::map<QString, CommandRowTest::Effect>& CommandRowTest::effects()
{
    using T = CommandRowTest;
    const auto articles = [](const QStringList& codes) {
        return [codes](T& t) {
            ASSERT_TRUE(windowkinds::is(t.front(), WindowKind::frmArticoli));
            EXPECT_EQ(sortedColumn(t.grid(QStringLiteral("fxg")), 0), codes);
        };
    };
    // The invoice's instalments, by due date: "due date|amount|paid|pay date".
    const auto instalments = [](T& t) {
        QStringList rows;
        for (ado::Recordset rs = core::queryBound(QStringLiteral("SELECT DATA_SCAD, IMPORTO_SCAD, PAGATO, DATA_PAG "
                                                                 "FROM PAGAMENTI WHERE FATT_ID=? ORDER BY DATA_SCAD"),
                                                  {vb::Variant(t.invoice)});
             !rs.eof(); rs.moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fields << (rs.fields(i).value().isNull() ? QString() : rs.fields(i).value().toString());
            rows << fields.join(QLatin1Char('|'));
        }
        return rows;
    };
    // Rows of a bound query, as the program reads them.
    const auto stored = [](const QString& sql, std::initializer_list<vb::Variant> values) {
        return programRows(core::BoundQuery{sql, std::vector<vb::Variant>(values)});
    };
    // The links between documents: "id|type|number|account" of both sides.
    const auto links = [stored] {
        return stored(QStringLiteral("SELECT DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_ID2, DOC_TIPO2, DOC_NUM2, "
                                     "DOC_CONTO2 FROM DOCTODOC ORDER BY DOC_ID1, DOC_ID2"),
                      {});
    };
    // A document's lines: "line|article|description|quantity|price|amount|rate".
    const auto lines = [stored](long fattId) {
        return stored(QStringLiteral("SELECT NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, IMPORTO, IVA FROM DETT_FATTURE "
                                     "WHERE FATT_ID=? ORDER BY NRIGA"),
                      {vb::Variant(fattId)});
    };
    // A document's row: "type|number|account|year|date", or nothing.
    const auto document = [stored](long fattId) {
        return stored(QStringLiteral("SELECT TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT FROM FATTURE WHERE FATT_ID=?"),
                      {vb::Variant(fattId)});
    };
    // The user picks the line of the modal document list that starts with
    // start, with Enter.
    const auto pickDocument = [](const QString& start) {
        return [start](QWidget& list) {
            auto* lines = list.findChild<QListWidget*>(QStringLiteral("List1"));
            if (!lines)
                return;
            for (int row = 0; row < lines->count(); ++row)
                if (lines->item(row)->text().startsWith(start)) {
                    lines->setCurrentRow(row);
                    QTest::keyClick(lines, Qt::Key_Return);
                    return;
                }
        };
    };
    // In the numbering tool, opened on the register's invoice, the user
    // ticks the line of the numbers list that reads number, and presses
    // Esegui.
    const auto renumber = [](const QString& number) {
        return [number](QWidget& tool) {
            auto* numbers = tool.findChild<QListWidget*>(QStringLiteral("lstNum"));
            auto* ok = tool.findChild<QPushButton*>(QStringLiteral("CmdOk"));
            if (!numbers || !ok)
                return;
            const QList<QListWidgetItem*> found = numbers->findItems(number, Qt::MatchExactly);
            if (found.size() != 1)
                return;
            found.first()->setCheckState(Qt::Checked);
            ok->click();
        };
    };
    static const std::map<QString, Effect> table = {
        // The main window is asked to close, as its close box asks it.
        {"esci", {[](T& t) { t.main->installEventFilter(&t.closing); }, [](T& t) { EXPECT_TRUE(t.closing.asked); }}},
        // The new line, on a code typed that is not in the catalogue, takes
        // the generic article: its code, its description and one piece.
        {"articoloGenerico",
         {[](T& t) {
              t.type(QStringLiteral("txtArt_ID"), QStringLiteral("VITE"));
              auto* description = t.control<QPlainTextEdit>(QStringLiteral("txtDescrizione"));
              ASSERT_NE(description, nullptr);
              ASSERT_EQ(description->toPlainText(), QString());
          },
          [](T& t) {
              EXPECT_EQ(t.text(QStringLiteral("txtArt_ID")), QStringLiteral("100"));
              auto* description = t.control<QPlainTextEdit>(QStringLiteral("txtDescrizione"));
              ASSERT_NE(description, nullptr);
              EXPECT_EQ(description->toPlainText(), QStringLiteral("Articolo generico"));
              EXPECT_EQ(t.text(QStringLiteral("txtQuantita")), QStringLiteral("1"));
          }}},
        {"codiceModificabile",
         {{},
          [](T& t) {
              auto* code = t.control<QLineEdit>(QStringLiteral("txtAlias"));
              ASSERT_NE(code, nullptr);
              EXPECT_FALSE(code->isReadOnly());
          }}},
        // The address panel opens on a new address, its boxes ready.
        {"recapitoInserito",
         {{},
          [](T& t) {
              auto* address = t.control<QLineEdit>(QStringLiteral("txtIndirizzo"));
              ASSERT_NE(address, nullptr);
              EXPECT_TRUE(address->isEnabled());
              EXPECT_FALSE(address->isReadOnly());
              auto* panel = t.control<QWidget>(QStringLiteral("frRecapiti"));
              ASSERT_NE(panel, nullptr);
              EXPECT_TRUE(panel->isVisible());
              auto* editor = t.control<QWidget>(QStringLiteral("frIndirizzo"));
              ASSERT_NE(editor, nullptr);
              EXPECT_TRUE(editor->isVisible());
              EXPECT_EQ(address->text(), QString());
          }}},
        // The contact's boxes open empty for a new contact, filled with the
        // selected one's to change it.
        {"contattoNuovo",
         {{},
          [](T& t) {
              auto* number = t.control<QLineEdit>(QStringLiteral("txtNumero"));
              ASSERT_NE(number, nullptr);
              EXPECT_TRUE(number->isEnabled());
              EXPECT_FALSE(number->isReadOnly());
              EXPECT_EQ(number->text(), QString());
              auto* editor = t.control<QWidget>(QStringLiteral("frTelefono"));
              ASSERT_NE(editor, nullptr);
              EXPECT_TRUE(editor->isVisible());
          }}},
        {"contattoInModifica",
         {{},
          [](T& t) {
              auto* number = t.control<QLineEdit>(QStringLiteral("txtNumero"));
              ASSERT_NE(number, nullptr);
              EXPECT_TRUE(number->isEnabled());
              EXPECT_FALSE(number->isReadOnly());
              EXPECT_EQ(number->text(), QStringLiteral("rossi@esempio.it"));
              auto* editor = t.control<QWidget>(QStringLiteral("frTelefono"));
              ASSERT_NE(editor, nullptr);
              EXPECT_TRUE(editor->isVisible());
          }}},
        // The sub-editor closes and the grid shows again.
        {"recapitoChiuso",
         {{},
          [](T& t) {
              auto* editor = t.control<QWidget>(QStringLiteral("frIndirizzo"));
              ASSERT_NE(editor, nullptr);
              EXPECT_FALSE(editor->isVisible());
          }}},
        {"contattoChiuso",
         {{},
          [](T& t) {
              auto* editor = t.control<QWidget>(QStringLiteral("frTelefono"));
              ASSERT_NE(editor, nullptr);
              EXPECT_FALSE(editor->isVisible());
          }}},
        {"prodottiAperti",
         {{},
          [](T& t) {
              auto* panel = t.control<QWidget>(QStringLiteral("frProdotti"));
              ASSERT_NE(panel, nullptr);
              EXPECT_TRUE(panel->isVisible());
          }}},
        {"ridotte",
         {{},
          [](T& t) {
              for (QMdiSubWindow* frame : t.main->mdiArea->subWindowList()) {
                  if (frame->isVisible()) {
                      EXPECT_TRUE(frame->isMinimized()) << frame->widget()->objectName().toStdString();
                  }
              }
              EXPECT_FALSE(t.main->mdiArea->subWindowList().isEmpty());
          }}},
        {"guida",
         {{},
          [](T&) {
              ASSERT_NE(frmGuida::current(), nullptr);
              EXPECT_TRUE(frmGuida::current()->isVisible());
          }}},
        // The contact is an e-mail address, no web page: the browser opens blank.
        {"paginaVuota",
         {{},
          [](T& t) {
              EXPECT_EQ(t.any.texts(QStringLiteral("desktop")), QStringList{QStringLiteral("about:blank")});
          }}},
        {"sceltaTabelle",
         {{},
          [](T& t) {
              EXPECT_EQ(t.any.texts(QStringLiteral("modal")), QStringList{QStringLiteral("FrmSceltaFile")});
              EXPECT_EQ(ModGlobali::OperazioneCorrente, QStringLiteral("vis"));
          }}},
        // The register, opened on the outgoing invoices of 2011, shows every
        // document once its filter is off: the incoming invoice n. 5 too.
        {"documentiSenzaFiltro",
         {{},
          [](T& t) {
              ASSERT_TRUE(windowkinds::is(t.front(), WindowKind::frmGrigliaDoc));
              widgets::FlexGrid* rows = t.grid(QStringLiteral("fxgDoc"));
              QStringList shown;
              for (int r = 1; r < rows->rows(); ++r)
                  shown << rows->textMatrix(r, 7) + QLatin1Char(' ') + rows->textMatrix(r, 8);
              shown.sort();
              EXPECT_EQ(shown, (QStringList{QStringLiteral("Entrata 5"), QStringLiteral("Uscita 1")}));
              EXPECT_FALSE(t.main->Toolbar1->button(QStringLiteral("AnnullaFiltro")).enabled());
          }}},
        // The payments list, opened on the documents of 2011, shows those of
        // every year once its filter is off: an instalment of 2010 written
        // meanwhile too.
        {"pagamentiSenzaFiltro",
         {[](T& t) {
              testwrites::executeBound(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, "
                                                      "TOT_FATT, IMPONIBILE_IVA, IMP_IVA, ANA_ID, ALIAS, STATO_PAG) "
                                                      "VALUES ('F', 7, ?, 2010, '2010-11-10', 50, 50, 0, ?, 'ROSSI', 'N')"),
                                       {vb::Variant(t.conto), vb::Variant(t.party)});
              testwrites::executeBound(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, "
                                                      "TIPO_DESCR, PAGATO, BLOCCATO) SELECT MAX(FATT_ID), 'E', "
                                                      "'2010-12-10', 50, 'Rata', 0, 0 FROM FATTURE"),
                                       {});
          },
          [](T& t) {
              ASSERT_TRUE(windowkinds::is(t.front(), WindowKind::frmPagamenti));
              EXPECT_EQ(sortedColumn(t.grid(QStringLiteral("fxgPagamenti")), 9),
                        (QStringList{QStringLiteral("05/04/2011"), QStringLiteral("10/12/2010")}));
              EXPECT_FALSE(t.main->Toolbar1->button(QStringLiteral("AnnullaFiltro")).enabled());
          }}},
        // The database chosen replaces the open one: ROSSI is not in it.
        {"databaseCambiato",
         {[](T& t) {
              startup::setFirstRunWindows(&t.pages);
              t.chosenDatabase = t.makeDatabase(QStringLiteral("altro.mdb"));
              t.any.modal = [file = t.chosenDatabase](QWidget& chooser) {
                  auto* path = chooser.findChild<QLineEdit*>(QStringLiteral("txtDirDB"));
                  auto* ok = chooser.findChild<QPushButton*>(QStringLiteral("cmdOk"));
                  if (!path || !ok)
                      return;
                  path->setText(file);
                  ok->click();
              };
          },
          [](T& t) {
              EXPECT_EQ(ModIni::PathDb, t.chosenDatabase);
              EXPECT_TRUE(t.any.texts(QStringLiteral("message")).contains(QStringLiteral("Operazione effettuata.")));
              EXPECT_EQ(programRows(QStringLiteral("SELECT COUNT(*) FROM ANAGRAFICA WHERE ALIAS='ROSSI'")),
                        QStringList{QStringLiteral("0")});
          }}},
        // The invoice, written with no payment terms, takes its client's
        // terms, 4, as they are now.
        {"modalitaApplicata",
         {[](T& t) {
              testwrites::executeBound(QStringLiteral("UPDATE ANAGRAFICA SET MODPAG_ID=4 WHERE ANA_ID=?"),
                                       {vb::Variant(t.party)});
          },
          [](T& t) {
              EXPECT_EQ(t.text(QStringLiteral("txtModPag_ID")), QStringLiteral("4"));
              EXPECT_EQ(t.text(QStringLiteral("txtDescr_Pag")), QStringLiteral("A 30 GG DATA FATTURA"));
          }}},
        // A line of 80,00 takes its client's discount of 12,5%: 10,00 off,
        // 70,00 taxable.
        {"scontoApplicato",
         {[](T& t) {
              testwrites::executeBound(QStringLiteral("UPDATE ANAGRAFICA SET SCONTO=12.5 WHERE ANA_ID=?"),
                                       {vb::Variant(t.party)});
              t.type(QStringLiteral("txtPrezzo"), QStringLiteral("80"));
          },
          [](T& t) {
              EXPECT_EQ(t.text(QStringLiteral("txtSconto")), QStringLiteral("12,50"));
              EXPECT_EQ(t.text(QStringLiteral("txtImportoSconto")), QStringLiteral("10,00"));
              EXPECT_EQ(t.text(QStringLiteral("txtImponibile")), QStringLiteral("70,00"));
          }}},
        // The first instalment, merged into the one the dialog offers (the
        // second): one instalment of 122,00 due on 05/05/2011.
        {"rateUnificate",
         {[](T& t) {
              t.any.modal = [](QWidget& dialog) {
                  if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOk")))
                      ok->click();
              };
          },
          [instalments](T& t) {
              EXPECT_EQ(instalments(t), QStringList{QStringLiteral("05/05/2011|122|Falso|")});
          }}},
        // The instalment paid on the day chosen in the calendar, 20/04/2011.
        {"rataPagata",
         {[](T& t) {
              t.any.modal = [](QWidget& calendar) {
                  auto* days = calendar.findChild<QCalendarWidget*>(QStringLiteral("mvwCalendario"));
                  if (!days)
                      return;
                  days->setSelectedDate(QDate(2011, 4, 20));
                  QTest::keyClick(&calendar, Qt::Key_Return);
              };
          },
          [instalments](T& t) {
              EXPECT_EQ(instalments(t), QStringList{QStringLiteral("05/04/2011|122|Vero|20/04/2011")});
              EXPECT_EQ(column(t.grid(QStringLiteral("fxgPagamenti")), 12), QStringList{QStringLiteral("20/04/2011")});
          }}},
        // The payment of 01/04/2011 taken back, the user saying Yes.
        {"pagamentoAnnullato",
         {[](T& t) { t.any.yes = true; },
          [instalments](T& t) {
              EXPECT_EQ(instalments(t), QStringList{QStringLiteral("05/04/2011|122|Falso|")});
              EXPECT_EQ(column(t.grid(QStringLiteral("fxgPagamenti")), 12), QStringList{QString()});
          }}},
        // A town of Rome's province written after the list opened shows once
        // the user says Yes to reloading.
        {"comuniRicaricati",
         {[](T& t) {
              execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                                     "VALUES ('I', 'LA', 'RM', 'FIUMICINO', '00054')"));
              t.any.yes = true;
          },
          [](T& t) {
              ASSERT_TRUE(windowkinds::is(t.front(), WindowKind::frmComuni));
              EXPECT_EQ(sortedColumn(t.grid(QStringLiteral("fxg")), 1),
                        (QStringList{QStringLiteral("FIUMICINO"), QStringLiteral("ROMA")}));
          }}},
        // Rome, picked into the party's address.
        {"comuneInserito",
         {{},
          [](T& t) {
              ASSERT_TRUE(windowkinds::is(t.front(), WindowKind::frmModAnag));
              EXPECT_EQ(t.text(QStringLiteral("txtCitta")), QStringLiteral("ROMA"));
              EXPECT_EQ(t.text(QStringLiteral("txtCap")), QStringLiteral("00100"));
          }}},
        {"tuttiGliArticoli", {{}, articles({QStringLiteral("BULLONE"), QStringLiteral("MONTAGGIO")})}},
        {"soloMerci", {{}, articles({QStringLiteral("BULLONE")})}},
        {"soloServizi", {{}, articles({QStringLiteral("MONTAGGIO")})}},
        // A good written after the list opened shows once the user says Yes
        // to reloading, the list still on the goods.
        {"articoliRicaricati",
         {[](T& t) {
              execute(QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE) VALUES "
                                     "('DADO', 0, 'M', 'Dado')"));
              t.any.yes = true;
          },
          articles({QStringLiteral("BULLONE"), QStringLiteral("DADO")})}},
        // BIANCHI, picked, becomes the invoice's party.
        {"anagraficaCambiata",
         {{},
          [](T& t) {
              ASSERT_TRUE(windowkinds::is(t.front(), WindowKind::FrmDocumento));
              EXPECT_EQ(t.text(QStringLiteral("txtAlias")), QStringLiteral("BIANCHI"));
          }}},
        // The summary by year: one row per month of 2011, March's holding
        // the invoice's 100,00 and 22,00.
        {"riepilogoPerAnno",
         {{},
          [](T& t) {
              widgets::FlexGrid* rows = t.grid(QStringLiteral("fxg"));
              ASSERT_NE(rows, nullptr);
              EXPECT_EQ(rows->textMatrix(0, 0), QStringLiteral("Mese"));
          }}},
        // The delivery note, picked in the list of the documents the invoice
        // may link: one link, from the invoice to the note.
        {"collegato",
         {[pickDocument](T& t) { t.any.modal = pickDocument(QStringLiteral("Documento di trasporto n° 1")); },
          [links](T& t) {
              EXPECT_EQ(links(), QStringList{QStringLiteral("%1|F|1|%2|%3|B|1|%2").arg(t.invoice).arg(t.conto).arg(t.note)});
          }}},
        // The delivery note, picked in the list of the invoice's links: the
        // link is gone, both documents stay with their lines.
        {"scollegato",
         {[pickDocument](T& t) { t.any.modal = pickDocument(QStringLiteral("Documento di trasporto n° 1")); },
          [links, lines, document](T& t) {
              EXPECT_TRUE(links().isEmpty());
              EXPECT_EQ(document(t.note), QStringList{QStringLiteral("B|1|%1|2011|08/03/2011").arg(t.conto)});
              EXPECT_EQ(lines(t.note), QStringList{QStringLiteral("1|BULLONE|Bullone zincato|4|2,5|10|22")});
              EXPECT_EQ(document(t.invoice), QStringList{QStringLiteral("F|1|%1|2011|05/03/2011").arg(t.conto)});
          }}},
        // A delivery note generated from the invoice, linked to it: the first
        // of its type in the account, dated by "Ultima data utile" as the
        // note before it, none, leaves it (1 January), with the invoice's line.
        {"generato",
         {[](T& t) {
              t.any.modal = [](QWidget& dialog) {
                  auto* type = dialog.findChild<QComboBox*>(QStringLiteral("cmbTipoDuplicato"));
                  auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOk"));
                  if (!type || !ok)
                      return;
                  type->setCurrentIndex(type->findText(QStringLiteral("Documento di trasporto")));
                  ok->click();
              };
          },
          [links, lines, document](T& t) {
              const QStringList made = programRows(QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE TIPO='B'"));
              ASSERT_EQ(made.size(), 1);
              const long id = made.first().toLong();
              EXPECT_EQ(document(id), QStringList{QStringLiteral("B|1|%1|2011|01/01/2011").arg(t.conto)});
              EXPECT_EQ(lines(id), QStringList{QStringLiteral("1|BULLONE|Bullone zincato|40|2,5|100|22")});
              EXPECT_EQ(links(), QStringList{QStringLiteral("%1|F|1|%2|%3|B|1|%2").arg(t.invoice).arg(t.conto).arg(id)});
              EXPECT_EQ(lines(t.invoice), QStringList{QStringLiteral("1|BULLONE|Bullone zincato|40|2,5|100|22")});
          }}},
        // The line of the linked delivery note, picked in its list, fills the
        // new line of the invoice; saved, it is the invoice's line.
        {"rigaCaricata",
         {[pickDocument](T& t) {
              t.any.modal = [pick = pickDocument(QStringLiteral("Documento di trasporto n° 1"))](QWidget& window) {
                  if (window.objectName() == QLatin1String("frmListaDocModal")) {
                      pick(window);
                      return;
                  }
                  auto* grid = window.findChild<widgets::FlexGrid*>(QStringLiteral("fxgDett"));
                  auto* ok = window.findChild<QPushButton*>(QStringLiteral("cmdOk"));
                  if (!grid || !ok || grid->rows() < 2)
                      return;
                  grid->setRow(1);
                  ok->click();
              };
          },
          [lines](T& t) {
              ASSERT_TRUE(windowkinds::is(t.front(), WindowKind::frmDettaglio));
              EXPECT_EQ(t.text(QStringLiteral("txtArt_ID")), QStringLiteral("BULLONE"));
              EXPECT_EQ(t.text(QStringLiteral("txtQuantita")), QStringLiteral("4"));
              // Saved, the line editor and then the invoice's window.
              t.main->Salva(t.front());
              QApplication::processEvents();
              const QList<QWidget*> invoices = t.shownOfKind(QStringLiteral("FrmDocumento"));
              ASSERT_EQ(invoices.size(), 1);
              t.main->Salva(invoices.first());
              QApplication::processEvents();
              EXPECT_EQ(lines(t.invoice), QStringList{QStringLiteral("1|BULLONE|Bullone zincato|4|2,5|10|22")});
          }}},
        // The invoice n. 1 takes a new number of its account, the next one
        // free, 2, the user saying Yes: dated as the account's newest live
        // document, itself, it stays in its account and year.
        {"numeroCambiato",
         {[renumber](T& t) {
              t.any.yes = true;
              t.any.modal = renumber(QStringLiteral("Nuovo..."));
          },
          [document](T& t) {
              EXPECT_EQ(document(t.invoice), QStringList{QStringLiteral("F|2|%1|2011|05/03/2011").arg(t.conto)});
          }}},
        // The invoice n. 1 moves to the account 002 under a new number, the
        // user saying Yes: the first invoice there, dated 1 January as the
        // account has no live document yet.
        {"documentoSpostato",
         {[renumber](T& t) {
              t.any.yes = true;
              t.any.modal = renumber(QStringLiteral("Nuovo..."));
          },
          [document](T& t) {
              EXPECT_EQ(document(t.invoice), QStringList{QStringLiteral("F|1|002|2011|01/01/2011")});
          }}},
        // The invoice, confirmed in the trash dialog: it is in the trash
        // with its line and its instalment.
        {"nelCestino",
         {[](T& t) {
              t.any.yes = true;
              t.any.modal = [](QWidget& dialog) {
                  if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOk")))
                      ok->click();
              };
          },
          [lines, stored](T& t) {
              EXPECT_EQ(stored(QStringLiteral("SELECT FATT_NUM, ELIMINATO FROM FATTURE WHERE FATT_ID=?"),
                               {vb::Variant(t.invoice)}),
                        QStringList{QStringLiteral("1|Vero")});
              EXPECT_EQ(lines(t.invoice), QStringList{QStringLiteral("1|BULLONE|Bullone zincato|40|2,5|100|22")});
              EXPECT_EQ(stored(QStringLiteral("SELECT FATT_ID, PAG_ID FROM PAGAMENTI ORDER BY PAG_ID"), {}),
                        QStringList{QStringLiteral("%1|%2").arg(t.invoice).arg(t.instalment)});
          }}},
        // The trashed invoice n. 2, deleted for good the user saying Yes:
        // its row, its line and its instalment are gone; the live invoice
        // and its instalment stay.
        {"eliminatoDalCestino",
         {[](T& t) {
              t.any.yes = true;
              t.any.modal = [](QWidget& tool) {
                  auto* trash = tool.findChild<QListWidget*>(QStringLiteral("lstDoc"));
                  auto* remove = tool.findChild<QPushButton*>(QStringLiteral("cmdElim"));
                  if (!trash || !remove || trash->count() != 1)
                      return;
                  trash->item(0)->setCheckState(Qt::Checked);
                  remove->click();
              };
          },
          [lines, document, stored](T& t) {
              EXPECT_TRUE(document(t.trashed).isEmpty());
              EXPECT_TRUE(lines(t.trashed).isEmpty());
              EXPECT_EQ(stored(QStringLiteral("SELECT FATT_ID, PAG_ID FROM PAGAMENTI ORDER BY PAG_ID"), {}),
                        QStringList{QStringLiteral("%1|%2").arg(t.invoice).arg(t.instalment)});
              EXPECT_EQ(programRows(QStringLiteral("SELECT FATT_ID FROM FATTURE")), QStringList{QString::number(t.invoice)});
          }}},
        // The summary by month, of March 2011: the incoming invoice n. 5 and
        // the outgoing invoice n. 1.
        {"riepilogoPerMese",
         {{},
          [](T& t) {
              widgets::FlexGrid* rows = t.grid(QStringLiteral("fxg"));
              ASSERT_NE(rows, nullptr);
              EXPECT_EQ(rows->textMatrix(0, 0), QStringLiteral("Mov. di cassa"));
              EXPECT_EQ(column(rows, 3), (QStringList{QStringLiteral("5"), QStringLiteral("1")}));
          }}},
    };
    return table;
}

void CommandRowTest::prepare(const Row& row, Given& given, const std::function<void()>& inState)
{
    given.command = QString::fromLatin1(row.command);
    const QString expect = QString::fromUtf8(row.expect);
    given.how = expect.section(QLatin1Char(':'), 0, 0);
    given.what = expect.section(QLatin1Char(':'), 1);
    const QString& how = given.how;
    const QString& what = given.what;
    if (how == QLatin1String("check")) {
        const auto found = effects().find(what);
        ASSERT_NE(found, effects().end()) << "no check named " << what.toStdString();
        given.effect = &found->second;
    }
    enter(QString::fromLatin1(row.state));
    if (inState) {
        inState();
        if (HasFatalFailure())
            return;
        any.shown.clear();
    }
    // A popup's items are enabled by the window as it opens the popup; its
    // title and Annulla are shown with the popup only.
    if (how != QLatin1String("nothing") && !isPopupItem(given.command.section(QLatin1Char(':'), 1))) {
        ASSERT_TRUE(commandEnabled(*main, given.command)) << "not enabled in " << row.state;
    }
    if (how == QLatin1String("window")) {
        ASSERT_TRUE(shownOfKind(what).isEmpty()) << what.toStdString() << " shown before the command";
    }
    if (given.effect && given.effect->before) {
        given.effect->before(*this);
        any.shown.clear();
    }
    given.before = front();
    given.kindBefore = how == QLatin1String("closes") ? shownOfKind(what) : QList<QWidget*>();
}

void CommandRowTest::checkAfter(const Row& row, const Given& given)
{
    const QString& how = given.how;
    const QString& what = given.what;
    main->removeEventFilter(&closing);
    any.yes = false;
    any.modal = nullptr;
    for (const AnyAnswer::Shown& shown : any.shown)
        EXPECT_FALSE(isErrorReport(shown)) << shown.text.toStdString();
    if (how == QLatin1String("window")) {
        EXPECT_FALSE(shownOfKind(what).isEmpty()) << "no " << what.toStdString() << " shown";
    } else if (how == QLatin1String("closes")) {
        ASSERT_EQ(given.kindBefore.size(), 1);
        EXPECT_TRUE(shownOfKind(what).isEmpty()) << what.toStdString() << " still shown";
    } else if (how == QLatin1String("modal")) {
        EXPECT_TRUE(any.texts(QStringLiteral("modal")).contains(what)) << any.texts(QStringLiteral("modal")).join(',').toStdString();
    } else if (how == QLatin1String("says")) {
        const QStringList said = any.texts(QStringLiteral("message"));
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const QString& text) { return text.contains(what); }))
            << said.join(QLatin1Char('|')).toStdString();
    } else if (how == QLatin1String("label")) {
        auto* label = control<QLabel>(QStringLiteral("Label1"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), what);
    } else if (how == QLatin1String("shown")) {
        EXPECT_FALSE(any.texts(what).isEmpty()) << "no " << what.toStdString() << " asked";
    } else if (given.effect) {
        given.effect->after(*this);
    } else if (how == QLatin1String("nothing")) {
        EXPECT_TRUE(any.shown.isEmpty());
        EXPECT_EQ(front(), given.before.data());
    } else {
        ADD_FAILURE() << "unknown expectation " << row.expect;
    }
}

TEST_P(CommandRowTest, TheCommandActsInItsState)
{
    const Row& row = GetParam();
    Given given;
    prepare(row, given);
    if (HasFatalFailure())
        return;
    if (given.how != QLatin1String("nothing") && isPopupItem(given.command.section(QLatin1Char(':'), 1))) {
        // The popup item is chosen where the user finds it: in the window's
        // popup, shown and enabled. The popup closes, then the item acts.
        QAction* item = main->menus().item(given.command.section(QLatin1Char(':'), 1));
        ASSERT_NE(item, nullptr);
        QMenu* popup = openPopup(given.before, item);
        ASSERT_NE(popup, nullptr) << "no popup in " << row.state;
        const bool shown = shownIn(popup, item);
        popup->close();
        QApplication::processEvents();
        any.shown.clear();
        ASSERT_TRUE(shown) << "not in the popup in " << row.state;
        item->trigger();
        QApplication::processEvents();
    } else {
        give(*main, given.command);
    }
    checkAfter(row, given);
}

std::string rowName(const ::testing::TestParamInfo<Row>& info)
{
    std::string name = std::string(info.param.command) + "_in_" + info.param.state;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandRowTest, ::testing::ValuesIn(Rows), rowName);

// Every command the program builds has a row, and every row names a command
// the program has.
TEST_F(CommandTable, EveryCommandHasARowAndEveryRowACommand)
{
    const QStringList commands = programCommands(*main);
    QSet<QString> inTable;
    for (const Row& row : Rows)
        inTable.insert(QString::fromLatin1(row.command));
    for (const QString& command : commands)
        EXPECT_TRUE(inTable.contains(command)) << "no row for " << command.toStdString();
    const QSet<QString> built(commands.begin(), commands.end());
    for (const QString& command : inTable)
        EXPECT_TRUE(built.contains(command)) << "no such command " << command.toStdString();
}

// In every window the main window opens, every command enabled there acts or
// says why: none ends in the report of an unexpected error (such as the one
// of a window asked for a member it lacks).
class EnabledCommandsTest : public CommandTable, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnabledCommandsTest, EachEnabledCommandActsOrSaysWhy)
{
    const QString state = QString::fromLatin1(GetParam());
    // The commands that end the program or replace its database are in the
    // table with their own rows.
    const QSet<QString> leaving = {QStringLiteral("menu:mnuFileEsci"), QStringLiteral("button:Uscita"),
                                   QStringLiteral("menu:mnuStrumentiCambia")};
    enter(state);
    QStringList enabled;
    for (const QString& command : programCommands(*main))
        if (!leaving.contains(command) && commandEnabled(*main, command))
            enabled << command;
    ASSERT_FALSE(enabled.isEmpty());
    // The front window's own buttons, pressed as the user presses them.
    const QStringList buttons = windowCommands(front());
    RecordProperty("menuAndToolbarCommands", int(enabled.size()));
    RecordProperty("windowButtons", buttons.join(QLatin1Char(' ')).toStdString());
    for (const QString& command : enabled + buttons) {
        SCOPED_TRACE(command.toStdString());
        closeChildren();
        enter(state);
        if (command.startsWith(QLatin1String("w"))) {
            if (!press(front(), command))
                continue;
        } else {
            if (!commandEnabled(*main, command))
                continue;
            give(*main, command);
        }
        for (const AnyAnswer::Shown& shown : any.shown)
            EXPECT_FALSE(isErrorReport(shown)) << command.toStdString() << ": " << shown.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(States, EnabledCommandsTest,
                         ::testing::Values("principale", "anagrafica", "anagraficaVuota", "editore", "editoreNuovo",
                                           "rubrica", "editoreRecapiti", "editoreContatti", "editoreProdotti",
                                           "editoreRecapitoNuovo", "editoreContattoNuovo", "registro", "registroEntrata", "documento", "righe",
                                           "dettaglio", "documentoEntrata", "pagamenti", "riepilogo", "comuni",
                                           "articoli", "prodotti", "aliquote", "conti", "utenti", "filtroDocumenti",
                                           "stampe", "documentiCollegati", "pagamentiPagata", "pagamentiRate",
                                           "riepilogoAnno", "comuniScelta", "anagraficaScelta", "articoliCatalogo"),
                         [](const auto& info) { return std::string(info.param); });

// The party editor is captioned "Inserisci anagrafica", for a new party and
// for a stored one alike.
TEST_F(CommandTable, ThePartyEditorIsCaptionedInserisciAnagraficaInBothModes)
{
    const struct {
        const char* command;
        const char* title;
    } cases[] = {{"Nuovo", "Inserisci anagrafica"}, {"Modifica", "Inserisci anagrafica"}};
    for (const auto& c : cases) {
        closeChildren();
        main->CaricaAnag(QStringLiteral("**Tutti**"));
        windowmembers::as<ListWindow>(front()).Toolbar(QString::fromLatin1(c.command));
        ASSERT_TRUE(windowkinds::is(front(), WindowKind::frmModAnag)) << c.command;
        EXPECT_EQ(front()->windowTitle(), QString::fromLatin1(c.title));
    }
}

// ---- A command acts on the window the user chose it for --------------------------

// A box that refuses its text the old way: each time it loses the focus it
// says why and takes the focus back, bringing its own window in front
// whatever window the user was acting in.
class TakesTheFocusBack : public QObject {
public:
    explicit TakesTheFocusBack(QLineEdit* box) : box_(box) { box->installEventFilter(this); }
    ~TakesTheFocusBack() override
    {
        if (box_)
            box_->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || event->type() != QEvent::FocusOut || refusing_ || !box_->isVisible())
            return false;
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            return false;
        refusing_ = true;
        ++refusals;
        ModDocumenti::MsgErrore(QStringLiteral("Il codice fiscale inserito non è corretto."));
        box_->setFocus();
        refusing_ = false;
        return false;
    }

    int refusals = 0;

private:
    QPointer<QLineEdit> box_;
    bool refusing_ = false;
};

// A command given in a window through its own grid, keys or buttons, while
// the party editor of another window holds a refusing box:
//   "dblclick:<grid>"         a double click on the grid's first row;
//   "key:<grid>:<key>"        the key pressed on the grid's first row
//                             ("Enter");
//   "wtool:<toolbar>/<key>"   the window's own toolbar button;
//   "pick:<command>"          the list of a picker, opened for the window
//                             by the command (of the command table, or a
//                             button of the window as "wbutton:<name>")
//                             before the party editor refuses, and its first
//                             row picked with a double click;
// and what it does, as in the command table, or "box:<name>": the window's
// box of that name holds the code or id of the row picked.
struct ChosenRow {
    const char* route;
    const char* state;
    const char* expect;
};

void PrintTo(const ChosenRow& row, std::ostream* out)
{
    *out << row.route << " in " << row.state;
}

const ChosenRow ChosenRows[] = {
    // The lines of a document: a new line on the placeholder row.
    {"dblclick:dbgDoc", "documento", "window:frmDettaglio"},
    {"key:dbgDoc:Enter", "documento", "window:frmDettaglio"},
    // The register: the document of the row.
    {"dblclick:fxgDoc", "registro", "window:FrmDocumento"},
    {"key:fxgDoc:Enter", "registro", "window:FrmDocumento"},
    // The payments list: the instalment of the row, in its dialog.
    {"dblclick:fxgPagamenti", "pagamenti", "modal:frmModPagamenti"},
    {"key:fxgPagamenti:Enter", "pagamenti", "modal:frmModPagamenti"},
    // The registry list: the contacts of its party, with the contacts book
    // open already.
    {"wtool:Toolbar1/Rubrica", "rubricaAperta", "front:frmRubrAnag"},
    // The pickers: the row picked goes to the window that asked for the
    // list, never to the party editor in front as the pick arrives.
    {"pick:menu:mnuDocumentoCambiaModalitaPagamento", "documento", "box:txtModPag_ID"},
    {"pick:wbutton:CmdCercaModalPag", "documentoEntrata", "box:txtModPag_ID"},
    {"pick:menu:mnuDocumentoDettaglioScegliArticolo", "dettaglioCatalogo", "box:txtArt_ID"},
    {"pick:button:Artspecifico", "dettaglioCatalogo", "box:txtArt_ID"},
    {"pick:wbutton:cmdCercaMezPag", "stampePagamenti", "box:txtMezPag_ID"},
};

class ChosenWindowTest : public CommandTable, public ::testing::WithParamInterface<ChosenRow> {
protected:
    // The party editor, its tax code box holding a text it refuses and the
    // focus.
    void refusingEditorInFront()
    {
        main->CaricaAnag(QStringLiteral("**Tutti**"));
        windowmembers::as<ListWindow>(front()).Toolbar(QStringLiteral("Modifica"));
        editor = front();
        ASSERT_TRUE(windowkinds::is(editor, WindowKind::frmModAnag)) << (editor ? editor->objectName().toStdString() : "none") << " " << any.texts(QStringLiteral("message")).join(QLatin1Char('|')).toStdString();
        auto* box = editor->findChild<QLineEdit*>(QStringLiteral("txtCodice_fiscale"));
        ASSERT_NE(box, nullptr);
        box->setText(QStringLiteral("RSSMRA'80"));
        box->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(front(), editor.data());
        refusing = std::make_unique<TakesTheFocusBack>(box);
    }

    // The cell of the grid's first row the user aims at: its first column
    // shown.
    static QPoint firstRowCell(widgets::FlexGrid& grid)
    {
        QTableView* view = grid.view();
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QRect cell = view->visualRect(view->model()->index(1, column));
            if (!cell.isEmpty())
                return cell.center();
        }
        return {};
    }

    QPointer<QWidget> editor;
    std::unique_ptr<TakesTheFocusBack> refusing;
};

TEST_P(ChosenWindowTest, TheCommandActsOnTheWindowItWasGivenIn)
{
    const ChosenRow& row = GetParam();
    const QString route = QString::fromLatin1(row.route);
    const QString how = QString::fromLatin1(row.expect).section(QLatin1Char(':'), 0, 0);
    const QString what = QString::fromLatin1(row.expect).section(QLatin1Char(':'), 1);
    enter(QString::fromLatin1(row.state));
    const QPointer<QWidget> chosen = front();
    ASSERT_NE(chosen, nullptr);
    const QString kind = route.section(QLatin1Char(':'), 0, 0);
    // A picker's list, opened for the chosen window by the user's command.
    QPointer<QWidget> list;
    if (kind == QLatin1String("pick")) {
        const QString command = route.section(QLatin1Char(':'), 1);
        if (command.startsWith(QLatin1String("w"))) {
            ASSERT_TRUE(press(chosen, command)) << "no " << command.toStdString();
        } else {
            ASSERT_TRUE(commandEnabled(*main, command)) << command.toStdString();
            give(*main, command);
        }
        list = front();
        ASSERT_TRUE(list && list != chosen && windowmembers::takes<ListWindow>(list)) << "no list opened";
    }
    refusingEditorInFront();
    if (how == QLatin1String("window")) {
        ASSERT_TRUE(shownOfKind(what).isEmpty()) << what.toStdString() << " shown before the command";
    }
    any.shown.clear();

    QString picked;
    QString editorBox;
    if (kind == QLatin1String("pick")) {
        // The user double-clicks the list's first row; the press takes the
        // focus from the refusing box, which takes it back.
        widgets::FlexGrid* grid = windowmembers::as<ListWindow>(list).fxg();
        ASSERT_NE(grid, nullptr);
        picked = grid->textMatrix(1, 0);
        ASSERT_FALSE(picked.isEmpty()) << "the list is empty";
        if (auto* box = editor->findChild<QLineEdit*>(what))
            editorBox = box->text();
        QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, firstRowCell(*grid));
    } else if (kind == QLatin1String("wtool")) {
        // The user clicks into the window, which the refusing box takes the
        // front back from, then presses the window's own button.
        auto* grid = chosen->findChild<widgets::FlexGrid*>();
        ASSERT_NE(grid, nullptr);
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, firstRowCell(*grid));
        const QString name = route.section(QLatin1Char(':'), 1);
        auto* toolbar = chosen->findChild<widgets::Toolbar*>(name.section(QLatin1Char('/'), 0, 0));
        ASSERT_NE(toolbar, nullptr);
        QAbstractButton* button = toolbar->button(name.section(QLatin1Char('/'), 1)).toolButton();
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        auto* grid = chosen->findChild<widgets::FlexGrid*>(route.section(QLatin1Char(':'), 1, 1));
        ASSERT_NE(grid, nullptr);
        const QPoint cell = firstRowCell(*grid);
        ASSERT_FALSE(cell.isNull());
        QWidget* viewport = grid->view()->viewport();
        if (kind == QLatin1String("dblclick")) {
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell);
        } else {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, cell);
            QTest::keyClick(grid->view(), Qt::Key_Return);
        }
    }
    QApplication::processEvents();

    // The refusing box did take the focus back as the user acted.
    EXPECT_GE(refusing->refusals, 1);
    for (const AnyAnswer::Shown& shown : any.shown)
        EXPECT_FALSE(isErrorReport(shown)) << shown.text.toStdString();
    if (how == QLatin1String("window")) {
        const QList<QWidget*> shown = shownOfKind(what);
        ASSERT_EQ(shown.size(), 1) << "no " << what.toStdString() << " shown";
        if (windowkinds::is(shown.first(), WindowKind::frmDettaglio)) {
            // The line editor is the chosen document's.
            EXPECT_EQ(windowmembers::as<LineEditorWindow>(shown.first()).documento(), chosen.data());
        }
    } else if (how == QLatin1String("modal")) {
        EXPECT_TRUE(any.texts(QStringLiteral("modal")).contains(what))
            << any.texts(QStringLiteral("modal")).join(',').toStdString() << " | "
            << any.texts(QStringLiteral("message")).join('|').toStdString();
    } else if (how == QLatin1String("front")) {
        // The window brought forward for the command is the one of that kind.
        EXPECT_EQ(shownOfKind(what).size(), 1);
    } else if (how == QLatin1String("box")) {
        ASSERT_NE(chosen, nullptr);
        auto* box = chosen->findChild<QLineEdit*>(what);
        ASSERT_NE(box, nullptr) << what.toStdString();
        EXPECT_EQ(box->text(), picked) << any.texts(QStringLiteral("message")).join(QLatin1Char('|')).toStdString();
        // The party editor's own box took nothing.
        if (auto* own = editor ? editor->findChild<QLineEdit*>(what) : nullptr) {
            EXPECT_EQ(own->text(), editorBox);
        }
    } else {
        ADD_FAILURE() << "unknown expectation " << row.expect;
    }
    // The party editor was never the command's window: it still holds its
    // party and its text, and no box of it but the refusal was shown.
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("txtCodice_fiscale"))->text(), QStringLiteral("RSSMRA'80"));
    refusing.reset();
}

std::string chosenRowName(const ::testing::TestParamInfo<ChosenRow>& info)
{
    std::string name = std::string(info.param.route) + "_in_" + info.param.state;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(WhileAnotherWindowRefuses, ChosenWindowTest, ::testing::ValuesIn(ChosenRows), chosenRowName);


// ---- Every command that takes a window, while another window refuses -------------

// A box of another window refusing its text the old way, during one
// command: armed as the command's item is chosen, at the first focus change
// or window activation that follows (a window the command shows, a box or
// a dialog it opens) it brings its own window in front, takes the focus and
// says why; from then on, until the command has run, each time it loses the
// focus or another window comes in front it says so again and takes the
// front back (a few times at most). A command that moves nothing meets it
// as it ends.
class RefusesDuringTheCommand : public QObject {
public:
    RefusesDuringTheCommand(QLineEdit* box, QString message, QMdiArea* area, AnyAnswer& any)
        : message(std::move(message)), box_(box), area_(area), any_(any)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* was, QWidget* now) {
            if (armed_ && now && now != focusBefore_ && !qobject_cast<QMenu*>(now->window()))
                refuse();
            else if (holding_ && was == box_ && now && !qobject_cast<QMenu*>(now->window()))
                refuse();
        });
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
            if ((armed_ && frame && frame != frameBefore_) || (holding_ && frame && frame != frameOf(box_)))
                refuse();
        });
        any_.opening = [this] {
            if (armed_)
                refuse();
        };
    }
    ~RefusesDuringTheCommand() override { any_.opening = nullptr; }

    // Notes where the user is as the command is given.
    void ready()
    {
        focusBefore_ = QApplication::focusWidget();
        frameBefore_ = area_->activeSubWindow();
    }
    void arm() { armed_ = true; }
    // The command has run: the box refuses once more if it has not yet, and
    // then lets the user be.
    void done()
    {
        if (armed_)
            refuse();
        holding_ = false;
    }

    const QString message;
    int refusals = 0;

private:
    void refuse()
    {
        // A window that keeps itself in front as well (a dialog of the
        // program's own) wins after a few rounds, instead of the two
        // fighting without end.
        if (refusing_ || !box_ || refusals >= 4)
            return;
        refusing_ = true;
        armed_ = false;
        holding_ = true;
        ++refusals;
        if (QMdiSubWindow* frame = frameOf(box_))
            area_->setActiveSubWindow(frame);
        box_->setFocus(Qt::OtherFocusReason);
        ModDocumenti::MsgErrore(message);
        refusing_ = false;
    }

    static QMdiSubWindow* frameOf(QWidget* control)
    {
        for (QWidget* w = control; w; w = w->parentWidget())
            if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
                return frame;
        return nullptr;
    }

    QPointer<QLineEdit> box_;
    QMdiArea* area_;
    AnyAnswer& any_;
    QPointer<QWidget> focusBefore_;
    QPointer<QMdiSubWindow> frameBefore_;
    bool armed_ = false;
    bool holding_ = false;
    bool refusing_ = false;
};

// The menus from the menu bar (or from a popup) down to item: the actions
// to press in turn, item last.
QList<QAction*> pathTo(QAction* item, QMenu* top = nullptr)
{
    QList<QAction*> path{item};
    for (QMenu* menu = menuOf(item); menu && menu != top; menu = menuOf(menu->menuAction())) {
        path.prepend(menu->menuAction());
        const QList<QObject*> owners = menu->menuAction()->associatedObjects();
        if (std::any_of(owners.begin(), owners.end(), [](QObject* o) { return qobject_cast<QMenuBar*>(o); }))
            break;
    }
    return path;
}

// Presses each action of path in turn in the menu open, from menu: a
// submenu opens, the last item is chosen. chosen runs as the last item's
// menu closes, which it does as the item is triggered.
bool pressThrough(QMenu* menu, const QList<QAction*>& path, const std::function<void()>& chosen)
{
    QPointer<QMenu> open(menu);
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!explorer::hand::waitFor([&] { return !open || open->isVisible(); }) || !open)
            return false;
        QAction* action = path[i];
        if (!open->actions().contains(action) || !action->isVisible() || !action->isEnabled())
            return false;
        const bool last = i + 1 == path.size();
        if (last)
            QObject::connect(open, &QMenu::aboutToHide, open, chosen, Qt::SingleShotConnection);
        if (!explorer::hand::press(open, open->actionGeometry(action).center()))
            return false;
        if (!last)
            open = action->menu();
    }
    return true;
}

// The rows of the command table whose command takes a window: its state
// puts a child window in front, and its handler is handed the window the
// command was chosen for and acts on it (or on what it shows). Left out:
// the rows of the main window alone ("principale": no window to take, and
// there the commands that end the program), the popups' titles and
// Annulla ("nothing": nothing acts), and the commands whose handler is
// handed no window: the filters' Attiva, which open the kept filter
// dialogs, the contacts book and Riduci tutto a icone, which act on no
// window of the user's choice, and the places popup's Trova, which asks for
// a name and lists what it finds in a window of its own.
bool takesAWindow(const Row& row)
{
    static const QSet<QString> noWindow = {
        QStringLiteral("menu:mnuModificaFiltroDocAttiva"), QStringLiteral("menu:mnuModificaFiltroPagAttiva"),
        QStringLiteral("menu:mnuAnagraficaVisRubrica"), QStringLiteral("menu:mnuFinestraRiduci")};
    const QString command = QString::fromLatin1(row.command);
    return QLatin1String(row.state) != QLatin1String("principale")
           && !QString::fromLatin1(row.expect).startsWith(QLatin1String("nothing")) && !noWindow.contains(command)
           && !command.startsWith(QLatin1String("menu:mnuPopComuniTrova"));
}

std::vector<Row> rowsTakingAWindow()
{
    std::vector<Row> rows;
    for (const Row& row : Rows)
        if (takesAWindow(row))
            rows.push_back(row);
    return rows;
}

class RefusedMidCommandTest : public CommandRowTest {
protected:
    // Whether the row's state or command reaches the registry list, whose
    // party editor it opens or closes (one at a time, going with the list):
    // the refusing editor is then the incoming invoice's window instead.
    static bool reachesTheRegistry(const Row& row)
    {
        static const QSet<QString> states = {
            QStringLiteral("anagrafica"),         QStringLiteral("anagraficaVuota"),  QStringLiteral("editore"),
            QStringLiteral("editoreNuovo"),       QStringLiteral("editoreRecapiti"),  QStringLiteral("editoreContatti"),
            QStringLiteral("editoreProdotti"),    QStringLiteral("editoreRecapitoNuovo"),
            QStringLiteral("editoreContattoNuovo"), QStringLiteral("comuniScelta"),   QStringLiteral("anagraficaScelta")};
        const QString expect = QString::fromLatin1(row.expect);
        return states.contains(QString::fromLatin1(row.state)) || expect.contains(QLatin1String("frmModAnag"))
               || expect.contains(QLatin1String("frmAnagrafica"));
    }

    // A window other than chosen holding a box with a text it refuses,
    // opened as the user opens it; chosen brought in front again with a
    // press on its title bar. The party editor of ROSSI, its tax code
    // refused; or the incoming invoice's window, its payment terms' code.
    void refusingEditorBehind(const Row& row, QWidget* chosen)
    {
        QString boxName;
        if (reachesTheRegistry(row)) {
            main->ApriDocEntrata(QStringLiteral("F"), conto, 2011, incoming);
            boxName = QStringLiteral("txtModPag_ID");
            refusedText = QStringLiteral("1,5");
            message = QStringLiteral("Il codice della modalità di pagamento deve essere un numero intero.");
            ASSERT_TRUE(windowkinds::is(front(), WindowKind::frmDocEntrata));
        } else {
            main->CaricaAnag(QStringLiteral("**Tutti**"));
            windowmembers::as<ListWindow>(front()).Toolbar(QStringLiteral("Modifica"));
            boxName = QStringLiteral("txtCodice_fiscale");
            refusedText = QStringLiteral("RSSMRA'80");
            message = QStringLiteral("Il codice fiscale inserito non è corretto.");
            ASSERT_TRUE(windowkinds::is(front(), WindowKind::frmModAnag));
        }
        editor = front();
        ASSERT_NE(editor, chosen);
        box = editor->findChild<QLineEdit*>(boxName);
        ASSERT_NE(box, nullptr);
        box->setText(refusedText);
        held = heldBy(editor);
        apart = editor;
        auto* frame = qobject_cast<QMdiSubWindow*>(chosen->parentWidget());
        ASSERT_NE(frame, nullptr);
        // The title bar where it shows from under the other windows; else
        // the window chosen from the Finestra menu, which activates it.
        const QRect title = explorer::hand::titleBar(frame);
        std::optional<QPoint> at;
        for (int step = 1; step < 8 && !at && !title.isEmpty(); ++step)
            at = explorer::hand::pressPoint(frame, QPoint(title.left() + title.width() * step / 8, title.center().y()));
        if (at)
            ASSERT_TRUE(explorer::hand::press(frame, *at));
        else
            main->mdiArea->setActiveSubWindow(frame);
        QApplication::processEvents();
        ASSERT_EQ(main->ActiveForm(), chosen) << "the chosen window is not in front again";
    }

    // What the refusing window holds: its party's code, or its document's
    // number.
    static QString heldBy(QWidget* window)
    {
        for (const char* name : {"txtAlias", "txtNumero"})
            if (auto* found = window->findChild<QLineEdit*>(QString::fromLatin1(name)); found && !found->text().isEmpty())
                return QString::fromLatin1(name) + QLatin1Char('=') + found->text();
        return {};
    }

    // The command given as the user gives it, in the window chosen: a menu
    // bar's item through its menu opened with a press on its title, a popup's
    // item through the popup opened in the window, a toolbar button pressed.
    // The refusing box is armed as the item or the button acts.
    void giveByHand(const QString& command, QWidget* chosen)
    {
        const QString kind = command.section(QLatin1Char(':'), 0, 0);
        const QString name = command.section(QLatin1Char(':'), 1);
        refusing->ready();
        const auto arm = [this] { refusing->arm(); };
        if (kind == QLatin1String("menu") && isPopupItem(name)) {
            QAction* item = main->menus().item(name);
            ASSERT_NE(item, nullptr);
            QMenu* popup = openPopup(chosen, item);
            ASSERT_NE(popup, nullptr) << "no popup";
            ASSERT_TRUE(shownIn(popup, item)) << "not in the popup";
            ASSERT_TRUE(pressThrough(popup, pathTo(item, popup), arm)) << "not chosen in the popup";
        } else if (kind == QLatin1String("menu")) {
            QAction* item = main->menus().item(name);
            ASSERT_NE(item, nullptr);
            const QList<QAction*> path = pathTo(item);
            QMenuBar* bar = main->menuBar();
            ASSERT_TRUE(bar->actions().contains(path.first())) << "not in the menu bar";
            ASSERT_FALSE(bar->actionGeometry(path.first()).isEmpty()) << "its title does not show";
            ASSERT_TRUE(explorer::hand::press(bar, bar->actionGeometry(path.first()).center()));
            ASSERT_TRUE(pressThrough(path.first()->menu(), path.mid(1), arm)) << "not chosen in its menu";
        } else if (kind == QLatin1String("button")) {
            QToolButton* button = main->Toolbar1->button(name).toolButton();
            ASSERT_NE(button, nullptr);
            QObject::connect(button, &QAbstractButton::released, refusing.get(), arm, Qt::SingleShotConnection);
            ASSERT_TRUE(explorer::hand::press(button, button->rect().center())) << "the button takes no press";
        } else {
            FAIL() << "no way to give " << command.toStdString();
        }
        QApplication::processEvents();
        refusing->done();
        QApplication::processEvents();
    }

    QPointer<QWidget> editor;
    QPointer<QLineEdit> box;
    QString refusedText;
    QString message;
    QString held;
    std::unique_ptr<RefusesDuringTheCommand> refusing;
};

TEST_P(RefusedMidCommandTest, TheCommandActsOnTheWindowItWasChosenFor)
{
    const Row& row = GetParam();
    Given given;
    QPointer<QWidget> chosen;
    prepare(row, given, [&] {
        chosen = main->ActiveForm();
        ASSERT_NE(chosen, nullptr) << "no window in front in " << row.state;
        refusingEditorBehind(row, chosen);
    });
    if (HasFatalFailure())
        return;
    ASSERT_EQ(main->ActiveForm(), chosen.data()) << "the chosen window is not in front";
    refusing = std::make_unique<RefusesDuringTheCommand>(box, message, main->mdiArea, any);
    giveByHand(given.command, chosen);
    if (HasFatalFailure())
        return;
    // The refusals came; the row's own checks see what the command
    // showed and said (the editor's own refusals of its box left aside).
    EXPECT_GE(refusing->refusals, 1);
    any.shown.removeIf([this](const AnyAnswer::Shown& shown) { return shown.text == message; });
    checkAfter(row, given);
    // The refusing window was never the command's window: it is open and
    // still holds what it held and the text it refuses.
    ASSERT_TRUE(editor && editor->isVisible()) << "the refusing window closed";
    EXPECT_EQ(heldBy(editor), held);
    EXPECT_EQ(box->text(), refusedText);
    refusing.reset();
}

INSTANTIATE_TEST_SUITE_P(WhileAnotherWindowRefuses, RefusedMidCommandTest, ::testing::ValuesIn(rowsTakingAWindow()),
                         rowName);

} // namespace

