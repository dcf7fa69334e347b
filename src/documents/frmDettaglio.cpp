/*
 * Edits one line of a document: it fills its boxes from the article catalogue or from the stored
 * line, works out unit prices and totals, and writes the line into the set that the document
 * window owns. The rate list shows descriptions, while the figure used in the sums sits in the
 * hidden txtIVA, so a change of rate has to be resolved into that box before the amounts are
 * computed. The sums take a snapshot of the box texts, let the line routines change it and show it
 * again. A line number below 1 marks a line not yet written, and the first save gives it its
 * number. Filling the boxes raises the same change signals as typing, so loading clears the change
 * flags as its last step. Most work runs inside guarded blocks, where a failure ends the block and
 * the code after it goes on.
 */
#include "documents/frmDettaglio.h"

#include "core/childwindows.h"
#include "core/controls.h"
#include "core/datachanges.h"
#include "core/documentlists.h"
#include "core/documentwindow.h"
#include "core/documentwindows.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/formcontrols.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/italiannumbers.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/pickers.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"
#include "documents/linerate.h"
#include "documents/linesave.h"
#include "platform/ui/ui.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"
#include "platform/widgets/style.h"
#include "platform/widgets/typingend.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <functional>

using core::guarded;
using vb::Variant;

namespace {

const QString AmountPattern = QStringLiteral("#,##0.00");
const QString PriceTitle = QStringLiteral("Salva dettaglio");
// CaricaDatiArt looks for this text in a record set's source to tell a catalogue row from a
// document line. It has to match the query in lookUpArticle letter for letter, spaces and capitals
// included, or catalogue rows would be read as stored lines.
const QString CatalogueSource = QStringLiteral(" FROM ARTICOLI");
const QString DocumentNotOpen = QStringLiteral("Il documento della riga di dettaglio non è aperto.");
// The TIPOLOGIA of an article without a price of its own: choosing one keeps the price already in
// the box.
constexpr int GenericKind = 1;
// The TIPOLOGIA of an article that is only text: its quantity and discount are left empty.
constexpr int FreeDescriptionKind = 2;
constexpr long HelpTopic = 1014;
// saveLine answers this error together with a type mismatch, so that a value the record rejects
// ends in the message about the price and the editor stays usable.
constexpr long DataLayerRefusal = -2147217887;
constexpr long InvalidPropertyValue = 380;

// The label texts of the frames, in the order of their label arrays.
const char* const ArticleCaptions[] = {"Codice:", "Cod. a stampa:", "Descrizione:", "Aliquota IVA:",
                                       "Prezzo netto unitario:", "Prezzo lordo unitario:", "Importo IVA unitario:"};
// Entry i belongs to entry i of the names and boxes arrays in buildTotalsFrame; the three have to
// be reordered together.
const char* const TotalCaptions[] = {"Importo Ordine", "Importo Sconto", "Totale Imponibile", "Totale IVA",
                                     "Totale riga"};

QString formatted(const Variant& value)
{
    return vb::Format(value, AmountPattern);
}

// A box's text, set only when it differs, so that no change is reported for
// the same text.
void setText(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

QString textOrEmpty(const Variant& value)
{
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

// Keeps an empty value apart from a zero: a stored price that is blank leaves the box empty, while
// a stored 0 is shown as an amount.
QString amountOrEmpty(const Variant& value)
{
    return ModGenerale::IsBlank(value) ? QString() : formatted(value);
}

// The rate box, which refills its list each time it drops down.
class RateBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May stay unset, in which case the box drops down with the rows it has.
    std::function<void()> beforeDropDown;
    void showPopup() override
    {
        if (beforeDropDown)
            beforeDropDown();
        QComboBox::showPopup();
    }
};

// An amount right-aligned, 0,00 until the line is loaded.
template <class Box>
Box* amountBox(Box* box, bool locked)
{
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Set while the controls are being built, before connectEvents, so this first text does not
    // count as a change by the user.
    box->setText(QStringLiteral("0,00"));
    core::setLocked(box, locked);
    return box;
}

QLineEdit* amountBox(QWidget* parent, const QString& name, int left, int top, int width, bool locked)
{
    return amountBox(core::make<QLineEdit>(parent, name, {}, left, top, width, 300), locked);
}

core::NumberBox* amountBox(QWidget* parent, const QString& name, documents::LineBox kind, int left, int top, int width,
                           bool locked)
{
    return amountBox(core::numberBox(parent, name, documents::lineBoxRule(kind), left, top, width), locked);
}

} // namespace

// Builds the window in a fixed order: the controls first, because connectEvents hangs signals and
// event filters on them, and the stored placement after the default size, so that the default
// stands where nothing else is applied.
frmDettaglio::frmDettaglio(QWidget* parent) : QWidget(parent)
{
    windowkinds::mark(this, WindowKind::frmDettaglio);
    // An accepted close also deletes the object, so whoever holds a plain pointer to the editor
    // must drop it when the window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dettaglio"));
    buildControls();
    connectEvents();
    Forms::add(this);
    widgets::Look::apply(this);
    // Load: its size, its stored placement, the lengths of its boxes.
    guarded(QStringLiteral("frmDettaglio_Form_Load"), [&] {
        resize(widgets::twips(8400), widgets::twips(5475));
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), {}, {}, QStringLiteral("8400"),
                                     QStringLiteral("5475"));
        ModMaxLength::ImpostaMaxLength(this);
    });
    closeAllowed_ = true;
}

frmDettaglio::~frmDettaglio()
{
    // A normal close has already taken the window off the list in closeEvent; this covers an
    // editor destroyed without being closed.
    Forms::remove(this);
}

// ---------------------------------------------------------------- controls

void frmDettaglio::buildControls()
{
    Frame3 = core::make<QGroupBox>(this, QStringLiteral("Frame3"), {}, 120, 60, 8040, 480);
    Label4 << core::label(Frame3, QStringLiteral("Label4"), QStringLiteral("Numero documento:"), 240, 150)
           << core::label(Frame3, QStringLiteral("Label4"), QStringLiteral("Numero riga:"), 4200, 150);
    txtFatt_Num = core::make<QLineEdit>(Frame3, QStringLiteral("txtFatt_Num"), {}, 1800, 110, 1500, 300);
    txtFatt_Num->setToolTip(QStringLiteral("Numero della fattura"));
    txtNRiga = core::numberBox(Frame3, QStringLiteral("txtNRiga"),
                               core::NumberRule::code(QStringLiteral("Numero riga")), 5400, 110, 600);
    txtNRiga->setToolTip(QStringLiteral("Numero della riga di dettaglio della fattura"));
    core::setLocked(txtFatt_Num, true);
    core::setLocked(txtNRiga, true);

    buildArticleFrame();
    buildOrderFrame();
    buildTotalsFrame();

    // Holds the line's working values that the user does not see: the rate's figure, which the
    // sums read, and the rate's kind. The visible rate box shows only the description or the typed
    // text.
    frHide = core::make<QGroupBox>(this, QStringLiteral("frHide"), {}, 120, 4900, 2000, 400);
    frHide->setVisible(false);
    txtIVA = core::numberBox(frHide, QStringLiteral("txtIVA"), documents::lineRateRule(), 0, 0, 900);
    txtTipo_Iva = core::make<QLineEdit>(frHide, QStringLiteral("txtTipo_Iva"), {}, 1000, 0, 900, 300);
    core::numberTabs(this);
}

