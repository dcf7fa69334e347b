/*
 * Shows the records of one query as rows of a grid, with titles, fields, texts, search box and
 * pick all taken from the description in istanza_. setSqlString and caricaQuery store the query,
 * then CaricaDatiRs opens rs_ and copies it into the grid in the same order, so that grid row n
 * stands for record n. That pairing is what fxg_RowColChange keeps up and what a delete relies on.
 * Toolbar, keys and popup menu lead to the same commands. A delete goes through core::runChange,
 * an edit through a separate window whose save reloads the list, and a pick leaves through the
 * signals of scelte_.
 */
#include "core/FinestraElenco.h"

#include "core/FinestraScheda.h"
#include "core/childwindows.h"
#include "core/datachanges.h"
#include "core/levelgate.h"
#include "core/controls.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/waitcursor.h"
#include "core/windowidentity.h"
#include "core/workingmode.h"
#include "platform/ui/colors.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

#include <QEvent>
#include "platform/vb/variant.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/twips.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>

using core::guarded;
using core::skipFailure;

namespace {

constexpr long GrigliaSfondo = 0xCAA1B3;   // the area beyond the cells
constexpr long Selezione = 0x80FFFF;
constexpr long RigaDispari = 0xF0F0F0;
constexpr long RigaPari = 0xFFFFFF;
constexpr long TitoloSfondo = 0xFFC0C0;

const QString Crlf = QStringLiteral("\r\n");

// A pick for a window that has closed since it asked for the list.
const QString RichiedenteChiuso =
    QStringLiteral("La finestra che ha aperto l'elenco è stata chiusa: la scelta non è stata inserita.");

// The popup items a list shows, by the key of the command they stand for.
struct VocePopup {
    const char* nome;
    const char* chiave;   // the toolbar key the item follows, or nullptr
};

// Items with a toolbar key are enabled or disabled like that button each time the menu opens; the
// others are just made visible.
const VocePopup VociComuni[] = {
    {"mnuPopToolboxNome", nullptr},        {"mnuPopToolboxTrattino1", nullptr},
    {"mnuPopToolboxRicarica", nullptr},    {"mnuPopToolboxTrattino3", nullptr},
    {"mnuPopToolboxNuovo", "Nuovo"},       {"mnuPopToolboxModifica", "Modifica"},
    {"mnuPopToolboxElimina", "Elimina"},   {"mnuPopToolboxTrattino6", nullptr},
    {"mnuPopToolboxAnnulla", nullptr},
};
// Added to the common items when the list has a pick (istanza_.scelta).
const VocePopup VociScelta[] = {{"mnuPopToolboxTrattino4", nullptr}, {"mnuPopToolboxInserisci", nullptr}};

// Searches the menu and one level of submenus by object name. For a submenu it returns the action
// that opens it, so that the whole submenu can be shown or hidden. Gives nullptr when the name is
// not found, which the callers test.
QAction* voce(QMenu* menu, const char* nome)
{
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String(nome))
            return action;
        if (QMenu* sub = action->menu())
            if (sub->objectName() == QLatin1String(nome))
                return sub->menuAction();
    }
    return nullptr;
}

// Brings the popup back to a neutral state, before a list sets it up and again when it hides.
// Hiding is not enough for the three record commands: ApriMenu may have disabled them after one
// list's buttons, and that state would stay on the menu for its next user.
void nascondiTutto(QMenu* menu)
{
    for (QAction* action : menu->actions())
        action->setVisible(false);
    for (const char* nome : {"mnuPopToolboxNuovo", "mnuPopToolboxModifica", "mnuPopToolboxElimina"})
        if (QAction* action = voce(menu, nome))
            action->setEnabled(true);
}

} // namespace

// The controls must exist before Form_Load, which measures them, fills the toolbar and may read
// the data.
FinestraElenco::FinestraElenco(const IstanzaElenco& istanza, QWidget* parent)
    : QWidget(parent), istanza_(istanza)
{
    setObjectName(istanza.nome);
    if (istanza.tipo)
        windowkinds::mark(this, *istanza.tipo);
    Forms::add(this);
    childwindows::followsItsSize(this);
    buildControls();
    Form_Load();
    // Shown as a child window for the first time: the placement goes to its
    // frame.
    childwindows::followActivationFromFirstShow(this, [this] { Form_Activate(); }, [this] {
        if (childwindows::isChild(this))
            ripristinaPosizione();
    });
}

// closeEvent removes the window from Forms too; this covers a window destroyed without being
// closed.
FinestraElenco::~FinestraElenco()
{
    Forms::remove(this);
}

// Builds the name handed to guarded: a list named "Elenco" and the member "Toolbar" give
// "Elenco_Toolbar".
QString FinestraElenco::routine(const char* member) const
{
    return istanza_.nome + QLatin1Char('_') + QLatin1String(member);
}

