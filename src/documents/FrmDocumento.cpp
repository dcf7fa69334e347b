#include "documents/FrmDocumento.h"

#include "core/captionbox.h"
#include "core/childwindows.h"
#include "core/controls.h"
#include "core/decoders.h"
#include "core/documentlists.h"
#include "core/documentopeners.h"
#include "core/documentwindows.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/focusgroups.h"
#include "core/formbuilder.h"
#include "core/formcontrols.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/icons.h"
#include "core/italiannumbers.h"
#include "core/levelgate.h"
#include "core/listwindow.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/numberboxes.h"
#include "core/pickers.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/storedrecords.h"
#include "core/vatsummarywindow.h"
#include "core/waitcursor.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "core/windowopeners.h"
#include "documents/linegrid.h"
#include "documents/totals.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/vb/date.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/style.h"
#include "platform/widgets/updown.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <cmath>

using core::guarded;
using core::skipFailure;

namespace {

constexpr int WindowWidth = 12210;
constexpr int HeightTransport = 10000;
constexpr int HeightOthers = 9745;
constexpr int Yes = 6;

constexpr long DataNotFound = -2147221503;   // 0x80040001


using core::make;

QGroupBox* frame(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    return make<QGroupBox>(parent, QString::fromLatin1(name), {}, left, top, width, height);
}

void setTabIndex(QWidget* control, int index)
{
    control->setProperty("TabIndex", index);
}

// A party's frame: its heading and code box on the first line, its caption
// (the party's name and address) under them, written from the top, with the
// code box as its buddy so that a doubled "&" shows as one. The frame, the
// heading, the caption and the code box take four Tab indexes from first.
struct PartyFrame {
    QGroupBox* frame;
    QLabel* heading;
    QLineEdit* code;
    QLabel* caption;
};
struct PartyFrameNames {
    const char* frame;
    const char* heading;
    const char* code;
    const char* caption;
};

PartyFrame partyFrame(QWidget* window, const PartyFrameNames& names, const QString& heading, int left, int first)
{
    PartyFrame p{};
    p.frame = frame(window, names.frame, left, 120, 5535, 2040);
    p.heading = make<QLabel>(p.frame, QString::fromLatin1(names.heading), heading, 120, 240, 1100, 255);
    p.code = make<QLineEdit>(p.frame, QString::fromLatin1(names.code), {}, 1260, 200, 2000, 300);
    core::showFromStart(p.code);
    p.caption = make<QLabel>(p.frame, QString::fromLatin1(names.caption), {}, 120, 600, 5300, 1380);
    p.caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    p.caption->setAutoFillBackground(false);
    p.caption->setBuddy(p.code);
    int index = first;
    for (QWidget* control : std::initializer_list<QWidget*>{p.frame, p.heading, p.caption, p.code})
        setTabIndex(control, index++);
    return p;
}

QString amount(double value)
{
    return core::amountText(value);
}

// A field of the current row as the text a box shows: Null gives "".
QString textOf(const ado::Recordset& rs, const char* field)
{
    const vb::Variant value = rs.fields(QString::fromLatin1(field)).value();
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// The controls of one kind of party.
struct FrmDocumento::PartyControls {
    QLineEdit* code;
    core::NumberBox* id;
    QWidget* frame;
    long addressKind;
};

FrmDocumento::FrmDocumento(QWidget* parent)
    : QWidget(parent),
      closing_({[this] { return Modificato(); }, [this] { return closingQuestion(); }, [this] { Salva(); },
                [this] { Form_Unload(); }})
{
    windowkinds::mark(this, WindowKind::FrmDocumento);
    setAttribute(Qt::WA_DeleteOnClose);
    Forms::add(this);
    buildControls();
    // Window load: size, placement, field lengths, status panels and grid.
    resize(widgets::twips(WindowWidth), widgets::twips(HeightOthers));
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QString(), QString(), QString::number(WindowWidth),
                                 QString::number(HeightOthers));
    ModMaxLength::ImpostaMaxLength(this);
    txtOperazione->setText(ModGlobali::OperazioneCorrente);
    connectEvents();
    eventiAttivi_ = true;
    operazioneDett_ = QStringLiteral("vis");
}

FrmDocumento::~FrmDocumento()
{
    Forms::remove(this);
}

// ---------------------------------------------------------------------------
// Building the window

void FrmDocumento::buildControls()
{
    Image1 = make<QLabel>(this, "Image1", {}, 255, 120, 2400, 1200);
    Image1->setScaledContents(true);
    buildParties();
    buildHeader();
    FrDettaglio = frame(this, "FrDettaglio", 255, 3495, 11295, 2830);
    setTabIndex(FrDettaglio, 93);
    dbgDoc = make<widgets::FlexGrid>(FrDettaglio, "dbgDoc", {}, 120, 200, 11055, 2570);
    documents::styleLineGrid(dbgDoc);
    buildTotals();
    numeroFrame_ = frNumeroDoc;
    holderFrame_ = frCessionario;
    linesFrame_ = FrDettaglio;

    frHide = frame(this, "frHide", 0, 0, 100, 100);
    frHide->setVisible(false);
    setTabIndex(frHide, 84);
    txtOperazione = make<QLineEdit>(frHide, "txtOperazione", {}, 0, 0, 100, 100);
    const auto idBox = [this](const char* name, const char* party) {
        return core::numberBox(frHide, QLatin1String(name), core::NumberRule::code(QString::fromUtf8(party)), 0, 0, 100,
                               100);
    };
    txtAna_ID = idBox("txtAna_ID", "Intestatario");
    txtD_Ana_ID = idBox("txtD_Ana_ID", "Destinatario");
    txtV_Ana_ID = idBox("txtV_Ana_ID", "Vettore");

    StatusBar1 = make<widgets::StatusBar>(this, "StatusBar1", {}, 0, 9100, WindowWidth, 300);
    widgets::Panel& f = StatusBar1->addPanel(0, QStringLiteral("F"), QStringLiteral("Fattura pagata il"));
    f.setAutoSize(widgets::PanelAutoSize::Spring);
    widgets::Panel& d = StatusBar1->addPanel(0, QStringLiteral("D"), QStringLiteral("Documenti collegati"));
    d.setAutoSize(widgets::PanelAutoSize::Spring);
    d.setVisible(false);
}

void FrmDocumento::buildParties()
{
    const PartyFrame holder =
        partyFrame(this, {"frCessionario", "lblCessionario", "txtAlias", "LblIntestazione"}, QStringLiteral("Cliente"), 6015, 4);
    frCessionario = holder.frame;
    lblCessionario = holder.heading;
    txtAlias = holder.code;
    LblIntestazione = holder.caption;
}

// The recipient's frame takes the logo's place on a transport document,
// flat. Only a transport document reads a recipient, after its type has
// built the frame: it is built empty.
void FrmDocumento::buildRecipient()
{
    const PartyFrame recipient =
        partyFrame(this, {"frDestinatario", "Label24", "txtD_Alias", "lblDestinatario"}, QStringLiteral("Destinatario"), 255, 0);
    frDestinatario = recipient.frame;
    Label24 = recipient.heading;
    txtD_Alias = recipient.code;
    lblDestinatario = recipient.caption;
    frDestinatario->setFlat(true);
    frDestinatario->setVisible(false);
    ModMaxLength::ImpostaDocUDestinatario(frDestinatario);
    recipientFrame_ = frDestinatario;
    connect(txtD_Alias, &QLineEdit::textChanged, this, [this] { codeChanged(documents::PartyKind::Recipient); });
    watch(frDestinatario);
    for (QWidget* control : core::controlsOf(frDestinatario))
        watch(control);
}

void FrmDocumento::buildHeader()
{
    frNumeroDoc = frame(this, "frNumeroDoc", 255, 2175, 11295, 1260);
    setTabIndex(frNumeroDoc, 8);
    QWidget* f = frNumeroDoc;
    Label1 = make<QLabel>(f, "Label1", QStringLiteral("Documento n°"), 120, 270, 1100, 255);
    txtFatt_Num = make<QLineEdit>(f, "txtFatt_Num", {}, 1260, 240, 800, 300);
    Label25 = make<QLabel>(f, "Label25", QStringLiteral("Conto"), 2160, 270, 600, 255);
    txtConto_ID = make<QLineEdit>(f, "txtConto_ID", {}, 2760, 240, 1000, 300);
    Label2 = make<QLabel>(f, "Label2", QStringLiteral("del"), 3860, 270, 400, 255);
    // Wide enough for its tick box, a whole date and its drop-down button.
    DTPdata_fatt = make<widgets::DatePicker>(f, "DTPdata_fatt", {}, 4260, 240, 1700, 300);
    DTPdata_fatt->setCheckBox(true);
    Label27 = make<QLabel>(f, "Label27", QStringLiteral("Emesso a"), 5960, 270, 800, 255);
    txtLuogo_emiss = make<QLineEdit>(f, "txtLuogo_emiss", {}, 6800, 240, 2400, 300);
    core::showFromStart(txtLuogo_emiss);
    cckSospesa = make<QCheckBox>(f, "cckSospesa", QStringLiteral("Sospeso"), 9360, 255, 900, 255);
    cckBloccata = make<QCheckBox>(f, "cckBloccata", QStringLiteral("Bloccato"), 10260, 255, 950, 255);
    Label3 = make<QLabel>(f, "Label3", QStringLiteral("Riferimento"), 120, 750, 1100, 255);
    TxtRiferimento = make<QLineEdit>(f, "TxtRiferimento", {}, 1260, 720, 4500, 300);
    Label4 = make<QLabel>(f, "Label4", QStringLiteral("Pagamento"), 5960, 750, 840, 255);
    txtModPag_ID = core::numberBox(f, QStringLiteral("txtModPag_ID"), core::paymentTermRule(), 6800, 720, 500);
    txtDescr_Pag = make<QLineEdit>(f, "txtDescr_Pag", {}, 7360, 720, 3800, 300);
    Label28 = make<QLabel>(f, "Label28", QStringLiteral("Consegna"), 5960, 1170, 800, 255);
    txtConsegna_ID = core::numberBox(f, QStringLiteral("txtConsegna_ID"), core::deliveryTermRule(), 6800, 1140, 500);
    txtDescr_Consegna = make<QLineEdit>(f, "txtDescr_Consegna", {}, 7360, 1140, 3800, 300);
    const std::pair<QWidget*, int> order[] = {
        {Label1, 9},        {txtFatt_Num, 10},   {Label25, 11},      {txtConto_ID, 12},     {Label2, 13},
        {DTPdata_fatt, 14}, {Label27, 15},       {txtLuogo_emiss, 16}, {cckSospesa, 17},    {cckBloccata, 18},
        {Label3, 19},       {TxtRiferimento, 20}, {Label4, 20},      {txtModPag_ID, 21}, {txtDescr_Pag, 22},    {txtConsegna_ID, 23},
        {txtDescr_Consegna, 24},
    };
    for (const auto& [control, index] : order)
        setTabIndex(control, index);
}

void FrmDocumento::buildTotals()
{
    frTotali = frame(this, "frTotali", 255, 6380, 11295, 2500);
    setTabIndex(frTotali, 25);
    QWidget* f = frTotali;
    make<QLabel>(f, "Label5", QStringLiteral("IMPORTI NETTI AGGREGATI"), 120, 200, 2200, 255);
    make<QLabel>(f, "Label6", QStringLiteral("ALIQUOTA IVA"), 2400, 200, 1300, 255);
    make<QLabel>(f, "Label7", QStringLiteral("IVA"), 3800, 200, 1700, 255);
    make<QLabel>(f, "Label8", QStringLiteral("TOTALE"), 8400, 200, 2000, 255);
    for (int i = 0; i < documents::DocumentTotals::MaxRates; ++i) {
        const int top = 480 + i * 360;
        TxtImp << make<QLineEdit>(f, "TxtImp", {}, 120, top, 2100, 300);
        TxtAli << make<QLineEdit>(f, "TxtAli", {}, 2400, top, 1200, 300);
        TxtImpIva << make<QLineEdit>(f, "TxtImpIva", {}, 3800, top, 1800, 300);
    }
    make<QLabel>(f, "Label26", QStringLiteral("Imp. non imponibile ="), 6000, 510, 2300, 255);
    txtTotImpEsente = make<QLineEdit>(f, "txtTotImpEsente", {}, 8400, 480, 2000, 300);
    make<QLabel>(f, "Label9", QStringLiteral("Imponibile ="), 6000, 870, 2300, 255);
    TxtTotImp = make<QLineEdit>(f, "TxtTotImp", {}, 8400, 840, 2000, 300);
    make<QLabel>(f, "Label10", QStringLiteral("IVA ="), 6000, 1230, 2300, 255);
    txtTotIVA = make<QLineEdit>(f, "txtTotIVA", {}, 8400, 1200, 2000, 300);
    make<QLabel>(f, "Label11", QStringLiteral("TOTALE ="), 6000, 1710, 2300, 255);
    TxtTotale = make<QLineEdit>(f, "TxtTotale", {}, 8400, 1680, 2000, 300);
    for (QLineEdit* box : f->findChildren<QLineEdit*>())
        box->setAlignment(Qt::AlignRight);
}

documents::TransportFrame& FrmDocumento::transport()
{
    if (!transport_) {
        transport_ = std::make_unique<documents::TransportFrame>(this);
        // Built, the frame shows what the window holds: no change of the document.
        transport_->showCarrier(CreaStringaAnag(documents::PartyKind::Carrier));
        transport_->show(tipoDoc_ == QLatin1String("B"));
        connectTransport();
        // Built last, the recipient's frame ends the window's Tab order,
        // which goes on from there to the holder's frame, as the frames stand.
        buildRecipient();
    }
    return *transport_;
}

// The transport frame's controls tell the window of their changes as the
// window's own controls do.
void FrmDocumento::connectTransport()
{
    documents::TransportFrame& t = *transport_;
    const auto changed = [this] { modificato_ = true; };
    for (QLineEdit* box : {t.txtV_Ragione_Sociale, t.txtD_Aspetto, t.txtD_Colli, t.txtD_Peso, t.txtD_Annotazioni})
        connect(box, &QLineEdit::textChanged, this, changed);
    for (int i = 0; i < t.optD_Mezzo.size(); ++i)
        connect(t.optD_Mezzo[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                mezzoClicked(i);
        });
    for (QRadioButton* option : t.optD_Porto)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                modificato_ = true;
        });
    for (widgets::DatePicker* picker : {t.dtpD_Data_Trasporto, t.dtpD_Data_Ritiro})
        connect(picker, &widgets::DatePicker::change, this, [this, picker] { transportDateChanged(picker); });
    for (widgets::UpDown* upDown : {t.udD_Colli, t.udD_Peso}) {
        const auto moveFocus = [this, upDown] {
            ModGenerale::DrawFrameOn(transport_->frBolle, transport_->frBolle, 1, this);
            long tabIndex = upDown->property("TabIndex").toInt();
            QWidget* inside = transport_->frAspetto;
            ModDocumenti::SpostaFocus(tabIndex, this, inside);
        };
        connect(upDown, &widgets::UpDown::upClick, this, moveFocus);
        connect(upDown, &widgets::UpDown::downClick, this, moveFocus);
    }
    connect(t.txtV_Alias, &QLineEdit::textChanged, this, [this] { codeChanged(documents::PartyKind::Carrier); });
    watch(t.frBolle);
    for (QWidget* control : core::controlsOf(t.frBolle))
        watch(control);
}