void frmDettaglio::buildArticleFrame()
{
    fraArt = core::make<QGroupBox>(this, QStringLiteral("fraArt"), QStringLiteral("Dati Articolo"), 120, 600, 5400,
                                   4200);
    // Tops of the seven rows, shared by captions and boxes. The step after the third row is larger
    // because the description box is 1100 high: it starts at 1130, ends at 2230, and the next row
    // begins at 2330.
    const int rows[] = {330, 730, 1130, 2330, 2730, 3130, 3530};
    for (int i = 0; i < 7; ++i)
        Label1 << core::label(fraArt, QStringLiteral("Label1"), QString::fromUtf8(ArticleCaptions[i]), 120, rows[i] + 45);

    // The same code that loadNewLine looks up for a new line, so setting it again there changes
    // nothing and starts no second look-up.
    txtArt_ID = core::make<QLineEdit>(fraArt, QStringLiteral("txtArt_ID"), QStringLiteral("100"), 1900, rows[0], 1800, 300);
    txtArt_ID->setToolTip(QStringLiteral("Codice dell'articolo"));
    txtAlias = core::make<QLineEdit>(fraArt, QStringLiteral("txtAlias"), {}, 1900, rows[1], 1800, 300);
    txtDescrizione = core::make<QPlainTextEdit>(fraArt, QStringLiteral("txtDescrizione"), {}, 1900, rows[2], 3360, 1100);
    txtDescrizione->setToolTip(QStringLiteral("Descrizione dell'articolo"));
    txtDescrizione->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDescrizione->setTabChangesFocus(true);
    auto* rates = core::make<RateBox>(fraArt, QStringLiteral("cboAliquoteIVA"), {}, 1900, rows[3], 1800, 315);
    rates->beforeDropDown = [this] { rateListDropping(); };
    cboAliquoteIVA = rates;
    cboAliquoteIVA->setEditable(true);
    // A rate typed is a number box of its own, the rows' descriptions aside.
    auto* typedRate = new core::NumberBox(cboAliquoteIVA);
    typedRate->setObjectName(QStringLiteral("txtAliquotaIVA"));
    typedRate->setRule(documents::lineBoxRule(documents::LineBox::Rate));
    cboAliquoteIVA->setLineEdit(typedRate);
    // A typed rate stays text in the edit field and is not added to the list as a row, so
    // selectedRate can tell a typed rate from a picked one.
    cboAliquoteIVA->setInsertPolicy(QComboBox::NoInsert);
    // Has to follow setLineEdit: an editable combo box gives its edit field a default completer,
    // which could finish a typed figure with the text of a row.
    cboAliquoteIVA->setCompleter(nullptr);
    chkIvaInclusa = core::make<QCheckBox>(fraArt, QStringLiteral("chkIvaInclusa"), QStringLiteral("Iva inclusa"), 3900,
                                          rows[3], 1300, 300);
    // Net price open and gross price locked is the state that belongs to an unticked "Iva
    // inclusa"; CtrlChkIvaInclusa swaps the two locks. The unit VAT amount is a result and stays a
    // plain, locked box.
    txtPrezzo = amountBox(fraArt, QStringLiteral("txtPrezzo"), documents::LineBox::Price, 1900, rows[4], 1800, false);
    txtPrezzoLordo =
        amountBox(fraArt, QStringLiteral("txtPrezzoLordo"), documents::LineBox::GrossPrice, 1900, rows[5], 1800, true);
    txtImportoIva = amountBox(fraArt, QStringLiteral("txtImportoIva"), 1900, rows[6], 1800, true);
    // The list type is spelled out because the three pointers have different classes, and a bare
    // list in braces would not compile.
    for (QLineEdit* price : std::initializer_list<QLineEdit*>{txtPrezzo, txtPrezzoLordo, txtImportoIva})
        price->setToolTip(QStringLiteral("Prezzo unitario dell'articolo"));
}

void frmDettaglio::buildOrderFrame()
{
    fraQuantita = core::make<QGroupBox>(this, QStringLiteral("fraQuantita"), QStringLiteral("Dati Ordine"), 5640, 600,
                                        2520, 1200);
    Label3 << core::label(fraQuantita, QStringLiteral("Label3"), QStringLiteral("Quantita:"), 120, 375)
           << core::label(fraQuantita, QStringLiteral("Label3"), QStringLiteral("Sconto:"), 120, 775);
    txtQuantita = core::numberBox(fraQuantita, QStringLiteral("txtQuantita"),
                                  documents::lineBoxRule(documents::LineBox::Quantity), 1100, 330, 1200);
    txtQuantita->setText(QStringLiteral("1"));
    txtQuantita->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtQuantita->setToolTip(QStringLiteral("Quantità dell'articolo"));
    txtSconto =
        amountBox(fraQuantita, QStringLiteral("txtSconto"), documents::LineBox::Discount, 1100, 730, 1000, false);
    txtSconto->setToolTip(QStringLiteral("Sconto da applicare"));
    core::label(fraQuantita, QStringLiteral("Label6"), QStringLiteral("%"), 2160, 775);
}

void frmDettaglio::buildTotalsFrame()
{
    fraTotale = core::make<QGroupBox>(this, QStringLiteral("fraTotale"), QStringLiteral("Dati Totali"), 5640, 1920,
                                      2520, 2880);
    const QString names[] = {QStringLiteral("txtImportoOrdine"), QStringLiteral("txtImportoSconto"),
                             QStringLiteral("txtImponibile"), QStringLiteral("txtTotaleIva"),
                             QStringLiteral("txtIMPORTO")};
    // Addresses of the members, since the boxes do not exist yet: the loop creates each one and
    // stores it through its address.
    QLineEdit** boxes[] = {&txtImportoOrdine, &txtImportoSconto, &txtImponibile, &txtTotaleIva, &txtIMPORTO};
    for (int i = 0; i < 5; ++i) {
        // Each caption and its box take 500: the last pair, i = 4, has its caption at 2300 and its
        // box at 2500, ending at 2800 inside the frame's 2880.
        const int top = 300 + i * 500;
        Label5 << core::label(fraTotale, QStringLiteral("Label5"), QString::fromUtf8(TotalCaptions[i]), 120, top);
        *boxes[i] = amountBox(fraTotale, names[i], 120, top + 200, 2280, true);
    }
    const QString amountTip = QStringLiteral("Indica l'importo calcolato dell'imponibile per la riga di dettaglio");
    for (QLineEdit* box : {txtImportoOrdine, txtImportoSconto, txtImponibile})
        box->setToolTip(amountTip);
    txtTotaleIva->setToolTip(QStringLiteral("Prezzo unitario dell'articolo"));
    txtIMPORTO->setToolTip(QStringLiteral("Indica l'importo complessivo della riga di dettaglio"));
}