// Positions and sizes given to place are in twips. These are starting values: disponi stretches
// the labels, the grid and the search box to the window's real size.
void FinestraElenco::buildControls()
{
    using core::make;
    using core::place;
    auto* palette = this;
    palette->setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);

    Label1 = make<QLabel>(this, QStringLiteral("Label1"));
    place(Label1, 0, 0, 3735, 285);
    Label1->setFont(ui::programFont(true));
    Label1->setAutoFillBackground(true);
    Label1->setStyleSheet(QStringLiteral("color: %1; background-color: %2")
                              .arg(ui::toQColor(ui::TextColour).name(), ui::toQColor(TitoloSfondo).name()));

    Label2 = make<QLabel>(this, QStringLiteral("Label2"));
    place(Label2, 0, 285, 3735, 255);
    Label2->setFont(ui::programFont(true));
    Label2->setStyleSheet(QStringLiteral("color: %1").arg(ui::toQColor(ui::TextColour).name()));

    fxg_ = make<widgets::FlexGrid>(this, QStringLiteral("fxg"));
    fxg_->setFont(ui::programFont());
    // Whatever adds or removes the grid's rows (a load, a delete, a window's
    // own change), the count follows.
    const QAbstractItemModel* righe = fxg_->view()->model();
    // Connected before Form_Load puts in the first rows, so that Label2 has its count from the
    // start.
    connect(righe, &QAbstractItemModel::rowsInserted, this, &FinestraElenco::contaRighe);
    connect(righe, &QAbstractItemModel::rowsRemoved, this, &FinestraElenco::contaRighe);
    connect(righe, &QAbstractItemModel::modelReset, this, &FinestraElenco::contaRighe);

    // A list without a search has neither Frame2 nor txtFind, so code that uses them outside this
    // block must test for null first.
    if (istanza_.cerca) {
        Frame2 = make<QGroupBox>(this, QStringLiteral("Frame2"));
        Frame2->setTitle(istanza_.titoloRicerca);
        Frame2->setFont(ui::programFont(true));
        Frame2->setStyleSheet(QStringLiteral("QGroupBox { color: %1 }").arg(ui::toQColor(ui::TextColour).name()));
        place(Frame2, 0, 0, 3600, 615);
        txtFind = make<QLineEdit>(Frame2, QStringLiteral("txtFind"));
        txtFind->setFont(ui::programFont());
        place(txtFind, 120, 240, 3250, 285);
        connect(txtFind, &QLineEdit::textChanged, this, [this] { txtFind_Change(); });
    }

    imlToolbarIcons = new widgets::ImageList(this);
    imlToolbarIcons->setObjectName(QStringLiteral("imlToolbarIcons"));
    Toolbar1 = make<widgets::Toolbar>(this, QStringLiteral("Toolbar1"));
    Toolbar1->adjustSize();

    connect(Toolbar1, &widgets::Toolbar::ButtonClick, this, [this](const QString& key) { Toolbar(key); });
    connect(fxg_, &widgets::FlexGrid::rowColChange, this, [this] { fxg_RowColChange(); });
    connect(fxg_, &widgets::FlexGrid::selChange, this, [this] { fxg_SelChange(); });
    connect(fxg_, &widgets::FlexGrid::keyPress, this, [this](int keyAscii) { fxg_KeyPress(keyAscii); });
    connect(fxg_, &widgets::FlexGrid::mouseUp, this,
            [this](int button, int shift, int x, int y) { fxg_MouseUp(button, shift, x, y); });
    // A double click picks only in a list that has a pick; InserisciRecord itself checks that a
    // row with a key is selected.
    if (istanza_.scelta)
        connect(fxg_, &widgets::FlexGrid::dblClick, this, [this] { InserisciRecord(); });
}

void FinestraElenco::Form_Load()
{
    guarded(routine("Form_Load"), [&] {
        // The minimum sizes are worked out before the placement is restored, because disponi
        // compares each new window size with them.
        const int toolbarHeight = widgets::toTwips(Toolbar1->sizeHint().height());
        const int label1Height = widgets::toTwips(Label1->height());
        larghezzaMinima_ = widgets::toTwips(Label1->width()) + 100;
        altezzaMinima_ = toolbarHeight + (Frame2 ? widgets::toTwips(Frame2->height()) : 0) + label1Height + 500;

        ripristinaPosizione();

        if (istanza_.pulsanti)
            istanza_.pulsanti(imlToolbarIcons, Toolbar1);

        // The grid starts under the two labels: with the sizes of buildControls, 0 + 285 + 10 +
        // 255 + 30 = 580 twips from the top.
        core::place(fxg_, 0,
                           widgets::toTwips(Label1->y()) + label1Height + 10 + widgets::toTwips(Label2->height()) + 30,
                           3800, 3000);
        fxg_->setCols(istanza_.colonne);
        fxg_->setColWidth(0, 1150);
        fxg_->setSelectionMode(widgets::FlexSelectionMode::ByRow);
        fxg_->setFillStyle(widgets::FlexFillStyle::Repeat);
        fxg_->setFocusRect(false);
        // The untitled last column lies beyond the visible edge on purpose (see SetWidthCol); a
        // scroll bar would bring it into view.
        fxg_->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The grid's visible width settles only when the window is shown
        // (and whenever a scroll bar comes or goes), after the window's own
        // resize: the last column follows it from there.
        fxg_->view()->viewport()->installEventFilter(this);
        widgets::FlexColours colours = fxg_->colours();
        colours.backSel = ui::toQColor(Selezione);
        colours.foreSel = Qt::black;
        colours.backFixed = ui::toQColor(ui::BackColour);
        fxg_->setColours(colours);

        // Without a query the window shows the titles and the empty-list row, until setSqlString
        // or caricaQuery supplies one.
        if (sql_.isEmpty()) {
            fxg_->setRows(1);
            fxg_->setBackColorBkg(ui::toQColor(GrigliaSfondo));
            intestazioni();
            mostraRigaVuota(istanza_.rigaVuota);
        } else {
            CaricaDatiRs();
        }

        // At level 1 the record commands are switched off at their buttons, and the keys and the
        // popup follow because they ask pulsanteAttivo. Each button has its own skipFailure, so
        // that one missing from this toolbar does not keep the next from being disabled.
        if (ModGlobali::LivelloUtente == 1)
            for (const char* key : {"Nuovo", "Modifica", "Elimina"})
                skipFailure([&] { Toolbar1->button(QLatin1String(key)).setEnabled(false); });
        disponi();
    });
}

