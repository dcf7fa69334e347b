/*
 * Shows the documents found by a query in a grid, one row each, and offers the commands that act
 * on the selected row. setQuery and reload both end in carica, which reads the rows, writes them
 * as text, swaps the coded cells for pictures and returns to a row. A heading click goes through
 * Ordina, which reorders the rows already held while righeAttuali says they are current, and
 * otherwise loads again. The commands read their document from the grid's own cells, so the text
 * left in those cells is the state they share. An empty ID cell means no document.
 */
#include "register/frmGrigliaDoc.h"

#include "core/childwindows.h"
#include "core/controls.h"
#include "core/datachanges.h"
#include "core/decoders.h"
#include "core/documentlists.h"
#include "core/documentopeners.h"
#include "core/errorreport.h"
#include "core/filterdialog.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/headingsort.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/icons.h"
#include "core/levelgate.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/waitcursor.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "core/windowopeners.h"
#include "core/workingmode.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/vb/date.h"
#include "platform/vb/format.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/style.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <optional>

using core::guarded;
using core::skipFailure;

namespace {

// The designed size in twips. Form_Load uses it three times: for the first resize, as the fallback
// given to the saved settings, and for the final fixed size.
constexpr int Larghezza = 10545;
constexpr int Altezza = 6450;
constexpr long Intestazioni = 0xE0C9D2;
constexpr long Ordinate = 0xCAA1B3;
constexpr long Selezione = 0x80FFFF;
constexpr long RigaDispari = 0xFFFFFF;
constexpr long RigaPari = 0xF0F0F0;
const QString Crlf = QStringLiteral("\r\n");
const QString NessunDocumento = QStringLiteral("[Nessun documento presente!]");

// These numbers are positions in three places at once: the entries of Tabella, the cells
// CampiRegistro::riga joins, and the columns read back by the commands. Moving a column means
// changing all three together, and Colonne must stay one more than the last number (13 + 1 = 14).
enum Col {
    ColId = 0, ColAperto = 1, ColBloccata = 2, ColSospesa = 3, ColAnno = 4, ColConto = 5, ColTipo = 6, ColMov = 7,
    ColNumero = 8, ColData = 9, ColImporto = 10, ColParte = 11, ColStatoPag = 12, ColScaduto = 13,
};
constexpr int Colonne = 14;

// The grid's columns: heading text or heading picture, width (twips), data
// alignment, and the field and words of the sort a heading click gives.
struct Colonna {
    // An empty heading text goes with a picture number in icona, and an icona of 0 means no
    // picture. A null campo marks a column that cannot be sorted on, so campo has to be tested
    // before it is turned into a string.
    const char* titolo;
    int icona;
    int larghezza;
    widgets::FlexAlign allineamento;
    const char* campo;
    const char* etichetta;
};

using A = widgets::FlexAlign;
// The entries stand in the order of Col. The ID column has width 0: it takes no room on screen,
// yet its text identifies the row for every command. The campo names are also matched against the
// keys of the sort in force, to colour the headings and to find the default sort's words.
const Colonna Tabella[Colonne] = {
    {"ID", 0, 0, A::LeftTop, "FATT_ID", "> ID"},
    {"", 93, 300, A::CenterCenter, nullptr, nullptr},
    {"", 22, 300, A::CenterCenter, "BLOCCATA", "> Bloccato"},
    {"", 63, 300, A::LeftTop, "SOSPESA", "> Sospeso"},
    {"Anno", 0, 800, A::LeftTop, "ANNO", "> Anno"},
    {"Conto", 0, 1000, A::LeftTop, "CONTO_ID", "> Conto"},
    {"Tipo", 0, 500, A::LeftTop, "TIPO", "> Tipo"},
    {"Movimento", 0, 1000, A::LeftTop, "MOV", "> Movimento"},
    {"Numero", 0, 800, A::LeftTop, "FATT_NUM", "> Numero"},
    {"Data", 0, 1200, A::CenterCenter, "DATA_FATT", "> Data"},
    {"Importo", 0, 1000, A::RightTop, "TOT_FATT", "> Importo"},
    {"Cliente/Fornitore", 0, 2000, A::LeftTop, "ALIAS", "> Intestatario"},
    {"", 36, 300, A::CenterCenter, "STATO_PAG", "> Stato pagamento"},
    {"", 56, 300, A::LeftTop, nullptr, nullptr},
};

// The library keeps each icon in one class: the small ones at 16 pixels,
// the others at 32, shown here at the small size.
QPixmap icona(int numero)
{
    // The number becomes a resource key, so 93 is asked for as "#93". When neither size has the
    // picture, the null pixmap is returned as it is, which callers can set on a cell to leave it
    // without a picture.
    const QString key = QStringLiteral("#") + QString::number(numero);
    const QPixmap small = modEnumResIcons::GetPictureRes(key, 16, 4);
    if (!small.isNull())
        return small;
    const QPixmap large = modEnumResIcons::GetPictureRes(key, 32, 4);
    return large.isNull() ? large : large.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString testo(const vb::Variant& value)
{
    // A blank field becomes an empty cell, so vb::CStr is called only on values that have
    // something to convert.
    return ModGenerale::IsBlank(value) ? QString() : vb::CStr(value);
}

// A Yes/No column as the picture pass reads it: "-1" for true.
QString siNo(const vb::Variant& value)
{
    return !value.isNull() && !value.isEmpty() && value.toDouble() != 0 ? QStringLiteral("-1") : QStringLiteral("0");
}

// The fields of the register's query, each found by its name once; they
// follow the cursor from row to row.
class CampiRegistro {
public:
    // Only a reference to the recordset is kept, so the recordset must outlive this object and
    // stay the one whose cursor the caller moves.
    explicit CampiRegistro(const ado::Recordset& rs) : rs_(rs) {}

    // The grid's row of the current document, cells joined by tabs.
    QString riga() const
    {
        // The cells follow the order of Col. The second is left empty because the open-window mark
        // is worked out from the windows, not from the query. The Yes/No cells, the payment state
        // and the last cell are only provisional text: ImpostaImmagini empties them when it sets
        // the pictures.
        const vb::Variant data = data_.value();
        const vb::Variant totale = totale_.value();
        const QStringList celle{
            testo(id_.value()),
            QString(),
            siNo(bloccata_.value()),
            siNo(sospesa_.value()),
            testo(anno_.value()),
            testo(conto_.value()),
            testo(tipo_.value()),
            testo(mov_.value()),
            testo(numero_.value()),
            ModGenerale::IsBlank(data) ? QString() : vb::Format(data, QStringLiteral("dd/MM/yyyy")),
            ModGenerale::IsBlank(totale) ? QString() : vb::Format(totale, QStringLiteral("#,##0.00")),
            nomeParte(),
            testo(statoPag_.value()),
            siNo(eliminato_.value()),
        };
        return celle.join(QLatin1Char('\t'));
    }

private:
    ado::Field campo(const char* nome) const { return rs_.fields(QLatin1String(nome)); }

    // The company name, else surname and name with one blank between them.
    QString nomeParte() const
    {
        // Blank parts are left out before joining, so a surname "Rossi" with no name gives "Rossi"
        // without a trailing blank, and a row with none of the three fields gives an empty cell.
        const vb::Variant ragione = ragioneSociale_.value();
        if (!ModGenerale::IsBlank(ragione))
            return vb::CStr(ragione);
        QStringList parti;
        for (const ado::Field* campo : {&cognome_, &nome_}) {
            const vb::Variant value = campo->value();
            if (!ModGenerale::IsBlank(value))
                parti << vb::CStr(value);
        }
        return parti.join(QLatin1Char(' '));
    }

    // rs_ must stay declared before the fields: members are initialised in the order of
    // declaration, and each field's initialiser calls campo, which reads rs_.
    const ado::Recordset& rs_;
    const ado::Field id_ = campo("FATT_ID"), bloccata_ = campo("BLOCCATA"), sospesa_ = campo("SOSPESA"),
                     anno_ = campo("ANNO"), conto_ = campo("CONTO_ID"), tipo_ = campo("TIPO"), mov_ = campo("MOV"),
                     numero_ = campo("FATT_NUM"), data_ = campo("DATA_FATT"), totale_ = campo("TOT_FATT"),
                     statoPag_ = campo("STATO_PAG"), eliminato_ = campo("ELIMINATO"),
                     ragioneSociale_ = campo("RAGIONE_SOCIALE"), cognome_ = campo("COGNOME"), nome_ = campo("NOME");
};

// The outgoing documents with an unpaid instalment of their own due before
// today, read once per picture pass.
std::unordered_set<long> scaduti()
{
    // The comparison is strict, so an instalment due today does not count yet. The two values are
    // bound in the order of the question marks: the date first, then the cash movement "E". EXISTS
    // gives each document once, however many of its instalments are late.
    std::unordered_set<long> ids;
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT F.FATT_ID FROM FATTURE F WHERE EXISTS(SELECT * FROM PAGAMENTI WHERE DATA_SCAD < ?"
                       " AND NOT PAGATO AND MOV_CASSA=? AND FATT_ID=F.FATT_ID)"),
        {vb::Variant(vb::Today()), vb::Variant(QStringLiteral("E"))});
    for (; !rs.eof(); rs.moveNext())
        ids.insert(rs.fields(0).value().toLong());
    return ids;
}

// The items made visible when the popup opens and hidden again when it closes. An item added to
// the popup has to be listed here to be shown by ApriMenu.
const char* const VociPopup[] = {
    "mnuPopDocumentoDocumento", "mnuPopDocumentoTrattino1", "mnuPopDocumentoNuovo", "mnuPopDocumentoModifica",
    "mnuPopDocumentoElimina", "mnuPopDocumentoStampa", "mnuPopDocumentoTrattino3", "mnuPopDocumentoPagamenti",
    "mnuPopDocumentoDocumentiCollegati", "mnuPopDocumentoCollega", "mnuPopDocumentoScollega",
    "mnuPopDocumentoGenera", "mnuPopDocumentoAllegaFile", "mnuPopDocumentoTrattino4", "mnuPopDocumentoAnnulla",
};

// The popup items that take the enabled state of a main-menu item.
const std::pair<const char*, const char*> VociAbilitate[] = {
    {"mnuPopDocumentoNuovo", "mnuFileNuovo"},
    {"mnuPopDocumentoModifica", "mnuModificaModifica"},
    {"mnuPopDocumentoElimina", "mnuModificaElimina"},
    {"mnuPopDocumentoPagamenti", "mnuDocumentoPagamenti"},
    {"mnuPopDocumentoDocumentiCollegati", "mnuDocumentoDocumentiCollegati"},
    {"mnuPopDocumentoCollega", "mnuDocumentoCollega"},
    {"mnuPopDocumentoScollega", "mnuDocumentoScollega"},
    {"mnuPopDocumentoGenera", "mnuDocumentoGenera"},
    {"mnuPopDocumentoAllegaFile", "mnuDocumentoAllegaFile"},
};

QAction* voce(const char* nome)
{
    return core::menus().menuItem(QLatin1String(nome));
}

// The default sort with its words, each key's taken from its column.
core::HeadingSort ordinePredefinito()
{
    // The labels are added in the order of the keys, so "CONTO_ID, ANNO" gives "> Conto", ">
    // Anno". The two lists stay in step only while each default key is the campo of exactly one
    // entry in Tabella; an unknown key would add no label and shift those after it.
    core::HeadingSort ordine{core::splitKeys(frmGrigliaDoc::OrdinePredefinito), {}};
    for (const QString& chiave : ordine.keys)
        for (const Colonna& c : Tabella)
            if (c.campo && chiave == QLatin1String(c.campo))
                ordine.labels << QLatin1String(c.etichetta);
    return ordine;
}

} // namespace

