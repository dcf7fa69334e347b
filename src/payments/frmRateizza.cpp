/*
 * Builds the plan that replaces one amount with several dated instalments. Init sets the amount
 * and the kind, and from then on each toolbar command reads the date, amount and number boxes,
 * changes righe_ and redraws the grid and totals from it. righe_ is the only record of the plan:
 * the grid just shows it, and rateCalcolate hands it to the caller. Writing the total of the rows
 * is what switches Ok, through the text handler of that box, so a change to righe_ has to be
 * followed by both mostraRighe and aggiornaTotale.
 */
#include "payments/frmRateizza.h"

#include "core/amounts.h"
#include "core/controls.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/italiannumbers.h"
#include "core/messageboxes.h"
#include "core/numberboxes.h"
#include "core/numberkeys.h"
#include "core/placement.h"
#include "core/toolbars.h"
#include "payments/instalments.h"
#include "platform/ui/colors.h"
#include "platform/vb/format.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/style.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/typingend.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int Width = 6000;
constexpr int Height = 6300;
// Shown as a grid row while righe_ is empty. It has no entry in righe_, so a selected grid row
// alone does not prove that an instalment is selected.
const QString Segnaposto = QStringLiteral("[Nessuna scadenza selezionata!]");

// Both totals must be written through this function, because Ok compares their texts and not their
// values.
QString importo(vb::Currency value)
{
    return core::typedAmountText(value);
}

// What refuses a text in "Importo rata" that is no amount.
const QString NonImporto = QStringLiteral("Inserire un numero/importo corretto.");

// "Importo rata": money, said in the dialog's own words (a fraction of a
// cent keeps the money's). An emptied box shows 0,00 at once.
core::NumberRule regolaImporto()
{
    return core::NumberRule::money(QStringLiteral("Importo rata"), false)
        .sayingWhenBlank(NonImporto)
        .sayingForAnyNumber(NonImporto);
}

} // namespace

// The handlers are connected by buildControls, so the texts set after it already run them. The
// amount to split stays zero and its box empty until Init.
frmRateizza::frmRateizza(QWidget* parent)
    : InstalmentChoice(QStringLiteral("frmRateizza"), QStringLiteral("Rateizza"), parent)
{
    buildControls();
    placeDialog(Width, Height);
    CaricaDati();
    txtRateImp->setText(QStringLiteral("0,00"));
    txtRateNum->setText(QStringLiteral("1"));
    SetButtons();
}

