/*
 * Shows one incoming document, new or stored, for editing, and saves it. The opener sets the type
 * and account and then the id, which triggers CaricaDati; Salva gathers the boxes into an
 * IncomingDocument, stores it and loads it again. Signals do much of the work: a supplier code
 * sets the hidden id box, whose change loads the supplier, and the lock box switches the window
 * between viewing and editing. Two flags steer this: pronto_ is false while the code itself fills
 * linked boxes, and modificato_ records unsaved changes, so code that only displays data must
 * clear it afterwards.
 */
#include "incoming/frmDocEntrata.h"

#include "core/amounts.h"
#include "core/captionbox.h"
#include "core/childwindows.h"
#include "core/controls.h"
#include "core/decoders.h"
#include "core/documentwindows.h"
#include "core/documentopeners.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/formcontrols.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/italiannumbers.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/numberboxes.h"
#include "core/pickers.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/storedrecords.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowopeners.h"
#include "platform/ado/recordset.h"
#include "platform/ui/ui.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/typingend.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using core::guarded;
using core::make;

namespace {

// In twips, as the constructor's resize converts them. Frame1 is sized from them: 7860 - 120 =
// 7740 wide and 9165 - 480 = 8685 high.
constexpr int WindowWidth = 7860;
constexpr int WindowHeight = 9165;

const QString SaveFirstMessage = QStringLiteral("Salvare il documento prima di allegare file.");
const QString NotAnAmountMessage = QStringLiteral("Il valore inserito non è un importo valido.");

// An amount typed: money, blank for none (0), said in the window's own
// words (a fraction of a cent keeps the money's).
core::NumberRule amountRule(const char* name)
{
    return core::NumberRule::money(QString::fromUtf8(name)).sayingForAnyNumber(NotAnAmountMessage);
}

// The amount a box holds: 0 when blank; nothing when its rule refuses it.
std::optional<vb::Currency> amountOf(const core::NumberBox* box)
{
    // Blank and refused are kept apart: an empty box is a valid 0, while a refused text gives no
    // value, so callers can stop instead of counting it as zero.
    const core::NumberReading reading = box->reading();
    if (reading.refused())
        return std::nullopt;
    return reading.exact.value_or(vb::Currency());
}

} // namespace

// The four functions given to closing_ tell whether there are changes, what to ask, how to save
// and what to do on unloading. They capture this and read the window's state when called, so they
// need nothing from the controls while the window is still being built.
frmDocEntrata::frmDocEntrata(QWidget* parent)
    : QWidget(parent),
      closing_({[this] { return Modificato(); }, [this] { return closingQuestion(); }, [this] { Salva(); },
                [this] { Form_Unload(); }})
{
    windowkinds::mark(this, WindowKind::frmDocEntrata);
    // Qt deletes the window after it has closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    Forms::add(this);
    buildControls();
    resize(widgets::twips(WindowWidth), widgets::twips(WindowHeight));
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QString(), QString(), QString::number(WindowWidth),
                                 QString::number(WindowHeight));
    ModMaxLength::ImpostaMaxLength(this);
    txtOperazione->setText(ModGlobali::OperazioneCorrente);
    ImpostaCampi();
    // Connected only after the controls are built and first set, so this setting up neither marks
    // the document as changed nor starts a supplier lookup.
    connectEvents();
    childwindows::followActivationFromFirstShow(this, [this] { Form_Activate(); });
    pronto_ = true;
}

frmDocEntrata::~frmDocEntrata()
{
    // Form_Unload takes the window out of Forms as well; this call also covers a window destroyed
    // along with its parent, without a close event.
    Forms::remove(this);
}

// ---------------------------------------------------------------------------
// Building the window