// Each name here must also be a campo of Tabella, since ordinePredefinito finds the words there
// and the headings are coloured by the same match.
const QString frmGrigliaDoc::OrdinePredefinito = QStringLiteral("CONTO_ID, ANNO, TIPO, MOV, DATA_FATT, FATT_NUM");

frmGrigliaDoc::frmGrigliaDoc(QWidget* parent) : QWidget(parent)
{
    // The controls have to be built before Form_Load, which sets up fxgDoc and its headings. No
    // rows are read here: they wait for setQuery.
    windowkinds::mark(this, WindowKind::frmGrigliaDoc);
    Forms::add(this);
    buildControls();
    Form_Load();
    childwindows::followActivationFromFirstShow(this, [this] { attivata(); });
}

frmGrigliaDoc::~frmGrigliaDoc()
{
    // closeEvent takes the window off the list as well; this call covers a window destroyed
    // without having been closed.
    Forms::remove(this);
}

QString frmGrigliaDoc::routine(const char* member) const
{
    return QStringLiteral("frmGrigliaDoc_") + QLatin1String(member);
}

void frmGrigliaDoc::buildControls()
{
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);
    const QString porpora = QStringLiteral("color: %1").arg(ui::toQColor(ui::TextColour).name());
    const auto casella = [&](QWidget* frame, const char* nome, int left, int top, int width, int height) {
        auto* box = core::make<QPlainTextEdit>(frame, QLatin1String(nome), {}, left, top, width, height);
        box->setReadOnly(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; color: %2 }")
                               .arg(ui::toQColor(0xE0E0E0).name(), ui::toQColor(ui::TextColour).name()));
        return box;
    };
    frFiltro = core::make<QGroupBox>(this, QStringLiteral("frFiltro"), {}, 60, 0, 5385, 1755);
    Label4 = core::make<QLabel>(frFiltro, QStringLiteral("Label4"),
                                QStringLiteral("Criteri di selezione correnti impostati nel filtro"), 105, 135, 3840, 195);
    Label4->setFont(ui::programFont(true));
    Label4->setStyleSheet(porpora);
    // The box is hidden and serves only to hold a state: filtroAttivo reads its check mark, while
    // setFiltroAttivo and setQuery set it.
    cckFiltroAttivo = core::make<QCheckBox>(frFiltro, QStringLiteral("cckFiltroAttivo"), {}, 120, 240, 1335, 210);
    cckFiltroAttivo->hide();
    txtFiltroAttivo = casella(frFiltro, "txtFiltroAttivo", 75, 405, 5205, 1260);
    frOrdinamento = core::make<QGroupBox>(this, QStringLiteral("frOrdinamento"), {}, 5625, 0, 4710, 1755);
    Label5 = core::make<QLabel>(frOrdinamento, QStringLiteral("Label5"), QStringLiteral("Documenti ordinati in base a:"),
                                90, 150, 2505, 195);
    Label5->setFont(ui::programFont(true));
    Label5->setStyleSheet(porpora);
    txtOrdinamento = casella(frOrdinamento, "txtOrdinamento", 90, 420, 4530, 1260);
    fxgDoc = core::make<widgets::FlexGrid>(this, QStringLiteral("fxgDoc"), {}, 45, 1800, 10290, 4140);
    fxgDoc->setFont(ui::programFont());
    widgets::Look::apply(this);

    connect(fxgDoc, &widgets::FlexGrid::dblClick, this, [this] { fxgDoc_DblClick(); });
    connect(fxgDoc, &widgets::FlexGrid::keyPress, this, [this](int key) { fxgDoc_KeyPress(key); });
    connect(fxgDoc, &widgets::FlexGrid::mouseDown, this,
            [this](int button, int shift, int x, int y) { fxgDoc_MouseDown(button, shift, x, y); });
    connect(fxgDoc, &widgets::FlexGrid::mouseUp, this,
            [this](int button, int shift, int x, int y) { fxgDoc_MouseUp(button, shift, x, y); });
}

