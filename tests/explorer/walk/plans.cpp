#include "explorer/walk/plans.h"

#include "explorer/walk/hand.h"

#include "mainwindow/MDIForm1.h"
#include "mainwindow/menus.h"
#include "platform/ui/ui.h"
#include "platform/widgets/toolbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QAbstractItemView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>

namespace explorer {

namespace {

using Action = std::optional<PlanAction>;
using Step = Plans::Step;

template <class Control>
Control* shown(QWidget* window, const QString& name)
{
    if (!window)
        return nullptr;
    for (Control* control : window->findChildren<Control*>(name))
        if (control->isVisible() && control->isEnabled())
            return control;
    return nullptr;
}

QString nameIn(const QWidget* window, const QWidget* control)
{
    return window->objectName() + QLatin1Char('/') + control->objectName();
}

// The main window's menu item, chosen through the menu bar.
Step menu(const QString& name, QList<std::pair<QString, int>> answers = {})
{
    return {QString(),
            [name](QWidget*, hand::User& user) -> Action {
                MDIForm1* main = MDIForm1::instance();
                QAction* item = main ? main->menus().item(name) : nullptr;
                if (!item || !hand::reachable(item))
                    return std::nullopt;
                QPointer<QAction> guard(item);
                // A menu the click did not open (a box the focus leaving a
                // control raised took it) is clicked again.
                return PlanAction{QStringLiteral("menu ") + name,
                                  [guard, &user] {
                                      return guard
                                             && (user.chooseMenuItem(guard)
                                                 || (guard && hand::reachable(guard) && user.chooseMenuItem(guard)));
                                  },
                                  name, PlanAction::Kind::Command};
            },
            std::move(answers)};
}

// A button of the window pressed.
Step button(const QString& window, const QString& name, QList<std::pair<QString, int>> answers = {})
{
    return {window,
            [name](QWidget* in, hand::User& user) -> Action {
                auto* control = shown<QAbstractButton>(in, name);
                if (!control)
                    return std::nullopt;
                QPointer<QAbstractButton> guard(control);
                return PlanAction{QStringLiteral("button ") + nameIn(in, control),
                                  [guard, &user] { return guard && user.pressButton(guard); }, nameIn(in, control),
                                  PlanAction::Kind::Button};
            },
            std::move(answers)};
}

// A tick box of the window unticked by a press; one already unticked is left
// as it is.
Step untick(const QString& window, const QString& name, QList<std::pair<QString, int>> answers = {})
{
    return {window,
            [name](QWidget* in, hand::User& user) -> Action {
                auto* box = shown<QCheckBox>(in, name);
                if (!box)
                    return std::nullopt;
                QPointer<QCheckBox> guard(box);
                if (!box->isChecked())
                    return PlanAction{QStringLiteral("%1 already unticked").arg(nameIn(in, box)), [] { return true; }};
                return PlanAction{QStringLiteral("untick ") + nameIn(in, box),
                                  [guard, &user] { return guard && user.pressButton(guard); }, nameIn(in, box),
                                  PlanAction::Kind::Button};
            },
            std::move(answers)};
}

// A click on a label of the window (a page's tab).
Step label(const QString& window, const QString& name)
{
    return {window, [name](QWidget* in, hand::User& user) -> Action {
                auto* control = shown<QLabel>(in, name);
                if (!control)
                    return std::nullopt;
                QPointer<QLabel> guard(control);
                return PlanAction{QStringLiteral("label ") + nameIn(in, control),
                                  [guard, &user] { return guard && user.click(guard); }};
            }};
}

// A click on the option of the window that reads caption.
Step option(const QString& window, const QString& caption)
{
    return {window, [caption](QWidget* in, hand::User& user) -> Action {
                for (QRadioButton* control : in->findChildren<QRadioButton*>()) {
                    if (!control->isVisible() || !control->isEnabled()
                        || control->text().remove(QLatin1Char('&')) != caption)
                        continue;
                    QPointer<QRadioButton> guard(control);
                    return PlanAction{QStringLiteral("option ") + nameIn(in, control) + QStringLiteral(" \"")
                                          + caption + QLatin1Char('"'),
                                      [guard, &user] { return guard && user.click(guard); }, nameIn(in, control),
                                      PlanAction::Kind::Button};
                }
                return std::nullopt;
            }};
}

// A box of the window clicked into, its text left as it is.
Step clickInto(const QString& window, const QString& name)
{
    return {window, [name](QWidget* in, hand::User& user) -> Action {
                auto* box = shown<QLineEdit>(in, name);
                if (!box)
                    return std::nullopt;
                QPointer<QLineEdit> guard(box);
                return PlanAction{QStringLiteral("click into ") + nameIn(in, box),
                                  [guard, &user] { return guard && user.click(guard) && guard && user.keysGoTo(guard); }};
            }};
}

// A box of the window clicked into, emptied and typed into, key by key.
Step type(const QString& window, const QString& name, const QString& text)
{
    return {window, [name, text](QWidget* in, hand::User& user) -> Action {
                auto* box = shown<QLineEdit>(in, name);
                if (!box || box->isReadOnly())
                    return std::nullopt;
                QPointer<QLineEdit> guard(box);
                return PlanAction{QStringLiteral("type \"%1\" into %2").arg(text, nameIn(in, box)),
                                  [guard, text, &user] {
                                      if (!guard || !user.click(guard) || !guard || !user.keysGoTo(guard))
                                          return false;
                                      // What the box holds is taken away key by key:
                                      // a window may keep Ctrl+A for itself.
                                      hand::key(Qt::Key_End);
                                      for (int i = 0; guard && !guard->text().isEmpty() && i < 300; ++i)
                                          hand::key(Qt::Key_Backspace);
                                      if (!guard || !user.keysGoTo(guard))
                                          return false;
                                      hand::type(text);
                                      return true;
                                  },
                                  nameIn(in, box), PlanAction::Kind::Box};
            }};
}

// The choice of a list box of the window that reads text: the box clicked,
// the item reached with the arrow keys and taken.
Step choose(const QString& window, const QString& name, const QString& text)
{
    return {window, [name, text](QWidget* in, hand::User& user) -> Action {
                auto* box = shown<QComboBox>(in, name);
                if (!box || box->findText(text) < 0)
                    return std::nullopt;
                QPointer<QComboBox> guard(box);
                return PlanAction{QStringLiteral("choose \"%1\" in %2").arg(text, nameIn(in, box)),
                                  [guard, text, &user] { return guard && user.chooseIn(guard, text); },
                                  nameIn(in, box), PlanAction::Kind::Box};
            }};
}

// A click on the list's row numbered row (its last when past the end).
Step row(const QString& window, const QString& name, int row)
{
    return {window, [name, row](QWidget* in, hand::User& user) -> Action {
                auto* list = shown<QListWidget>(in, name);
                if (!list || list->count() == 0)
                    return std::nullopt;
                QPointer<QListWidget> guard(list);
                const int at = std::min(row, list->count() - 1);
                return PlanAction{QStringLiteral("click on row %1 of %2").arg(at).arg(nameIn(in, list)),
                                  [guard, at, &user] {
                                      return guard && at < guard->count()
                                             && user.pressCell(guard, guard->model()->index(at, 0));
                                  }};
            }};
}

// The main window's toolbar button pressed; with entry, the entry of its
// drop-down menu chosen through its arrow.
Step toolbar(const QString& key, const QString& entry = {}, QList<std::pair<QString, int>> answers = {})
{
    return {QString(), [key, entry](QWidget*, hand::User& user) -> Action {
                MDIForm1* main = MDIForm1::instance();
                widgets::Toolbar* bar = main ? main->Toolbar1 : nullptr;
                if (!bar || !bar->isVisible())
                    return std::nullopt;
                for (int i = 1; i <= bar->buttonCount(); ++i) {
                    widgets::Button& button = bar->button(i);
                    QToolButton* face = button.toolButton();
                    if (button.key() != key || !face || !face->isVisible() || !face->isEnabled())
                        continue;
                    QPointer<QToolButton> guard(face);
                    if (entry.isEmpty())
                        return PlanAction{QStringLiteral("toolbar ") + key,
                                          [guard, &user] { return guard && user.pressButton(guard); },
                                          QStringLiteral("Toolbar1/") + key, PlanAction::Kind::Command};
                    for (int m = 1; m <= button.buttonMenuCount(); ++m) {
                        QAction* item = button.buttonMenu(m).action();
                        if (button.buttonMenu(m).key() != entry || !item || !item->isVisible() || !item->isEnabled())
                            continue;
                        QPointer<QAction> chosen(item);
                        return PlanAction{QStringLiteral("toolbar ") + key + QLatin1Char('>') + entry,
                                          [guard, chosen, &user] { return guard && chosen && user.useDropDown(guard, chosen); },
                                          QStringLiteral("Toolbar1/") + key + QLatin1Char('/') + entry,
                                          PlanAction::Kind::Command};
                    }
                }
                return std::nullopt;
            },
            std::move(answers)};
}

// A click on the first row of a list of the window that shows text in one
// of its cells (any text, when text is empty), at that cell, then Enter when
// asked.
Step rowWith(const QString& window, const QString& text, bool enter = false)
{
    return {window, [text, enter](QWidget* in, hand::User& user) -> Action {
                if (!in)
                    return std::nullopt;
                for (QAbstractItemView* view : in->findChildren<QAbstractItemView*>()) {
                    QAbstractItemModel* model = view->model();
                    if (!view->isVisible() || !view->isEnabled() || !model)
                        continue;
                    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
                        for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                            // A row the list hides, or a cell without text
                            // when any text will do, is not the one.
                            const QModelIndex index = model->index(r, c, view->rootIndex());
                            const QString shown = model->data(index).toString();
                            if ((text.isEmpty() ? shown.isEmpty() : !shown.contains(text))
                                || view->visualRect(index).isEmpty())
                                continue;
                            QPointer<QAbstractItemView> guard(view);
                            const QPersistentModelIndex cell(index);
                            return PlanAction{QStringLiteral("click on the row of \"%1\" in %2%3")
                                                  .arg(text, nameIn(in, view),
                                                       enter ? QStringLiteral(", then Enter") : QString()),
                                              [guard, cell, enter, &user] {
                                                  if (!guard || !cell.isValid() || !user.pressCell(guard, cell))
                                                      return false;
                                                  if (enter)
                                                      hand::key(Qt::Key_Return);
                                                  return true;
                                              }};
                        }
                }
                return std::nullopt;
            }};
}

// A key pressed in the window, which hands it to its control that has the
// focus.
Step key(const QString& window, Qt::Key pressed, const QString& name)
{
    return {window, [pressed, name](QWidget* in, hand::User& user) -> Action {
                if (!in)
                    return std::nullopt;
                QPointer<QWidget> window(in);
                return PlanAction{QStringLiteral("key ") + name, [window, pressed, &user] {
                                      if (!window || !user.bringForward(window))
                                          return false;
                                      hand::key(pressed);
                                      return true;
                                  }};
            }};
}

// A right click on the first row shown in a list of the window with text in
// one of its cells: the window's popup opens.
Step rightClickRowWith(const QString& window, const QString& text)
{
    return {window, [text](QWidget* in, hand::User& user) -> Action {
                if (!in)
                    return std::nullopt;
                for (QAbstractItemView* view : in->findChildren<QAbstractItemView*>()) {
                    QAbstractItemModel* model = view->model();
                    if (!view->isVisible() || !view->isEnabled() || !model)
                        continue;
                    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
                        for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                            const QModelIndex index = model->index(r, c, view->rootIndex());
                            const QRect cellRect = view->visualRect(index);
                            if (!model->data(index).toString().contains(text) || cellRect.isEmpty()
                                || !view->viewport()->rect().contains(cellRect.center()))
                                continue;
                            QPointer<QAbstractItemView> guard(view);
                            const QPersistentModelIndex cell(index);
                            return PlanAction{QStringLiteral("right-click on the row of \"%1\" in %2").arg(text, nameIn(in, view)),
                                              [guard, cell, &user] {
                                                  return guard && cell.isValid()
                                                         && user.pressCell(guard, cell, hand::Press::RightClick);
                                              }};
                        }
                }
                return std::nullopt;
            }};
}