void frmDocEntrata::buildControls()
{
    Frame1 = make<QGroupBox>(this, QStringLiteral("Frame1"), {}, 0, 0, WindowWidth - 120, WindowHeight - 480);
    QWidget* f = Frame1;
    Label2 = core::label(f, QStringLiteral("Label2"), QStringLiteral("Numero"), 120, 255);
    txtNumero = core::textBox(f, QStringLiteral("txtNumero"), 1200, 210, 2200);
    Label3 = core::label(f, QStringLiteral("Label3"), QStringLiteral("Data"), 3540, 255);
    dtpData_Doc = make<widgets::DatePicker>(f, QStringLiteral("dtpData_Doc"), {}, 4020, 210, 1440, 300);
    dtpData_Doc->setCustomFormat(QStringLiteral("dd/MM/yyyy"));
    cckSospesa = core::checkBox(f, QStringLiteral("cckSospesa"), QStringLiteral("Sospeso"), 5640, 232, 960);
    cckBloccata = core::checkBox(f, QStringLiteral("cckBloccata"), QStringLiteral("Bloccato"), 6600, 232, 1020);

    Label4 = core::label(f, QStringLiteral("Label4"), QStringLiteral("Fornitore"), 120, 675);
    txtAlias = core::textBox(f, QStringLiteral("txtAlias"), 1200, 630, 2200);
    core::showFromStart(txtAlias);
    CmdCercaAnag = make<QPushButton>(f, QStringLiteral("CmdCercaAnag"), QStringLiteral("..."), 3420, 630, 330, 300);
    txtFornitore = make<QPlainTextEdit>(f, QStringLiteral("txtFornitore"), {}, 1200, 990, 6420, 1500);
    txtFornitore->setReadOnly(true);

    Label8 = core::label(f, QStringLiteral("Label8"), QStringLiteral("Pagamento"), 120, 2625);
    txtModPag_ID = core::numberBox(f, QStringLiteral("txtModPag_ID"), core::paymentTermRule(), 1200, 2580, 600);
    txtModPag_Descr = make<QPlainTextEdit>(f, QStringLiteral("txtModPag_Descr"), {}, 1860, 2580, 5385, 600);
    txtModPag_Descr->setReadOnly(true);
    CmdCercaModalPag =
        make<QPushButton>(f, QStringLiteral("CmdCercaModalPag"), QStringLiteral("..."), 7290, 2580, 330, 300);

    Label7 = core::label(f, QStringLiteral("Label7"), QStringLiteral("Note"), 120, 3285);
    txtNote = make<QPlainTextEdit>(f, QStringLiteral("txtNote"), {}, 1200, 3240, 6420, 720);

    Label1 = core::label(f, QStringLiteral("Label1"), QStringLiteral("Conto di destinazione"), 120, 4140);
    cmbConto = make<QComboBox>(f, QStringLiteral("cmbConto"), {}, 2160, 4080, 1500, 315);
    cmdAllegaFile = make<QPushButton>(f, QStringLiteral("cmdAllegaFile"), QStringLiteral("&Allega file"), 5880, 4050,
                                      1740, 375);
    buildAmounts();

    // The boxes in this hidden group hold state, not input. txtAna_ID carries the supplier's id,
    // and its textChanged signal is what loads the supplier; txtOperazione carries the mode word
    // ("ins", "mod" or "vis") that soloVisione and enterModeOfLock read.
    frHide = make<QGroupBox>(this, QStringLiteral("frHide"), {}, 0, 0, 100, 100);
    frHide->setVisible(false);
    txtAna_ID = core::numberBox(frHide, QStringLiteral("txtAna_ID"), core::NumberRule::code(QStringLiteral("Fornitore")),
                                0, 0, 100, 100);
    txtOperazione = make<QLineEdit>(frHide, QStringLiteral("txtOperazione"), {}, 0, 0, 100, 100);

    const QList<QWidget*> order = {txtNumero, dtpData_Doc, cckSospesa, cckBloccata, txtAlias, txtFornitore,
                                   CmdCercaAnag, txtModPag_ID, txtModPag_Descr, CmdCercaModalPag, txtNote, cmbConto,
                                   cmdAllegaFile, txtImponibile_iva, txtImp_Iva, txtImponibileNonDetr, txtIvaNonDetr,
                                   txtTotImponibili, txtTotIVA, txtNonImponibile, txtEsente, txtAltroNonImp,
                                   txtTotNonImponibile, txtImp_Tot};
    // Each call links one control to the one before it, so the list must be walked from the front.
    // A control added to the window has to be put in the list to get its place in the chain.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The amounts panel: the taxable section (amount and VAT, deductible and
// not, with their totals), the section of the amounts without VAT, and the
// grand total.
void frmDocEntrata::buildAmounts()
{
    // The typed amounts are core::NumberBox and the totals are plain line edits; amountLeft relies
    // on this difference to leave the totals alone.
    const auto amountBox = [](QWidget* parent, const char* name, const char* caption, int left, int top) {
        core::NumberBox* box = core::numberBox(parent, QString::fromLatin1(name), amountRule(caption), left, top, 1800);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    // The totals are worked out by the window, never typed.
    const auto totalBox = [](QWidget* parent, const char* name, int left, int top) {
        QLineEdit* box = core::textBox(parent, QString::fromLatin1(name), left, top, 1800);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    frImponibile = make<QGroupBox>(Frame1, QStringLiteral("frImponibile"), QStringLiteral("Imponibile"), 120, 4560,
                                   7500, 1560);
    core::heading(frImponibile, QStringLiteral("lblImporti"), QStringLiteral("Importi"), 2040, 270);
    core::heading(frImponibile, QStringLiteral("lblIva"), QStringLiteral("IVA"), 4440, 270);
    core::label(frImponibile, QStringLiteral("lblDetraibili"), QStringLiteral("Detraibili"), 120, 585);
    txtImponibile_iva = amountBox(frImponibile, "txtImponibile_iva", "Imponibile detraibile", 2040, 540);
    txtImp_Iva = amountBox(frImponibile, "txtImp_Iva", "IVA detraibile", 4440, 540);
    core::label(frImponibile, QStringLiteral("lblNonDetraibili"), QStringLiteral("Non detraibili"), 120, 945);
    txtImponibileNonDetr = amountBox(frImponibile, "txtImponibileNonDetr", "Imponibile non detraibile", 2040, 900);
    txtIvaNonDetr = amountBox(frImponibile, "txtIvaNonDetr", "IVA non detraibile", 4440, 900);
    Label6 = core::label(frImponibile, QStringLiteral("Label6"), QStringLiteral("Totali"), 120, 1305);
    txtTotImponibili = totalBox(frImponibile, "txtTotImponibili", 2040, 1260);
    txtTotIVA = totalBox(frImponibile, "txtTotIVA", 4440, 1260);

    frNonImponibile = make<QGroupBox>(Frame1, QStringLiteral("frNonImponibile"), QStringLiteral("Non imponibile"),
                                      120, 6180, 7500, 1920);
    core::heading(frNonImponibile, QStringLiteral("lblImportiNonImp"), QStringLiteral("Importi"), 2040, 270);
    core::label(frNonImponibile, QStringLiteral("lblNonImponibile"), QStringLiteral("Non imponibile"), 120, 585);
    txtNonImponibile = amountBox(frNonImponibile, "txtNonImponibile", "Non imponibile", 2040, 540);
    core::label(frNonImponibile, QStringLiteral("lblEsente"), QStringLiteral("Esente"), 120, 945);
    txtEsente = amountBox(frNonImponibile, "txtEsente", "Esente", 2040, 900);
    core::label(frNonImponibile, QStringLiteral("lblAltro"), QStringLiteral("Altro"), 120, 1305);
    txtAltroNonImp = amountBox(frNonImponibile, "txtAltroNonImp", "Altro non imponibile", 2040, 1260);
    core::label(frNonImponibile, QStringLiteral("lblTotaleNonImp"), QStringLiteral("Totale"), 120, 1665);
    txtTotNonImponibile = totalBox(frNonImponibile, "txtTotNonImponibile", 2040, 1620);

    Label5 = core::heading(Frame1, QStringLiteral("Label5"), QStringLiteral("TOTALE"), 240, 8235);
    txtImp_Tot = totalBox(Frame1, "txtImp_Tot", 2160, 8190);
}

void frmDocEntrata::connectEvents()
{
    // Text signals also fire when the code fills a box, not just when the user types. Loading
    // therefore sets modificato_ many times, and CaricaDati clears it at the end.
    const auto changed = [this] { modificato_ = true; };
    connect(txtNumero, &QLineEdit::textChanged, this, changed);
    connect(txtNote, &QPlainTextEdit::textChanged, this, changed);
    connect(txtFornitore, &QPlainTextEdit::textChanged, this, changed);
    connect(txtModPag_Descr, &QPlainTextEdit::textChanged, this, changed);
    connect(cckSospesa, &QCheckBox::toggled, this, changed);
    // activated fires for the user's own choice and not for setCurrentIndex, so filling the list
    // does not count as a change.
    connect(cmbConto, &QComboBox::activated, this, changed);
    connect(cmbConto, &QComboBox::activated, this, [this] { contoFuoriAnno_.clear(); });
    connect(dtpData_Doc, &widgets::DatePicker::change, this, changed);
    for (QLineEdit* box : amountBoxes())
        connect(box, &QLineEdit::textChanged, this, changed);
    connect(cckBloccata, &QCheckBox::toggled, this, [this] { lockBoxClicked(); });
    connect(txtAlias, &QLineEdit::textChanged, this, [this] { codeChanged(); });
    connect(txtAna_ID, &QLineEdit::textChanged, this, [this] { idChanged(); });
    connect(txtModPag_ID, &QLineEdit::textChanged, this, [this] { termChanged(); });
    connect(CmdCercaAnag, &QPushButton::clicked, this, [this] { CambiaAnag(); });
    connect(CmdCercaModalPag, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("frmDocEntrata_CmdCercaModalPag_Click"), [this] { core::pickers().CaricaModalPag(this); });
    });
    connect(cmdAllegaFile, &QPushButton::clicked, this, [this] { attachClicked(); });
    // Focus, key and mouse events of the controls go through eventFilter first; a control created
    // after this point would not be covered.
    for (QWidget* control : core::controlsOf(this))
        control->installEventFilter(this);
    // An amount is shown as read and the totals follow it as the box is
    // left, or before a command given while the user is still in it.
    for (QLineEdit* box : amountBoxes())
        widgets::watchLeaving(box, [this, box](widgets::Ending) {
            // A refused amount makes amountLeft return false, but the text stays in the box and
            // workOutTotals checks it again at the save.
            amountLeft(box);
            return true;
        });
}

// workOutTotals checks the boxes in this order and stops at the first one refused, so the order
// decides which box the user hears about first. Anything typed that counts towards a total must be
// listed here, or it is neither checked nor reset for a new document.
QList<core::NumberBox*> frmDocEntrata::typedAmounts() const
{
    return {txtImponibile_iva, txtImponibileNonDetr, txtImp_Iva, txtIvaNonDetr, txtNonImponibile, txtEsente,
            txtAltroNonImp};
}

// The typed boxes and the totals together, since both mark the document as changed and both are
// handled in the same way when the focus leaves them.
QList<QLineEdit*> frmDocEntrata::amountBoxes() const
{
    const QList<core::NumberBox*> typed = typedAmounts();
    return QList<QLineEdit*>(typed.begin(), typed.end()) << txtTotImponibili << txtTotIVA << txtTotNonImponibile
                                                          << txtImp_Tot;
}

// ---------------------------------------------------------------------------
// Properties and loading

void frmDocEntrata::setTipoDoc(const QString& tipo)
{
    tipoDoc_ = tipo;
}

void frmDocEntrata::setContoDoc(const QString& conto)
{
    contoDoc_ = conto;
}

// Loads at once, so setTipoDoc and setContoDoc must come before it: CaricaDati builds the caption
// from both and, for a new document, chooses the account from contoDoc_.
void frmDocEntrata::setIDdoc(long fattId)
{
    idDoc_ = fattId;
    CaricaDati();
}

// A document that cannot be shown whole offers no save: what the window
// shows then is not the stored row.
void frmDocEntrata::CaricaDati()
{
    load_.run(QStringLiteral("frmDocEntrata_CaricaDati"), modificato_, [&] {
        // A year of 0 sets no limit on that side. ANNOMIN 2010 and ANNOMAX 2012 allow 01/01/2010
        // to 31/12/2012. The limits are set before the picker gets its date.
        if (ModGlobali::ANNOMIN > 0)
            dtpData_Doc->setMinDate(vb::DateSerial(int(ModGlobali::ANNOMIN), 1, 1));
        if (ModGlobali::ANNOMAX > 0)
            dtpData_Doc->setMaxDate(vb::DateSerial(int(ModGlobali::ANNOMAX), 12, 31));
        // An id below 1 stands for a new document, for which the database is not asked.
        const std::optional<incoming::IncomingDocument> stored =
            idDoc_ >= 1 ? incoming::loadDocument(idDoc_) : std::nullopt;
        // A stored document is named by the account it is filed under now,
        // which its save or a change of the account's code may have moved.
        if (stored && !stored->conto.isEmpty()) {
            contoDoc_ = stored->conto;
            Forms::setTag(this, windowtags::documentoEntrata(idDoc_, tipoDoc_.left(1), contoDoc_));
        }
        // The type is decoded with an "e" added, so type "F" is looked up as "Fe".
        const QString caption = ModDocumenti::DecodeTipoDoc(tipoDoc_ + QLatin1Char('e')) + QStringLiteral(" conto ")
            + contoDoc_;
        if (!stored) {
            setWindowTitle(caption + QStringLiteral(" nuovo"));
            fillNew();
        } else {
            setWindowTitle(caption + QStringLiteral(" numero ") + stored->numero + QStringLiteral(" del ")
                           + vb::CStr(vb::Variant(stored->data)));
            fillStored(*stored);
        }
        CalcolaTot();
        // Filling the boxes and working out the totals have set the flag through their signals, so
        // it can be cleared only after both. checkStoredTotal comes later still, because it
        // compares the amounts as they are now shown.
        modificato_ = false;
        if (stored)
            checkStoredTotal(stored->storedTotal);
    });
    // Repeated outside the guarded block: an error inside fillStored could leave pronto_ false,
    // and the supplier and lock boxes would then ignore the user.
    pronto_ = true;
}

// A new document is filed under the account it was opened on, dated today.
void frmDocEntrata::fillNew()
{
    txtNumero->clear();
    dtpData_Doc->setValue(
        vb::Variant(incoming::newDocumentDate(vb::Today(), ModGlobali::ANNOMIN, ModGlobali::ANNOMAX)));
    // Chooses the account the window was opened on; when the list does not hold it, the first one
    // is taken so that a new document starts with an account.
    fillAccounts(contoDoc_);
    if (cmbConto->currentIndex() < 0 && cmbConto->count() > 0)
        cmbConto->setCurrentIndex(0);
    for (core::NumberBox* box : typedAmounts())
        showAmount(box, {});
    // Setting the id is enough: the change runs termChanged, which fills in the description.
    txtModPag_ID->setText(
        ModDocumenti::TrovaPrimoRecord(QStringLiteral("MOD_PAGAMENTO"), QStringLiteral("MODPAG_ID"),
                                       QStringLiteral("MODPAG_ID")));
    txtNote->clear();
}

void frmDocEntrata::fillStored(const incoming::IncomingDocument& d)
{
    txtNumero->setText(d.numero);
    core::showStoredDate(dtpData_Doc, d.data);
    fillAccounts(d.conto);
    // A document stored under an account no year has is shown whole, its
    // account with it; its save refuses until an account of its year is
    // chosen.
    if (cmbConto->currentIndex() < 0 && !d.conto.isEmpty()) {
        cmbConto->addItem(d.conto);
        cmbConto->setCurrentIndex(cmbConto->count() - 1);
        contoFuoriAnno_.clear();
    }
    // The document keeps its own copy of the supplier's data. With pronto_ true, filling these
    // boxes would run codeChanged and idChanged, which would read the supplier again and replace
    // that copy with today's data.
    pronto_ = false;
    supplier_ = d.supplier;
    txtAna_ID->setText(QString::number(supplier_.ANA_ID));
    txtAlias->setText(supplier_.ALIAS);
    txtFornitore->setPlainText(CreaStringaAnag());
    pronto_ = true;
    cckSospesa->setChecked(d.sospesa);
    // With pronto_ true again, ticking a clear box runs lockBoxClicked, and that is how a locked
    // document enters view mode. toggled fires only on a change, so a box already ticked would do
    // nothing; reload clears it first for that reason.
    cckBloccata->setChecked(d.bloccata);
    const incoming::Amounts& a = d.amounts;
    showAmount(txtNonImponibile, a.nonImponibile);
    showAmount(txtEsente, a.esente);
    showAmount(txtAltroNonImp, a.altro);
    showAmount(txtImp_Iva, a.iva);
    showAmount(txtImponibile_iva, a.imponibile);
    showAmount(txtImponibileNonDetr, a.imponibileNonDetr);
    showAmount(txtIvaNonDetr, a.ivaNonDetr);
    // The id comes before the description: its change runs termChanged, which writes the current
    // description of those terms, and the next line puts the document's stored wording back over
    // it.
    txtModPag_ID->setText(d.modPagId);
    txtModPag_Descr->setPlainText(d.descrPag);
    txtNote->setPlainText(d.note);
}

// A stored total that is not the sum of its parts: the difference goes to the
// non-taxable amount, so the window shows the stored total; the row changes
// only when the user saves.
void frmDocEntrata::checkStoredTotal(vb::Currency storedTotal)
{
    if (amountsShown().total() == storedTotal)
        return;
    ModDocumenti::MsgInfo(QStringLiteral("Poichè il totale salvato del documento non corrisponde a quello reale, "
                                         "verrà sommata la differenza all'importo non imponibile.")
                          + vb::vbCrLf + QStringLiteral("Controllare gli importi."));
    // With parts adding up to 121.00 and a stored total of 122.00, the difference 1.00 turns a
    // non-taxable amount of 0 into 1.00. A stored total of 120.00 gives -1.00 instead.
    showAmount(txtNonImponibile, amountsShown().nonImponibile + (storedTotal - amountsShown().total()));
    CalcolaTot();
    // The correction alone does not count as an edit, so the window still appears unchanged.
    modificato_ = false;
}

// Read-only also has a meaning for the event code: eventFilter neither selects nor highlights such
// a line edit when it gets the focus, and amountLeft does not reformat it.
void frmDocEntrata::ImpostaCampi()
{
    txtFornitore->setReadOnly(true);
    txtModPag_Descr->setReadOnly(true);
    // The totals are always the sums of the typed amounts.
    for (QLineEdit* total : {txtTotImponibili, txtTotIVA, txtTotNonImponibile, txtImp_Tot})
        total->setReadOnly(true);
    ModGenerale::CtrlEnabledText(this);
}

// ---------------------------------------------------------------------------
// Amounts

void frmDocEntrata::showAmount(QLineEdit* box, vb::Currency value)
{
    // Writing a different text fires textChanged and so sets modificato_; a caller that is only
    // displaying has to clear the flag itself.
    box->setText(core::typedAmountText(value));
}

// A box whose text is refused counts as 0 here. Code that stores or adds up the result must run
// workOutTotals first, which stops on such a box; Salva does so through CalcolaTot.
incoming::Amounts frmDocEntrata::amountsShown() const
{
    const auto value = [](const core::NumberBox* box) { return amountOf(box).value_or(vb::Currency()); };
    incoming::Amounts a;
    a.imponibile = value(txtImponibile_iva);
    a.iva = value(txtImp_Iva);
    a.imponibileNonDetr = value(txtImponibileNonDetr);
    a.ivaNonDetr = value(txtIvaNonDetr);
    a.nonImponibile = value(txtNonImponibile);
    a.esente = value(txtEsente);
    a.altro = value(txtAltroNonImp);
    return a;
}

// The form used for loading and saving. The result matters to Salva: false means that some amount
// was refused or an error occurred, and nothing may be stored.
bool frmDocEntrata::CalcolaTot()
{
    return workOutTotals(core::RefusedWhen::Command);
}

// Works in two passes: it first checks each typed amount, then rewrites them as amounts and fills
// the totals. One refused box therefore leaves the others and the old totals untouched. The return
// inside the block leaves only the lambda, so complete stays false then, as it does after an
// error.
bool frmDocEntrata::workOutTotals(core::RefusedWhen when)
{
    bool complete = false;
    guarded(QStringLiteral("frmDocEntrata_CalcolaTot"), [&] {
        for (core::NumberBox* box : typedAmounts())
            if (core::refuseNumbers({box}, QStringLiteral("Alert"), when))
                return;
        // The first pass has turned away refused texts, so amountOf has a value here and may be
        // dereferenced; without that pass this would read an empty optional.
        for (core::NumberBox* box : typedAmounts())
            showAmount(box, *amountOf(box));
        const incoming::Amounts a = amountsShown();
        showAmount(txtTotImponibili, a.totImponibili());
        showAmount(txtTotIVA, a.totIva());
        showAmount(txtTotNonImponibile, a.totNonImponibile());
        showAmount(txtImp_Tot, a.total());
        complete = true;
    });
    return complete;
}

// An amount box left: its text shown as an amount and the totals following;
// a text its rule refuses stays as typed, for the save to refuse, and no
// total is worked out from it.
bool frmDocEntrata::amountLeft(QLineEdit* box)
{
    // Done before any check, so the highlight also goes from a box whose text is refused.
    ModGenerale::AttivaCampo(box, false);
    auto* typed = qobject_cast<core::NumberBox*>(box);
    if (box->isReadOnly() || !typed)
        return true;
    const std::optional<vb::Currency> value = amountOf(typed);
    if (!value)
        return false;
    showAmount(typed, *value);
    // Another box may still hold a refused text. The totals then stay as they were, though this
    // box has already been reformatted.
    workOutTotals(core::RefusedWhen::Leaving);
    return true;
}

// ---------------------------------------------------------------------------
// Supplier

QString frmDocEntrata::CreaStringaAnag() const
{
    return documents::supplierCaption(supplier_);
}

void frmDocEntrata::CancellaTypeAnag()
{
    // Empties only the copy held in memory; showSupplier must follow for the window to show it,
    // and the code and id boxes are left to the caller.
    supplier_ = documents::TypeAnag();
}

void frmDocEntrata::showSupplier()
{
    txtFornitore->setPlainText(CreaStringaAnag());
}

// The code typed is looked up at each keystroke: a supplier shows as soon as
// the text equals its code.
void frmDocEntrata::codeChanged()
{
    // False while the code itself writes the box, as idChanged does with the code of the supplier
    // it found; looking that up again would be a loop.
    if (!pronto_)
        return;
    const QString code = txtAlias->text();
    if (!code.isEmpty()) {
        std::optional<long> anaId;
        guarded(QStringLiteral("frmDocEntrata_txtAlias_Change"), [&] { anaId = documents::partyIdOfCode(code); });
        // The id box carries the result on: its change runs idChanged, which loads the supplier
        // or, for "0", clears it. Typing ROSSI letter by letter gives "0" until the whole code
        // matches, then that supplier's id. A lookup that fails also gives "0".
        txtAna_ID->setText(anaId ? QString::number(*anaId) : QStringLiteral("0"));
    } else {
        // Cleared here directly, because the id box may already hold "0", and writing the same
        // text again fires no signal.
        CancellaTypeAnag();
        txtAna_ID->setText(QStringLiteral("0"));
        showSupplier();
    }
    modificato_ = true;
}

// The one place where a supplier is loaded, whether the id comes from a typed code or from
// InserisciAnag. An id below 1 clears the supplier; any other is read with its invoicing address
// and replaces supplier_.
void frmDocEntrata::idChanged()
{
    if (!pronto_)
        return;
    guarded(QStringLiteral("frmDocEntrata_txtAna_ID_Change"), [&] {
        if (!txtAna_ID->value()) {
            // Writing "0" runs this method again from within, and that inner call clears the
            // supplier; the outer one has nothing left to do.
            txtAna_ID->setText(QStringLiteral("0"));
            return;
        }
        const long id = txtAna_ID->wholeValue();
        if (id < 1) {
            CancellaTypeAnag();
            showSupplier();
            return;
        }
        const std::optional<documents::TypeAnag> found =
            documents::partyWithAddress(id, ModDocumenti::IndirizzoFatturazione);
        // From here the code and id boxes are written by the window itself. Without the flag, each
        // write would start codeChanged or idChanged again.
        pronto_ = false;
        if (!found) {
            // A supplier deleted since it was listed: the document keeps its
            // own copy, and its boxes show it again.
            txtAlias->setText(supplier_.ALIAS);
            txtAna_ID->setText(QString::number(supplier_.ANA_ID));
            pronto_ = true;
            documentwindows::tellPartyGone();
            return;
        }
        supplier_ = *found;
        txtAlias->setText(supplier_.ALIAS);
        if (txtAna_ID->wholeValue() != supplier_.ANA_ID)
            txtAna_ID->setText(QString::number(supplier_.ANA_ID));
        pronto_ = true;
        showSupplier();
        modificato_ = true;
    });
    // Reached after an error too, which would otherwise leave the flag false and the supplier
    // boxes dead.
    pronto_ = true;
}

// A code that matched no supplier does not stay in the box.
void frmDocEntrata::codeLeft()
{
    // "0" together with some text means that the code was looked up without a match. Clearing the
    // box runs codeChanged with an empty code, which empties the supplier as well.
    if (txtAna_ID->text() == QLatin1String("0") && !txtAlias->text().isEmpty())
        txtAlias->clear();
    ModGenerale::AttivaCampo(txtAlias, false);
}

bool frmDocEntrata::refuseLocked()
{
    return documentwindows::refuseLocked(cckBloccata->isChecked());
}

// Gives the supplier's id when its data may be changed, or 0 when the caller must stop. The lock
// is tested first, then whether a supplier is chosen, and last whether it still exists in the
// database, since it may have been deleted while the window was open.
long frmDocEntrata::supplierForChange()
{
    if (refuseLocked())
        return 0;
    const long id = txtAna_ID->wholeValue();
    if (id == 0) {
        documentwindows::tellNoParty();
        return 0;
    }
    if (!documents::partyExists(id)) {
        documentwindows::tellPartyGone();
        return 0;
    }
    return id;
}

void frmDocEntrata::InserisciAnag(long anaId)
{
    guarded(QStringLiteral("frmDocEntrata_InserisciAnag"), [&] {
        if (refuseLocked())
            return;
        const QString text = QString::number(anaId);
        // Setting the text it already has fires no signal, so for the same supplier idChanged is
        // called directly. Choosing a supplier again thus reads its current data into the
        // document.
        if (txtAna_ID->text() == text)
            idChanged();
        else
            txtAna_ID->setText(text);
    });
}

void frmDocEntrata::CambiaAnag()
{
    guarded(QStringLiteral("frmDocEntrata_CambiaAnag"), [this] { core::pickers().CaricaAnag(this, QStringLiteral("F_")); });
}

void frmDocEntrata::CambiaRec()
{
    guarded(QStringLiteral("frmDocEntrata_CambiaRec"), [&] {
        // An id of 0 counts as false, so the address list opens only when supplierForChange has
        // let the change through.
        if (const long id = supplierForChange())
            core::pickers().CaricaRecapiti(this, id);
    });
}

void frmDocEntrata::InserisciIndirizzo(long recId)
{
    guarded(QStringLiteral("frmDocEntrata_InserisciIndirizzo"), [&] {
        if (refuseLocked())
            return;
        const ado::Recordset rs = documents::addressRow(recId);
        if (rs.eof())
            return;
        // Only the copy in supplier_ takes the address; the code and id stay in their boxes. The
        // document is marked as changed by the signal of the caption box, when its text differs.
        documents::readParty(supplier_, rs, QString());
        showSupplier();
    });
}

// ---------------------------------------------------------------------------
// Payment terms

void frmDocEntrata::termChanged()
{
    // There are three outcomes: a blank id clears the description, a readable one replaces it with
    // the description of those terms, and a refused text leaves the old description standing.
    // pronto_ is not looked at, so this also runs while a document is being loaded.
    const core::NumberReading code = core::asNumberBox(txtModPag_ID)->reading();
    if (code.blank)
        txtModPag_Descr->clear();
    else if (code.value)
        txtModPag_Descr->setPlainText(ModDocumenti::DecodePagID(long(*code.value)));
    modificato_ = true;
}

void frmDocEntrata::InserisciModPag(long id)
{
    guarded(QStringLiteral("frmDocEntrata_InserisciModPag"), [&] {
        if (!refuseLocked())
            txtModPag_ID->setText(QString::number(id));
    });
}

void frmDocEntrata::ApplicaModPag()
{
    guarded(QStringLiteral("frmDocEntrata_ApplicaModPag"), [&] {
        const long id = supplierForChange();
        if (id == 0)
            return;
        // The supplier existed a moment ago, but no result here is still treated as a supplier
        // that is gone, and the terms in the window stay as they are.
        const std::optional<QString> terms = documents::partyPaymentTerms(id);
        if (!terms) {
            documentwindows::tellPartyGone();
            return;
        }
        txtModPag_ID->setText(*terms);
        // Set by hand because terms equal to those already shown fire no signal.
        modificato_ = true;
    });
}

bool frmDocEntrata::soloVisione() const
{
    return txtOperazione->text() == QLatin1String("vis");
}

bool frmDocEntrata::bloccato() const
{
    return cckBloccata->isChecked();
}

void frmDocEntrata::VisPag()
{
    guarded(QStringLiteral("frmDocEntrata_VisPag"), [&] {
        // Payments are looked up by the stored document's id, which a new document does not have
        // yet.
        if (idDoc_ < 1) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare i pagamenti: documento in inserimento."));
            return;
        }
        // The whole type text must be "F" or "R"; any other type is told that its payments cannot
        // be shown.
        if (tipoDoc_ != QLatin1String("F") && tipoDoc_ != QLatin1String("R")) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare i pagamenti: tipo di documento non valido."));
            return;
        }
        const QString sql = core::openers().ImpostaFiltroPag(QStringLiteral("U"), false, 0, idDoc_);
        core::openers().CaricaPagamenti(sql);
    });
}