void frmGrigliaDoc::Form_Load()
{
    guarded(routine("Form_Load"), [&] {
        resize(widgets::twips(Larghezza), widgets::twips(Altezza));
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QString(), QString(), QString::number(Larghezza),
                                     QString::number(Altezza));
        // The register keeps its designed size; only its place is its user's.
        setFixedSize(widgets::twips(Larghezza), widgets::twips(Altezza));
        setWindowTitle(QStringLiteral("Lista documenti"));
        fxgDoc->setSelectionMode(widgets::FlexSelectionMode::ByRow);
        // Repeat makes a cell setting apply to the whole selection. The methods that set single
        // pictures therefore switch to Single first and put the former style back afterwards.
        fxgDoc->setFillStyle(widgets::FlexFillStyle::Repeat);
        fxgDoc->setFocusRect(false);
        widgets::FlexColours colours = fxgDoc->colours();
        colours.backSel = ui::toQColor(Selezione);
        colours.foreSel = Qt::black;
        colours.fore = Qt::black;
        colours.backFixed = ui::toQColor(Intestazioni);
        fxgDoc->setColours(colours);
        fxgDoc->setCols(Colonne);
        fxgDoc->setRows(1);
        CaricaIntestazione();
    });
}

// ---------------------------------------------------------------------------
// Loading