// Runs in Form_Load and again when the window is first shown as a child. The left position offered
// depends on the container: one 15000 twips wide gives 15000 / 1.5 + 1050 = 11050, and no
// container gives 1050.
void FinestraElenco::ripristinaPosizione()
{
    QWidget* main = core::hub().container();
    const long left = long((main ? widgets::toTwips(main->width()) : 0) / 1.5 + 1050);
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QString::number(left), QString(), QStringLiteral("3930"),
                                 QStringLiteral("5370"));
}

// Stops at the shorter of titles and columns, so a column beyond the titles stays untitled.
void FinestraElenco::intestazioni()
{
    const auto align = istanza_.centrato ? widgets::FlexAlign::LeftCenter : widgets::FlexAlign::LeftTop;
    for (int c = 0; c < istanza_.titoli.size() && c < fxg_->cols(); ++c) {
        fxg_->setTextMatrix(0, c, istanza_.titoli[c]);
        fxg_->setColAlignment(c, align);
    }
}

// Leaves out the last column, the filler that SetWidthCol keeps beyond the visible edge.
void FinestraElenco::larghezze()
{
    for (int c = 0; c < istanza_.larghezze.size() && c < fxg_->cols() - 1; ++c)
        fxg_->setColWidth(c, istanza_.larghezze[c]);
}

// The order matters. Cutting the grid down to its titles makes contaRighe clear rigaVuota_, so the
// flag is set after that; adding the row makes contaRighe read it, so the flag is set before that.
// Otherwise the empty-list row would be counted as a record.
void FinestraElenco::mostraRigaVuota(const QString& text)
{
    fxg_->setRows(1);
    rigaVuota_ = true;
    fxg_->addItem(text);
}

// Examples: 6 grid rows are the titles and 5 records, so 5 is shown. With 2 rows the one under the
// titles may be a record or the empty-list text, and rigaVuota_ tells which: 0 is shown when it is
// set, 1 when it is not.
void FinestraElenco::contaRighe()
{
    // The empty-list row stands alone under the titles; any other number of
    // rows holds none.
    const int dati = std::max(fxg_->rows() - 1, 0);
    if (dati != 1)
        rigaVuota_ = false;
    Label2->setText(istanza_.conteggio + QString::number(rigaVuota_ ? 0 : dati));
}

// Reloads, then returns to the row of text. The reload selects the first row, so the search is
// skipped when that row already holds text in column col. The search itself looks in
// istanza_.colonnaRicerca, not in col.
void FinestraElenco::ricaricaSu(const QString& text, int col)
{
    CaricaDatiRs();
    if (cella(col) != text)
        PosizionaSuRecord(text);
}

// ---------------------------------------------------------------------------
// Loading

void FinestraElenco::setTitolo(const QString& titolo)
{
    Label1->setText(titolo);
}

// For a query complete in itself. The values of an earlier caricaQuery are dropped, since ApriRs
// chooses how to open the query by whether there are any.
void FinestraElenco::setSqlString(const QString& sql)
{
    sql_ = sql;
    valori_.clear();
    CaricaDatiRs();
}

// For a query with values to bind. Both are kept, so that later reloads run the same query again.
void FinestraElenco::caricaQuery(const QString& sql, std::vector<vb::Variant> valori)
{
    sql_ = sql;
    valori_ = std::move(valori);
    CaricaDatiRs();
}

void FinestraElenco::ScaricaDati()
{
    guarded(routine("ScaricaDati"), [&] {
        // Every data row but one goes: the last non-fixed row cannot be removed.
        if (fxg_->rows() > 2)
            fxg_->setRows(2);
        fxg_->clear();
    });
}

// rs_ is replaced before the opening, so that a query that fails does not leave the previous
// records behind a grid already emptied.
void FinestraElenco::ApriRs()
{
    rs_ = ado::Recordset();
    if (valori_.empty()) {
        ModDocumenti::ApriQuery(rs_, sql_);
        return;
    }
    rs_ = core::queryBound(sql_, valori_, ado::adLockOptimistic);
}

// Closing may fail, for instance on a recordset that is not open; the failure is skipped and rs_
// is replaced either way.
void FinestraElenco::ChiudiRs()
{
    skipFailure([&] { rs_.close(); });
    rs_ = ado::Recordset();
}

bool FinestraElenco::recordsetAperto() const
{
    return rs_.state() == ado::adStateOpen;
}

