/*
 * Lists payment instalments in a grid with fifteen totals below it and runs the commands on the
 * selected row: delete, pay, undo a payment, split, merge. A query arrives through setQuery;
 * CaricaDati reads its rows, totals and sorts them, fills the grid and keeps them in righe_.
 * Record i of righe_ stands in grid row i + 1, under the heading, and rataSelezionata relies on
 * this to turn the selection into a record. Commands that change data go to functions of the
 * payments namespace and call CaricaDati again only after these succeed. Sorting and outside
 * changes take the same loading path, so query_ and ordine_ must be set before it runs.
 */
#include "payments/frmPagamenti.h"

#include "core/amounts.h"
#include "core/childwindows.h"
#include "core/controls.h"
#include "core/documentwindow.h"
#include "core/errorreport.h"
#include "core/filterdialog.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/icons.h"
#include "core/levelgate.h"
#include "core/helppages.h"
#include "core/menustate.h"
#include "core/pickers.h"
#include "core/windowopeners.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/waitcursor.h"
#include "core/workingmode.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "payments/instalments.h"
#include "platform/ui/colors.h"
#include "platform/vb/format.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/style.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>

using core::guarded;
using namespace payments;

namespace {

// Size in twips, the unit of the coordinates in buildControls too; it serves both as the first
// size and as the default handed to GetSettingsForm.
constexpr int Width = 14115;
constexpr int Height = 8295;
constexpr long Sfondo = 0xE0C9D2;
constexpr long SfondoCaselle = 0xE0E0E0;
constexpr long Viola = 0x800080;
constexpr long AreaVuota = 0xCAA2B3;
constexpr long Selezione = 0x80FFFF;

struct Colonna {
    const char* heading;
    int width;
    widgets::FlexAlign align;
};
// The position in this table is the column number, so its order has to agree with the Col
// constants, with chiaveColonna and with the cells that celle() joins. The first two columns have
// width 0, yet their text still counts: modificaONuovo reads the instalment id from the grid.
const Colonna Colonne[NumeroColonne] = {
    {"ID", 0, widgets::FlexAlign::LeftTop},
    {"ID doc.", 0, widgets::FlexAlign::LeftTop},
    {"Status", 1000, widgets::FlexAlign::LeftTop},
    {"Mov. di cassa", 700, widgets::FlexAlign::LeftTop},
    {"Tipo doc.", 500, widgets::FlexAlign::LeftTop},
    {"Conto doc.", 1000, widgets::FlexAlign::LeftTop},
    {"Numero doc.", 700, widgets::FlexAlign::RightCenter},
    {"Data doc.", 1000, widgets::FlexAlign::LeftTop},
    {"Totale doc.", 1000, widgets::FlexAlign::RightCenter},
    {"Data scadenza", 1000, widgets::FlexAlign::LeftTop},
    {"Importo scadenza", 1000, widgets::FlexAlign::RightCenter},
    {"Tipo scadenza", 800, widgets::FlexAlign::LeftTop},
    {"Data pagamento", 1000, widgets::FlexAlign::LeftTop},
    {"Cliente/Fornitore", 2500, widgets::FlexAlign::LeftTop},
    {"Note", 2000, widgets::FlexAlign::LeftTop},
    {"Mezzo di pagamento", 2000, widgets::FlexAlign::LeftTop},
    {"Conto bancario", 2000, widgets::FlexAlign::LeftTop},
};

// The status pictures, each read once from the resources.
QPixmap immagine(int id)
{
    // The table is static, so it outlives the window and is shared by every list opened later. A
    // picture is looked up by its resource id, and the returned QPixmap is a cheap shared copy.
    static QHash<int, QPixmap> loaded;
    auto found = loaded.find(id);
    if (found == loaded.end())
        found = loaded.insert(id, ModFileRes::LoadResPicture(id, QStringLiteral("CUSTOM")));
    return *found;
}

QString importo(vb::Currency value)
{
    return vb::Format(vb::Variant(value), QStringLiteral("#,##0.00"));
}

// Redraw off and the hourglass while the list loads; both come back however
// the load ends.
class Caricamento {
public:
    explicit Caricamento(widgets::FlexGrid* grid) : redrawPaused_(grid) {}

private:
    // Members are destroyed in reverse order: the wait cursor goes first, then redraw resumes.
    widgets::RedrawPaused redrawPaused_;
    WaitCursor wait_;
};

// Null and empty values both become an empty string, so two texts taken through here compare equal
// whichever of the two the database gave; selezionaDocumento depends on that.
QString testo(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

} // namespace

// The controls are built before the guarded part because AzzeraTotali writes into the total boxes.
// The default size is set first, then GetSettingsForm runs with the same figures as defaults; its
// counterpart SaveSettingsForm is called in closeEvent.
frmPagamenti::frmPagamenti(QWidget* parent) : QWidget(parent)
{
    windowkinds::mark(this, WindowKind::frmPagamenti);
    setWindowTitle(QStringLiteral("Gestione scadenze e pagamenti"));
    buildControls();
    guarded(QStringLiteral("frmPagamenti_Form_Load"), [&] {
        resize(widgets::twips(Width), widgets::twips(Height));
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QString::number(Width), QString::number(Height));
        AzzeraTotali();
    });
    // The menus are adjusted to this window on activation; a failure there is skipped so that it
    // cannot disturb the window itself.
    childwindows::followActivationFromFirstShow(this, [this] {
        core::skipFailure([&] { core::menus().ImpostaMenu(this); });
    });
}