void frmGrigliaDoc::setQuery(const core::BoundQuery& query)
{
    guarded(routine("StringSql"), [&] {
        // Setting the same query again does nothing, so the rows, the user's sort and the
        // selection stay as they are. haQuery_ is needed because a first query equal to the
        // default-built query_ must still load.
        if (haQuery_ && query == query_)
            return;
        query_ = query;
        // Must be set before CaricaDatiRs, because carica returns at once while no query has been
        // given.
        haQuery_ = true;
        // A new query starts from the default sort. The keys must be in place before the load,
        // which sorts by them and colours their headings; the words only fill a text box and can
        // follow.
        chiavi_ = OrdinePredefinito;
        CaricaDatiRs();
        etichette_ = ordinePredefinito().labels;
        mostraOrdinamento();
        cckFiltroAttivo->setChecked(true);
    });
}

void frmGrigliaDoc::CaricaDatiRs()
{
    carica(std::nullopt);
}

void frmGrigliaDoc::carica(const std::optional<core::DocumentRef>& scelto)
{
    guarded(routine("CaricaDatiRs"), [&] {
        if (!haQuery_)
            return;
        const WaitCursor wait;
        // Taken before the grid is emptied, as the place to return to when no document is asked
        // for or the one asked for is gone.
        const int rigaPrima = fxgDoc->row();
        const widgets::RedrawPaused redrawPaused(fxgDoc);

        ScaricaDati();
        // The held rows are dropped before the new ones are read, so if the load fails halfway
        // righeAttuali answers false and the next heading click reads again instead of reordering
        // a half-filled grid.
        righe_ = ado::Recordset();
        segnalibri_.clear();
        // The mark is taken before the query runs. A change that arrives while the rows are being
        // read then makes the mark differ later and forces a new read; taken afterwards, it would
        // hide that change.
        const ado::Connection::ContentMark marca = ModGlobali::Connessione.contentMark();
        ado::Recordset rs = core::queryBound(query_);
        if (!chiavi_.trimmed().isEmpty())
            rs.setSort(chiavi_.trimmed());
        fxgDoc->setRow(0);
        fxgDoc->setBackColorBkg(ui::toQColor(0xCAA1B3));
        // The height is doubled from its present value, so without this flag the heading row would
        // double again at every load.
        if (primoCaricamento_) {
            fxgDoc->setRowHeight(0, fxgDoc->rowHeight(0) * 2);
            primoCaricamento_ = false;
        }
        // Comes after ScaricaDati, which clears the heading along with the cells. It also restores
        // the column widths, undoing the widening that an empty result gives to one column.
        CaricaIntestazione();
        if (rs.eof()) {
            // The two tabs put the message in the third column, which at its usual 300 twips is
            // too narrow for it. The ID cell of this row stays empty, and that is how
            // nessunDocumento recognises it.
            fxgDoc->setColWidth(ColBloccata, 2300);
            fxgDoc->addItem(QStringLiteral("\t\t") + NessunDocumento);
        } else {
            QStringList righe;
            // Runs parallel to the grid's rows: element 0 is the bookmark of grid row 1, since row
            // 0 is the heading.
            std::vector<long> segnalibri;
            righe.reserve(int(rs.recordCount()));
            segnalibri.reserve(std::size_t(rs.recordCount()));
            const CampiRegistro campi(rs);
            for (; !rs.eof(); rs.moveNext()) {
                righe << campi.riga();
                segnalibri.push_back(long(rs.bookmark().toDouble()));
            }
            fxgDoc->addItems(righe);
            fxgDoc->widenColToTexts(ColNumero);
            // Needs the rows already in the grid, because it takes the codes from their text.
            ImpostaImmagini();
            // These four are stored together, and only once the grid is complete: righeAttuali
            // trusts the grid only when all of them agree with it.
            righe_ = rs;
            segnalibri_ = std::move(segnalibri);
            marca_ = marca;
            giorno_ = vb::Today().serial;
        }
        // With a document asked for, its new row is looked up by identity, as it may have moved.
        // Without one the old row number is kept, whatever document now stands there.
        tornaSullaRiga(scelto ? rigaDel(*scelto, rigaPrima) : rigaPrima);
    });
}

void frmGrigliaDoc::ScaricaDati()
{
    guarded(routine("ScaricaDati"), [&] {
        // Takes the rows out in one call and leaves the heading and one row: with 10 rows, 8 go
        // from row 1 onwards. CaricaIntestazione then drops the last one with setRows(1).
        if (fxgDoc->rows() > 2)
            fxgDoc->removeItems(1, fxgDoc->rows() - 2);
        fxgDoc->clear();
    });
}

void frmGrigliaDoc::CaricaIntestazione()
{
    guarded(routine("CaricaIntestazione"), [&] {
        fxgDoc->setRows(1);
        fxgDoc->setCols(Colonne);
        fxgDoc->setFixedRows(1);
        fxgDoc->setFixedCols(0);
        const widgets::FlexFillStyle fill = fxgDoc->fillStyle();
        // The current cell moves along the heading to set its pictures, and each picture must go
        // to that one cell only.
        fxgDoc->setFillStyle(widgets::FlexFillStyle::Single);
        for (int col = 0; col < Colonne; ++col) {
            const Colonna& c = Tabella[col];
            fxgDoc->setTextMatrix(0, col, QLatin1String(c.titolo));
            if (c.icona) {
                fxgDoc->setRow(0);
                fxgDoc->setCol(col);
                fxgDoc->setCellPicture(icona(c.icona));
                fxgDoc->setCellPictureAlignment(A::CenterCenter);
            }
            fxgDoc->setColWidth(col, c.larghezza);
            fxgDoc->setColAlignment(col, c.allineamento);
        }
        fxgDoc->setFillStyle(fill);
        ColoraColonneOrdinate();
    });
}

void frmGrigliaDoc::striscia()
{
    ModGenerale::ColorGrid(fxgDoc, RigaDispari, RigaPari);
}

// ---------------------------------------------------------------------------
// Pictures and sorting