// Field names are compared without regard to case. A name not found gives -1, and testoRiga then
// asks the recordset for the field by name.
int FinestraElenco::indiceCampo(const QString& name) const
{
    for (int i = 0; i < rs_.fieldCount(); ++i)
        if (rs_.fields(i).name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

long FinestraElenco::numeroRecord() const
{
    return recordsetAperto() ? rs_.recordCount() : 0;
}

// Joins the fields with tabs, one grid cell each, in the order of istanza_.campi: the values 12
// and Viti become "12", a tab, "Viti". The first field therefore lands in column 0, which the rest
// of the class treats as the row's key.
QString FinestraElenco::testoRiga(const ado::Recordset& rs) const
{
    QString row;
    for (qsizetype i = 0; i < istanza_.campi.size(); ++i) {
        if (i > 0)
            row += QLatin1Char('\t');
        // The fields by their position, found once per reload.
        const int at = i < indiciCampi_.size() ? indiciCampi_[i] : -1;
        row += vb::CStr(at >= 0 ? rs.fields(at).value() : rs.fields(istanza_.campi[i]).value());
    }
    return row;
}

void FinestraElenco::CaricaDatiRs()
{
    guarded(routine("CaricaDatiRs"), [&] {
        WaitCursor wait;
        const widgets::RedrawPaused redrawPaused(fxg_);

        ScaricaDati();
        ApriRs();

        // Going down to the titles alone also clears rigaVuota_ through contaRighe. Without this
        // step, a single record loaded after an empty list would be counted as 0.
        fxg_->setRows(1);
        fxg_->setCols(istanza_.colonne);
        fxg_->setRow(0);
        fxg_->setBackColorBkg(ui::toQColor(GrigliaSfondo));
        intestazioni();
        larghezze();
        // SetHeightRow counts the lines of the current column, so the last titled column is made
        // current before the rows go in: with 4 titles, column 3.
        fxg_->setCol(std::max(0, int(istanza_.titoli.size()) - 1));

        if (rs_.recordCount() == 0) {
            mostraRigaVuota(istanza_.rigaVuota);
        } else {
            // The positions are looked up at every load, because setSqlString may have brought a
            // query with its fields in another order.
            indiciCampi_.clear();
            for (const QString& campo : istanza_.campi)
                indiciCampi_ << indiceCampo(campo);
            QStringList righe;
            righe.reserve(rs_.recordCount());
            // Reads in recordset order, which ties row n to record n. The loop ends past the last
            // record, so rs_ has no current record until the grid's row is followed again.
            for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext())
                righe << testoRiga(rs_);
            fxg_->addItems(righe);
            SetHeightRow();
            fxg_->setCol(0);
            fxg_->setRow(1);
        }
        // Selects from the first to the last column, so that the whole row is highlighted.
        fxg_->setCol(0);
        fxg_->setColSel(fxg_->cols() - 1);
        striscia();
    });
}

// Makes room for texts of several lines: two line breaks in the cell give 3 lines and a row three
// times as high. The factor applies to the height the row has now, so a second run on the same
// rows would enlarge them again.
void FinestraElenco::SetHeightRow()
{
    guarded(routine("SetHeightRow"), [&] {
        const int col = fxg_->col();
        for (int r = 0; r < fxg_->rows(); ++r) {
            const int lines = 1 + int(fxg_->textMatrix(r, col).count(QLatin1Char('\n')));
            if (lines > 1)
                fxg_->setRowHeight(r, fxg_->rowHeight(r) * lines);
        }
    });
}

void FinestraElenco::SetWidthCol()
{
    guarded(routine("SetWidthCol"), [&] {
        // The last titled column ends exactly at the grid's visible right
        // edge; the untitled filler lies just beyond it, out of view.
        const int last = fxg_->cols() - 1;
        if (last < 1)
            return;
        // With 3 columns, a first one of 1150 and 5000 twips visible, column 1 gets 5000 - 1150 =
        // 3850 and column 2 starts at the edge. When the earlier columns already fill the view,
        // the column keeps one pixel rather than a negative width.
        int before = 0;
        for (int c = 0; c < last - 1; ++c)
            before += fxg_->colWidth(c);
        const int visible = widgets::toTwips(fxg_->view()->viewport()->width());
        fxg_->setColWidth(last - 1, std::max(visible - before, widgets::TwipsPerPixel));
    });
}

// Must run again after rows are added or removed, since every row below the change moves to a new
// position.
void FinestraElenco::striscia()
{
    if (istanza_.dispariBianche)
        ModGenerale::ColorGrid(fxg_, RigaPari, RigaDispari);
    else
        ModGenerale::ColorGrid(fxg_, RigaDispari, RigaPari);
}

// ---------------------------------------------------------------------------
// Rows

bool FinestraElenco::rigaSelezionata() const
{
    // The titles row does not count as a selection, nor does a row whose key cell is empty.
    return fxg_->row() > 0 && !fxg_->textMatrix(fxg_->row(), 0).isEmpty();
}

// Reads the grid's current row. On row 0 that is a column title, so Elimina and InserisciRecord
// check rigaSelezionata before they use it.
QString FinestraElenco::cella(int col) const
{
    return fxg_->textMatrix(fxg_->row(), col);
}

// Record positions count from 1 and row 0 holds the titles, so the two numbers agree. Row 0 goes
// to the first record, and a row beyond the record count leaves the recordset where it is.
void FinestraElenco::fxg_RowColChange()
{
    skipFailure([&] {
        if (recordsetAperto() && rs_.recordCount() > 0) {
            const int row = fxg_->row();
            if (row == 0)
                rs_.setAbsolutePosition(1);
            else if (row <= rs_.recordCount())
                rs_.setAbsolutePosition(row);
        }
    });
}

// Keeps the selection to one row when the user drags over several. Setting rowSel may raise the
// signal again, but then the two rows are equal and it ends there.
void FinestraElenco::fxg_SelChange()
{
    if (fxg_->rowSel() != fxg_->row())
        fxg_->setRowSel(fxg_->row());
}

// Goes to the first row whose search column begins with the text, ignoring case: "ros" finds
// "Rossi". With wildcards the text becomes a pattern with a star at its end, so "*ros" also finds
// "De Rossi". With no match the current row stays, selected across its full width.
void FinestraElenco::PosizionaSuRecord(const QString& text)
{
    skipFailure([&] {
        const int remembered = fxg_->row();
        const QString typed = vb::UCase(text);
        const QString pattern = typed + QLatin1Char('*');
        // A text without wildcards matches the rows that start with it; the
        // pattern match is needed only for the user's *, ?, # and [.
        const bool plain = !typed.contains(QRegularExpression(QStringLiteral("[*?#\\[]")));
        for (int r = 1; r < fxg_->rows(); ++r) {
            const QString cell = fxg_->textMatrix(r, istanza_.colonnaRicerca);
            const bool matches = plain ? cell.startsWith(text, Qt::CaseInsensitive) : vb::Like(vb::UCase(cell), pattern);
            if (matches) {
                fxg_->setRow(r);
                fxg_->setTopRow(r);
                fxg_->setColSel(fxg_->cols() - 1);
                return;
            }
        }
        fxg_->setRow(remembered);
        fxg_->setColSel(fxg_->cols() - 1);
    });
}

// Enter picks in a list that has a pick; the other characters go to the search.
void FinestraElenco::fxg_KeyPress(int keyAscii)
{
    if (istanza_.scelta && keyAscii == 13) {
        InserisciRecord();
        return;
    }
    if (keyAscii > 0)
        tastoSullaGriglia(QChar(char16_t(keyAscii)));
}

// Each key is a search of its own: typing r and then o goes to the first row with R, then to the
// first with O, not to "Ro".
void FinestraElenco::tastoSullaGriglia(QChar typed)
{
    PosizionaSuRecord(QString(typed));
}

void FinestraElenco::txtFind_Change()
{
    // Every cell begins with an empty text, so without this test clearing the box would jump to
    // the first row.
    if (!txtFind->text().isEmpty())
        PosizionaSuRecord(txtFind->text());
}

// ---------------------------------------------------------------------------
// Commands

bool FinestraElenco::pulsanteAttivo(const QString& key) const
{
    // Stays false when the toolbar has no such button, so a missing command is treated like a
    // disabled one by the keys and the popup.
    bool enabled = false;
    skipFailure([&] { enabled = Toolbar1->button(key).enabled(); });
    return enabled;
}

void FinestraElenco::Toolbar(const QString& key)
{
    guarded(routine("Toolbar"), [&] {
        // New and reload need no record; for the other keys the titles row means that nothing is
        // chosen.
        if (key != QLatin1String("Nuovo") && key != QLatin1String("Ricarica") && fxg_->row() == 0) {
            ModDocumenti::MsgInfo(istanza_.nessunaSelezioneInfo);
            return;
        }
        // The particular list sees the key first; when it returns true the common commands below
        // are not run.
        if (toolbarIstanza(key))
            return;
        if (key == QLatin1String("Modifica"))
            Modifica();
        else if (key == QLatin1String("Inserisci"))
            InserisciRecord();
        else if (key == QLatin1String("Ricarica"))
            Ricarica();
        else if (key == QLatin1String("Nuovo"))
            NuovoRecord();
        else if (key == QLatin1String("Elimina"))
            Elimina();
    });
}

void FinestraElenco::Ricarica()
{
    guarded(routine("Ricarica"), [&] {
        if (ModDocumenti::YesNO(QStringLiteral("Ricaricare tutti i dati?"), QStringLiteral("Carica dati")) == 6)
            CaricaDatiRs();
        striscia();
    });
}

// Empty here, though toolbar and keys lead to it; apriEditor has the common steps for opening an
// editor.
void FinestraElenco::NuovoRecord() {}

void FinestraElenco::Modifica() {}

// Checks in turn the permission to write, the selection, the list's own conditions and the user's
// answer, and each can stop the delete. The selection is tested here because the Delete key
// arrives without passing through Toolbar.
void FinestraElenco::Elimina()
{
    guarded(routine("Elimina"), [&] {
        if (!scritturaConsentita())
            return;
        if (!rigaSelezionata()) {
            ModDocumenti::MsgErrore(istanza_.nessunaSelezione, istanza_.titoloElimina);
            return;
        }
        if (!eliminazioneConsentita())
            return;
        // The question has the heading, a line for each listed cell with its label, an empty line
        // and the question proper, so the user sees which record is meant.
        QStringList lines{istanza_.domandaIntestazione};
        for (const auto& [etichetta, col] : istanza_.domandaCelle)
            lines << etichetta + cella(col);
        lines << QString() << istanza_.domanda;
        if (ModDocumenti::YesNO(lines.join(Crlf), istanza_.titoloDomanda) == 6)
            EliminaDati();
    });
}

void FinestraElenco::recordDellaRiga()
{
    // The recordset follows the grid's current row; should it have moved
    // away, the record is found again by its key.
    const QString key = cella(0);
    const QString keyField = istanza_.campi.value(0);
    bool onIt = false;
    skipFailure([&] { onIt = vb::CStr(rs_.fields(keyField).value()) == key; });   // fails on a deleted record
    if (onIt)
        return;
    for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext())
        if (vb::CStr(rs_.fields(keyField).value()) == key)
            return;
    // No record has the key shown. Raising the error ends the delete before deleteRecord could act
    // on some other record.
    vb::raise(vb::ErrNo::NoCurrentRecord);
}