// ---------------------------------------------------------------------------
// Lock box

void frmDocEntrata::lockBoxClicked()
{
    // Leaves out the changes the code makes itself, such as the tick put back below or the box
    // cleared by reload.
    if (!pronto_)
        return;
    guarded(QStringLiteral("frmDocEntrata_cckBloccata_Click"), [&] {
        modificato_ = true;
        if (!cckBloccata->isChecked()) {
            // Payments that cannot be read keep the lock (the failure is reported).
            bool pagati = false;
            // For a new document no payments are read and the answer counts as good. Otherwise
            // guarded gives false when the reading failed, and the lock is then kept without
            // claiming that payments exist.
            const bool letti = idDoc_ < 1 || guarded(QStringLiteral("frmDocEntrata_cckBloccata_Click"), [&] {
                pagati = ModDocumenti::ControllaPagamenti(idDoc_, QStringLiteral("U"), true);
            });
            if (!letti || pagati) {
                if (pagati)
                    ModDocumenti::MsgErrore(QStringLiteral("Impossibile sbloccare il documento:") + vb::vbCrLf
                                            + QStringLiteral("esistono pagamenti effettuati."));
                // The tick goes back with pronto_ false, so the toggled signal does not enter this
                // method again. The return skips enterModeOfLock, since the window never left view
                // mode.
                pronto_ = false;
                cckBloccata->setChecked(true);
                pronto_ = true;
                return;
            }
        }
        enterModeOfLock(cckBloccata->isChecked());
    });
}