void frmGrigliaDoc::ImpostaImmagini()
{
    // Turns the codes written by CampiRegistro::riga into pictures and empties their text. It can
    // run only once on the rows of a load: a second pass would find the codes gone and remove the
    // pictures.
    guarded(routine("ImpostaImmagini"), [&] {
        const std::unordered_set<long> inRitardo = scaduti();
        // Each picture made once for the whole pass.
        const QPixmap bloccata = icona(22);
        const QPixmap sospesa = icona(63);
        const QPixmap pagato = icona(36);
        const QPixmap parziale = icona(38);
        const QPixmap scaduto = icona(56);
        const QSet<QString> finestre = Forms::openDocuments();
        const widgets::FlexFillStyle fill = fxgDoc->fillStyle();
        fxgDoc->setFillStyle(widgets::FlexFillStyle::Single);
        // Lowered before the pass, because mostraAperto only raises it. At the end it tells
        // whether at least one row carries the open-window mark.
        marcati_ = false;
        // The text is emptied so that the code does not show beside the picture. A null pixmap
        // clears the cell's picture, so the callers read the code first and then call this in
        // either case.
        const auto metti = [&](int row, int col, const QPixmap& picture) {
            fxgDoc->setTextMatrix(row, col, QString());
            fxgDoc->setRow(row);
            fxgDoc->setCol(col);
            fxgDoc->setCellPicture(picture);
            fxgDoc->setCellPictureAlignment(A::CenterCenter);
        };
        for (int row = 1; row < fxgDoc->rows(); ++row) {
            mostraAperto(ColAperto, row, finestre);
            const QString b = fxgDoc->textMatrix(row, ColBloccata);
            metti(row, ColBloccata, b == QLatin1String("-1") || b == QLatin1String("Vero") ? bloccata : QPixmap());
            const QString s = fxgDoc->textMatrix(row, ColSospesa);
            metti(row, ColSospesa, s == QLatin1String("-1") || s == QLatin1String("Vero") ? sospesa : QPixmap());
            const QString stato = fxgDoc->textMatrix(row, ColStatoPag);
            metti(row, ColStatoPag,
                  stato == QLatin1String("S") ? pagato : stato == QLatin1String("P") ? parziale : QPixmap());
            // scaduti gives bare IDs of outgoing documents, so the movement is checked too: an
            // incoming row must not take the mark because its number is in the set.
            const bool uscita = fxgDoc->textMatrix(row, ColMov) == QLatin1String("Uscita");
            metti(row, ColScaduto,
                  uscita && inRitardo.count(fxgDoc->textMatrix(row, ColId).toLong()) ? scaduto : QPixmap());
        }
        fxgDoc->setFillStyle(fill);
    });
}

void frmGrigliaDoc::ImpostaImmagineModif(int colonna, int riga)
{
    // Asks for the set of open documents at each call; passes over all rows that already hold the
    // set call mostraAperto directly.
    guarded(routine("ImpostaImmagineModif"), [&] { mostraAperto(colonna, riga, Forms::openDocuments()); });
}

bool frmGrigliaDoc::aperto(int riga, const QSet<QString>& finestre) const
{
    // With no document open, no row's identity needs writing.
    if (finestre.isEmpty() || fxgDoc->textMatrix(riga, ColId).isEmpty())
        return false;
    return finestre.contains(windowtags::identita(documentoDellaRiga(riga)));
}

void frmGrigliaDoc::mostraAperto(int colonna, int riga, const QSet<QString>& finestre)
{
    // Leaves the current cell on the given row and column, so each caller has to put the selection
    // back when its pass is over. marcati_ is only raised here; lowering it belongs to whoever
    // starts a pass over all rows.
    const bool aperto = this->aperto(riga, finestre);
    marcati_ = marcati_ || aperto;
    const widgets::FlexFillStyle fill = fxgDoc->fillStyle();
    fxgDoc->setFillStyle(widgets::FlexFillStyle::Single);
    fxgDoc->setRow(riga);
    fxgDoc->setCol(colonna);
    if (aperto)
        fxgDoc->setTextMatrix(riga, colonna, QString());
    fxgDoc->setCellPicture(aperto ? icona(93) : QPixmap());
    fxgDoc->setCellPictureAlignment(A::CenterCenter);
    fxgDoc->setFillStyle(fill);
}

void frmGrigliaDoc::Ordina(int colonna)
{
    guarded(routine("Ordina"), [&] {
        // The open-window column depends on the windows and not on a field, so a click on its
        // heading leaves both the sort and the rows alone.
        if (colonna == ColAperto)
            return;
        if (colonna >= 0 && colonna < Colonne && Tabella[colonna].campo) {
            const QString campo = QLatin1String(Tabella[colonna].campo);
            const QString etichetta = QLatin1String(Tabella[colonna].etichetta);
            // Keys and labels go in as a pair and are stored back as a pair, since the label at a
            // position describes the key at the same position.
            core::HeadingSort ordine{core::splitKeys(chiavi_), etichette_};
            core::headingClicked(ordine, ordinePredefinito(), campo, etichetta);
            chiavi_ = core::joinKeys(ordine.keys);
            etichette_ = ordine.labels;
            mostraOrdinamento();
        }
        // The rows held are sorted again when nothing changed since they
        // were read: the same rows a reload would read, without reading them.
        if (righeAttuali())
            riordina();
        else
            CaricaDatiRs();
    });
}

bool frmGrigliaDoc::righeAttuali() const
{
    // There must be one bookmark for each grid row below the heading: 3 documents mean rows() is 4
    // and 3 bookmarks. The day counts because the overdue pictures were worked out against it and
    // would be stale after midnight. The connection's state is tested before its mark is asked
    // for.
    return righe_.state() == ado::adStateOpen && !segnalibri_.empty()
           && long(segnalibri_.size()) == long(fxgDoc->rows()) - 1 && giorno_ == vb::Today().serial
           && ModGlobali::Connessione.state() == ado::adStateOpen
           && ModGlobali::Connessione.contentMark() == marca_;
}