// The item of the open popup named name, shown and enabled.
QAction* openPopupItem(const QString& name)
{
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup)
        return nullptr;
    for (QAction* item : popup->actions())
        if (item->objectName() == name && item->isVisible() && item->isEnabled())
            return item;
    return nullptr;
}

// A press on the item, in the popup that shows it.
bool pressPopupItem(const QPointer<QAction>& item, hand::User& user)
{
    QPointer<QMenu> menu(item ? qobject_cast<QMenu*>(QApplication::activePopupWidget()) : nullptr);
    return menu && item && menu->actions().contains(item.data())
           && user.click(menu, hand::Press::Click, menu->actionGeometry(item).center());
}

// The item of the open popup named name, clicked.
Step popupItem(const QString& name, QList<std::pair<QString, int>> answers = {})
{
    return {QString(),
            [name](QWidget*, hand::User& user) -> Action {
                QPointer<QAction> item(openPopupItem(name));
                if (!item)
                    return std::nullopt;
                return PlanAction{QStringLiteral("popup ") + name, [item, &user] { return pressPopupItem(item, user); },
                                  name, PlanAction::Kind::Command};
            },
            std::move(answers)};
}

// The submenu of the open popup named name, opened by a press on its item;
// the next step chooses in it.
Step popupSubmenu(const QString& name)
{
    return {QString(), [name](QWidget*, hand::User& user) -> Action {
                QPointer<QAction> item(openPopupItem(name));
                if (!item || !item->menu())
                    return std::nullopt;
                QPointer<QMenu> sub(item->menu());
                return PlanAction{QStringLiteral("popup submenu ") + name, [item, sub, &user] {
                                      return pressPopupItem(item, user)
                                             && hand::waitFor([&] { return !sub || sub->isVisible(); }) && sub;
                                  }};
            }};
}

