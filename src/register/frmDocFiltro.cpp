/*
 * A document filter dialog that turns its controls into search criteria, builds the register query
 * from them and opens the document grid on it. The controls feed criteri(), whose snapshot serves
 * both the query builders and impostazioni_, the settings kept between one use and the next. Each
 * activation writes those settings back into the controls, so edits last beyond it once
 * AttivaFiltro has kept them. Party and payment boxes work through change handlers: a code leads
 * to an id, and the id to a record and a caption. Two flags steer these handlers, eventiAbilitati_
 * while loading or looking up, and rifiuto_ while a refused tick is undone. The dialog hides
 * instead of closing while the main window is loaded, and in its compact view it holds the
 * advanced frame without a parent.
 */
#include "register/frmDocFiltro.h"

#include "core/captionbox.h"
#include "core/childwindows.h"
#include "core/controls.h"
#include "core/dialogkeys.h"
#include "core/decoders.h"
#include "core/documentopeners.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/numberboxes.h"
#include "core/pickers.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/textfit.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/workingmode.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/style.h"

#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

using core::guarded;
using core::skipFailure;

namespace {

// The entry at index 0 of the type and account combos, standing for no restriction. Code reading
// those combos treats an index above 0 as a real choice, so this entry has to stay first. The same
// text is also passed to the party picker as a category.
const QString Tutti = QStringLiteral("**Tutti**");
constexpr int Larghezza = 5790;
constexpr int AltezzaCompatta = 1770;
// The advanced frame runs from 1700 to 5300 and its two buttons from 5400 to 5775, so this height
// leaves 105 below them. Moving either means changing this value too.
constexpr int AltezzaAvanzata = 5880;
// The three colours are the state of a section heading as well as its look: this one marks the
// section shown, Grigio an idle heading and Bianco the one under the mouse. The heading functions
// compare them to decide what to repaint.
constexpr long Viola = 0x800080;
constexpr long Grigio = 0x808080;
constexpr long Bianco = 0xFFFFFF;
// Type codes in the order the type combo lists them, after the entry for all. The combo shows
// their decoded texts, and criteri() passes the chosen text through DecodeTipoDoc again to get the
// code back.
const char* const Codici[] = {"F", "N", "R", "B", "P", "O"};

// The colour is stored as a property besides the style sheet, because coloreDi reads the heading's
// state from there and a style sheet would have to be parsed. Setting the style sheet alone would
// leave the two in disagreement.
void colora(QLabel* label, long colour)
{
    label->setProperty("colore", qlonglong(colour));
    label->setStyleSheet(QStringLiteral("color: %1").arg(ui::toQColor(colour).name()));
}

// A label never passed through colora has no such property and reads as 0, which matches none of
// the three heading colours.
long coloreDi(const QLabel* label)
{
    return long(label->property("colore").toLongLong());
}

std::optional<vb::Date> dataDi(const widgets::DatePicker* picker)
{
    const vb::Variant value = picker->value();
    if (value.isNull() || value.isEmpty())
        return std::nullopt;
    const vb::Date date = value.toDate();
    if (date.serial == 0.0)
        return std::nullopt;
    return vb::DateSerial(vb::Year(date), vb::Month(date), vb::Day(date));
}

// The inverse of dataDi: a missing date is written as the zero date, which dataDi reads back as
// missing, so a kept setting survives the round trip.
void impostaData(widgets::DatePicker* picker, const std::optional<vb::Date>& date)
{
    ModGenerale::ImpostaDTPicker(picker, date ? *date : vb::Date{});
}

// A party code box counts when it holds a code (not its own name, the text
// such boxes held before anything was written into them).
QString codice(const QLineEdit* box)
{
    return box->text() == box->objectName() ? QString() : box->text();
}

// Negative ids count as no party: -5 gives 0, and 7 stays 7.
long idDi(const core::NumberBox* box)
{
    return std::max(box->wholeValue(), 0L);
}

} // namespace

frmDocFiltro::frmDocFiltro(QWidget* parent) : QWidget(parent)
{
    windowkinds::mark(this, WindowKind::frmDocFiltro);
    setWindowTitle(QStringLiteral("Filtra documenti"));
    buildControls();
    connectAltKeys();
    // Needs the controls and their connections in place, since it fills the combos and ticks the
    // direction boxes, whose handlers reach into the advanced sections. It is also what first
    // enables the id handlers, so it has to come before the first activation restores the
    // settings.
    Form_Load();
    childwindows::followActivationFromFirstShow(this, [this] { attivata(); });
}

// Qt deletes a widget's children with it, but in the compact view the advanced frame has no parent
// and would be left behind. In the advanced view it is still a child, and its deletion is left to
// Qt.
frmDocFiltro::~frmDocFiltro()
{
    if (frAvanzate && !frAvanzate->parentWidget())
        delete frAvanzate;
}

QString frmDocFiltro::routine(const char* member) const
{
    return QStringLiteral("frmDocFiltro_") + QLatin1String(member);
}