void frmRateizza::buildControls()
{
    using core::make;
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);
    core::label(this, QString(), QStringLiteral("Importo da rateizzare:"), 120, 150);
    txtTotDaRagg = core::textBox(this, QStringLiteral("txtTotDaRagg"), 2200, 120, 1500);
    core::label(this, QString(), QStringLiteral("Totale importi:"), 120, 510);
    txtTotaleImporti = core::textBox(this, QStringLiteral("txtTotaleImporti"), 2200, 480, 1500);
    for (QLineEdit* box : {txtTotDaRagg, txtTotaleImporti}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
    }
    frCalcola = make<QGroupBox>(this, QStringLiteral("frCalcola"), {}, 120, 900, 5760, 1500);
    core::label(frCalcola, QString(), QStringLiteral("Data scadenza"), 120, 150);
    dtpDataScadenza = make<widgets::DatePicker>(frCalcola, QStringLiteral("dtpDataScadenza"), {}, 120, 420, 1600, 315);
    // The order matters: optRate[0] is the split by amount and optRate[1] the split by number, and
    // the code tells them apart by index alone.
    optRate << core::option(frCalcola, QStringLiteral("optRate"), QStringLiteral("Importo rata"), 1900, 150, 1700);
    optRate << core::option(frCalcola, QStringLiteral("optRate"), QStringLiteral("Numero rate"), 3900, 150, 1700);
    txtRateImp = core::numberBox(frCalcola, QStringLiteral("txtRateImp"), regolaImporto(), 1900, 420, 1700);
    txtRateImp->setAlignment(Qt::AlignRight);
    // "Numero rate" holds the number it starts with, from 1 to the highest
    // count, as it is typed: a text box of the number keys, not a number box
    // that keeps what is typed.
    txtRateNum = core::textBox(frCalcola, QStringLiteral("txtRateNum"), 3900, 420, 1200);
    core::label(frCalcola, QString(), QStringLiteral("N.B: la frequenza delle rate calcolate è sempre mensile"), 120,
                960);
    imlIcone = new widgets::ImageList(this);
    imlIcone->setObjectName(QStringLiteral("imlIcone"));
    Toolbar1 = make<widgets::Toolbar>(this, QStringLiteral("Toolbar1"), {}, 120, 2460, 5760, 420);
    ModToolBar::CaricaIconeRateizza(imlIcone, Toolbar1);
    makeGrid(120, 2940, 5760, 2640);
    makeAnswerButtons(2880, 5760);
    widgets::Look::apply(this);

    // Checked before the handler below is connected, so the disabled state and the grey of the
    // number box are set by hand here.
    optRate[0]->setChecked(true);
    txtRateNum->setEnabled(false);
    ModGenerale::SetBackColor(txtRateNum, 0xE0E0E0);
    // Listening to one button is enough, since the two exclude each other and each change of
    // choice toggles this one.
    connect(optRate[1], &QRadioButton::toggled, this, [this](bool byNumber) {
        txtRateNum->setEnabled(byNumber);
        ModGenerale::SetBackColor(txtRateNum, byNumber ? 0xFFFFFF : 0xE0E0E0);
    });
    connect(Toolbar1, &widgets::Toolbar::ButtonClick, this, [this](const QString& key) {
        // The tool buttons take no focus: the box the user is in is left
        // first, so that a command works on what it shows once left.
        if (!widgets::finishTypingInFocus())
            return;
        if (key == QLatin1String("Nuovo"))
            Nuovo();
        else if (key == QLatin1String("Modifica"))
            Modifica();
        else if (key == QLatin1String("Elimina"))
            Elimina();
        else if (key == QLatin1String("Salva"))
            AggiungiRata();
        else if (key == QLatin1String("Calcola"))
            CalcolaRate();
    });
    // Writing 0,00 into an emptied box runs this handler a second time, nested. That ends there,
    // because the text is no longer empty.
    connect(txtRateImp, &QLineEdit::textChanged, this, [this] {
        if (txtRateImp->text().isEmpty())
            txtRateImp->setText(QStringLiteral("0,00"));
        SetButtons();
    });
    // A number outside the range is replaced while it is typed: "0" or an emptied box becomes "1".
    // The replacement fires this handler again, but it is in range and comes back unchanged, so
    // the nesting stops after one step.
    connect(txtRateNum, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (const QString held = payments::numeroRateDigitato(text); held != text)
            txtRateNum->setText(held);
        SetButtons();
    });
    // Runs only when the total of the rows changes its text, so whoever writes the amount to split
    // has to set Ok itself, as Init does.
    connect(txtTotaleImporti, &QLineEdit::textChanged, this,
            [this] { cmdOk->setEnabled(txtTotaleImporti->text() == txtTotDaRagg->text()); });
    for (QLineEdit* box : {static_cast<QLineEdit*>(txtRateImp), txtRateNum})
        box->installEventFilter(this);
    // What leaving the amount and the number writes runs also before a
    // command given while the user is still in the box.
    widgets::watchLeaving(txtRateImp, [this](widgets::Ending) {
        importoLasciato();
        return true;
    });
    // While typing, a text that starts with a number in range is kept whole. On leaving, only that
    // number remains: "3x" becomes "3".
    widgets::watchLeaving(txtRateNum, [this](widgets::Ending) {
        txtRateNum->setText(payments::numeroRateLasciato(txtRateNum->text()));
        return true;
    });
}

void frmRateizza::CaricaDati()
{
    righe_.clear();
    txtTotaleImporti->setText(importo({}));
    mostraRighe(0);
}

// Prepares the dialog for one instalment. The amount is rounded to cents first, so that the sum
// checks and the two totals work on the figure the user sees. The amount box starts with all of
// it.
void frmRateizza::Init(vb::Date firstDue, double amount, const QString& kind)
{
    ModGenerale::ImpostaDTPicker(dtpDataScadenza, firstDue);
    daRateizzare_ = core::roundToCents(amount);
    const QString text = importo(daRateizzare_);
    txtTotDaRagg->setText(text);
    txtRateImp->setText(text);
    txtTotaleImporti->setText(importo({}));
    // Set here because the total may already hold this text, in which case its handler does not
    // run.
    cmdOk->setEnabled(txtTotaleImporti->text() == txtTotDaRagg->text());
    txtRateNum->setText(QStringLiteral("1"));
    modifica_ = false;
    tipo_ = kind;
    // New rows of a split "Acconto" or "Saldo" become "Rata", while a kind outside that group is
    // passed on to the rows as it is.
    tipoRighe_ = payments::tipoRateizzazione(kind);
}