void FrmDocumento::connectEvents()
{
    const auto changed = [this] { modificato_ = true; };
    for (QLineEdit* box : {txtLuogo_emiss, TxtRiferimento, TxtTotale})
        connect(box, &QLineEdit::textChanged, this, changed);
    connect(cckSospesa, &QCheckBox::toggled, this, changed);
    connect(cckBloccata, &QCheckBox::toggled, this, [this] { lockBoxClicked(); });
    connect(DTPdata_fatt, &widgets::DatePicker::change, this, [this] {
        // A date ticked on a picker that had none shows itself.
        if (!ModGenerale::IsBlank(DTPdata_fatt->value()))
            DTPdata_fatt->setCustomFormat(QStringLiteral("dd/MM/yyyy"));
        modificato_ = true;
    });
    connect(txtModPag_ID, &QLineEdit::textChanged, this, [this] { termChanged(txtModPag_ID, txtDescr_Pag, false); });
    connect(txtConsegna_ID, &QLineEdit::textChanged, this,
            [this] { termChanged(txtConsegna_ID, txtDescr_Consegna, true); });
    connect(txtAlias, &QLineEdit::textChanged, this, [this] { codeChanged(documents::PartyKind::Holder); });
    // The recipient's and the carrier's code boxes come with the transport
    // frame (buildRecipient, connectTransport).
    for (const QString& kind : {documents::PartyKind::Holder, documents::PartyKind::Recipient,
                                documents::PartyKind::Carrier}) {
        const PartyControls c = controlsOf(kind);
        connect(c.id, &QLineEdit::textChanged, this, [this, kind] { idChanged(kind); });
    }
    // The grid's cells take its focus: the lines' commands follow them.
    connect(dbgDoc, &widgets::FlexGrid::gotFocus, this, [this] {
        ModGenerale::DrawFrameOn(FrDettaglio, FrDettaglio, 1, this);
        ImpostaMenuDett(true);
    });
    connect(dbgDoc, &widgets::FlexGrid::lostFocus, this, [this] { ImpostaMenuDett(false); });
    connect(dbgDoc, &widgets::FlexGrid::dblClick, this, [this] { gridDoubleClicked(); });
    connect(dbgDoc, &widgets::FlexGrid::keyPress, this, [this](int keyAscii) {
        if (keyAscii == 13)
            gridEnter();
    });
    connect(dbgDoc, &widgets::FlexGrid::mouseUp, this, [this](int button, int, int x, int y) {
        if (button == 2 && dbgDoc->mouseRow() >= 1) {
            dbgDoc->setRow(dbgDoc->mouseRow());
            dbgDoc->setCol(0);
            dbgDoc->setColSel(dbgDoc->cols() - 1);
        }
        ApriMenuDett(button, x, y);
    });
    connect(StatusBar1, &widgets::StatusBar::PanelDblClick, this,
            [this](widgets::Panel& panel) { statusPanelDoubleClicked(panel); });
    for (QWidget* control : core::controlsOf(this))
        watch(control);
    watch(dbgDoc);
}