// Deletes the record behind the current row. False would tell eliminaRiga that nothing was deleted
// and that the row must stay.
bool FinestraElenco::cancellaRecord()
{
    recordDellaRiga();
    rs_.deleteRecord();
    return true;
}

QString FinestraElenco::chiaveRecord()
{
    return cella(0);
}

// Makes the row with this key current. A current row that already has the key is kept; when no row
// has it, the selection is left alone and the result is false.
bool FinestraElenco::vaiAllaRiga(const QString& chiave)
{
    if (cella(0) == chiave)
        return true;
    for (int r = 1; r < fxg_->rows(); ++r)
        if (fxg_->textMatrix(r, 0) == chiave) {
            fxg_->setRow(r);
            fxg_->setColSel(fxg_->cols() - 1);
            // Brings the recordset to the new row before the caller deletes through it.
            fxg_RowColChange();
            return true;
        }
    return false;
}

namespace {

// The rows written together with the delete of a row of table: a party's
// addresses with their kinds, its contacts and its products' links, a
// product's links to the parties (all deleted by the database).
QStringList deletedWith(const QString& table)
{
    if (table == QLatin1String("ANAGRAFICA"))
        return {QStringLiteral("RECAPITI"), QStringLiteral("R_REC_TIPO"), QStringLiteral("RUBRICA"),
                QStringLiteral("PRODTOANAG")};
    if (table == QLatin1String("PRODOTTI"))
        return {QStringLiteral("PRODTOANAG")};
    return {};
}

} // namespace

