/*
 * Runs the payments page of the print dialog: it builds the page's own frames, arranges them with
 * the dialog's shared ones, and turns the controls into a print record. visualizza comes first and
 * puts everything on its defaults; presetPayments may then lay the choices of a filter over them,
 * and stampa reads the result through RiempiType. The due and payment periods are two rows of the
 * same build, scad_ and pag_, served by the same handlers. The frames and boxes that belong to the
 * dialog are shared, so their state is set anew at each showing.
 */
#include "printing/paymentspage.h"

#include "core/controls.h"
#include "core/decoders.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/pickers.h"
#include "core/query.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "printing/codefield.h"
#include "printing/frmStampe.h"
#include "printing/pagelayout.h"
#include "printing/partyfields.h"
#include "reports/printjobs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using core::guarded;
using core::make;

namespace {

// The order is the one showPeriodKind counts on: position 0 shows years, 1 months and 2 days.
const QStringList kPeriodKinds{QStringLiteral("Per Anno"), QStringLiteral("Per Mese"), QStringLiteral("Per Data")};

} // namespace

PaymentsPage::PaymentsPage(frmStampe& dialog) : QObject(&dialog), dialog_(dialog)
{
    // periodFrame fills scad_ through its reference, so the public pointers below can be taken
    // from it only after the call.
    frPeriodoScad = periodFrame(QStringLiteral("frPeriodoScad"), 4895, 945, QStringLiteral("Scadenza"), scad_,
                                QStringLiteral("Scad"));
    cckDataScad = scad_.used;
    cmbSetDataScad = scad_.kind;
    dtpScadDal = scad_.from;
    dtpScadAl = scad_.to;
    core::label(frPeriodoScad, QStringLiteral("Label8"), QStringLiteral("Tipo:"), 1300, 580);
    cmbTipoScad = make<QComboBox>(frPeriodoScad, QStringLiteral("cmbTipoScad"), {}, 1900, 520, 2900, 315);

    frPeriodoPag = periodFrame(QStringLiteral("frPeriodoPag"), 5890, 960, QStringLiteral("Pagamento"), pag_,
                               QStringLiteral("Pag"));
    cckDataPag = pag_.used;
    cmbSetDataPag = pag_.kind;
    dtpPagDal = pag_.from;
    dtpPagAl = pag_.to;
    core::label(frPeriodoPag, QStringLiteral("Label9"), QStringLiteral("Stato:"), 1300, 580);
    cmbStatoPag = make<QComboBox>(frPeriodoPag, QStringLiteral("cmbStatoPag"), {}, 1900, 520, 4200, 315);
    // The code travels as item data, so that RiempiType reads it from the entry and not from the
    // entry's position.
    for (const PaymentStateChoice& state : kPaymentStateChoices)
        cmbStatoPag->addItem(QString::fromUtf8(state.text), state.code);

    frMezPag = make<QGroupBox>(&dialog, QStringLiteral("frMezPag"), {}, 265, 6900, 6180, 555);
    core::label(frMezPag, QStringLiteral("Label10"), QStringLiteral("Mezzo di pag.:"), 120, 180);
    txtMezPag_ID = core::numberBox(frMezPag, QStringLiteral("txtMezPag_ID"),
                                   core::NumberRule::code(QStringLiteral("Mezzo di pagamento")), 1300, 120, 800);
    txtMezPag_Descrizione = core::textBox(frMezPag, QStringLiteral("txtMezPag_Descrizione"), 2150, 120, 3300);
    ModGenerale::SetBackColor(txtMezPag_Descrizione, 0xE0E0E0);
    cmdCercaMezPag = make<QPushButton>(frMezPag, QStringLiteral("cmdCercaMezPag"), QStringLiteral("..."), 5500, 120, 350, 300);
    means_ = new CodeField(&dialog, txtMezPag_ID, txtMezPag_Descrizione, cmdCercaMezPag,
                           QStringLiteral("SELECT TOP 1 DESCRIZIONE FROM MEZZI_PAGAMENTO WHERE MEZ_ID = ?"),
                           [window = &dialog] {
                               guarded(QStringLiteral("frmStampe_cmdCercaMezPag_Click"),
                                       [window] { core::pickers().CaricaMezPag(window); });
                           });
}

