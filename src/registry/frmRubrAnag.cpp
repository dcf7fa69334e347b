/*
 * Shows the contacts of all parties, or of one chosen in a combo box, in a grid that can be sorted
 * and searched. Each activation refills the combo and reloads the grid through selezionaFiltro, as
 * does setting a party id. Column 0 of the grid holds the contact's RUBR_ID at zero width, and
 * editing and deleting start from it. Adding and editing take place in the party's own entry
 * editor, which apriEditore reaches through the registry list, while deletion runs here directly
 * on RUBRICA. The selected grid row is the state these actions share, so code that moves it must
 * put it back on a data row.
 */
#include "registry/frmRubrAnag.h"

#include "core/childwindows.h"
#include "core/controls.h"
#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/listwindow.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/textsearch.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/twips.h"
#include "registry/entrysave.h"
#include "registry/frmAnagrafica.h"
#include "registry/frmModAnag.h"
#include "registry/registryshell.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using core::guarded;

namespace {

constexpr int Yes = 6;
// First entry of the combo. CaricaDati compares the current text with it to decide whether to
// filter, so both places must use this same constant.
const QString Tutti = QStringLiteral("**Tutti**");
const QColor SortedHeading = ui::toQColor(0xCAA2B3);
const QColor Heading = ui::toQColor(0xE0C9D2);

// Builds the name passed along with each guarded block: Cerca becomes frmRubrAnag_Cerca.
QString routine(const char* member)
{
    return QStringLiteral("frmRubrAnag_") + QLatin1String(member);
}

} // namespace

frmRubrAnag::frmRubrAnag(QWidget* parent) : QWidget(parent)
{
    windowkinds::mark(this, WindowKind::frmRubrAnag);
    Forms::add(this);
    setWindowTitle(QStringLiteral("Rubrica anagrafiche"));
    childwindows::followActivationFromFirstShow(this, [this] { Form_Activate(); });
    guarded(routine("Form_Load"), [&] {
        Frame1 = core::make<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Filtra"), 120, 60, 4000, 700);
        Label2 = core::label(Frame1, QStringLiteral("Label2"), QStringLiteral("Anagrafica"), 120, 320);
        cmbAnag = core::make<QComboBox>(Frame1, QStringLiteral("cmbAnag"), {}, 1100, 280, 2700, 315);
        Frame2 = core::make<QGroupBox>(this, QStringLiteral("Frame2"), QStringLiteral("Trova"), 4200, 60, 4600, 700);
        txtFind = core::make<QLineEdit>(Frame2, QStringLiteral("txtFind"), {}, 120, 280, 3300, 300);
        cmdIndietro = core::make<QPushButton>(Frame2, QStringLiteral("cmdIndietro"), QStringLiteral("<<"), 3500, 260, 480, 330);
        cmdAvanti = core::make<QPushButton>(Frame2, QStringLiteral("cmdAvanti"), QStringLiteral(">>"), 4020, 260, 480, 330);
        fxg = core::make<widgets::FlexGrid>(this, QStringLiteral("fxg"), {}, 120, 900, 8700, 5200);
        fxg->setSelectionMode(widgets::FlexSelectionMode::ByRow);
        fxg->setFocusRect(false);
        fxg->setFillStyle(widgets::FlexFillStyle::Repeat);
        widgets::FlexColours colours = fxg->colours();
        colours.backSel = ui::toQColor(0x80FFFF);
        colours.foreSel = Qt::black;
        fxg->setColours(colours);
        core::place(this, 0, 0, 9075, 6750);
        // The size just placed is also given here as the default. The call pairs with
        // SaveSettingsForm in closeEvent, which stores the window's settings.
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), {}, {}, QStringLiteral("9075"), QStringLiteral("6750"));

        // Any change of the combo's index reloads the grid. Code that changes the combo must
        // therefore either block its signals, as FillComboAnag does, or count on this load, as
        // selezionaFiltro does.
        connect(cmbAnag, &QComboBox::currentIndexChanged, this, [this] { CaricaDati(); });
        connect(cmdIndietro, &QPushButton::clicked, this, [this] { Cerca(1); });
        connect(cmdAvanti, &QPushButton::clicked, this, [this] { Cerca(0); });
        // A row with an id in column 0 is edited, and one with text only in column 1 goes to
        // Nuovo. The placeholder row of an empty result has its text in column 1, so it also
        // reaches Nuovo, which refuses it with a message.
        connect(fxg, &widgets::FlexGrid::dblClick, this, [this] {
            if (ModGlobali::LivelloUtente == 1)
                return;
            if (!fxg->textMatrix(fxg->row(), 0).isEmpty())
                Modifica();
            else if (!fxg->textMatrix(fxg->row(), 1).isEmpty())
                Nuovo();
            else
                ModDocumenti::MsgErrore(QStringLiteral("Selezionare un'anagrafica su cui inserire il contatto."));
        });
        connect(fxg, &widgets::FlexGrid::keyPress, this, [this](int key) {
            if (key == 13)
                Modifica();
        });
        // Only a left press on row 0, the headings, sorts; presses on data rows are left to the
        // grid's own selection.
        connect(fxg, &widgets::FlexGrid::mouseDown, this, [this](int button, int, int, int) {
            if (button == 1 && fxg->mouseRow() == 0)
                ordinaPer(fxg->mouseCol());
        });
        // A right click first moves the selection to the row under the pointer, so the menu's
        // commands act on the row the user sees clicked. On the headings the selection stays where
        // it was.
        connect(fxg, &widgets::FlexGrid::mouseUp, this, [this](int button, int shift, int x, int y) {
            if (button == 2 && fxg->mouseRow() > 0) {
                fxg->setRow(fxg->mouseRow());
                fxg->setCol(0);
                fxg->setColSel(fxg->cols() - 1);
            }
            // The grid's own position is added in twips, turning coordinates relative to the grid
            // into coordinates relative to the window.
            ApriMenuRubrica(button, shift, x + widgets::toTwips(fxg->x()), y + widgets::toTwips(fxg->y()));
        });
        // Folds a selection dragged over several rows back to its first row, since every command
        // works on a single contact.
        connect(fxg, &widgets::FlexGrid::selChange, this, [this] {
            if (fxg->rowSel() != fxg->row())
                fxg->setRowSel(fxg->row());
        });
        // Lets eventFilter see the keys typed in the search box before the box handles them.
        txtFind->installEventFilter(this);
        // Filling the combo raises no signal, so building the window loads no contacts. The first
        // load comes from setAnaID or Form_Activate.
        FillComboAnag();
    });
}

