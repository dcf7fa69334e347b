/*
 * Edits one registry entry: its own fields, its addresses and contacts, and its product links, in
 * panels that show one at a time. setIDanag loads the stored rows, or defaults when there are
 * none; setCategoria has to come before it. From then on changes live in the boxes and in two
 * grids whose rows carry state letters, and nothing reaches the database before Salva. Addresses
 * and contacts share the grid fxgRec and are edited in sub-editors laid over it, while
 * OperazioneRec and OperazioneRubr go from "vis" to "ins" or "mod" and back. Salva first takes in
 * an open sub-editor, then runs the checks and hands everything to registry::saveEntry. Closing
 * and outside changes look at three flags, AnagModificata, RecModificato and RubrModificato, to
 * know whether something would be lost.
 */
#include "registry/frmModAnag.h"

#include "core/captionbox.h"
#include "core/childwindows.h"
#include "core/controls.h"
#include "core/decoders.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/focusgroups.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/italiannumbers.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/numberboxes.h"
#include "core/parties.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/workingmode.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/typingend.h"
#include "registry/partychecks.h"
#include "registry/places.h"
#include "registry/registryshell.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

using core::guarded;
using registry::codeHas;

namespace {

// The three label colours are also state: the label painted ActiveLabel tells which panel is open,
// and the menu and sub-editor code compares against it. They must stay different from each other,
// or the open panel can no longer be recognised.
constexpr long ActiveLabel = 0x800080;
constexpr long IdleLabel = 0x808080;
constexpr long HoverLabel = 0xFFFFFF;
constexpr long NewText = 0x808000;
constexpr long DeletedText = 0xFF;
constexpr long DataNotFound = -2147221503;
constexpr int Yes = 6;

// The position in this list is the index used everywhere for categories: the check boxes, the
// stored flags in CaricaDatiAnag and EntryFields::categorie follow the same order. The words must
// also equal those setCategoria produces, or a new entry finds no box to tick.
const char* const CategoryCaptions[] = {"Cliente", "Fornitore", "Vettore", "Personale", "Altro"};

QString nessunProdotto()
{
    // The text doubles as a marker: InserisciProd recognises the placeholder row by comparing the
    // description column with it.
    return QStringLiteral("[Nessun prodotto presente!]");
}

long colourOf(const QLabel* label)
{
    // Reads back what setColour wrote into the palette, so the two conversions have to be each
    // other's inverse for the comparisons with ActiveLabel and HoverLabel to hold.
    return ui::fromQColor(label->palette().color(QPalette::WindowText));
}

void setColour(QLabel* label, long colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::toQColor(colour));
    label->setPalette(palette);
}

bool isBlankText(const QString& text)
{
    return text.trimmed().isEmpty();
}

// A payment-term code that names no payment mode (MOD_PAGAMENTO): its
// message, naming the box, is shown, the box takes the focus and keeps its
// text, and true is returned so that the save stops. A blank box and code 0
// name no term and pass, and so does a text the box's rule refuses, which
// refuseNumbers tells of.
bool refuseUnknownPaymentTerm(const core::NumberBox* number)
{
    // The value is absent both for a blank box and for a text the rule refuses, which is why one
    // test covers the two.
    const std::optional<double> code = number->value();
    if (!code || *code == 0)
        return false;
    // An empty result means that no row carries the code. With a typed 7, the double 7.0 is cast
    // to the integer 7 for the comparison with MODPAG_ID.
    if (!core::valueBound(QStringLiteral("SELECT TOP 1 MODPAG_ID FROM MOD_PAGAMENTO WHERE MODPAG_ID=?"),
                          {vb::Variant(long(*code))})
             .isEmpty())
        return false;
    core::refuseBox(number, QStringLiteral("Il valore di \"%1\" non corrisponde a nessuna modalità di pagamento.")
                                .arg(number->rule().name));
    return true;
}

} // namespace

frmModAnag::frmModAnag(QWidget* parent) : QWidget(parent)
{
    windowkinds::mark(this, WindowKind::frmModAnag);
    Forms::add(this);
    setWindowTitle(QStringLiteral("Inserisci anagrafica"));
    setAttribute(Qt::WA_DeleteOnClose);
    guarded(routine("Form_Load"), [&] {
        // The controls come first: the grid helper, the signals and the panel setup below all use
        // the pointers it fills.
        buildControls();
        // Sized only: a new editor stands where the client area puts it
        // until its stored placement comes back.
        resize(widgets::twips(7860), widgets::twips(7855));
        // The stored placement is the frame's, as its closing saves it: it
        // comes back once the window stands in its frame.
        childwindows::atFirstShow(this, [this] {
            ModGenerale::GetSettingsForm(this, QStringLiteral("0"), {}, {}, QStringLiteral("7860"),
                                         QStringLiteral("7855"));
        });
        ModMaxLength::ImpostaMaxLength(this);
        // The helper works directly on fxgRec, so it is made after the grid and before the
        // connections whose handlers call it. The product grid uses its GrigliaAttiva switch as
        // well.
        griglia_ = std::make_unique<registry::GrigliaRecapiti>(fxgRec);
        for (widgets::FlexGrid* grid : {fxgRec, fxgProd}) {
            grid->setSelectionMode(widgets::FlexSelectionMode::ByRow);
            // With the Repeat fill style, a cell colour or font set on the current cell applies to
            // the whole selection. The product methods rely on this: they select column 0 to the
            // last one and then set the format once for the row.
            grid->setFillStyle(widgets::FlexFillStyle::Repeat);
            grid->setFocusRect(false);
            widgets::FlexColours colours = grid->colours();
            colours.backSel = ui::toQColor(0x80FFFF);
            colours.foreSel = Qt::black;
            grid->setColours(colours);
            grid->setRowHeight(0, 250);
        }
        connect(fxgRec, &widgets::FlexGrid::rowColChange, this, [this] { griglia_->fxgRec_RowColChange(); });
        connect(fxgRec, &widgets::FlexGrid::dblClick, this, [this] {
            // Level 1 is the view-only user, for whom a double click opens no sub-editor.
            if (ModGlobali::LivelloUtente != 1)
                Modifica();
        });
        connect(fxgProd, &widgets::FlexGrid::rowColChange, this, [this] { fxgProd_RowColChange(); });
        // Both sub-editors are closed first, then ImpostaFrame opens the preferences and sets the
        // menu for them, replacing the menu state that the two calls leave. The change handlers
        // are connected last, so that this setup raises no changed flag.
        ModRec(false);
        ModRubr(false);
        ImpostaFrame();
        connectFields();
    });
}

frmModAnag::~frmModAnag()
{
    Forms::remove(this);
}

QString frmModAnag::routine(const char* member) const
{
    return QStringLiteral("frmModAnag_") + QLatin1String(member);
}

// ---------------------------------------------------------------- the layout

void frmModAnag::buildControls()
{
    buildHeader();
    lblPreferenze = core::make<QLabel>(this, QStringLiteral("lblPreferenze"), QStringLiteral("Preferenze"), 120, 2220, 1320, 300);
    lblRecapiti = core::make<QLabel>(this, QStringLiteral("lblRecapiti"), QStringLiteral("Recapiti"), 1440, 2220, 1320, 300);
    lblRubrica = core::make<QLabel>(this, QStringLiteral("lblRubrica"), QStringLiteral("Contatti"), 2760, 2220, 1320, 300);
    lblProdotti = core::make<QLabel>(this, QStringLiteral("lblProdotti"), QStringLiteral("Prodotti"), 4080, 2220, 1320, 300);
    lblPreferenze->setToolTip(QStringLiteral("Visualizza le preferenze (ALT+P)"));
    lblRecapiti->setToolTip(QStringLiteral("Visualizza la lista dei recapiti (ALT+R)"));
    lblRubrica->setToolTip(QStringLiteral("Visualizza la lista dei contatti (ALT+C)"));
    lblProdotti->setToolTip(QStringLiteral("Visualizza la lista dei prodotti (ALT+D)"));
    for (QLabel* label : {lblPreferenze, lblRecapiti, lblRubrica, lblProdotti}) {
        label->setAlignment(Qt::AlignCenter);
        // Without mouse tracking a label gets move events only while a button is held, and the
        // hover colour set from the event filter would not follow the pointer.
        label->setMouseTracking(true);
        label->installEventFilter(this);
        setColour(label, IdleLabel);
    }
    buildPreferences();
    buildAddresses();
    frProdotti = core::make<QGroupBox>(this, QStringLiteral("frProdotti"), {}, 120, 2520, 7500, 4800);
    fxgProd = core::make<widgets::FlexGrid>(frProdotti, QStringLiteral("fxgProd"), {}, 100, 150, 7300, 4500);
}

void frmModAnag::buildHeader()
{
    frAnag = core::make<QGroupBox>(this, QStringLiteral("frAnag"), QStringLiteral("Intestazione Documento"), 120, 60, 7500, 2100);
    // The name lblLabels is shared on purpose by the captions: connectFields finds them by it and
    // the event filter recognises them by it. A caption under another name, except Label4, does
    // not take the focus into its group when clicked.
    core::label(frAnag, QStringLiteral("lblLabels"), QStringLiteral("Codice/Alias:"), 120, 300);
    txtAlias = core::make<QLineEdit>(frAnag, QStringLiteral("txtAlias"), {}, 1500, 270, 3000, 300);
    // The two buttons lie on the same spot. ImpostaCampi shows one of them: Genera for an entry
    // not stored yet, Modifica for a stored one.
    cmdGeneraID = core::make<QPushButton>(frAnag, QStringLiteral("cmdGeneraID"), QStringLiteral("&Genera"), 4600, 255, 1100, 330);
    cmdModAna_ID = core::make<QPushButton>(frAnag, QStringLiteral("cmdModAna_ID"), QStringLiteral("Mo&difica"), 4600, 255, 1100, 330);
    frPersona = core::make<QGroupBox>(frAnag, QStringLiteral("frPersona"), {}, 60, 630, 4500, 1380);
    core::label(frPersona, QStringLiteral("lblLabels"), QStringLiteral("Ragione sociale:"), 60, 150);
    txtRagione_sociale = core::make<QLineEdit>(frPersona, QStringLiteral("txtRagione_sociale"), {}, 1440, 120, 2940, 300);
    core::label(frPersona, QStringLiteral("lblLabels"), QStringLiteral("Cognome:"), 60, 560);
    txtCognome = core::make<QLineEdit>(frPersona, QStringLiteral("txtCognome"), {}, 1440, 530, 2940, 300);
    core::label(frPersona, QStringLiteral("lblLabels"), QStringLiteral("Nome:"), 60, 970);
    txtNome = core::make<QLineEdit>(frPersona, QStringLiteral("txtNome"), {}, 1440, 940, 2940, 300);
    Frame5 = core::make<QGroupBox>(frAnag, QStringLiteral("Frame5"), {}, 4620, 630, 2820, 1380);
    core::label(Frame5, QStringLiteral("lblLabels"), QStringLiteral("Partita Iva:"), 60, 150);
    txtPartita_iva = core::make<QLineEdit>(Frame5, QStringLiteral("txtPartita_iva"), {}, 60, 400, 2640, 300);
    core::label(Frame5, QStringLiteral("lblLabels"), QStringLiteral("Codice Fiscale:"), 60, 760);
    txtCodice_fiscale = core::make<QLineEdit>(Frame5, QStringLiteral("txtCodice_fiscale"), {}, 60, 1010, 2640, 300);
    // Boxes in a frame that stays hidden. txtRecID and txtRubrID carry the id of the address or
    // contact from the opening of a sub-editor to InsRec and InsRubr; they are empty for a new
    // one.
    frHide = core::make<QGroupBox>(frAnag, QStringLiteral("frHide"), {}, 6000, 100, 1000, 400);
    txtAna_ID = core::make<QLineEdit>(frHide, QStringLiteral("txtAna_ID"));
    txtRecID = core::make<QLineEdit>(frHide, QStringLiteral("txtRecID"));
    txtRubrID = core::make<QLineEdit>(frHide, QStringLiteral("txtRubrID"));
    frHide->hide();
}