void frmGrigliaDoc::riordina()
{
    // Relies on righeAttuali having answered true just before: grid rows, held recordset and
    // bookmarks must describe the same documents.
    const WaitCursor wait;
    const int rigaPrima = fxgDoc->row();
    const widgets::RedrawPaused redrawPaused(fxgDoc);

    // Whatever fails on the way, the next click reads the rows anew.
    std::vector<long> segnalibri = std::move(segnalibri_);
    // A moved-from vector may hold anything, so it is emptied explicitly; righeAttuali takes an
    // empty list as rows not to be reused.
    segnalibri_.clear();
    righe_.setSort(chiavi_.trimmed());
    // rigaDi gives the present grid row for a bookmark, with one spare place because index 0 is
    // not used by bookmarks counted from 1. If rows 1, 2, 3 hold bookmarks 2, 3, 1 and the new
    // sort gives 1, 2, 3, ordine becomes 3, 1, 2: the first row is filled from old row 3. An index
    // out of range makes at() throw instead of writing elsewhere.
    std::vector<int> rigaDi(std::size_t(righe_.recordCount()) + 1, 0);
    for (std::size_t i = 0; i < segnalibri.size(); ++i)
        rigaDi.at(std::size_t(segnalibri[i])) = int(i) + 1;
    segnalibri = righe_.bookmarks();
    std::vector<int> ordine;
    ordine.reserve(segnalibri.size());
    for (const long segnalibro : segnalibri)
        ordine.push_back(rigaDi.at(std::size_t(segnalibro)));
    // Each row takes its pictures with it; only the open-window marks of the
    // documents opened or closed since are changed.
    fxgDoc->orderRows(ordine);
    segnalibri_ = std::move(segnalibri);

    const QSet<QString> finestre = Forms::openDocuments();
    // With no document open now and no mark left from before, no row can need a change and the
    // pass is skipped. marcati_ is what makes the pass run when the last open document has been
    // closed.
    if (!finestre.isEmpty() || marcati_) {
        marcati_ = false;
        for (int row = 1; row < fxgDoc->rows(); ++row) {
            const bool marcata = !fxgDoc->pictureAt(row, ColAperto).isNull();
            // Only rows whose mark disagrees with the open windows are redrawn. The others must
            // still add their mark to marcati_, which was lowered before the loop.
            if (aperto(row, finestre) != marcata)
                mostraAperto(ColAperto, row, finestre);
            else
                marcati_ = marcati_ || marcata;
        }
    }
    ColoraColonneOrdinate();
    tornaSullaRiga(rigaPrima);
}

// After a load or a sort: the row of that number selected whole when there
// is one, the first otherwise, and the stripe drawn again.
void frmGrigliaDoc::tornaSullaRiga(int rigaPrima)
{
    // The current cell is set first and the selection is then stretched to the last column,
    // because moving the current cell reduces the selection to it. With 5 rows in the grid, a
    // former row 7 gives row 1, which exists even for an empty result because of the message row.
    fxgDoc->setCol(ColId);
    fxgDoc->setRow(rigaPrima >= 1 && rigaPrima < fxgDoc->rows() ? rigaPrima : 1);
    fxgDoc->setColSel(Colonne - 1);
    striscia();
}

// The sort in words, one line per key, each ended by a line break.
void frmGrigliaDoc::mostraOrdinamento()
{
    QString testo;
    for (const QString& riga : etichette_)
        testo += riga + Crlf;
    txtOrdinamento->setPlainText(testo);
}

void frmGrigliaDoc::ColoraColonneOrdinate()
{
    guarded(routine("ColoraColonneOrdinate"), [&] {
        const QStringList chiavi = core::splitKeys(chiavi_);
        for (int col = 0; col < Colonne; ++col) {
            const char* campo = Tabella[col].campo;
            // Columns without a field keep the plain heading colour, and the test on campo also
            // keeps a null pointer out of the comparison. Every heading is painted each time, so
            // one that has left the sort loses its colour.
            const bool ordinata = campo && chiavi.contains(QLatin1String(campo), Qt::CaseInsensitive);
            fxgDoc->setRow(0);
            fxgDoc->setCol(col);
            fxgDoc->setCellBackColor(ui::toQColor(ordinata ? Ordinate : Intestazioni));
        }
    });
}

// ---------------------------------------------------------------------------
// The selected document

QString frmGrigliaDoc::cella(int col) const
{
    // The heading row and a row outside the grid give an empty string, so nessunDocumento is also
    // true when no document row is selected.
    const int row = fxgDoc->rowSel();
    return row >= 1 && row < fxgDoc->rows() ? fxgDoc->textMatrix(row, col) : QString();
}

bool frmGrigliaDoc::nessunDocumento() const
{
    return cella(ColId).isEmpty();
}

DocumentRegister::Riga frmGrigliaDoc::documentoSelezionato() const
{
    Riga riga;
    // Without a document the default-built Riga is returned, so callers that need a real one check
    // nessunDocumento first.
    if (nessunDocumento())
        return riga;
    riga.fattId = cella(ColId).toLong();
    riga.anno = cella(ColAnno).toLong();
    riga.conto = cella(ColConto);
    riga.tipo = cella(ColTipo);
    riga.entrata = cella(ColMov) == QLatin1String("Entrata");
    return riga;
}

core::DocumentRef frmGrigliaDoc::documentoDellaRiga(int riga) const
{
    // The ID alone does not identify a document; the movement goes with it. Any text other than
    // "Entrata" counts as outgoing, "U".
    const bool entrata = fxgDoc->textMatrix(riga, ColMov) == QLatin1String("Entrata");
    return {entrata ? QStringLiteral("E") : QStringLiteral("U"), fxgDoc->textMatrix(riga, ColId).toLong()};
}