// Connects the boxes to the change flags and to the recalculations, and installs the event filter.
// The textChanged signals also fire when code sets a text, so loading and computing raise changed_
// as typing does.
void frmDettaglio::connectEvents()
{
    auto markChanged = [this] { changed_ = true; };
    // Runs for texts set by code too: writing a different article code into the box starts the
    // whole look-up of that code.
    connect(txtArt_ID, &QLineEdit::textChanged, this, [this] { codeChanged(); });
    // The printed code is part of the line: its edit alone is a change to save.
    connect(txtAlias, &QLineEdit::textChanged, this, markChanged);
    connect(txtDescrizione, &QPlainTextEdit::textChanged, this, markChanged);
    for (QLineEdit* box : {txtPrezzo, txtPrezzoLordo, txtQuantita, txtSconto})
        connect(box, &QLineEdit::textChanged, this, markChanged);
    auto rateEdited = [this] {
        // Refilling the list empties and rebuilds it, which changes the edit text several times
        // without the user having touched the rate.
        if (fillingRates_)
            return;
        changed_ = true;
        rateChanged_ = true;
    };
    connect(cboAliquoteIVA, &QComboBox::editTextChanged, this, rateEdited);
    connect(cboAliquoteIVA, &QComboBox::activated, this, rateEdited);
    // A rate the user picks or types replaces the stored line's own.
    connect(cboAliquoteIVA, &QComboBox::activated, this, [this] { releaseRate(); });
    // textEdited fires for typing only, not for setEditText, so loading a line or refilling the
    // list leaves the held rate in place.
    connect(cboAliquoteIVA->lineEdit(), &QLineEdit::textEdited, this, [this] { releaseRate(); });
    connect(chkIvaInclusa, &QCheckBox::clicked, this, [this] { CtrlChkIvaInclusa(); });

    // Keys, focus and clicks of every control, captions and frames included.
    for (QWidget* control : core::controlsOf(this))
        control->installEventFilter(this);
    // Keys and focus reach the combo box through its inner edit field, which focusEntered and
    // focusLeft recognise by its pointer. Installing the same filter twice on one object does not
    // make it run twice.
    cboAliquoteIVA->lineEdit()->installEventFilter(this);
    watchLeavings();
}

// ---------------------------------------------------------------- opening and loading

void frmDettaglio::setRecordsetDett(const documents::LineSet& lines)
{
    CaricaDati(lines);
}

// Loads the editor: a line number below 1 starts a new line, any other is looked for in the given
// set. The document and customer ids and the line number have to be set before this runs.
void frmDettaglio::CaricaDati(const documents::LineSet& lines)
{
    guarded(QStringLiteral("frmDettaglio_CaricaDati"), [&] {
        showDocumentNumber();
        if (nriga_ < 1)
            loadNewLine();
        else
            loadExistingLine(lines);
        // Prices come before totals, because each step takes its own snapshot of the boxes and the
        // totals are to see the prices just written.
        CalcolaPrezzi();
        CalcolaTotali();
        // Only now, since filling the boxes and showing the results have raised both flags.
        // Clearing them earlier would make an untouched line ask to be saved on closing.
        changed_ = false;
        rateChanged_ = false;
        if (viewOnly())
            lockForViewing();
    });
}

// Refreshes only the document number and leaves the line's boxes as they are, for a document that
// receives its id or number while the editor is open.
void frmDettaglio::mostraNumeroDocumento()
{
    guarded(QStringLiteral("frmDettaglio_CaricaDati"), [&] { showDocumentNumber(); });
}

void frmDettaglio::showDocumentNumber()
{
    // Emptied before the test, so that a document without an id yet shows no number instead of an
    // old one.
    txtFatt_Num->clear();
    if (idDoc_ < 1)
        return;
    const Variant number =
        ModGenerale::GetValueOfField(ModIni::PathDb, QStringLiteral("FATTURE"), QStringLiteral("FATT_NUM"),
                                     QStringLiteral("FATT_ID=?"), {Variant(idDoc_)});
    txtFatt_Num->setText(textOrEmpty(number));
}

// Both tests are needed: the window object can still exist for a while after the window has closed
// and left the list of loaded forms, and its lines must not be touched then.
bool frmDettaglio::documentOpen() const
{
    return document_ && Forms::loaded().contains(document_.data());
}

// Returns the document window's own set, not a copy, so what is written through it belongs to the
// document at once. It throws when that window is gone, so callers need a guarded block around it.
documents::LineSet& frmDettaglio::documentLines() const
{
    if (!documentOpen())
        throw vb::Error(vb::ErrNo::ObjectClosed, DocumentNotOpen);
    return windowmembers::as<documents::LineEditorOwner>(document_.data()).rsDett();
}

// A document window that is gone counts as not locked; callers that write have to test
// documentOpen first, as Salva does.
bool frmDettaglio::documentLocked() const
{
    return documentOpen() && windowmembers::as<DocumentWindow>(document_.data()).bloccato();
}

// Answers whether nothing is left pending. Declining the question gives false and keeps the edits,
// unlike closeEvent, where declining lets the window close without them.
bool frmDettaglio::settleLine()
{
    if (viewOnly() || !changed_)
        return true;
    if (ModDocumenti::YesNO(closingQuestion()) != ui::vbYes)
        return false;
    Salva();
    // Salva returns nothing, and it can end early for a refused box, a locked document or a failed
    // write, so its outcome is read from the flag.
    return saveCompleted_;
}

bool frmDettaglio::holds(const core::DataChange& change) const
{
    return documentOpen() && windowmembers::as<core::HeldData>(document_.data()).holds(change);
}

// With the document window gone there is nothing to settle, so the change may go ahead; holds
// answers false in the same case.
bool frmDettaglio::settle(const core::DataChange& change)
{
    return !documentOpen() || windowmembers::as<core::HeldData>(document_.data()).settle(change);
}

// Does not read the line again. It only locks the fields when the user may not edit or the
// document has become locked, and it does not reopen them afterwards.
void frmDettaglio::reload(const core::DataChange&)
{
    if (viewOnly() || documentLocked())
        lockForViewing();
}

// User level 1 may look but not change. The routines that alter or save the line test this
// themselves, because they can be reached by menus and pickers as well as through the boxes.
bool frmDettaglio::viewOnly()
{
    return ModGlobali::LivelloUtente == 1;
}

void frmDettaglio::lockForViewing()
{
    ModGenerale::EnabledLockedControls(this, false);
    ModGenerale::CtrlEnabledText(this);
}

void frmDettaglio::loadNewLine()
{
    txtNRiga->clear();
    // Comes first because a found article also fills the rate list, on which the default rate
    // below depends.
    lookUpArticle(QStringLiteral("100"), GenericKind);
    txtPrezzo->setText(formatted(Variant(0)));
    // An empty list means that no rates could be loaded. The error leaves through the guarded
    // block of CaricaDati and ends the loading before anything is computed.
    if (cboAliquoteIVA->count() == 0)
        vb::raise(InvalidPropertyValue);
    // The default rate of the settings when it names one of the list; one
    // that names none (told at the start) gives the line no rate, never
    // another rate in its place.
    cboAliquoteIVA->setCurrentIndex(ModGenerale::TrovaItem(ModGlobali::IVA, cboAliquoteIVA, {}, {}, true));
    // Without a row the box could still show the text left by the article, which would then be
    // resolved as the line's rate.
    if (cboAliquoteIVA->currentIndex() < 0)
        cboAliquoteIVA->setEditText(QString());
    // The default rate is the line's rate from the start, so that the amounts
    // shown are computed with it.
    resolveRateText();
    if (hasRateKinds())
        txtTipo_Iva->setText(rateKind());
    txtQuantita->setText(QStringLiteral("1"));
    QString discount = QStringLiteral("0");
    // With this setting on, a new line starts from the customer's own discount; a blank one counts
    // as 0.
    if (ModGlobali::SCONTO_CLIENTE) {
        discount = textOrEmpty(ModGenerale::GetValueOfField(ModIni::PathDb, QStringLiteral("ANAGRAFICA"),
                                                            QStringLiteral("SCONTO"), QStringLiteral("ANA_ID=?"),
                                                            {Variant(idAnag_)}));
        if (discount.isEmpty())
            discount = QStringLiteral("0");
    }
    txtSconto->setText(formatted(Variant(discount)));
}