void FrmDocumento::watch(QWidget* control)
{
    control->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Properties and loading

void FrmDocumento::setTipoDoc(const QString& tipo)
{
    tipoDoc_ = tipo;
    if (tipo == QLatin1String("B"))
        transport();
    else if (transport_)
        transport_->show(false);
    resize(width(), widgets::twips(tipo == QLatin1String("B") ? HeightTransport : HeightOthers));
    ImpostaCampi();
    ModGenerale::CtrlEnabledText(this);
}

void FrmDocumento::setContoDoc(const QString& conto)
{
    contoDoc_ = conto;
    txtConto_ID->setText(conto);
}

void FrmDocumento::setIDdoc(long fattId)
{
    idDoc_ = fattId;
    CaricaDati();
}

// A document that cannot be shown whole offers no save: what the window
// shows then is not the stored row.
void FrmDocumento::CaricaDati()
{
    load_.run(QStringLiteral("FrmDocumento_CaricaDati"), modificato_, [&] {
        ado::Recordset rs = core::queryBound(QStringLiteral("SELECT* FROM FATTURE F WHERE FATT_ID=?"), {vb::Variant(idDoc_)},
                                             ado::adLockOptimistic);
        QString caption = ModDocumenti::DecodeTipoDoc(tipoDoc_) + QStringLiteral(" conto ") + contoDoc_;
        if (rs.eof()) {
            setWindowTitle(caption + QStringLiteral(" nuovo"));
            ado::Recordset letterhead;
            ModDocumenti::ApriQuery(letterhead, QStringLiteral("SELECT* FROM INTESTAZIONE"));
            ModDocumenti::CaricaLogo(letterhead, QStringLiteral("logo_id"), Image1);
            letterhead.close();
            ImpostaPanels();
            txtLuogo_emiss->setText(ModGlobali::STM_COMUNE);
            // The newest date of any document of this type and account, trash included.
            const vb::Variant newest = core::valueBound(
                QStringLiteral("SELECT TOP 1 DATA_FATT FROM FATTURE WHERE TIPO=? AND CONTO_ID=? ORDER BY DATA_FATT DESC"),
                {tipoDoc_, contoDoc_});
            ModGenerale::ImpostaDTPicker(DTPdata_fatt, ModGenerale::IsBlank(newest) ? vb::Date() : newest.toDate());
        } else {
            setWindowTitle(caption + QStringLiteral(" numero ") + textOf(rs, "FATT_NUM") + QStringLiteral(" del ")
                           + vb::CStr(rs.fields(QStringLiteral("DATA_FATT")).value()));
            load_.step(QStringLiteral("FrmDocumento_ImpostaCampiDoc"), [&] { ImpostaCampiDoc(rs); });
        }
        rsDett_ = core::queryBound(QStringLiteral("SELECT* FROM DETT_FATTURE D WHERE FATT_ID=? ORDER BY NRIGA"),
                                   {vb::Variant(idDoc_)}, ado::adLockBatchOptimistic);
        ImpostaCampiDett(rsDett_);
        rs.close();
        if (ModGlobali::LivelloUtente == 1)
            enterViewOnlyMode();
        modificato_ = false;
    });
    // Its open line editor follows the document as shown now (its number, a
    // new account); the line being edited stays in it, and its save goes
    // into the set just loaded.
    documents::documentShownAgain(this, idDoc_);
}

void FrmDocumento::ImpostaCampiDoc(ado::Recordset& rs)
{
    ModDocumenti::CaricaLogo(rs, QStringLiteral("logo_id"), Image1);
    eventiAttivi_ = false;
    SalvaTypeAnag(rs, documents::PartyKind::Holder, true);
    txtAna_ID->setText(QString::number(holder_.ANA_ID));
    txtAlias->setText(holder_.ALIAS);
    showPartyCaption(documents::PartyKind::Holder);
    eventiAttivi_ = true;

    txtFatt_Num->setText(textOf(rs, "FATT_NUM"));
    txtConto_ID->setText(textOf(rs, "CONTO_ID"));
    const vb::Variant date = rs.fields(QStringLiteral("DATA_FATT")).value();
    if (ModGenerale::IsBlank(date)) {
        ModGenerale::ImpostaDTPicker(DTPdata_fatt, vb::Date());
    } else {
        core::showStoredDate(DTPdata_fatt, date.toDate());
        ModGenerale::SetDTPicker(DTPdata_fatt, true, false, false);
    }
    txtLuogo_emiss->setText(textOf(rs, "LUOGO_EMISS"));
    cckSospesa->setChecked(rs.fields(QStringLiteral("SOSPESA")).value().toBool());
    lockSeen_ = rs.fields(QStringLiteral("BLOCCATA")).value().toBool();
    cckBloccata->setChecked(lockSeen_);
    TxtRiferimento->setText(textOf(rs, "RIFERIMENTO"));
    txtModPag_ID->setText(textOf(rs, "MODPAG_ID"));
    txtDescr_Pag->setText(textOf(rs, "DESCR_PAG"));
    if (tipoDoc_ == QLatin1String("O")) {
        txtConsegna_ID->setText(textOf(rs, "CONSEGNA_ID"));
        txtDescr_Consegna->setText(textOf(rs, "DESCR_CONSEGNA"));
    }
    if (tipoDoc_ == QLatin1String("B")) {
        eventiAttivi_ = false;
        SalvaTypeAnag(rs, documents::PartyKind::Recipient, true);
        txtD_Ana_ID->setText(QString::number(recipient_.ANA_ID));
        txtD_Alias->setText(recipient_.ALIAS);
        showPartyCaption(documents::PartyKind::Recipient);
        eventiAttivi_ = true;
        TxtRiferimento->setText(textOf(rs, "D_CAUSALE"));
        transport().load(rs);
        eventiAttivi_ = false;
        SalvaTypeAnag(rs, documents::PartyKind::Carrier, true);
        txtV_Ana_ID->setText(QString::number(carrier_.ANA_ID));
        transport_->txtV_Alias->setText(carrier_.ALIAS);
        showPartyCaption(documents::PartyKind::Carrier);
        eventiAttivi_ = true;
    }
    ImpostaPanels();
}

// ---------------------------------------------------------------------------
// Layout by type

void FrmDocumento::ImpostaCampi()
{
    guarded(QStringLiteral("FrmDocumento_ImpostaCampi"), [&] {
        for (QLineEdit* box : {txtFatt_Num, txtConto_ID, txtDescr_Pag})
            box->setReadOnly(true);
        if (transport_)
            transport_->lockCarrierName();
        widgets::Look::showFiguresOnly(frTotali);
        if (txtOperazione->text() == QLatin1String("ins"))
            DTPdata_fatt->setValue(vb::Variant(vb::Today()));
        for (int i = 0; i < documents::DocumentTotals::MaxRates; ++i) {
            TxtImp[i]->setText(amount(0));
            TxtImpIva[i]->setText(amount(0));
            TxtAli[i]->setText(QStringLiteral("---"));
        }
        for (QLineEdit* box : {txtTotImpEsente, TxtTotImp, txtTotIVA, TxtTotale})
            box->setText(amount(0));
        const bool transportDocument = tipoDoc_ == QLatin1String("B");
        const bool order = tipoDoc_ == QLatin1String("O");
        // The recipient's frame takes the logo's place on a transport
        // document: the picture would lie over its code and address.
        Image1->setVisible(!transportDocument);
        if (transportDocument) {
            frTotali->setVisible(false);
            transport().show(true);
            Label3->setText(QStringLiteral("Causale"));
            frDestinatario->setVisible(true);
            lblCessionario->setText(QStringLiteral("Cessionario"));
            if (txtOperazione->text() != QLatin1String("mod"))
                transport_->setNewDefaults();
        }
        for (QWidget* control : std::initializer_list<QWidget*>{Label28, txtConsegna_ID, txtDescr_Consegna})
            control->setVisible(order);
        const int headerHeight = order ? 1620 : 1260;
        const int gridTop = order ? 3855 : 3495;
        const int gridHeight = order ? 2570 : transportDocument ? 2930 : 2830;
        core::place(frNumeroDoc, 255, 2175, 11295, headerHeight);
        core::place(FrDettaglio, 255, gridTop, 11295, gridHeight);
        core::place(dbgDoc, 120, 200, 11055, gridHeight - 260);
        core::place(frTotali, 255, gridTop + gridHeight + 55, 11295, 2500);
        const int height = transportDocument ? HeightTransport : HeightOthers;
        core::place(StatusBar1, 0, height - 700, WindowWidth, 300);
    });
}

void FrmDocumento::mezzoClicked(int index)
{
    transport_->showMeans(index);
    modificato_ = true;
}

void FrmDocumento::transportDateChanged(widgets::DatePicker* picker)
{
    ModGenerale::SetDTPicker(picker, false, ModGenerale::IsBlank(picker->value()), true);
    modificato_ = true;
}

// ---------------------------------------------------------------------------
// Parties

documents::TypeAnag& FrmDocumento::partyOf(const QString& kind)
{
    if (kind == documents::PartyKind::Recipient)
        return recipient_;
    if (kind == documents::PartyKind::Carrier)
        return carrier_;
    return holder_;
}

const documents::TypeAnag& FrmDocumento::partyOf(const QString& kind) const
{
    return const_cast<FrmDocumento*>(this)->partyOf(kind);
}

FrmDocumento::PartyControls FrmDocumento::controlsOf(const QString& kind) const
{
    if (kind == documents::PartyKind::Recipient)
        return {txtD_Alias, txtD_Ana_ID, frDestinatario, ModDocumenti::IndirizzoDestinazione};
    if (kind == documents::PartyKind::Carrier)
        return {transport_ ? transport_->txtV_Alias : nullptr, txtV_Ana_ID, transport_ ? transport_->frBolle : nullptr,
                ModDocumenti::IndirizzoVettore};
    return {txtAlias, txtAna_ID, frCessionario, ModDocumenti::IndirizzoFatturazione};
}

// The kind whose code box is the window's active control; a null text when none is.
QString FrmDocumento::kindOfActiveControl() const
{
    const QWidget* active = focusWidget();
    for (const QString& kind : {documents::PartyKind::Holder, documents::PartyKind::Recipient,
                                documents::PartyKind::Carrier})
        if (active && active == controlsOf(kind).code)
            return kind.isNull() ? QStringLiteral("") : kind;
    return {};
}

bool FrmDocumento::isPartyCode(const QWidget* control) const
{
    return control && (control == txtAlias || control == txtD_Alias || control == controlsOf(documents::PartyKind::Carrier).code);
}

void FrmDocumento::SalvaTypeAnag(ado::Recordset& rs, const QString& kind, bool usePrefix)
{
    documents::readParty(partyOf(kind), rs, usePrefix ? kind : QString());
}

QString FrmDocumento::CreaStringaAnag(const QString& kind) const
{
    return documents::partyCaption(partyOf(kind));
}

void FrmDocumento::CancellaTypeAnag(const QString& kind)
{
    partyOf(kind) = documents::TypeAnag{};
}

void FrmDocumento::SalvaAnag(ado::Recordset& rs, const QString& prefix) const
{
    documents::writeParty(partyOf(prefix), rs, prefix);
}

void FrmDocumento::showPartyCaption(const QString& kind)
{
    const QString caption = CreaStringaAnag(kind);
    if (kind == documents::PartyKind::Carrier) {
        // A window without the transport frame shows its carrier when it builds it.
        if (transport_)
            transport_->showCarrier(caption);
        return;
    }
    // Only a transport document, which has the recipient's frame, shows its recipient.
    if (QLabel* label = kind == documents::PartyKind::Recipient ? lblDestinatario : LblIntestazione)
        label->setText(caption);
    modificato_ = true;
}

void FrmDocumento::codeChanged(const QString& kind)
{
    if (kind == documents::PartyKind::Holder && !eventiAttivi_)
        return;
    const PartyControls c = controlsOf(kind);
    if (!c.code->text().isEmpty()) {
        // A failing look-up is reported and counts as no match.
        std::optional<long> anaId;
        guarded(QStringLiteral("FrmDocumento_%1_Change").arg(c.code->objectName()),
                [&] { anaId = documents::partyIdOfCode(c.code->text()); });
        c.id->setText(anaId ? QString::number(*anaId) : QString());
    } else {
        CancellaTypeAnag(kind);
        c.id->setText(QString::number(partyOf(kind).ANA_ID));
        showPartyCaption(kind);
    }
    modificato_ = true;
}

void FrmDocumento::idChanged(const QString& kind)
{
    if (!eventiAttivi_)
        return;
    const QString routine = QStringLiteral("FrmDocumento_txt%1Ana_ID_Change").arg(kind);
    guarded(routine, [&] {
        const PartyControls c = controlsOf(kind);
        documents::TypeAnag& party = partyOf(kind);
        if (kind != documents::PartyKind::Holder && tipoDoc_ != QLatin1String("B")) {
            c.id->setText(QString::number(party.ANA_ID));
            return;
        }
        if (!c.id->value()) {
            c.id->setText(QStringLiteral("0"));
            return;
        }
        const long id = c.id->wholeValue();
        if (id < 1) {
            CancellaTypeAnag(kind);
            c.id->setText(QString::number(party.ANA_ID));
            showPartyCaption(kind);
            return;
        }
        const std::optional<documents::TypeAnag> found = documents::partyWithAddress(id, c.addressKind);
        if (!found) {
            // A party deleted since it was listed: the document keeps its
            // own copy, and its boxes show it again.
            const QSignalBlocker codeBlocker(c.code);
            const QSignalBlocker idBlocker(c.id);
            c.code->setText(party.ALIAS);
            c.id->setText(QString::number(party.ANA_ID));
            documentwindows::tellPartyGone();
            return;
        }
        party = *found;
        c.code->setText(party.ALIAS);
        showPartyCaption(kind);
        if (c.id->wholeValue() != party.ANA_ID)
            c.id->setText(QString::number(party.ANA_ID));
        if (tipoDoc_ != QLatin1String("B") || kind == documents::PartyKind::Carrier || party.ANA_ID < 1)
            return;
        core::NumberBox* other = kind == documents::PartyKind::Holder ? txtD_Ana_ID : txtAna_ID;
        if (other->wholeValue() < 1)
            other->setText(c.id->text());
    });
}

void FrmDocumento::codeLeft(const QString& kind)
{
    const PartyControls c = controlsOf(kind);
    ModGenerale::AttivaCampo(c.code, false);
    if (c.id->text() == QLatin1String("0") && !c.code->text().isEmpty())
        c.code->clear();
}

void FrmDocumento::CambiaAnag()
{
    guarded(QStringLiteral("FrmDocumento_CambiaAnag"), [&] {
        const QString kind = kindOfActiveControl();
        if (kind.isNull())
            return;
        QString category = kind;
        if (kind == documents::PartyKind::Holder)
            category = tipoDoc_ == QLatin1String("O") ? QStringLiteral("F_") : QString();
        requestRegistry(category);
    });
}

void FrmDocumento::InserisciAnag(long anaId)
{
    guarded(QStringLiteral("FrmDocumento_InserisciAnag"), [&] {
        if (refuseLocked())
            return;
        const QString kind = kindOfActiveControl();
        if (!kind.isNull()) {
            QLineEdit* id = controlsOf(kind).id;
            if (!id->isReadOnly())
                id->setText(QString::number(anaId));
        }
        if (ModGlobali::MODPAG_CLIENTE)
            if (const std::optional<QString> terms = documents::partyPaymentTerms(anaId))
                txtModPag_ID->setText(*terms);
    });
}

void FrmDocumento::CambiaRec()
{
    guarded(QStringLiteral("FrmDocumento_CambiaRec"), [&] {
        if (refuseLocked())
            return;
        const QString kind = kindOfActiveControl();
        if (kind.isNull()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare il recapito che si vuole cambiare."));
            return;
        }
        const long id = controlsOf(kind).id->wholeValue();
        if (id == 0) {
            documentwindows::tellNoParty();
            return;
        }
        if (!documents::partyExists(id)) {
            documentwindows::tellPartyGone();
            return;
        }
        // The address picked goes to the party the user asked it for, where
        // the focus may have moved while the picker was open.
        addressFor_ = kind;
        const auto asked = qScopeGuard([this] { addressFor_ = QString(); });
        requestAddresses(id);
    });
}

void FrmDocumento::InserisciIndirizzo(long recId)
{
    guarded(QStringLiteral("FrmDocumento_InserisciIndirizzo"), [&] {
        const QString kind = addressFor_.isNull() ? kindOfActiveControl() : addressFor_;
        if (kind.isNull())
            throw vb::Error(DataNotFound, QStringLiteral("Impossibile trovare il valore dati"), QStringLiteral("SomeClass"));
        ado::Recordset rs = documents::addressRow(recId);
        SalvaTypeAnag(rs, kind, false);
        showPartyCaption(kind);
        rs.close();
    });
}

// ---------------------------------------------------------------------------
// Payment and delivery terms

void FrmDocumento::termChanged(QLineEdit* idBox, QLineEdit* descriptionBox, bool delivery)
{
    // A code its rule refuses looks nothing up: the save refuses it.
    const core::NumberReading code = core::asNumberBox(idBox)->reading();
    if (code.blank)
        descriptionBox->clear();
    else if (code.value) {
        const long id = long(*code.value);
        descriptionBox->setText(delivery ? ModDocumenti::DecodeConsegnaID(id) : ModDocumenti::DecodePagID(id));
    }
    modificato_ = true;
}

void FrmDocumento::InserisciModPag(long id)
{
    guarded(QStringLiteral("FrmDocumento_InserisciModPag"), [&] {
        if (!refuseLocked() && !txtModPag_ID->isReadOnly())
            txtModPag_ID->setText(QString::number(id));
    });
}

void FrmDocumento::InserisciConsegna(long id)
{
    guarded(QStringLiteral("FrmDocumento_InserisciConsegna"), [&] {
        if (!refuseLocked() && !txtConsegna_ID->isReadOnly())
            txtConsegna_ID->setText(QString::number(id));
    });
}

void FrmDocumento::ApplicaModPag()
{
    guarded(QStringLiteral("FrmDocumento_ApplicaModPag"), [&] {
        const long holderId = txtAna_ID->wholeValue();
        if (holderId == 0) {
            documentwindows::tellNoParty();
            return;
        }
        if (refuseLocked())
            return;
        const std::optional<QString> terms = documents::partyPaymentTerms(holderId);
        if (!terms) {
            documentwindows::tellPartyGone();
            return;
        }
        txtModPag_ID->setText(*terms);
    });
}

// ---------------------------------------------------------------------------
// Lock box

bool FrmDocumento::documentLocked() const
{
    return cckBloccata->isChecked();
}

// A locked document refuses a change: the message, and the menus set again.
bool FrmDocumento::refuseLocked()
{
    if (!documentwindows::refuseLocked(documentLocked()))
        return false;
    requestMenuState();
    return true;
}

void FrmDocumento::lockBoxClicked()
{
    if (!eventiAttivi_) {
        modificato_ = true;
        return;
    }
    guarded(QStringLiteral("FrmDocumento_cckBloccata_Click"), [&] {
        const auto tickAgain = [this] {
            eventiAttivi_ = false;
            cckBloccata->setChecked(true);
            eventiAttivi_ = true;
        };
        if (cckBloccata->isChecked()) {
            ModGlobali::OperazioneCorrente = QStringLiteral("vis");
            ModDocumenti::ImpostaText(this, false);
            ModGenerale::CtrlEnabledText(this);
            cckBloccata->setEnabled(true);
            modificato_ = true;
            return;
        }
        // Ticked again with the events off, the box marks the document as
        // changed.
        if (!unlockAgreed()) {
            tickAgain();
            return;
        }
        enterEditMode();
        modificato_ = true;
    });
}

void FrmDocumento::enterEditMode()
{
    ModGlobali::OperazioneCorrente = QStringLiteral("mod");
    ModDocumenti::ImpostaText(this, false);
    for (QLineEdit* box : {txtFatt_Num, txtConto_ID, txtDescr_Pag, txtDescr_Consegna})
        box->setReadOnly(true);
    if (transport_)
        transport_->lockCarrierName();
    ModGenerale::CtrlEnabledText(this);
    cckBloccata->setEnabled(true);
}

void FrmDocumento::enterViewOnlyMode()
{
    ModGlobali::OperazioneCorrente = QStringLiteral("vis");
    ModDocumenti::ImpostaText(this, true);
    ModGenerale::CtrlEnabledText(this);
    // Laying the window out again empties the total boxes: the totals of
    // the lines are shown at every level.
    CalcolaTotali();
}

void FrmDocumento::enterModeOfLevel()
{
    if (ModGlobali::LivelloUtente == 1)
        enterViewOnlyMode();
    else if (!documentLocked())
        enterEditMode();
}

bool FrmDocumento::unlockAgreed()
{
    if (ModGlobali::LivelloUtente == 1) {
        ModDocumenti::MsgErrore(QStringLiteral("Autorizzazione negata."));
        return false;
    }
    // Payments that cannot be read keep the lock (the failure is reported).
    bool pagati = true;
    if (!guarded(QStringLiteral("FrmDocumento_cckBloccata_Click"),
                 [&] { pagati = ModDocumenti::ControllaPagamenti(idDoc_, QStringLiteral("E"), true); }))
        return false;
    return !pagati
        || ModDocumenti::YesNO(QStringLiteral("Il documento è bloccato perchè ci sono")
                               + QStringLiteral(" pagamenti effettuati. Sbloccare il documento?"))
               == Yes;
}

bool FrmDocumento::lockedMeanwhileAgreed()
{
    lockSeen_ = true;
    if (unlockAgreed())
        return true;
    // Ticked with the events on, the box puts the window in view mode, as a
    // load of a locked document does; the panels show the stored payment
    // state that locked it.
    cckBloccata->setChecked(true);
    ImpostaPanels();
    return false;
}

// ---------------------------------------------------------------------------
// Lines grid and totals

void FrmDocumento::ImpostaCampiDett(documents::LineSet& rs)
{
    guarded(QStringLiteral("FrmDocumento_ImpostaCampiDett"), [&] {
        const int remembered = dbgDoc->row();
        // One repaint for the whole refill, not one per row.
        const widgets::RedrawPaused redrawPaused(dbgDoc);
        ScaricaDati();
        dbgDoc->setRow(0);
        documents::setLineGridBackground(dbgDoc);
        const bool doubleHeader = firstRefill_;
        firstRefill_ = false;
        CaricaIntestazione();
        if (doubleHeader)
            dbgDoc->setRowHeight(0, dbgDoc->rowHeight(0) * 2);
        if (rs.recordCount() < 1) {
            dbgDoc->addItem(documents::NoLinesRow);
        } else {
            rs.moveFirst();
            dbgDoc->addRows(documents::lineRows(rs, documents::BlankCells::Empty));
            SetHeightRow();
            dbgDoc->setCol(0);
            const int last = dbgDoc->rows() - 1;
            if (operazioneDett_ == QLatin1String("ins"))
                dbgDoc->setRow(last);
            else
                dbgDoc->setRow(remembered >= 1 && remembered <= last ? remembered : 1);
            if (dbgDoc->row() < dbgDoc->topRow())
                dbgDoc->setTopRow(dbgDoc->row());
        }
        dbgDoc->setColSel(dbgDoc->cols() - 1);
        documents::stripeLineGrid(dbgDoc);
        CalcolaTotali();
        modificato_ = true;
        operazioneDett_ = QStringLiteral("vis");
    });
}

void FrmDocumento::ScaricaDati()
{
    documents::emptyLineGrid(dbgDoc);
}

void FrmDocumento::SetHeightRow()
{
    documents::fitLineRows(dbgDoc);
}

void FrmDocumento::CaricaIntestazione()
{
    documents::loadLineGridHeadings(dbgDoc);
}

bool FrmDocumento::focusNelleRighe() const
{
    const QWidget* focus = focusWidget();
    return focus && (focus == dbgDoc || dbgDoc->isAncestorOf(focus));
}

QString FrmDocumento::rigaSelezionata() const
{
    const int row = dbgDoc->row();
    return row >= 1 && row < dbgDoc->rows() ? dbgDoc->textMatrix(row, 1) : QString();
}

void FrmDocumento::EliminaDett()
{
    guarded(QStringLiteral("FrmDocumento_EliminaDett"), [&] {
        const QString nriga = rigaSelezionata();
        if (nriga.isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare una riga di dettaglio"));
            return;
        }
        rsDett_.moveFirst();
        rsDett_.find(QStringLiteral("NRIGA=") + QString::number(vb::CLng(vb::Variant(nriga))));
        if (rsDett_.eof()) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile eliminare la riga di dettaglio selezionata."));
            return;
        }
        QWidget* editor = documents::openLineEditorOf(this);
        if (editor && windowmembers::as<documents::LineEditor>(editor).Nriga() == vb::CLng(vb::Variant(nriga))) {
            ModDocumenti::MsgErrore(QStringLiteral("La riga di dettaglio risulta in modifica. Impossibile eliminarla"));
            ModDocumenti::AttivaForm(editor->windowTitle());
            return;
        }
        rsDett_.deleteRecord();
        rsDett_.setSort(QStringLiteral("NRIGA"));
        rsDett_.moveFirst();
        ImpostaCampiDett(rsDett_);
    });
}