// Rebuilds the combo with its signals blocked; otherwise clearing and refilling it would trigger
// loads for passing states. Afterwards the first entry is current, so the caller has to restore
// the filter, which selezionaFiltro does.
void frmRubrAnag::FillComboAnag()
{
    guarded(routine("FillComboAnag"), [&] {
        const ado::Recordset rs = core::queryBound(QStringLiteral("SELECT ALIAS FROM ANAGRAFICA ORDER BY ALIAS"), {});
        const QSignalBlocker blocker(cmbAnag);
        cmbAnag->clear();
        cmbAnag->addItem(Tutti);
        for (ado::Recordset it = rs; !it.eof(); it.moveNext())
            cmbAnag->addItem(vb::Nz(it.fields(0).value()).toString());
    });
}

// Removes rows from the bottom up, so the numbers of those still to go do not shift. With 5 rows,
// rows 3, 2 and 1 go and the last one stays; clear() empties what is left, and setRows(1) in
// CaricaDati drops that leftover row.
void frmRubrAnag::ScaricaDati()
{
    for (int row = fxg->rows() - 2; row >= 1; --row)
        fxg->removeItem(row);
    fxg->clear();
}

// Rebuilds the grid from nothing: old rows out, query, headings, data rows, sort and selection.
// Redrawing is off meanwhile, so the intermediate states are not painted.
void frmRubrAnag::CaricaDati()
{
    guarded(routine("CaricaDati"), [&] {
        fxg->setRedraw(false);
        ScaricaDati();
        const QString filtro = cmbAnag->currentText();
        // Both joins are inner, so a party without contacts gives no row, nor does a contact whose
        // TIPO_ID is not in TIPO.
        QString sql = QStringLiteral("SELECT R.*, A.ALIAS, T.DESCRIZIONE FROM (RUBRICA R INNER JOIN ANAGRAFICA A"
                                     " ON R.ANA_ID=A.ANA_ID) INNER JOIN TIPO T ON R.TIPO_ID=T.TIPO_ID");
        // An empty combo text counts as no filter, just like the first entry. A chosen alias is
        // passed as a bound value, so quotes in it cannot break the statement.
        const bool filtered = filtro != Tutti && !filtro.isEmpty();
        if (filtered)
            sql += QStringLiteral(" WHERE ALIAS=?");
        sql += QStringLiteral(" ORDER BY A.ALIAS");
        ado::Recordset rs = filtered ? core::queryBound(sql, {vb::Variant(filtro)}) : core::queryBound(sql, {});
        // Leaves only the heading row; addItem then appends the data from row 1 on.
        fxg->setRows(1);
        fxg->setCols(5);
        static const char* const titles[] = {"ID", "Anagrafica", "Nome", "Contatto", "Tipo"};
        // Width 0 hides the id column but keeps its text readable for Modifica, Elimina and
        // apriEditore.
        static const int widths[] = {0, 2000, 2300, 2300, 2000};
        for (int col = 0; col < 5; ++col) {
            fxg->setTextMatrix(0, col, QString::fromLatin1(titles[col]));
            fxg->setColWidth(col, widths[col]);
        }
        fxg->setColAlignment(3, widgets::FlexAlign::LeftCenter);
        fxg->setBackColorBkg(ui::toQColor(0xCAA2B3));
        for (int col = 0; col < 5; ++col) {
            fxg->setRow(0);
            fxg->setCol(col);
            fxg->setColSel(col);
            fxg->setCellBackColor(Heading);
        }
        if (!rs.eof()) {
            for (; !rs.eof(); rs.moveNext()) {
                // RUBRICA and TIPO both have a DESCRIZIONE, so those two fields are asked for with
                // their table alias. Nz turns a null into a value that can be shown as text.
                const auto text = [&](const char* field) { return vb::Nz(rs.fields(QString::fromLatin1(field)).value()).toString(); };
                // The tabs split the text into cells, so the order here must match the headings:
                // id, alias, name, contact, type.
                fxg->addItem(QStringList{text("RUBR_ID"), text("ALIAS"), text("R.DESCRIZIONE"), text("NUMERO"),
                                         text("T.DESCRIZIONE")}
                                 .join(QLatin1Char('\t')));
            }
            // The rows already come ordered by alias; sorting on column 1 also gives that heading
            // its marked colour.
            ordinaPer(1);
            fxg->setRow(1);
        } else {
            // The leading tab leaves column 0 empty. An empty id is how contattoDaCambiare
            // recognises that there is no contact to edit or delete, and Nuovo compares column 1
            // with this same text.
            fxg->addItem(QStringLiteral("\t") + registry::nessunContatto());
            fxg->setColWidth(1, 2100);
            fxg->setRow(1);   // the first data row, as after any load, never the headings
        }
        selezionaRiga();
        fxg->setRedraw(true);
    });
}