// The program's window of that name: a child window of the main one, the
// active one first.
QWidget* childWindow(const QString& name)
{
    MDIForm1* main = MDIForm1::instance();
    if (!main || !main->mdiArea)
        return nullptr;
    if (QMdiSubWindow* active = main->mdiArea->activeSubWindow())
        if (active->widget() && active->widget()->objectName() == name)
            return active->widget();
    for (QMdiSubWindow* frame : main->mdiArea->subWindowList())
        if (frame->isVisible() && frame->widget() && frame->widget()->objectName() == name)
            return frame->widget();
    return nullptr;
}

const QString Cestino = QStringLiteral("frmNumerazione");
const QString Manutenzione = QStringLiteral("frmUtilityDb");
const QString Impostazioni = QStringLiteral("frmImpostazioni");
const QString Pagamenti = QStringLiteral("frmPagamenti");
const QString Anagrafica = QStringLiteral("frmAnagrafica");
const QString EditoreAnagrafica = QStringLiteral("frmModAnag");

} // namespace

Plans::Plans(std::function<int(int, int)> pick, hand::User& user) : pick_(std::move(pick)), user_(user)
{
    // A document of the trash deleted for good.
    plans_.push_back({QStringLiteral("trash delete"),
                      {menu(QStringLiteral("mnuStrumentiCestino")),
                       choose(Cestino, QStringLiteral("cmbAnno"), QStringLiteral("2011")),
                       row(Cestino, QStringLiteral("lstDoc"), 0),
                       button(Cestino, QStringLiteral("cmdElim"),
                              {{QStringLiteral("Eliminare definitivamente"), ui::vbYes}})}});
    // Each of the maintenance's "Ricrea ...", answering Yes to what it asks.
    for (const char* caption : {"Ricrea la tabella delle aliquote", "Ricrea l'articolo 100", "Ricrea il conto generico",
                                "Ricrea la tabella delle modalità di pagamento",
                                "Ricrea la tabella dei mezzi di pagamento"})
        plans_.push_back({QStringLiteral("maintenance: ") + QString::fromUtf8(caption),
                          {menu(QStringLiteral("mnuStrumentiManutenzione")),
                           label(Manutenzione, QStringLiteral("lblAltro")),
                           option(Manutenzione, QString::fromUtf8(caption)),
                           button(Manutenzione, QStringLiteral("cmdOk"), {{QString(), ui::vbYes}})}});
    // The settings' place: a new country, region, province and town, each
    // added when asked; and a country code too long for its column.
    for (const char* country : {"D", "../fuori"})
        plans_.push_back({QStringLiteral("settings' new places ") + QString::fromLatin1(country),
                          {menu(QStringLiteral("mnuStrumentiImpostazioni")),
                           label(Impostazioni, QStringLiteral("lblAnag")),
                           type(Impostazioni, QStringLiteral("txtPaese"), QString::fromLatin1(country)),
                           type(Impostazioni, QStringLiteral("txtRegione"), QStringLiteral("by")),
                           type(Impostazioni, QStringLiteral("txtProvincia"), QStringLiteral("mu")),
                           type(Impostazioni, QStringLiteral("txtComune"), QStringLiteral("monaco")),
                           button(Impostazioni, QStringLiteral("cmdOk"), {{QStringLiteral(""), ui::vbYes}})}});
    // The party editor's pages: each opened by its label, then its commands
    // from the menu bar and from its popup.
    const auto partyEditor = [] {
        return std::vector<Step>{toolbar(QStringLiteral("Anagrafica")), rowWith(Anagrafica, QStringLiteral("Rossi Mario")),
                                 button(Anagrafica, QStringLiteral("Modifica"))};
    };
    const auto onPage = [partyEditor](const char* page, std::vector<Step> steps) {
        std::vector<Step> all = partyEditor();
        all.push_back(label(EditoreAnagrafica, QString::fromLatin1(page)));
        for (Step& step : steps)
            all.push_back(std::move(step));
        return all;
    };
    const std::pair<QString, int> yes{QString(), ui::vbYes};
    plans_.push_back({QStringLiteral("party: a new address"),
                      onPage("lblRecapiti", {menu(QStringLiteral("mnuAnagraficaRecapitoNuovo")),
                                             type(EditoreAnagrafica, QStringLiteral("txtIndirizzo"), QStringLiteral("Via Nuova 1")),
                                             menu(QStringLiteral("mnuAnagraficaRecapitoOk"))})});
    plans_.push_back({QStringLiteral("party: an address changed, then let go"),
                      onPage("lblRecapiti", {menu(QStringLiteral("mnuAnagraficaRecapitoModifica")),
                                             menu(QStringLiteral("mnuAnagraficaRecapitoAnnulla"))})});
    plans_.push_back({QStringLiteral("party: the address popup"),
                      onPage("lblRecapiti", {rightClickRowWith(EditoreAnagrafica, QStringLiteral("R")),
                                             popupItem(QStringLiteral("mnuAnagraficaRecapitoRecapito")),
                                             rightClickRowWith(EditoreAnagrafica, QStringLiteral("R")),
                                             popupItem(QStringLiteral("mnuAnagraficaRecapitoAnnullaPop"))})});
    plans_.push_back({QStringLiteral("party: an address deleted"),
                      onPage("lblRecapiti", {menu(QStringLiteral("mnuAnagraficaRecapitoElimina"), {yes})})});
    plans_.push_back({QStringLiteral("party: a new contact"),
                      onPage("lblRubrica", {menu(QStringLiteral("mnuAnagraficaRubricaNuovo")),
                                            type(EditoreAnagrafica, QStringLiteral("txtNumero"), QStringLiteral("06 1234")),
                                            menu(QStringLiteral("mnuAnagraficaRubricaOk"))})});
    plans_.push_back({QStringLiteral("party: a contact changed, then let go"),
                      onPage("lblRubrica", {menu(QStringLiteral("mnuAnagraficaRubricaModifica")),
                                            menu(QStringLiteral("mnuAnagraficaRubricaAnnulla"))})});
    plans_.push_back({QStringLiteral("party: the contact popup"),
                      onPage("lblRubrica", {rightClickRowWith(EditoreAnagrafica, QStringLiteral("Ufficio")),
                                            popupItem(QStringLiteral("mnuAnagraficaRubricaRubrica")),
                                            rightClickRowWith(EditoreAnagrafica, QStringLiteral("Ufficio")),
                                            popupItem(QStringLiteral("mnuAnagraficaRubricaAnnullaPop"))})});
    plans_.push_back({QStringLiteral("party: a contact deleted"),
                      onPage("lblRubrica", {menu(QStringLiteral("mnuAnagraficaRubricaElimina"), {yes})})});
    plans_.push_back({QStringLiteral("party: the products popup"),
                      onPage("lblProdotti", {rightClickRowWith(EditoreAnagrafica, QStringLiteral("Trasporti")),
                                             popupItem(QStringLiteral("mnuAnagraficaProdottiProdotti")),
                                             rightClickRowWith(EditoreAnagrafica, QStringLiteral("Trasporti")),
                                             popupItem(QStringLiteral("mnuAnagraficaProdottiAnnullaPop"))})});
    plans_.push_back({QStringLiteral("party: products"),
                      onPage("lblProdotti", {menu(QStringLiteral("mnuAnagraficaProdottiElimina"), {yes}),
                                             menu(QStringLiteral("mnuAnagraficaProdottiNuovo"))})});
    {
        std::vector<Step> code = partyEditor();
        code.push_back(menu(QStringLiteral("mnuAnagraficaGeneraID")));
        code.push_back(menu(QStringLiteral("mnuAnagraficaModificaID"), {yes}));
        plans_.push_back({QStringLiteral("party: its code generated, then changed"), std::move(code)});
    }
    {
        std::vector<Step> terms = partyEditor();
        terms.push_back(menu(QStringLiteral("mnuAnagraficaScegliModalitaPagamento")));
        plans_.push_back({QStringLiteral("party: its payment terms chosen"), std::move(terms)});
        std::vector<Step> dropped = partyEditor();
        dropped.push_back(toolbar(QStringLiteral("Annulla")));
        plans_.push_back({QStringLiteral("party: its edit let go from the toolbar"), std::move(dropped)});
        std::vector<Step> saved = partyEditor();
        saved.push_back(toolbar(QStringLiteral("Salva")));
        plans_.push_back({QStringLiteral("party: saved from the toolbar"), std::move(saved)});
    }
    plans_.push_back({QStringLiteral("party: its payments"),
                      {toolbar(QStringLiteral("Anagrafica")), rowWith(Anagrafica, QStringLiteral("Rossi Mario")),
                       menu(QStringLiteral("mnuAnagraficaPagamenti"))}});
    // The payments filter put in force, then taken off.
    plans_.push_back({QStringLiteral("payments filter on and off"),
                      {toolbar(QStringLiteral("Pagamenti")), menu(QStringLiteral("mnuModificaFiltroPagAttiva")),
                       button(QStringLiteral("frmPagFiltro"), QStringLiteral("CmdOk")), toolbar(QStringLiteral("Pagamenti")),
                       menu(QStringLiteral("mnuModificaFiltroPagDisattiva"))}});
    // The refund's document: its address changed, then a new line with the
    // line editor's commands, a line loaded from the linked invoice last.
    const auto refundDocument = [] {
        return std::vector<Step>{toolbar(QStringLiteral("Pagamenti")), rowWith(Pagamenti, QStringLiteral("Rimborso")),
                                 menu(QStringLiteral("mnuPagamentiVisDoc"))};
    };
    // It changes only once its lock, set by a paid refund, is taken off.
    const auto unlockedRefundDocument = [refundDocument] {
        std::vector<Step> steps = refundDocument();
        steps.push_back(untick(QStringLiteral("FrmDocumento"), QStringLiteral("cckBloccata"),
                               {{QStringLiteral("Sbloccare il documento?"), ui::vbYes}}));
        return steps;
    };
    // The line commands follow the lines grid, which a click puts in focus.
    const auto refundDocumentLines = [unlockedRefundDocument] {
        std::vector<Step> steps = unlockedRefundDocument();
        steps.push_back(rowWith(QStringLiteral("FrmDocumento"), QString()));
        return steps;
    };
    {
        // The address changed is the one of the party whose code has the focus.
        std::vector<Step> address = unlockedRefundDocument();
        address.push_back(clickInto(QStringLiteral("FrmDocumento"), QStringLiteral("txtAlias")));
        address.push_back(menu(QStringLiteral("mnuDocumentoCambiaIndirizzo")));
        plans_.push_back({QStringLiteral("document: another address"), std::move(address)});
    }
    {
        std::vector<Step> line = refundDocumentLines();
        for (const char* item : {"mnuDocumentoDettaglioAggiungi", "mnuDocumentoDettaglioImposta",
                                 "mnuDocumentoDettaglioApplicaSconto", "mnuDocumentoDettaglioScegliDescrizione"})
            line.push_back(menu(QString::fromLatin1(item)));
        plans_.push_back({QStringLiteral("document: a new line's commands"), std::move(line)});
    }
    {
        std::vector<Step> line = refundDocumentLines();
        line.push_back(menu(QStringLiteral("mnuDocumentoDettaglioAggiungi")));
        line.push_back(menu(QStringLiteral("mnuDocumentoDettaglioScegliArticolo")));
        plans_.push_back({QStringLiteral("document: a new line's article chosen"), std::move(line)});
    }
    {
        std::vector<Step> terms = unlockedRefundDocument();
        terms.push_back(menu(QStringLiteral("mnuDocumentoCambiaModalitaPagamento")));
        plans_.push_back({QStringLiteral("document: its payment terms changed"), std::move(terms)});
        std::vector<Step> line = refundDocumentLines();
        line.push_back(menu(QStringLiteral("mnuDocumentoDettaglioModifica")));
        plans_.push_back({QStringLiteral("document: a line opened from the menu"), std::move(line)});
    }
    {
        std::vector<Step> line = refundDocumentLines();
        line.push_back(menu(QStringLiteral("mnuDocumentoDettaglioElimina"), {{QString(), ui::vbNo}}));
        plans_.push_back({QStringLiteral("document: a line's delete let go"), std::move(line)});
    }
    {
        std::vector<Step> line = refundDocumentLines();
        line.push_back(rightClickRowWith(QStringLiteral("FrmDocumento"), QString()));
        line.push_back(popupItem(QStringLiteral("mnuPopDettaglioNuovo")));
        plans_.push_back({QStringLiteral("document: a new line from the lines' popup"), std::move(line)});
    }
    {
        std::vector<Step> line = refundDocumentLines();
        line.push_back(menu(QStringLiteral("mnuDocumentoDettaglioAggiungi")));
        line.push_back(toolbar(QStringLiteral("Artgenerico")));
        line.push_back(menu(QStringLiteral("mnuDocumentoDettaglioCalcola")));
        line.push_back(menu(QStringLiteral("mnuDocumentoDettaglioCaricaRiga")));
        line.push_back(rowWith(QStringLiteral("frmListaDocModal"), QString(), true));
        plans_.push_back({QStringLiteral("document: a line loaded from the linked invoice"), std::move(line)});
    }
    // An incoming document's attached files, from its register.
    plans_.push_back({QStringLiteral("incoming document's files"),
                      {toolbar(QStringLiteral("DocE")), rowWith(QStringLiteral("frmGrigliaDoc"), QStringLiteral("/")),
                       menu(QStringLiteral("mnuDocumentoAllegaFile"))}});
    // Each item of the places window's popup submenus, its title first, from a
    // right click on its list of towns.
    for (const char* submenu : {"Nuovo", "Modifica", "Elimina", "Trova"})
        for (const char* level : {submenu, "Paese", "Regione", "Provincia", "Comune", "Annulla"}) {
            const QString sub = QStringLiteral("mnuPopComuni") + QString::fromLatin1(submenu);
            Step item = popupItem(sub + QString::fromLatin1(level));
            // A search for a name that the places hold: the list of what it found opens.
            item.inputs = {{QStringLiteral("Inserire il luogo da ricercare."),
                            QString::fromLatin1(QByteArray(level) == "Paese" ? "I" : QByteArray(level) == "Regione" ? "L" : "M")}};
            plans_.push_back({QStringLiteral("places: %1 > %2").arg(QString::fromLatin1(submenu), QString::fromLatin1(level)),
                              {toolbar(QStringLiteral("Tabelle"), QStringLiteral("TabComuni")),
                               rightClickRowWith(QStringLiteral("frmComuni"), QString()), popupSubmenu(sub), std::move(item)},
                              QStringLiteral("places popup")});
        }
    plans_.push_back({QStringLiteral("places: Ricarica"),
                      {toolbar(QStringLiteral("Tabelle"), QStringLiteral("TabComuni")),
                       rightClickRowWith(QStringLiteral("frmComuni"), QString()),
                       popupItem(QStringLiteral("mnuPopComuniRicarica"))},
                      QStringLiteral("places popup")});
    // The lists' popups, each item a user seldom reaches by chance chosen by
    // a plan of its own.
    for (const char* item : {"mnuAnagraficaCategorieCategorie", "mnuAnagraficaCategorieTutte", "mnuAnagraficaCategorieClienti",
                             "mnuAnagraficaCategorieFornitori", "mnuAnagraficaCategorieVettori",
                             "mnuAnagraficaCategoriePersonale", "mnuAnagraficaCategorieAltro", "mnuAnagraficaCategorieAnnulla"})
        plans_.push_back({QStringLiteral("parties: ") + QString::fromLatin1(item),
                          {toolbar(QStringLiteral("Anagrafica")), button(Anagrafica, QStringLiteral("Categorie")),
                           popupItem(QString::fromLatin1(item))},
                          QStringLiteral("parties' categories")});
    for (const char* item : {"Categorie", "Tutte", "Merci", "Servizi", "Annulla"})
        plans_.push_back({QStringLiteral("articles: categories > ") + QString::fromLatin1(item),
                          {toolbar(QStringLiteral("Artspecifico")), button(QStringLiteral("frmArticoli"), QStringLiteral("Filtro")),
                           popupItem(QStringLiteral("mnuPopToolboxCategorie") + QString::fromLatin1(item))},
                          QStringLiteral("articles' categories")});
    // The VAT summary opens on the months: a document of one, or the year and
    // then the months again.
    plans_.push_back({QStringLiteral("VAT summary: a month's document"),
                      {menu(QStringLiteral("mnuStrumentiRiepilogo")),
                       rightClickRowWith(QStringLiteral("frmRiepilogoIVA"), QString()),
                       popupItem(QStringLiteral("mnuPopRiepilogoDocumento"))},
                      QStringLiteral("VAT summary")});
    plans_.push_back({QStringLiteral("VAT summary: its popup let go"),
                      {menu(QStringLiteral("mnuStrumentiRiepilogo")),
                       rightClickRowWith(QStringLiteral("frmRiepilogoIVA"), QString()),
                       popupItem(QStringLiteral("mnuPopRiepilogoAnnulla"))},
                      QStringLiteral("VAT summary")});
    plans_.push_back({QStringLiteral("VAT summary: the year, then the months"),
                      {menu(QStringLiteral("mnuStrumentiRiepilogo")),
                       rightClickRowWith(QStringLiteral("frmRiepilogoIVA"), QString()),
                       popupItem(QStringLiteral("mnuPopRiepilogoAnno")),
                       rightClickRowWith(QStringLiteral("frmRiepilogoIVA"), QString()),
                       popupItem(QStringLiteral("mnuPopRiepilogoMese"))},
                      QStringLiteral("VAT summary")});
    for (const char* item : {"mnuPopRubricaRubrica", "mnuPopRubricaNuovo", "mnuPopRubricaModifica", "mnuPopRubricaElimina",
                             "mnuPopRubricaWeb", "mnuPopRubricaAnnulla"})
        plans_.push_back({QStringLiteral("contacts book: ") + QString::fromLatin1(item),
                          {toolbar(QStringLiteral("Rubrica")), rightClickRowWith(QStringLiteral("frmRubrAnag"), QStringLiteral("Ufficio")),
                           popupItem(QString::fromLatin1(item), {{QString(), ui::vbNo}})},
                          QStringLiteral("contacts book popup")});
    for (const char* item : {"mnuPopDocumentoDocumentiCollegati", "mnuPopDocumentoPagamenti", "mnuPopDocumentoAnnulla"})
        plans_.push_back({QStringLiteral("invoices: ") + QString::fromLatin1(item),
                          {toolbar(QStringLiteral("DocU"), QStringLiteral("DocumF")),
                           rightClickRowWith(QStringLiteral("frmGrigliaDoc"), QStringLiteral("Rossi")),
                           popupItem(QString::fromLatin1(item))},
                          QStringLiteral("invoices popup")});
    // Unlinking from the popup opens the list of the linked documents; it is
    // let go, so the refund stays for the plans that unlink it.
    plans_.push_back({QStringLiteral("invoices: mnuPopDocumentoScollega let go"),
                      {toolbar(QStringLiteral("DocU"), QStringLiteral("DocumF")),
                       rightClickRowWith(QStringLiteral("frmGrigliaDoc"), QStringLiteral("Rossi")),
                       popupItem(QStringLiteral("mnuPopDocumentoScollega")),
                       key(QStringLiteral("frmListaDocModal"), Qt::Key_Escape, QStringLiteral("Escape"))},
                      QStringLiteral("invoices popup")});
    // An invoice chosen from the register, then opened, or its delete let go,
    // from the main toolbar.
    for (const char* button : {"Modifica", "Elimina"})
        plans_.push_back({QStringLiteral("invoices: %1 from the toolbar").arg(QString::fromLatin1(button)),
                          {toolbar(QStringLiteral("DocU"), QStringLiteral("DocumF")),
                           rowWith(QStringLiteral("frmGrigliaDoc"), QStringLiteral("Rossi")),
                           toolbar(QString::fromLatin1(button), {}, {{QString(), ui::vbNo}})},
                          QStringLiteral("invoices from the toolbar")});
    // The register's filter from the main toolbar, and a party's contacts
    // from the parties list's popup.
    plans_.push_back({QStringLiteral("invoices: the filter from the toolbar, then taken off"),
                      {toolbar(QStringLiteral("DocU"), QStringLiteral("DocumF")), toolbar(QStringLiteral("Trova")),
                       button(QStringLiteral("frmDocFiltro"), QStringLiteral("cmdOk")),
                       toolbar(QStringLiteral("AnnullaFiltro"))}});
    plans_.push_back({QStringLiteral("invoices: the filter from the menu, then taken off"),
                      {toolbar(QStringLiteral("DocU"), QStringLiteral("DocumF")), menu(QStringLiteral("mnuModificaFiltroDocAttiva")),
                       button(QStringLiteral("frmDocFiltro"), QStringLiteral("cmdOk")),
                       menu(QStringLiteral("mnuModificaFiltroDocDisattiva"))}});
    // The places opened to pick a party's town: the popup's Inserisci.
    {
        std::vector<Step> town = partyEditor();
        town.push_back(menu(QStringLiteral("mnuAnagraficaSelezionaComune")));
        town.push_back(rightClickRowWith(QStringLiteral("frmComuni"), QString()));
        town.push_back(popupItem(QStringLiteral("mnuPopComuniInserisci")));
        plans_.push_back({QStringLiteral("party: its town picked from the places' popup"), std::move(town)});
    }
    plans_.push_back({QStringLiteral("parties: a party's documents from the menu"),
                      {toolbar(QStringLiteral("Anagrafica")), rowWith(Anagrafica, QStringLiteral("Rossi Mario")),
                       menu(QStringLiteral("mnuAnagraficaDocumentiCollegati"))}});
    plans_.push_back({QStringLiteral("parties: a party's contacts from the popup"),
                      {toolbar(QStringLiteral("Anagrafica")), rightClickRowWith(Anagrafica, QStringLiteral("Rossi Mario")),
                       popupItem(QStringLiteral("mnuPopToolboxRubrica"))}});
    // The payments list's own popup, let go.
    plans_.push_back({QStringLiteral("payments: the popup let go"),
                      {toolbar(QStringLiteral("Pagamenti")), rightClickRowWith(Pagamenti, QStringLiteral("Rimborso")),
                       popupItem(QStringLiteral("mnuPagamentiAnnulla"))}});
    for (const char* item : {"mnuPopComuniComuni", "mnuPopComuniAnnulla"})
        plans_.push_back({QStringLiteral("places: ") + QString::fromLatin1(item),
                          {toolbar(QStringLiteral("Tabelle"), QStringLiteral("TabComuni")),
                           rightClickRowWith(QStringLiteral("frmComuni"), QString()),
                           popupItem(QString::fromLatin1(item))},
                          QStringLiteral("places popup")});
    // The credit note's refund paid from the payments list, then the note
    // unlinked from its invoice, answering Yes to the refund's removal.
    plans_.push_back({QStringLiteral("unlink a paid refund"),
                      {toolbar(QStringLiteral("Pagamenti")),
                       rowWith(Pagamenti, QStringLiteral("Rimborso")),
                       menu(QStringLiteral("mnuPagamentiPaga")),
                       key(QStringLiteral("frmCalendario"), Qt::Key_Return, QStringLiteral("Enter")),
                       // The payment's save reloads the list: its row is picked again.
                       rowWith(Pagamenti, QStringLiteral("Rimborso")),
                       menu(QStringLiteral("mnuPagamentiVisDoc")),
                       menu(QStringLiteral("mnuDocumentoScollega"), {{QStringLiteral("Esistono delle scadenze"), ui::vbYes}}),
                       rowWith(QStringLiteral("frmListaDocModal"), QString(), true)}});
    // The same refund unlinked as it stands, paid or not.
    plans_.push_back({QStringLiteral("unlink a refund"),
                      {toolbar(QStringLiteral("Pagamenti")),
                       rowWith(Pagamenti, QStringLiteral("Rimborso")),
                       menu(QStringLiteral("mnuPagamentiVisDoc")),
                       menu(QStringLiteral("mnuDocumentoScollega"), {{QStringLiteral("Esistono delle scadenze"), ui::vbYes}}),
                       rowWith(QStringLiteral("frmListaDocModal"), QString(), true)}});
}