void frmDocFiltro::buildControls()
{
    using core::make;
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);
    const auto etichetta = [](QWidget* parent, const QString& text, int left, int top) {
        return core::label(parent, QStringLiteral("Label"), text, left, top);
    };
    const auto combo = [](QWidget* parent, const char* name, int left, int top, int width) {
        auto* box = make<QComboBox>(parent, QLatin1String(name), {}, left, top, width, 315);
        box->setEditable(false);
        return box;
    };
    // The tick box lets a date be left out: a picker without a date gives a null or empty value,
    // which dataDi turns into a missing limit.
    const auto picker = [](QWidget* parent, const char* name, int left, int top) {
        auto* p = make<widgets::DatePicker>(parent, QLatin1String(name), {}, left, top, 1500, 315);
        p->setCheckBox(true);
        return p;
    };
    const auto didascalia = [](QWidget* parent, const char* name, int left, int top, int width, int height) {
        auto* box = make<QPlainTextEdit>(parent, QLatin1String(name), {}, left, top, width, height);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    // The ids stay in hidden number boxes so that a change of id, whether from a typed code, a
    // picker or the kept settings, arrives as a textChanged signal and runs idCambiato.
    const auto nascosto = [](QWidget* parent, const char* name, const char* party) {
        auto* box =
            core::numberBox(parent, QLatin1String(name), core::NumberRule::code(QString::fromUtf8(party)), 0, 0, 100);
        box->hide();
        return box;
    };
    const auto pulsante = [](QWidget* parent, const char* name, const QString& text, int left, int top) {
        return make<QPushButton>(parent, QLatin1String(name), text, left, top, 1620, 375);
    };

    cckEntrata = core::checkBox(this, QStringLiteral("cckEntrata"), QStringLiteral("In entrata"), 120, 120, 1300);
    cckUscita = core::checkBox(this, QStringLiteral("cckUscita"), QStringLiteral("In uscita"), 1560, 120, 1300);
    etichetta(this, QStringLiteral("Tipo"), 120, 540);
    cmbTipo = combo(this, "cmbTipo", 960, 480, 2760);
    etichetta(this, QStringLiteral("Conto"), 120, 930);
    cmbConto_ID = combo(this, "cmbConto_ID", 960, 870, 2760);
    etichetta(this, QStringLiteral("Numero"), 120, 1320);
    txtFatt_Num = core::textBox(this, QStringLiteral("txtFatt_Num"), 960, 1260, 1500);
    cmdOk = pulsante(this, "cmdOk", QStringLiteral("&Trova"), 3960, 120);
    cmdAnnulla = pulsante(this, "cmdAnnulla", QStringLiteral("&Annulla"), 3960, 540);
    cmdAvanzate = pulsante(this, "cmdAvanzate", QStringLiteral("A&vanzate"), 3960, 960);

    frAvanzate = make<QGroupBox>(this, QStringLiteral("frAvanzate"), {}, 60, 1700, 5640, 3600);
    lblDocumento = core::heading(frAvanzate, QStringLiteral("lblDocumento"), QStringLiteral("Documento"), 180, 180);
    lblPagamenti = core::heading(frAvanzate, QStringLiteral("lblPagamenti"), QStringLiteral("Pagamenti"), 1380, 180);
    lblBolle = core::heading(frAvanzate, QStringLiteral("lblBolle"), QStringLiteral("DDT"), 2580, 180);
    lblAnomalie = core::heading(frAvanzate, QStringLiteral("lblAnomalie"), QStringLiteral("Anomalie"), 3360, 180);
    lblDocumento->setToolTip(QStringLiteral("Visualizza opzioni documento (ALT+D)"));
    lblPagamenti->setToolTip(QStringLiteral("Visualizza opzioni pagamenti (ALT+P)"));
    lblBolle->setToolTip(QStringLiteral("Visualizza opzioni DDT (ALT+B)"));
    lblAnomalie->setToolTip(QStringLiteral("Visualizza anomalie (ALT+N)"));
    for (QLabel* label : {lblDocumento, lblPagamenti, lblBolle, lblAnomalie}) {
        label->setCursor(Qt::PointingHandCursor);
        colora(label, Grigio);
        label->installEventFilter(this);
    }
    // The four sections occupy the same rectangle inside the advanced frame, so they would cover
    // one another if more than one were visible. mostraSezione keeps a single one shown.
    const auto sezione = [&](const char* name) {
        return make<QGroupBox>(frAvanzate, QLatin1String(name), {}, 60, 480, 5520, 3060);
    };

    frDocumento = sezione("frDocumento");
    etichetta(frDocumento, QStringLiteral("Intestatario"), 120, 150);
    // The position in CmdCercaAnag identifies the party: 0 the holder, 1 the carrier, 2 the
    // recipient. cercaAnag picks its category by the same index and InserisciAnag matches the
    // buttons by it, so the three must stay in step.
    CmdCercaAnag[0] = make<QPushButton>(frDocumento, QStringLiteral("CmdCercaAnag"), QStringLiteral("..."), 1200, 90, 510, 300);
    txtAlias = core::textBox(frDocumento, QStringLiteral("txtAlias"), 1770, 90, 1800);
    txtAna_ID = nascosto(frDocumento, "txtAna_ID", "Cliente");
    txtCliente = didascalia(frDocumento, "txtCliente", 120, 450, 5280, 1000);
    etichetta(frDocumento, QStringLiteral("Stato"), 120, 1620);
    cmbStatoDoc = combo(frDocumento, "cmbStatoDoc", 1200, 1560, 2760);
    etichetta(frDocumento, QStringLiteral("Data"), 120, 2070);
    etichetta(frDocumento, QStringLiteral("dal"), 1200, 2070);
    dtpData_Fatt_Dal = picker(frDocumento, "dtpData_Fatt_Dal", 1500, 2010);
    etichetta(frDocumento, QStringLiteral("al"), 3180, 2070);
    dtpData_Fatt_Al = picker(frDocumento, "dtpData_Fatt_Al", 3420, 2010);

    frPagamenti = sezione("frPagamenti");
    etichetta(frPagamenti, QStringLiteral("Modalità"), 120, 150);
    txtModPagID = core::numberBox(frPagamenti, QStringLiteral("txtModPagID"), core::paymentTermRule(), 1200, 90, 600);
    txtModPag = core::textBox(frPagamenti, QStringLiteral("txtModPag"), 1860, 90, 2880);
    txtModPag->setReadOnly(true);
    txtModPag->setFocusPolicy(Qt::NoFocus);
    CmdCercaModPag = make<QPushButton>(frPagamenti, QStringLiteral("CmdCercaModPag"), QStringLiteral("..."), 4800, 90, 510, 300);
    etichetta(frPagamenti, QStringLiteral("Stato"), 120, 570);
    cmbStatoPag = combo(frPagamenti, "cmbStatoPag", 1200, 510, 2760);
    etichetta(frPagamenti, QStringLiteral("Data"), 120, 1020);
    etichetta(frPagamenti, QStringLiteral("dal"), 1200, 1020);
    dtpData_Pagamento_Dal = picker(frPagamenti, "dtpData_Pagamento_Dal", 1500, 960);
    etichetta(frPagamenti, QStringLiteral("al"), 3180, 1020);
    dtpData_Pagamento_Al = picker(frPagamenti, "dtpData_Pagamento_Al", 3420, 960);

    frBolle = sezione("frBolle");
    etichetta(frBolle, QStringLiteral("Destinatario"), 120, 150);
    CmdCercaAnag[2] = make<QPushButton>(frBolle, QStringLiteral("CmdCercaAnag"), QStringLiteral("..."), 1320, 90, 510, 300);
    txtD_Alias = core::textBox(frBolle, QStringLiteral("txtD_Alias"), 1890, 90, 1170);
    txtD_Ana_ID = nascosto(frBolle, "txtD_Ana_ID", "Destinatario");
    txtDestinatario = didascalia(frBolle, "txtDestinatario", 3120, 90, 2280, 620);
    etichetta(frBolle, QStringLiteral("Vettore"), 120, 840);
    CmdCercaAnag[1] = make<QPushButton>(frBolle, QStringLiteral("CmdCercaAnag"), QStringLiteral("..."), 1320, 780, 510, 300);
    txtV_Alias = core::textBox(frBolle, QStringLiteral("txtV_Alias"), 1890, 780, 1170);
    txtV_Ana_ID = nascosto(frBolle, "txtV_Ana_ID", "Vettore");
    txtVettore = didascalia(frBolle, "txtVettore", 3120, 780, 2280, 620);
    for (QLineEdit* alias : {txtAlias, txtD_Alias, txtV_Alias})
        core::showFromStart(alias);
    etichetta(frBolle, QStringLiteral("Data trasporto"), 120, 1560);
    dtpD_Data_Trasporto_Dal = picker(frBolle, "dtpD_Data_Trasporto_Dal", 1500, 1500);
    dtpD_Data_Trasporto_Al = picker(frBolle, "dtpD_Data_Trasporto_Al", 3420, 1500);
    etichetta(frBolle, QStringLiteral("Data ritiro"), 120, 2010);
    dtpD_Data_Ritiro_Dal = picker(frBolle, "dtpD_Data_Ritiro_Dal", 1500, 1950);
    dtpD_Data_Ritiro_Al = picker(frBolle, "dtpD_Data_Ritiro_Al", 3420, 1950);

    frAnomalie = sezione("frAnomalie");
    cckSelezTutti = core::checkBox(frAnomalie, QStringLiteral("cckSelezTutti"), QStringLiteral("Seleziona/Deseleziona tutti"),
                                   120, 90, 5200);
    cckCercaAnomalie = core::checkBox(frAnomalie, QStringLiteral("cckCercaAnomalie"),
                                      QStringLiteral("Includi anomalie nella ricerca"), 120, 390, 5200);
    lstAnomalie = make<QListWidget>(frAnomalie, QStringLiteral("lstAnomalie"), {}, 120, 720, 5280, 2220);
    // An item's row is the anomaly's index, used for registro::anomaliaInEntrata and for the array
    // in the criteria. The list must therefore keep this order and hold at least NumeroAnomalie
    // items, because the loops over that number use each item without a null check.
    for (const QString& testo : registro::testiAnomalie()) {
        auto* item = new QListWidgetItem(testo, lstAnomalie);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    cmdOkAvanz = make<QPushButton>(this, QStringLiteral("cmdOkAvanz"), QStringLiteral("&Ok"), 1560, 5400, 1200, 375);
    cmdAnnullaAvanz = make<QPushButton>(this, QStringLiteral("cmdAnnullaAvanz"), QStringLiteral("&Annulla"), 2880, 5400,
                                        1200, 375);
    cmdAnnullaAvanz->setToolTip(QStringLiteral("Annulla l'operazione in corso"));

    cmbStatoDoc->addItems(registro::statiDocumento());
    cmbStatoPag->addItems(registro::statiPagamento());
    widgets::Look::apply(this);

    // The fifth value is the address kind passed to partyWithAddress for that party. The holder's
    // group comes first because gruppo() falls back on it.
    gruppi_ = {Gruppo{documents::PartyKind::Holder, txtAlias, txtAna_ID, txtCliente, 2, {}},
               Gruppo{documents::PartyKind::Carrier, txtV_Alias, txtV_Ana_ID, txtVettore, 4, {}},
               Gruppo{documents::PartyKind::Recipient, txtD_Alias, txtD_Ana_ID, txtDestinatario, 3, {}}};

    // Signals are connected after the combos and the anomaly list are filled, since setting an
    // item's flags or check state emits itemChanged and would run the handler on a half-built
    // window.
    connect(cckEntrata, &QCheckBox::toggled, this, [this] { cckEntrata_Click(); });
    connect(cckUscita, &QCheckBox::toggled, this, [this] { cckUscita_Click(); });
    connect(cckSelezTutti, &QCheckBox::toggled, this, [this] { cckSelezTutti_Click(); });
    connect(lstAnomalie, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { lstAnomalie_ItemCheck(item); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { AttivaFiltro(); });
    // Hiding leaves impostazioni_ as it was, so changes not applied with "&Trova" are replaced by
    // the kept settings at the next activation.
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { childwindows::hide(this); });
    core::closeOnEscape(this);
    connect(cmdAvanzate, &QPushButton::clicked, this, [this] { Rimpicciolisci(false); });
    connect(cmdOkAvanz, &QPushButton::clicked, this, [this] { Rimpicciolisci(true); });
    connect(cmdAnnullaAvanz, &QPushButton::clicked, this, [this] { Rimpicciolisci(true); });
    for (int index = 0; index < 3; ++index)
        connect(CmdCercaAnag[std::size_t(index)], &QPushButton::clicked, this, [this, index] { cercaAnag(index); });
    connect(CmdCercaModPag, &QPushButton::clicked, this, [this] { core::pickers().CaricaModalPag(this); });
    for (Gruppo& g : gruppi_) {
        // The lambdas hold pointers to the elements of gruppi_, so it must be filled before this
        // loop and its elements must not move or be replaced by others afterwards.
        Gruppo* p = &g;
        connect(g.alias, &QLineEdit::textChanged, this, [this, p] { aliasCambiato(*p); });
        connect(g.id, &QLineEdit::textChanged, this, [this, p] { idCambiato(*p); });
        g.alias->installEventFilter(this);
    }
    connect(txtModPagID, &QLineEdit::textChanged, this, [this] { txtModPagID_Change(); });
    // The event filter gives this box its selection on focus and opens the payment-terms picker on
    // a double click or Enter, as it does with the party picker for the code boxes.
    txtModPagID->installEventFilter(this);
    for (widgets::DatePicker* p : pickers())
        connect(p, &widgets::DatePicker::change, this, [p] {
            const vb::Variant value = p->value();
            ModGenerale::SetDTPicker(p, true, value.isNull() || value.isEmpty(), false);
        });
}

QList<widgets::DatePicker*> frmDocFiltro::pickers() const
{
    return {dtpData_Fatt_Dal, dtpData_Fatt_Al, dtpData_Pagamento_Dal, dtpData_Pagamento_Al, dtpD_Data_Trasporto_Dal,
            dtpD_Data_Trasporto_Al, dtpD_Data_Ritiro_Dal, dtpD_Data_Ritiro_Al};
}

// The transport and collection dates, a subset of pickers(). They apply to outgoing documents
// alone, so cckEntrata_Click empties and disables them together.
QList<widgets::DatePicker*> frmDocFiltro::pickersBolle() const
{
    return {dtpD_Data_Trasporto_Dal, dtpD_Data_Trasporto_Al, dtpD_Data_Ritiro_Dal, dtpD_Data_Ritiro_Al};
}

void frmDocFiltro::Form_Load()
{
    guarded(routine("Form_Load"), [&] {
        // The placement is read in the advanced view because its default height is the advanced
        // one. The compact call that follows sets a fixed size again, so the dialog starts compact
        // whatever height was stored.
        Rimpicciolisci(false);
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QString(), QString(), QString::number(Larghezza),
                                     QString::number(AltezzaAvanzata));
        Rimpicciolisci(true);
        cmbTipo->addItem(Tutti);
        for (const char* codice : Codici)
            cmbTipo->addItem(ModDocumenti::DecodeTipoDoc(QLatin1String(codice)));
        cmbTipo->setCurrentIndex(0);
        cmbConto_ID->addItem(Tutti);
        cmbConto_ID->setCurrentIndex(0);
        cmbStatoDoc->setCurrentIndex(0);
        cmbStatoPag->setCurrentIndex(0);
        for (widgets::DatePicker* p : pickers())
            ModGenerale::ImpostaDTPicker(p, vb::Date{});
        // Ticking the outgoing box first means at least one direction is on when the incoming
        // handler runs. That handler then empties and disables the DDT section, which is the
        // starting state with both directions ticked.
        cckUscita->setChecked(true);
        cckEntrata->setChecked(true);
        // The first activation writes impostazioni_ over the controls, so both directions have to
        // be recorded here too or the ticks just set would not be the ones restored.
        impostazioni_.Entrata = true;
        impostazioni_.Uscita = true;
        // Set last: until here idCambiato, txtModPagID_Change and the holder's code handler return
        // at once, so filling the controls starts no lookups.
        eventiAbilitati_ = true;
    });
}