void frmModAnag::buildPreferences()
{
    frPreferenze = core::make<QGroupBox>(this, QStringLiteral("frPreferenze"), {}, 120, 2520, 7500, 4800);
    core::label(frPreferenze, QStringLiteral("lblLabels"), QStringLiteral("Categorie di appartenenza:"), 120, 200);
    for (int i = 0; i < 5; ++i) {
        cckCategoria[i] = core::make<QCheckBox>(frPreferenze, QStringLiteral("cckCategoria"),
                                                QString::fromLatin1(CategoryCaptions[i]), 240, 500 + 300 * i, 2000, 255);
        // toggled also fires when code sets a box, so loading an entry passes through the category
        // rules too. CaricaDati lowers the changed flag afterwards for this reason.
        connect(cckCategoria[i], &QCheckBox::toggled, this, [this, i] { cckCategoria_Click(i); });
    }
    core::label(frPreferenze, QStringLiteral("Label4"), QStringLiteral("Modalità di pagamento:"), 2800, 200);
    txtModPag_ID = core::numberBox(frPreferenze, QStringLiteral("txtModPag_ID"), registry::partyTermRule(), 2800, 500, 600);
    txtModPag_Descrizione = core::make<QLineEdit>(frPreferenze, QStringLiteral("txtModPag_Descrizione"), {}, 3450, 500, 3300, 300);
    // The user changes the term only through its code; the description follows in
    // txtModPag_ID_Change.
    txtModPag_Descrizione->setReadOnly(true);
    CmdCercaModPag = core::make<QPushButton>(frPreferenze, QStringLiteral("CmdCercaModPag"), QStringLiteral("..."), 6800, 480, 400, 330);
    core::label(frPreferenze, QStringLiteral("lblLabels"), QStringLiteral("Sconto personale:"), 2800, 1000);
    txtSconto = core::numberBox(frPreferenze, QStringLiteral("txtSconto"), registry::partyDiscountRule(), 4300, 970, 1000);
    core::label(frPreferenze, QStringLiteral("lblLabels"), QStringLiteral("%"), 5350, 1000);
}

void frmModAnag::buildAddresses()
{
    frRecapiti = core::make<QGroupBox>(this, QStringLiteral("frRecapiti"), {}, 120, 2520, 7500, 4800);
    fxgRec = core::make<widgets::FlexGrid>(frRecapiti, QStringLiteral("fxgRec"), {}, 100, 150, 7300, 4500);
    fxgRec->setRows(1);
    fxgRec->setCols(registry::GridColumns);

    // The address editor, and below it the contact editor, cover the same rectangle as the grid.
    // ModRec and ModRubr show one and hide the other, so grid and sub-editor are not seen
    // together.
    frIndirizzo = core::make<QGroupBox>(frRecapiti, QStringLiteral("frIndirizzo"), {}, 100, 150, 7300, 4500);
    lblTitoloRec = core::make<QLabel>(frIndirizzo, QStringLiteral("lblLabels"), {}, 120, 60, 5000, 300);
    core::label(frIndirizzo, QStringLiteral("lblLabels"), QStringLiteral("Tipo:"), 120, 420);
    lstTipoRec = core::make<QListWidget>(frIndirizzo, QStringLiteral("lstTipoRec"), {}, 1200, 400, 3000, 800);
    core::label(frIndirizzo, QStringLiteral("Label1"), QStringLiteral("Ufficio:"), 120, 1320);
    txtUfficio = core::make<QLineEdit>(frIndirizzo, QStringLiteral("txtUfficio"), {}, 1200, 1290, 5800, 300);
    core::label(frIndirizzo, QStringLiteral("lblLabels"), QStringLiteral("Indirizzo:"), 120, 1720);
    txtIndirizzo = core::make<QLineEdit>(frIndirizzo, QStringLiteral("txtIndirizzo"), {}, 1200, 1690, 4600, 300);
    txtNCivico = core::make<QLineEdit>(frIndirizzo, QStringLiteral("txtNCivico"), {}, 5900, 1690, 1100, 300);
    core::label(frIndirizzo, QStringLiteral("lblLabels"), QStringLiteral("Cap:"), 120, 2120);
    txtCap = core::make<QLineEdit>(frIndirizzo, QStringLiteral("txtCap"), {}, 1200, 2090, 1000, 300);
    core::label(frIndirizzo, QStringLiteral("lblLabels"), QStringLiteral("Comune:"), 2300, 2120);
    txtCitta = core::make<QLineEdit>(frIndirizzo, QStringLiteral("txtCitta"), {}, 3100, 2090, 3400, 300);
    cmdSelectComune = core::make<QPushButton>(frIndirizzo, QStringLiteral("cmdSelectComune"), QStringLiteral("..."), 6600, 2070, 400, 330);
    core::label(frIndirizzo, QStringLiteral("lblLabels"), QStringLiteral("Provincia:"), 120, 2520);
    txtProvincia = core::make<QLineEdit>(frIndirizzo, QStringLiteral("txtProvincia"), {}, 1200, 2490, 500, 300);
    core::label(frIndirizzo, QStringLiteral("lblLabels"), QStringLiteral("Regione:"), 1900, 2520);
    txtRegione = core::make<QLineEdit>(frIndirizzo, QStringLiteral("txtRegione"), {}, 2700, 2490, 500, 300);
    core::label(frIndirizzo, QStringLiteral("lblLabels"), QStringLiteral("Paese:"), 3400, 2520);
    txtPaese = core::make<QLineEdit>(frIndirizzo, QStringLiteral("txtPaese"), {}, 4100, 2490, 600, 300);
    lblInsRec = core::make<QLabel>(frIndirizzo, QStringLiteral("lblInsRec"), QStringLiteral("Ok"), 5200, 3000, 800, 300);
    lblTornaRec = core::make<QLabel>(frIndirizzo, QStringLiteral("lblTornaRec"), QStringLiteral("Annulla"), 6100, 3000, 900, 300);
    lblInsRec->setToolTip(QStringLiteral("Modifica/Inserisci recapito (ALT + O)"));
    lblTornaRec->setToolTip(QStringLiteral("Annulla modifiche recapito (ALT + L)"));

    frTelefono = core::make<QGroupBox>(frRecapiti, QStringLiteral("frTelefono"), {}, 100, 150, 7300, 4500);
    lblTitoloRubr = core::make<QLabel>(frTelefono, QStringLiteral("lblLabels"), {}, 120, 60, 5000, 300);
    core::label(frTelefono, QStringLiteral("lblLabels"), QStringLiteral("Tipo:"), 120, 420);
    cbTipo = core::make<QComboBox>(frTelefono, QStringLiteral("cbTipo"), {}, 1200, 390, 3000, 315);
    core::label(frTelefono, QStringLiteral("lblLabels"), QStringLiteral("Contatto:"), 120, 820);
    txtNumero = core::make<QLineEdit>(frTelefono, QStringLiteral("txtNumero"), {}, 1200, 790, 5800, 300);
    core::label(frTelefono, QStringLiteral("lblLabels"), QStringLiteral("Nome:"), 120, 1220);
    txtDescrizione = core::make<QLineEdit>(frTelefono, QStringLiteral("txtDescrizione"), {}, 1200, 1190, 5800, 300);
    lblInsRubr = core::make<QLabel>(frTelefono, QStringLiteral("lblInsRubr"), QStringLiteral("Ok"), 5200, 1700, 800, 300);
    lblTornaRubr = core::make<QLabel>(frTelefono, QStringLiteral("lblTornaRubr"), QStringLiteral("Annulla"), 6100, 1700, 900, 300);
    lblInsRubr->setToolTip(QStringLiteral("Modifica/Inserisci contatto (ALT + O)"));
    lblTornaRubr->setToolTip(QStringLiteral("Annulla modifiche contatto (ALT + L)"));
    for (QLabel* label : {lblInsRec, lblTornaRec, lblInsRubr, lblTornaRubr})
        label->installEventFilter(this);
}

// The panels' keys, and those that confirm or drop the address or contact
// being edited, wherever the focus is in the window.
void frmModAnag::connectAltKeys()
{
    altKeys_.add(Qt::Key_P, [this] { VisLblPreferenze(); });
    altKeys_.add(Qt::Key_R, [this] { VisLblRecapiti(); });
    altKeys_.add(Qt::Key_C, [this] { VisLblRubrica(); });
    altKeys_.add(Qt::Key_D, [this] { VisLblProdotti(); });
    // Alt+O and Alt+L serve both sub-editors: the operation that is not "vis" tells which one is
    // open. With neither open, or with the panel hidden, the keys do nothing.
    altKeys_.add(Qt::Key_O, [this] {
        if (!frRecapiti->isVisible())
            return;
        if (OperazioneRec != QLatin1String("vis"))
            OkRec();
        if (OperazioneRubr != QLatin1String("vis"))
            OkRubr();
    });
    altKeys_.add(Qt::Key_L, [this] {
        if (!frRecapiti->isVisible())
            return;
        if (OperazioneRec != QLatin1String("vis"))
            AnnullaRec();
        if (OperazioneRubr != QLatin1String("vis"))
            AnnullaRubr();
    });
    altKeys_.watch(this);
}