// Fills the boxes from the stored line in an order that matters: setting the article code starts a
// catalogue look-up, and the values set after it replace what the look-up brought.
void frmDettaglio::loadExistingLine(const documents::LineSet& lines)
{
    documents::LineSet line = lines;   // the same set: its cursor moves to the line
    documents::findLine(line, nriga_);
    txtNRiga->setText(line.fields(QStringLiteral("NRIGA")).value().toString());
    CaricaDatiArt(line);
    // The line keeps the rate it was saved with, not the figure the table
    // gives its description today.
    const bool kinds = hasRateKinds();
    // Has to follow CaricaDatiArt, since the look-up started there calls releaseRate and resolves
    // the rate from today's table. Holding the rate earlier would lose it.
    holdRate(documents::storedRate(line.fields(QStringLiteral("IVA")).value(),
                                   line.fields(QStringLiteral("DESCR_IVA")).value(),
                                   kinds ? line.fields(QStringLiteral("TIPO_IVA")).value() : Variant()));
    if (kinds)
        txtTipo_Iva->setText(heldRate_->kind);
    // Also after the article, because the look-up may have put in 1 and a zero discount, or
    // emptied both boxes for an article that is only text.
    txtQuantita->setText(textOrEmpty(line.fields(QStringLiteral("QUANTITA")).value()));
    txtSconto->setText(amountOrEmpty(line.fields(QStringLiteral("SCONTO")).value()));
}

// For callers that know the article's kind: the code has to match together with that kind.
void frmDettaglio::ImpostaArticolo(const QString& code, int kind)
{
    if (viewOnly())
        return;
    lookUpArticle(code, kind);
}

// For a change of the code box, whatever the kind. There is no view-only test because loading a
// stored line passes through here too.
void frmDettaglio::ImpostaArticolo(const QString& code)
{
    lookUpArticle(code, std::nullopt);
}

// Reads the article and fills the boxes from it. An unknown code is not an error: the line becomes
// a free one with the code as printed code and the other fields empty.
void frmDettaglio::lookUpArticle(const QString& code, std::optional<int> kind)
{
    // Another article brings its own rate (or none): the stored one goes.
    releaseRate();
    guarded(QStringLiteral("frmDettaglio_ImpostaArticolo"), [&] {
        // The code is bound: whatever it holds, it is only an article code.
        QString sql = QStringLiteral("SELECT * FROM ARTICOLI WHERE ART_ID=?");
        std::vector<Variant> values{Variant(code)};
        if (kind) {
            sql += QStringLiteral(" AND TIPOLOGIA=?");
            values.emplace_back(*kind);
        }
        ado::Recordset rs = core::queryBound(sql, values);
        if (rs.eof()) {
            // A code that is not in the catalogue becomes the printed code.
            txtAlias->setText(txtArt_ID->text());
            txtDescrizione->clear();
            // The row is deselected as well as the text emptied, so that no earlier choice is left
            // for selectedRate to find.
            cboAliquoteIVA->setCurrentIndex(-1);
            cboAliquoteIVA->setEditText({});
            // Without a figure here the following computation would still use the rate of the
            // previous article.
            txtIVA->clear();
            txtPrezzo->clear();
            txtQuantita->clear();
            txtSconto->clear();
        } else {
            CaricaDatiArt(rs);
        }
        rs.close();
    });
}

void frmDettaglio::CaricaDatiArt(ado::Recordset& rs)
{
    fillArticleFields(rs, rs.source().contains(CatalogueSource));
}

// Fills the boxes from a row of either kind. A document line brings its rate's description and its
// own price, and its quantity and discount are left to the caller; a catalogue article brings a
// rate figure and a kind, which decides what happens to price, quantity and discount.
void frmDettaglio::fillArticleFields(ado::Recordset& rs, bool fromCatalogue)
{
    guarded(QStringLiteral("frmDettaglio_CaricaDatiArt"), [&] {
        // A different code first runs the look-up of the typed code; the
        // row's own values then overwrite what it loaded.
        setText(txtArt_ID, textOrEmpty(rs.fields(QStringLiteral("ART_ID")).value()));
        txtAlias->setText(textOrEmpty(rs.fields(QStringLiteral("ALIAS")).value()));
        txtDescrizione->setPlainText(vb::Nz(rs.fields(QStringLiteral("DESCRIZIONE")).value()).toString());
        if (!fromCatalogue) {
            FillComboAliquote(textOrEmpty(rs.fields(QStringLiteral("DESCR_IVA")).value()));
            resolveRateText();
            txtPrezzo->setText(amountOrEmpty(rs.fields(QStringLiteral("PREZZO")).value()));
            // Leaves only the guarded block. What follows reads fields of the catalogue, such as
            // TIPOLOGIA, and must not run for a document line.
            return;
        }
        const int kind = rs.fields(QStringLiteral("TIPOLOGIA")).value().toLong();
        const QString rate = textOrEmpty(rs.fields(QStringLiteral("IVA")).value());
        // The catalogue holds the figure while the list is searched by description: a rate of 22
        // looks for the row "22%". If no row has that text, "22%" stays in the box as a typed
        // rate; an empty rate stays empty.
        FillComboAliquote(rate.isEmpty() ? rate : rate + QStringLiteral("%"));
        resolveRateText();
        // A generic article has no price to offer, so what the user has typed stays; only an empty
        // box becomes zero.
        if (kind != GenericKind)
            txtPrezzo->setText(amountOrEmpty(rs.fields(QStringLiteral("PREZZO")).value()));
        else if (txtPrezzo->text().isEmpty())
            txtPrezzo->setText(formatted(Variant(0)));
        if (kind == FreeDescriptionKind) {
            txtQuantita->clear();
            txtSconto->clear();
        } else {
            // A quantity or discount already entered survives the change of article. Only empty
            // boxes get defaults, as when the line held an article that is only text before.
            if (txtQuantita->text().isEmpty())
                txtQuantita->setText(QStringLiteral("1"));
            if (txtSconto->text().isEmpty())
                txtSconto->setText(formatted(Variant(0)));
        }
    });
}

// Puts an article chosen elsewhere into the line. The amounts are computed again here because the
// last values are written after the code box has finished its own look-up and computation.
void frmDettaglio::InserisciArt(const QString& code, int kind)
{
    if (viewOnly())
        return;
    ImpostaArticolo(code, kind);
    CalcolaPrezzi();
    CalcolaTotali();
}

// Gives the document's number for its id, or 0 when there is no such document, its number is blank
// or the query fails.
long frmDettaglio::DecodeFattID(long fattId)
{
    long number = 0;
    guarded(QStringLiteral("frmDettaglio_DecodeFattID"), [&] {
        ado::Recordset rs =
            core::queryBound(QStringLiteral("SELECT FATT_NUM FROM FATTURE WHERE FATT_ID=?"), {Variant(fattId)});
        if (!rs.eof())
            number = vb::Nz(rs.fields(0).value(), Variant(0)).toLong();
    });
    return number;
}