// Each activation lists the accounts of every year again and puts the kept
// settings back, but not while a pick is being delivered.
void frmDocFiltro::attivata()
{
    guarded(routine("Form_Activate"), [&] {
        const QSignalBlocker blocker(cmbConto_ID);
        // The account list is rebuilt and left on the entry for all accounts, which loses the
        // current choice. RipristinaImpostazioni finds the kept account again by its text, since
        // its position may have changed.
        ModDocumenti::FillComboConti(cmbConto_ID, 0, 0);
        cmbConto_ID->insertItem(0, Tutti);
        cmbConto_ID->setCurrentIndex(0);
    });
    if (eventiAbilitati_)
        RipristinaImpostazioni();
    // Run apart from the steps above, so that a failure in setting the menus does not affect the
    // restored controls.
    skipFailure([&] { core::menus().ImpostaMenu(this); });
}

// ---------------------------------------------------------------------------
// Views and sections

void frmDocFiltro::Rimpicciolisci(bool compatta)
{
    guarded(routine("Rimpicciolisci"), [&] {
        // A maximized or minimized window is brought back to normal first, because the fixed size
        // set below describes the normal state.
        if (isMaximized() || isMinimized())
            showNormal();
        compatta_ = compatta;
        const int altezza = compatta ? AltezzaCompatta : AltezzaAvanzata;
        setFixedSize(widgets::twips(Larghezza), widgets::twips(altezza));
        // Its frame among the main window's children follows the view.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->adjustSize();
        // The compact view holds the advanced frame apart, so that nothing of
        // the window lies beyond its compact height.
        if (compatta) {
            // Hidden before it loses its parent: a widget without one is a window of its own and
            // would otherwise stand on the screen by itself. Its controls stay alive and keep
            // their values, so criteri() reads them in the compact view as well.
            frAvanzate->hide();
            frAvanzate->setParent(nullptr);
        } else if (frAvanzate->parentWidget() != this) {
            frAvanzate->setParent(this);
            core::place(frAvanzate, 60, 1700, 5640, 3600);
            // Held apart when the window was shown, the frame is fitted to
            // its texts (its pickers to their dates) as it joins the window.
            core::fitToTexts(frAvanzate);
        }
        // Needed in both directions. Qt leaves a widget hidden after setParent, so a frame that
        // has just rejoined the window must be shown explicitly, while a detached one must stay
        // hidden.
        frAvanzate->setVisible(!compatta);
        // The advanced view's own buttons stand in the part only its height
        // shows.
        cmdOkAvanz->setVisible(!compatta);
        cmdAnnullaAvanz->setVisible(!compatta);
        // Both cancel buttons carry the mnemonic of "&Annulla". Enabling one view's buttons and
        // disabling the other's leaves a single target for the key, and keeps "&Trova" out of
        // reach while the advanced view is open.
        cmdOkAvanz->setEnabled(!compatta);
        cmdAnnullaAvanz->setEnabled(!compatta);
        cmdOk->setEnabled(compatta);
        cmdAnnulla->setEnabled(compatta);
        cmdAvanzate->setEnabled(compatta);
        // Opening the advanced view starts at the document section, whichever section was shown
        // last.
        if (!compatta)
            VisLsvwDoc();
    });
}