void FinestraElenco::EliminaDati()
{
    guarded(routine("EliminaDati"), [&] {
        // The window open on the record is asked first (its save reads this
        // list again), and closes once the record is gone.
        const QString riga = cella(0);
        const QString chiave = chiaveRecord();
        const core::DataChange change =
            core::DataChange::record(istanza_.tabella, chiave, istanza_.titoloElimina)
                .writing(QStringList{istanza_.tabella} + deletedWith(istanza_.tabella));
        core::runChange(change, [&](const core::DataChange& seguito) {
            // An editor that stored the record under a new code when asked:
            // the record chosen is the row of that code. A record no longer
            // listed is told, never passed over in silence.
            const QString ora = seguito.records.value(0).chiave;
            // Example: the row chosen is 12 and its editor stores it as 15 when asked. The key in
            // seguito is then 15 and differs from the one read earlier, so row 15 is looked for.
            // If the key is unchanged, the first cell's text is used, since chiaveRecord may give
            // something other than that cell.
            if (vaiAllaRiga(ora == chiave ? riga : ora))
                return eliminaRiga();
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile eliminare l'elemento selezionato: non è più presente."),
                                    istanza_.titoloElimina);
            return false;
        });
    });
}

// Deletes the record first and touches the grid only if that succeeds, so that a refused or failed
// delete leaves the row listed. The result tells runChange whether the delete took place.
bool FinestraElenco::eliminaRiga()
{
    // Read now, because the row will be gone when the list is positioned again below.
    const QString tenuto = cella(istanza_.colonnaTenuta);
    if (!cancellaRecord())
        return false;
    // Three rows are the titles and two records: one can be removed. With two rows the record is
    // the last one, which the grid cannot remove, so the empty-list row takes its place.
    if (fxg_->rows() >= 3) {
        fxg_->removeItem(fxg_->row());
        fxg_->setTopRow(fxg_->row());
        fxg_RowColChange();   // the row keeps its number: the recordset follows it
        if (rs_.recordCount() == 1)
            rs_.moveFirst();
    } else {
        mostraRigaVuota(istanza_.rigaVuotaEliminando.isEmpty() ? istanza_.rigaVuota : istanza_.rigaVuotaEliminando);
        // Leaves the titles row current, so that the empty-list text does not count as a selected
        // record.
        fxg_->setRow(0);
    }
    striscia();
    // Moves to the first row that begins with the deleted row's text; without one, the current row
    // stays.
    PosizionaSuRecord(tenuto);
    return true;
}

// ---------------------------------------------------------------------------
// Editor

FinestraScheda* FinestraElenco::editor() const
{
    // A window counts as the open editor only while its tag is still found among the forms, so a
    // remembered pointer alone is not enough.
    if (!editor_ || istanza_.tagEditor.isEmpty() || ModDocumenti::FormExist(istanza_.tagEditor).isEmpty())
        return nullptr;
    return editor_.data();
}

bool FinestraElenco::scritturaConsentita()
{
    return levelgate::allowChange();
}