QStringList Plans::names()
{
    QStringList all;
    hand::User user([](const QString&) {});
    for (const Plan& plan : Plans([](int from, int) { return from; }, user).plans_)
        all << plan.name;
    return all;
}

std::optional<PlanAction> Plans::next(QWidget* scope)
{
    // A plan answers the questions its steps expect, also one asked after a
    // later step has been taken (a modal window's pick, then the question),
    // until the walk takes its next step among the open windows.
    if (!scope && running_ < 0) {
        answers_.clear();
        inputs_.clear();
    }
    // Now and then, among the open windows, a plan starts; on a tour, the
    // next plan starts as soon as the last one ended.
    if (running_ < 0) {
        if (scope)
            return std::nullopt;
        if (touring_ && QApplication::activePopupWidget() && toured_ <= plans_.size()) {
            // What the last plan left open is closed before the next starts.
            return PlanAction{QStringLiteral("popup closed with Escape"), [] {
                                  hand::key(Qt::Key_Escape);
                                  return true;
                              }};
        }
        if (touring_ && toured_ < plans_.size()) {
            running_ = int(toured_++);
        } else if (touring_ && toured_ == plans_.size()) {
            ++toured_;
            user_.note(QStringLiteral("the tour of the plans ends"));
            return std::nullopt;
        } else if (pick_(1, 100) > 4) {
            return std::nullopt;
        } else {
            running_ = startAtRandom();
        }
        at_ = 0;
    }
    const Plan& plan = plans_[size_t(running_)];
    const Step& step = plan.steps[at_];
    // A step acts in the modal window it names, or among the open windows:
    // on the main window's commands, or in the child window it names. Inside
    // another modal window the plan waits; a step among the open windows
    // taken up inside a modal one ends it.
    QWidget* in = scope;
    if (scope && scope->objectName() != step.window) {
        if (step.window.isEmpty() || childWindow(step.window))
            running_ = -1;
        return std::nullopt;
    }
    if (!scope && !step.window.isEmpty())
        in = childWindow(step.window);
    Action action = step.action(in, user_);
    const QString name = plan.name;
    const size_t number = at_ + 1;
    const size_t count = plan.steps.size();
    const bool last = number == count;
    answers_ += step.answers;
    inputs_ += step.inputs;
    if (!action || last)
        running_ = -1;
    else
        ++at_;
    if (!action)
        return PlanAction{QStringLiteral("plan \"%1\" ends at its step %2: nothing to act on").arg(name).arg(number),
                          [] { return true; }};
    action->label = QStringLiteral("plan \"%1\" %2/%3: %4").arg(name).arg(number).arg(count).arg(action->label);
    // A plan is completed when its last step reaches what it was for; a step
    // that does not ends it, unless the plan went on from inside a window
    // the step opened.
    const int running = running_;
    const size_t after = at_;
    action->act = [this, act = std::move(action->act), name, number, last, running, after] {
        const bool reached = act();
        if (reached && last)
            completed_ << name;
        if (!reached && running_ == running && at_ == after) {
            running_ = -1;
            user_.note(QStringLiteral("plan \"%1\" ends at its step %2: the user could not do it").arg(name).arg(number));
        }
        return reached;
    };
    return action;
}

