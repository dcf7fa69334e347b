/*
 * Works out the discount percentage that brings a line's list price to the final price wanted for
 * the customer, in a modal window opened from the line editor. calcolaSconto passes the line's
 * price, VAT rate and quantity through the setters, CaricaDati fills the boxes from them, and an
 * Ok answer carries the discount back to the editor. Typing a final price leads through
 * finalPriceChanged and CalcolaSconto, which write the other price and the discount that figuresOf
 * derives. The quantity checkbox leads to CalcolaQuantita, which moves all four prices between one
 * unit and the whole quantity. guard_ is true while box changes count as the user's and false
 * while the code itself writes prices.
 */
#include "documents/frmCalcSconto.h"

#include "core/amounts.h"
#include "core/controls.h"
#include "core/dialogkeys.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/formcontrols.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/italiannumbers.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "documents/frmDettaglio.h"
#include "documents/lineamounts.h"
#include "documents/linerate.h"
#include "platform/ui/ui.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"
#include "platform/widgets/style.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

using core::guarded;
using vb::Currency;
using vb::Variant;

namespace {

// The two decimals also do rounding: several figures are formatted with this pattern first and
// then read back from the text, so the calculation goes on from what the user sees.
const QString AmountPattern = QStringLiteral("#,##0.00");
constexpr long HelpTopic = 1006;

QString formatted(const Variant& value)
{
    return vb::Format(value, AmountPattern);
}

// The lock set here is more than appearance: for the two final prices, typedPrice reads it to tell
// which one the user types.
core::NumberBox* priceBox(QWidget* parent, const QString& name, const core::NumberRule& rule, int left, int top,
                          bool locked)
{
    auto* box = core::numberBox(parent, name, rule, left, top, 1500);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    core::setLocked(box, locked);
    return box;
}

// A price of the calculator: the line's price rule, named by its caption.
core::NumberRule priceRule(documents::LineBox kind, const QString& name)
{
    core::NumberRule rule = documents::lineBoxRule(kind);
    rule.name = name;
    return rule;
}

// The line's rate, as the line editor works it out.
core::NumberRule rateRule()
{
    core::NumberRule rule = documents::lineRateRule();
    rule.name = QStringLiteral("IVA");
    return rule;
}

// The discount found: below 0 for a price above the list price, and as
// high as a price far below it makes it.
core::NumberRule resultRule()
{
    // The lower bound must be negative: a list price of 100,00 and a final price of 120,00 give
    // -20,00. A tiny list price makes the figure large, as 0,01 against 100,00 gives -999.900,00.
    return core::NumberRule::decimal(QStringLiteral("Sconto calcolato"), -core::HighestFigure, core::HighestFigure, 2);
}

} // namespace

// The order matters: connectEvents and setDialogButtons use the control pointers that
// buildControls creates. The line's values are not known yet at this point; they come through the
// setters and CaricaDati.
frmCalcSconto::frmCalcSconto(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmCalcSconto"));
    setWindowTitle(QStringLiteral("Calcola percentuale di sconto"));
    setWindowModality(Qt::ApplicationModal);
    buildControls();
    connectEvents();
    core::setDialogButtons(this, cmdOk, core::EscapeKey::Closes);
    widgets::Look::apply(this);
    guarded(QStringLiteral("frmCalcSconto_Form_Load"), [&] {
        core::fixedBorder(this, 7095, 4665);
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), {}, {}, QStringLiteral("7095"), QStringLiteral("4665"));
        ModGenerale::CenterForm(this, core::hub().container());
    });
}

frmCalcSconto::~frmCalcSconto() = default;