// Keeps the pair in step: one section visible and its heading purple. The previously purple
// heading is found by its colour, turned grey, and then the new one is painted, so calling this
// again for the section already shown changes nothing.
void frmDocFiltro::mostraSezione(QGroupBox* frame, QLabel* label)
{
    for (QLabel* l : {lblDocumento, lblPagamenti, lblBolle, lblAnomalie})
        if (l != label && coloreDi(l) == Viola)
            colora(l, Grigio);
    colora(label, Viola);
    for (QGroupBox* f : {frDocumento, frPagamenti, frBolle, frAnomalie})
        f->setVisible(f == frame);
}

void frmDocFiltro::VisLsvwDoc() { mostraSezione(frDocumento, lblDocumento); }
void frmDocFiltro::VisLsvwPag() { mostraSezione(frPagamenti, lblPagamenti); }
void frmDocFiltro::VisLsvwBolle() { mostraSezione(frBolle, lblBolle); }
void frmDocFiltro::VisLsvwAnom() { mostraSezione(frAnomalie, lblAnomalie); }

// Mouse-over highlighting, driven by the heading's text. The DDT heading does not light up unless
// the chosen type decodes to "B"; this concerns the highlight alone, as a click on the heading
// still shows its section.
void frmDocFiltro::SetColoriLabel(const QString& caption)
{
    guarded(routine("SetColoriLabel"), [&] {
        if (caption == QLatin1String("DDT")
            && ModDocumenti::DecodeTipoDoc(cmbTipo->currentText()) != QLatin1String("B"))
            return;
        QLabel* sotto = nullptr;
        // The heading is found by comparing texts, so the four captions must differ, and the DDT
        // test above must use the same text as the heading itself.
        for (QLabel* l : {lblDocumento, lblPagamenti, lblBolle, lblAnomalie})
            if (l->text() == caption)
                sotto = l;
        if (!sotto)
            return;
        if (coloreDi(sotto) != Viola) {
            colora(sotto, Bianco);
            for (QLabel* l : {lblDocumento, lblPagamenti, lblBolle, lblAnomalie})
                if (l != sotto && coloreDi(l) == Bianco)
                    colora(l, Grigio);
        } else {
            colora(sotto == lblPagamenti ? lblDocumento : lblPagamenti, Grigio);
        }
    });
}

// When the mouse leaves, every heading but the purple one goes back to grey, which removes the
// white highlight without touching the mark of the open section.
void frmDocFiltro::SetColoriLabel2()
{
    for (QLabel* l : {lblDocumento, lblPagamenti, lblBolle, lblAnomalie})
        if (coloreDi(l) != Viola)
            colora(l, Grigio);
}

// ---------------------------------------------------------------------------
// Direction rules and anomalies