// One editor at a time: if one is open it is brought forward as it is, and prepare does not run,
// so the record being edited there is not replaced.
void FinestraElenco::apriEditor(const QString& caption, const std::function<void(FinestraScheda&)>& prepare)
{
    if (!scritturaConsentita())
        return;
    if (FinestraScheda* open = editor()) {
        ModDocumenti::AttivaForm(open->windowTitle());
    } else if (FinestraScheda* nuovo = creaEditor()) {
        editor_ = nuovo;
        // The table and its key field are set before prepare runs, so that prepare can rely on
        // them.
        nuovo->setTabella(istanza_.tabella, istanza_.campi.value(0));
        nuovo->setWindowTitle(caption);
        prepare(*nuovo);
        // From here on editor() finds the window, and a second request activates it instead of
        // opening another.
        Forms::setTag(nuovo, istanza_.tagEditor);
        connect(nuovo, &FinestraScheda::salvato, this, &FinestraElenco::editorSalvato);
        childwindows::showBeside(nuovo, this);
    }
    striscia();
}

// Reloads the list after a save, goes to the saved row by its description and closes the editor.
// The reload starts again at the first row, so the search is skipped if the saved row is that one.
void FinestraElenco::editorSalvato(const QString& descrizione)
{
    guarded(routine("editorSalvato"), [&] {
        CaricaDatiRs();
        if (cella(istanza_.colonnaDescrizione) != descrizione)
            PosizionaSuRecord(descrizione);
        childwindows::close(editor_);
        fxg_->setCol(0);
        fxg_->setColSel(fxg_->cols() - 1);
        striscia();
    });
}

// ---------------------------------------------------------------------------
// The pick

bool FinestraElenco::TrovaForm()
{
    return istanza_.scelta && SceltaDaElenco::accetta(*istanza_.scelta, Forms::activeChild());
}

void FinestraElenco::InserisciRecord()
{
    guarded(routine("InserisciRecord"), [&] {
        if (!istanza_.scelta || !rigaSelezionata())
            return;
        // The window that asked for the list has closed: its pick is not
        // lost in silence, nor handed to a window that did not ask. The
        // list then picks as one that no window asked for.
        if (richiesta_ && !richiedente_) {
            richiesta_ = false;
            ModDocumenti::MsgInfo(RichiedenteChiuso, windowTitle());
            return;
        }
        // The pick goes to the window that prepara returns; if it returns null, nothing is
        // emitted.
        if (QWidget* taker = SceltaDaElenco::prepara(this, *istanza_.scelta, richiedente_))
            emettiScelta(taker);
    });
}

void FinestraElenco::emettiScelta(QWidget* taker)
{
    using SceltaDaElenco::Scelta;
    // The code is the key cell's text. The cases that send a number use toLong, which gives 0 for
    // a text that is not a whole number.
    const QString code = cella(0);
    switch (*istanza_.scelta) {
    case Scelta::Articolo:
        emit scelte_.InsArticolo(code, 0, taker);
        break;
    case Scelta::DescrLib:
        emit scelte_.InsDescrLib(code, 2, taker);
        break;
    case Scelta::ModalPag:
        emit scelte_.ScegliModalPag(code.toLong(), taker);
        break;
    case Scelta::MezPag:
        emit scelte_.ScegliMezPag(code.toLong(), taker);
        break;
    case Scelta::Consegna:
        emit scelte_.ScegliConsegna(code.toLong(), taker);
        break;
    case Scelta::Prodotto:
        emit scelte_.InsProdotto(code.toLong(), taker);
        break;
    case Scelta::Anagrafica:
    case Scelta::Comune:
        break;   // their lists read more than the code: they emit for themselves
    }
}

// ---------------------------------------------------------------------------
// Popup menu

void FinestraElenco::ApriMenu(int button, int /*shift*/, double x, double y)
{
    skipFailure([&] {
        // Opens for the right button and only while this list is the active child window, since
        // the menu is shared and its commands are meant for that window.
        if (button != 2 || Forms::activeChild() != this)
            return;
        QMenu* menu = core::menus().menu(QStringLiteral("mnuPopToolbox"));
        if (!menu)
            return;
        // Starts from all items hidden, so that none set up by another list remains; the common
        // items, the pick items and the list's own are then shown in turn.
        nascondiTutto(menu);
        QAction* titolo = voce(menu, "mnuPopToolboxNome");
        if (titolo)
            titolo->setText(Label1->text());
        for (const VocePopup& v : VociComuni)
            if (QAction* action = voce(menu, v.nome)) {
                action->setVisible(true);
                if (v.chiave)
                    action->setEnabled(pulsanteAttivo(QLatin1String(v.chiave)));
            }
        if (istanza_.scelta)
            for (const VocePopup& v : VociScelta)
                if (QAction* action = voce(menu, v.nome))
                    action->setVisible(true);
        for (const QString& nome : istanza_.vociMenu)
            if (QAction* action = voce(menu, nome.toLatin1().constData()))
                action->setVisible(true);
        // Made for one closing only: a lasting connection would add one more handler at every
        // opening.
        connect(menu, &QMenu::aboutToHide, this, [menu] { nascondiTutto(menu); }, Qt::SingleShotConnection);
        ModGenerale::ApriPopUpMenu(this, menu, long(x), long(y), titolo);
    });
}