void frmModAnag::connectFields()
{
    connectAltKeys();
    // textChanged fires for text set by code as well as for typing. Whoever fills these boxes from
    // stored data has to lower the flag afterwards.
    for (QLineEdit* field : {txtAlias, txtRagione_sociale, txtCognome, txtNome, txtPartita_iva, txtCodice_fiscale, txtSconto})
        connect(field, &QLineEdit::textChanged, this, [this] { AnagModificata = true; });
    for (QLineEdit* field : {txtUfficio, txtIndirizzo, txtNCivico, txtCitta, txtCap, txtProvincia, txtRegione, txtPaese})
        connect(field, &QLineEdit::textChanged, this, [this] { RecModificato = true; });
    for (QLineEdit* field : {txtDescrizione, txtNumero})
        connect(field, &QLineEdit::textChanged, this, [this] { RubrModificato = true; });
    connect(cbTipo, &QComboBox::currentTextChanged, this, [this] { RubrModificato = true; });
    connect(txtModPag_ID, &QLineEdit::textChanged, this, [this] { txtModPag_ID_Change(); });
    connect(lstTipoRec, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { lstTipoRec_ItemCheck(lstTipoRec->row(item)); });
    // The boxes that show the party's names and its address.
    for (QLineEdit* field : {txtAlias, txtRagione_sociale, txtCognome, txtNome, txtUfficio, txtIndirizzo, txtCitta,
                             txtProvincia, txtRegione, txtPaese, txtDescrizione})
        core::showFromStart(field);
    // The boxes that are selected and highlighted as the focus enters them. The term's description
    // is watched below for the group outline, but is no part of this list, being read-only.
    campiTesto_ = {txtAlias,     txtRagione_sociale, txtCognome, txtNome,      txtPartita_iva, txtCodice_fiscale,
                   txtModPag_ID, txtSconto,          txtUfficio, txtIndirizzo, txtNCivico,     txtCitta,
                   txtCap,       txtProvincia,       txtRegione, txtPaese,     txtDescrizione, txtNumero};
    for (QLineEdit* field : campiTesto_)
        field->installEventFilter(this);
    // A town typed fills its place as it is left, also when a save or another
    // command comes while the user is still in it. A town not known opens the
    // places window for the user to choose it there: the command waits for
    // the user, who gives it again.
    widgets::watchLeaving(txtCitta, [this](widgets::Ending) {
        return txtCitta_LostFocus() ? widgets::Outcome::HandedOn : widgets::Outcome::Taken;
    });
    txtModPag_Descrizione->installEventFilter(this);
    for (QWidget* control : std::initializer_list<QWidget*>{cmdGeneraID, cmdModAna_ID, CmdCercaModPag, cbTipo, cmdSelectComune, lstTipoRec})
        control->installEventFilter(this);
    for (QCheckBox* box : cckCategoria)
        box->installEventFilter(this);
    // While the grid has the focus the main window's Modifica and Elimina
    // reach its addresses and contacts.
    connect(fxgRec, &widgets::FlexGrid::gotFocus, this, [this] {
        cornice(fxgRec);
        registry::shell::comandiModifica(true);
    });
    connect(fxgRec, &widgets::FlexGrid::lostFocus, this, [] { registry::shell::comandiModifica(false); });
    connect(fxgProd, &widgets::FlexGrid::gotFocus, this, [this] { cornice(fxgProd); });
    // A click on a frame, or on a field's caption, takes the focus into its group.
    for (QGroupBox* frame : {frAnag, frPersona, Frame5, frPreferenze, frRecapiti, frIndirizzo, frTelefono}) {
        frame->installEventFilter(this);
        frame->setMouseTracking(true);
    }
    setMouseTracking(true);
    for (QLabel* caption : findChildren<QLabel*>(QStringLiteral("lblLabels")))
        caption->installEventFilter(this);
    for (QLabel* caption : findChildren<QLabel*>(QStringLiteral("Label4")))
        caption->installEventFilter(this);
    connect(fxgRec, &widgets::FlexGrid::mouseUp, this, [this](int button, int shift, int x, int y) {
        core::guarded(routine("fxgRec_MouseUp"), [&] {
            // The row under the mouse becomes current before the menu opens, because the menu's
            // commands act on the current row and not on the mouse position. Row 0, the heading,
            // is left alone.
            if (button == 2 && fxgRec->mouseRow() > 0) {
                fxgRec->setRow(fxgRec->mouseRow());
                fxgRec->setCol(0);
                fxgRec->setColSel(fxgRec->cols() - 1);
            }
        });
        ApriMenuRecRubr(button, shift, x, y);
    });
    connect(fxgProd, &widgets::FlexGrid::mouseUp, this, [this](int button, int shift, int x, int y) {
        // The same step as in the address grid: a right click selects the product row first, so
        // that EliminaProd later works on the row the user pointed at.
        if (button == 2 && fxgProd->mouseRow() > 0) {
            fxgProd->setRow(fxgProd->mouseRow());
            fxgProd->setCol(0);
            fxgProd->setColSel(fxgProd->cols() - 1);
        }
        ApriMenuProd(button, shift, x, y);
    });
    connect(cmdGeneraID, &QPushButton::clicked, this, [this] { GeneraID(); });
    connect(cmdModAna_ID, &QPushButton::clicked, this, [this] {
        guarded(routine("cmdModAna_ID_Click"), [&] {
            // Unlocks the code of a stored entry. Because it can change from here on,
            // controlliSalvataggio tests the code for duplicates on stored entries as well as on
            // new ones.
            txtAlias->setReadOnly(false);
            ModGenerale::CtrlEnabledText(this);
        });
    });
    connect(CmdCercaModPag, &QPushButton::clicked, this, [this] { registry::shell::apriModalitaPagamento(this); });
    connect(cmdSelectComune, &QPushButton::clicked, this, [this] {
        registry::shell::apriComuni(this, txtPaese->text(), txtRegione->text(), txtProvincia->text(), txtCitta->text());
    });
}

// ---------------------------------------------------------------- loading

void frmModAnag::setIDanag(long id)
{
    idAnag_ = id;
    // Loads at once, so what the load depends on, the category of a new entry, has to be set
    // before this call.
    CaricaDati();
}

void frmModAnag::setCategoria(const QString& word)
{
    // Turns the list's heading into the caption of a check box: "Fornitori" gives "Fornitore",
    // which stands at index 1, so CaricaDatiAnag ticks the second box. A word not in the table
    // gives "Cliente".
    static const QHash<QString, QString> captions = {
        {QStringLiteral("Clienti"), QStringLiteral("Cliente")},     {QStringLiteral("Fornitori"), QStringLiteral("Fornitore")},
        {QStringLiteral("Vettori"), QStringLiteral("Vettore")},     {QStringLiteral("Personale"), QStringLiteral("Personale")},
        {QStringLiteral("Altro"), QStringLiteral("Altro")},
    };
    categoria_ = captions.value(word, QStringLiteral("Cliente"));
}

void frmModAnag::CaricaDati()
{
    guarded(routine("CaricaDati"), [&] {
        CaricaDatiAnag();
        // Cutting the grid to its heading drops the rows of an earlier load, so a reload does not
        // double the addresses and contacts.
        fxgRec->setRows(1);
        fxgRec->setCols(registry::GridColumns);
        griglia_->VisRubrica();
        griglia_->CaricaDatiRubr(idAnag_, 0, 0);
        griglia_->VisRecapiti();
        griglia_->CaricaDatiRec(idAnag_);
        VisProdotti();
        CaricaDatiProd();
        // Comes after the party's fields because for a new entry it replaces the payment term "0"
        // set there with the first stored term.
        ImpostaCampi();
    });
    // Remembered once the box has its final text, after ImpostaCampi. controlliSalvataggio lets a
    // term equal to this one pass without looking it up, which covers the loaded term and the
    // default of a new entry.
    modPagCaricato_ = txtModPag_ID->text();
    // Filling the boxes has raised the flag through their signals; it is lowered last, so that an
    // entry just loaded does not count as changed.
    AnagModificata = false;
}

void frmModAnag::CaricaDatiAnag()
{
    ado::Recordset rs =
        core::queryBound(QStringLiteral("SELECT* FROM ANAGRAFICA WHERE ANA_ID=?"), {vb::Variant(idAnag_)});
    // A row found means a stored entry. No row means a new one, which gets cleared boxes and the
    // defaults in the other branch.
    if (!rs.eof()) {
        const auto copy = [&](QLineEdit* box, const char* field) {
            // Each field has its own skipFailure, so one that cannot be read leaves its box alone
            // and the rest are still filled.
            core::skipFailure([&] {
                // Null shows as empty: a window shown again holds no text
                // of before.
                const vb::Variant value = rs.fields(QString::fromLatin1(field)).value();
                box->setText(value.isNull() ? QString() : value.toString());
            });
        };
        copy(txtAlias, "ALIAS");
        copy(txtRagione_sociale, "RAGIONE_SOCIALE");
        copy(txtCognome, "COGNOME");
        copy(txtNome, "NOME");
        copy(txtPartita_iva, "PARTITA_IVA");
        copy(txtCodice_fiscale, "CODICE_FISCALE");
        static const char* const flags[] = {"ISCLIENTE", "ISFORNITORE", "ISVETTORE", "ISPERSONALE", "ISALTRO"};
        for (int i = 0; i < 5; ++i)
            core::skipFailure([&] {
                // Each setChecked runs the category rules at once. Reloading an entry shown as
                // Cliente and now stored as Fornitore: clearing index 0 ticks Altro for a moment,
                // then ticking index 1 clears Altro, and the result is the stored one.
                const vb::Variant value = rs.fields(QString::fromLatin1(flags[i])).value();
                if (!value.isNull())
                    cckCategoria[i]->setChecked(vb::CBool(value));
            });
        copy(txtModPag_ID, "MODPAG_ID");
        core::skipFailure([&] {
            const vb::Variant value = rs.fields(QStringLiteral("SCONTO")).value();
            if (!value.isNull())
                txtSconto->setText(vb::Format(value, QStringLiteral("#,##0.00")));
        });
    } else {
        for (QLineEdit* box : {txtAlias, txtRagione_sociale, txtCognome, txtNome, txtPartita_iva, txtCodice_fiscale})
            box->clear();
        // A new entry starts with the one box whose caption equals the category handed over by the
        // list.
        for (int i = 0; i < 5; ++i)
            if (categoria_ == QLatin1String(CategoryCaptions[i])) {
                cckCategoria[i]->setChecked(true);
                break;
            }
        txtModPag_ID->setText(QStringLiteral("0"));
        txtSconto->setText(vb::Format(vb::Variant(0.0), QStringLiteral("#,##0.00")));
    }
}

void frmModAnag::cckCategoria_Click(int index)
{
    const bool ticked = cckCategoria[index]->isChecked();
    const auto anyOfFirstFour = [this] {
        for (int i = 0; i < 4; ++i)
            if (cckCategoria[i]->isChecked())
                return true;
        return false;
    };
    // Keeps two rules after a click: Altro excludes the other four, and one box at least stays
    // ticked. Unticking the only ticked box, Cliente, ticks Altro; unticking Altro alone ticks
    // Cliente.
    if (index == 4) {
        if (ticked) {
            // Clearing a box calls this method again for that box. The nested call can at most
            // tick Altro, which is already ticked and so sends no signal, and the recursion ends
            // there.
            for (int i = 0; i < 4; ++i)
                cckCategoria[i]->setChecked(false);
        } else if (!anyOfFirstFour()) {
            cckCategoria[0]->setChecked(true);
        }
    } else if (ticked) {
        cckCategoria[4]->setChecked(false);
    } else if (!anyOfFirstFour()) {
        cckCategoria[4]->setChecked(true);
    }
    AnagModificata = true;
}

void frmModAnag::ImpostaCampi()
{
    guarded(routine("ImpostaCampi"), [&] {
        // An id of 0 is an entry never stored: its code is free to type and can be generated. A
        // stored code is locked until the user asks to change it.
        const bool stored = idAnag_ != 0;
        cmdGeneraID->setVisible(!stored);
        cmdModAna_ID->setVisible(stored);
        txtAlias->setReadOnly(stored);
        if (!stored)
            txtModPag_ID->setText(ModDocumenti::TrovaPrimoRecord(QStringLiteral("MOD_PAGAMENTO"), QStringLiteral("MODPAG_ID"),
                                                                 QStringLiteral("MODPAG_ID")));
        ModGenerale::CtrlEnabledText(this);
    });
}