void frmDocFiltro::cckEntrata_Click()
{
    // The refusal below unticks the box from inside its own handler, which runs the handler again.
    // Without this check the nested run would take the outgoing branch and enable the DDT controls
    // a second time.
    if (rifiuto_)
        return;
    guarded(routine("cckEntrata_Click"), [&] {
        const bool entrata = cckEntrata->isChecked();
        if (entrata) {
            // Incoming documents and anomalies that do not apply to them may not be selected
            // together. The list is checked before anything is changed, so a refusal has only the
            // tick itself to undo; lstAnomalie_ItemCheck guards the same rule from the other side.
            for (int item = 0; item < lstAnomalie->count(); ++item)
                if (!registro::anomaliaInEntrata(item) && lstAnomalie->item(item)->checkState() == Qt::Checked) {
                    ModDocumenti::MsgErrore(QStringLiteral("Impossibile selezionare i documenti in entrata: esistono "
                                                           "anomalie non compatibili selezionate."));
                    rifiuto_ = true;
                    cckEntrata->setChecked(false);
                    rifiuto_ = false;
                    return;
                }
            for (widgets::DatePicker* p : pickersBolle()) {
                ModGenerale::ImpostaDTPicker(p, vb::Date{});
                p->setEnabled(false);
            }
            CmdCercaAnag[1]->setEnabled(false);
            CmdCercaAnag[2]->setEnabled(false);
            // Emptying the codes is enough to drop the parties: aliasCambiato answers an empty
            // code by setting the id to 0 and resetting record and caption. No carrier, recipient
            // or DDT date is then left to narrow a search that includes incoming documents.
            txtV_Alias->setText(QString());
            txtD_Alias->setText(QString());
            frBolle->setEnabled(false);
        } else {
            for (widgets::DatePicker* p : pickersBolle())
                p->setEnabled(true);
            CmdCercaAnag[1]->setEnabled(true);
            CmdCercaAnag[2]->setEnabled(true);
            frBolle->setEnabled(true);
        }
        ModGenerale::CtrlEnabledText(this);
        // At least one direction stays ticked. Unticking incoming while outgoing is off turns
        // outgoing on, so the criteria never exclude both.
        if (!cckEntrata->isChecked() && !cckUscita->isChecked())
            cckUscita->setChecked(true);
    });
}

// With only outgoing ticked, unticking it leaves both off, so it is ticked again at once. That
// runs this handler a second time, which finds one direction on and stops.
void frmDocFiltro::cckUscita_Click()
{
    if (!cckEntrata->isChecked() && !cckUscita->isChecked())
        cckUscita->setChecked(true);
}

// Runs for each change of an item, also those made by code. Taking back a refused tick calls it
// again with the item unticked, where neither condition holds, so the nesting ends there.
void frmDocFiltro::lstAnomalie_ItemCheck(QListWidgetItem* item)
{
    guarded(routine("lstAnomalie_ItemCheck"), [&] {
        const int index = lstAnomalie->row(item);
        if (item->checkState() == Qt::Checked && cckEntrata->isChecked() && !registro::anomaliaInEntrata(index)) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile selezionare l'anomalia: documenti in entrata selezionati."));
            item->setCheckState(Qt::Unchecked);
            return;
        }
        // Ticking an anomaly implies searching for it, so the search option is switched on.
        // Unticking does not switch it off, since other anomalies may still be ticked.
        if (item->checkState() == Qt::Checked)
            cckCercaAnomalie->setChecked(true);
    });
}

// Each change goes through lstAnomalie_ItemCheck, so while incoming documents are ticked the
// anomalies that do not apply to them end up unticked even when everything is selected.
void frmDocFiltro::cckSelezTutti_Click()
{
    const Qt::CheckState state = cckSelezTutti->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int item = 0; item < lstAnomalie->count(); ++item)
        lstAnomalie->item(item)->setCheckState(state);
}

// ---------------------------------------------------------------------------
// Parties and payment terms

frmDocFiltro::Gruppo& frmDocFiltro::gruppo(const QString& kind)
{
    for (Gruppo& g : gruppi_)
        if (g.kind == kind)
            return g;
    return gruppi_[0];
}

// Turns a typed code into the party's id and leaves the rest to idCambiato. A code matching no
// party empties the id, which that handler replaces with 0, clearing record and caption while the
// typed text stays.
void frmDocFiltro::aliasCambiato(Gruppo& g)
{
    if (g.kind == documents::PartyKind::Holder && !eventiAbilitati_)
        return;
    guarded(routine("txtAlias_Change"), [&] {
        const QString code = codice(g.alias);
        if (code.isEmpty()) {
            // Record and caption are reset here as well as through the id: if the id already reads
            // 0, setText changes nothing, no signal follows and idCambiato does not run.
            g.record = documents::TypeAnag{};
            g.id->setText(QStringLiteral("0"));
            g.caption->setPlainText(documents::partyCaption(g.record));
            return;
        }
        const std::optional<long> anaId = documents::partyIdOfCode(code);
        g.id->setText(anaId ? QString::number(*anaId) : QString());
    });
}

// Loads the party behind an id and refreshes code and caption. An empty or unreadable id is
// rewritten as 0, which calls this again and takes the branch below 1. That branch leaves the code
// box alone, so a code still being typed is not wiped.
void frmDocFiltro::idCambiato(Gruppo& g)
{
    if (!eventiAbilitati_)
        return;
    guarded(QStringLiteral("frmDocFiltro_%1_Change").arg(g.id->objectName()), [&] {
        if (!g.id->value()) {
            g.id->setText(QStringLiteral("0"));
            return;
        }
        const long id = g.id->wholeValue();
        if (id < 1) {
            g.record = documents::TypeAnag{};
            g.caption->setPlainText(documents::partyCaption(g.record));
            return;
        }
        const std::optional<documents::TypeAnag> found = documents::partyWithAddress(id, g.tipoIndirizzo);
        if (!found) {
            // A party deleted since it was chosen: the code stays, as the
            // documents keep it in their own copy, and the caption says why.
            g.id->setText(QStringLiteral("0"));
            // Written after the id on purpose: setting the id to 0 has just run this handler
            // again, and the nested run put the empty party's caption here.
            g.caption->setPlainText(documents::partyGoneCaption());
            return;
        }
        const documents::TypeAnag& record = *found;
        g.record = record;
        {
            // Writing the stored code with signals on would run aliasCambiato, which would look
            // the id up again from the code and could replace the one just chosen. The block ends
            // before the caption and the id are written, and it covers the code box alone.
            const QSignalBlocker blocker(g.alias);
            g.alias->setText(record.ALIAS);
        }
        g.caption->setPlainText(documents::partyCaption(record));
        // The record found may carry another id than the one asked for. Writing it back runs this
        // handler once more, now for the record's own id, so the hidden box and the record agree.
        if (record.ANA_ID != id)
            g.id->setText(QString::number(record.ANA_ID));
    });
}