// Takes the window out of the Forms register, so lookups such as Forms::activeChild do not hand
// out a destroyed window.
frmPagamenti::~frmPagamenti()
{
    Forms::remove(this);
}

void frmPagamenti::buildControls()
{
    using core::make;
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, Sfondo);
    const QString viola = QStringLiteral("color: %1").arg(ui::toQColor(Viola).name());
    // Builds the label and the read-only text box shared by the two upper frames. The label's
    // object name is "Label" plus the name of the box, for instance LabeltxtFiltroAttivo.
    const auto descrizione = [&](QGroupBox* frame, const char* name, const char* label) {
        core::label(frame, QStringLiteral("Label%1").arg(QLatin1String(name)), QString::fromUtf8(label), 90, 180)
            ->setStyleSheet(viola);
        auto* box = make<QPlainTextEdit>(frame, QLatin1String(name), {}, 90, 420, 6700, 1260);
        box->setReadOnly(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Text colour and background go into one string because a second setStyleSheet call would
        // replace the first.
        box->setStyleSheet(viola + QStringLiteral("; background-color: %1").arg(ui::toQColor(SfondoCaselle).name()));
        return box;
    };
    frFiltro = make<QGroupBox>(this, QStringLiteral("frFiltro"), {}, 60, -30, 6900, 1755);
    txtFiltroAttivo = descrizione(frFiltro, "txtFiltroAttivo", "Criteri di selezione correnti impostati nel filtro");
    frOrdinamento = make<QGroupBox>(this, QStringLiteral("frOrdinamento"), {}, 7020, -30, 6900, 1755);
    txtOrdinamento = descrizione(frOrdinamento, "txtOrdinamento", "Ordina i pagamenti in base a:");

    fxgPagamenti = make<widgets::FlexGrid>(this, QStringLiteral("fxgPagamenti"), {}, 45, 1770, 13875, 4335);
    fxgPagamenti->setSelectionMode(widgets::FlexSelectionMode::ByRow);
    fxgPagamenti->setFocusRect(false);
    // With Repeat, a cell property set in code spreads over the whole selection. Code that formats
    // one cell must switch to Single first and back afterwards, as caricaIntestazione and
    // CaricaDati do.
    fxgPagamenti->setFillStyle(widgets::FlexFillStyle::Repeat);
    widgets::FlexColours colours = fxgPagamenti->colours();
    colours.backSel = ui::toQColor(Selezione);
    colours.foreSel = Qt::black;
    fxgPagamenti->setColours(colours);

    frTotali = make<QGroupBox>(this, QStringLiteral("frTotali"), {}, 45, 6120, 13875, 1650);
    for (const auto& [name, text, left] : {std::tuple{"Label10", "Importi documento/i", 360},
                                           std::tuple{"Label11", "Altri importi", 4320},
                                           std::tuple{"Label12", "Totale", 10185}})
        core::heading(frTotali, QLatin1String(name), QLatin1String(text), left, 195)->setStyleSheet(viola);
    // The three lines of the totals frame: row 0 is the total, row 1 the collected part, row 2
    // what remains. Labels sit 30 twips lower than the boxes so that the texts line up.
    const int tops[] = {585, 915, 1245};
    const auto casella = [&](const char* name, int left, int row) {
        auto* box = make<QLineEdit>(frTotali, QLatin1String(name), {}, left, tops[row], 1230, 285);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        ModGenerale::SetBackColor(box, SfondoCaselle);
        return box;
    };
    const auto etichetta = [&](const char* text, int left, int top) {
        core::label(frTotali, QString(), QLatin1String(text), left, top)->setStyleSheet(viola);
    };
    etichetta("Totale documento/i:", 360, tops[0] + 30);
    etichetta("Totale riscosso:", 360, tops[1] + 30);
    etichetta("Totale residuo:", 360, tops[2] + 30);
    etichetta("Totali:", 4320, tops[0] + 30);
    etichetta("Riscossi:", 4320, tops[1] + 30);
    etichetta("Residui:", 4320, tops[2] + 30);
    etichetta("Interessi e mora:", 5610, 390);
    etichetta("Resi e rimborsi:", 6900, 390);
    etichetta("Altro:", 8190, 390);
    etichetta("Totale importi:", 10185, tops[0] + 30);
    etichetta("Totale riscosso:", 10185, tops[1] + 30);
    etichetta("Totale residuo:", 10185, tops[2] + 30);
    txtImpDocumenti = casella("txtImpDocumenti", 2175, 0);
    txtImpDocRiscossi = casella("txtImpDocRiscossi", 2175, 1);
    txtImpDocResidui = casella("txtImpDocResidui", 2175, 2);
    txtTotInteressi = casella("txtTotInteressi", 5610, 0);
    txtTotInteressiRiscossi = casella("txtTotInteressiRiscossi", 5610, 1);
    txtTotInteressiResidui = casella("txtTotInteressiResidui", 5610, 2);
    txtTotRimborsi = casella("txtTotRimborsi", 6900, 0);
    txtTotRimborsiRiscossi = casella("txtTotRimborsiRiscossi", 6900, 1);
    txtTotRimborsiResidui = casella("txtTotRimborsiResidui", 6900, 2);
    txtTotAltro = casella("txtTotAltro", 8190, 0);
    txtTotAltroRiscossi = casella("txtTotAltroRiscossi", 8190, 1);
    txtTotAltroResidui = casella("txtTotAltroResidui", 8190, 2);
    txtImpScadenze = casella("txtImpScadenze", 12000, 0);
    txtImpScadRiscossi = casella("txtImpScadRiscossi", 12000, 1);
    txtImpScadResidui = casella("txtImpScadResidui", 12000, 2);

    // This frame is never shown; its check box only stores the flag that filtroAttivo and
    // setFiltroAttivo read and write.
    frHide = make<QGroupBox>(this, QStringLiteral("frHide"), {}, 0, 0, 100, 100);
    frHide->setVisible(false);
    cckFiltroAttivo = make<QCheckBox>(frHide, QStringLiteral("cckFiltroAttivo"));
    widgets::Look::apply(this);

    // Only a left press on row 0, the heading, sorts; presses on data rows are left to the grid's
    // own selection.
    connect(fxgPagamenti, &widgets::FlexGrid::mouseDown, this, [this](int button, int, int, int) {
        if (button == 1 && fxgPagamenti->mouseRow() == 0)
            Ordina(fxgPagamenti->mouseCol());
    });
    // A right click first selects the row under the pointer, so the popup commands act on the row
    // the user sees clicked. Over the heading the selection stays as it was. ApriMenu gets every
    // button and itself ignores those other than 2.
    connect(fxgPagamenti, &widgets::FlexGrid::mouseUp, this, [this](int button, int, int x, int y) {
        if (button == 2 && fxgPagamenti->mouseRow() > 0)
            selezionaRiga(fxgPagamenti->mouseRow());
        ApriMenu(button, x, y);
    });
    connect(fxgPagamenti, &widgets::FlexGrid::dblClick, this, [this] { modificaONuovo(); });
    connect(fxgPagamenti, &widgets::FlexGrid::keyPress, this, [this](int key) {
        // Key 13 is Enter, which does the same as a double click.
        if (key == 13)
            modificaONuovo();
    });
}