// A group at random, then a plan of it at random.
int Plans::startAtRandom()
{
    const auto groupOf = [](const Plan& plan) { return plan.group.isEmpty() ? plan.name : plan.group; };
    QStringList groups;
    for (const Plan& plan : plans_)
        if (!groups.contains(groupOf(plan)))
            groups << groupOf(plan);
    const QString group = groups[pick_(0, int(groups.size()) - 1)];
    std::vector<int> members;
    for (size_t i = 0; i < plans_.size(); ++i)
        if (groupOf(plans_[i]) == group)
            members.push_back(int(i));
    return members[size_t(pick_(0, int(members.size()) - 1))];
}

std::optional<int> Plans::answer(const QString& text, const QList<int>& answers) const
{
    for (const auto& [beginning, answer] : answers_)
        if (text.contains(beginning) && answers.contains(answer))
            return answer;
    return std::nullopt;
}

std::optional<QString> Plans::typed(const QString& prompt) const
{
    for (const auto& [beginning, text] : inputs_)
        if (prompt.startsWith(beginning))
            return text;
    return std::nullopt;
}

bool Plans::waitsIn(const QWidget* modal) const
{
    return running_ >= 0 && modal && !modal->objectName().isEmpty()
           && plans_[size_t(running_)].steps[at_].window == modal->objectName();
}

} // namespace explorer