// Stretches the selection over the whole current row and has the grid coloured again with the two
// row colours. The caller sets the row first.
void frmRubrAnag::selezionaRiga()
{
    fxg->setCol(0);
    fxg->setColSel(fxg->cols() - 1);
    ModGenerale::ColorGrid(fxg, ui::RGB(240, 240, 240), ui::RGB(255, 255, 255));
}

// Sorts the data rows on one column and marks its heading. It serves both a click on a heading and
// the end of CaricaDati. A column out of range, such as a press outside the columns, or a grid
// with headings only is ignored.
void frmRubrAnag::ordinaPer(int col)
{
    guarded(routine("fxg_MouseDown"), [&] {
        if (col < 0 || col >= fxg->cols() || fxg->rows() < 2)
            return;
        // The steps below use the grid's current cell to colour and to sort, so the row is
        // remembered here and set again at the end.
        const int current = fxg->row();
        // All headings go back to the plain colour first, because the column sorted before is not
        // recorded anywhere.
        for (int c = 0; c < fxg->cols(); ++c) {
            fxg->setRow(0);
            fxg->setCol(c);
            fxg->setColSel(c);
            fxg->setCellBackColor(Heading);
        }
        // The range starts at row 1, which keeps the headings out of the sort, and the current
        // column is the sort key.
        fxg->setRow(1);
        fxg->setRowSel(fxg->rows() - 1);
        fxg->setCol(col);
        fxg->setColSel(col);
        fxg->sort(widgets::FlexSort::GenericAscending);
        fxg->setRow(0);
        fxg->setCol(col);
        fxg->setColSel(col);
        fxg->setCellBackColor(SortedHeading);
        // The row number is restored, not the contact: with row 3 selected, row 3 is selected
        // again whatever the sort put there. A row of 0 becomes 1, so the headings are not left
        // selected.
        fxg->setRow(current > 0 ? current : 1);
        selezionaRiga();
    });
}