void frmCalcSconto::buildControls()
{
    lblIstruzioni = core::make<QLabel>(this, QStringLiteral("lblIstruzioni"),
                                       QStringLiteral("Inserire il prezzo da applicare al cliente e il programma "
                                                      "provvederà a calcolare lo sconto riferito al prezzo di listino"),
                                       120, 120, 6840, 480);
    lblAttenzione = core::make<QLabel>(this, QStringLiteral("lblAttenzione"),
                                       QStringLiteral("ATTENZIONE: l'opzione in basso si riferisce sia al prezzo di "
                                                      "listino che a quelli da applicare al cliente."),
                                       120, 620, 6840, 480);
    for (QLabel* text : {lblIstruzioni, lblAttenzione})
        text->setWordWrap(true);

    fraListino = core::make<QGroupBox>(this, QStringLiteral("fraListino"), QStringLiteral("Prezzo di listino"), 120,
                                       1160, 3300, 1620);
    core::label(fraListino, QStringLiteral("lblListino"), QStringLiteral("Netto"), 120, 345);
    core::label(fraListino, QStringLiteral("lblListino"), QStringLiteral("IVA"), 120, 745);
    core::label(fraListino, QStringLiteral("lblListino"), QStringLiteral("Lordo"), 120, 1145);
    using documents::LineBox;
    // The three list boxes are locked because they mirror the line being edited. They are still
    // read back as inputs: figuresOf takes the net list price and the rate from them, and
    // switchedPrices rewrites both list prices.
    txtPrezzoOrigNetto =
        priceBox(fraListino, QStringLiteral("txtPrezzoOrigNetto"),
                 priceRule(LineBox::Price, QStringLiteral("Prezzo di listino netto")), 1200, 300, true);
    txtIVA = priceBox(fraListino, QStringLiteral("txtIVA"), rateRule(), 1200, 700, true);
    core::label(fraListino, QStringLiteral("lblPercento"), QStringLiteral("%"), 2760, 745);
    txtPrezzoOrigLordo =
        priceBox(fraListino, QStringLiteral("txtPrezzoOrigLordo"),
                 priceRule(LineBox::GrossPrice, QStringLiteral("Prezzo di listino lordo")), 1200, 1100, true);

    fraFinale = core::make<QGroupBox>(this, QStringLiteral("fraFinale"),
                                      QStringLiteral("Prezzo da applicare al cliente"), 3600, 1160, 3360, 1620);
    // The position in this list is the option number passed to choosePrice: 0 for the net price, 1
    // for the gross price. Reordering the buttons would swap the meaning of the choice.
    optPrezziFinali << core::option(fraFinale, QStringLiteral("optPrezziFinali"), QStringLiteral("Prezzo Netto"), 120,
                                    345, 1500)
                    << core::option(fraFinale, QStringLiteral("optPrezziFinali"), QStringLiteral("Prezzo Lordo"), 120,
                                    945, 1500);
    // Checking a button from code does not emit clicked, so choosePrice does not run here. The
    // starting locks below, net open and gross locked, must therefore agree with this choice by
    // themselves.
    optPrezziFinali[0]->setChecked(true);
    txtPrezzoFinaleNetto = priceBox(fraFinale, QStringLiteral("txtPrezzoFinaleNetto"),
                                    priceRule(LineBox::Price, QStringLiteral("Prezzo Netto")), 1700, 300, false);
    txtPrezzoFinaleLordo = priceBox(fraFinale, QStringLiteral("txtPrezzoFinaleLordo"),
                                    priceRule(LineBox::GrossPrice, QStringLiteral("Prezzo Lordo")), 1700, 900, true);

    cckQuantita = core::checkBox(this, QStringLiteral("cckQuantita"), QStringLiteral("Considera la quantità ordinata"),
                                 120, 2900, 4000);
    core::label(this, QStringLiteral("lblSconto"), QStringLiteral("Sconto calcolato:"), 120, 3445);
    txtScontoRisultante = priceBox(this, QStringLiteral("txtScontoRisultante"), resultRule(), 1800, 3400, true);
    core::label(this, QStringLiteral("lblPercento"), QStringLiteral("%"), 3360, 3445);

    cmdOk = core::make<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"), 4320, 3880, 1200, 400);
    cmdOk->setToolTip(QStringLiteral("Salva la riga di dettaglio"));
    cmdAnnulla = core::make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"), 5640, 3880,
                                         1200, 400);
    cmdAnnulla->setToolTip(QStringLiteral("Annulla l'operazione in corso"));

    // This hidden frame holds values that the user does not see. txtQuantita keeps the line's
    // quantity for switchedPrices, and Text1 keeps the answer: empty while none was given,
    // otherwise "ok" or "annulla".
    frHide = core::make<QGroupBox>(this, QStringLiteral("frHide"), {}, 120, 3880, 2000, 400);
    frHide->setVisible(false);
    txtQuantita =
        core::numberBox(frHide, QStringLiteral("txtQuantita"), documents::lineBoxRule(LineBox::Quantity), 0, 0, 900);
    Text1 = core::make<QLineEdit>(frHide, QStringLiteral("Text1"), {}, 1000, 0, 900, 300);
}