// The reverse of DecodeFattID: compares the number as text and skips documents marked as deleted.
// When several match, the first row returned counts; 0 means none.
long frmDettaglio::DecodeFattNum(const QString& number)
{
    long id = 0;
    guarded(QStringLiteral("frmDettaglio_DecodeFattNum"), [&] {
        ado::Recordset rs = core::queryBound(
            QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE cStr(FATT_NUM)=? AND NOT ELIMINATO"), {Variant(number)});
        if (!rs.eof())
            id = rs.fields(0).value().toLong();
    });
    return id;
}

// ---------------------------------------------------------------- the rate

void frmDettaglio::FillComboAliquote(const QString& select)
{
    // Rebuilds the list from the rate table and then selects the row whose text was asked for.
    // Each row shows the description and carries the figure as its data, which selectedRate reads.
    guarded(QStringLiteral("frmDettaglio_FillComboAliquote"), [&] {
        ado::Recordset rs;
        ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT* FROM aliquote_iva"));
        fillingRates_ = true;
        cboAliquoteIVA->clear();
        for (; !rs.eof(); rs.moveNext()) {
            const Variant iva = rs.fields(QStringLiteral("IVA")).value();
            cboAliquoteIVA->addItem(vb::Nz(rs.fields(QStringLiteral("DESCRIZIONE")).value()).toString(),
                                    documents::rateItemValue(iva));
        }
        // Lowered before the selection, so the selection made next passes through the change
        // handler again; callers that only load or refill clear the flags themselves.
        fillingRates_ = false;
        rs.close();
        const int found = ModGenerale::ItemExist(select, cboAliquoteIVA);
        cboAliquoteIVA->setCurrentIndex(found);
        // A text that is in no row is kept as if typed, so that refilling the list does not lose
        // it.
        if (found < 0)
            cboAliquoteIVA->setEditText(select);
    });
    // Repeated outside the block for a failure during the filling: with the flag left up, later
    // changes of the rate would go unnoticed.
    fillingRates_ = false;
}

// The figure of the picked row, or nothing when the rate was typed. The index alone is not enough:
// it can still point to the row picked earlier while the user is typing over its text.
std::optional<QString> frmDettaglio::selectedRate() const
{
    const int index = cboAliquoteIVA->currentIndex();
    if (index < 0 || cboAliquoteIVA->itemText(index) != cboAliquoteIVA->currentText())
        return std::nullopt;
    return cboAliquoteIVA->itemData(index).toString();
}

// Used while loading, where no message is wanted: it turns the box's row or text into the figure
// in txtIVA without the check of a typed rate that changeRate makes.
void frmDettaglio::resolveRateText()
{
    txtIVA->setText(documents::loadedRateText(selectedRate(), cboAliquoteIVA->currentText()));
}

// The stored rate counts only while the box still shows the description saved with it.
bool frmDettaglio::holdsStoredRate() const
{
    return heldRate_ && cboAliquoteIVA->currentText() == heldRate_->description;
}

// Keeps the rate as the line was saved with it and puts its figure into the sums. If the table has
// since given the same description another figure, the stored line still computes with the old
// one.
void frmDettaglio::holdRate(const documents::HeldRate& rate)
{
    heldRate_ = rate;
    txtIVA->setText(rate.rate);
}

void frmDettaglio::releaseRate()
{
    heldRate_.reset();
}

// Looks the kind up by the shown description, so a rate typed freely, with no row of its own,
// gives an empty kind. Query errors go on to the caller.
QString frmDettaglio::rateKind() const
{
    // The description is bound: a quote in it is only part of the text.
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT TIPO_IVA FROM ALIQUOTE_IVA WHERE DESCRIZIONE = ?"),
                                         {Variant(cboAliquoteIVA->currentText())});
    return rs.eof() ? QString() : textOrEmpty(rs.fields(0).value());
}

// Not every database has this column, so code that reads a rate's kind asks here first; a query
// naming a column that is missing would fail.
bool frmDettaglio::hasRateKinds()
{
    return ModGenerale::EsisteCampo(ModIni::PathDb, QStringLiteral("ALIQUOTE_IVA"), QStringLiteral("TIPO_IVA"));
}

bool frmDettaglio::CambiaIva()
{
    return changeRate(core::RefusedWhen::Command);
}

// Settles the rate box: checks a typed rate, writes the figure into txtIVA, updates the kind and
// computes the line again. It returns false when the typed text is refused; txtIVA and the amounts
// then stay as they were.
bool frmDettaglio::changeRate(core::RefusedWhen when)
{
    bool accepted = true;
    guarded(QStringLiteral("frmDettaglio_CambiaIva"), [&] {
        // A stored line's own rate stands, whatever the table says of it now.
        const bool held = holdsStoredRate();
        const QString text = cboAliquoteIVA->currentText();
        // Only a text that is neither the stored rate nor a row of the list has to prove itself as
        // a typed rate.
        if (!held && ModGenerale::ItemExist(text, cboAliquoteIVA) < 0) {
            const documents::TypedRate typed = documents::checkTypedRate(text);
            if (typed.refusal) {
                core::refuseBox(cboAliquoteIVA->lineEdit(), core::BoxRefusal{*typed.refusal, QStringLiteral("Alert"), when});
                accepted = false;
                return;
            }
            if (typed.boxText != text)
                cboAliquoteIVA->setEditText(typed.boxText);
        }
        CtrlChkIvaInclusa();
        // The figure comes from the stored line while its rate is held, otherwise from the picked
        // row or the typed text.
        txtIVA->setText(held ? heldRate_->rate : documents::lineRateText(selectedRate(), cboAliquoteIVA->currentText()));
        // The kind is looked up only after a change of rate. A description without a kind leaves
        // the earlier kind in place.
        if (rateChanged_ && !held && hasRateKinds()) {
            const QString kind = rateKind();
            if (!kind.isEmpty())
                txtTipo_Iva->setText(kind);
        }
        rateChanged_ = false;
        CalcolaPrezzi();
        CalcolaTotali();
    });
    return accepted;
}

void frmDettaglio::rateListDropping()
{
    // The text in the box is handed in as the choice, so opening the list does not change the rate
    // shown.
    FillComboAliquote(cboAliquoteIVA->currentText());
    ModCombo::SetWidthComboList(this, cboAliquoteIVA);
    // Refilling the list has raised the flag by itself, and opening the list is not yet a choice.
    rateChanged_ = false;
}

bool frmDettaglio::ControllaAliquotaIVA()
{
    return false;
}

// The rate as an exact amount for callers outside; an empty box counts as 0.
vb::Currency frmDettaglio::aliquotaRiga() const
{
    return txtIVA->exactValue().value_or(vb::Currency());
}

// Keeps just one of the two prices open for typing: with VAT included the gross price is typed and
// the net one is a result, otherwise the other way round.
void frmDettaglio::CtrlChkIvaInclusa()
{
    const bool inclusive = chkIvaInclusa->isChecked();
    core::setLocked(txtPrezzoLordo, !inclusive);
    core::setLocked(txtPrezzo, inclusive);
    ModGenerale::CtrlEnabledText(this);
}

// ---------------------------------------------------------------- the amounts

documents::LineAmounts frmDettaglio::amounts() const
{
    // Takes the texts of the boxes as one value, so the line routines work without the window. A
    // box added to the sums has to appear both here and in showAmounts.
    documents::LineAmounts line;
    line.iva = txtIVA->text();
    line.prezzo = txtPrezzo->text();
    line.prezzoLordo = txtPrezzoLordo->text();
    line.importoIva = txtImportoIva->text();
    line.ivaInclusa = chkIvaInclusa->isChecked();
    line.quantita = txtQuantita->text();
    line.sconto = txtSconto->text();
    line.importoOrdine = txtImportoOrdine->text();
    line.importoSconto = txtImportoSconto->text();
    line.imponibile = txtImponibile->text();
    line.totaleIva = txtTotaleIva->text();
    line.importo = txtIMPORTO->text();
    return line;
}

// Writes back what the routines worked out. Only boxes whose text differs are set, so a
// computation without effect does not mark the line as changed. The check box is left out because
// the sums read it and do not set it.
void frmDettaglio::showAmounts(const documents::LineAmounts& line)
{
    setText(txtIVA, line.iva);
    setText(txtPrezzo, line.prezzo);
    setText(txtPrezzoLordo, line.prezzoLordo);
    setText(txtImportoIva, line.importoIva);
    setText(txtQuantita, line.quantita);
    setText(txtSconto, line.sconto);
    setText(txtImportoOrdine, line.importoOrdine);
    setText(txtImportoSconto, line.importoSconto);
    setText(txtImponibile, line.imponibile);
    setText(txtTotaleIva, line.totaleIva);
    setText(txtIMPORTO, line.importo);
}