bool FrmDocumento::ChiudiFormsDett()
{
    while (QWidget* editor = documents::openLineEditorOf(this)) {
        if (!childwindows::close(editor))
            return false;
        // An editor that accepted its closing has left the list of windows.
        if (documents::openLineEditorOf(this) == editor)
            return false;
    }
    return true;
}

void FrmDocumento::CalcolaTotali()
{
    guarded(QStringLiteral("FrmDocumento_CalcolaTotali"), [&] {
        // The boxes are written once: with the totals, with zeros when they
        // cannot be worked out, or left empty when no amount holds them.
        const auto showNone = [this](const QString& totalsText) {
            for (int i = 0; i < documents::DocumentTotals::MaxRates; ++i) {
                TxtAli[i]->setText(QStringLiteral("---"));
                TxtImp[i]->setText(amount(0));
                TxtImpIva[i]->setText(amount(0));
            }
            for (QLineEdit* box : {txtTotImpEsente, TxtTotImp, txtTotIVA, TxtTotale})
                box->setText(totalsText);
        };
        std::optional<documents::DocumentTotals> inRange;
        try {
            inRange = documents::totalsInRange(rsDett_);
        } catch (...) {
            showNone(amount(0));
            throw;
        }
        if (!inRange) {
            // The save says the total is too high.
            showNone(QString());
            return;
        }
        const documents::DocumentTotals& totals = *inRange;
        for (int i = 0; i < documents::DocumentTotals::MaxRates; ++i) {
            TxtAli[i]->setText(totals.rows[std::size_t(i)].rate);
            TxtImp[i]->setText(core::amountText(totals.rows[std::size_t(i)].amount));
            TxtImpIva[i]->setText(core::amountText(totals.rows[std::size_t(i)].vat));
        }
        txtTotImpEsente->setText(core::amountText(totals.exempt));
        TxtTotImp->setText(core::amountText(totals.taxable));
        txtTotIVA->setText(core::amountText(totals.vat));
        TxtTotale->setText(core::amountText(totals.total()));
    });
}