void frmDocFiltro::txtModPagID_Change()
{
    if (!eventiAbilitati_)
        return;
    // While the lookup runs the flag is off, so an activation in that time does not restore the
    // kept settings over the value being delivered. The early returns below leave just the lambda,
    // so the flag is switched on again after them.
    eventiAbilitati_ = false;
    guarded(routine("txtModPagID_Change"), [&] {
        bool valido = true;
        const std::optional<long> id = modPagId(valido);
        if (!valido)
            return;
        if (!id) {
            txtModPag->clear();
            return;
        }
        // The id goes in as a bound value, not as text in the SQL. A blank result leaves the
        // description empty while the id stays in its box.
        const vb::Variant descrizione = core::valueBound(
            QStringLiteral("SELECT DESCRIZIONE FROM MOD_PAGAMENTO WHERE MODPAG_ID=?"), {vb::Variant(*id)});
        txtModPag->setText(ModGenerale::IsBlank(descrizione) ? QString() : vb::CStr(descrizione));
    });
    eventiAbilitati_ = true;
}

// Separates three cases: a number is returned, an empty box gives nothing with valido true, and a
// text the box refuses sets valido to false. A caller that ignores valido sees the last two alike
// when no value comes with them.
std::optional<long> frmDocFiltro::modPagId(bool& valido) const
{
    const core::NumberReading code = core::asNumberBox(txtModPagID)->reading();
    valido = !code.refused();
    if (!code.value)
        return std::nullopt;
    return long(*code.value);
}

// The picker category for the holder follows the directions: both ticked gives all parties,
// incoming alone "F_", outgoing alone an empty category. Both off does not last, as the direction
// handlers tick one again.
QString frmDocFiltro::categoriaIntestatario() const
{
    if (cckEntrata->isChecked() && cckUscita->isChecked())
        return Tutti;
    return cckEntrata->isChecked() ? QStringLiteral("F_") : QString();
}

void frmDocFiltro::cercaAnag(int index)
{
    guarded(routine("CmdCercaAnag_Click"), [&] {
        // Indexed like CmdCercaAnag: holder, carrier, recipient. The index must be 0 to 2.
        const QString categorie[] = {categoriaIntestatario(), QStringLiteral("V_"), Tutti};
        core::pickers().CaricaAnag(this, categorie[index]);
    });
}

// Delivers a picked party to the group whose code box or "..." button has the focus in this
// dialog; with the focus elsewhere the pick is dropped. Writing the id is all that is needed, as
// idCambiato then fills in the code, the record and the caption.
void frmDocFiltro::InserisciAnag(long anaId)
{
    guarded(routine("InserisciAnag"), [&] {
        if (!isVisible())
            return;
        QWidget* focus = focusWidget();
        Gruppo* g = nullptr;
        if (focus == txtAlias || focus == CmdCercaAnag[0])
            g = &gruppo(documents::PartyKind::Holder);
        else if (focus == txtV_Alias || focus == CmdCercaAnag[1])
            g = &gruppo(documents::PartyKind::Carrier);
        else if (focus == txtD_Alias || focus == CmdCercaAnag[2])
            g = &gruppo(documents::PartyKind::Recipient);
        // A disabled code box belongs to a party that cannot be searched at the moment, so a pick
        // arriving for it is ignored.
        if (!g || !g->alias->isEnabled())
            return;
        g->id->setText(QString::number(anaId));
    });
}

void frmDocFiltro::InserisciModPag(long modPagId)
{
    guarded(routine("InserisciModPag"), [&] {
        if (!isVisible() || txtModPagID->isReadOnly())
            return;
        txtModPagID->setText(QString::number(modPagId));
    });
}

// ---------------------------------------------------------------------------
// The kept settings

registro::CriteriDocumenti frmDocFiltro::criteri() const
{
    registro::CriteriDocumenti k;
    k.entrata = cckEntrata->isChecked();
    k.uscita = cckUscita->isChecked();
    // Index 0 is the entry for all and -1 an empty combo, so both leave the type unset; the
    // account below follows the same rule.
    if (cmbTipo->currentIndex() > 0)
        k.tipo = ModDocumenti::DecodeTipoDoc(cmbTipo->currentText());
    if (cmbConto_ID->currentIndex() > 0)
        k.conto = cmbConto_ID->currentText();
    k.numero = txtFatt_Num->text();
    k.alias = codice(txtAlias);
    k.anaId = idDi(txtAna_ID);
    k.dataDal = dataDi(dtpData_Fatt_Dal);
    k.dataAl = dataDi(dtpData_Fatt_Al);
    // The state is kept as a position in its list. With nothing selected the index is -1, which
    // becomes 0, the first entry.
    k.statoDoc = std::max(0, cmbStatoDoc->currentIndex());
    k.pagamentoDal = dataDi(dtpData_Pagamento_Dal);
    k.pagamentoAl = dataDi(dtpData_Pagamento_Al);
    bool valido = true;
    // An empty box gives 0, meaning no payment terms. The validity flag is not used here because
    // AttivaFiltro refuses a bad number before it asks for the criteria.
    k.modPagId = modPagId(valido).value_or(0);
    k.modPag = txtModPag->text();
    k.statoPag = std::max(0, cmbStatoPag->currentIndex());
    k.trasportoDal = dataDi(dtpD_Data_Trasporto_Dal);
    k.trasportoAl = dataDi(dtpD_Data_Trasporto_Al);
    k.ritiroDal = dataDi(dtpD_Data_Ritiro_Dal);
    k.ritiroAl = dataDi(dtpD_Data_Ritiro_Al);
    k.vAlias = codice(txtV_Alias);
    k.vAnaId = idDi(txtV_Ana_ID);
    k.dAlias = codice(txtD_Alias);
    k.dAnaId = idDi(txtD_Ana_ID);
    k.cercaAnomalie = cckCercaAnomalie->isChecked();
    for (int item = 0; item < registro::NumeroAnomalie; ++item)
        k.anomalie[std::size_t(item)] = lstAnomalie->item(item)->checkState() == Qt::Checked;
    return k;
}

// Copies the criteria into impostazioni_ without touching FiltroAttivo, which AttivaFiltro sets
// itself. The payment description is not kept, because txtModPagID_Change reads it again when the
// id is restored.
void frmDocFiltro::SalvaImpostazioni()
{
    guarded(routine("SalvaImpostazioni"), [&] {
        const registro::CriteriDocumenti k = criteri();
        Impostazioni& s = impostazioni_;
        s.Entrata = k.entrata;
        s.Uscita = k.uscita;
        s.Tipo = k.tipo;
        s.Conto_ID = k.conto;
        s.Fatt_Num = k.numero;
        s.Ana_ID = k.anaId;
        s.Alias = k.alias;
        s.Data_Fatt_Dal = k.dataDal;
        s.Data_Fatt_Al = k.dataAl;
        s.StatoDoc = k.statoDoc;
        s.Data_Pagamento_Dal = k.pagamentoDal;
        s.Data_Pagamento_Al = k.pagamentoAl;
        s.ModPagID = k.modPagId;
        s.StatoPag = k.statoPag;
        s.D_Data_Trasporto_Dal = k.trasportoDal;
        s.D_Data_Trasporto_Al = k.trasportoAl;
        s.D_Data_Ritiro_Dal = k.ritiroDal;
        s.D_Data_Ritiro_Al = k.ritiroAl;
        s.V_Ana_ID = k.vAnaId;
        s.D_Ana_ID = k.dAnaId;
        s.V_Alias = k.vAlias;
        s.D_Alias = k.dAlias;
        s.CercaAnomalie = k.cercaAnomalie;
        s.Anomalie = k.anomalie;
    });
}