// Columns 3 and 4 are the contact's NUMERO and the description of its type; on the placeholder row
// both are empty.
ContactsList::Contatto frmRubrAnag::contattoSelezionato() const
{
    return {fxg->textMatrix(fxg->row(), 3), fxg->textMatrix(fxg->row(), 4)};
}

// Looks for the text in every column, row by row, starting beside the current row; 0 searches
// downwards and any other value upwards. It does not wrap round at either end.
void frmRubrAnag::Cerca(long indietro)
{
    guarded(routine("Cerca"), [&] {
        if (txtFind->text().isEmpty())
            return;
        const int start = fxg->row();
        const int step = indietro == 0 ? 1 : -1;
        int found = 0;
        // From row 4, searching upwards tries 3, 2 and 1, and downwards 5, 6 and so on. The
        // current row is left out, so repeating the command moves to the next match. Row 0 is out
        // of range, so 0 in found can mean no match.
        for (int row = start + step; row >= 1 && row < fxg->rows() && !found; row += step)
            for (int col = 0; col < fxg->cols() && !found; ++col)
                if (core::holdsSearch(fxg->textMatrix(row, col), txtFind->text()))
                    found = row;
        if (found) {
            fxg->setRow(found);
        } else {
            fxg->setRow(start);
            ModDocumenti::MsgErrore(QStringLiteral("Nessun risultato trovato in questa direzione."));
        }
        // Brings the row into view, since a match may lie outside the visible part of the grid.
        fxg->setTopRow(fxg->row());
        fxg->setCol(0);
        fxg->setColSel(fxg->cols() - 1);
    });
}

// With no party chosen this returns the text of the combo's first entry, not an empty string.
QString frmRubrAnag::codiceParteMostrata() const
{
    return cmbAnag->currentText();
}

// Filters the grid on the party with this id. The combo is refilled first, so that a party added
// since the last fill can be found in it. An empty alias ends on the first entry, which shows all
// contacts.
void frmRubrAnag::setAnaID(long id)
{
    guarded(routine("AnaID"), [&] {
        anaId_ = id;
        FillComboAnag();
        const QString alias =
            vb::Nz(core::valueBound(QStringLiteral("SELECT ALIAS FROM ANAGRAFICA WHERE ANA_ID=?"), {vb::Variant(id)}))
                .toString();
        selezionaFiltro(alias);
    });
}

// Selects the entry for the text and makes sure one load follows. An empty text, or a negative
// index from the search, becomes entry 0, the unfiltered list.
void frmRubrAnag::selezionaFiltro(const QString& text)
{
    const int index = text.isEmpty() ? 0 : std::max(0, ModGenerale::TrovaItem(text, cmbAnag, {}, {}, false));
    // Setting an index that is already current raises no signal, so the load is called directly.
    // After a refill the combo stands at 0: a target of 0 loads here, while a target of 3 loads
    // through the index change.
    if (cmbAnag->currentIndex() == index)
        CaricaDati();
    else
        cmbAnag->setCurrentIndex(index);
}

void frmRubrAnag::Form_Activate()
{
    guarded(routine("Form_Activate"), [&] {
        // The text is remembered, not the index, because a party added or removed meanwhile shifts
        // the positions in the refilled combo.
        const QString remembered = cmbAnag->currentText();
        FillComboAnag();
        selezionaFiltro(remembered);
    });
}