// ---------------------------------------------------------------------------
// Saving

void FrmDocumento::Salva()
{
    guarded(QStringLiteral("FrmDocumento_Salva"), [&] { saveDocument(); });
}

bool FrmDocumento::SalvaDocumento()
{
    bool saved = false;
    guarded(QStringLiteral("FrmDocumento_Salva"), [&] { saved = saveDocument(); });
    return saved;
}

// The document as its boxes hold it, for the save.
documents::DocumentRecord FrmDocumento::documentRecord() const
{
    documents::DocumentRecord d;
    d.mode = txtOperazione->text() == QLatin1String("ins") ? documents::SaveMode::Insert : documents::SaveMode::Modify;
    d.fattId = idDoc_;
    d.tipo = tipoDoc_;
    d.conto = contoDoc_;
    d.date = DTPdata_fatt->value();
    d.holder = holder_;
    d.luogoEmiss = txtLuogo_emiss->text();
    d.sospesa = cckSospesa->isChecked();
    d.bloccata = cckBloccata->isChecked();
    d.lockSeen = lockSeen_;
    d.riferimento = TxtRiferimento->text();
    d.modPagId = txtModPag_ID->text();
    d.descrPag = txtDescr_Pag->text();
    d.consegnaId = txtConsegna_ID->text();
    d.descrConsegna = txtDescr_Consegna->text();
    if (tipoDoc_ != QLatin1String("B"))
        return d;
    documents::TransportRecord& t = d.transport;
    t.recipient = recipient_;
    t.carrier = carrier_;
    if (transport_)
        transport_->fill(t);
    return d;
}

// The year of the document's date has counters, or gets them when the user
// agrees; these rows stay whatever the save does next.
bool FrmDocumento::yearReady(long anno)
{
    if (documents::yearExists(anno))
        return true;
    const QString number = txtFatt_Num->text();
    const long start = number.isEmpty() ? 1 : vb::CLng(vb::Variant(number)) + 1;
    const QString question = QStringLiteral("L'anno della data del documento scelta non esiste. Crearlo?") + vb::vbCrLf
        + QStringLiteral("ATTENZIONE:") + vb::vbCrLf + QStringLiteral("La numerazione dei documenti inizierà da ")
        + QString::number(start) + QLatin1Char('.');
    if (ModDocumenti::YesNO(question) != Yes)
        return false;
    documents::createYear(anno, tipoDoc_, number.isEmpty() ? 0 : start);
    return true;
}