void frmPagamenti::setQuery(const core::BoundQuery& query)
{
    // An equal query changes nothing: the sort chosen by the user, its description and the filter
    // flag stay as they are, and the database is not read again.
    if (query == query_)
        return;
    query_ = query;
    // The sort goes back to the default before loading, since CaricaDati both orders the rows and
    // colours the headings from ordine_.
    ordine_ = ordinePredefinito();
    CaricaDati();
    txtOrdinamento->setPlainText(descrizioneOrdinePredefinito());
    cckFiltroAttivo->setChecked(true);
}

void frmPagamenti::setDescrizioneFiltro(const QString& text)
{
    txtFiltroAttivo->setPlainText(text);
}

bool frmPagamenti::filtroAttivo() const
{
    return cckFiltroAttivo->isChecked();
}

void frmPagamenti::setFiltroAttivo(bool attivo)
{
    cckFiltroAttivo->setChecked(attivo);
}

void frmPagamenti::AzzeraTotali()
{
    // An empty record of totals stands for zero in every box, so the boxes show a formatted zero
    // instead of being blank.
    mostraTotali({});
}

// Pairs each box with its amount, so that a new total needs one more pair here besides its
// control. The rounding to two decimals is for display only and does not touch the record.
void frmPagamenti::mostraTotali(const TotaliPagamenti& t)
{
    const std::pair<QLineEdit*, vb::Currency> boxes[] = {
        {txtImpDocumenti, t.documenti},        {txtImpDocRiscossi, t.documentiRiscossi},
        {txtImpDocResidui, t.documentiResidui}, {txtTotInteressi, t.interessi},
        {txtTotInteressiRiscossi, t.interessiRiscossi}, {txtTotInteressiResidui, t.interessiResidui},
        {txtTotRimborsi, t.rimborsi},          {txtTotRimborsiRiscossi, t.rimborsiRiscossi},
        {txtTotRimborsiResidui, t.rimborsiResidui}, {txtTotAltro, t.altro},
        {txtTotAltroRiscossi, t.altroRiscossi}, {txtTotAltroResidui, t.altroResidui},
        {txtImpScadenze, t.importi},           {txtImpScadRiscossi, t.riscosso},
        {txtImpScadResidui, t.residuo},
    };
    for (const auto& [box, value] : boxes)
        box->setText(importo(value));
}