void frmModAnag::FillListTipoRecapito()
{
    ado::Recordset rs;
    ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT* FROM TIPO WHERE TABELLA='RECAPITI' ORDER BY TIPO_ID "));
    // Setting a check state sends itemChanged, and its handler ticks an item again when none is
    // left ticked. Unblocked, filling the list would therefore tick kinds by itself.
    const QSignalBlocker blocker(lstTipoRec);
    lstTipoRec->clear();
    for (; !rs.eof(); rs.moveNext()) {
        auto* item = new QListWidgetItem(rs.fields(QStringLiteral("DESCRIZIONE")).value().toString(), lstTipoRec);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The order by TIPO_ID matters beyond the display: FillRec picks its fallback kinds by
    // position, 0 and 1, in this list.
    lstTipoRec->setCurrentRow(0);
}

void frmModAnag::FillComboTipo(QComboBox* combo)
{
    ado::Recordset rs;
    ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT DESCRIZIONE FROM TIPO WHERE TABELLA='RUBRICA' ORDER BY TIPO_ID"));
    combo->clear();
    for (; !rs.eof(); rs.moveNext())
        combo->addItem(rs.fields(0).value().toString());
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    // Clearing and filling the combo has raised the flag through currentTextChanged, though the
    // user changed nothing.
    RubrModificato = false;
}

// ---------------------------------------------------------------- panels

void frmModAnag::mostraPannello(QLabel* active, QGroupBox* frame)
{
    // Addresses and contacts use the same frame, so the frame alone cannot tell which of them is
    // open. The label's colour does, and here the previous active label gives it up before the new
    // one takes it.
    for (QLabel* label : {lblPreferenze, lblRecapiti, lblRubrica, lblProdotti})
        if (label != active && colourOf(label) == ActiveLabel)
            setColour(label, IdleLabel);
    setColour(active, ActiveLabel);
    for (QGroupBox* panel : {frPreferenze, frRecapiti, frProdotti})
        panel->setVisible(panel == frame);
}

void frmModAnag::ImpostaFrame()
{
    // The panels hang from the lower left corner of the first label: top 2220 plus height 300 puts
    // them at 2520 twips, the place buildControls gives them.
    const QPoint corner(lblPreferenze->x(), lblPreferenze->y() + lblPreferenze->height());
    for (QGroupBox* panel : {frPreferenze, frRecapiti, frProdotti})
        panel->move(corner);
    ApriFramePreferenze();
}

void frmModAnag::ApriFramePreferenze()
{
    mostraPannello(lblPreferenze, frPreferenze);
    ImpostaMenuRecRubr(false, false, false, false);
}

void frmModAnag::ApriFrameRecapiti()
{
    mostraPannello(lblRecapiti, frRecapiti);
    // From the addresses both an address and a contact can be edited, since the contacts of an
    // address stand under it; the contacts panel enables only the contact commands.
    ImpostaMenuRecRubr(true, false, true, false);
}

void frmModAnag::ApriFrameRubrica()
{
    mostraPannello(lblRubrica, frRecapiti);
    ImpostaMenuRecRubr(false, false, true, false);
}

void frmModAnag::ApriFrameProdotti()
{
    mostraPannello(lblProdotti, frProdotti);
    registry::shell::menuProdotti(true);
}

void frmModAnag::ImpostaMenuPannello()
{
    // The call may come before the controls are built, and there is no panel to read a state from
    // then.
    if (!frIndirizzo || !frTelefono || !lblProdotti || !lblRecapiti || !lblRubrica)
        return;
    // An open sub-editor decides before the labels do, because the label of the panel beneath
    // keeps its active colour meanwhile. isHidden asks about the frame's own state, so the answer
    // holds even when the window itself is not on screen.
    if (!frIndirizzo->isHidden())
        ImpostaMenuRecRubr(false, true, false, false);
    else if (!frTelefono->isHidden())
        ImpostaMenuRecRubr(false, false, false, true);
    else if (colourOf(lblProdotti) == ActiveLabel)
        registry::shell::menuProdotti(true);
    else if (colourOf(lblRecapiti) == ActiveLabel)
        ImpostaMenuRecRubr(true, false, true, false);
    else if (colourOf(lblRubrica) == ActiveLabel)
        ImpostaMenuRecRubr(false, false, true, false);
    else
        ImpostaMenuRecRubr(false, false, false, false);
}

void frmModAnag::ImpostaMenuRecRubr(bool recEdit, bool recOk, bool rubrEdit, bool rubrOk)
{
    // The switches go in pairs: editing and confirming for addresses, then the same for contacts.
    // While a sub-editor is open only its confirming switch is on, so no second edit can start
    // from the menu.
    registry::shell::menuRecapitiRubrica(recEdit, recOk, rubrEdit, rubrOk);
}

void frmModAnag::VisLblPreferenze()
{
    // While an address or a contact is being edited the panels do not change. The labels are
    // hidden then, but the Alt keys still arrive here, and switching would leave an open
    // sub-editor behind a hidden panel. The other three panel methods keep the same rule.
    if (OperazioneRec != QLatin1String("vis") || OperazioneRubr != QLatin1String("vis"))
        return;
    ApriFramePreferenze();
    ModGenerale::DrawFrameOn(lblPreferenze, frPreferenze, 1, this);
    txtModPag_ID->setFocus();
}

void frmModAnag::VisLblRecapiti()
{
    if (OperazioneRec != QLatin1String("vis") || OperazioneRubr != QLatin1String("vis"))
        return;
    ApriFrameRecapiti();
    // The panel is shared with the contacts, so opening it is not enough: the grid has to be put
    // into the address view too.
    VisRecapiti();
    ModGenerale::DrawFrameOn(lblPreferenze, frRecapiti, 1, this);
    fxgRec->setFocus();
}

void frmModAnag::VisLblRubrica()
{
    if (OperazioneRec != QLatin1String("vis") || OperazioneRubr != QLatin1String("vis"))
        return;
    ApriFrameRubrica();
    // Same frame and grid as the addresses, turned to the contacts view.
    VisRubrica();
    ModGenerale::DrawFrameOn(lblPreferenze, frRecapiti, 1, this);
    fxgRec->setFocus();
}

void frmModAnag::VisLblProdotti()
{
    if (OperazioneRec != QLatin1String("vis") || OperazioneRubr != QLatin1String("vis"))
        return;
    ApriFrameProdotti();
    ModGenerale::DrawFrameOn(lblPreferenze, frProdotti, 1, this);
    fxgProd->setFocus();
}

void frmModAnag::SetColoriLabel(const QString& name)
{
    QLabel* target = nullptr;
    // The label is found by its text. A text that belongs to none of the four, from another label
    // of the window, changes nothing.
    for (QLabel* label : {lblPreferenze, lblRecapiti, lblRubrica, lblProdotti})
        if (label->text() == name)
            target = label;
    if (!target)
        return;
    // The active label keeps its colour under the mouse. Over any other, the hover colour moves to
    // it and the label that had it goes back to idle, so one label at most is lit.
    if (colourOf(target) != ActiveLabel) {
        setColour(target, HoverLabel);
        for (QLabel* label : {lblPreferenze, lblRecapiti, lblRubrica, lblProdotti})
            if (label != target && colourOf(label) == HoverLabel)
                setColour(label, IdleLabel);
    } else {
        for (QLabel* label : {lblPreferenze, lblRecapiti, lblRubrica, lblProdotti})
            if (label != target)
                setColour(label, IdleLabel);
    }
}

void frmModAnag::SetColoriLabel2()
{
    // Runs when the pointer is over the window or a frame, that is off the labels: no hover colour
    // may remain, and the active label is left alone.
    for (QLabel* label : {lblPreferenze, lblRecapiti, lblRubrica, lblProdotti})
        if (colourOf(label) != ActiveLabel)
            setColour(label, IdleLabel);
}

// ---------------------------------------------------------------- the grid

void frmModAnag::VisRecapiti()
{
    griglia_->VisRecapiti();
}

void frmModAnag::VisRubrica()
{
    griglia_->VisRubrica();
}

int frmModAnag::CercaRigaRec(int row)
{
    return griglia_->CercaRigaRec(row);
}

int frmModAnag::CercaRigaC(int row)
{
    return griglia_->CercaRigaC(row);
}

int frmModAnag::CercaPrimaRigaVis(int row)
{
    return griglia_->CercaPrimaRigaVis(row);
}

long frmModAnag::ContaRecFatturazione(const QString& kind)
{
    return griglia_->ContaRecFatturazione(kind);
}

bool frmModAnag::TrovaRecFatturazione()
{
    return griglia_->TrovaRecFatturazione();
}

void frmModAnag::ModRec(bool show)
{
    // Grid and panel labels disappear while the address editor is open, which leaves Ok, Annulla
    // and their keys as the ways back to the grid.
    frIndirizzo->setVisible(show);
    fxgRec->setVisible(!show);
    for (QLabel* label : {lblPreferenze, lblRecapiti, lblRubrica, lblProdotti})
        label->setVisible(!show);
    if (show) {
        core::place(frIndirizzo, 100, 150, 7300, 4500);
        frIndirizzo->setFlat(true);
        lblTitoloRec->setText(QStringLiteral("MODIFICA/INSERISCI RECAPITO"));
        ImpostaMenuRecRubr(false, true, false, false);
    } else {
        ImpostaMenuRecRubr(true, false, true, false);
    }
}

void frmModAnag::ModRubr(bool show)
{
    frTelefono->setVisible(show);
    fxgRec->setVisible(!show);
    for (QLabel* label : {lblPreferenze, lblRecapiti, lblRubrica, lblProdotti})
        label->setVisible(!show);
    if (show) {
        core::place(frTelefono, 100, 150, 7300, 4500);
        frTelefono->setFlat(true);
        lblTitoloRubr->setText(QStringLiteral("MODIFICA/INSERISCI RUBRICA"));
        // Closing is different from ModRec: a contact can be edited from the addresses view or
        // from the contacts view, and the active label decides which menu commands come back.
        ImpostaMenuRecRubr(false, false, false, true);
    } else if (colourOf(lblRecapiti) == ActiveLabel) {
        ImpostaMenuRecRubr(true, false, true, false);
    } else {
        ImpostaMenuRecRubr(false, false, true, false);
    }
}

void frmModAnag::Modifica()
{
    guarded(routine("Modifica"), [&] {
        // With the heading current, the first visible row from row 1 on is taken. If there is none
        // the row stays below 1 and the command ends.
        if (fxgRec->row() == 0)
            fxgRec->setRow(griglia_->CercaPrimaRigaVis(1));
        int row = fxgRec->row();
        if (row < 1)
            return;
        QString code = griglia_->codice(row);
        // A row marked for deletion is not edited. The state letter comes first and the kind after
        // it, so "ER" and "EC" both stop here.
        if (codeHas(code, QStringLiteral("E")))
            return;
        // On a separator or a contact of the party the command moves to the first visible row
        // found from there, and the code is read again, since the choice below has to follow the
        // row really taken.
        if (codeHas(code, QStringLiteral("A")) || codeHas(code, QStringLiteral("S"))) {
            fxgRec->setRow(griglia_->CercaPrimaRigaVis(row));
            row = fxgRec->row();
            code = griglia_->codice(row);
        }
        // The code picks the editor: "MR" holds neither C nor A and opens the address editor, "MC"
        // opens the contact editor. "IC" holds a C, so it is no address, and is then left out as a
        // heading.
        if (!codeHas(code, QStringLiteral("C")) && !codeHas(code, QStringLiteral("A"))) {
            if (griglia_->cella(row, 3) == registry::nessunRecapito()) {
                ModDocumenti::MsgErrore(QStringLiteral("Selezionare un recapito."));
                return;
            }
            // The operation is recorded before the editor opens: InsRec accepts only "ins" or
            // "mod", and the panel and closing code read it to know that an edit is under way.
            OperazioneRec = QStringLiteral("mod");
            txtRecID->setText(griglia_->cella(row, 0));
            ModRec(true);
            FillRec(true);
        } else if (!code.contains(QLatin1String("IC"))) {
            if (griglia_->cella(row, 4) == registry::nessunContatto()) {
                ModDocumenti::MsgErrore(QStringLiteral("Selezionare un contatto."));
                return;
            }
            OperazioneRubr = QStringLiteral("mod");
            txtRubrID->setText(griglia_->cella(row, 0));
            ModRubr(true);
            FillRubr(true);
        }
    });
}

void frmModAnag::Inserisci()
{
    guarded(routine("Inserisci"), [&] {
        QWidget* focus = focusWidget();
        // Insert means a new address or contact only while the grid, or something directly on its
        // panel, has the focus. From elsewhere it asks the main window for its own choice of what
        // to create.
        const bool onGrid = focus && (focus == fxgRec || fxgRec->isAncestorOf(focus) || focus->parentWidget() == frRecapiti);
        if (!onGrid) {
            registry::shell::apriScelta(QStringLiteral("doc"));
            return;
        }
        const QString code = griglia_->codice(fxgRec->row());
        if (code.contains(QLatin1String("IC")))
            return;
        // The current row decides what is added: a contact row gives a new contact, a contacts
        // heading nothing, any other row a new address.
        if (!codeHas(code, QStringLiteral("AC"))) {
            OperazioneRec = QStringLiteral("ins");
            txtRecID->clear();
            ModRec(true);
            FillRec(false);
        } else {
            OperazioneRubr = QStringLiteral("ins");
            txtRubrID->clear();
            ModRubr(true);
            FillRubr(false);
        }
    });
}

void frmModAnag::Elimina()
{
    guarded(routine("Elimina"), [&] {
        if (fxgRec->row() == 0)
            fxgRec->setRow(griglia_->CercaPrimaRigaVis(1));
        const int row = fxgRec->row();
        if (row < 1)
            return;
        const QString code = griglia_->codice(row);
        if (codeHas(code, QStringLiteral("E")))
            return;
        if (!codeHas(code, QStringLiteral("AC"))) {
            // The placeholder is shown as a row but has no record behind it, so there is nothing
            // to delete. Column 3 holds its text for addresses, column 4 for contacts.
            if (griglia_->cella(row, 3) == registry::nessunRecapito()) {
                ModDocumenti::MsgErrore(QStringLiteral("Selezionare un recapito."));
                return;
            }
            if (ModDocumenti::YesNO(QStringLiteral("Eliminare il recapito selezionato?")) == Yes)
                griglia_->EliminaRec();
            AnagModificata = true;
        } else if (!code.contains(QLatin1String("IC"))) {
            if (griglia_->cella(row, 4) == registry::nessunContatto()) {
                ModDocumenti::MsgErrore(QStringLiteral("Selezionare un contatto."));
                return;
            }
            if (ModDocumenti::YesNO(QStringLiteral("Eliminare il contatto selezionato?")) == Yes)
                griglia_->EliminaRubr(false);
            AnagModificata = true;
        }
        // The row-change handling is switched off while rows are cleaned up, because the current
        // row moves several times and passes through states not meant to be shown.
        griglia_->GrigliaAttiva = false;
        griglia_->EliminaRigheIns();
        if (!griglia_->vistaRubrica())
            griglia_->ImpostaImgRami();
        // Going to the heading first makes the last setRow a real change of row. With handling on
        // again, the row that becomes current is then drawn as selected.
        fxgRec->setRow(0);
        griglia_->GrigliaAttiva = true;
        fxgRec->setRow(griglia_->CercaPrimaRigaVis(1));
    });
}

void frmModAnag::FillRec(bool fromGrid)
{
    guarded(routine("FillRec"), [&] {
        // The list is filled anew at each opening, so ticks left from the address edited before
        // cannot remain.
        FillListTipoRecapito();
        const QSignalBlocker blocker(lstTipoRec);
        // Exactly one kind is ticked, by walking all the items. The blocker above keeps
        // lstTipoRec_ItemCheck out of it, which would otherwise put ticks back halfway.
        const auto tick = [this](int index) {
            for (int i = 0; i < lstTipoRec->count(); ++i)
                lstTipoRec->item(i)->setCheckState(i == index ? Qt::Checked : Qt::Unchecked);
            lstTipoRec->setCurrentRow(index);
        };
        const int row = fxgRec->row();
        QLineEdit* const boxes[] = {txtUfficio, txtIndirizzo, txtNCivico, txtCitta, txtCap, txtProvincia, txtRegione, txtPaese};
        if (fromGrid) {
            txtRecID->setText(griglia_->cella(row, 0));
            const int index = ModGenerale::ItemExist(griglia_->cella(row, 2), lstTipoRec);
            // A kind that is no longer in the list falls back to the second one.
            tick(index >= 0 ? index : 1);
            // The boxes stand in the order of the grid columns: i = 0 reads column 3, the office,
            // and i = 7 reads column 10, the country. Changing the array's order would put values
            // in the wrong boxes, and InsRec writes them back in the same order.
            for (int i = 0; i < 8; ++i)
                boxes[i]->setText(griglia_->cella(row, 3 + i));
        } else {
            txtRecID->clear();
            tick(griglia_->TrovaRecFatturazione() ? 0 : 1);
            txtUfficio->clear();
            txtIndirizzo->clear();
            txtNCivico->clear();
            // A new address starts at the place set in the program's globals, with the postcode
            // looked up from country, region, province and town together.
            txtCitta->setText(ModGlobali::COMUNE);
            txtCap->setText(registry::capDelComune(ModGlobali::PAESE, ModGlobali::REGIONE, ModGlobali::PROVINCIA,
                                                   ModGlobali::COMUNE));
            txtProvincia->setText(ModGlobali::PROVINCIA);
            txtRegione->setText(ModGlobali::REGIONE);
            txtPaese->setText(ModGlobali::PAESE);
        }
    });
    // An address editor counts as a change from the moment it opens. AnnullaRec lowers the flag
    // again.
    RecModificato = true;
}

void frmModAnag::FillRubr(bool fromGrid)
{
    guarded(routine("FillRubr"), [&] {
        FillComboTipo(cbTipo);
        const int row = fxgRec->row();
        if (fromGrid) {
            txtRubrID->setText(griglia_->cella(row, 0));
            // The kind must match in full and in case; one not found shows the first kind. The
            // grid holds the name in column 3, the number in 4 and the kind in 5.
            const int index = cbTipo->findText(griglia_->cella(row, 5), Qt::MatchExactly | Qt::MatchCaseSensitive);
            cbTipo->setCurrentIndex(index >= 0 ? index : 0);
            txtNumero->setText(griglia_->cella(row, 4));
            txtDescrizione->setText(griglia_->cella(row, 3));
        } else {
            txtRubrID->clear();
            txtNumero->clear();
            txtDescrizione->clear();
            cbTipo->setCurrentIndex(0);
        }
    });
    // Filling the boxes has raised the flag; from here on it tells only of what the user changes.
    RubrModificato = false;
}

void frmModAnag::InsRec()
{
    guarded(routine("InsRec"), [&] {
        // Confirming makes sense only while an edit is open. The error leaves the grid untouched
        // and is handled by the guard around this code.
        if (OperazioneRec != QLatin1String("ins") && OperazioneRec != QLatin1String("mod"))
            throw vb::Error(DataNotFound, QStringLiteral("Impossibile trovare il valore dati"), QStringLiteral("SomeClass"));
        QString kind;
        // The first ticked kind is taken and ends the loop. With none ticked the first of the list
        // stands in, so the address has a kind whenever the list is not empty.
        for (int i = 0; i < lstTipoRec->count() && kind.isEmpty(); ++i)
            if (lstTipoRec->item(i)->checkState() == Qt::Checked)
                kind = lstTipoRec->item(i)->text();
        if (kind.isEmpty() && lstTipoRec->count() > 0)
            kind = lstTipoRec->item(0)->text();
        // The cells must fill a whole grid row: id, code and kind, then the eight boxes, make 11,
        // the value of GridColumns. A box holding only blanks is written as empty.
        QStringList cells = {txtRecID->text(), griglia_->codice(fxgRec->row()), kind};
        for (QLineEdit* box : {txtUfficio, txtIndirizzo, txtNCivico, txtCitta, txtCap, txtProvincia, txtRegione, txtPaese})
            cells << (isBlankText(box->text()) ? QString() : box->text());
        griglia_->inserisciIndirizzo(cells, OperazioneRec, idAnag_);
        // Reached only when the row went into the grid. If that fails, the operation stays as it
        // was and the editor stays open with the user's text.
        OperazioneRec = QStringLiteral("vis");
        ModRec(false);
    });
}

void frmModAnag::InsRubr()
{
    guarded(routine("InsRubr"), [&] {
        if (OperazioneRubr != QLatin1String("ins") && OperazioneRubr != QLatin1String("mod"))
            throw vb::Error(DataNotFound, QStringLiteral("Impossibile trovare il valore dati"), QStringLiteral("SomeClass"));
        // Eleven cells as for an address: id, code, an empty one, name, number, the kind twice,
        // and four empty ones. The columns mean something else than in an address row, which is
        // why the code has to travel with the row.
        const QStringList cells = {txtRubrID->text(), griglia_->codice(fxgRec->row()), {}, txtDescrizione->text(),
                                   txtNumero->text(), cbTipo->currentText(), cbTipo->currentText(), {}, {}, {}, {}};
        griglia_->inserisciContatto(cells, OperazioneRubr);
        OperazioneRubr = QStringLiteral("vis");
        ModRubr(false);
    });
}

void frmModAnag::OkRec()
{
    InsRec();
    // The outline and the focus go back to the grid, from where Insert, Delete and the menu
    // commands work on its rows.
    ModGenerale::DrawFrameOn(lblPreferenze, frRecapiti, 1, this);
    fxgRec->setFocus();
}

void frmModAnag::OkRubr()
{
    InsRubr();
    ModGenerale::DrawFrameOn(lblPreferenze, frRecapiti, 1, this);
    fxgRec->setFocus();
}

void frmModAnag::AnnullaRec()
{
    // Nothing has to be undone in the grid, since the boxes are written there only by InsRec. The
    // operation goes back to "vis" before the grid returns, so the panels can be changed again.
    RecModificato = false;
    OperazioneRec = QStringLiteral("vis");
    ModRec(false);
    ModGenerale::DrawFrameOn(lblPreferenze, frRecapiti, 1, this);
    fxgRec->setFocus();
}

void frmModAnag::AnnullaRubr()
{
    RubrModificato = false;
    OperazioneRubr = QStringLiteral("vis");
    ModRubr(false);
    ModGenerale::DrawFrameOn(lblPreferenze, frRecapiti, 1, this);
    fxgRec->setFocus();
}

void frmModAnag::lstTipoRec_ItemCheck(int index)
{
    const QSignalBlocker blocker(lstTipoRec);
    // Makes the check list behave like option buttons. With kind 0 ticked, ticking kind 2 clears
    // kind 0; unticking kind 2 then leaves none, so it is ticked again. Signals are blocked, or
    // each correction would call this method once more.
    if (lstTipoRec->item(index)->checkState() == Qt::Checked) {
        for (int i = 0; i < lstTipoRec->count(); ++i)
            if (i != index)
                lstTipoRec->item(i)->setCheckState(Qt::Unchecked);
    } else if (!ModGenerale::CheckSelezionato(lstTipoRec)) {
        lstTipoRec->item(index)->setCheckState(Qt::Checked);
    }
    RecModificato = true;
}

// ---------------------------------------------------------------- the fields

void frmModAnag::CtrlPiva()
{
    guarded(routine("CtrlPiva"), [&] {
        // The check is an option of the program: switched off, any text is accepted here, and
        // eventFilter hands the same option to the key filter.
        if (!ModGlobali::CTR_PIVA)
            return;
        const registry::FieldCheck check = registry::checkPartitaIva(txtPartita_iva->text());
        if (check == registry::FieldCheck::Passed)
            return;
        // The refusal is told that it comes from leaving the box, and its last value whether a
        // wrong character was the cause rather than another failure.
        core::refuseBox(txtPartita_iva, core::BoxRefusal{QStringLiteral("La partita iva inserita non è corretta."),
                                                         QStringLiteral("Alert"), core::RefusedWhen::Leaving,
                                                         check == registry::FieldCheck::WrongChar});
    });
}

void frmModAnag::CtrlCodFisc()
{
    guarded(routine("CtrlCodFisc"), [&] {
        // Works as CtrlPiva does, under its own option.
        if (!ModGlobali::CTR_COD_FISC)
            return;
        const registry::FieldCheck check = registry::checkCodiceFiscale(txtCodice_fiscale->text());
        if (check == registry::FieldCheck::Passed)
            return;
        core::refuseBox(txtCodice_fiscale, core::BoxRefusal{QStringLiteral("Il codice fiscale inserito non è corretto."),
                                                            QStringLiteral("Alert"), core::RefusedWhen::Leaving,
                                                            check == registry::FieldCheck::WrongChar});
    });
}

void frmModAnag::txtModPag_ID_Change()
{
    guarded(routine("txtModPag_ID_Change"), [&] {
        // Runs at each change of the text, also while loading. A text that is no valid number has
        // no value, so no query is made and the description is emptied.
        const std::optional<double> id = core::asNumberBox(txtModPag_ID)->value();
        QString description;
        if (id)
            description =
                vb::Nz(core::valueBound(QStringLiteral("SELECT DESCRIZIONE FROM MOD_PAGAMENTO WHERE MODPAG_ID=?"),
                                        {vb::Variant(long(*id))}))
                    .toString();
        txtModPag_Descrizione->setText(description);
        if (description.isEmpty())
            AnagModificata = true;
    });
}

void frmModAnag::txtSconto_LostFocus()
{
    guarded(routine("txtSconto_LostFocus"), [&] {
        // Shown with its two decimals; a text that is no number, or none,
        // becomes 0.
        txtSconto->setText(registry::shownDiscount(txtSconto->text()));
    });
}

bool frmModAnag::txtCitta_LostFocus()
{
    // The result tells connectFields whether the places window took over. True makes the command
    // that caused the leaving wait; false lets it go on.
    bool handedOn = false;
    guarded(routine("txtCitta_LostFocus"), [&] {
        const QList<registry::Comune> found = registry::comuniDiNome(txtCitta->text());
        if (found.isEmpty()) {
            // With this option off, a town that is not known is accepted as typed and its other
            // boxes keep what they hold.
            if (ModGlobali::APRI_GEST_COMUNI) {
                handedOn = true;
                registry::shell::apriComuni(this, ModGlobali::PAESE, ModGlobali::REGIONE, ModGlobali::PROVINCIA, ModGlobali::COMUNE);
            }
        } else if (ModGlobali::TROVA_DATI_COMUNE) {
            // Several places can share a name: the first found fills country, region, province and
            // postcode. This too is an option, and with it off a known town changes nothing else.
            const registry::Comune& first = found.front();
            txtPaese->setText(first.paese);
            txtRegione->setText(first.regione);
            txtProvincia->setText(first.provincia);
            txtCap->setText(first.cap);
        }
    });
    return handedOn;
}

void frmModAnag::InserisciComune(const QString& paese, const QString& regione, const QString& provincia,
                                 const QString& comune, const QString& cap)
{
    guarded(routine("InserisciComune"), [&] {
        // All five boxes are replaced together, so that the place chosen stays consistent. The
        // boxes' signals raise RecModificato.
        txtPaese->setText(paese);
        txtRegione->setText(regione);
        txtProvincia->setText(provincia);
        txtCitta->setText(comune);
        txtCap->setText(cap);
    });
}

QString frmModAnag::codiceParteMostrata() const
{
    return txtAlias->text();
}

void frmModAnag::InserisciModPag(long id)
{
    // Setting the text is enough: its change signal runs txtModPag_ID_Change, which looks up and
    // shows the description.
    guarded(routine("InserisciModPag"), [&] { txtModPag_ID->setText(QString::number(id)); });
}

void frmModAnag::GeneraID()
{
    guarded(routine("GeneraID"), [&] {
        QString code;
        // The company name comes before the personal names when both are filled in. For a person
        // either the surname or the first name is enough; only with both empty is the user asked
        // for them.
        if (!txtRagione_sociale->text().isEmpty()) {
            code = ModDocumenti::GeneraAlias(txtRagione_sociale->text());
        } else if (txtCognome->text().isEmpty() && txtNome->text().isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Inserire la ragione sociale o un nome e un cognome."),
                                    QStringLiteral("Inserimento anagrafica"));
            return;
        } else {
            code = ModDocumenti::GeneraAliasPersona(txtCognome->text(), txtNome->text());
        }
        // When no unique code could be made the box keeps what it held.
        if (code.isEmpty())
            ModDocumenti::MsgInfo(QStringLiteral("Non è stato possibile generare il codice univoco dell'anagrafica"),
                                  QStringLiteral("GeneraID"));
        else
            txtAlias->setText(code);
    });
}