// The number boxes of the line with the kind of number each takes.
std::vector<std::pair<core::NumberBox*, documents::LineBox>> frmDettaglio::numberBoxes() const
{
    using documents::LineBox;
    // The rate is missing on purpose: it lives in the combo box and is checked by changeRate.
    return {{txtPrezzo, LineBox::Price},
            {txtPrezzoLordo, LineBox::GrossPrice},
            {txtQuantita, LineBox::Quantity},
            {txtSconto, LineBox::Discount}};
}

// The first number box whose text it does not take, with its message.
std::optional<std::pair<core::NumberBox*, QString>> frmDettaglio::refusedBox() const
{
    for (const auto& [box, kind] : numberBoxes())
        if (const core::NumberReading reading = box->reading(); reading.refused())
            return std::pair{box, reading.refusal};
    return std::nullopt;
}

// Common frame of the two computations: takes the amounts from the boxes, lets the step change
// them in place and shows them again.
template <class Compute>
void frmDettaglio::compute(const QString& routine, Compute step)
{
    // Nothing is worked out from a text that is refused: its box says so
    // when the user leaves it, and the save refuses the line.
    if (refusedBox())
        return;
    // Describes the latest computation only, so that lowering the price or quantity makes the line
    // savable again.
    overflow_ = false;
    documents::LineAmounts line = amounts();
    guarded(
        routine, {vb::ErrNo::Overflow},
        [&] {
            // What was written before a failure stays, shown before its message.
            const auto show = qScopeGuard([&] { showAmounts(line); });
            step(line);
        },
        [&](const vb::Error&) {
            // An overflow is told in the line's own words and keeps the window open.
            ModDocumenti::MsgErrore(documents::lineTooHighMessage());
            // checkBeforeWriting refuses to save while this is set, since the totals on show are
            // not those of the entered price and quantity.
            overflow_ = true;
            closeAllowed_ = false;
        });
}

void frmDettaglio::CalcolaPrezzi()
{
    compute(QStringLiteral("frmDettaglio_CalcolaPrezzi"), documents::calcolaPrezzi);
}

void frmDettaglio::CalcolaTotali()
{
    compute(QStringLiteral("frmDettaglio_CalcolaTotali"), documents::calcolaTotali);
}

// Replaces the line's discount with the customer's and computes the totals; a customer not found
// gives a zero discount. Unit prices are not touched.
void frmDettaglio::ApplicaSconto()
{
    if (viewOnly())
        return;
    guarded(QStringLiteral("frmDettaglio_ApplicaSconto"), [&] {
        const ado::Recordset rs =
            core::queryBound(QStringLiteral("SELECT SCONTO FROM ANAGRAFICA WHERE ANA_ID=?"), {Variant(idAnag_)});
        txtSconto->setText(rs.eof() ? formatted(Variant(0)) : formatted(rs.fields(0).value()));
        CalcolaTotali();
    });
}

bool frmDettaglio::priceLeft(core::NumberBox* box, documents::LineBox kind, core::RefusedWhen when)
{
    // Stays false when the text is refused and also when the computation fails, so a command
    // waiting on this box does not go on in either case.
    bool taken = false;
    guarded(QStringLiteral("frmDettaglio_") + box->objectName() + QStringLiteral("_LostFocus"), [&] {
        if (!boxLeft(box, kind, when))
            return;
        CalcolaPrezzi();
        CalcolaTotali();
        ModGenerale::AttivaCampo(box, false);
        taken = true;
    });
    return taken;
}

// A number box left: a text it does not take is refused with its message
// and kept as typed, the focus back in the box, never read as another
// number; a text it takes is shown as the box shows its numbers.
bool frmDettaglio::boxLeft(core::NumberBox* box, documents::LineBox kind, core::RefusedWhen when)
{
    if (const core::NumberReading reading = box->reading(); reading.refused()) {
        core::refuseBox(box, core::BoxRefusal{reading.refusal, PriceTitle, when});
        return false;
    }
    // A text already in the box's own form is not set again and so does not mark the line as
    // changed.
    setText(box, documents::lineBoxText(kind, box->text()));
    return true;
}

bool frmDettaglio::quantityLeft(core::RefusedWhen when)
{
    // A quantity typed with a minus is taken as its size.
    setText(txtQuantita, documents::lineBoxSize(documents::LineBox::Quantity, txtQuantita->text()));
    if (!boxLeft(txtQuantita, documents::LineBox::Quantity, when))
        return false;
    // The quantity does not enter the unit prices, so only the totals are worked out again.
    CalcolaTotali();
    ModGenerale::AttivaCampo(txtQuantita, false);
    return true;
}

bool frmDettaglio::discountLeft(core::RefusedWhen when)
{
    // A discount typed with a minus is taken as its size.
    setText(txtSconto, documents::lineBoxSize(documents::LineBox::Discount, txtSconto->text()));
    if (!boxLeft(txtSconto, documents::LineBox::Discount, when))
        return false;
    // The discount acts on the totals alone; the unit prices stay.
    CalcolaTotali();
    ModGenerale::AttivaCampo(txtSconto, false);
    return true;
}

// What leaving a price, the quantity, the discount or the rate works out
// (the other price, the line's totals, the rate's figure) runs as the box is
// left, or before a command given while the user is still in it; a text
// refused then is told as the command's own check tells it, and stops it.
void frmDettaglio::watchLeavings()
{
    // Only a plain leaving of the box counts as leaving; any other ending is treated as a command,
    // whose refusal also stops it.
    const auto when = [](widgets::Ending how) {
        return how == widgets::Ending::Left ? core::RefusedWhen::Leaving : core::RefusedWhen::Command;
    };
    // The helper is captured by value because these handlers outlive this function. Their result
    // says whether the box was accepted.
    widgets::watchLeaving(txtPrezzo, [this, when](widgets::Ending how) {
        return priceLeft(txtPrezzo, documents::LineBox::Price, when(how));
    });
    widgets::watchLeaving(txtPrezzoLordo, [this, when](widgets::Ending how) {
        return priceLeft(txtPrezzoLordo, documents::LineBox::GrossPrice, when(how));
    });
    widgets::watchLeaving(txtQuantita, [this, when](widgets::Ending how) { return quantityLeft(when(how)); });
    widgets::watchLeaving(txtSconto, [this, when](widgets::Ending how) { return discountLeft(when(how)); });
    // Watched on the combo box, not on its edit field; focusLeft translates the one into the other
    // before it reports the leaving.
    widgets::watchLeaving(cboAliquoteIVA, [this, when](widgets::Ending how) { return changeRate(when(how)); });
}

// Runs at each keystroke: typing 100 looks up 1, then 10, then 100, and an unknown code on the way
// empties the fields until the next one is found. Setting the same code again raises no signal, so
// the look-up does not call itself without end.
void frmDettaglio::codeChanged()
{
    changed_ = true;
    ImpostaArticolo(txtArt_ID->text());
    CalcolaPrezzi();
    CalcolaTotali();
}

// ---------------------------------------------------------------- saving