// Opens the entry editor of the selected row's party with its contacts panel showing, for Modifica
// and Nuovo to continue in. Callers must check for null, which comes back with a message when the
// party is not found in the list, and without one when the list gives no editor.
frmModAnag* frmRubrAnag::apriEditore()
{
    // The party of the contact, by its id; its code finds it in the registry
    // list of every category, whose Modifica opens the editor on it.
    const QString rubrId = fxg->textMatrix(fxg->row(), 0);
    // Without a contact id the alias shown in the row is used instead.
    const QString alias =
        rubrId.isEmpty()
            ? fxg->textMatrix(fxg->row(), 1)
            : vb::Nz(core::valueBound(
                         QStringLiteral("SELECT A.ALIAS FROM RUBRICA R INNER JOIN ANAGRAFICA A ON R.ANA_ID=A.ANA_ID"
                                        " WHERE R.RUBR_ID=?"),
                         {vb::Variant(rubrId.toLong())}))
                  .toString();
    // The list and the editor are the ones opened here, whatever window a
    // box refusing its text brings in front meanwhile.
    auto* list = qobject_cast<frmAnagrafica*>(registry::shell::apriAnagrafica(this, QStringLiteral("Tutti")));
    if (!alias.isEmpty() && list) {
        widgets::FlexGrid* grid = list->fxg();
        for (int row = 1; row < grid->rows(); ++row)
            if (grid->textMatrix(row, 0) == alias) {
                // The list's Modifica command works on its selected row, so the party's row is
                // selected before the command is sent.
                grid->setRow(row);
                grid->setCol(0);
                grid->setColSel(grid->cols() - 1);
                list->Toolbar(QStringLiteral("Modifica"));
                frmModAnag* editor = list->editorAnagrafica();
                if (editor) {
                    editor->ApriFrameRubrica();
                    editor->VisRubrica();
                }
                return editor;
            }
    }
    ModDocumenti::MsgErrore(QStringLiteral("Impossibile trovare il valore dati"));
    return nullptr;
}

// Returns the id of the selected contact, or an empty string when the caller must stop. A missing
// contact is reported with a message, while a user of level 1 is turned away silently.
QString frmRubrAnag::contattoDaCambiare()
{
    const QString rubrId = fxg->textMatrix(fxg->row(), 0);
    if (rubrId.isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Selezionare un contatto"));
        return {};
    }
    if (ModGlobali::LivelloUtente == 1)
        return {};
    return rubrId;
}

void frmRubrAnag::Modifica()
{
    guarded(routine("Modifica"), [&] {
        const QString rubrId = contattoDaCambiare();
        if (rubrId.isEmpty())
            return;
        frmModAnag* editor = apriEditore();
        if (!editor)
            return;
        widgets::FlexGrid* grid = editor->fxgRec;
        // Finds the same contact in the editor's own grid by its id, skipping rows of height 0,
        // which are not visible there. The row must be selected before the editor's Modifica is
        // called.
        for (int row = 1; row < grid->rows(); ++row)
            if (grid->rowHeight(row) > 0 && grid->textMatrix(row, 0) == rubrId) {
                grid->setRow(row);
                editor->Modifica();
                editor->cbTipo->setFocus();
                return;
            }
    });
}

void frmRubrAnag::Nuovo()
{
    guarded(routine("Nuovo"), [&] {
        const QString alias = fxg->textMatrix(fxg->row(), 1);
        // The placeholder text stands in the alias column but names no party, so it is refused
        // like an empty cell.
        if (alias.isEmpty() || alias == registry::nessunContatto()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare un'anagrafica su cui inserire il contatto."));
            return;
        }
        if (ModGlobali::LivelloUtente == 1)
            return;
        // The level is checked before this call, so a user of level 1 does not get the editor
        // opened.
        frmModAnag* editor = apriEditore();
        if (!editor)
            return;
        editor->fxgRec->setFocus();
        editor->Inserisci();
        editor->cbTipo->setFocus();
    });
}

// Deletes the selected contact after a confirmation. The grid is reloaded whether or not the
// deletion went through, but the closing message appears only when it did.
void frmRubrAnag::Elimina()
{
    guarded(routine("Elimina"), [&] {
        const QString rubrId = contattoDaCambiare();
        if (rubrId.isEmpty())
            return;
        if (ModDocumenti::YesNO(QStringLiteral("Sei sicuro di voler eliminare il contatto?")) != Yes)
            return;
        // The contact belongs to its party: an entry editor open on that
        // party is asked first, and shows its contacts as stored afterwards.
        const vb::Variant anaId = core::valueBound(QStringLiteral("SELECT ANA_ID FROM RUBRICA WHERE RUBR_ID=?"),
                                                   {vb::Variant(rubrId.toLong())});
        // The change is declared on the party's ANAGRAFICA record although only RUBRICA is
        // written. The party id has to be read before the delete, since afterwards the contact's
        // row can no longer give it.
        const core::DataChange change =
            core::DataChange::record(QStringLiteral("ANAGRAFICA"),
                                     anaId.isEmpty() || anaId.isNull() ? QString() : vb::CStr(anaId), windowTitle())
                .writing({QStringLiteral("RUBRICA")});
        const bool deleted = core::runChange(change, [&] {
            core::executeBound(QStringLiteral("DELETE FROM RUBRICA WHERE RUBR_ID=?"), {vb::Variant(rubrId.toLong())});
            return true;
        });
        CaricaDati();
        if (deleted)
            ModDocumenti::MsgInfo(QStringLiteral("Eliminazione completata."));
    });
}