// The Anagrafica menu's commands on this window. They run inside the main
// window's command, whose error report names the command.

RegistryEditorWindow::Luogo frmModAnag::luogoRecapito() const
{
    // The order, country, region, province, town, is the one apriComuni takes its arguments in.
    return {txtPaese->text(), txtRegione->text(), txtProvincia->text(), txtCitta->text()};
}

void frmModAnag::ModificaID()
{
    txtAlias->setReadOnly(false);
    ModGenerale::CtrlEnabledText(this);
}

bool frmModAnag::PreparaRecapito(bool modifica)
{
    if (!frRecapiti->isVisible()) {
        // Changing needs an address the user can see and has chosen, so a hidden panel refuses. A
        // new address needs none, and the panel is opened for it.
        if (modifica) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare un recapito."));
            return false;
        }
        ApriFrameRecapiti();
        VisRecapiti();
    }
    // The command that follows reads the current row, so it is moved to an address row when a
    // contact, heading or separator is current.
    if (!fxgRec->textMatrix(fxgRec->row(), 1).contains(QLatin1Char('R')))
        fxgRec->setRow(CercaRigaRec(fxgRec->row()));
    fxgRec->setFocus();
    return true;
}

bool frmModAnag::PreparaContatto(bool nuovo)
{
    if (!frRecapiti->isVisible()) {
        ModDocumenti::MsgErrore(QStringLiteral("Selezionare un contatto."));
        return false;
    }
    // A contact the user selected, the party's own ("A") or an address's
    // ("C"), is the one the command acts on; from any other row (an address,
    // a heading, a separator) the next contact of an address is taken.
    const QString kind = fxgRec->textMatrix(fxgRec->row(), 1);
    const bool notAContact = kind.contains(QLatin1String("IC")) || !codeHas(kind, QStringLiteral("AC"));
    if (notAContact || (nuovo && fxgRec->row() == 0))
        fxgRec->setRow(CercaRigaC(fxgRec->row()));
    fxgRec->setFocus();
    return true;
}