// Rebuilds the whole grid from righe_. The argument is a grid row, counted from 1 because row 0
// holds the headings, and not an index into righe_. A value out of range is brought to the nearest
// row.
void frmRateizza::mostraRighe(int selected)
{
    fxg->setRows(1);
    fxg->setCols(3);
    fxg->setFixedRows(1);
    fxg->setFixedCols(0);
    const char* const headings[] = {"Data scadenza", "Importo scadenza", "Tipo"};
    const int widths[] = {1000, 1500, 1000};
    for (int c = 0; c < 3; ++c) {
        fxg->setTextMatrix(0, c, QLatin1String(headings[c]));
        fxg->setColWidth(c, widths[c]);
        fxg->widenColToHeadings(c);
    }
    fxg->setColAlignment(1, widgets::FlexAlign::RightCenter);
    // The placeholder also guarantees one row below the headings, which the clamp further down
    // needs for its upper bound not to fall under 1. The tabs put the text in the middle column.
    if (righe_.empty()) {
        fxg->setColWidth(1, 2300);
        fxg->addItem(QStringLiteral("\t") + Segnaposto + QStringLiteral("\t"));
    }
    for (const NuovaRata& r : righe_)
        fxg->addItem(vb::Format(vb::Variant(r.dataScad), QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\t')
                     + importo(r.importo) + QLatin1Char('\t') + r.tipo);
    const int row = std::clamp(selected, 1, fxg->rows() - 1);
    fxg->setRow(row);
    fxg->setCol(0);
    fxg->setRowSel(row);
    fxg->setColSel(2);
    // The count includes the heading, so scrolling to the selected row starts with the eleventh
    // instalment.
    if (fxg->rows() > 11)
        fxg->setTopRow(row);
    ModGenerale::ColorGrid(fxg, 0xFFFFFF, 0xF0F0F0);
}

// Added up afresh on each call, so no stored sum has to be kept in step with righe_.
vb::Currency frmRateizza::totaleRighe() const
{
    vb::Currency total;
    for (const NuovaRata& r : righe_)
        total = total + r.importo;
    return total;
}

// Gives the index in righe_ of the selected row, so grid row 3 gives 2, or -1 when there is none.
// The test for an empty righe_ is needed because the placeholder sits in row 1 and can be
// selected.
int frmRateizza::rigaScelta() const
{
    const int row = fxg->rowSel();
    return righe_.empty() || row < 1 || row > int(righe_.size()) ? -1 : row - 1;
}

// Writes the sum of the rows, which also switches Ok, and proposes the remainder as the next
// amount: with 1000 to split and 300 entered, the box shows 700.
void frmRateizza::aggiornaTotale()
{
    txtTotaleImporti->setText(importo(totaleRighe()));
    txtRateImp->setText(importo(daRateizzare() - totaleRighe()));
}

// Refuses only a sum above the amount to split. A lower one passes, and Ok stays off until the
// rest is entered.
bool frmRateizza::sommaAmmessa(vb::Currency valore)
{
    vb::Currency total = totaleRighe() + valore;
    // The row being changed gives up its old amount first. With 1000 to split and rows of 400 and
    // 600, changing 600 to 500 is checked as 1000 + 500 - 600 = 900 and passes.
    if (modifica_ && rigaScelta() >= 0)
        total = total - righe_[std::size_t(rigaScelta())].importo;
    if (total > daRateizzare()) {
        ModDocumenti::MsgErrore(QStringLiteral("La somma degli importi inseriti supera l'importo da rateizzare!"),
                                QStringLiteral("Modifica importo"));
        return false;
    }
    return true;
}

// The amount typed in "Importo rata"; nothing after its box's refusal.
std::optional<vb::Currency> frmRateizza::importoRata()
{
    if (core::refuseNumbers({txtRateImp}))
        return std::nullopt;
    // Read without a test, so it relies on the refusal above having stopped a text that gives no
    // amount.
    return *txtRateImp->exactValue();
}

// Adds calculated monthly rows after those already entered and does not replace them. By amount,
// 1000 at 300 each gives 300, 300 and 400, the last row taking what is left. By number, the amount
// box holds the sum to divide, not the size of one row.
void frmRateizza::CalcolaRate()
{
    const std::optional<vb::Currency> rata = importoRata();
    if (!rata)
        return;
    if (!sommaAmmessa(*rata))
        return;
    const bool perImporto = optRate[0]->isChecked();
    long numero = 0;
    const std::optional<long> contate = payments::numeroRate(txtRateNum->text());
    if (!perImporto) {
        if (!contate) {
            ModDocumenti::MsgErrore(QStringLiteral("Inserire un numero di rate maggiore di 0."));
            return;
        }
        // A negative number also ends here, because numeroRate raises it to 0.
        if (*contate == 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Inserire un numero di rate maggiore di zero."));
            return;
        }
        numero = *contate;
    } else {
        // Not used by a split by amount but as its fallback: one instalment
        // when the box reads no number.
        numero = contate.value_or(1);
    }
    // A failed calculation (an instalment below a cent) is reported and adds no rows.
    payments::CalcoloRate calcolo;
    if (!core::guarded(QStringLiteral("frmRateizza_CalcolaRate"), [&] {
            calcolo = payments::calcolaRate(daRateizzare(), totaleRighe(), *rata, numero, perImporto,
                                            dtpDataScadenza->value().toDate(), tipoRighe_);
        }))
        return;
    // A refusal is an expected answer that carries its own message, unlike the failure handled
    // above. It comes without rows.
    if (!calcolo.rifiuto.isEmpty()) {
        ModDocumenti::MsgErrore(calcolo.rifiuto);
        return;
    }
    txtRateImp->setFocus();
    righe_.insert(righe_.end(), calcolo.righe.begin(), calcolo.righe.end());
    // The size of righe_ is also the grid row of the last instalment, so the end of the new plan
    // is selected.
    mostraRighe(int(righe_.size()));
    aggiornaTotale();
}

// Serves both a new row and a change, as modifica_ decides. A changed row keeps its kind, while a
// new one takes tipoRighe_.
void frmRateizza::AggiungiRata()
{
    const std::optional<vb::Currency> rata = importoRata();
    if (!rata)
        return;
    if (!sommaAmmessa(*rata))
        return;
    // Keeps the day without a time.
    const vb::Date data = vb::DateValue(dtpDataScadenza->value().toDate());
    int target = 0;
    if (modifica_ && rigaScelta() >= 0) {
        NuovaRata& r = righe_[std::size_t(rigaScelta())];
        r.dataScad = data;
        r.importo = *rata;
        target = rigaScelta() + 1;
    } else {
        righe_.push_back({data, *rata, tipoRighe_});
        target = int(righe_.size());
    }
    mostraRighe(target);
    aggiornaTotale();
    // Cleared only after success: a refused amount returns earlier, and the user can correct it
    // and still be changing the row.
    modifica_ = false;
}

// Only copies the selected row into the boxes and marks the change as open. righe_ stays untouched
// until AggiungiRata.
void frmRateizza::Modifica()
{
    if (rigaScelta() < 0)
        return;
    modifica_ = true;
    const NuovaRata& r = righe_[std::size_t(rigaScelta())];
    ModGenerale::ImpostaDTPicker(dtpDataScadenza, r.dataScad);
    txtRateImp->setText(importo(r.importo));
}

// Prepares a further row from the selected one: its date is proposed again, with the amount still
// to place. Nothing is added until AggiungiRata, and without rows the command does nothing.
void frmRateizza::Nuovo()
{
    if (rigaScelta() < 0)
        return;
    modifica_ = false;
    ModGenerale::ImpostaDTPicker(dtpDataScadenza, righe_[std::size_t(rigaScelta())].dataScad);
    txtRateImp->setText(importo(daRateizzare() - totaleRighe()));
}

void frmRateizza::Elimina()
{
    const int index = rigaScelta();
    if (index < 0)
        return;
    righe_.erase(righe_.begin() + index);
    // The old index, read as a grid row, selects the instalment above the deleted one. Deleting
    // the first passes 0, which is raised to 1.
    mostraRighe(index);
    aggiornaTotale();
}

// Salva and Calcola need an amount above zero or a number above 1. With 0,00 and 1 they are off,
// with 0,00 and 2 they are on.
void frmRateizza::SetButtons()
{
    if (!Toolbar1 || Toolbar1->buttonCount() == 0)
        return;
    // An amount its box refuses leaves the commands on, which refuse it
    // with its message.
    bool on = false;
    const core::NumberReading rata = txtRateImp->reading();
    const std::optional<double> numero = payments::numeroRateMostrato(txtRateNum->text());
    if (!txtRateImp->text().isEmpty() && !txtRateNum->text().isEmpty())
        on = rata.refused() || rata.value.value_or(0) > 0 || numero.value_or(0) > 1;
    core::skipFailure([&] {
        Toolbar1->button(QStringLiteral("Salva")).setEnabled(on);
        Toolbar1->button(QStringLiteral("Calcola")).setEnabled(on);
    });
}

// An amount read is written again in the one format, an empty box as 0,00;
// a text its box's rule refuses stays as typed, for the commands to refuse.
void frmRateizza::importoLasciato()
{
    if (const std::optional<vb::Currency> value = txtRateImp->exactValue())
        txtRateImp->setText(importo(*value));
    else if (txtRateImp->text().trimmed().isEmpty())
        txtRateImp->setText(QStringLiteral("0,00"));
}

void frmRateizza::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        core::skipFailure([] { core::help().CaricaGuida(1027); });
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Handles just the amount and number boxes. Focus events are acted on and still passed on, so the
// boxes do their own work too.
bool frmRateizza::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box != txtRateImp && box != txtRateNum)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn)
        ModGenerale::SelectText(box);
    else if (event->type() == QEvent::FocusOut)
        widgets::typingLeft(box);
    else if (event->type() == QEvent::KeyPress && box == txtRateNum)
        return core::filterNumberKey(txtRateNum, static_cast<QKeyEvent*>(event), false);
    return QWidget::eventFilter(watched, event);
}