// Opens the contact menu at a point given in twips relative to the window. Anything but button 2
// is ignored, and so is a call while another child window is active.
void frmRubrAnag::ApriMenuRubrica(int button, int, int x, int y)
{
    core::skipFailure([&] {
        if (button != 2 || Forms::activeChild() != this)
            return;
        QMenu* menu = core::menus().menu(QStringLiteral("mnuPopRubrica"));
        if (!menu)
            return;
        const auto item = [](const char* name) { return core::menus().menuItem(QString::fromLatin1(name)); };
        static const char* const items[] = {"mnuPopRubricaRubrica", "mnuPopRubricaTrattino1", "mnuPopRubricaNuovo",
                                            "mnuPopRubricaModifica", "mnuPopRubricaElimina", "mnuPopRubricaTrattino2",
                                            "mnuPopRubricaMail", "mnuPopRubricaWeb", "mnuPopRubricaTrattino3",
                                            "mnuPopRubricaAnnulla"};
        for (const char* name : items)
            if (QAction* action = item(name))
                action->setVisible(true);
        // Copies the enabled state of a main menu command to its popup counterpart, so both offer
        // the same actions. A main item that does not exist leaves the popup item disabled.
        const auto follow = [&](const char* popupItem, const char* mainItem) {
            if (QAction* action = item(popupItem))
                action->setEnabled(item(mainItem) && item(mainItem)->isEnabled());
        };
        follow("mnuPopRubricaNuovo", "mnuFileNuovo");
        follow("mnuPopRubricaModifica", "mnuModificaModifica");
        follow("mnuPopRubricaElimina", "mnuModificaElimina");
        // The popup stays open after this returns: its items hide when it
        // closes, or at once when it could not open.
        const auto hideAgain = [item] {
            for (const char* name : items)
                if (QAction* action = item(name))
                    action->setVisible(false);
            for (const char* name : {"mnuPopRubricaNuovo", "mnuPopRubricaModifica", "mnuPopRubricaElimina"})
                if (QAction* action = item(name))
                    action->setEnabled(true);
        };
        // Connected before the popup opens, so that a quick close is not missed, and for a single
        // use, so that connections do not pile up from one opening to the next.
        const QMetaObject::Connection closing =
            connect(menu, &QMenu::aboutToHide, this, hideAgain, Qt::SingleShotConnection);
        ModGenerale::ApriPopUpMenu(this, menu, x, y, item("mnuPopRubricaRubrica"));
        // A menu that is not open will not announce its closing. The waiting connection is
        // dropped, or it would fire for a later opening, and the items are hidden directly.
        if (!menu->isVisible()) {
            disconnect(closing);
            hideAgain();
        }
    });
}

void frmRubrAnag::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Menu) {
        // The keyboard gives no pointer position, so the menu opens at a fixed point by the grid's
        // top edge. Button 2 is passed to get past the button test.
        ApriMenuRubrica(2, 0, widgets::toTwips(fxg->width()), widgets::toTwips(fxg->y()));
    } else if (event->key() == Qt::Key_F1) {
        registry::shell::guida(1029);
    } else if (event->key() == Qt::Key_Insert) {
        Nuovo();
    } else if (event->key() == Qt::Key_Delete) {
        // Delete acts on the contact only while the grid or something inside it has the focus; in
        // the search box the key just erases text.
        QWidget* focus = focusWidget();
        if (focus && (focus == fxg || fxg->isAncestorOf(focus)))
            Elimina();
    }
}

// Page Up and Page Down in the search box look for the previous and next match without leaving the
// box. Returning true keeps the key from the box; other events go on as usual.
bool frmRubrAnag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFind && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp) {
            Cerca(1);
            return true;
        }
        if (key == Qt::Key_PageDown) {
            Cerca(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmRubrAnag::closeEvent(QCloseEvent* event)
{
    ModGenerale::SaveSettingsForm(this);
    QWidget::closeEvent(event);
}

// Pairs with Forms::add in the constructor, so the list of open windows keeps no pointer to a
// destroyed one.
frmRubrAnag::~frmRubrAnag()
{
    Forms::remove(this);
}