void frmModAnag::PreparaProdotti()
{
    if (!frProdotti->isVisible()) {
        ApriFrameProdotti();
        VisLblProdotti();
    }
    fxgProd->setFocus();
}

// ---------------------------------------------------------------- products

void frmModAnag::VisProdotti()
{
    const int current = fxgProd->row();
    // This switch is shared with the address grid. It is off here because setting rows and cells
    // moves the current cell, and fxgProd_RowColChange would repaint a grid that is only half
    // built.
    griglia_->GrigliaAttiva = false;
    fxgProd->setRows(1);
    fxgProd->setCols(3);
    fxgProd->setTextMatrix(0, 0, {});
    fxgProd->setTextMatrix(0, 1, QStringLiteral("Codice"));
    fxgProd->setTextMatrix(0, 2, QStringLiteral("Descrizione"));
    // Column 0 holds the state letter and is given no width: the user sees the state by colour and
    // strike-through, while the code reads the letter.
    fxgProd->setColWidth(0, 0);
    fxgProd->setColWidth(1, 1000);
    fxgProd->setColWidth(2, std::max(0, widgets::toTwips(fxgProd->width()) - 200));
    fxgProd->setRow(0);
    fxgProd->setCol(1);
    fxgProd->setColSel(2);
    fxgProd->setCellFontBold(true);
    griglia_->GrigliaAttiva = true;
    fxgProd->setRow(current <= fxgProd->rows() - 1 ? current : 0);
}

void frmModAnag::CaricaDatiProd()
{
    // The left join keeps a link whose product no longer exists: its row shows the id with an
    // empty description and can still be removed. The id is taken from PA because both tables have
    // a PROD_ID.
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT * FROM PRODTOANAG PA LEFT JOIN PRODOTTI P ON PA.PROD_ID=P.PROD_ID WHERE ANA_ID=?"),
        {vb::Variant(idAnag_)});
    fxgProd->setRow(0);
    fxgProd->setBackColorBkg(ui::toQColor(0xCAA2B3));
    fxgProd->setRowHeight(0, fxgProd->rowHeight(0) * 2);
    if (rs.eof()) {
        // The placeholder takes the place of data, so row 1 exists for the setRow(1) below even
        // without links. Its id is empty, by which later steps know that it names no product.
        fxgProd->addItem(QStringLiteral("\t\t") + nessunProdotto());
    } else {
        // The leading tab leaves column 0 empty, and an empty state marks a link that is already
        // stored.
        for (; !rs.eof(); rs.moveNext())
            fxgProd->addItem(QStringLiteral("\t") + rs.fields(QStringLiteral("PA.PROD_ID")).value().toString() + QLatin1Char('\t')
                             + vb::Nz(rs.fields(QStringLiteral("DESCRIZIONE")).value()).toString());
    }
    fxgProd->setCol(0);
    fxgProd->setRow(1);
    fxgProd->setColSel(fxgProd->cols() - 1);
}

void frmModAnag::TogliSelezioneProd()
{
    // Painting needs each row to be current in turn, so the row is remembered and put back. The
    // caller switches GrigliaAttiva off first, otherwise each step would come back through
    // fxgProd_RowColChange.
    const int current = fxgProd->row();
    for (int row = 1; row < fxgProd->rows(); ++row) {
        fxgProd->setRow(row);
        fxgProd->setCol(0);
        fxgProd->setColSel(fxgProd->cols() - 1);
        fxgProd->setCellBackColor(Qt::white);
    }
    fxgProd->setRow(current);
}

void frmModAnag::fxgProd_RowColChange()
{
    // Leaves out the moves made by code while the switch is off, and the heading row.
    if (!griglia_->GrigliaAttiva || fxgProd->row() < 1)
        return;
    griglia_->GrigliaAttiva = false;
    TogliSelezioneProd();
    fxgProd->setCol(0);
    fxgProd->setColSel(fxgProd->cols() - 1);
    fxgProd->setCellBackColor(ui::toQColor(0x80FFFF));
    griglia_->GrigliaAttiva = true;
    const QString state = fxgProd->textMatrix(fxgProd->row(), 0);
    widgets::FlexColours colours = fxgProd->colours();
    // The selection has its own text colour, which would hide that of the cells. It is set from
    // the row's state, so that a new or removed link is still recognised while it is selected.
    colours.foreSel = state == QLatin1String("N")   ? ui::toQColor(NewText)
                      : state == QLatin1String("E") ? ui::toQColor(DeletedText)
                                                    : QColor(Qt::black);
    fxgProd->setColours(colours);
}

void frmModAnag::NuovoProd()
{
    registry::shell::apriProdotti(this);
}

bool frmModAnag::TrovaProd(long id)
{
    bool found = false;
    griglia_->GrigliaAttiva = false;
    for (int row = 1; row < fxgProd->rows(); ++row) {
        bool number = false;
        // The placeholder's empty id does not convert to a number and is not compared. A link
        // marked "E" does not count as present, so a product unlinked by mistake can be linked
        // again before saving.
        const long rowId = fxgProd->textMatrix(row, 1).toLong(&number);
        if (number && rowId == id && fxgProd->textMatrix(row, 0) != QLatin1String("E"))
            found = true;
    }
    griglia_->GrigliaAttiva = true;
    return found;
}

void frmModAnag::InserisciProd(long id)
{
    guarded(routine("InserisciProd"), [&] {
        const int current = fxgProd->row();
        if (TrovaProd(id)) {
            ModDocumenti::MsgErrore(QStringLiteral("Prodotto già inserito."), QStringLiteral("Inserisci prodotto"));
            // TrovaProd only reads the rows; the row current before the message is made current
            // again, so a refused product does not move the selection.
            fxgProd->setRow(current);
            return;
        }
        const QString description =
            vb::Nz(
                core::valueBound(QStringLiteral("SELECT DESCRIZIONE FROM PRODOTTI WHERE PROD_ID=?"), {vb::Variant(id)}))
                .toString();
        griglia_->GrigliaAttiva = false;
        int row = current;
        // The placeholder is turned into the new link only when it is the current row. Otherwise a
        // row is added at the end and becomes the current one.
        if (row > 0 && fxgProd->textMatrix(row, 2) == nessunProdotto()) {
            fxgProd->setTextMatrix(row, 1, QString::number(id));
            fxgProd->setTextMatrix(row, 2, description);
            // A placeholder struck through by an unlinking becomes a live link.
            fxgProd->setRow(row);
            fxgProd->setCol(0);
            fxgProd->setColSel(fxgProd->cols() - 1);
            fxgProd->setCellFontStrikeThrough(false);
        } else {
            fxgProd->addItem(QStringLiteral("\t") + QString::number(id) + QLatin1Char('\t') + description);
            row = fxgProd->rows() - 1;
        }
        // "N" tells the save to create the link, and EliminaProd that the row can simply be
        // dropped.
        fxgProd->setTextMatrix(row, 0, QStringLiteral("N"));
        fxgProd->setRow(row);
        fxgProd->setCol(0);
        fxgProd->setColSel(fxgProd->cols() - 1);
        fxgProd->setCellForeColor(ui::toQColor(NewText));
        // Passing through the heading with the switch off makes the next setRow a change of row,
        // so the handler runs and draws the new link as selected in its colour.
        fxgProd->setRow(0);
        griglia_->GrigliaAttiva = true;
        fxgProd->setRow(row);
        AnagModificata = true;
    });
}