// Rebuilds the grid's frame for each load. Setting the row count to 1 leaves just the heading, so
// it must run before the data rows are added; it also gives every column its table width back,
// undoing the wider Status column of an empty list.
void frmPagamenti::caricaIntestazione()
{
    widgets::FlexGrid* g = fxgPagamenti;
    g->setRows(1);
    g->setCols(NumeroColonne);
    g->setFixedRows(1);
    g->setFixedCols(0);
    for (int c = 0; c < NumeroColonne; ++c) {
        g->setTextMatrix(0, c, QString::fromUtf8(Colonne[c].heading));
        g->setColWidth(c, Colonne[c].width);
        g->setColAlignment(c, Colonne[c].align);
        g->widenColToHeadings(c);
    }
    // Every heading stands left, also above the amounts; the headings of
    // the sorted columns are coloured.
    const QStringList chiavi = ordine_.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    // Alignment and colour below are meant for one heading cell at a time, which Repeat would
    // spread over the selection.
    g->setFillStyle(widgets::FlexFillStyle::Single);
    g->setRow(0);
    for (int c = 0; c < NumeroColonne; ++c) {
        g->setCol(c);
        g->setCellAlignment(widgets::FlexAlign::LeftTop);
    }
    for (int c = 0; c < NumeroColonne; ++c) {
        const QString key = chiaveColonna(c);
        // Columns without a sort key are never coloured.
        if (key.isEmpty())
            continue;
        g->setRow(0);
        g->setCol(c);
        const bool sorted = std::any_of(chiavi.begin(), chiavi.end(), [&](const QString& k) {
            return k.compare(key, Qt::CaseInsensitive) == 0;
        });
        g->setCellBackColor(sorted ? ui::toQColor(AreaVuota) : QColor());
    }
    g->setFillStyle(widgets::FlexFillStyle::Repeat);
}