void frmDocEntrata::enterModeOfLock(bool locked)
{
    // A new document unlocks as a stored one: nothing typed is emptied.
    const QString mode = txtOperazione->text();
    // Locking gives "vis"; unlocking turns "ins" into "mod" and keeps any other mode as it is.
    ModGlobali::OperazioneCorrente = locked                            ? QStringLiteral("vis")
                                     : mode == QLatin1String("ins") ? QStringLiteral("mod")
                                                                      : mode;
    ModDocumenti::ImpostaText(this, true);
    // Enabled whatever ImpostaText has done to the controls: with the lock box disabled, a locked
    // document could not be unlocked from this window.
    cckBloccata->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Saving and closing

incoming::IncomingDocument frmDocEntrata::documentShown() const
{
    incoming::IncomingDocument d;
    d.id = idDoc_;
    d.tipo = tipoDoc_.left(1);
    // An account the year lacks stays the document's until another is
    // chosen: its save names it in its refusal.
    d.conto = cmbConto->currentIndex() >= 0 ? cmbConto->currentText() : contoFuoriAnno_;
    d.numero = txtNumero->text();
    d.data = vb::DateValue(dtpData_Doc->value().toDate());
    // The supplier comes from the copy in memory, not from the caption or code box, so an address
    // chosen through InserisciIndirizzo is saved with it.
    d.supplier = supplier_;
    d.sospesa = cckSospesa->isChecked();
    d.bloccata = cckBloccata->isChecked();
    d.amounts = amountsShown();
    d.modPagId = txtModPag_ID->text();
    d.descrPag = txtModPag_Descr->toPlainText();
    d.note = txtNote->toPlainText();
    return d;
}

// Refuses a document that was not loaded whole or has a refused amount, since storing it would
// overwrite good data with what happens to be on the screen. The question function lets
// saveDocument ask the user and go on only after a yes.
void frmDocEntrata::Salva()
{
    guarded(QStringLiteral("frmDocEntrata_Salva"), [&] {
        if (!load_.whole() || !CalcolaTot())
            return;
        const incoming::IncomingDocument document = documentShown();
        const long saved = incoming::saveDocument(document, ModGlobali::DirFileAllegati, [](const QString& question) {
            return ModDocumenti::YesNO(question) == ui::vbYes;
        });
        // Not saved: the id, the boxes and modificato_ stay as they are, so the user can correct
        // the document and try again.
        if (saved < 1)
            return;
        idDoc_ = saved;
        // The id is set first, so a new document is read back as the stored one it now is, with
        // its caption, tag and lock mode following from the row.
        CaricaDati();
        modificato_ = false;
        refreshOpenWindows();
    });
}

// Every other window that holds the document follows its save; this window
// stays in front.
void frmDocEntrata::refreshOpenWindows()
{
    guarded(QStringLiteral("frmDocEntrata_Salva"), [&] {
        documentwindows::followSave(this, core::DocumentRef{QStringLiteral("E"), idDoc_}, false);
    });
}

// A document without an id is identified by the year of its date and its account: one dated
// 15/09/2011 on account 1001 is known as 2011 and 1001. Both are read from the boxes, so the
// answer follows what the user picks.
core::NewDocumentRef frmDocEntrata::newDocument() const
{
    return {QStringLiteral("E"), {vb::Year(vb::DateValue(dtpData_Doc->value().toDate())), cmbConto->currentText()}};
}

// A stored document is matched by its id, a new one by year and account, so a change to an account
// can reach a window that has nothing stored yet.
bool frmDocEntrata::holds(const core::DataChange& change) const
{
    if (idDoc_ < 1)
        return change.reachesWindowOf(newDocument());
    return change.reachesWindowOf(core::DocumentRef{QStringLiteral("E"), idDoc_});
}

bool frmDocEntrata::settle(const core::DataChange& change)
{
    // A new document follows its account's new code with what it holds.
    if (idDoc_ < 1 && change.recodes(newDocument().conto))
        return true;
    // In the other cases the closing logic decides, with the question that the change brings
    // along, what becomes of unsaved edits.
    return closing_.settle(change.domanda);
}

// The cases are taken in order: a change to links only is ignored, a new document is moved to its
// account's new name or closed, a stored one whose row is gone is closed, and any other is read
// again. Only the last case discards what the boxes hold.
void frmDocEntrata::reload(const core::DataChange& change)
{
    // Its instalments and payment state are not shown here: what the user
    // typed stays as it is.
    if (change.soloCollegamenti)
        return;
    // A new document has nothing stored to show again: it keeps what the
    // user typed, under its account as the change left it; with its account
    // gone it has nothing to be saved under, and closes.
    if (idDoc_ < 1) {
        const QString account = documentwindows::accountAfter(change, newDocument());
        if (account.isEmpty())
            Annulla();
        else if (account != cmbConto->currentText())
            showAccount(account);
        return;
    }
    if (core::valueBound(QStringLiteral("SELECT FATT_ID FROM DOC_ENTRATA WHERE FATT_ID=?"), {vb::Variant(idDoc_)})
            .isEmpty()) {
        // Annulla clears modificato_ before closing, so the user is not asked to save a document
        // whose row no longer exists.
        Annulla();
        return;
    }
    // Shown again as a document just opened: the lock box clear and the
    // boxes editable, until the stored lock sets the view mode again.
    pronto_ = false;
    // Done with pronto_ false so that clearing the box does not check for payments and put the
    // lock back. The box must be clear before CaricaDati, or ticking it for a locked row would
    // fire no signal and view mode would not be set.
    cckBloccata->setChecked(false);
    pronto_ = true;
    enterModeOfLock(false);
    CaricaDati();
}

// A new document filed under another account: the accounts offered read
// again, that one chosen; the caption and tag name it when the window was
// opened on the account it leaves.
void frmDocEntrata::showAccount(const QString& conto)
{
    // Read before fillAccounts, which changes the account chosen in the list and would spoil the
    // comparison.
    const bool named = contoDoc_ == cmbConto->currentText();
    fillAccounts(conto);
    if (!named)
        return;
    contoDoc_ = conto;
    setWindowTitle(ModDocumenti::DecodeTipoDoc(tipoDoc_ + QLatin1Char('e')) + QStringLiteral(" conto ") + contoDoc_
                   + QStringLiteral(" nuovo"));
    Forms::setTag(this, windowtags::documentoEntrata(idDoc_, tipoDoc_.left(1), contoDoc_));
}

// Every account of every year, conto chosen when one has it (none chosen
// otherwise). The save files a document only under an account of its
// date's year.
void frmDocEntrata::fillAccounts(const QString& conto)
{
    ModDocumenti::FillComboConti(cmbConto, 0, 0);
    // MatchFixedString alone ignores letter case, so the case flag is added to keep accounts that
    // differ only in case apart. When nothing matches, findText gives -1 and the list shows no
    // choice.
    cmbConto->setCurrentIndex(cmbConto->findText(conto, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    // Remembers an account that is not in the list: for "1001" missing there, documentShown still
    // gives "1001" and not an empty account. fillStored clears it after adding the account to the
    // list itself.
    contoFuoriAnno_ = cmbConto->currentIndex() < 0 ? conto : QString();
}

// Closes without saving: with the flag cleared, Modificato no longer reports changes to the
// closing logic.
void frmDocEntrata::Annulla()
{
    modificato_ = false;
    childwindows::close(this);
}

// A stored document is named by its number, date and account as the boxes show them now, which may
// already differ from the row; a new one is only called new.
QString frmDocEntrata::closingQuestion() const
{
    QString question = QStringLiteral("Salvare il");
    if (idDoc_ >= 1)
        question += QStringLiteral(" documento in entrata") + QStringLiteral(" numero ") + txtNumero->text()
            + QStringLiteral(" del ") + vb::CStr(vb::Variant(vb::DateValue(dtpData_Doc->value().toDate())))
            + QStringLiteral(" conto di destinazione ") + cmbConto->currentText();
    else
        question += QStringLiteral(" nuovo documento in entrata");
    return question + QLatin1Char('?');
}

void frmDocEntrata::closeEvent(QCloseEvent* event)
{
    closing_.closeEvent(event);
}

// The window is taken out of Forms before the menus are set, so the closing window is no longer
// listed when they are worked out. The menus belong to the main window and are left alone when it
// is not loaded.
void frmDocEntrata::Form_Unload()
{
    ModGenerale::SaveSettingsForm(this);
    Forms::remove(this);
    if (core::mainWindowLoaded())
        core::menus().ImpostaMenuDopoChiusura(this);
}

void frmDocEntrata::Form_Activate()
{
    if (core::mainWindowLoaded())
        core::menus().ImpostaMenu(this);
}

void frmDocEntrata::attachClicked()
{
    guarded(QStringLiteral("frmDocEntrata_cmdAllegaFile_Click"), [&] {
        // Attached files are named after the stored row's type, account, supplier, number and
        // date. With unsaved edits the file would be filed under the old values while the window
        // shows the new ones.
        if (modificato_) {
            ModDocumenti::MsgErrore(SaveFirstMessage);
            return;
        }
        core::documentOpeners().AllegaFile(idDoc_);
    });
}

// ---------------------------------------------------------------------------
// Focus, keys and label clicks

bool frmDocEntrata::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    auto* box = qobject_cast<QLineEdit*>(control);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Read-only boxes, such as the totals, are neither selected nor highlighted.
        if (box && !box->isReadOnly()) {
            ModGenerale::SelectText(box);
            ModGenerale::AttivaCampo(box, true);
        } else if (control == cmbConto || control == txtNote) {
            ModGenerale::AttivaCampo(control, true);
        }
        break;
    case QEvent::FocusOut:
        // The code box is tested first because it is a line edit too and would otherwise fall into
        // the general case, leaving an unmatched code standing. Amount boxes go through
        // typingLeft, as amountLeft takes the highlight away itself.
        if (control == txtAlias)
            codeLeft();
        else if (box && amountBoxes().contains(box))
            widgets::typingLeft(box);
        else if (control == cmbConto || control == txtNote || box)
            ModGenerale::AttivaCampo(control, false);
        break;
    case QEvent::KeyPress:
        if (keyPressed(control, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
            guarded(QStringLiteral("frmDocEntrata_Form_KeyUp"), [] { core::help().CaricaGuida(1015); });
        break;
    case QEvent::MouseButtonPress:
        // The click is consumed here, even on a label for which labelClicked has no target.
        if (qobject_cast<QLabel*>(control) || control == Frame1) {
            labelClicked(control);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (control == txtAlias)
            CambiaAnag();
        else if (control == txtModPag_ID)
            guarded(QStringLiteral("frmDocEntrata_txtModPag_ID_DblClick"),
                    [this] { core::pickers().CaricaModalPag(this); });
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Keys that the fields take or refuse: Enter in the code boxes opens their
// lists and the number holds no character a file name cannot hold (the
// number boxes filter their own keys).
bool frmDocEntrata::keyPressed(QWidget* control, QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    if (control == txtAlias && enter) {
        CambiaAnag();
        return true;
    }
    if (control == txtModPag_ID && enter) {
        guarded(QStringLiteral("frmDocEntrata_txtModPag_ID_KeyPress"), [this] { core::pickers().CaricaModalPag(this); });
        return true;
    }
    // Keys without text, such as the arrows, have no first character to test, so they must be let
    // through before text.at(0) is read.
    if (text.isEmpty() || enter || control != txtNumero)
        return false;
    // True swallows the key. These are the same nine characters that safePathPart replaces, since
    // the number becomes part of the attached files' names.
    return QStringLiteral("|/\\:*?\"<>").contains(text.at(0));
}

// A label or the frame hands the focus to the field it names, or to the next
// one that can take it.
void frmDocEntrata::labelClicked(QWidget* label)
{
    // Each label or frame has its fields in order of preference. A click on Label3 goes to the
    // date, or with the date disabled to cckSospesa, then cckBloccata, then txtAlias.
    const QList<std::pair<QWidget*, QList<QWidget*>>> targets = {
        {Frame1, {txtNumero, dtpData_Doc, cckSospesa}},
        {Label2, {txtNumero, dtpData_Doc, cckSospesa}},
        {Label3, {dtpData_Doc, cckSospesa, cckBloccata, txtAlias}},
        {Label4, {txtAlias, txtFornitore}},
        {Label8, {txtModPag_ID, txtModPag_Descr}},
        {Label7, {txtNote}},
        {Label1, {cmbConto, cmdAllegaFile, txtImponibile_iva}},
        {Label6, {txtTotImponibili}},
        {Label5, {txtImp_Tot}},
    };
    for (const auto& [clicked, candidates] : targets) {
        if (clicked != label)
            continue;
        for (QWidget* candidate : candidates)
            if (candidate->isVisible() && candidate->isEnabled()) {
                candidate->setFocus();
                return;
            }
        // The label was found but none of its fields can take the focus, so the focus stays where
        // it is.
        return;
    }
}