void frmCalcSconto::connectEvents()
{
    // clicked comes from the user's action and not from setChecked, so code may set these buttons
    // without starting a calculation.
    for (int option = 0; option < optPrezziFinali.size(); ++option)
        connect(optPrezziFinali[option], &QRadioButton::clicked, this, [this, option] { choosePrice(option); });
    // textChanged also fires when code calls setText, unlike textEdited. That is why
    // finalPriceChanged has to test guard_ before it works anything out.
    for (core::NumberBox* box : {txtPrezzoFinaleNetto, txtPrezzoFinaleLordo})
        connect(box, &QLineEdit::textChanged, this, [this, box] { finalPriceChanged(box); });
    connect(cckQuantita, &QCheckBox::clicked, this, [this] { CalcolaQuantita(); });
    // Ok tests the typed price once more and leaves the window open when it is refused. Cancel
    // needs no such test, because its answer makes calcolaSconto ignore the boxes.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        if (!refused(typedPrice(), core::RefusedWhen::Command))
            answer(QStringLiteral("ok"));
    });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { answer(QStringLiteral("annulla")); });
    // The filter sits on the controls themselves, since key and focus events go to the control
    // that has the focus. It must be installed after buildControls has made them.
    for (QWidget* control : core::controlsOf(this))
        control->installEventFilter(this);
}

// Call this after setImporto, setIva and setQuantita, and before the window is shown. An amount of
// zero is answered with "annulla" at once, since a discount on a list price of zero would divide
// by zero.
void frmCalcSconto::CaricaDati()
{
    guard_ = true;
    guarded(QStringLiteral("frmCalcSconto_CaricaDati"), [&] {
        if (importo_ == Currency()) {
            ModDocumenti::MsgErrore(QStringLiteral("Inserire un importo nel dettaglio."));
            answer(QStringLiteral("annulla"));
            return;
        }
        // With the guard off, filling the final prices starts no calculation. Otherwise the
        // starting final price of 0,00 would give a discount of 100,00 before the user typed
        // anything.
        guard_ = false;
        txtPrezzoOrigNetto->setText(formatted(Variant(importo_)));
        txtIVA->setText(formatted(Variant(iva_)));
        // The quantity as it is, three decimals and all: the prices for the
        // whole quantity are the line's amounts.
        txtQuantita->setText(vb::CStr(Variant(quantita_)));
        // The gross list price is derived from the net one and the rate and rounded to cents:
        // 10,00 at 22% shows 12,20.
        txtPrezzoOrigLordo->setText(documents::shownAmount(core::grossToCents(importo_, iva_)));
        for (QLineEdit* box : {txtPrezzoFinaleNetto, txtPrezzoFinaleLordo, txtScontoRisultante})
            box->setText(QStringLiteral("0,00"));
        // Prices for the whole quantity make no sense without one.
        cckQuantita->setEnabled(quantita_ != Currency());
        guard_ = true;
    });
}

// Exactly one final price stays open after this, which typedPrice depends on. The prices and the
// discount are not recalculated here; the next change of the open box does that.
void frmCalcSconto::choosePrice(int option)
{
    core::setLocked(txtPrezzoFinaleNetto, option == 1);
    core::setLocked(txtPrezzoFinaleLordo, option != 1);
    ModGenerale::CtrlEnabledText(this);
}

// The final price the user types: the net one or the gross one, as chosen.
core::NumberBox* frmCalcSconto::typedPrice() const
{
    return core::isLocked(txtPrezzoFinaleNetto) ? txtPrezzoFinaleLordo : txtPrezzoFinaleNetto;
}