void frmModAnag::EliminaProd()
{
    guarded(routine("EliminaProd"), [&] {
        const int row = fxgProd->row();
        if (ModDocumenti::YesNO(QStringLiteral("Eliminare il collegamento col prodotto?")) != Yes)
            return;
        griglia_->GrigliaAttiva = false;
        // The heading row is no row of the list: nothing is marked. Any other
        // row but a new link is marked for removal and struck through, the
        // placeholder of an entry with no link as well: the save skips a row
        // that names no product.
        const bool dataRow = row >= 1;
        // A stored link stays in the grid marked "E", because the save learns from this row what
        // to remove. A link marked "N" was never stored, so its row is taken out and nothing is
        // left to save.
        if (dataRow && fxgProd->textMatrix(row, 0) != QLatin1String("N")) {
            fxgProd->setTextMatrix(row, 0, QStringLiteral("E"));
            fxgProd->setRow(row);
            fxgProd->setCol(0);
            fxgProd->setColSel(fxgProd->cols() - 1);
            fxgProd->setCellFontStrikeThrough(true);
            fxgProd->setCellForeColor(ui::toQColor(DeletedText));
        } else if (dataRow) {
            // Two rows are the heading and this link. The placeholder is added before the removal,
            // so the grid does not fall back to its heading alone.
            if (fxgProd->rows() == 2)
                fxgProd->addItem(QStringLiteral("\t\t") + nessunProdotto());
            fxgProd->removeItem(row);
        }
        fxgProd->setRow(0);
        griglia_->GrigliaAttiva = true;
        AnagModificata = true;
    });
}

QList<registry::ProductLink> frmModAnag::prodotti() const
{
    // The list takes in each row below the heading, with links marked for removal and the
    // placeholder. Users of the list have to skip an entry whose id is empty.
    QList<registry::ProductLink> links;
    for (int row = 1; row < fxgProd->rows(); ++row)
        links.append({fxgProd->textMatrix(row, 0), fxgProd->textMatrix(row, 1)});
    return links;
}

// ---------------------------------------------------------------- saving

registry::EntryFields frmModAnag::campi() const
{
    // A snapshot of the boxes as they stand, unsaved text included. It serves the save and also
    // nomeMostrato, so the name in the closing question is the one on the screen.
    registry::EntryFields fields;
    fields.alias = txtAlias->text();
    fields.ragioneSociale = txtRagione_sociale->text();
    fields.cognome = txtCognome->text();
    fields.nome = txtNome->text();
    fields.partitaIva = txtPartita_iva->text();
    fields.codiceFiscale = txtCodice_fiscale->text();
    for (int i = 0; i < 5; ++i)
        fields.categorie[i] = cckCategoria[i]->isChecked();
    fields.modPagId = txtModPag_ID->text();
    // A discount not left yet is saved as leaving its box shows it; an
    // empty one keeps the stored discount.
    fields.sconto = txtSconto->text().isEmpty() ? QString() : registry::shownDiscount(txtSconto->text());
    return fields;
}

QString frmModAnag::nomeMostrato() const
{
    // Uses the same rule for the shown name as the save module, so the list can be refreshed with
    // the name just written.
    return registry::shownName(campi());
}

bool frmModAnag::controlliSalvataggio()
{
    const auto refuse = [](const QString& text) {
        ModDocumenti::MsgErrore(text);
        return false;
    };
    // The checks stop at the first refusal, with a single message. Those that only look at the
    // window come before the one that searches the archive for the code.
    if (txtAlias->text().isEmpty())
        return refuse(QStringLiteral("Inserire un codice."));
    // A term its box refuses is kept as typed; so is a code typed that names
    // no term. The term the party was loaded with is saved as it is, named
    // by a term or not.
    if (core::refuseNumbers({txtModPag_ID})
        || (txtModPag_ID->text() != modPagCaricato_ && refuseUnknownPaymentTerm(txtModPag_ID)))
        return false;
    // None or one address of a kind passes, two or more are refused. The same limit holds for the
    // three kinds checked here.
    if (griglia_->ContaRecFatturazione(QStringLiteral("F")) >= 2)
        return refuse(QStringLiteral("Inserire un solo recapito di fatturazione."));
    if (griglia_->ContaRecFatturazione(QStringLiteral("D")) >= 2)
        return refuse(QStringLiteral("Inserire un solo recapito di destinazione."));
    if (griglia_->ContaRecFatturazione(QStringLiteral("V")) >= 2)
        return refuse(QStringLiteral("Inserire un solo recapito di intestazione vettore."));
    // Stored entries too: the code may have been unlocked with "Modifica".
    if (registry::aliasInUse(txtAlias->text(), idAnag_))
        return refuse(QStringLiteral("Codice anagrafica già presente in archivio."));
    return true;
}

void frmModAnag::Salva()
{
    bool saved = false;
    guarded(routine("Salva"), [&] {
        if (!registry::shell::puoModificare())
            return;
        // An edit still open is taken into the grid first: the save reads the grid's rows and
        // would not see text that is only in the sub-editor's boxes.
        if (OperazioneRec != QLatin1String("vis"))
            InsRec();
        if (OperazioneRubr != QLatin1String("vis"))
            InsRubr();
        // Off during the checks, so that moving through the rows starts no row-change handling; it
        // goes on again before the result is looked at, also after a refusal.
        griglia_->GrigliaAttiva = false;
        const bool allowed = controlliSalvataggio();
        griglia_->GrigliaAttiva = true;
        if (!allowed)
            return;
        registry::GridRows rows = griglia_->righe();
        // On failure saveEntry throws before the assignment: idAnag_ keeps its old value, saved
        // stays false and the window stays open with its changes. On success a new entry gets its
        // id here.
        idAnag_ = registry::saveEntry(idAnag_, campi(), rows, prodotti());
        saved = true;
    });
    if (!saved)
        return;
    // Lowered before the window closes, because closeEvent would otherwise ask about changes that
    // are already stored.
    AnagModificata = RecModificato = RubrModificato = false;
    registry::shell::aggiornaElenco(nomeMostrato());
    // When the save was started by the closing itself, the window is already on its way out and
    // must not be closed a second time from inside.
    if (!chiusura_)
        childwindows::close(this);
}

void frmModAnag::Annulla()
{
    AnagModificata = false;
    childwindows::close(this);
}

bool frmModAnag::modificata() const
{
    // The three flags cover the party's fields, the address boxes and the contact boxes. InsRec
    // leaves RecModificato raised, so an address just confirmed into the grid still counts as
    // unsaved.
    return AnagModificata || RecModificato || RubrModificato;
}

QString frmModAnag::domandaSalvataggio() const
{
    return QStringLiteral("Salvare l'anagrafica codice ") + txtAlias->text() + QStringLiteral(" denominazione ")
        + nomeMostrato() + QLatin1Char('?');
}

void frmModAnag::closeEvent(QCloseEvent* event)
{
    guarded(routine("Form_Unload"), [&] {
        // A view-only user is not asked, as there is nothing such a user could save.
        const bool asks = ModGlobali::LivelloUtente != 1 && modificata();
        // Closed with changes, the box the user is still in is left first,
        // so that the question and its save take what leaving it shows; a
        // town that opens the places window keeps the window open for the
        // user's choice.
        if (asks && !widgets::finishTypingInFocus(this)) {
            event->ignore();
            return;
        }
        if (asks && ModDocumenti::YesNO(domandaSalvataggio()) == Yes) {
            // Tells Salva to leave the closing to this method. It is set back right after, so that
            // a later save closes the window by itself again.
            chiusura_ = true;
            Salva();
            chiusura_ = false;
            // Flags still raised mean that the save was refused or failed, so the window stays
            // open and nothing typed is lost. The answer No skips this part and closes without
            // saving.
            if (modificata()) {
                event->ignore();
                return;
            }
        }
        // Reached only when the window really closes, so a closing that was called off stores no
        // placement.
        ModGenerale::SaveSettingsForm(this);
        event->accept();
    });
}

// ---------------------------------------------------------------- operations on the party

bool frmModAnag::holds(const core::DataChange& change) const
{
    // The key has the same decimal form as chiaveRecord in the list, so a deletion there is
    // recognised here. An entry not stored yet has no row to name and gives an empty key.
    return change.touchesRecord(
        core::RecordRef{QStringLiteral("ANAGRAFICA"), idAnag_ >= 1 ? QString::number(idAnag_) : QString()});
}

QList<core::RecordRef> frmModAnag::pointsAt() const
{
    QList<core::RecordRef> named;
    // The products of all links count, those marked for removal included. The placeholder names no
    // product and is left out.
    for (const registry::ProductLink& link : prodotti())
        if (!link.prodId.isEmpty())
            named.append(core::RecordRef{QStringLiteral("PRODOTTI"), link.prodId});
    return named;
}

bool frmModAnag::settle(const core::DataChange& change)
{
    // True lets the change go on: the window holds nothing to lose. The answer No gives false.
    if (ModGlobali::LivelloUtente == 1 || !modificata())
        return true;
    // A change that brings its own question is asked with it; otherwise the window uses the one
    // from its closing.
    if (ModDocumenti::YesNO(change.domanda.isEmpty() ? domandaSalvataggio() : change.domanda) != Yes)
        return false;
    // A save that goes through closes the window, as the save command does.
    const QPointer<frmModAnag> self(this);
    Salva();
    // After a successful save the window may already be deleted, and the pointer is then null. It
    // is tested first because modificata() must not be called on a deleted window. A save that did
    // not go through leaves the flags raised and gives false.
    return !self || !modificata();
}

void frmModAnag::reload(const core::DataChange& change)
{
    // The rights changed: the save asks the level itself.
    if (change.reach != core::DataChange::Reach::Documents || idAnag_ < 1)
        return;
    // The party itself may have been deleted by the change. The window then closes, and the flags
    // are lowered before that so that no question is asked about a party that is gone.
    const bool stored = core::valueBound(QStringLiteral("SELECT COUNT(*) FROM ANAGRAFICA WHERE ANA_ID=?"),
                                         {vb::Variant(idAnag_)})
                            .toLong()
        > 0;
    // What was asked about before the change is saved or kept by a view-only
    // user: nothing the window holds is lost by showing the stored rows.
    AnagModificata = RecModificato = RubrModificato = false;
    if (!stored) {
        childwindows::close(this);
        return;
    }
    // A sub-editor open on an address or a contact goes back to the grid.
    if (OperazioneRec != QLatin1String("vis")) {
        // The operation goes back to "vis" before the load, or the panel methods would go on
        // refusing to change panel with no editor open.
        OperazioneRec = QStringLiteral("vis");
        ModRec(false);
    }
    if (OperazioneRubr != QLatin1String("vis")) {
        OperazioneRubr = QStringLiteral("vis");
        ModRubr(false);
    }
    CaricaDati();
    // CaricaDati lowers only AnagModificata, so all three are lowered here, after the last box has
    // been filled.
    AnagModificata = RecModificato = RubrModificato = false;
}

// ---------------------------------------------------------------- focus frame and popups

