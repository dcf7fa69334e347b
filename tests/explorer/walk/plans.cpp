#include "explorer/walk/plans.h"

#include "explorer/walk/hand.h"
#include "explorer/walk/rules.h"

#include "core/globals.h"

#include "mainwindow/MDIForm1.h"
#include "mainwindow/menus.h"
#include "platform/ui/ui.h"
#include "platform/widgets/toolbar.h"
#include "support/pdfcheck.h"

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
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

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

// The ticked item of a tree of the window whose text holds text unticked
// as a user does it: the item clicked, then the space bar.
Step untickItem(const QString& window, const QString& text)
{
    return {window, [text](QWidget* in, hand::User& user) -> Action {
                if (!in)
                    return std::nullopt;
                for (QTreeWidget* tree : in->findChildren<QTreeWidget*>()) {
                    if (!tree->isVisible() || !tree->isEnabled())
                        continue;
                    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                        QTreeWidgetItem* item = *it;
                        if (!item->text(0).contains(text) || item->checkState(0) != Qt::Checked)
                            continue;
                        QPointer<QTreeWidget> guard(tree);
                        const QPersistentModelIndex cell(tree->indexFromItem(item));
                        return PlanAction{QStringLiteral("untick the item \"%1\" of %2")
                                              .arg(item->text(0), nameIn(in, tree)),
                                          [guard, cell, &user] {
                                              if (!guard || !cell.isValid() || !user.pressCell(guard, cell) || !guard
                                                  || !user.keysGoTo(guard))
                                                  return false;
                                              hand::key(Qt::Key_Space);
                                              return guard && cell.isValid()
                                                     && cell.data(Qt::CheckStateRole).toInt() == Qt::Unchecked;
                                          }};
                    }
                }
                return std::nullopt;
            }};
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