// Returns the other final price and the discount for the price in typed, without touching any box.
// The result is empty when an amount cannot be read, a calculation overflows or the discount lies
// outside resultRule, so callers can test a price before showing anything.
std::optional<frmCalcSconto::Figures> frmCalcSconto::figuresOf(const core::NumberBox& typed) const
{
    std::optional<Figures> figures;
    core::answering(
        {vb::ErrNo::Overflow, vb::ErrNo::TypeMismatch},
        [&] {
            const Currency rate = documents::boxAmount(*txtIVA);
            const Currency price = documents::boxAmount(typed);
            // The box is recognised by its address, so typed must be one of the window's own two
            // final price boxes and not another box with the same text.
            const bool grossTyped = &typed == txtPrezzoFinaleLordo;
            Figures found;
            found.otherPrice = grossTyped ? core::netToCents(price, rate) : core::grossToCents(price, rate);
            // The discount compares net prices, so a typed gross price is first brought to net.
            // With a list price of 200,00 and a rate of 22%, a gross price of 183,00 becomes
            // 150,00 net, and (200 - 150) * 100 / 200 gives 25,00.
            const double listNet = documents::boxAmount(*txtPrezzoOrigNetto).toDouble();
            const double finalNet = (grossTyped ? found.otherPrice : price).toDouble();
            // With a list price of zero there is no percentage: the other price is still returned
            // and result is left unset. CalcolaSconto tests for this case itself.
            if (listNet != 0) {
                found.result = formatted(Variant(vb::CStr(Variant((listNet - finalNet) * 100 / listNet))));
                if (core::readNumber(resultRule(), found.result).refused())
                    return;
            }
            // Assigned last, so that an early return or an error above leaves the whole result
            // empty and not half filled.
            figures = found;
        },
        [](const vb::Error&) {});
    return figures;
}

// A box is tested against its own rule first. The second test applies to the typed price alone: a
// number that is valid in itself is still refused, with the rule's "above maximum" words, when
// figuresOf gets nothing from it.
std::optional<QString> frmCalcSconto::refusalOf(const core::NumberBox& box) const
{
    if (const core::NumberReading reading = box.reading(); reading.refused())
        return reading.refusal;
    if (&box == typedPrice() && !figuresOf(box))
        return box.rule().words.aboveMaximum;
    return std::nullopt;
}

// A price the calculator does not take is told, its text kept as typed:
// true when it was refused.
bool frmCalcSconto::refused(core::NumberBox* box, core::RefusedWhen when)
{
    const std::optional<QString> refusal = refusalOf(*box);
    if (!refusal)
        return false;
    core::refuseBox(box, core::BoxRefusal{*refusal, QStringLiteral("Alert"), when});
    return true;
}

// The box that changed matters for its text checks only; the calculation itself starts from
// typedPrice. Changes written by the code stop at the guard.
void frmCalcSconto::finalPriceChanged(core::NumberBox* box)
{
    if (!guard_)
        return;
    if (box->text().isEmpty()) {
        // setText fires textChanged again, so this method runs a second time with "0" and
        // calculates there. Returning afterwards avoids calculating twice.
        box->setText(QStringLiteral("0"));   // this change recomputes
        return;
    }
    // Nothing is worked out from a price that is no money: leaving the box
    // or Ok says so.
    if (box->reading().refused())
        return;
    CalcolaSconto(true);
}

void frmCalcSconto::CalcolaSconto(bool withResult)
{
    guarded(QStringLiteral("frmCalcSconto_CalcolaSconto"), [&] {
        core::NumberBox* typed = typedPrice();
        // A price from which no figure follows changes nothing: leaving its
        // box or Ok says why.
        const std::optional<Figures> figures = figuresOf(*typed);
        if (!figures)
            return;
        // Writing the other final price fires its textChanged as well. Without the guard that
        // would start this calculation again from inside itself.
        guard_ = false;
        const Currency listNet = documents::boxAmount(*txtPrezzoOrigNetto);
        (typed == txtPrezzoFinaleLordo ? txtPrezzoFinaleNetto : txtPrezzoFinaleLordo)
            ->setText(documents::shownAmount(figures->otherPrice));
        if (withResult) {
            if (listNet == Currency())
                vb::raise(vb::ErrNo::DivisionByZero);
            txtScontoRisultante->setText(figures->result);
        }
        guard_ = true;
    });
}