// Reads query_ again and rebuilds the grid, keeping the current row number where possible. righe_
// is emptied at the start and filled only as the last step, so if the load fails midway no old
// record can be taken for the selected one, and the commands find nothing selected.
void frmPagamenti::CaricaDati()
{
    widgets::FlexGrid* g = fxgPagamenti;
    // Has to be read here, before the row count is reset.
    const int remembered = g->row();
    if (query_.sql.isEmpty())
        return;
    const Caricamento caricamento(g);
    guarded(QStringLiteral("frmPagamenti_CaricaDati"), [&] {
        righe_.clear();
        g->setRows(2);
        g->clear();
        // Ordina switches the totals off while it reloads, because a new order leaves the sums
        // unchanged.
        if (totaliAttivi_)
            AzzeraTotali();
        std::vector<RigaPagamento> righe = leggiRighe(query_);
        g->setBackColorBkg(ui::toQColor(AreaVuota));
        // The heading is doubled on the first load only. The new height derives from the present
        // one, so repeating it would turn 20 into 40, then 80, then 160.
        if (++caricamenti_ == 1)
            g->setRowHeight(0, g->rowHeight(0) * 2);
        caricaIntestazione();
        if (righe.empty()) {
            // The Status column is widened to hold the message, and two tabs put the text past
            // both id columns. The id cell stays empty and righe_ too, so this row counts as no
            // instalment. The return leaves only the guarded block; the row selection below still
            // runs.
            g->setColWidth(ColStatus, 2300);
            g->addItem(QStringLiteral("\t\t[Nessuna scadenza presente!]"));
            return;
        }
        if (totaliAttivi_)
            mostraTotali(calcolaTotali(righe));
        // Sorting comes before the texts are built, because texts, pictures and righe_ must all
        // share one order.
        ordina(righe, ordine_);
        QStringList items;
        items.reserve(int(righe.size()));
        for (const RigaPagamento& r : righe)
            items << r.celle().join(QLatin1Char('\t'));
        g->addItems(items);
        // Runs after the rows are in, as the width is taken from their texts.
        g->widenColToTexts(ColNumeroDoc);
        g->setFillStyle(widgets::FlexFillStyle::Single);
        for (std::size_t i = 0; i < righe.size(); ++i) {
            // Picture number 0 means the row has none; it is tested first so that no resource is
            // looked up for it.
            if (righe[i].immagine == 0)
                continue;
            g->setRow(int(i) + 1);
            g->setCol(ColStatus);
            g->setCellPicture(immagine(righe[i].immagine));
            g->setCellPictureAlignment(widgets::FlexAlign::CenterCenter);
        }
        g->setFillStyle(widgets::FlexFillStyle::Repeat);
        // Moved only now because the picture loop still needs the local rows.
        righe_ = std::move(righe);
    });
    if (g->rows() < 2)
        return;
    g->setCol(0);
    // The old row is kept by position, not by instalment. In a grid of 5 rows, heading included, a
    // remembered 4 stays while a remembered 7 falls back to row 1.
    g->setRow(remembered >= 1 && remembered < g->rows() ? remembered : 1);
    g->setColSel(g->cols() - 1);
    ModGenerale::ColorGrid(g, 0xFFFFFF, 0xF0F0F0);
}

// The change is not examined: every change counts as one that may concern this list.
bool frmPagamenti::holds(const core::DataChange&) const
{
    return true;
}

// The rows read again in the sort in force; the instalment selected before,
// or the row of the document without instalments, selected again where the
// rows still hold it.
void frmPagamenti::reload(const core::DataChange& change)
{
    // Taken by value before loading, since CaricaDati replaces the records the selection points
    // into.
    const RataSelezionata scelta = rataSelezionata();
    // A list showing the filter's selection follows its account renamed.
    QString descrizione;
    const core::BoundQuery query = core::followFilter(change, QStringLiteral("frmPagFiltro"), query_, descrizione);
    // The query is assigned directly rather than through setQuery, which would put the default
    // sort back.
    if (!(query == query_)) {
        query_ = query;
        setDescrizioneFiltro(descrizione);
    }
    CaricaDati();
    // A pagId of 0 marks a document row without instalments, which is found by document and
    // movement instead. If the row is gone, the position chosen by CaricaDati remains.
    if (scelta.pagId != 0)
        selezionaRata(scelta.pagId);
    else if (scelta.docId != 0)
        selezionaDocumento(scelta.docId, scelta.movimento);
}