void FinestraElenco::fxg_MouseUp(int button, int shift, int x, int y)
{
    // The row under the pointer becomes current before the menu opens, so that its commands act on
    // the row clicked. On the titles the selection stays as it was.
    if (button == 2 && fxg_->mouseRow() > 0) {
        fxg_->setRow(fxg_->mouseRow());
        fxg_->setCol(0);
        fxg_->setColSel(fxg_->cols() - 1);
    }
    ApriMenu(button, shift, x, y);
}

// ---------------------------------------------------------------------------
// Window events

void FinestraElenco::keyReleaseEvent(QKeyEvent* event)
{
    // True for Ctrl alone, with the keypad flag ignored. R, N, M and E need exactly that, so
    // Ctrl+Shift+R does nothing; Insert, Delete and Menu work with any other combination.
    const bool ctrlOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_F1:
        core::help().CaricaGuida(istanza_.guida);
        break;
    case Qt::Key_Insert:
        if (!ctrlOnly && pulsanteAttivo(QStringLiteral("Nuovo")))
            NuovoRecord();
        break;
    case Qt::Key_Delete:
        // In the search box Delete belongs to the text being typed and must not start the delete
        // of a record.
        if (!ctrlOnly && pulsanteAttivo(QStringLiteral("Elimina")) && !(txtFind && txtFind->hasFocus()))
            Elimina();
        break;
    case Qt::Key_Menu:
        if (!ctrlOnly)
            ApriMenu(2, 0, widgets::toTwips(width()), widgets::toTwips(fxg_->y()));
        break;
    case Qt::Key_R:
        if (ctrlOnly && pulsanteAttivo(QStringLiteral("Ricarica")))
            Ricarica();
        break;
    case Qt::Key_N:
        if (ctrlOnly && pulsanteAttivo(QStringLiteral("Nuovo")))
            NuovoRecord();
        break;
    case Qt::Key_M:
        if (ctrlOnly && pulsanteAttivo(QStringLiteral("Modifica")))
            Modifica();
        break;
    case Qt::Key_E:
        if (ctrlOnly && pulsanteAttivo(QStringLiteral("Elimina")))
            Elimina();
        break;
    default:
        QWidget::keyReleaseEvent(event);
        return;
    }
    // A key listed above is taken as handled even when its command was disabled, so it does not go
    // on to the parent window.
    event->accept();
}

bool FinestraElenco::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == fxg_->view()->viewport())
        SetWidthCol();
    // The event is only observed: the viewport still gets its own resize.
    return QWidget::eventFilter(watched, event);
}

void FinestraElenco::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    disponi();
}

void FinestraElenco::disponi()
{
    // A minimized size is not one to lay out for, and a resize can come before buildControls has
    // made the grid.
    if (isMinimized() || !fxg_)
        return;
    guarded(routine("Form_Resize"), [&] {
        const int minWidth = widgets::twips(larghezzaMinima_);
        const int minHeight = widgets::twips(altezzaMinima_);
        if (width() < minWidth || height() < minHeight) {
            resize(std::max(width(), minWidth), std::max(height(), minHeight));
            return;   // the resize comes back here with the new size
        }
        const int w = widgets::toTwips(width());
        const int h = widgets::toTwips(height());
        const int toolbarHeight = widgets::toTwips(Toolbar1->sizeHint().height());
        Label1->resize(widgets::twips(w - 200), Label1->height());
        Label2->resize(Label1->width(), Label2->height());
        const int labels = widgets::toTwips(Label1->height()) + widgets::toTwips(Label2->height());
        // Example in twips: height 8000, toolbar 400, labels 540. Without a search box the grid
        // gets 8000 - 400 - 540 - 400 = 6660; with a box of 615 it gets 8000 - 400 - 540 - 615 -
        // 600 = 5845. It is not made lower than 300.
        const int gridHeight = Frame2 ? h - toolbarHeight - labels - widgets::toTwips(Frame2->height()) - 600
                                      : h - toolbarHeight - labels - 400;
        fxg_->resize(widgets::twips(w - 100), widgets::twips(std::max(gridHeight, 300)));
        SetWidthCol();
        if (Frame2) {
            // Placed after the grid has its new height, because the search box sits directly under
            // it.
            Frame2->move(0, fxg_->y() + fxg_->height());
            Frame2->resize(widgets::twips(w - 100 - 125), Frame2->height());
            txtFind->resize(widgets::twips(widgets::toTwips(Frame2->width()) - 350), txtFind->height());
        }
        Toolbar1->setGeometry(0, height() - Toolbar1->sizeHint().height(), width(), Toolbar1->sizeHint().height());
    });
}

// The menus are set at every activation, as another window may have changed them; the selection,
// the row colours and primaAttivazione belong to the first one alone.
void FinestraElenco::Form_Activate()
{
    core::menus().ImpostaMenu(this);
    if (++attivazioni_ == 1) {
        fxg_->setColSel(fxg_->cols() - 1);
        striscia();
        primaAttivazione();
    }
}

void FinestraElenco::closeEvent(QCloseEvent* event)
{
    // The editor goes first, while the list can still be kept open. Nothing has been released at
    // this point, so a refusal leaves the list fully usable.
    if (editor() && !childwindows::close(editor_)) {
        event->ignore();   // the editor's own save question kept it open
        return;
    }
    ChiudiRs();
    ModGenerale::SaveSettingsForm(this);
    // Taken out of the open windows before the menus are set again for the state after this
    // closing.
    Forms::remove(this);
    core::menus().ImpostaMenuDopoChiusura(this);
    event->accept();
}