void frmModAnag::cornice(QWidget* field)
{
    // The outline is only decoration, so a failure in it does not disturb the focus change that
    // asked for it. Each group is given by its frame, or by the first label, the panel and the
    // frame.
    core::skipFailure([&] {
        core::outlineGroupOf(this, field,
                             {frAnag, {frPreferenze, lblPreferenze, frPreferenze}, {frRecapiti, lblPreferenze, frRecapiti},
                              {frProdotti, lblPreferenze, frProdotti}});
    });
}

namespace {

// Shows a submenu of the main window's Anagrafica menu as a popup of form:
// its popup-only items (a title, separators, a closing "Annulla") are shown
// while it is open, and hidden again as it closes (the popup does not wait
// for the user's choice).
void popupAnagrafica(QWidget* form, const char* submenu, std::initializer_list<const char*> popupOnly, const char* title,
                     long x, long y)
{
    QMenu* menu = core::menus().menu(QString::fromLatin1(submenu));
    if (!menu)
        return;
    QAction* titolo = nullptr;
    // The popup stays open after this function returns, so the items are held by guarded pointers:
    // one destroyed in the meantime is skipped as the others are hidden.
    QList<QPointer<QAction>> shown;
    for (const char* name : popupOnly)
        if (QAction* item = core::menus().menuItem(QString::fromLatin1(name))) {
            item->setVisible(true);
            item->setEnabled(true);
            shown << item;
            // The title is recognised by name among the items found. If the menu lacks it, the
            // popup opens with no title item.
            if (qstrcmp(name, title) == 0)
                titolo = item;
        }
    const auto hide = [shown] {
        for (const QPointer<QAction>& item : shown)
            if (item)
                item->setVisible(false);
    };
    // Connected before the popup opens, so that a quick closing is not missed, and single-shot, so
    // that each opening has just its own handler.
    const QMetaObject::Connection closing = QObject::connect(menu, &QMenu::aboutToHide, menu, hide, Qt::SingleShotConnection);
    ModGenerale::ApriPopUpMenu(form, menu, x, y, titolo);
    // A popup that did not open sends no aboutToHide. The items are hidden by hand, and the
    // handler is removed so that it does not fire at some later closing of the same menu.
    if (!menu->isVisible()) {
        QObject::disconnect(closing);
        hide();
    }
}

} // namespace

void frmModAnag::ApriMenuRecRubr(int button, int, int x, int y)
{
    core::skipFailure([&] {
        // Button 2 is the right one. The menu belongs to the main window and acts on its active
        // child, so a window that is not active does not open it.
        if (button != 2 || Forms::activeChild() != this)
            return;
        int row = fxgRec->row();
        // A height of 0 means a row hidden by the current view. The next visible row is taken, or
        // the menu would act on something the user cannot see.
        if (row > 0 && fxgRec->rowHeight(row) == 0)
            fxgRec->setRow(row = griglia_->CercaPrimaRigaVis(row));
        const QString code = griglia_->codice(row);
        bool recapito = false;
        // The row's kind picks the menu: "R" the one for addresses, "C" the one for contacts. A
        // contact of the party, "A", gets the contacts menu only in the contacts view. Headings,
        // "IC", and separators have none.
        if (codeHas(code, QStringLiteral("R")))
            recapito = true;
        else if (codeHas(code, QStringLiteral("C")) && !code.contains(QLatin1String("IC")))
            recapito = false;
        else if (codeHas(code, QStringLiteral("A")))
            recapito = !griglia_->vistaRubrica();
        else
            return;
        // The position comes from the grid on its panel, so the panel's offset is added to reach
        // the coordinates of this window.
        const long left = x + widgets::toTwips(frRecapiti->x());
        const long top = y + widgets::toTwips(frRecapiti->y());
        if (recapito)
            popupAnagrafica(this, "mnuAnagraficaRecapito",
                            {"mnuAnagraficaRecapitoRecapito", "mnuAnagraficaRecapitoTrattino0",
                             "mnuAnagraficaRecapitoTrattino2", "mnuAnagraficaRecapitoAnnullaPop"},
                            "mnuAnagraficaRecapitoRecapito", left, top);
        else
            popupAnagrafica(this, "mnuAnagraficaRubrica",
                            {"mnuAnagraficaRubricaRubrica", "mnuAnagraficaRubricaTrattino0",
                             "mnuAnagraficaRubricaTrattino2", "mnuAnagraficaRubricaAnnullaPop"},
                            "mnuAnagraficaRubricaRubrica", left, top);
    });
}

void frmModAnag::ApriMenuProd(int button, int, int x, int y)
{
    core::skipFailure([&] {
        if (button != 2 || Forms::activeChild() != this)
            return;
        // The same popup path as for addresses and contacts, with the items of the products menu
        // and the offset of the products panel.
        popupAnagrafica(this, "mnuAnagraficaProdotti",
                        {"mnuAnagraficaProdottiProdotti", "mnuAnagraficaProdottiTrattino0", "mnuAnagraficaProdottiTrattino2",
                         "mnuAnagraficaProdottiAnnullaPop"},
                        "mnuAnagraficaProdottiProdotti", x + widgets::toTwips(frProdotti->x()),
                        y + widgets::toTwips(frProdotti->y()));
    });
}

// ---------------------------------------------------------------- keys and mouse

void frmModAnag::keyReleaseEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_F1) {
        registry::shell::guida(1001);
        return;
    }
    // The window's own Alt keys are taken by altKeys_; the others do nothing.
    if (modifiers == Qt::AltModifier)
        return;
    if (event->key() == Qt::Key_Menu) {
        // The Menu key acts as a right click at the grid's corner, hence the 2 passed as button.
        // Only one of the two panels is visible at a time, so a single menu opens.
        if (frRecapiti->isVisible())
            ApriMenuRecRubr(2, 0, widgets::toTwips(fxgRec->x()), widgets::toTwips(fxgRec->y()));
        if (frProdotti->isVisible())
            ApriMenuProd(2, 0, widgets::toTwips(fxgProd->x()), widgets::toTwips(fxgProd->y()));
    } else if (event->key() == Qt::Key_Insert) {
        Inserisci();
    } else if (event->key() == Qt::Key_Delete) {
        QWidget* focus = focusWidget();
        // Delete removes a row only while the grid has the focus. In a text box the same key edits
        // the text and must not reach the address or contact behind it.
        if (focus && (focus == fxgRec || fxgRec->isAncestorOf(focus)))
            Elimina();
    }
}

void frmModAnag::mouseMoveEvent(QMouseEvent* event)
{
    // The pointer is over the bare window and so off the labels: the hover colour is taken away.
    SetColoriLabel2();
    QWidget::mouseMoveEvent(event);
}

void frmModAnag::focusIn(QWidget* frame)
{
    core::skipFailure([&] {
        cornice(frame);
        // The first control that can really take the focus gets it. Hidden and disabled ones are
        // passed over, and so are nested group boxes, whose contents are in the same search.
        for (QWidget* control : frame->findChildren<QWidget*>())
            if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(this) && control->isEnabled()
                && !qobject_cast<QGroupBox*>(control)) {
                control->setFocus();
                return;
            }
    });
}

bool frmModAnag::eventFilter(QObject* watched, QEvent* event)
{
    // Labels and frames have no click signal of their own, so the release of the mouse button
    // stands for the click. Frames and captions lead the focus into a group; the other labels run
    // their command.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* frame = qobject_cast<QGroupBox*>(watched);
        const bool caption = widget && (widget->objectName() == QLatin1String("lblLabels") || widget->objectName() == QLatin1String("Label4"));
        if (frame) {
            focusIn(frame);
        } else if (caption) {
            // The captions of the header and of the preferences take the
            // focus into their group; those of the sub-editors do nothing.
            QWidget* container = widget->parentWidget();
            if (container == frAnag || container == frPersona || container == Frame5 || container == frPreferenze)
                focusIn(container);
        } else if (watched == lblPreferenze) VisLblPreferenze();
        else if (watched == lblRecapiti) VisLblRecapiti();
        else if (watched == lblRubrica) VisLblRubrica();
        else if (watched == lblProdotti) VisLblProdotti();
        else if (watched == lblInsRec) OkRec();
        else if (watched == lblTornaRec) AnnullaRec();
        else if (watched == lblInsRubr) OkRubr();
        else if (watched == lblTornaRubr) AnnullaRubr();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == txtModPag_ID) {
        // As Enter does: the list of payment terms, to choose one.
        registry::shell::apriModalitaPagamento(this);
        return true;
    } else if (event->type() == QEvent::MouseMove) {
        // A frame under the pointer means that no panel label is. Only labels placed directly on
        // the window take the hover colour, which leaves out the captions inside the frames.
        if (qobject_cast<QGroupBox*>(watched))
            SetColoriLabel2();
        else if (auto* label = qobject_cast<QLabel*>(watched); label && label->parentWidget() == this)
            SetColoriLabel(label->text());
    } else if (event->type() == QEvent::FocusIn) {
        if (auto* widget = qobject_cast<QWidget*>(watched))
            cornice(widget);
        // On entering a box its whole text is selected, so that typing replaces it. Boxes outside
        // campiTesto_ only get the outline of their group.
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && campiTesto_.contains(box)) {
            ModGenerale::SelectText(box);
            ModGenerale::AttivaCampo(box, true);
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Each of these boxes is checked or rewritten as it is left, before its highlight is taken
        // away below.
        if (watched == txtPartita_iva) CtrlPiva();
        else if (watched == txtCodice_fiscale) CtrlCodFisc();
        else if (watched == txtSconto) txtSconto_LostFocus();
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && campiTesto_.contains(box))
            ModGenerale::AttivaCampo(box, false);
        // A menu dropped down or another program's window in front is no
        // leaving of the town: a command chosen there leaves it first.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == txtCitta && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason
            && reason != Qt::ActiveWindowFocusReason)
            widgets::typingLeft(txtCitta);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter opens the list of terms, and the key is consumed so that it has no further effect
        // in the box. The choice comes back through InserisciModPag.
        if (watched == txtModPag_ID && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            registry::shell::apriModalitaPagamento(this);
            return true;
        }
        // Editing and focus keys (Tab, Backspace, Ctrl+A and the other
        // shortcuts) keep their meaning: the filters below look at
        // characters only.
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->text().isEmpty() || shortcut || key->text().front().unicode() < 32
            || key->text().front().unicode() == 127)
            return QWidget::eventFilter(watched, event);
        const int typed = key->text().front().unicode();
        // The filters work on this value: 0 drops the character, a changed value replaces it and
        // an unchanged one lets the key through to the box.
        int result = typed;
        if (watched == txtPartita_iva) {
            result = registry::filterPartitaIvaKey(typed, int(txtPartita_iva->text().size()), ModGlobali::CTR_PIVA);
        } else if (watched == txtCodice_fiscale) {
            result = ModGenerale::ActivateCapsLock(typed);
            // The place where the character will land is the start of the selection, or the cursor
            // without one. With "ABCDEF" and "DEF" selected it is 3, so the filter judges the new
            // character as following "ABC".
            const int from = txtCodice_fiscale->hasSelectedText() ? txtCodice_fiscale->selectionStart()
                                                                  : txtCodice_fiscale->cursorPosition();
            // A full code takes no further character, except over a selection, which the character
            // replaces.
            if (txtCodice_fiscale->text().size() >= registry::CodiceFiscaleLength && !txtCodice_fiscale->hasSelectedText())
                result = 0;
            else if (ModGlobali::CTR_COD_FISC)
                result = registry::filterCodiceFiscaleKey(typed, txtCodice_fiscale->text().left(from));
        }
        if (result == 0)
            return true;
        if (result != typed) {
            // A replaced character is inserted by hand, which also overwrites a selection as
            // typing does. The key itself is then consumed, or the character as typed would be
            // added after it.
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                box->insert(QString(QChar(char16_t(result))));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