// A click on the round mark of the option of the window that reads caption:
// a click beside a short caption lands on nothing of it. The option is then
// the one chosen.
Step option(const QString& window, const QString& caption)
{
    return {window, [caption](QWidget* in, hand::User& user) -> Action {
                for (QRadioButton* control : in->findChildren<QRadioButton*>()) {
                    if (!control->isVisible() || !control->isEnabled()
                        || control->text().remove(QLatin1Char('&')) != caption)
                        continue;
                    QPointer<QRadioButton> guard(control);
                    QStyleOptionButton look;
                    look.initFrom(control);
                    const QPoint mark =
                        control->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &look, control).center();
                    return PlanAction{QStringLiteral("option ") + nameIn(in, control) + QStringLiteral(" \"")
                                          + caption + QLatin1Char('"'),
                                      [guard, mark, &user] {
                                          return guard && user.click(guard, hand::Press::Click, mark) && guard
                                                 && guard->isChecked();
                                      },
                                      nameIn(in, control), PlanAction::Kind::Button};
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
const QString Documento = QStringLiteral("FrmDocumento");
const QString Dettaglio = QStringLiteral("frmDettaglio");

// The step, with what it must be seen to do.
Step seen(Step step, Effect effect)
{
    step.effect = std::move(effect);
    return step;
}

// The child window of that name brought forward, its title clicked.
Step forward(const QString& window)
{
    return {QString(), [window](QWidget*, hand::User& user) -> Action {
                QPointer<QWidget> open(childWindow(window));
                if (!open)
                    return std::nullopt;
                return PlanAction{QStringLiteral("bring forward ") + window,
                                  [open, &user] { return open && user.bringForward(open); }};
            }};
}

// The child window of that name closed by its frame's close button when it
// is open, answering No to what it asks (its edits let go).
Step closeIfOpen(const QString& window)
{
    return {QString(),
            [window](QWidget*, hand::User& user) -> Action {
                QWidget* open = childWindow(window);
                auto* frame = open ? qobject_cast<QMdiSubWindow*>(open->parentWidget()) : nullptr;
                if (!frame)
                    return PlanAction{QStringLiteral("%1 not open").arg(window), [] { return true; }};
                QPointer<QMdiSubWindow> guard(frame);
                return PlanAction{QStringLiteral("close ") + window,
                                  [guard, &user] { return guard && user.closeFrame(guard) && !guard; }};
            },
            {{QString(), ui::vbNo}}};
}

} // namespace

namespace {

// A rate's figure changed in the rates table, then a stored line at that rate
// opened, its quantity retyped and saved with its document: the line keeps
// the rate it was saved with, and picks none from the table (the walk's rule
// on the lines' rates looks at every step). Order 6's "Posa in opera" is at
// 10%, whose figure becomes 11; windows of documents the plans before left
// open are closed first (their edits let go).
Plans::Plan rateFigureThenStoredLineSaved()
{
    using namespace effects;
    const std::pair<QString, int> yes{QString(), ui::vbYes};
    const QString rates = QStringLiteral("frmAliquoteIVA");
    std::vector<Step> steps{closeIfOpen(Dettaglio)};
    for (int i = 0; i < 4; ++i)
        steps.push_back(closeIfOpen(Documento));
    steps.push_back(toolbar(QStringLiteral("Tabelle"), QStringLiteral("TabAliquote")));
    steps.push_back(rowWith(rates, QStringLiteral("10%")));
    steps.push_back(seen(button(rates, QStringLiteral("Modifica")), windowShown(QStringLiteral("frmModAliq"))));
    steps.push_back(type(QStringLiteral("frmModAliq"), QStringLiteral("txtIVA"), QStringLiteral("11")));
    steps.push_back(seen(toolbar(QStringLiteral("Salva"), {}, {yes}),
                         rowsAppear(QStringLiteral("the rate 10% given the figure 11"),
                                    QStringLiteral("SELECT 1 FROM ALIQUOTE_IVA WHERE DESCRIZIONE = '10%' AND IVA = 11"))));
    steps.push_back(toolbar(QStringLiteral("DocU"), QStringLiteral("DocumO")));
    steps.push_back(rowWith(QStringLiteral("frmGrigliaDoc"), QStringLiteral("Verdi")));
    steps.push_back(seen(toolbar(QStringLiteral("Modifica"), {}, {{QString(), ui::vbNo}}), windowShown(Documento)));
    steps.push_back(rowWith(Documento, QStringLiteral("Posa in opera")));
    steps.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioModifica")), windowShown(Dettaglio)));
    steps.push_back(type(Dettaglio, QStringLiteral("txtQuantita"), QStringLiteral("3")));
    steps.push_back(toolbar(QStringLiteral("Salva"), {}, {yes}));
    steps.push_back(forward(Documento));
    steps.push_back(seen(toolbar(QStringLiteral("Salva"), {}, {yes}),
                         rowsAppear(QStringLiteral("the retyped line stored at the rate it had"),
                                    QStringLiteral("SELECT 1 FROM DETT_FATTURE WHERE FATT_ID = 6 AND QUANTITA = 3 "
                                                   "AND IVA = 10 AND DESCR_IVA = '10%'"))));
    return {QStringLiteral("a rate's figure changed, then a stored line at that rate retyped and saved"),
            std::move(steps)};
}

} // namespace

Plans::Plans(std::function<int(int, int)> pick, hand::User& user) : pick_(std::move(pick)), user_(user)
{
    using namespace effects;
    // A document of the trash deleted for good, with its lines, instalments
    // and links (the rules tell what it leaves behind).
    plans_.push_back({QStringLiteral("trash delete"),
                      {menu(QStringLiteral("mnuStrumentiCestino")),
                       choose(Cestino, QStringLiteral("cmbAnno"), QStringLiteral("2011")),
                       choose(Cestino, QStringLiteral("cmbContoDoc"), QStringLiteral("010")),
                       row(Cestino, QStringLiteral("lstDoc"), 0),
                       seen(button(Cestino, QStringLiteral("cmdElim"),
                                   {{QStringLiteral("Eliminare definitivamente"), ui::vbYes}}),
                            rowsChange(QStringLiteral("a document of the trash deleted"),
                                       QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE ELIMINATO <> 0")))}});
    // A credit note of the trash deleted for good: its paid refund, its
    // invoice's only paid instalment, goes with it (the rules tell the
    // invoice's payment state that follows).
    plans_.push_back({QStringLiteral("trash delete: a credit note with a paid refund"),
                      {menu(QStringLiteral("mnuStrumentiCestino")),
                       choose(Cestino, QStringLiteral("cmbAnno"), QStringLiteral("2011")),
                       choose(Cestino, QStringLiteral("cmbTipoDoc"), QStringLiteral("Nota di credito")),
                       choose(Cestino, QStringLiteral("cmbContoDoc"), QStringLiteral("010")),
                       rowWith(Cestino, QStringLiteral("Numero 5 del 11/03/2011")),
                       seen(button(Cestino, QStringLiteral("cmdElim"),
                                   {{QStringLiteral("Eliminare definitivamente"), ui::vbYes}}),
                            rowsChange(QStringLiteral("the credit note deleted for good"),
                                       QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE FATT_ID = 17")))}});
    // A credit note moved to the trash from the register, its invoice
    // unticked in the delete window's tree, while the payments list is open:
    // only the note's refund leaves the list, the invoice (1.037,00, its only
    // instalment the refund) stays listed with what is due. Windows of
    // documents the plans before left open are closed first.
    {
        std::vector<Step> trashed{closeIfOpen(Dettaglio)};
        for (int i = 0; i < 4; ++i)
            trashed.push_back(closeIfOpen(Documento));
        trashed.push_back(seen(toolbar(QStringLiteral("Pagamenti")), windowShown(Pagamenti)));
        trashed.push_back(toolbar(QStringLiteral("DocU"), QStringLiteral("DocumN")));
        trashed.push_back(rowWith(QStringLiteral("frmGrigliaDoc"), QStringLiteral("61,00")));
        trashed.push_back(seen(toolbar(QStringLiteral("Elimina"), {}, {{QString(), ui::vbNo}}),
                               windowShown(QStringLiteral("frmEliminaDoc"))));
        trashed.push_back(untickItem(QStringLiteral("frmEliminaDoc"), QStringLiteral("Fattura n. 4 ")));
        trashed.push_back(seen(button(QStringLiteral("frmEliminaDoc"), QStringLiteral("cmdOk"),
                                      {{QStringLiteral("Sei sicuro di voler spostare nel cestino"), ui::vbYes}}),
                               rowsAppear(QStringLiteral("credit note 4 in the trash, its invoice 4 not"),
                                          QStringLiteral("SELECT 1 FROM FATTURE WHERE FATT_ID = 15 AND ELIMINATO <> 0 "
                                                         "AND NOT EXISTS (SELECT 1 FROM FATTURE WHERE FATT_ID = 14 "
                                                         "AND ELIMINATO <> 0)"))));
        trashed.push_back(seen(forward(Pagamenti),
                               listShows(QStringLiteral("invoice 4 (total 1.037,00, unpaid) still listed in the "
                                                        "payments list once its credit note is in the trash"),
                                         Pagamenti, QStringLiteral("1.037,00"))));
        plans_.push_back({QStringLiteral("a credit note to the trash while the payments list is open"),
                          std::move(trashed)});
    }
    // Each of the maintenance's "Ricrea ...", answering Yes to what it asks:
    // the seed holds something for each to put back.
    const std::pair<const char*, const char*> rebuilt[] = {
        {"Ricrea la tabella delle aliquote", "SELECT * FROM ALIQUOTE_IVA ORDER BY IVA_ID"},
        {"Ricrea l'articolo 100", "SELECT * FROM ARTICOLI WHERE ART_ID = '100'"},
        {"Ricrea il conto generico", "SELECT * FROM CONTI_FATTURAZIONE WHERE CONTO_ID = '001' AND ANNO = 2011"},
        {"Ricrea la tabella delle modalità di pagamento", "SELECT * FROM MOD_PAGAMENTO ORDER BY MODPAG_ID"},
        {"Ricrea la tabella dei mezzi di pagamento", "SELECT * FROM MEZZI_PAGAMENTO ORDER BY MEZ_ID"},
    };
    const auto maintenance = [](const QString& caption, Effect effect) {
        return std::vector<Step>{menu(QStringLiteral("mnuStrumentiManutenzione")),
                                 label(Manutenzione, QStringLiteral("lblAltro")), option(Manutenzione, caption),
                                 seen(button(Manutenzione, QStringLiteral("cmdOk"), {{QString(), ui::vbYes}}),
                                      std::move(effect))};
    };
    for (const auto& [caption, rows] : rebuilt)
        plans_.push_back({QStringLiteral("maintenance: ") + QString::fromUtf8(caption),
                          maintenance(QString::fromUtf8(caption),
                                      rowsChange(QStringLiteral("the rows put back"), QString::fromUtf8(rows)))});
    // The compaction: the seed's file has free pages, the compacted one none.
    plans_.push_back({QStringLiteral("maintenance: Compatta il database corrente"),
                      maintenance(QStringLiteral("Compatta il database corrente"),
                                  rowsBecome(QStringLiteral("no free page left"), QStringLiteral("PRAGMA freelist_count"),
                                             {QStringLiteral("0")}))});
    // The settings' place: a new country, region, province and town, each
    // added when asked; and a country code too long for its column.
    {
        Step save = seen(button(Impostazioni, QStringLiteral("cmdOk"), {{QStringLiteral(""), ui::vbYes}}),
                         rowsAppear(QStringLiteral("the town stored"),
                                    QStringLiteral("SELECT 1 FROM COMUNE WHERE ID_PAESE = 'D' AND ID_REGIONE = 'BY' "
                                                   "AND ID_PROVINCIA = 'MU' AND NOME = 'MONACO'")));
        save.inputs = {{QStringLiteral("Inserire il nome del Paese"), QStringLiteral("GERMANIA")},
                       {QStringLiteral("Inserire il nome della Regione"), QStringLiteral("BAVIERA")},
                       {QStringLiteral("Inserire il nome della Provincia"), QStringLiteral("MONACO DI BAVIERA")},
                       {QStringLiteral("Inserire il cap del Comune"), QStringLiteral("80331")}};
        Step refused = seen(button(Impostazioni, QStringLiteral("cmdOk"), {{QStringLiteral(""), ui::vbYes}}),
                            boxShown(QStringLiteral("La sigla del Paese non può superare 3 caratteri.")));
        for (auto& [country, last] : {std::pair{"D", save}, std::pair{"../fuori", refused}})
            plans_.push_back({QStringLiteral("settings' new places ") + QString::fromLatin1(country),
                              {menu(QStringLiteral("mnuStrumentiImpostazioni")),
                               label(Impostazioni, QStringLiteral("lblAnag")),
                               type(Impostazioni, QStringLiteral("txtPaese"), QString::fromLatin1(country)),
                               type(Impostazioni, QStringLiteral("txtRegione"), QStringLiteral("by")),
                               type(Impostazioni, QStringLiteral("txtProvincia"), QStringLiteral("mu")),
                               type(Impostazioni, QStringLiteral("txtComune"), QStringLiteral("monaco")), last}});
    }
    // The party editor's pages: each opened by its label, then its commands
    // from the menu bar and from its popup.
    const auto partyEditor = [] {
        return std::vector<Step>{toolbar(QStringLiteral("Anagrafica")), rowWith(Anagrafica, QStringLiteral("Rossi Mario")),
                                 seen(button(Anagrafica, QStringLiteral("Modifica")), windowShown(EditoreAnagrafica))};
    };
    const auto onPage = [partyEditor](const char* page, std::vector<Step> steps) {
        std::vector<Step> all = partyEditor();
        all.push_back(label(EditoreAnagrafica, QString::fromLatin1(page)));
        for (Step& step : steps)
            all.push_back(std::move(step));
        return all;
    };
    const std::pair<QString, int> yes{QString(), ui::vbYes};
    const auto rossi = [](const char* sql) { return QString::fromLatin1(sql); };
    // The contacts first, while the party's address holds one.
    plans_.push_back({QStringLiteral("party: a contact changed, then let go"),
                      onPage("lblRubrica", {menu(QStringLiteral("mnuAnagraficaRubricaModifica")),
                                            seen(menu(QStringLiteral("mnuAnagraficaRubricaAnnulla")),
                                                 commandEnded(QStringLiteral("mnuAnagraficaRubricaOk")))})});
    plans_.push_back({QStringLiteral("party: the contact popup"),
                      onPage("lblRubrica", {rightClickRowWith(EditoreAnagrafica, QStringLiteral("Ufficio")),
                                            popupItem(QStringLiteral("mnuAnagraficaRubricaRubrica")),
                                            rightClickRowWith(EditoreAnagrafica, QStringLiteral("Ufficio")),
                                            seen(popupItem(QStringLiteral("mnuAnagraficaRubricaAnnullaPop")), popupClosed())})});
    // The contact selected is the one changed or deleted, the party's own as
    // well as its address's (the seed's Rossi has one of each).
    const QString rossiContacts = QStringLiteral("SELECT REC_ID, NUMERO FROM RUBRICA WHERE ANA_ID = 1 ORDER BY RUBR_ID");
    plans_.push_back({QStringLiteral("party: its own contact changed from the popup"),
                      onPage("lblRubrica", {rightClickRowWith(EditoreAnagrafica, QStringLiteral("06 12341")),
                                            popupItem(QStringLiteral("mnuAnagraficaRubricaModifica")),
                                            type(EditoreAnagrafica, QStringLiteral("txtNumero"), QStringLiteral("06 5555")),
                                            menu(QStringLiteral("mnuAnagraficaRubricaOk")),
                                            seen(toolbar(QStringLiteral("Salva"), {}, {yes}),
                                                 rowsBecome(QStringLiteral("the own contact changed, the address's kept"),
                                                            rossiContacts,
                                                            {QStringLiteral("0|06 5555"),
                                                             QStringLiteral("1|info@rossi.example")}))}),
                      QStringLiteral("party: a contact selected")});
    plans_.push_back({QStringLiteral("party: its address's contact deleted from the menu"),
                      onPage("lblRubrica", {rowWith(EditoreAnagrafica, QStringLiteral("info@rossi.example")),
                                            menu(QStringLiteral("mnuAnagraficaRubricaElimina"), {yes}),
                                            seen(toolbar(QStringLiteral("Salva"), {}, {yes}),
                                                 rowsBecome(QStringLiteral("the address's contact deleted, the own kept"),
                                                            rossiContacts, {QStringLiteral("0|06 5555")}))}),
                      QStringLiteral("party: a contact selected")});
    plans_.push_back({QStringLiteral("party: a contact deleted"),
                      onPage("lblRubrica", {menu(QStringLiteral("mnuAnagraficaRubricaElimina"), {yes}),
                                            seen(toolbar(QStringLiteral("Salva"), {}, {yes}),
                                                 rowsChange(QStringLiteral("a contact of the party deleted"),
                                                            rossi("SELECT RUBR_ID FROM RUBRICA WHERE ANA_ID = 1")))})});
    // A new contact last: the party saved with it selects none.
    plans_.push_back({QStringLiteral("party: a new contact"),
                      onPage("lblRubrica", {menu(QStringLiteral("mnuAnagraficaRubricaNuovo")),
                                            type(EditoreAnagrafica, QStringLiteral("txtNumero"), QStringLiteral("06 1234")),
                                            menu(QStringLiteral("mnuAnagraficaRubricaOk")),
                                            seen(toolbar(QStringLiteral("Salva"), {}, {yes}),
                                                 rowsAppear(QStringLiteral("the contact stored"),
                                                            rossi("SELECT 1 FROM RUBRICA WHERE ANA_ID = 1 AND NUMERO = "
                                                                  "'06 1234'")))})});
    // The party's only address deleted first: a party has one billing
    // address, which the new one then is.
    plans_.push_back({QStringLiteral("party: an address deleted"),
                      onPage("lblRecapiti", {rowWith(EditoreAnagrafica, QStringLiteral("Via")),
                                             menu(QStringLiteral("mnuAnagraficaRecapitoElimina"), {yes}),
                                             seen(toolbar(QStringLiteral("Salva"), {}, {yes}),
                                                  rowsChange(QStringLiteral("an address of the party deleted"),
                                                             rossi("SELECT REC_ID FROM RECAPITI WHERE ANA_ID = 1")))})});
    plans_.push_back({QStringLiteral("party: a new address"),
                      onPage("lblRecapiti", {menu(QStringLiteral("mnuAnagraficaRecapitoNuovo")),
                                             type(EditoreAnagrafica, QStringLiteral("txtIndirizzo"), QStringLiteral("Via Nuova 1")),
                                             menu(QStringLiteral("mnuAnagraficaRecapitoOk")),
                                             seen(toolbar(QStringLiteral("Salva"), {}, {yes}),
                                                  rowsAppear(QStringLiteral("the address stored"),
                                                             rossi("SELECT 1 FROM RECAPITI WHERE ANA_ID = 1 AND "
                                                                   "INDIRIZZO = 'Via Nuova 1'")))})});
    plans_.push_back({QStringLiteral("party: an address changed, then let go"),
                      onPage("lblRecapiti", {rowWith(EditoreAnagrafica, QStringLiteral("Via")),
                                             menu(QStringLiteral("mnuAnagraficaRecapitoModifica")),
                                             seen(menu(QStringLiteral("mnuAnagraficaRecapitoAnnulla")),
                                                  commandEnded(QStringLiteral("mnuAnagraficaRecapitoOk")))})});
    plans_.push_back({QStringLiteral("party: the address popup"),
                      onPage("lblRecapiti", {rightClickRowWith(EditoreAnagrafica, QStringLiteral("Via")),
                                             popupItem(QStringLiteral("mnuAnagraficaRecapitoRecapito")),
                                             rightClickRowWith(EditoreAnagrafica, QStringLiteral("Via")),
                                             seen(popupItem(QStringLiteral("mnuAnagraficaRecapitoAnnullaPop")), popupClosed())})});
    plans_.push_back({QStringLiteral("party: the products popup"),
                      onPage("lblProdotti", {rightClickRowWith(EditoreAnagrafica, QStringLiteral("Trasporti")),
                                             popupItem(QStringLiteral("mnuAnagraficaProdottiProdotti")),
                                             rightClickRowWith(EditoreAnagrafica, QStringLiteral("Trasporti")),
                                             seen(popupItem(QStringLiteral("mnuAnagraficaProdottiAnnullaPop")), popupClosed())})});
    plans_.push_back({QStringLiteral("party: products"),
                      onPage("lblProdotti", {menu(QStringLiteral("mnuAnagraficaProdottiElimina"), {yes}),
                                             seen(menu(QStringLiteral("mnuAnagraficaProdottiNuovo")),
                                                  windowShown(QStringLiteral("frmProdotti"))),
                                             forward(EditoreAnagrafica),
                                             seen(toolbar(QStringLiteral("Salva"), {}, {yes}),
                                                  rowsChange(QStringLiteral("a product of the party unlinked"),
                                                             rossi("SELECT PROD_ID FROM PRODTOANAG WHERE ANA_ID = 1")))})});
    {
        std::vector<Step> code = partyEditor();
        code.push_back(seen(menu(QStringLiteral("mnuAnagraficaGeneraID")), boxesChange(EditoreAnagrafica)));
        code.push_back(menu(QStringLiteral("mnuAnagraficaModificaID"), {yes}));
        code.push_back(seen(toolbar(QStringLiteral("Salva"), {}, {yes}),
                            rowsChange(QStringLiteral("the party's code changed"),
                                       rossi("SELECT ALIAS FROM ANAGRAFICA WHERE ANA_ID = 1"))));
        plans_.push_back({QStringLiteral("party: its code generated, then changed"), std::move(code)});
    }
    {
        std::vector<Step> terms = partyEditor();
        terms.push_back(seen(menu(QStringLiteral("mnuAnagraficaScegliModalitaPagamento")),
                             windowShown(QStringLiteral("frmModalPag"))));
        plans_.push_back({QStringLiteral("party: its payment terms chosen"), std::move(terms)});
        std::vector<Step> dropped = partyEditor();
        dropped.push_back(type(EditoreAnagrafica, QStringLiteral("txtSconto"), QStringLiteral("7")));
        dropped.push_back(seen(toolbar(QStringLiteral("Annulla")), boxesChange(EditoreAnagrafica)));
        plans_.push_back({QStringLiteral("party: its edit let go from the toolbar"), std::move(dropped)});
        std::vector<Step> saved = partyEditor();
        saved.push_back(type(EditoreAnagrafica, QStringLiteral("txtSconto"), QStringLiteral("5")));
        saved.push_back(seen(toolbar(QStringLiteral("Salva"), {}, {yes}),
                             rowsAppear(QStringLiteral("the party saved"),
                                        rossi("SELECT 1 FROM ANAGRAFICA WHERE ANA_ID = 1 AND SCONTO = 5"))));
        plans_.push_back({QStringLiteral("party: saved from the toolbar"), std::move(saved)});
    }
    plans_.push_back({QStringLiteral("party: its payments"),
                      {toolbar(QStringLiteral("Anagrafica")), rowWith(Anagrafica, QStringLiteral("Rossi Mario")),
                       seen(menu(QStringLiteral("mnuAnagraficaPagamenti")), windowShown(Pagamenti))}});
    // The payments filter put in force, then taken off.
    plans_.push_back({QStringLiteral("payments filter on and off"),
                      {toolbar(QStringLiteral("Pagamenti")),
                       seen(menu(QStringLiteral("mnuModificaFiltroPagAttiva")), windowShown(QStringLiteral("frmPagFiltro"))),
                       button(QStringLiteral("frmPagFiltro"), QStringLiteral("CmdOk")), toolbar(QStringLiteral("Pagamenti")),
                       seen(menu(QStringLiteral("mnuModificaFiltroPagDisattiva")),
                            commandEnded(QStringLiteral("mnuModificaFiltroPagDisattiva")))}});
    // The refund's document: its address changed, then a new line with the
    // line editor's commands, a line loaded from the linked invoice last.
    const auto refundDocument = [] {
        return std::vector<Step>{toolbar(QStringLiteral("Pagamenti")), rowWith(Pagamenti, QStringLiteral("Rimborso")),
                                 menu(QStringLiteral("mnuPagamentiVisDoc"))};
    };
    // It changes only once its lock, set by a paid refund, is taken off.
    const auto unlockedRefundDocument = [refundDocument] {
        std::vector<Step> steps = refundDocument();
        steps.push_back(untick(Documento, QStringLiteral("cckBloccata"),
                               {{QStringLiteral("Sbloccare il documento?"), ui::vbYes}}));
        return steps;
    };
    // The line commands follow the lines grid, which a click puts in focus;
    // a document opens one line editor at a time, so the one a plan before
    // left open is closed first.
    const auto refundDocumentLines = [unlockedRefundDocument] {
        std::vector<Step> steps{closeIfOpen(Dettaglio)};
        for (Step& step : unlockedRefundDocument())
            steps.push_back(std::move(step));
        steps.push_back(rowWith(Documento, QString()));
        return steps;
    };
    {
        // The address changed is the one of the party whose code has the focus.
        std::vector<Step> address = unlockedRefundDocument();
        address.push_back(clickInto(Documento, QStringLiteral("txtAlias")));
        address.push_back(seen(menu(QStringLiteral("mnuDocumentoCambiaIndirizzo")), windowShown(QStringLiteral("frmRecapiti"))));
        plans_.push_back({QStringLiteral("document: another address"), std::move(address)});
    }
    {
        std::vector<Step> line = refundDocumentLines();
        line.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioAggiungi")), windowShown(Dettaglio)));
        // A new line is the generic article at the default rate already: its
        // printed code typed first gives the generic article something to
        // put back.
        line.push_back(type(Dettaglio, QStringLiteral("txtAlias"), QStringLiteral("PROVA")));
        line.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioImposta")), boxesChange(Dettaglio)));
        line.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioApplicaSconto")), boxesChange(Dettaglio)));
        line.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioScegliDescrizione")),
                            windowShown(QStringLiteral("frmDescrLib"))));
        plans_.push_back({QStringLiteral("document: a new line's commands"), std::move(line)});
    }
    {
        std::vector<Step> line = refundDocumentLines();
        line.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioAggiungi")), windowShown(Dettaglio)));
        line.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioScegliArticolo")), windowShown(QStringLiteral("frmArticoli"))));
        plans_.push_back({QStringLiteral("document: a new line's article chosen"), std::move(line)});
    }
    {
        std::vector<Step> terms = unlockedRefundDocument();
        terms.push_back(seen(menu(QStringLiteral("mnuDocumentoCambiaModalitaPagamento")), windowShown(QStringLiteral("frmModalPag"))));
        plans_.push_back({QStringLiteral("document: its payment terms changed"), std::move(terms)});
        std::vector<Step> line = refundDocumentLines();
        line.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioModifica")), windowShown(Dettaglio)));
        plans_.push_back({QStringLiteral("document: a line opened from the menu"), std::move(line)});
    }
    {
        std::vector<Step> line = refundDocumentLines();
        line.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioElimina")), listsChange(Documento)));
        plans_.push_back({QStringLiteral("document: a line deleted"), std::move(line)});
    }
    {
        std::vector<Step> line = refundDocumentLines();
        line.push_back(rightClickRowWith(Documento, QString()));
        line.push_back(seen(popupItem(QStringLiteral("mnuPopDettaglioNuovo")), windowShown(Dettaglio)));
        plans_.push_back({QStringLiteral("document: a new line from the lines' popup"), std::move(line)});
    }
    {
        std::vector<Step> line = refundDocumentLines();
        line.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioAggiungi")), windowShown(Dettaglio)));
        line.push_back(type(Dettaglio, QStringLiteral("txtAlias"), QStringLiteral("PROVA")));
        line.push_back(seen(toolbar(QStringLiteral("Artgenerico")), boxesChange(Dettaglio)));
        line.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioCalcola")), boxShown(QString())));
        line.push_back(seen(menu(QStringLiteral("mnuDocumentoDettaglioCaricaRiga")), windowShown(QStringLiteral("frmDettaglioLista"))));
        line.push_back(rowWith(QStringLiteral("frmListaDocModal"), QString(), true));
        plans_.push_back({QStringLiteral("document: a line loaded from the linked invoice"), std::move(line)});
    }
    // An incoming document's attached files, from its register.
    plans_.push_back({QStringLiteral("incoming document's files"),
                      {toolbar(QStringLiteral("DocE")), rowWith(QStringLiteral("frmGrigliaDoc"), QStringLiteral("/")),
                       seen(menu(QStringLiteral("mnuDocumentoAllegaFile")), windowShown(QStringLiteral("frmFileAllegati")))}});
    // Each item of the places window's popup submenus, its title first, from a
    // right click on its list of towns: the title and Annulla close the
    // popup, the others open the place's editor or the list of what a search
    // found, or ask about the delete (answered No).
    for (const char* submenu : {"Nuovo", "Modifica", "Elimina", "Trova"})
        for (const char* level : {submenu, "Paese", "Regione", "Provincia", "Comune", "Annulla"}) {
            const QString sub = QStringLiteral("mnuPopComuni") + QString::fromLatin1(submenu);
            const bool title = QByteArray(level) == submenu || QByteArray(level) == "Annulla";
            const Effect effect = title ? popupClosed()
                                  : QByteArray(submenu) == "Trova"   ? windowShown(QStringLiteral("frmTrovaComuni"))
                                  : QByteArray(submenu) == "Elimina" ? boxShown(QString::fromLatin1(level) + QStringLiteral(" corrente:"))
                                                                     : windowShown(QStringLiteral("frmModComuni"));
            Step item = seen(popupItem(sub + QString::fromLatin1(level), {{QString(), ui::vbNo}}), effect);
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
                       seen(popupItem(QStringLiteral("mnuPopComuniRicarica")), boxShown(QStringLiteral("Ricaricare tutti i dati?")))},
                      QStringLiteral("places popup")});
    // The lists' popups, each item a user seldom reaches by chance chosen by
    // a plan of its own: a category is then the ticked one.
    for (const char* item : {"mnuAnagraficaCategorieCategorie", "mnuAnagraficaCategorieTutte", "mnuAnagraficaCategorieClienti",
                             "mnuAnagraficaCategorieFornitori", "mnuAnagraficaCategorieVettori",
                             "mnuAnagraficaCategoriePersonale", "mnuAnagraficaCategorieAltro", "mnuAnagraficaCategorieAnnulla"}) {
        const QString name = QString::fromLatin1(item);
        const bool title = name.endsWith(QLatin1String("Categorie")) || name.endsWith(QLatin1String("Annulla"));
        plans_.push_back({QStringLiteral("parties: ") + name,
                          {toolbar(QStringLiteral("Anagrafica")), button(Anagrafica, QStringLiteral("Categorie")),
                           seen(popupItem(name), title ? popupClosed() : itemTicked(name))},
                          QStringLiteral("parties' categories")});
    }
    for (const char* item : {"Categorie", "Tutte", "Merci", "Servizi", "Annulla"}) {
        const QString name = QStringLiteral("mnuPopToolboxCategorie") + QString::fromLatin1(item);
        const bool title = QByteArray(item) == "Categorie" || QByteArray(item) == "Annulla";
        plans_.push_back({QStringLiteral("articles: categories > ") + QString::fromLatin1(item),
                          {toolbar(QStringLiteral("Artspecifico")), button(QStringLiteral("frmArticoli"), QStringLiteral("Filtro")),
                           seen(popupItem(name), title ? popupClosed() : itemTicked(name))},
                          QStringLiteral("articles' categories")});
    }
    // The VAT summary opens on the months: a document of one, or the year and
    // then the months again.
    plans_.push_back({QStringLiteral("VAT summary: a month's document"),
                      {menu(QStringLiteral("mnuStrumentiRiepilogo")),
                       choose(QStringLiteral("frmRiepilogoIVA"), QStringLiteral("cmbConto_ID"), QStringLiteral("010")),
                       rightClickRowWith(QStringLiteral("frmRiepilogoIVA"), QStringLiteral("/2011")),
                       seen(popupItem(QStringLiteral("mnuPopRiepilogoDocumento")), windowShown(Documento))},
                      QStringLiteral("VAT summary")});
    plans_.push_back({QStringLiteral("VAT summary: its popup let go"),
                      {menu(QStringLiteral("mnuStrumentiRiepilogo")),
                       rightClickRowWith(QStringLiteral("frmRiepilogoIVA"), QString()),
                       seen(popupItem(QStringLiteral("mnuPopRiepilogoAnnulla")), popupClosed())},
                      QStringLiteral("VAT summary")});
    plans_.push_back({QStringLiteral("VAT summary: the year, then the months"),
                      {menu(QStringLiteral("mnuStrumentiRiepilogo")),
                       rightClickRowWith(QStringLiteral("frmRiepilogoIVA"), QString()),
                       seen(popupItem(QStringLiteral("mnuPopRiepilogoAnno")), listsChange(QStringLiteral("frmRiepilogoIVA"))),
                       rightClickRowWith(QStringLiteral("frmRiepilogoIVA"), QString()),
                       seen(popupItem(QStringLiteral("mnuPopRiepilogoMese")), listsChange(QStringLiteral("frmRiepilogoIVA")))},
                      QStringLiteral("VAT summary")});
    {
        const std::pair<const char*, Effect> book[] = {
            {"mnuPopRubricaRubrica", popupClosed()},
            {"mnuPopRubricaNuovo", windowShown(EditoreAnagrafica)},
            {"mnuPopRubricaModifica", windowShown(EditoreAnagrafica)},
            {"mnuPopRubricaElimina", boxShown(QString())},
            {"mnuPopRubricaWeb", popupClosed()},
            {"mnuPopRubricaAnnulla", popupClosed()},
        };
        for (const auto& [item, effect] : book)
            plans_.push_back({QStringLiteral("contacts book: ") + QString::fromLatin1(item),
                              {toolbar(QStringLiteral("Rubrica")), rightClickRowWith(QStringLiteral("frmRubrAnag"), QStringLiteral("Ufficio")),
                               seen(popupItem(QString::fromLatin1(item), {{QString(), ui::vbNo}}), effect)},
                              QStringLiteral("contacts book popup")});
    }
    {
        const std::pair<const char*, Effect> invoices[] = {
            {"mnuPopDocumentoDocumentiCollegati", windowShown(QStringLiteral("frmListaDoc"))},
            {"mnuPopDocumentoPagamenti", windowShown(Pagamenti)},
            {"mnuPopDocumentoAnnulla", popupClosed()},
        };
        for (const auto& [item, effect] : invoices)
            plans_.push_back({QStringLiteral("invoices: ") + QString::fromLatin1(item),
                              {toolbar(QStringLiteral("DocU"), QStringLiteral("DocumF")),
                               rightClickRowWith(QStringLiteral("frmGrigliaDoc"), QStringLiteral("Rossi")),
                               seen(popupItem(QString::fromLatin1(item)), effect)},
                              QStringLiteral("invoices popup")});
    }
    // Unlinking from the popup opens the list of the linked documents; it is
    // let go, so the refund stays for the plans that unlink it.
    plans_.push_back({QStringLiteral("invoices: mnuPopDocumentoScollega let go"),
                      {toolbar(QStringLiteral("DocU"), QStringLiteral("DocumF")),
                       rightClickRowWith(QStringLiteral("frmGrigliaDoc"), QStringLiteral("Rossi")),
                       seen(popupItem(QStringLiteral("mnuPopDocumentoScollega")), windowShown(QStringLiteral("frmListaDocModal"))),
                       key(QStringLiteral("frmListaDocModal"), Qt::Key_Escape, QStringLiteral("Escape"))},
                      QStringLiteral("invoices popup")});
    // An invoice chosen from the register, then opened, or its delete let go,
    // from the main toolbar: a document a window shows is not deleted, so
    // the windows of documents the plans before left open are closed first
    // (their edits let go), and the delete's window is closed with Escape.
    plans_.push_back({QStringLiteral("invoices: Modifica from the toolbar"),
                      {toolbar(QStringLiteral("DocU"), QStringLiteral("DocumF")),
                       rowWith(QStringLiteral("frmGrigliaDoc"), QStringLiteral("Rossi")),
                       seen(toolbar(QStringLiteral("Modifica"), {}, {{QString(), ui::vbNo}}), windowShown(Documento))},
                      QStringLiteral("invoices from the toolbar")});
    {
        std::vector<Step> deleted;
        for (int i = 0; i < 4; ++i)
            deleted.push_back(closeIfOpen(Documento));
        deleted.push_back(toolbar(QStringLiteral("DocU"), QStringLiteral("DocumF")));
        deleted.push_back(rowWith(QStringLiteral("frmGrigliaDoc"), QStringLiteral("Rossi")));
        deleted.push_back(seen(toolbar(QStringLiteral("Elimina"), {}, {{QString(), ui::vbNo}}),
                               windowShown(QStringLiteral("frmEliminaDoc"))));
        deleted.push_back(key(QStringLiteral("frmEliminaDoc"), Qt::Key_Escape, QStringLiteral("Escape")));
        plans_.push_back({QStringLiteral("invoices: Elimina from the toolbar"), std::move(deleted),
                          QStringLiteral("invoices from the toolbar")});
    }
    // The register's filter from the main toolbar, and a party's contacts
    // from the parties list's popup.
    plans_.push_back({QStringLiteral("invoices: the filter from the toolbar, then taken off"),
                      {toolbar(QStringLiteral("DocU"), QStringLiteral("DocumF")),
                       seen(toolbar(QStringLiteral("Trova")), windowShown(QStringLiteral("frmDocFiltro"))),
                       button(QStringLiteral("frmDocFiltro"), QStringLiteral("cmdOk")),
                       seen(toolbar(QStringLiteral("AnnullaFiltro")), commandEnded(QStringLiteral("mnuModificaFiltroDocDisattiva")))}});
    plans_.push_back({QStringLiteral("invoices: the filter from the menu, then taken off"),
                      {toolbar(QStringLiteral("DocU"), QStringLiteral("DocumF")),
                       seen(menu(QStringLiteral("mnuModificaFiltroDocAttiva")), windowShown(QStringLiteral("frmDocFiltro"))),
                       button(QStringLiteral("frmDocFiltro"), QStringLiteral("cmdOk")),
                       seen(menu(QStringLiteral("mnuModificaFiltroDocDisattiva")),
                            commandEnded(QStringLiteral("mnuModificaFiltroDocDisattiva")))}});
    // The places opened to pick a party's town: the popup's Inserisci.
    {
        std::vector<Step> town = partyEditor();
        town.push_back(seen(menu(QStringLiteral("mnuAnagraficaSelezionaComune")), windowShown(QStringLiteral("frmComuni"))));
        town.push_back(rightClickRowWith(QStringLiteral("frmComuni"), QString()));
        town.push_back(seen(popupItem(QStringLiteral("mnuPopComuniInserisci")), boxesChange(EditoreAnagrafica)));
        plans_.push_back({QStringLiteral("party: its town picked from the places' popup"), std::move(town)});
    }
    plans_.push_back({QStringLiteral("parties: a party's documents from the menu"),
                      {toolbar(QStringLiteral("Anagrafica")), rowWith(Anagrafica, QStringLiteral("Rossi Mario")),
                       seen(menu(QStringLiteral("mnuAnagraficaDocumentiCollegati")), windowShown(QStringLiteral("frmListaDoc")))}});
    plans_.push_back({QStringLiteral("parties: a party's contacts from the popup"),
                      {toolbar(QStringLiteral("Anagrafica")), rightClickRowWith(Anagrafica, QStringLiteral("Rossi Mario")),
                       seen(popupItem(QStringLiteral("mnuPopToolboxRubrica")), windowShown(QStringLiteral("frmRubrAnag")))}});
    // The payments list's own popup, let go.
    plans_.push_back({QStringLiteral("payments: the popup let go"),
                      {toolbar(QStringLiteral("Pagamenti")), rightClickRowWith(Pagamenti, QStringLiteral("Rimborso")),
                       seen(popupItem(QStringLiteral("mnuPagamentiAnnulla")), popupClosed())}});
    for (const char* item : {"mnuPopComuniComuni", "mnuPopComuniAnnulla"})
        plans_.push_back({QStringLiteral("places: ") + QString::fromLatin1(item),
                          {toolbar(QStringLiteral("Tabelle"), QStringLiteral("TabComuni")),
                           rightClickRowWith(QStringLiteral("frmComuni"), QString()),
                           seen(popupItem(QString::fromLatin1(item)), popupClosed())},
                          QStringLiteral("places popup")});
    // This year's generic account deleted from the accounts' list, then made
    // again by the maintenance, with its counters (a rule checks them).
    {
        std::vector<Step> generic{toolbar(QStringLiteral("Tabelle"), QStringLiteral("TabConti")),
                                  rowWith(QStringLiteral("frmConti"), QStringLiteral("Generico")),
                                  seen(button(QStringLiteral("frmConti"), QStringLiteral("Elimina"),
                                              {{QStringLiteral("Conto corrente:"), ui::vbYes}}),
                                       rowsChange(QStringLiteral("the generic account deleted"),
                                                  QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE "
                                                                 "CONTO_ID = '001' AND ANNO = 2011")))};
        for (Step& step : maintenance(QStringLiteral("Ricrea il conto generico"),
                                      rowsAppear(QStringLiteral("the generic account made again"),
                                                 QStringLiteral("SELECT 1 FROM CONTI_FATTURAZIONE WHERE CONTO_ID = "
                                                                "'001' AND ANNO = 2011"))))
            generic.push_back(std::move(step));
        plans_.push_back({QStringLiteral("accounts: the generic account deleted, then made again"), std::move(generic)});
    }
    // A credit note's refund, its invoice's only instalment, paid from the
    // payments list, then the note unlinked from its invoice, answering Yes
    // to the refund's removal: the invoice is unpaid again (a rule checks
    // its state).
    const Effect unlinked = rowsChange(QStringLiteral("the link gone"), QStringLiteral("SELECT * FROM DOCTODOC"));
    // A line editor a plan before left open, its new line not saved, would
    // stop the payment: it is closed first.
    plans_.push_back({QStringLiteral("unlink a paid refund"),
                      {closeIfOpen(Dettaglio), toolbar(QStringLiteral("Pagamenti")),
                       rowWith(Pagamenti, QStringLiteral("n°3")),
                       seen(menu(QStringLiteral("mnuPagamentiPaga")),
                            rowsChange(QStringLiteral("the refund paid"), QStringLiteral("SELECT PAG_ID FROM PAGAMENTI "
                                                                                       "WHERE PAGATO <> 0"))),
                       key(QStringLiteral("frmCalendario"), Qt::Key_Return, QStringLiteral("Enter")),
                       // The payment's save reloads the list: its row is picked again.
                       rowWith(Pagamenti, QStringLiteral("n°3")),
                       menu(QStringLiteral("mnuPagamentiVisDoc")),
                       seen(menu(QStringLiteral("mnuDocumentoScollega"), {{QStringLiteral("Esistono delle scadenze"), ui::vbYes}}),
                            unlinked),
                       rowWith(QStringLiteral("frmListaDocModal"), QString(), true)}});
    // Another refund unlinked as it stands, paid or not.
    plans_.push_back({QStringLiteral("unlink a refund"),
                      {closeIfOpen(Dettaglio), toolbar(QStringLiteral("Pagamenti")),
                       rowWith(Pagamenti, QStringLiteral("Rimborso")),
                       menu(QStringLiteral("mnuPagamentiVisDoc")),
                       seen(menu(QStringLiteral("mnuDocumentoScollega"), {{QStringLiteral("Esistono delle scadenze"), ui::vbYes}}),
                            unlinked),
                       rowWith(QStringLiteral("frmListaDocModal"), QString(), true)}});
    // A client with an invoice deleted while the list of his payments is
    // open (the documents keep their copy of the party), then that list's
    // invoice printed from the main toolbar: the print dialog opens on the
    // document's own copy of the party.
    plans_.push_back({QStringLiteral("a party with documents deleted, then its payment printed"),
                      {toolbar(QStringLiteral("Anagrafica")), rowWith(Anagrafica, QStringLiteral("Neri")),
                       seen(menu(QStringLiteral("mnuAnagraficaPagamenti")), windowShown(Pagamenti)),
                       toolbar(QStringLiteral("Anagrafica")), rowWith(Anagrafica, QStringLiteral("Neri")),
                       seen(button(Anagrafica, QStringLiteral("Elimina"), {{QStringLiteral("Anagrafica corrente"), ui::vbYes}}),
                            rowsChange(QStringLiteral("the party deleted"),
                                       QStringLiteral("SELECT ANA_ID FROM ANAGRAFICA WHERE ANA_ID = 5"))),
                       rowWith(Pagamenti, QStringLiteral("106,40")),
                       seen(toolbar(QStringLiteral("Stampa")), windowShown(QStringLiteral("frmStampe")))}});
    plans_.push_back(goneClientsPaymentsPrinted());
    plans_.push_back(rateFigureThenStoredLineSaved());
}

// The payments of the client NERI, deleted by the plan before on a tour (its
// invoice keeps its copy of the party): the payments list filtered on its
// code, its instalment printed from the main toolbar, then the dialog's
// Stampa. The print covers NERI's invoice only, by the code it carries;
// every other party's instalment of the year is left out.
Plans::Plan Plans::goneClientsPaymentsPrinted()
{
    using namespace effects;
    const QString filter = QStringLiteral("frmPagFiltro");
    const QString dialog = QStringLiteral("frmStampe");
    return {QStringLiteral("a deleted client's payments printed by the code its documents carry"),
            {toolbar(QStringLiteral("Pagamenti")), forward(Pagamenti), menu(QStringLiteral("mnuModificaFiltroPagAttiva")),
             untick(filter, QStringLiteral("cckTuttiClienti")), type(filter, QStringLiteral("txtAlias"), QStringLiteral("NERI")),
             seen(button(filter, QStringLiteral("CmdOk")),
                  listShows(QStringLiteral("NERI's instalment listed"), Pagamenti, QStringLiteral("106,40"))),
             rowWith(Pagamenti, QStringLiteral("106,40")),
             seen(toolbar(QStringLiteral("Stampa")), windowShown(dialog)),
             seen(button(dialog, QStringLiteral("cmdStampa")),
                  printed(QStringLiteral("the print covers NERI's invoice only"),
                          {QStringLiteral("> Cliente: NERI"), QStringLiteral("Neri Impianti S.p.A."),
                           QStringLiteral("Totale documento/i 106,40")},
                          {QStringLiteral("Rossi"), QStringLiteral("Verdi"), QStringLiteral("Bianchi")}))}};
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
    // A plan is completed when its last step was taken and every effect its
    // steps must have was seen, once the step that began it all is over.
    const int running = running_;
    const size_t after = at_;
    if (number == 1) {
        lastTaken_ = false;
        effectSeen_ = false;
        effectMissed_ = false;
    }
    action->act = [this, act = std::move(action->act), effect = step.effect, name, number, last, running, after] {
        const std::function<bool()> check = effect ? effect->arm() : std::function<bool()>();
        ++acting_;
        const bool reached = act();
        --acting_;
        if (reached && check) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            if (check()) {
                effectSeen_ = true;
            } else {
                effectMissed_ = true;
                user_.note(QStringLiteral("plan \"%1\" step %2: its effect is not seen: %3").arg(name).arg(number).arg(effect->what));
            }
        }
        lastTaken_ = lastTaken_ || (reached && last);
        if (acting_ == 0 && lastTaken_) {
            lastTaken_ = false;
            if (effectSeen_ && !effectMissed_)
                completed_ << name;
        }
        if (!reached && running_ == running && at_ == after) {
            running_ = -1;
            user_.note(QStringLiteral("plan \"%1\" ends at its step %2: the user could not do it").arg(name).arg(number));
        }
        return reached;
    };
    return action;
}

namespace {

// What the walk saw since it began, for the effects' checks.
QStringList& windowsSeen()
{
    static QStringList seen;
    return seen;
}

QStringList& boxesSeen()
{
    static QStringList seen;
    return seen;
}

} // namespace

void Plans::sawWindow(const QString& name)
{
    windowsSeen() << name;
}

void Plans::sawBox(const QString& text)
{
    boxesSeen() << text;
}

namespace {

QStringList& filesSeen()
{
    static QStringList seen;
    return seen;
}

} // namespace

void Plans::sawFile(const QString& path)
{
    filesSeen() << path;
}

namespace effects {

namespace {

QString databaseFile()
{
    return ModIni::PathDb;
}

// The child window of the main one that is active, if any.
QWidget* activeChild()
{
    MDIForm1* main = MDIForm1::instance();
    QMdiSubWindow* frame = main && main->mdiArea ? main->mdiArea->activeSubWindow() : nullptr;
    return frame ? frame->widget() : nullptr;
}

} // namespace

Effect rowsChange(const QString& what, const QString& sql)
{
    return {what, [sql] {
                const QString file = databaseFile();
                const QStringList before = queryRows(file, sql);
                return std::function<bool()>([file, sql, before] { return queryRows(file, sql) != before; });
            }};
}

Effect rowsAppear(const QString& what, const QString& sql)
{
    return {what, [sql] {
                const QString file = databaseFile();
                const bool none = queryRows(file, sql).isEmpty();
                return std::function<bool()>([file, sql, none] { return none && !queryRows(file, sql).isEmpty(); });
            }};
}

// A modal window shown since the step began, or the child window that the
// step made the active one.
Effect rowsBecome(const QString& what, const QString& sql, const QStringList& rows)
{
    return {what, [sql, rows] {
                const QString file = databaseFile();
                const bool other = queryRows(file, sql) != rows;
                return std::function<bool()>([file, sql, rows, other] { return other && queryRows(file, sql) == rows; });
            }};
}

Effect windowShown(const QString& name)
{
    return {QStringLiteral("window %1 shown").arg(name), [name] {
                const qsizetype from = windowsSeen().size();
                const QPointer<QWidget> wasActive(activeChild());
                return std::function<bool()>([name, from, wasActive] {
                    QWidget* active = activeChild();
                    return windowsSeen().mid(from).contains(name)
                           || (active && active->objectName() == name && active != wasActive);
                });
            }};
}

Effect boxShown(const QString& beginning)
{
    return {QStringLiteral("box \"%1\" shown").arg(beginning), [beginning] {
                const qsizetype from = boxesSeen().size();
                return std::function<bool()>([beginning, from] {
                    for (const QString& text : boxesSeen().mid(from))
                        if (text.startsWith(beginning))
                            return true;
                    return false;
                });
            }};
}

Effect popupClosed()
{
    return {QStringLiteral("popup closed"),
            [] { return std::function<bool()>([] { return QApplication::activePopupWidget() == nullptr; }); }};
}

Effect itemTicked(const QString& name)
{
    return {QStringLiteral("%1 ticked").arg(name), [name] {
                return std::function<bool()>([name] {
                    MDIForm1* main = MDIForm1::instance();
                    QAction* item = main ? main->menus().item(name) : nullptr;
                    return item && item->isChecked();
                });
            }};
}

Effect commandEnded(const QString& name)
{
    const auto enabled = [name] {
        MDIForm1* main = MDIForm1::instance();
        QAction* item = main ? main->menus().item(name) : nullptr;
        return item && item->isEnabled();
    };
    return {QStringLiteral("%1 no longer enabled").arg(name), [enabled] {
                const bool before = enabled();
                return std::function<bool()>([before, enabled] { return before && !enabled(); });
            }};
}

Effect boxesChange(const QString& window)
{
    const auto texts = [window] {
        QStringList all;
        if (QWidget* in = childWindow(window))
            for (const QLineEdit* box : in->findChildren<QLineEdit*>())
                all << box->objectName() + QLatin1Char('=') + box->text();
        return all;
    };
    return {QStringLiteral("the boxes of %1 change").arg(window), [texts] {
                const QStringList before = texts();
                return std::function<bool()>([before, texts] { return !before.isEmpty() && texts() != before; });
            }};
}

namespace {

// The rows the visible lists of the child window of that name show, each
// row's cells joined by "|", an empty row after each list.
QStringList listRows(const QString& window)
{
    QStringList all;
    if (QWidget* in = childWindow(window))
        for (const QAbstractItemView* view : in->findChildren<QAbstractItemView*>()) {
            const QAbstractItemModel* model = view->model();
            if (!view->isVisible() || !model)
                continue;
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                QStringList cells;
                for (int c = 0; c < model->columnCount(view->rootIndex()); ++c)
                    cells << model->data(model->index(r, c, view->rootIndex())).toString();
                all << cells.join(QLatin1Char('|'));
            }
            all << QString();
        }
    return all;
}

} // namespace

Effect listsChange(const QString& window)
{
    return {QStringLiteral("the lists of %1 change").arg(window), [window] {
                const QStringList before = listRows(window);
                return std::function<bool()>([before, window] { return listRows(window) != before; });
            }};
}

Effect listShows(const QString& what, const QString& window, const QString& cell)
{
    return {what, [window, cell] {
                return std::function<bool()>([window, cell] {
                    for (const QString& row : listRows(window))
                        if (row.split(QLatin1Char('|')).contains(cell))
                            return true;
                    return false;
                });
            }};
}

Effect printed(const QString& what, const QStringList& present, const QStringList& absent)
{
    return {what, [present, absent] {
                const qsizetype from = filesSeen().size();
                return std::function<bool()>([present, absent, from] {
                    for (const QString& file : filesSeen().mid(from)) {
                        const QString text = pdfcheck::pageText(file).simplified();
                        const auto in = [&text](const QString& part) { return text.contains(part); };
                        if (std::all_of(present.begin(), present.end(), in) && std::none_of(absent.begin(), absent.end(), in))
                            return true;
                    }
                    return false;
                });
            }};
}

} // namespace effects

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

// The answer the plan gives a question: the one for the longest beginning
// it holds, so that a step's own answer goes before one a step gave any
// question.
std::optional<int> Plans::answer(const QString& text, const QList<int>& answers) const
{
    std::optional<int> given;
    qsizetype longest = -1;
    for (const auto& [beginning, answer] : answers_)
        if (text.contains(beginning) && answers.contains(answer) && beginning.size() > longest) {
            given = answer;
            longest = beginning.size();
        }
    return given;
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