void frmDocFiltro::RipristinaImpostazioni()
{
    guarded(routine("RipristinaImpostazioni"), [&] {
        const Impostazioni s = impostazioni_;
        // Incoming goes before outgoing. To restore incoming alone from outgoing alone, ticking
        // incoming first allows outgoing to be unticked; the other way round, unticking outgoing
        // would leave both off, its handler would tick it again, and both would end up on.
        cckEntrata->setChecked(s.Entrata);
        cckUscita->setChecked(s.Uscita);
        // A kept value no longer in the list gives a negative position, which becomes 0, the entry
        // for all. The dialog then shows no restriction instead of an empty combo.
        cmbTipo->setCurrentIndex(std::max(0, ModGenerale::TrovaItem(ModDocumenti::DecodeTipoDoc(s.Tipo), cmbTipo, {}, {}, false)));
        if (!s.Conto_ID.isEmpty())
            cmbConto_ID->setCurrentIndex(std::max(0, ModGenerale::TrovaItem(s.Conto_ID, cmbConto_ID, {}, {}, false)));
        else if (cmbConto_ID->count() > 0)
            cmbConto_ID->setCurrentIndex(0);
        txtFatt_Num->setText(s.Fatt_Num);
        // Each party's code first, then its id: the code's change handler
        // looks its id up (a code cleared clears its party), and the id's
        // handler puts back the party's record, caption and stored code.
        txtAlias->setText(s.Alias);
        txtAna_ID->setText(QString::number(s.Ana_ID));
        impostaData(dtpData_Fatt_Dal, s.Data_Fatt_Dal);
        impostaData(dtpData_Fatt_Al, s.Data_Fatt_Al);
        cmbStatoDoc->setCurrentIndex(s.StatoDoc);
        impostaData(dtpData_Pagamento_Dal, s.Data_Pagamento_Dal);
        impostaData(dtpData_Pagamento_Al, s.Data_Pagamento_Al);
        // An id of 0 is shown as an empty box, not as "0", because 0 means no payment terms;
        // emptying it also clears the description through the change handler.
        txtModPagID->setText(s.ModPagID > 0 ? QString::number(s.ModPagID) : QString());
        cmbStatoPag->setCurrentIndex(s.StatoPag);
        impostaData(dtpD_Data_Trasporto_Dal, s.D_Data_Trasporto_Dal);
        impostaData(dtpD_Data_Trasporto_Al, s.D_Data_Trasporto_Al);
        impostaData(dtpD_Data_Ritiro_Dal, s.D_Data_Ritiro_Dal);
        impostaData(dtpD_Data_Ritiro_Al, s.D_Data_Ritiro_Al);
        txtV_Alias->setText(s.V_Alias);
        txtV_Ana_ID->setText(QString::number(s.V_Ana_ID));
        txtD_Alias->setText(s.D_Alias);
        txtD_Ana_ID->setText(QString::number(s.D_Ana_ID));
        cckCercaAnomalie->setChecked(s.CercaAnomalie);
        for (int item = 0; item < registro::NumeroAnomalie; ++item)
            lstAnomalie->item(item)->setCheckState(s.Anomalie[std::size_t(item)] ? Qt::Checked : Qt::Unchecked);
    });
    // The type and account of the document window in front, while no filter
    // has been applied; a failing step is skipped.
    skipFailure([&] {
        QWidget* attiva = Forms::activeChild();
        if (!windowkinds::is(attiva, WindowKind::FrmDocumento))
            return;
        const std::optional<windowtags::DocumentoNominato> documento = windowtags::documentoDelTag(Forms::tagOf(attiva));
        if (!documento || impostazioni_.FiltroAttivo)
            return;
        // Type and account are treated separately, so a kept value of one is not replaced by the
        // window's. The combos alone are changed: the suggestion enters impostazioni_ when the
        // user applies the filter.
        if (impostazioni_.Tipo.isEmpty())
            cmbTipo->setCurrentIndex(
                std::max(0, ModGenerale::TrovaItem(ModDocumenti::DecodeTipoDoc(documento->tipo), cmbTipo, {}, {}, false)));
        if (impostazioni_.Conto_ID.isEmpty())
            cmbConto_ID->setCurrentIndex(std::max(0, ModGenerale::TrovaItem(documento->conto, cmbConto_ID, {}, {}, false)));
    });
}

// Clears the kept settings, including the mark that a filter was applied. The controls still show
// their old values until the next activation restores from here.
void frmDocFiltro::CancellaImpostazioni()
{
    impostazioni_ = Impostazioni{};
}

// Returns the SQL text without its bound values, so a caller that means to run the query needs
// CreaQueryFiltro, which carries both.
QString frmDocFiltro::CreaStringaFiltro()
{
    QString sql;
    guarded(routine("CreaStringaFiltro"), [&] { sql = registro::queryRegistro(criteri()).sql; });
    return sql;
}

core::BoundQuery frmDocFiltro::CreaQueryFiltro()
{
    core::BoundQuery query;
    guarded(routine("CreaStringaFiltro"), [&] { query = registro::queryRegistro(criteri()); });
    return query;
}

// Describes what the controls show now, which may differ from the kept settings while the user is
// still editing.
QString frmDocFiltro::CreaStringaLabel()
{
    QString testo;
    guarded(routine("CreaStringaLabel"), [&] { testo = registro::descrizioneFiltro(criteri()); });
    return testo;
}

// "&Trova": a payment-terms id that is not a number is refused before
// anything is kept, so the kept settings and the controls always agree.
void frmDocFiltro::AttivaFiltro()
{
    guarded(routine("AttivaFiltro"), [&] {
        if (core::refuseNumbers({txtModPagID}))
            return;
        // From here on RipristinaImpostazioni stops suggesting the type and account of the
        // document window in front, even if the applied filter left both open.
        impostazioni_.FiltroAttivo = true;
        SalvaImpostazioni();
        const core::BoundQuery query = CreaQueryFiltro();
        // The dialog hides before the grid opens, so the menus that hideEvent sets for the window
        // then in front come first and do not override those of the grid. The query is already
        // built by then.
        childwindows::hide(this);
        core::documentOpeners().ApriGrigliaDoc(query);
    });
}