bool frmGrigliaDoc::holds(const core::DataChange&) const
{
    // The change is not examined: the register answers yes to each one it is asked about.
    return true;
}

// The rows read again in the sort in force, the document selected before
// selected again where the rows still hold it.
void frmGrigliaDoc::reload(const core::DataChange& change)
{
    // A register showing the filter's selection follows its account renamed.
    QString descrizione;
    const core::BoundQuery query = core::followFilter(change, QStringLiteral("frmDocFiltro"), query_, descrizione);
    if (!(query == query_)) {
        // Assigned directly and not through setQuery, which would put the default sort back and
        // lose the user's one.
        query_ = query;
        setDescrizioneFiltro(descrizione);
    }
    // The document is read from the grid while its rows are still there; carica empties them.
    carica(nessunDocumento() ? std::nullopt : std::optional(documentoDellaRiga(fxgDoc->rowSel())));
}

int frmGrigliaDoc::rigaDel(const core::DocumentRef& documento, int altrimenti) const
{
    for (int row = 1; row < fxgDoc->rows(); ++row)
        if (!fxgDoc->textMatrix(row, ColId).isEmpty() && documentoDellaRiga(row) == documento)
            return row;
    return altrimenti;
}

void frmGrigliaDoc::selezionaRigaIntera()
{
    skipFailure([&] {
        fxgDoc->setCol(0);
        fxgDoc->setColSel(Colonne - 1);
    });
}

void frmGrigliaDoc::setDescrizioneFiltro(const QString& testo)
{
    txtFiltroAttivo->setPlainText(testo);
}

bool frmGrigliaDoc::filtroAttivo() const
{
    return cckFiltroAttivo->isChecked();
}

void frmGrigliaDoc::setFiltroAttivo(bool attivo)
{
    cckFiltroAttivo->setChecked(attivo);
}

// ---------------------------------------------------------------------------
// Commands

void frmGrigliaDoc::VisDocColl()
{
    guarded(routine("VisDocColl"), [&] {
        if (nessunDocumento()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare un documento"));
            return;
        }
        if (cella(ColMov) == QLatin1String("Entrata")) {
            ModDocumenti::MsgErrore(QStringLiteral("I documenti in entrata non hanno documenti collegati."));
            return;
        }
        // The title takes two lines. With number 12, account A and date 05/03/2024, the second
        // ends in "n° 12 conto A del 05/03/2024"; passing the number through toLong drops leading
        // zeros.
        const QString titolo = QStringLiteral("Lista documenti collegati a ") + Crlf
                               + ModDocumenti::DecodeTipoDoc(cella(ColTipo)) + QStringLiteral(" n° ")
                               + QString::number(cella(ColNumero).toLong()) + QStringLiteral(" conto ")
                               + cella(ColConto) + QStringLiteral(" del ") + cella(ColData);
        core::documentOpeners().CaricaListaDoc(core::linkedDocuments(cella(ColId).toLong()), titolo);
    });
}

void frmGrigliaDoc::VisPag()
{
    guarded(routine("VisPag"), [&] {
        if (nessunDocumento()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare un documento."));
            return;
        }
        const long id = cella(ColId).toLong();
        if (id < 1) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare i pagamenti: documento in inserimento."));
            return;
        }
        // The money moves opposite to the document: an incoming document is paid out, "U", and an
        // outgoing one is collected, "E". The letters are therefore the reverse of those in
        // documentoDellaRiga, and "E" is the same cash movement that scaduti looks for.
        const QString movimento = cella(ColMov) == QLatin1String("Entrata") ? QStringLiteral("U") : QStringLiteral("E");
        const QString tipo = cella(ColTipo);
        if (tipo != QLatin1String("F") && tipo != QLatin1String("R")) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare i pagamenti: tipo di documento non valido."));
            return;
        }
        core::openers().CaricaPagamenti(core::openers().ImpostaFiltroPag(movimento, false, 0, id));
    });
}

void frmGrigliaDoc::Collega()
{
    guarded(routine("Collega"), [&] {
        if (nessunDocumento()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare un documento."));
            return;
        }
        if (cella(ColMov) == QLatin1String("Entrata")) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile collegare un documento in entrata."));
            return;
        }
        // Asked only after the selection has proved fit, so an unsuitable document gets its own
        // message first.
        if (!levelgate::allowChange())
            return;
        const Riga riga = documentoSelezionato();
        core::documentOpeners().CollegaDoc(riga.tipo, riga.conto, riga.fattId);
    });
}

void frmGrigliaDoc::Scollega()
{
    guarded(routine("Scollega"), [&] {
        if (nessunDocumento()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare un documento."));
            return;
        }
        if (cella(ColMov) == QLatin1String("Entrata")) {
            ModDocumenti::MsgErrore(QStringLiteral("I documenti in entrata non hanno documenti collegati."));
            return;
        }
        if (!levelgate::allowChange())
            return;
        const Riga riga = documentoSelezionato();
        core::documentOpeners().ScollegaDoc(riga.tipo, riga.conto, riga.fattId);
    });
}