QGroupBox* PaymentsPage::periodFrame(const QString& name, int top, int height, const QString& caption, PeriodRow& row,
                                     const QString& suffix)
{
    QGroupBox* frame = make<QGroupBox>(&dialog_, name, {}, 265, top, 6180, height);
    row.used = core::checkBox(frame, QStringLiteral("cckData") + suffix, caption, 120, 150, 1150);
    row.kind = make<QComboBox>(frame, QStringLiteral("cmbSetData") + suffix, {}, 1300, 120, 1300, 315);
    row.kind->addItems(kPeriodKinds);
    core::label(frame, QStringLiteral("lblDal") + suffix, QStringLiteral("dal"), 2700, 180);
    row.from = make<widgets::DatePicker>(frame, QStringLiteral("dtp") + suffix + QStringLiteral("Dal"), {}, 3000, 120, 1400, 315);
    core::label(frame, QStringLiteral("lblAl") + suffix, QStringLiteral("al"), 4500, 180);
    row.to = make<widgets::DatePicker>(frame, QStringLiteral("dtp") + suffix + QStringLiteral("Al"), {}, 4700, 120, 1400, 315);
    row.from->setCustomFormat(QStringLiteral("dd/MM/yyyy"));
    row.to->setCustomFormat(QStringLiteral("dd/MM/yyyy"));
    // As designed the filter is on: the set-up turns it off through its handler.
    row.used->setChecked(true);
    // Copied once all its controls are set; the handlers keep this copy, and one taken earlier
    // would hold unset pointers.
    const PeriodRow copy = row;
    connect(row.used, &QCheckBox::toggled, this, [this, copy] { usedChanged(copy); });
    connect(row.kind, &QComboBox::currentIndexChanged, this, [this, copy] {
        // The first ten characters, cmbSetData, are cut off: cmbSetDataScad leaves Scad, and the
        // name reported is frmStampe_cmbSetDataScad_Click.
        guarded(QStringLiteral("frmStampe_cmbSetData%1_Click").arg(copy.kind->objectName().mid(10)), [&] {
            printing::showPeriodKind(copy.kind, copy.from, copy.to);
            dialog_.ResetColor();
        });
    });
    return frame;
}

void PaymentsPage::usedChanged(const PeriodRow& row)
{
    guarded(QStringLiteral("frmStampe_%1_Click").arg(row.used->objectName()), [&] {
        const bool on = row.used->isChecked();
        // The list and pickers are only disabled and keep their values, so that ticking the box
        // again brings the same period back.
        for (QWidget* control : std::initializer_list<QWidget*>{row.kind, row.from, row.to})
            control->setEnabled(on);
        ModGenerale::CtrlEnabledText(&dialog_);
    });
}

void PaymentsPage::cckDataScad_Click()
{
    usedChanged(scad_);
}

void PaymentsPage::cckDataPag_Click()
{
    usedChanged(pag_);
}

void PaymentsPage::resetRow(const PeriodRow& row)
{
    // The period is reset even though the filter goes off, so that ticking it later starts from
    // today, by year.
    printing::resetPeriod(row.kind, row.from, row.to);
    row.used->setChecked(false);
    // Called outright as well: unticking a box that is off already fires no signal, and the
    // controls would keep the state they had.
    usedChanged(row);
}

void PaymentsPage::FillTipoScad()
{
    guarded(QStringLiteral("frmStampe_FillTipoScad"), [&] {
        ado::Recordset rs = core::queryBound(
            QStringLiteral("SELECT DESCRIZIONE FROM TIPO WHERE TABELLA = ? ORDER BY DESCRIZIONE"),
            {vb::Variant(QStringLiteral("PAGAMENTI"))});
        // Read in full before the combo is touched, so that a query that fails leaves the old
        // entries in place.
        QStringList types;
        for (; !rs.eof(); rs.moveNext())
            types << rs.fields(0).value().toString();
        cmbTipoScad->clear();
        // First in the list, ahead of the sorted types, so that position 0, which visualizza
        // selects, is this entry.
        cmbTipoScad->addItem(kTutti);
        cmbTipoScad->addItems(types);
    });
}