// Returns the texts for all four price boxes in the unit being switched to: the whole quantity
// when whole is true, one unit when false. The boxes must still hold the previous unit, because
// the method multiplies or divides what they show. An empty result means that at least one price
// could not be worked out or does not fit its box.
std::optional<QStringList> frmCalcSconto::switchedPrices(bool whole) const
{
    std::optional<QStringList> prices;
    core::answering(
        {vb::ErrNo::Overflow, vb::ErrNo::TypeMismatch, vb::ErrNo::DivisionByZero},
        [&] {
            const Currency quantity = documents::boxAmount(*txtQuantita);
            const Currency rate = documents::boxAmount(*txtIVA);
            // A price, net or gross, times the quantity, rounded once; or
            // divided by it, back to one unit.
            const auto switched = [&](const core::NumberBox& box) {
                // For example, 12,50 with a quantity of 3 becomes 37,50. The discount is left
                // empty and the rate is 0, so the order figure is price times quantity alone, and
                // the same step serves net and gross prices.
                if (whole)
                    return formatted(Variant(vb::CStr(Variant(core::lineFigures(documents::boxAmount(box), quantity, {}, 0).order))));
                // Going back divides and rounds to two decimals: 37,50 for 3 gives 12,50, while
                // 100,00 typed for 3 gives 33,33.
                return formatted(Variant(vb::CStr(Variant(documents::boxAmount(box).toDouble() / quantity.toDouble()))));
            };
            // The list prices for the whole quantity are the line's figures
            // before its discount: its order amount and its total with VAT.
            const QString listGross =
                whole ? formatted(Variant(vb::CStr(Variant(
                            core::lineFigures(documents::boxAmount(*txtPrezzoOrigNetto), quantity, {}, rate.toDouble()).total))))
                      : switched(*txtPrezzoOrigLordo);
            // The other final price follows from the typed one as shown.
            const core::NumberBox* typed = typedPrice();
            // The typed price is rounded to its text first and then read back, so the other price
            // is derived from the rounded amount. Net and gross then agree with each other as
            // displayed.
            const QString typedText = switched(*typed);
            const std::optional<Currency> typedAmount = core::readNumber(typed->rule(), typedText).exact;
            if (!typedAmount)
                return;
            const bool grossTyped = typed == txtPrezzoFinaleLordo;
            const QString otherText =
                documents::shownAmount(grossTyped ? core::netToCents(*typedAmount, rate) : core::grossToCents(*typedAmount, rate));
            // The order here is list net, list gross, final net, final gross. The boxes array
            // below and the one in CalcolaQuantita must keep the same order, since texts and boxes
            // are paired by index.
            const QStringList texts{switched(*txtPrezzoOrigNetto), listGross, grossTyped ? otherText : typedText,
                                    grossTyped ? typedText : otherText};
            const core::NumberBox* boxes[] = {txtPrezzoOrigNetto, txtPrezzoOrigLordo, txtPrezzoFinaleNetto,
                                              txtPrezzoFinaleLordo};
            // Each text is tested against the rule of its own box before any is returned, so the
            // switch happens for all four prices or for none.
            for (int i = 0; i < texts.size(); ++i)
                if (core::readNumber(boxes[i]->rule(), texts[i]).refused())
                    return;
            prices = texts;
        },
        [](const vb::Error&) {});
    return prices;
}

// Runs after a click has already changed the checkbox, so isChecked gives the unit wanted while
// the boxes still show the old one. Each accepted click must convert the prices exactly once, or
// they would be multiplied or divided by the quantity twice.
void frmCalcSconto::CalcolaQuantita()
{
    guarded(QStringLiteral("frmCalcSconto_CalcolaQuantita"), [&] {
        if (!guard_)
            return;
        const bool whole = cckQuantita->isChecked();
        const std::optional<QStringList> prices = switchedPrices(whole);
        // Prices past what a price holds, or a list price that the quantity
        // takes below a cent (no discount follows from it), are refused: the
        // prices stay and so does the box.
        std::optional<QString> refusal;
        // An empty result is reported as a price above the maximum. The next test catches a list
        // price that rounds to zero: 0,01 for a quantity of 0,3 is 0,003 and shows 0,00.
        if (!prices)
            refusal = typedPrice()->rule().words.aboveMaximum;
        else if (core::readNumber(txtPrezzoOrigNetto->rule(), prices->at(0)).exact == Currency())
            refusal = QStringLiteral("Inserire un importo nel dettaglio.");
        if (refusal) {
            const QSignalBlocker quiet(cckQuantita);
            // Puts back the state from before the click, so that the checkbox keeps matching the
            // unit of the unchanged prices.
            cckQuantita->setChecked(!whole);
            core::refuseBox(typedPrice(), core::BoxRefusal{*refusal, QStringLiteral("Alert"), core::RefusedWhen::Command});
            return;
        }
        // The guard keeps these four writes from recalculating between one box and the next, when
        // some prices are in the new unit and others in the old. The discount stays as shown: list
        // and final price scale by the same quantity, so their ratio holds apart from rounding.
        guard_ = false;
        core::NumberBox* boxes[] = {txtPrezzoOrigNetto, txtPrezzoOrigLordo, txtPrezzoFinaleNetto, txtPrezzoFinaleLordo};
        for (int i = 0; i < prices->size(); ++i)
            boxes[i]->setText(prices->at(i));
        guard_ = true;
    });
}