void frmGrigliaDoc::ApriMenu(int button, int /*shift*/, double x, double y)
{
    skipFailure([&] {
        // Button 2 is the right one; the Menu key passes the same number to get through this test.
        if (button != 2 || Forms::activeChild() != this)
            return;
        QMenu* menu = core::menus().menu(QStringLiteral("mnuPopDocumento"));
        if (!menu)
            return;
        for (const char* nome : VociPopup)
            if (QAction* action = voce(nome))
                action->setVisible(true);
        // The enabled states are copied at each opening, so the popup offers just what the main
        // menu allows at that moment. A pair with either item absent is skipped.
        for (const auto& [popup, principale] : VociAbilitate) {
            QAction* action = voce(popup);
            QAction* origine = voce(principale);
            if (action && origine)
                action->setEnabled(origine->isEnabled());
        }
        // Connected before the popup opens, so that closing it hides the items and enables them
        // again, ready for the next opening. The connection serves once: the menu outlives each
        // opening, and lasting connections would pile up one per right click.
        connect(
            menu, &QMenu::aboutToHide, this,
            [] {
                for (const char* nome : VociPopup)
                    if (QAction* action = voce(nome))
                        action->setVisible(false);
                for (const auto& pair : VociAbilitate)
                    if (QAction* action = voce(pair.first))
                        action->setEnabled(true);
            },
            Qt::SingleShotConnection);
        ModGenerale::ApriPopUpMenu(this, menu, long(x), long(y), voce("mnuPopDocumentoDocumento"));
    });
}

// ---------------------------------------------------------------------------
// Events

void frmGrigliaDoc::fxgDoc_DblClick()
{
    guarded(routine("fxgDoc_DblClick"), [&] {
        // On a row without a document, such as the message of an empty register, the double click
        // starts a new document instead.
        if (!nessunDocumento())
            core::openers().Modifica(this);
        else if (levelgate::mayChangeData())
            core::openers().Nuovo(false, this);
    });
}

void frmGrigliaDoc::fxgDoc_KeyPress(int keyAscii)
{
    guarded(routine("fxgDoc_KeyPress"), [&] {
        // 13 is the code of the Enter key; other keys are left alone.
        if (keyAscii != 13)
            return;
        if (!nessunDocumento())
            core::openers().Modifica(this);
        else if (levelgate::allowChange())
            core::openers().Nuovo(false, this);
    });
}

void frmGrigliaDoc::fxgDoc_MouseDown(int button, int, int, int)
{
    // A left press on the heading row sorts by the column under the pointer.
    if (button == 1 && fxgDoc->mouseRow() == 0)
        Ordina(fxgDoc->mouseCol());
}

void frmGrigliaDoc::fxgDoc_MouseUp(int button, int shift, int x, int y)
{
    if (button == 2 && fxgDoc->mouseRow() > 0) {
        // The row under the pointer is selected before the menu opens, because the menu's commands
        // act on the selected row. On the heading the selection stays, and the menu applies to the
        // row selected before.
        fxgDoc->setRow(fxgDoc->mouseRow());
        fxgDoc->setCol(0);
        fxgDoc->setColSel(Colonne - 1);
    }
    ApriMenu(button, shift, x, y);
}

// Each activation shows which documents have been opened or closed in their
// windows meanwhile.
void frmGrigliaDoc::attivata()
{
    guarded(routine("Form_Activate"), [&] {
        if (core::mainWindowLoaded())
            core::menus().ImpostaMenu(this);
        // Leaves when neither the selected row nor the first one holds a document, as in an empty
        // register. The min keeps the index inside a grid that has only its heading row.
        if (nessunDocumento() && fxgDoc->textMatrix(std::min(1, fxgDoc->rows() - 1), ColId).isEmpty())
            return;
        // Marking moves the current cell down to the last row, so the user's row is kept here and
        // selected whole again afterwards.
        const int riga = fxgDoc->row();
        marcati_ = false;
        for (int row = 1; row < fxgDoc->rows(); ++row)
            ImpostaImmagineModif(ColAperto, row);
        fxgDoc->setRow(riga);
        fxgDoc->setCol(0);
        fxgDoc->setColSel(Colonne - 1);
        striscia();
    });
}

void frmGrigliaDoc::keyReleaseEvent(QKeyEvent* event)
{
    // The keys obey the same enabled state as the menu items, so a command greyed out in the menu
    // cannot be reached from the keyboard either.
    const auto abilitata = [&](const char* nome) {
        QAction* action = core::menus().menuItem(QLatin1String(nome));
        return action && action->isEnabled();
    };
    switch (event->key()) {
    case Qt::Key_F1:
        core::help().CaricaGuida(1034);
        break;
    case Qt::Key_Insert:
        if (abilitata("mnuFileNuovo"))
            core::openers().Nuovo(true, this);
        break;
    case Qt::Key_Delete:
        if (abilitata("mnuModificaElimina"))
            core::openers().Elimina(this);
        break;
    case Qt::Key_Menu:
        // There is no pointer position for a key, so the popup opens at the right edge of the
        // window, level with the top of the grid. The sizes are turned from pixels into twips, the
        // unit ApriMenu is given here.
        ApriMenu(2, 0, widgets::toTwips(width()), widgets::toTwips(fxgDoc->y()));
        break;
    default:
        QWidget::keyReleaseEvent(event);
        // Keys not handled here go to the base class, and the return keeps the accept below from
        // overriding what it decided. Insert and Delete are accepted even when their menu item is
        // disabled.
        return;
    }
    event->accept();
}

// Closing the register hides the filter beside it and puts the kept filter
// back to its defaults, without applying them.
void frmGrigliaDoc::closeEvent(QCloseEvent* event)
{
    skipFailure([&] {
        if (QWidget* filtro = Forms::withTag(QStringLiteral("frmDocFiltro")); filtro && filtro->isVisible())
            filtro->hide();
    });
    guarded(routine("Form_Unload"), [&] {
        if (core::mainWindowLoaded())
            core::documentOpeners().EliminaFiltroDoc(false);
        ModGenerale::SaveSettingsForm(this);
    });
    // Taken off the list before the menus are set again, so that they are worked out with this
    // window already gone from it.
    Forms::remove(this);
    if (core::mainWindowLoaded())
        skipFailure([&] { core::menus().ImpostaMenuDopoChiusura(this); });
    event->accept();
}