void PaymentsPage::visualizza()
{
    guarded(QStringLiteral("frmStampe_VisualizzaPagamenti"), [&] {
        frmStampe& d = dialog_;
        d.setFamily(family());
        d.SvuotaForm();
        d.frTipoDoc->show();
        d.frTipoDocCCk->show();
        d.frTipoDocOpt->hide();
        for (int i = 0; i < 6; ++i) {
            QCheckBox* box = d.cckDoc[std::size_t(i)];
            // The first two kinds are enabled and ticked, the other four disabled and unticked.
            // RiempiType reads the same two, so the numbers must change together.
            box->setEnabled(i < 2);
            box->setChecked(i < 2);
        }
        d.cckPrevTotale->hide();
        d.frPeriodo->show();
        d.frNumDoc->show();
        d.cmbConto_ID->setEnabled(true);
        d.parties->frIntest->show();
        // Comes before the placing below: it sets the party frame to 600 twips, and the due
        // period's frame is placed from that height.
        d.parties->showCarrier(false);
        frPeriodoScad->show();
        frPeriodoPag->show();
        frMezPag->show();

        // From here on the order is top to bottom, as each placeBelow reads the place and height
        // of the frame above. With the payment frame 960 high, the means frame starts 1010 twips
        // under its top.
        printing::placeFrame(d.frTipoDoc, 600, 165);
        printing::placeFrame(d.frTipoDocCCk, 150, 2400);
        printing::placeBelow(d.frPeriodo, d.frTipoDoc, 265);
        printing::placeBelow(d.frNumDoc, d.frPeriodo, 265, 930);
        printing::placeBelow(d.parties->frIntest, d.frNumDoc, 265);
        printing::placeBelow(frPeriodoScad, d.parties->frIntest, 265);
        printing::placeBelow(frPeriodoPag, frPeriodoScad, 265);
        printing::placeBelow(frMezPag, frPeriodoPag, 265);

        d.optMov[0]->setChecked(true);
        // Called directly, as setChecked changes nothing when the button is on already.
        d.optMov_Click(0);
        printing::resetPeriod(d.cmbSetData, d.dtpDal, d.dtpAl);
        d.txtFatt_Num->clear();
        const long year = vb::Year(vb::Now());
        // The defaults start with the accounts of the current year; presetPayments replaces them
        // with those of every year.
        d.fillAccounts(year, year);
        // The holder's box may have been locked for another report; it is opened here and then
        // emptied.
        d.parties->setApplies(PartyFields::Holder, true);
        d.parties->txtAlias->clear();
        // Needed besides clearing the code, which fires no signal when the box is empty already
        // and so would leave an old id or caption.
        d.parties->clearIds();

        resetRow(scad_);
        FillTipoScad();
        // Has to follow FillTipoScad, which empties the combo and with it the selection.
        cmbTipoScad->setCurrentIndex(0);
        resetRow(pag_);
        cmbStatoPag->setCurrentIndex(0);
        means_->setApplies(true);
        txtMezPag_ID->clear();

        ModGenerale::CtrlEnabledText(&d);
        TabIndexPagamenti();
    });
}

void PaymentsPage::TabIndexPagamenti()
{
    frmStampe& d = dialog_;
    QList<QWidget*> order{d.optMov[0], d.optMov[1]};
    // The disabled boxes are chained too: Tab passes over them while they are disabled, and the
    // chain holds if they are enabled.
    for (QCheckBox* box : d.cckDoc)
        order << box;
    order << d.cmbSetData << d.dtpDal << d.dtpAl << d.cmbConto_ID << d.txtFatt_Num << d.cmdCercaNumDoc
          << d.parties->txtAlias << d.parties->CmdCercaAnag[0] << cckDataScad << cmbSetDataScad << dtpScadDal << dtpScadAl
          << cmbTipoScad << cckDataPag << cmbSetDataPag << dtpPagDal << dtpPagAl << cmbStatoPag << txtMezPag_ID
          << cmdCercaMezPag << d.cmdStampa << d.cmdAnnulla;
    printing::chainTabOrder(order);
}

void PaymentsPage::InserisciMezPag(long id)
{
    guarded(QStringLiteral("frmStampe_InserisciMezPag"), [&] { means_->setCode(id); });
}