void frmDettaglio::Salva()
{
    // Lowered first, so that each early return below counts as not saved for settleLine and
    // closeEvent.
    saveCompleted_ = false;
    const bool completed = guarded(QStringLiteral("frmDettaglio_Salva"), [&] {
        if (viewOnly())
            return;
        // The line goes only into the set its document window shows: with
        // that window gone, no line is touched.
        if (!documentOpen()) {
            ModDocumenti::MsgErrore(DocumentNotOpen);
            return;
        }
        // A locked document takes no line until the user unlocks it in its
        // window, which asks first when payments locked it.
        if (documentwindows::refuseLocked(documentLocked()))
            return;
        if (checkBeforeWriting())
            saveLine();
    });
    // An error that broke off the save must not let the window close over the user's values.
    if (!completed)
        closeAllowed_ = false;
}

// The conditions for writing, in an order that matters: texts first, then the overflow, then the
// rate, because the later tests read what the earlier ones have settled. The first refusal ends
// the check with its own message.
bool frmDettaglio::checkBeforeWriting()
{
    // Comes first because compute does nothing while a text is refused, so the totals on show may
    // belong to older values.
    if (const auto refused = refusedBox()) {
        closeAllowed_ = false;
        core::refuseBox(refused->first, refused->second, PriceTitle);
        return false;
    }
    if (overflow_) {
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile salvare: il totale della riga di dettaglio è troppo alto.")
                                + vb::vbCrLf + QStringLiteral("Diminuire il prezzo o la quantità."));
        return false;
    }
    // Settles a rate typed just before saving and computes the line with it; the tests below then
    // read the current figure in txtIVA.
    if (!CambiaIva())
        return false;
    if (!txtPrezzo->text().isEmpty() && txtIVA->text().isEmpty()) {
        const QString question = QStringLiteral("E' stato inserito un prezzo senza un'aliquota iva.") + vb::vbCrLf
            + vb::vbCrLf + QStringLiteral("ATTENZIONE: Se essa non viene inserita l'importo del dettaglio non verrà")
            + QStringLiteral(" calcolato nei totali del documento.") + vb::vbCrLf + QStringLiteral("Continuare?");
        if (ModDocumenti::YesNO(question) == ui::vbNo)
            return false;
    }
    // Exactly 100 is accepted, and an empty discount counts as 0.
    if (txtSconto->value().value_or(0) > 100) {
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile inserire uno sconto maggiore del 100%"), PriceTitle);
        return false;
    }
    // The line's own number goes along, since a line being edited already stands in the set with
    // its earlier rate.
    if (!documents::fitsFourRates(documentLines(), nriga_, txtIVA->text())) {
        ModDocumenti::MsgErrore(QStringLiteral("Possono essere inserite un massimo di 4 aliquote iva per documento."));
        return false;
    }
    return true;
}

// Writes the boxes into the document's set and brings the editor in line with what was stored.
// checkBeforeWriting has to have passed before this runs.
void frmDettaglio::saveLine()
{
    documents::LineRecord line;
    line.artId = txtArt_ID->text();
    line.alias = txtAlias->text();
    line.descrizione = txtDescrizione->toPlainText();
    line.iva = txtIVA->text();
    line.descrIva = cboAliquoteIVA->currentText();
    line.tipoIva = txtTipo_Iva->text();
    line.prezzo = txtPrezzo->text();
    line.quantita = txtQuantita->text();
    line.sconto = txtSconto->text();
    // Of the computed totals only the taxable amount is handed to the record; the others are shown
    // but not passed on.
    line.imponibile = txtImponibile->text();
    long written = 0;
    documents::LineSet& lines = documentLines();
    // A value the line's record refuses is told in the line's words.
    const bool stored = core::answering(
        {vb::ErrNo::TypeMismatch, DataLayerRefusal}, [&] { written = documents::writeLine(lines, nriga_, line); },
        [&](const vb::Error&) {
            closeAllowed_ = false;
            ModDocumenti::MsgErrore(QStringLiteral("Il prezzo inserito non è valido."), PriceTitle);
        });
    if (!stored)
        return;
    // The stored description can differ from the typed one, so the box is made to show what the
    // record holds. This marks the line as changed again, which is undone below.
    const QString saved = documents::savedDescription(line.descrizione);
    if (txtDescrizione->toPlainText() != saved)
        txtDescrizione->setPlainText(saved);
    if (nriga_ < 1) {
        // From now on the editor edits the line it wrote: a second save
        // changes it instead of adding it again.
        nriga_ = written;
        txtNRiga->setText(QString::number(written));
        // The tag identifies the window by document and line, so it has to follow the new number.
        // An editor opened without a tag is left without one.
        if (document_ && !Forms::tagOf(this).isEmpty())
            Forms::setTag(this, documents::lineEditorTag(Forms::tagOf(document_), written));
    }
    // The line is already in the set at this point. If the document window cannot be brought
    // forward, the save does not count as completed and the change flag stays up.
    if (TrovaForm()) {
        changed_ = false;
        saveCompleted_ = true;
        // Sent last, when the flags already say saved, so that a listener that closes the editor
        // or asks for its state finds it settled.
        emit events_.Salvataggio(lines);
    }
}

// Brings the editor's own document window to the front; false, with a
// message, when that window is no longer open.
bool frmDettaglio::TrovaForm()
{
    bool found = false;
    guarded(QStringLiteral("frmDettaglio_TrovaForm"), [&] {
        if (!documentOpen()) {
            ModDocumenti::MsgErrore(DocumentNotOpen);
            return;
        }
        Forms::ZOrder(document_, 0);
        found = true;
    });
    return found;
}

// A failure, such as a document window that has closed, is reported and answers false.
bool frmDettaglio::ControllaNumAliquote()
{
    bool holds = false;
    guarded(QStringLiteral("frmDettaglio_ControllaNumAliquote"),
            [&] { holds = documents::ControllaNumAliquote(documentLines()); });
    return holds;
}

// Asks the document's set for the line number; 0 means that the set could not be read.
long frmDettaglio::TrovaNriga()
{
    long next = 0;
    guarded(QStringLiteral("frmDettaglio_TrovaNriga"), [&] { next = documents::TrovaNriga(documentLines()); });
    return next;
}

// Closes the editor with its frame, so that the document behind it becomes
// the active window again with its line commands.
void frmDettaglio::Annulla()
{
    // Cleared before closing, so that closeEvent does not ask about saving: the edits are dropped.
    changed_ = false;
    childwindows::close(this);
}

// ---------------------------------------------------------------- a line of a linked document

void frmDettaglio::CaricaRiga()
{
    guarded(QStringLiteral("frmDettaglio_CaricaRiga"), [&] {
        const QString caption = windowTitle();
        // The title keeps the caption up to and including its first dot: "A. B" gives "A.", while
        // a caption without a dot, such as "Dettaglio", is used whole.
        const qsizetype dot = caption.indexOf(QLatin1Char('.'));
        const QString title = QStringLiteral("Lista documenti collegati a ") + vb::vbCrLf
            + (dot < 0 ? caption : caption.left(dot + 1));
        const long chosen = core::pickers().CaricaListaDocModal(core::linkedDocuments(idDoc_), title);
        // A result of 0 or less means that no document was chosen, and the line stays as it is.
        if (chosen > 0)
            core::pickers().ApriFDettLista(this, chosen);
    });
}

// Copies a line of another document into the boxes. The editor keeps its own line number, so
// saving writes the copy to this editor's line, and the change flag stays up because nothing
// clears it here.
void frmDettaglio::CaricaDatiRigaCaricata(long fattId, long nriga)
{
    if (viewOnly())
        return;
    guarded(QStringLiteral("frmDettaglio_CaricaDatiRigaCaricata"), [&] {
        releaseRate();
        ado::Recordset rs = core::queryBound(QStringLiteral("SELECT* FROM DETT_FATTURE WHERE FATT_ID=? AND NRIGA=?"),
                                             {Variant(fattId), Variant(nriga)}, ado::adLockOptimistic);
        // Read as a document line, so the price and the rate's description come from the copied
        // line and not from the catalogue.
        fillArticleFields(rs, false);
        // After the article fields, whose look-up may have set or emptied these two boxes.
        txtQuantita->setText(textOrEmpty(rs.fields(QStringLiteral("QUANTITA")).value()));
        txtSconto->setText(amountOrEmpty(rs.fields(QStringLiteral("SCONTO")).value()));
        CalcolaPrezzi();
        CalcolaTotali();
        rs.close();
    });
}