// Changes the sort for the clicked column and reloads. The totals stay switched off meanwhile, so
// the boxes keep their figures.
void frmPagamenti::Ordina(int column)
{
    guarded(QStringLiteral("frmPagamenti_Ordina"), [&] {
        // QPlainTextEdit returns lines ended by "\n", while the description is handed to
        // cambiaOrdine with "\r\n", so the breaks are converted on each pass.
        QString descrizione = txtOrdinamento->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        cambiaOrdine(column, ordine_, descrizione);
        txtOrdinamento->setPlainText(descrizione);
        totaliAttivi_ = false;
        CaricaDati();
        totaliAttivi_ = true;
    });
    // Repeated outside the guarded block: an error inside skips the line above, and the totals
    // would otherwise stay frozen in later loads.
    totaliAttivi_ = true;
}

// Sets the current cell to the first column and then stretches the selection to the last, so the
// whole row is marked. The row must exist in the grid.
void frmPagamenti::selezionaRiga(int row)
{
    fxgPagamenti->setRow(row);
    fxgPagamenti->setCol(0);
    fxgPagamenti->setRowSel(row);
    fxgPagamenti->setColSel(fxgPagamenti->cols() - 1);
}

// Turns the selected grid row into a copy of its record: row 3 reads righe_[2]. The heading, the
// message row of an empty list and a row beyond the records give a default result, which callers
// recognise by a pagId of 0.
RataSelezionata frmPagamenti::rataSelezionata()
{
    RataSelezionata rata;
    const int row = fxgPagamenti->rowSel();
    if (row < 1 || std::size_t(row) > righe_.size())
        return rata;
    const RigaPagamento& r = righe_[std::size_t(row) - 1];
    // A missing id becomes 0, the value that stands for "none" in all the checks on pagId and
    // docId.
    const auto number = [](const vb::Variant& v) { return v.isNull() || v.isEmpty() ? 0L : v.toLong(); };
    rata.pagId = number(r.pagId);
    rata.docId = number(r.idDoc);
    rata.movimento = testo(r.movimento);
    rata.tipoDoc = testo(r.tipo);
    rata.contoDoc = testo(r.contoId);
    if (!r.dataFatt.isNull() && !r.dataFatt.isEmpty())
        rata.dataDoc = r.dataFatt.toDate();
    // Amounts stored with more decimals are taken to the cent, as every sum takes them.
    rata.totaleDoc = core::roundToCents(r.totFatt);
    if (!r.dataScad.isNull() && !r.dataScad.isEmpty())
        rata.dataScad = r.dataScad.toDate();
    rata.importoScad = core::roundToCents(r.importoScad);
    rata.tipoScad = testo(r.tipoDescr);
    // Whether the instalment is paid is judged from the date shown in the grid, so Paga decides on
    // what the user sees.
    rata.conDataPag = !fxgPagamenti->textMatrix(row, ColDataPag).isEmpty();
    rata.mezPag = testo(r.mezPag);
    rata.contoBancario = testo(r.contoBancario);
    rata.note = testo(r.note);
    return rata;
}

// Selects the first row with this instalment id. Rows without an id are passed over before
// conversion; when nothing matches, the selection is left alone and false is returned.
bool frmPagamenti::selezionaRata(long pagId)
{
    for (std::size_t i = 0; i < righe_.size(); ++i) {
        const vb::Variant& id = righe_[i].pagId;
        if (!id.isNull() && !id.isEmpty() && id.toLong() == pagId) {
            selezionaRiga(int(i) + 1);
            return true;
        }
    }
    return false;
}