void frmCalcSconto::answer(const QString& text)
{
    // The answer is stored before the window hides, because calcolaSconto reads Text1 once
    // showModal returns. The window is hidden and not destroyed, so its boxes can still be read.
    Text1->setText(text);
    hide();
}

// Sees the events of the controls before they do. Except for F1, which is consumed, the events go
// on to the control, so its normal focus handling still takes place.
bool frmCalcSconto::eventFilter(QObject* watched, QEvent* event)
{
    core::NumberBox* box = nullptr;
    for (core::NumberBox* price : {txtPrezzoFinaleNetto, txtPrezzoFinaleLordo})
        if (watched == price)
            box = price;
    const bool finalPrice = box != nullptr;
    switch (event->type()) {
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            guarded(QStringLiteral("frmCalcSconto_Form_KeyUp"), [] { core::help().CaricaGuida(HelpTopic); });
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (finalPrice) {
            ModGenerale::SelectText(box);
            // When the focus comes from a click, the mouse press that follows places the cursor
            // and clears the selection. The zero timer selects the text again once that press has
            // been handled; with box as its context, it does not fire after the box is gone.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, box, [box] { ModGenerale::SelectText(box); });
            ModGenerale::AttivaCampo(box, true);
        }
        break;
    case QEvent::FocusOut:
        // Switching to another window or opening a popup menu does not count as leaving the price,
        // so neither brings up a refusal nor rewrites the text.
        if (finalPrice && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            ModGenerale::AttivaCampo(box, false);
            // The result rests on the price as shown.
            if (!refused(box, core::RefusedWhen::Leaving))
                box->setText(documents::lineBoxText(documents::LineBox::Price, box->text()));
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Hiding the window in answer sends no close event, so the settings that the constructor reads
// back are stored here, when the window is really closed.
void frmCalcSconto::closeEvent(QCloseEvent* event)
{
    ModGenerale::SaveSettingsForm(this);
    event->accept();
}

namespace documents {

// Entry point from the line editor. The editor's discount changes on an Ok answer alone; a refused
// box, an overflowing amount, a zero price, Cancel or simply closing the window leaves it as it
// was.
void calcolaSconto(frmDettaglio& editor)
{
    guarded(QStringLiteral("MDIForm1_CalcolaSconto"), [&] {
        // Nothing is worked out from a price or a quantity the line refuses.
        for (const core::NumberBox* box : {editor.txtPrezzo, editor.txtQuantita})
            if (const core::NumberReading reading = box->reading(); reading.refused()) {
                core::refuseBox(box, reading.refusal, QStringLiteral("Salva dettaglio"));
                return;
            }
        // A blank box counts as 0, as in the line's totals.
        const Currency price = boxAmount(*editor.txtPrezzo);
        const Currency quantity = boxAmount(*editor.txtQuantita);
        // A line whose amount overflows has no discount to find: it is told
        // in the line's own words, as the line editor tells it.
        if (!core::answering(
                {vb::ErrNo::Overflow}, [&] { (void)core::lineFigures(price, quantity, {}, 0); },
                [](const vb::Error&) { ModDocumenti::MsgErrore(lineTooHighMessage()); }))
            return;
        // The calculator lives for this one call, so each opening starts with an empty answer and
        // fresh boxes. It stays alive past showModal, which lets the discount be read from it
        // below.
        frmCalcSconto calculator(editor.window());
        calculator.setImporto(price);
        calculator.setIva(editor.aliquotaRiga());
        calculator.setQuantita(quantity);
        calculator.CaricaDati();
        // An answer that is already there means CaricaDati found no amount and told the user, so
        // the window is not shown at all.
        if (calculator.Text1->text().isEmpty())
            ui::current().showModal(calculator);
        if (calculator.Text1->text() == QLatin1String("ok")) {
            // The discount is taken from its box, so the line gets the rounded percentage the user
            // saw. The totals are recalculated after it is in place because they depend on it.
            editor.txtSconto->setText(core::amountText(boxAmount(*calculator.txtScontoRisultante)));
            editor.CalcolaTotali();
        }
        // Qt delivers the close event to a hidden window too, so closeEvent stores the settings
        // even after answer has hidden it.
        calculator.close();
    });
}

} // namespace documents