// ---------------------------------------------------------------- events

QString frmDettaglio::closingQuestion() const
{
    QString question = nriga_ >= 1 ? QStringLiteral("Salvare il dettaglio") + QStringLiteral(" riga ") + QString::number(nriga_)
                                   : QStringLiteral("Salvare il nuovo dettaglio");
    if (idDoc_ >= 1) {
        auto value = [&](const char* field) {
            return ModGenerale::GetValueOfField(ModIni::PathDb, QStringLiteral("FATTURE"), QString::fromLatin1(field),
                                                QStringLiteral("FATT_ID=?"), {Variant(idDoc_)});
        };
        question += QStringLiteral(" del documento") + QStringLiteral(" conto ") + vb::Nz(value("CONTO_ID")).toString()
            + QStringLiteral(" numero ") + vb::Nz(value("FATT_NUM")).toString() + QStringLiteral(" del ")
            + vb::Format(value("DATA_FATT"), QStringLiteral("dd/mm/yyyy"));
    } else {
        question += QStringLiteral(" del nuovo documento");
    }
    return question + QStringLiteral("?");
}

void frmDettaglio::closeEvent(QCloseEvent* event)
{
    // Asks only when there are changes and the user may edit. Any answer but yes goes on to close
    // the window and loses the edits.
    if (ModGlobali::LivelloUtente != 1 && changed_ && ModDocumenti::YesNO(closingQuestion()) == ui::vbYes) {
        Salva();
        if (!saveCompleted_) {
            // The window stays open with the user's values.
            event->ignore();
            // A failed save had forbidden closing; the next attempt is allowed again unless the
            // amounts are still too high.
            closeAllowed_ = !overflow_;
            return;
        }
    }
    ModGenerale::SaveSettingsForm(this);
    // Off the list before afterClose asks which windows are open, so that this one is not counted
    // among them.
    Forms::remove(this);
    event->accept();
    afterClose();
}

// The menu state after the window has gone: the main window's own when no
// other child window is open; otherwise the next window's activation sets it.
void frmDettaglio::afterClose()
{
    guarded(QStringLiteral("frmDettaglio_Form_Unload"), [&] {
        if (!ModDocumenti::FormsLoaded(ModGlobali::NumFormBase))
            core::menus().ImpostaMenu(nullptr);
        else if (QWidget* active = Forms::activeChild(); active && active != this)
            core::menus().ImpostaMenu(active);
    });
}

void frmDettaglio::activated()
{
    // The main window sets its menus for the window as it activates it.
    guarded(QStringLiteral("frmDettaglio_Form_Activate"), [&] {
        if (ModGlobali::LivelloUtente == 1)
            core::setLocked(txtNRiga, true);
        ModGenerale::CtrlEnabledText(this);
    });
}

void frmDettaglio::openArticleList()
{
    if (viewOnly())
        return;
    guarded(QStringLiteral("frmDettaglio_txtArt_ID_KeyPress"), [&] { core::pickers().CaricaArt(this, QString()); });
}

void frmDettaglio::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once, for instance after being hidden; the activation
    // handler is registered on the first showing only.
    if (!followsActivation_) {
        followsActivation_ = true;
        childwindows::followActivation(this, [this] { activated(); });
    }
}

// Sees the events of the controls before they do. Returning true keeps an event from its control:
// Enter and a double click in the article code, which open the article list, and the release of
// F1, which opens the help. The rest passes on.
bool frmDettaglio::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txtArt_ID && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            openArticleList();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            guarded(QStringLiteral("frmDettaglio_Form_KeyUp"), [] { core::help().CaricaGuida(HelpTopic); });
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == txtArt_ID) {
            openArticleList();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // The click is not swallowed; the frame or caption still receives it after the focus has
        // been moved.
        if (control && (qobject_cast<QGroupBox*>(control) || qobject_cast<QLabel*>(control)))
            frameClicked(control);
        break;
    case QEvent::FocusIn:
        if (control)
            focusEntered(control, static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window or a popup taking the focus is no leaving of the field.
        if (control && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            focusLeft(control);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmDettaglio::focusEntered(QWidget* control, Qt::FocusReason reason)
{
    QWidget* frame = control->parentWidget();
    // The parent of the edit field is the combo box, not the frame, so the frame has to be given
    // by hand.
    if (control == cboAliquoteIVA->lineEdit())
        frame = fraArt;
    if (frame == fraArt || frame == fraQuantita) {
        ModGenerale::DrawFrameOn(frame, frame, 3, this);
        if (auto* box = qobject_cast<QLineEdit*>(control); box && control != cboAliquoteIVA->lineEdit()) {
            ModGenerale::SelectText(box);
            // A click places the cursor after the focus arrives: select once it has.
            if (reason == Qt::MouseFocusReason)
                QTimer::singleShot(0, box, [box] { ModGenerale::SelectText(box); });
            ModGenerale::AttivaCampo(box, true);
        } else if (control == txtDescrizione) {
            txtDescrizione->selectAll();
            ModGenerale::AttivaCampo(txtDescrizione, true);
        }
    } else if (frame == fraTotale) {
        ModGenerale::Cls(this);
    }
}

void frmDettaglio::focusLeft(QWidget* control)
{
    // The leaving was registered for the combo box, so the edit field has to be exchanged for it.
    if (control == cboAliquoteIVA->lineEdit())
        control = cboAliquoteIVA;
    // These five have something to work out on leaving, and their handlers end the highlight
    // themselves once the text is accepted. The boxes below have nothing to compute and only lose
    // the highlight.
    if (control == txtPrezzo || control == txtPrezzoLordo || control == txtQuantita || control == txtSconto
        || control == cboAliquoteIVA)
        widgets::typingLeft(control);
    else if (control == txtArt_ID || control == txtAlias || control == txtDescrizione)
        ModGenerale::AttivaCampo(control, false);
}

// Moves the focus to the boxes belonging to the clicked frame or caption. The outline and the
// target are separate, since a caption of the top frame outlines that frame but sends the focus to
// the article, the top boxes being locked.
void frmDettaglio::frameClicked(QWidget* clicked)
{
    guarded(QStringLiteral("frmDettaglio_frameClicked"), [&] {
        QWidget* outline = nullptr;
        QWidget* target = nullptr;
        if (clicked == fraArt || Label1.contains(clicked)) {
            outline = target = fraArt;
        } else if (clicked == fraQuantita || Label3.contains(clicked)) {
            outline = target = fraQuantita;
        } else if (clicked == Frame3) {
            target = Frame3;
        } else if (Label4.contains(clicked)) {
            outline = Frame3;
            target = fraArt;
        } else if (clicked == fraTotale || Label5.contains(clicked)) {
            target = fraTotale;
        }
        // Nothing happens for a caption in none of the lists, such as the percent sign beside the
        // discount.
        if (!target)
            return;
        if (outline)
            ModGenerale::DrawFrameOn(outline, outline, 3, this);
        long tabIndex = clicked->property("TabIndex").toLongLong();
        ModDocumenti::SpostaFocus(tabIndex, this, target);
    });
}