// A credit note being changed whose refund instalments exist: the user
// chooses whether they take the note's new total; false when the save
// should not go on.
bool FrmDocumento::refundAgreed(documents::DocumentRecord& document)
{
    if (tipoDoc_ != QLatin1String("N") || document.mode != documents::SaveMode::Modify)
        return true;
    const documents::RefundInstalments refund = documents::refundInstalmentsOf(idDoc_);
    if (!refund.exist)
        return true;
    QString question = QStringLiteral("Esistono delle scadenze riferite alla nota di credito modificata. "
                                      "Modificare l'importo del rimborso?");
    if (refund.paid)
        question += vb::vbCrLf + QStringLiteral(" ATTENZIONE: la scadenza risulta pagata!");
    if (ModDocumenti::YesNO(question) != Yes)
        return false;
    document.updateRefund = true;
    return true;
}

bool FrmDocumento::saveDocument()
{
    // A document the window could not show whole is not written over its row.
    if (!load_.whole())
        return false;
    // Asked first: a user who may not change data is asked nothing else.
    if (!levelgate::allowChange())
        return false;
    // A code its box refuses is kept as typed and stops the save.
    if (core::refuseNumbers({txtModPag_ID, tipoDoc_ == QLatin1String("O") ? txtConsegna_ID : nullptr},
                            documents::saveTitle()))
        return false;
    documents::DocumentRecord document = documentRecord();
    const auto refused = [](const documents::Refusal& refusal) {
        ModDocumenti::MsgErrore(refusal.text, refusal.title);
        return false;
    };
    if (const std::optional<documents::Refusal> refusal = documents::refusalBeforeSave(document, rsDett_))
        return refused(*refusal);
    // A window that only shows its document saves nothing, nor creates a year.
    const QString mode = txtOperazione->text();
    if (mode != QLatin1String("ins") && mode != QLatin1String("mod"))
        return false;
    if (!yearReady(vb::Year(vb::DateValue(document.date.toDate()))) || !refundAgreed(document))
        return false;
    WaitCursor wait;
    documents::SaveOutcome outcome = documents::saveDocument(document, rsDett_);
    if (outcome.lockedMeanwhile) {
        if (!lockedMeanwhileAgreed())
            return false;
        document.lockSeen = true;
        outcome = documents::saveDocument(document, rsDett_);
    }
    if (outcome.refusal)
        return refused(*outcome.refusal);
    if (!outcome.saved)
        return false;
    showSaved(*outcome.saved);
    refreshOpenWindows(outcome.saved->alsoWritten);
    txtOperazione->setText(QStringLiteral("mod"));
    return true;
}

// The window after its save shows what the save changed: the id and number,
// the lock the payment state may have set, the payment panel. The boxes,
// the date, the parties and the lines already show what was stored.
void FrmDocumento::showSaved(const documents::SavedDocument& saved)
{
    idDoc_ = saved.fattId;
    Forms::setTag(this, windowtags::documento(idDoc_, tipoDoc_, contoDoc_));
    setWindowTitle(ModDocumenti::DecodeTipoDoc(tipoDoc_) + QStringLiteral(" conto ") + contoDoc_
                   + QStringLiteral(" numero ") + QString::number(saved.numero) + QStringLiteral(" del ")
                   + vb::CStr(vb::Variant(saved.date)));
    guarded(QStringLiteral("FrmDocumento_CaricaDati"), [&] {
        txtFatt_Num->setText(QString::number(saved.numero));
        lockSeen_ = saved.bloccata;
        cckBloccata->setChecked(saved.bloccata);
        // The links do not change with a save: only the payment panel.
        showPaymentPanel(saved.statoPag);
    });
    modificato_ = false;
    // A line editor left open across the save edits a line of the document
    // as it is now: its id and number after the first save, its caption.
    documents::documentShownAgain(this, idDoc_);
}

// ---------------------------------------------------------------------------
// Operations on the stored document

core::NewDocumentRef FrmDocumento::newDocument() const
{
    const vb::Variant date = DTPdata_fatt->value();
    const long anno = ModGenerale::IsBlank(date) ? 0 : vb::Year(vb::DateValue(date.toDate()));
    return {QStringLiteral("U"), {anno, contoDoc_}};
}

bool FrmDocumento::holds(const core::DataChange& change) const
{
    if (idDoc_ < 1)
        return change.reachesWindowOf(newDocument());
    return change.reachesWindowOf(core::DocumentRef{QStringLiteral("U"), idDoc_});
}

// The line the open line editor holds is a change of the document: asked
// first, as the document's closing asks it, so that a line the user agrees
// to save is in the document the document's own question is about.
bool FrmDocumento::settle(const core::DataChange& change)
{
    // A new document follows its account's new code with what it holds.
    if (idDoc_ < 1 && change.recodes(newDocument().conto))
        return true;
    if (QWidget* editor = documents::openLineEditorOf(this))
        if (!windowmembers::as<documents::LineEditor>(editor).settleLine())
            return false;
    return closing_.settle(change.domanda);
}

void FrmDocumento::reload(const core::DataChange& change)
{
    // A link leaves the document's lines and what the user typed as they
    // are: only its links and payment panels change.
    if (change.soloCollegamenti) {
        ImpostaPanels();
        return;
    }
    // A new document has nothing stored to show again: it takes the mode the
    // user's rights give it, with what the user typed, under its account as
    // the change left it; with its account gone it has nothing to be saved
    // under, and closes.
    if (idDoc_ < 1) {
        const QString account = documentwindows::accountAfter(change, newDocument());
        if (account.isEmpty()) {
            Annulla();
            return;
        }
        if (account != contoDoc_)
            showAccount(account);
        enterModeOfLevel();
        return;
    }
    const vb::Variant account =
        core::valueBound(QStringLiteral("SELECT CONTO_ID FROM FATTURE WHERE FATT_ID=?"), {vb::Variant(idDoc_)});
    if (account.isEmpty()) {
        Annulla();
        return;
    }
    // A document moved to another account is found again under it.
    if (!account.isNull() && account.toString() != contoDoc_) {
        contoDoc_ = account.toString();
        Forms::setTag(this, windowtags::documento(idDoc_, tipoDoc_, contoDoc_));
    }
    // Shown again as a document just opened: the lock box clear and the
    // boxes editable for a user who may change data, until the stored lock
    // and the user's level set the view mode again.
    eventiAttivi_ = false;
    cckBloccata->setChecked(false);
    eventiAttivi_ = true;
    enterModeOfLevel();
    CaricaDati();
}

// A new document filed under another account: its box, caption and tag,
// and its line editor's, name it.
void FrmDocumento::showAccount(const QString& conto)
{
    setContoDoc(conto);
    setWindowTitle(ModDocumenti::DecodeTipoDoc(tipoDoc_) + QStringLiteral(" conto ") + contoDoc_
                   + QStringLiteral(" nuovo"));
    Forms::setTag(this, windowtags::documento(idDoc_, tipoDoc_, contoDoc_));
    documents::documentShownAgain(this, idDoc_);
}

// ---------------------------------------------------------------------------
// Status panels

void FrmDocumento::ImpostaPanels()
{
    guarded(QStringLiteral("FrmDocumento_ImpostaPanels"), [&] {
        if (idDoc_ < 1) {
            widgets::Panel& payment = StatusBar1->panel(QStringLiteral("F"));
            payment.setText(QString());
            payment.setPicture({});
            StatusBar1->panel(QStringLiteral("D")).setVisible(false);
            showLinksMenuItem(false);
            return;
        }
        vb::Variant state;
        if (tipoDoc_ == QLatin1String("R") || tipoDoc_ == QLatin1String("F"))
            state = core::valueBound(QStringLiteral("SELECT TOP 1 STATO_PAG FROM FATTURE WHERE FATT_ID=?"), {idDoc_});
        showPanels(ModGenerale::IsBlank(state) ? QString() : state.toString());
    });
}

// The payment panel from the document's payment state, the links' panel
// from its links.
void FrmDocumento::showPanels(const QString& state)
{
    guarded(QStringLiteral("FrmDocumento_ImpostaPanels"), [&] {
        showPaymentPanel(state);
        widgets::Panel& links = StatusBar1->panel(QStringLiteral("D"));
        const bool linked = !ModGenerale::IsBlank(core::valueBound(
            QStringLiteral("SELECT TOP 1 DOC_ID1 FROM DOCTODOC WHERE DOC_ID1=? OR DOC_ID2=?"), {idDoc_, idDoc_}));
        if (linked) {
            links.setPicture(panelPicture(92));
            links.setVisible(true);
            links.setText(QStringLiteral("Esitono documenti collegati"));
        } else {
            links.setVisible(false);
        }
        showLinksMenuItem(linked);
    });
}

// The menus are the active window's: a window shown again behind another
// one leaves them as they are.
void FrmDocumento::showLinksMenuItem(bool linked)
{
    if (Forms::activeChild() == this)
        setMenuItem(QStringLiteral("mnuDocumentoDocumentiCollegati"), linked);
}

QPixmap FrmDocumento::panelPicture(int number)
{
    return modEnumResIcons::GetPictureRes(QStringLiteral("#%1").arg(number), 24, 16);
}