// Follows an account's change of name in the combo and in the kept settings, and tells whether
// either used the old name. Showing "A" with "B" kept, a change from "B" to "C" refills the list,
// selects "A" again and keeps "C".
bool frmDocFiltro::rinominaConto(const QString& prima, const QString& dopo)
{
    bool rinominato = false;
    guarded(routine("rinominaConto"), [&] {
        // The index test keeps the entry for all accounts from being taken for an account that
        // happens to have the same text.
        const bool scelto = cmbConto_ID->currentIndex() > 0 && cmbConto_ID->currentText() == prima;
        const bool tenuto = impostazioni_.Conto_ID == prima;
        if (!scelto && !tenuto)
            return;
        const QString mostrato = scelto ? dopo : cmbConto_ID->currentText();
        const QSignalBlocker blocker(cmbConto_ID);
        ModDocumenti::FillComboConti(cmbConto_ID, 0, 0);
        cmbConto_ID->insertItem(0, Tutti);
        // The refilled list must already contain the new name. A text that is not found gives -1,
        // which becomes 0, so the choice falls back to all accounts.
        cmbConto_ID->setCurrentIndex(std::max(0, int(cmbConto_ID->findText(mostrato, Qt::MatchExactly))));
        if (tenuto)
            impostazioni_.Conto_ID = dopo;
        rinominato = true;
    });
    return rinominato;
}

// Sets up the controls for an opener without changing impostazioni_. An activation afterwards
// would restore the kept settings over it, so it has to come after the dialog has been activated.
void frmDocFiltro::preimpostaDocumenti(const PresetDocumenti& preset)
{
    guarded(routine("preimpostaDocumenti"), [&] {
        if (preset.entrata && preset.uscita) {
            cckUscita->setChecked(true);
            cckEntrata->setChecked(true);
        } else {
            // Incoming first, for the same reason as when restoring. From outgoing alone to
            // incoming alone, this order passes through both ticked, which is allowed. A preset
            // with neither direction ends with outgoing ticked, as the handlers do not accept both
            // off.
            cckEntrata->setChecked(preset.entrata);
            cckUscita->setChecked(preset.uscita);
        }
        if (!preset.tipo.isEmpty() || !preset.conto.isEmpty()) {
            const QSignalBlocker blocker(cmbConto_ID);
            ModDocumenti::FillComboConti(cmbConto_ID, 0, 0);
            cmbConto_ID->insertItem(0, Tutti);
            cmbConto_ID->setCurrentIndex(0);
        }
        if (!preset.tipo.isEmpty())
            cmbTipo->setCurrentIndex(
                std::max(0, ModGenerale::TrovaItem(ModDocumenti::DecodeTipoDoc(preset.tipo), cmbTipo, {}, {}, false)));
        if (!preset.conto.isEmpty())
            cmbConto_ID->setCurrentIndex(std::max(0, ModGenerale::TrovaItem(preset.conto, cmbConto_ID, {}, {}, false)));
        // A limit missing from the preset leaves its picker as it is, so a date already shown
        // stays in force.
        if (preset.dal)
            ModGenerale::ImpostaDTPicker(dtpData_Fatt_Dal, *preset.dal);
        if (preset.al)
            ModGenerale::ImpostaDTPicker(dtpData_Fatt_Al, *preset.al);
    });
}

// ---------------------------------------------------------------------------
// Events

bool frmDocFiltro::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* label = qobject_cast<QLabel*>(watched)) {
        if (event->type() == QEvent::Enter)
            SetColoriLabel(label->text());
        else if (event->type() == QEvent::Leave)
            SetColoriLabel2();
        else if (event->type() == QEvent::MouseButtonRelease)
            mostraSezione(label == lblDocumento   ? frDocumento
                          : label == lblPagamenti ? frPagamenti
                          : label == lblBolle     ? frBolle
                                                  : frAnomalie,
                          label);
        return QWidget::eventFilter(watched, event);
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Selecting the text on entry lets the next key replace the whole code instead of adding
        // to it.
        ModGenerale::SelectText(box);
        ModGenerale::AttivaTextBox(this, box->objectName(), true);
        break;
    case QEvent::FocusOut:
        ModGenerale::AttivaTextBox(this, box->objectName(), false);
        break;
    case QEvent::MouseButtonDblClick:
        if (box == txtModPagID)
            core::pickers().CaricaModalPag(this);
        else if (box == txtAlias && (cckEntrata->isChecked() || cckUscita->isChecked()))
            core::pickers().CaricaAnag(this, categoriaIntestatario());
        else if (box == txtV_Alias)
            core::pickers().CaricaAnag(this, QStringLiteral("V_"));
        else if (box == txtD_Alias)
            core::pickers().CaricaAnag(this, Tutti);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key and the one on the number pad as different keys, so both
        // are accepted.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            break;
        if (box == txtModPagID)
            core::pickers().CaricaModalPag(this);
        else if (box == txtAlias)
            core::pickers().CaricaAnag(this, QString());
        else if (box == txtV_Alias)
            core::pickers().CaricaAnag(this, QStringLiteral("V_"));
        else if (box == txtD_Alias)
            core::pickers().CaricaAnag(this, Tutti);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The sections' keys act wherever the focus is, also in the compact view
// (where the sections are hidden), and type nothing into the control that
// has the focus. They are taken while the advanced frame is still part of
// the window, so that its controls are watched too.
void frmDocFiltro::connectAltKeys()
{
    altKeys_.add(Qt::Key_D, [this] { VisLsvwDoc(); });
    altKeys_.add(Qt::Key_P, [this] { VisLsvwPag(); });
    altKeys_.add(Qt::Key_B, [this] { VisLsvwBolle(); });
    altKeys_.add(Qt::Key_E, [this] { VisLsvwAnom(); });
    altKeys_.watch(this);
}

void frmDocFiltro::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1)
        skipFailure([] { core::help().CaricaGuida(1034); });
    else
        QWidget::keyReleaseEvent(event);
}

// The dialog gives up the focus when it hides ("&Trova", "&Annulla", its
// close box): the menus and the toolbar are set again for the main window
// when no child window is open besides the kept ones (this dialog among
// them), otherwise for the child window now in front. A hide that comes
// with the main window's own (minimised, or closing) changes nothing.
void frmDocFiltro::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The three conditions name a hide of the dialog alone: not one coming from the window system,
    // not one where the dialog is itself the top-level window, and not one where the window around
    // it is already invisible.
    if (!event->spontaneous() && window() != this && window()->isVisible())
        Form_LostFocus();
}

void frmDocFiltro::Form_LostFocus()
{
    // While the main window is not loaded there are no menus to set, as when the dialog goes away
    // during shutdown.
    if (!core::mainWindowLoaded())
        return;
    guarded(routine("Form_LostFocus"), [&] {
        if (ModDocumenti::FormsLoaded(ModGlobali::NumFormBase))
            core::menus().ImpostaMenu(Forms::activeChild());
        else
            core::menus().ImpostaMenu(nullptr);
    });
}

// The close box only hides the dialog: it lives as long as the main window.
void frmDocFiltro::closeEvent(QCloseEvent* event)
{
    // With the main window gone the close is a real one, and this is where the placement read by
    // Form_Load is saved. Otherwise the event is ignored before hiding, so that Qt does not carry
    // out the close and the dialog keeps its controls and settings.
    if (!core::mainWindowLoaded()) {
        ModGenerale::SaveSettingsForm(this);
        event->accept();
        return;
    }
    event->ignore();
    childwindows::hide(this);
}