// Document id and movement must both match, so a row with the same id under another movement is
// not taken.
bool frmPagamenti::selezionaDocumento(long docId, const QString& movimento)
{
    for (std::size_t i = 0; i < righe_.size(); ++i) {
        const RigaPagamento& r = righe_[i];
        if (!r.idDoc.isNull() && r.idDoc.toLong() == docId && testo(r.movimento) == movimento) {
            selezionaRiga(int(i) + 1);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Commands on the selected instalment

void frmPagamenti::EliminaRata()
{
    guarded(QStringLiteral("frmPagamenti_EliminaRata"), [&] {
        if (!levelgate::allowChange())
            return;
        const RataSelezionata rata = rataSelezionata();
        if (rata.pagId == 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare una scadenza."));
            return;
        }
        // The instalment is read again here, so the checks and the question below use its present
        // data and not the list's copy, which may be old.
        const std::optional<DatiRata> dati = rataEsistente(rata.pagId);
        if (!dati)
            return;
        if (dati->ncId > 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile eliminare una scadenza riferita ad una nota di "
                                                   "credito.\r\nEliminare la nota di credito o il collegamento tra "
                                                   "i documenti."));
            return;
        }
        // The answer 6 is Yes, as in VB's MsgBox; any other answer stops the deletion. A locked
        // instalment therefore takes two confirmations, this one and the general one below.
        if (dati->bloccata
            && ModDocumenti::YesNO(QStringLiteral("La scadenza risulta bloccata. Eliminare comunque?")) != 6)
            return;
        // A missing due date simply leaves its place in the question empty.
        QString domanda = QStringLiteral("Eliminare la scadenza ")
                          + (dati->dataScad ? vb::Format(vb::Variant(*dati->dataScad), QStringLiteral("dd/MM/yyyy"))
                                            : QString())
                          + QStringLiteral(" di € ") + importo(dati->importo) + QStringLiteral(" (") + dati->tipo
                          + QStringLiteral(")?");
        if (dati->pagata)
            domanda += QStringLiteral("\r\n\r\nATTENZIONE: la scadenza risulta pagata!");
        if (ModDocumenti::YesNO(domanda) != 6)
            return;
        if (!payments::eliminaRata(rata.pagId, QStringLiteral("frmPagamenti_EliminaRata")))
            return;
        CaricaDati();
    });
}

// With pay true it records a payment on a day the user picks; with false it removes the recorded
// payment after a confirmation. Both paths end in the same pagaRata call and differ only in the
// day passed.
void frmPagamenti::Paga(bool pay)
{
    guarded(QStringLiteral("frmPagamenti_Paga"), [&] {
        if (!levelgate::allowChange())
            return;
        const RataSelezionata rata = rataSelezionata();
        if (rata.pagId == 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Nessuna scadenza selezionata."));
            return;
        }
        // An instalment or a document removed since the list was read is
        // refused before anything is asked.
        const std::optional<DatiRata> dati = rataEsistente(rata.pagId);
        if (!dati)
            return;
        // Stays without a value when a payment is removed, which is how pagaRata learns that there
        // is no payment day.
        std::optional<vb::Date> giorno;
        if (pay) {
            if (rata.conDataPag) {
                ModDocumenti::MsgErrore(QStringLiteral("La scadenza è già pagata."));
                return;
            }
            // The calendar opens on the due date, or on today when there is none. A default date
            // coming back means nothing was chosen, and the payment is dropped silently.
            const vb::Date chosen = core::pickers().ApriCalendario(dati->dataScad.value_or(vb::Today()));
            if (chosen == vb::Date())
                return;
            giorno = chosen;
        } else {
            if (!rata.conDataPag) {
                ModDocumenti::MsgErrore(QStringLiteral("La scadenza non è pagata."));
                return;
            }
            if (ModDocumenti::YesNO(QStringLiteral("Sei sicuro di voler eliminare il pagamento della scadenza "
                                                   "selezionata?"))
                != 6)
                return;
        }
        if (!pagaRata(rata.pagId, giorno, QStringLiteral("frmPagamenti_Paga")))
            return;
        CaricaDati();
    });
}

// Splits the instalment selected at the time of the call, so the selection must not move between
// choosing the rows and saving them. Without a selection it does nothing and shows no message.
void frmPagamenti::SalvaRateizzazione(const std::vector<NuovaRata>& rows)
{
    guarded(QStringLiteral("frmPagamenti_SalvaRateizzazione"), [&] {
        const RataSelezionata rata = rataSelezionata();
        if (rata.pagId == 0)
            return;
        if (rateizza(rata, rows, QStringLiteral("frmPagamenti_SalvaRateizzazione")))
            CaricaDati();
    });
}

// Merges the selected instalment with targetId. The source is again whatever the grid has selected
// at this moment, and the list is read again only if the merge succeeds.
void frmPagamenti::SalvaUnificazione(long targetId)
{
    guarded(QStringLiteral("frmPagamenti_SalvaUnificazione"), [&] {
        const RataSelezionata rata = rataSelezionata();
        if (rata.pagId == 0)
            return;
        // The amount as the list shows it, to the cent.
        if (!unifica(rata.pagId, targetId, core::roundToCents(rata.importoScad),
                     QStringLiteral("frmPagamenti_SalvaUnificazione")))
            return;
        CaricaDati();
    });
}

// ---------------------------------------------------------------------------
// Mouse, keys, popup

void frmPagamenti::comandoPrincipale(const char* item)
{
    core::skipFailure([&] {
        core::menus().menuCommand(QLatin1String(item), this);
    });
}

// Opens the selected instalment for editing, or starts a new one when the row has no instalment
// id, as with a document without instalments or the empty list's message. Users of level 1 get
// neither.
void frmPagamenti::modificaONuovo()
{
    if (ModGlobali::LivelloUtente == 1 || fxgPagamenti->row() < 1)
        return;
    const bool rata = !fxgPagamenti->textMatrix(fxgPagamenti->row(), ColPagId).isEmpty();
    comandoPrincipale(rata ? "mnuPagamentiModifica" : "mnuPagamentiNuovo");
}

void frmPagamenti::ApriMenu(int button, int x, int y)
{
    core::skipFailure([&] {
        if (button != 2 || Forms::activeChild() != this)
            return;
        QMenu* menu = core::menus().menu(QStringLiteral("mnuPagamenti"));
        if (!menu)
            return;
        // Holds the menu itself: the popup closes after this returns.
        const auto item = [menu](const char* name) -> QAction* {
            for (QAction* action : menu->actions())
                if (action->objectName() == QLatin1String(name))
                    return action;
            return nullptr;
        };
        // Static, so the lambda run when the popup hides can still use the names after this method
        // has returned, without capturing them.
        static const char* const soloPopup[] = {"mnuPagamentiPagamenti", "mnuPagamentiTrattino1",
                                                "mnuPagamentiNuovo",     "mnuPagamentiModifica",
                                                "mnuPagamentiElimina",   "mnuPagamentiTrattino2",
                                                "mnuPagamentiTrattino5", "mnuPagamentiAnnulla"};
        // These entries are made visible just for the popup and hidden again when it closes.
        for (const char* name : soloPopup)
            if (QAction* action = item(name))
                action->setVisible(true);
        const std::pair<const char*, const char*> abilitati[] = {{"mnuPagamentiNuovo", "mnuFileNuovo"},
                                                                 {"mnuPagamentiModifica", "mnuModificaModifica"},
                                                                 {"mnuPagamentiElimina", "mnuModificaElimina"}};
        // The popup entries take over the enabled state of the matching File and Edit entries; a
        // missing entry on either side is skipped.
        for (const auto& [name, source] : abilitati)
            if (QAction* action = item(name))
                if (QAction* from = core::menus().menuItem(QLatin1String(source)))
                    action->setEnabled(from->isEnabled());
        // Connected before the popup opens. The single-shot connection drops itself after one run;
        // otherwise each opening would leave one more handler on the shared menu.
        connect(
            menu, &QMenu::aboutToHide, this,
            [item] {
                for (const char* name : soloPopup)
                    if (QAction* action = item(name))
                        action->setVisible(false);
                for (const char* name : {"mnuPagamentiNuovo", "mnuPagamentiModifica", "mnuPagamentiElimina"})
                    if (QAction* action = item(name))
                        action->setEnabled(true);
            },
            Qt::SingleShotConnection);
        ModGenerale::ApriPopUpMenu(this, menu, x, y, item("mnuPagamentiPagamenti"));
    });
}

void frmPagamenti::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        core::skipFailure([] { core::help().CaricaGuida(1020); });
        break;
    case Qt::Key_Insert:
        comandoPrincipale("mnuPagamentiNuovo");
        break;
    case Qt::Key_Delete:
        comandoPrincipale("mnuPagamentiElimina");
        break;
    case Qt::Key_Menu:
        // The keyboard's menu key poses as a right click at the grid's origin, and the selected
        // row stays as it is.
        ApriMenu(2, 0, 0);
        break;
    default:
        QWidget::keyReleaseEvent(event);
    }
}

void frmPagamenti::closeEvent(QCloseEvent* event)
{
    // The filter window is only hidden, not closed. Its handling and the final menu update sit in
    // separate skipFailure blocks, so an error in the first does not keep the window's settings
    // from being saved or the close from being accepted.
    core::skipFailure([&] {
        if (QWidget* filtro = Forms::withTag(QStringLiteral("frmPagFiltro")))
            filtro->hide();
        core::openers().EliminaFiltroPag(false);
    });
    ModGenerale::SaveSettingsForm(this);
    event->accept();
    core::skipFailure([&] { core::menus().ImpostaMenuDopoChiusura(this); });
}