// The payment panel of invoices and receipts; a panel that already shows
// the state keeps its picture.
void FrmDocumento::showPaymentPanel(const QString& state)
{
    widgets::Panel& payment = StatusBar1->panel(QStringLiteral("F"));
    if (tipoDoc_ != QLatin1String("R") && tipoDoc_ != QLatin1String("F")) {
        payment.setText(QString());
        payment.setPicture({});
        return;
    }
    if (state == QLatin1String("S"))
        setMenuItem(QStringLiteral("mnuDocumentoPagamenti"), true);
    const auto show = [&payment](const QString& text, int picture) {
        if (payment.text() == text)
            return;
        payment.setText(text);
        payment.setPicture(panelPicture(picture));
    };
    if (state == QLatin1String("S"))
        show(QStringLiteral("Documento saldato"), 95);
    else if (state == QLatin1String("P"))
        show(QStringLiteral("Documento con pagamenti parziali"), 91);
    else
        show(QStringLiteral("Documento da saldare"), 94);
}

void FrmDocumento::statusPanelDoubleClicked(widgets::Panel& panel)
{
    const QString text = panel.text();
    if (text.isEmpty())
        return;
    if (text == StatusBar1->panel(QStringLiteral("F")).text())
        VisPag();
    else if (text == StatusBar1->panel(QStringLiteral("D")).text())
        VisDocColl();
}

// ---------------------------------------------------------------------------
// Closing

void FrmDocumento::Annulla()
{
    modificato_ = false;
    childwindows::close(this);
}

QString FrmDocumento::closingQuestion() const
{
    QString question = QStringLiteral("Salvare il");
    if (idDoc_ >= 1) {
        question += QStringLiteral(" documento in uscita conto ") + txtConto_ID->text() + QStringLiteral(" numero ")
            + txtFatt_Num->text();
        // The day the document is dated, as it is stored; a date box
        // cleared names none.
        const vb::Variant date = DTPdata_fatt->value();
        if (!ModGenerale::IsBlank(date))
            question += QStringLiteral(" del ") + vb::CStr(vb::Variant(vb::DateValue(date.toDate())));
    } else {
        question += QStringLiteral(" nuovo documento in uscita");
    }
    return question + QLatin1Char('?');
}

// The line editors close first, each with its own question, so that a line
// the user agrees to save is in the set before the document's own question
// and save. An editor that stays open (its save refused) keeps the document
// open with it: an editor never outlives its document.
void FrmDocumento::closeEvent(QCloseEvent* event)
{
    if (!ChiudiFormsDett()) {
        event->ignore();
        return;
    }
    closing_.closeEvent(event);
}

void FrmDocumento::Form_Unload()
{
    skipFailure([this] {
        rsDett_.cancelBatch();
        rsDett_.close();
    });
    if (ModGlobali::SALVA_IMPO_FORM)
        ModGenerale::SaveSettingsForm(this);
    Forms::remove(this);
    requestMenuStateAfterClose();
}

void FrmDocumento::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!followingActivations_) {
        followingActivations_ = true;
        childwindows::followActivation(this, [this] { Form_Activate(); });
    }
}

// Each time the window becomes the active child: the menus for it and its
// lines, and the holder's caption for its type.
void FrmDocumento::Form_Activate()
{
    requestMenuState();
    lblCessionario->setText(tipoDoc_ == QLatin1String("B")   ? QStringLiteral("Cessionario")
                            : tipoDoc_ == QLatin1String("O") ? QStringLiteral("Fornitore")
                                                             : QStringLiteral("Cliente"));
}

// ---------------------------------------------------------------------------
// Focus and keys

bool FrmDocumento::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        focusGained(control);
        break;
    case QEvent::FocusOut:
        focusLost(control);
        break;
    case QEvent::KeyPress:
        if (keyPressed(control, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease:
        keyReleased(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
        // Taken here, so that the frame around a label does not move the focus again.
        if (control && (qobject_cast<QLabel*>(control) || qobject_cast<QGroupBox*>(control))) {
            frameOrLabelClicked(control);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (control == txtModPag_ID || control == txtConsegna_ID)
            requestTerms(control == txtConsegna_ID);
        else if (isPartyCode(control))
            CambiaAnag();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// A click on a frame or a label outlines its group and moves the focus to
// the first control that follows it (or the named start) inside a frame.
void FrmDocumento::frameOrLabelClicked(QWidget* control)
{
    using Move = documents::TransportFrame::FocusMove;
    QList<Move> moves{
        {"frNumeroDoc", numeroFrame_, numeroFrame_, nullptr},
        {"Label1", numeroFrame_, numeroFrame_, nullptr},
        {"Label2", numeroFrame_, numeroFrame_, nullptr},
        {"Label25", numeroFrame_, numeroFrame_, nullptr},
        {"Label27", numeroFrame_, numeroFrame_, nullptr},
        {"Label3", numeroFrame_, numeroFrame_, nullptr},
        {"Label4", numeroFrame_, numeroFrame_, nullptr},
        {"frCessionario", holderFrame_, holderFrame_, nullptr},
        {"lblCessionario", holderFrame_, holderFrame_, nullptr},
        {"LblIntestazione", holderFrame_, holderFrame_, nullptr},
        {"frDestinatario", recipientFrame_, recipientFrame_, nullptr},
        {"Label24", recipientFrame_, recipientFrame_, nullptr},
        {"lblDestinatario", recipientFrame_, recipientFrame_, nullptr},
        {"FrDettaglio", linesFrame_, linesFrame_, nullptr},
    };
    if (transport_)
        moves += transport_->focusMoves();
    for (const Move& move : moves) {
        if (control->objectName() != QLatin1String(move.clicked))
            continue;
        QWidget* into = move.into;
        const QWidget* start = move.startAfter ? findChild<QWidget*>(QLatin1String(move.startAfter)) : control;
        ModGenerale::DrawFrameOn(move.outlined, move.outlined, 1, this);
        long tabIndex = start->property("TabIndex").toInt();
        ModDocumenti::SpostaFocus(tabIndex, this, into);
        return;
    }
}

bool FrmDocumento::linesHaveFocus() const
{
    const QWidget* focus = focusWidget();
    return focus && (focus == dbgDoc || dbgDoc->isAncestorOf(focus));
}

void FrmDocumento::focusGained(QWidget* control)
{
    if (transport_)
        core::outlineGroupOf(this, control, {transport_->frBolle, frNumeroDoc, frCessionario, frDestinatario, FrDettaglio});
    else
        core::outlineGroupOf(this, control, {frNumeroDoc, frCessionario, frDestinatario, FrDettaglio});
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box || box->isReadOnly() || box == TxtTotale)
        return;
    ModGenerale::SelectText(box);
    ModGenerale::AttivaCampo(box, true);
}

void FrmDocumento::focusLost(QWidget* control)
{
    for (const QString& kind : {documents::PartyKind::Holder, documents::PartyKind::Recipient,
                                documents::PartyKind::Carrier})
        if (control == controlsOf(kind).code) {
            codeLeft(kind);
            return;
        }
    if (auto* box = qobject_cast<QLineEdit*>(control))
        ModGenerale::AttivaCampo(box, false);
}

// Enter in a code or term box opens its list; the term boxes take numbers only.
bool FrmDocumento::keyPressed(QWidget* control, QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (control == txtModPag_ID || control == txtConsegna_ID) {
        if (enter) {
            requestTerms(control == txtConsegna_ID);
            return true;
        }
        return false;   // the number box filters its keys
    }
    if (enter && isPartyCode(control)) {
        CambiaAnag();
        return true;
    }
    return false;
}

void FrmDocumento::keyReleased(QKeyEvent* event)
{
    const bool inLines = linesHaveFocus();
    switch (event->key()) {
    case Qt::Key_F1:
        requestHelp();
        break;
    case Qt::Key_Insert:
        if (inLines && menuItemEnabled(QStringLiteral("mnuDocumentoDettaglioAggiungi")))
            guarded(QStringLiteral("FrmDocumento_Form_KeyUp"), [this] { core::documentOpeners().AggiungiDett(this); });
        break;
    case Qt::Key_Delete:
        if (inLines && menuItemEnabled(QStringLiteral("mnuDocumentoDettaglioElimina")))
            EliminaDett();
        break;
    case Qt::Key_Menu:
        ApriMenuDett(2, widgets::toTwips(dbgDoc->width()), widgets::toTwips(dbgDoc->y()));
        break;
    default:
        break;
    }
}

// A double click opens the line for a change, or a new line on the
// placeholder row; nothing while the document is locked.
void FrmDocumento::gridDoubleClicked()
{
    if (documentLocked())
        return;
    guarded(QStringLiteral("FrmDocumento_dbgDoc_DblClick"), [&] {
        if (!rigaSelezionata().isEmpty())
            core::documentOpeners().ModificaDett(this);
        else if (ModGlobali::LivelloUtente != 1)
            core::documentOpeners().AggiungiDett(this);
    });
}

// Enter opens a new line where the row has no article, else the line.
void FrmDocumento::gridEnter()
{
    if (documentLocked())
        return;
    guarded(QStringLiteral("FrmDocumento_dbgDoc_KeyPress"), [&] {
        if (dbgDoc->textMatrix(dbgDoc->row(), 2).isEmpty())
            core::documentOpeners().AggiungiDett(this);
        else
            core::documentOpeners().ModificaDett(this);
    });
}

// The lines' popup menu of the main window, for the right button; its items
// take the state of the Documento menu's line items.
void FrmDocumento::ApriMenuDett(int button, int x, int y)
{
    if (button != 2 || !core::mainWindowLoaded() || Forms::activeChild() != this)
        return;
    skipFailure([&] {
        const std::pair<const char*, const char*> items[] = {
            {"mnuPopDettaglioNuovo", "mnuDocumentoDettaglioAggiungi"},
            {"mnuPopDettaglioModifica", "mnuDocumentoDettaglioModifica"},
            {"mnuPopDettaglioElimina", "mnuDocumentoDettaglioElimina"},
        };
        QList<QAction*> actions;
        for (const auto& [popup, item] : items)
            if (QAction* action = core::menus().menuItem(QString::fromLatin1(popup))) {
                action->setEnabled(menuItemEnabled(QString::fromLatin1(item)));
                actions << action;
            }
        QMenu* menu = core::menus().menu(QStringLiteral("mnuPopDettaglio"));
        // Closed, the menu's items are enabled again for whoever shows it next.
        if (menu)
            connect(
                menu, &QMenu::aboutToHide, this,
                [actions] {
                    for (QAction* action : actions)
                        action->setEnabled(true);
                },
                Qt::SingleShotConnection);
        ModGenerale::ApriPopUpMenu(this, menu,
                                   widgets::toTwips(FrDettaglio->x()) + x, widgets::toTwips(FrDettaglio->y()) + y,
                                   core::menus().menuItem(QStringLiteral("mnuPopDettaglioDettaglio")));
    });
}

// ---------------------------------------------------------------------------
// Document commands

void FrmDocumento::VisDocColl()
{
    guarded(QStringLiteral("FrmDocumento_VisDocColl"), [&] {
        if (idDoc_ == 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare i documenti collegati: documento in inserimento"));
            return;
        }
        ado::Recordset rs =
            core::queryBound(QStringLiteral("SELECT FATT_NUM, DATA_FATT FROM FATTURE WHERE FATT_ID=?"), {vb::Variant(idDoc_)});
        const QString title = QStringLiteral("Lista documenti collegati a ") + vb::vbCrLf + ModDocumenti::DecodeTipoDoc(tipoDoc_)
            + QStringLiteral(" n° ") + textOf(rs, "FATT_NUM") + QStringLiteral(" conto ") + contoDoc_
            + QStringLiteral(" del ") + vb::CStr(rs.fields(QStringLiteral("DATA_FATT")).value());
        rs.close();
        requestLinkedList(core::linkedDocuments(idDoc_), title);
    });
}

void FrmDocumento::VisPag()
{
    guarded(QStringLiteral("FrmDocumento_VisPag"), [&] {
        if (idDoc_ < 1) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare i pagamenti: documento in inserimento."));
            return;
        }
        if (tipoDoc_ != QLatin1String("R") && tipoDoc_ != QLatin1String("F")) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare i pagamenti: tipo di documento non valido."));
            return;
        }
        requestInstalments();
    });
}

bool FrmDocumento::soloVisione() const
{
    return txtOperazione->text() == QLatin1String("vis");
}

bool FrmDocumento::bloccato() const
{
    return cckBloccata->isChecked();
}

void FrmDocumento::Stampa()
{
    guarded(QStringLiteral("FrmDocumento_Stampa"), [&] { requestPrint(); });
}

void FrmDocumento::Collega()
{
    guarded(QStringLiteral("FrmDocumento_Collega"), [&] {
        if (idDoc_ < 1) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile effettuare collegamenti. Salvare il documento prima."));
            return;
        }
        requestLink(true);
    });
}