// Reads the controls as they stand and changes nothing. It does not check the means code, so
// stampa does that before calling it.
TypeStampaPag PaymentsPage::RiempiType() const
{
    const frmStampe& d = dialog_;
    using printing::pickedDay;
    using printing::ticked;
    TypeStampaPag record;
    record.Mov = d.movValue;
    record.Fattura = ticked(d.cckDoc[0]);
    record.Ricevuta = ticked(d.cckDoc[1]);
    record.Conto_ID = d.cmbConto_ID->currentText();
    record.Fatt_Num = d.documentNumber();
    record.SetData = d.cmbSetData->currentIndex();
    record.Dal = pickedDay(d.dtpDal);
    record.Al = pickedDay(d.dtpAl);
    // The dates and the list position are recorded with the filter off too; this flag is what
    // tells whether it was on. The payment period below works the same way.
    record.DataScad = ticked(cckDataScad);
    record.SetDataScad = cmbSetDataScad->currentIndex();
    record.ScadDal = pickedDay(dtpScadDal);
    record.ScadAl = pickedDay(dtpScadAl);
    record.TipoScad = cmbTipoScad->currentText();
    record.DataPag = ticked(cckDataPag);
    record.SetDataPag = cmbSetDataPag->currentIndex();
    record.PagDal = pickedDay(dtpPagDal);
    record.PagAl = pickedDay(dtpPagAl);
    // With no entry chosen there is no item data to read, and the state is recorded as 0.
    record.StatoPag = cmbStatoPag->currentIndex() < 0 ? 0 : cmbStatoPag->currentData().toInt();
    record.StatoPagDescr = cmbStatoPag->currentText();
    // The report compares the instalments' means by description.
    record.MezPag = txtMezPag_Descrizione->text();
    record.Ana_ID = int(d.parties->holderId());
    record.Alias = d.parties->txtAlias->text();
    return record;
}

QString PaymentsPage::stampa()
{
    // A means code its box refuses is kept as typed and stops the print.
    if (core::refuseNumbers({txtMezPag_ID}))
        return {};
    TypeStampaPag record;
    // A failure halfway through the reading ends here, so that no report is made from a record
    // filled in part.
    if (!guarded(QStringLiteral("frmStampe_RiempiType"), [&] { record = RiempiType(); }))
        return {};
    return ModStampaPag::StampaPagamenti(record);
}

void PaymentsPage::presetPeriod(QComboBox* kind, widgets::DatePicker* from, widgets::DatePicker* to,
                                const PeriodPreset& period)
{
    // Through -1, so that choosing a kind the list already stands on still counts as a change and
    // its handler sets the display. The dates are in place by then.
    kind->setCurrentIndex(-1);
    ModGenerale::ImpostaDTPicker(from, period.from);
    ModGenerale::ImpostaDTPicker(to, period.to);
    kind->setCurrentIndex(period.kind);
}

void PaymentsPage::presetPayments(const PaymentPrintPreset& preset)
{
    guarded(QStringLiteral("MDIForm1_StampaPag"), [&] {
        frmStampe& d = dialog_;
        // A direction other than 0 or 1 is passed over and leaves the button as it was; it must
        // not reach the array as an index.
        if (preset.direction && (*preset.direction == 0 || *preset.direction == 1))
            d.optMov[std::size_t(*preset.direction)]->setChecked(true);
        if (preset.kinds) {
            d.cckDoc[0]->setChecked((*preset.kinds)[0]);
            d.cckDoc[1]->setChecked((*preset.kinds)[1]);
            // A filter with neither kind ticks the first, so that the print is not left without
            // any.
            if (!(*preset.kinds)[0] && !(*preset.kinds)[1])
                d.cckDoc[0]->setChecked(true);
        }
        // A holder id that is present but empty still goes to presetParty, which can name a gone
        // party by its code; without the id the box is emptied through its handler.
        if (preset.holderId)
            d.parties->presetParty(PartyFields::Holder, *preset.holderId, preset.holderCode);
        else
            d.parties->txtAlias->clear();
        // The filter may name an account of any year: every account is
        // listed, so that the one chosen is found and printed, not dropped.
        d.fillAccounts(0, 0);
        // Without an account in the filter the selection is left as fillAccounts made it.
        if (preset.contoId) {
            const int account = ModGenerale::TrovaItem(*preset.contoId, d.cmbConto_ID, QString(), QString(), true);
            d.cmbConto_ID->setCurrentIndex(account);
        }
        d.txtFatt_Num->setText(preset.numero);
        presetPeriod(d.cmbSetData, d.dtpDal, d.dtpAl, preset.documentPeriod);
        presetPeriod(cmbSetDataScad, dtpScadDal, dtpScadAl, preset.duePeriod);
        presetPeriod(cmbSetDataPag, dtpPagDal, dtpPagAl, preset.paymentPeriod);
        txtMezPag_ID->setText(preset.meansId);
        // A position outside the list is ignored, and the state stays at the one chosen before.
        if (preset.stateIndex && *preset.stateIndex >= 0 && *preset.stateIndex < cmbStatoPag->count())
            cmbStatoPag->setCurrentIndex(*preset.stateIndex);
        d.ResetColor();
    });
}