void FrmDocumento::Scollega()
{
    guarded(QStringLiteral("FrmDocumento_Scollega"), [&] {
        requestLink(false);
    });
}

// The line commands of the main window's menus and toolbar follow the lock
// box, the user's level and whether the lines grid has the focus; the rules
// apply in turn, a later one overriding an earlier one.
void FrmDocumento::ImpostaMenuDett(bool focus)
{
    guarded(QStringLiteral("FrmDocumento_ImpostaMenuDett"), [&] {
        const auto generic = [this](bool nuovo, bool menuChange, bool menuRemove, bool buttonChange,
                                    bool buttonRemove) {
            setMenuItem(QStringLiteral("mnuFileNuovo"), nuovo);
            setToolbarButton(QStringLiteral("Nuovo"), nuovo);
            setMenuItem(QStringLiteral("mnuModificaModifica"), menuChange);
            setMenuItem(QStringLiteral("mnuModificaElimina"), menuRemove);
            setToolbarButton(QStringLiteral("Modifica"), buttonChange);
            setToolbarButton(QStringLiteral("Elimina"), buttonRemove);
        };
        const auto lines = [this](bool add, bool change, bool remove) {
            setMenuItem(QStringLiteral("mnuDocumentoDettaglioAggiungi"), add);
            setMenuItem(QStringLiteral("mnuDocumentoDettaglioModifica"), change);
            setMenuItem(QStringLiteral("mnuDocumentoDettaglioElimina"), remove);
        };
        if (documentLocked()) {
            generic(!focus, false, false, false, false);
            lines(false, false, false);
        }
        if (ModGlobali::LivelloUtente == 1) {
            generic(false, false, false, focus, false);
            lines(false, true, false);
        }
        if (!documentLocked() && ModGlobali::LivelloUtente != 1) {
            generic(true, focus, focus, focus, focus);
            lines(true, true, true);
        }
    });
}

void FrmDocumento::ApriDett(QWidget* editor, const QString& modo)
{
    ApriDett(windowmembers::as<documents::LineEditor>(editor), modo);
}

void FrmDocumento::ApriDett(documents::LineEditor& editor, const QString& modo)
{
    guarded(QStringLiteral("FrmDocumento_ApriDett"), [&] {
        const bool isNew = modo == QLatin1String("ins");
        operazioneDett_ = isNew ? QStringLiteral("ins") : QStringLiteral("mod");
        const QString nriga = isNew ? QStringLiteral("nuova") : rigaSelezionata();
        if (nriga.isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare una riga di dettaglio."));
            return;
        }
        QWidget* window = editor.form();
        long line = 0;
        if (!isNew) {
            line = vb::CLng(vb::Variant(nriga));
            editor.setNriga(line);
        }
        window->setWindowTitle(documents::lineEditorCaption(windowTitle(), line));
        if (const long holder = txtAna_ID->wholeValue(); holder > 0)
            editor.setIDanag(holder);
        editor.setIDdoc(idDoc_);
        editor.setRecordsetDett(rsDett_);
        Forms::setTag(window, documents::lineEditorTag(Forms::tagOf(this), line));
        window->show();
    });
}

// Every other window that holds the document follows its save, and those of
// the other documents it wrote show their links and payments again; the lists of
// documents and payments come to the front in turn, the last staying there.
void FrmDocumento::refreshOpenWindows(const QList<long>& alsoWritten)
{
    QList<core::DocumentRef> others;
    for (long id : alsoWritten)
        others.append(core::DocumentRef{QStringLiteral("U"), id});
    guarded(QStringLiteral("FrmDocumento_Salva"), [&] {
        documentwindows::followSave(this, core::DocumentRef{QStringLiteral("U"), idDoc_}, true, others);
    });
}

// ---------------------------------------------------------------------------
// Requests to the main window

void FrmDocumento::requestRegistry(const QString& category)
{
    core::pickers().CaricaAnag(this, category);
}

void FrmDocumento::requestAddresses(long anaId)
{
    core::pickers().CaricaRecapiti(this, anaId);
}

void FrmDocumento::requestTerms(bool delivery)
{
    guarded(delivery ? QStringLiteral("FrmDocumento_txtConsegna_ID_DblClick")
                     : QStringLiteral("FrmDocumento_txtModPag_ID_DblClick"),
            [&] {
                if (delivery)
                    core::pickers().CaricaConsegna(this);
                else
                    core::pickers().CaricaModalPag(this);
            });
}

// The menus follow the window only while the main window is there.
void FrmDocumento::requestMenuState()
{
    if (core::mainWindowLoaded())
        core::menus().ImpostaMenu(this);
}

void FrmDocumento::requestMenuStateAfterClose()
{
    if (core::mainWindowLoaded())
        core::menus().ImpostaMenuDopoChiusura(this);
}

void FrmDocumento::setMenuItem(const QString& name, bool enabled)
{
    if (!core::mainWindowLoaded())
        return;
    if (QAction* item = core::menus().menuItem(name))
        item->setEnabled(enabled);
}

void FrmDocumento::setToolbarButton(const QString& key, bool enabled)
{
    if (core::mainWindowLoaded())
        core::menus().setToolbarButtonEnabled(key, enabled);
}

bool FrmDocumento::menuItemEnabled(const QString& name) const
{
    if (!core::mainWindowLoaded())
        return false;
    const QAction* item = core::menus().menuItem(name);
    return item && item->isEnabled();
}

void FrmDocumento::requestHelp()
{
    guarded(QStringLiteral("FrmDocumento_Form_KeyUp"), [] { core::help().CaricaGuida(1016); });
}

// The linked documents in a list window of their own, from which each opens.
void FrmDocumento::requestLinkedList(const core::BoundQuery& query, const QString& title)
{
    core::documentOpeners().CaricaListaDoc(query, title);
}

void FrmDocumento::requestInstalments()
{
    const QString sql = core::openers().ImpostaFiltroPag(QStringLiteral("E"), false, 0, idDoc_);
    core::openers().CaricaPagamenti(sql);
}

void FrmDocumento::requestPrint()
{
    core::documentOpeners().StampaDoc(idDoc_, QStringLiteral("U"));
}

void FrmDocumento::requestLink(bool link)
{
    if (link)
        core::documentOpeners().CollegaDoc(tipoDoc_, txtConto_ID->text(), idDoc_);
    else
        core::documentOpeners().ScollegaDoc(tipoDoc_, txtConto_ID->text(), idDoc_);
}
