/*
 * Runs the client reports: five options that share the dialog's document kinds, direction, period,
 * account and party fields. The main work is keeping these consistent, since each report allows
 * certain kinds and the incoming direction excludes quotes and orders. Both optTipoStampaCli_Click
 * and directionChanged therefore set the kinds for the report first and apply the direction's
 * limit after it. visualizza lays out the frames and sets the defaults through the same handlers,
 * and stampa gathers the controls into a record for the print job.
 */
#include "printing/clientspage.h"

#include "core/controls.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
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

namespace {

constexpr int kQuotes = 4;   // cckDoc "Preventivo"
constexpr int kOrders = 5;   // cckDoc "Ordine"

} // namespace

ClientsPage::ClientsPage(frmStampe& dialog) : QObject(&dialog), dialog_(dialog)
{
    frTipoStampaCli = core::make<QGroupBox>(&dialog, QStringLiteral("frTipoStampaCli"), QStringLiteral("Tipo di stampa"),
                                            165, 600, 6420, 1260);
    static const char* const captions[] = {"Elenco", "Lista documenti", "Fatture/Ric. fiscali", "Preventivi/Ordini",
                                           "Elenco clienti/fornitori"};
    for (int i = 0; i < 5; ++i) {
        const int left = i < 3 ? 240 : 3000;
        // Options 0 to 2 fill the left column at 300, 600 and 900. Options 3 and 4 start the right
        // column at 300 and 600, and the detail box takes its third row at 900.
        const int top = 300 + (i < 3 ? i : i - 3) * 300;
        optTipoStampaCli[std::size_t(i)] =
            core::option(frTipoStampaCli, QStringLiteral("optTipoStampaCli"), QString::fromUtf8(captions[i]), left, top, 2600);
        // toggled fires for a change made by code as well, so directionChanged can switch the
        // report with setChecked and still get the handler.
        connect(optTipoStampaCli[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optTipoStampaCli_Click(i);
        });
    }
    cckDettIva = core::checkBox(frTipoStampaCli, QStringLiteral("cckDettIva"), QStringLiteral("Stampa il dettaglio documenti"),
                                3000, 900, 3300);
}

int ClientsPage::report() const
{
    for (int i = 0; i < 5; ++i)
        if (optTipoStampaCli[std::size_t(i)]->isChecked())
            return i;
    return -1;
}

void ClientsPage::visualizza()
{
    guarded(QStringLiteral("frmStampe_VisualizzaClienti"), [&] {
        frmStampe& d = dialog_;
        d.setFamily(family());
        d.SvuotaForm();
        frTipoStampaCli->show();
        d.frTipoDoc->show();
        d.frTipoDocOpt->hide();
        d.frTipoDocCCk->show();
        d.cckPrevTotale->hide();
        // Only the account of the number frame.
        d.frNumDoc->show();
        d.lblFatt_Num->hide();
        d.txtFatt_Num->hide();
        d.cmdCercaNumDoc->hide();
        d.frPeriodo->show();
        d.parties->frIntest->show();
        d.parties->showCarrier(false);

        // The order counts: each frame is placed below the one before it, so moving a line would
        // measure from a frame not yet in its place.
        printing::placeFrame(frTipoStampaCli, 600, 165);
        printing::placeBelow(d.frTipoDoc, frTipoStampaCli, 165);
        printing::placeFrame(d.frTipoDocCCk, 150, 2400);
        printing::placeBelow(d.frNumDoc, d.frTipoDoc, 265, 500);
        printing::placeBelow(d.frPeriodo, d.frNumDoc, 265);
        printing::placeBelow(d.parties->frIntest, d.frPeriodo, 265);

        // The defaults, each through its handler also when already chosen.
        if (optTipoStampaCli[0]->isChecked())
            optTipoStampaCli_Click(0);
        else
            optTipoStampaCli[0]->setChecked(true);
        d.optMov[0]->setChecked(true);
        d.optMov_Click(0);
        // One box at a time, as the user would: the keep-one rule of the
        // kinds holds at every step.
        for (int i = 0; i < 6; ++i) {
            d.cckDoc[std::size_t(i)]->setChecked(false);
            d.cckDoc_Click(i);
        }
        // Back to one ticked kind, the invoices, after the loop has gone through all six boxes.
        d.cckDoc[0]->setChecked(true);
        d.cckDoc_Click(0);

        printing::resetPeriod(d.cmbSetData, d.dtpDal, d.dtpAl);
        const long year = vb::Year(vb::Now());
        // The year is the current one at both ends, so the accounts offered are those of this
        // year.
        d.fillAccounts(year, year);
        d.parties->clearIds();
        cckDettIva->setChecked(false);
        TabIndexClienti();
    });
}

void ClientsPage::onlyKinds(int first, int second)
{
    // Allowed kinds are ticked as well as enabled, so a choice made earlier between the two is
    // lost: onlyKinds(0, 1) always leaves both on and the other four off.
    for (int i = 0; i < 6; ++i) {
        const bool kept = i == first || i == second;
        QCheckBox* box = dialog_.cckDoc[std::size_t(i)];
        box->setEnabled(kept);
        box->setChecked(kept);
    }
}

void ClientsPage::incomingKinds()
{
    frmStampe& d = dialog_;
    // Both are unticked before the search below, so a tick on a quote or order cannot count as a
    // kind still chosen.
    for (const int i : {kQuotes, kOrders}) {
        d.cckDoc[std::size_t(i)]->setEnabled(false);
        d.cckDoc[std::size_t(i)]->setChecked(false);
    }
    // A list of no kind at all would print nothing: with only quotes and
    // orders ticked before, the invoices are chosen.
    for (QCheckBox* box : d.cckDoc)
        if (box->isChecked())
            return;
    d.cckDoc[0]->setChecked(true);
}

void ClientsPage::optTipoStampaCli_Click(int index)
{
    guarded(QStringLiteral("frmStampe_optTipoStampaCli_Click"), [&] {
        frmStampe& d = dialog_;
        // Taken off for every report first; report 4 alone enables it again, unticked, so the
        // detail never carries over from one report to another.
        cckDettIva->setEnabled(false);
        cckDettIva->setChecked(false);
        d.optMov[0]->setEnabled(true);
        d.optMov[1]->setEnabled(true);
        switch (index) {
        case 0:
        case 1:
            // These reports accept any kind; the ticks stay as the user left them.
            for (QCheckBox* box : d.cckDoc)
                box->setEnabled(true);
            break;
        case 2:
            onlyKinds(0, 1);
            break;
        case 3:
            onlyKinds(kQuotes, kOrders);
            break;
        case 4:
            onlyKinds(0, 1);
            cckDettIva->setEnabled(true);
            break;
        default:
            break;
        }
        for (QWidget* control : std::initializer_list<QWidget*>{d.cmbConto_ID, d.cmbSetData, d.dtpDal, d.dtpAl})
            control->setEnabled(true);
        d.parties->setApplies(PartyFields::Holder, true);
        // Quotes and orders are outgoing documents only.
        if (index == 3) {
            // The dialog's own handler is called too, because the button may already be checked
            // and then would signal nothing.
            d.optMov[0]->setChecked(true);
            d.optMov_Click(0);
        }
        // This must follow the switch, which enables kinds without looking at the direction. For
        // report 1 with incoming documents, all six boxes are enabled above and boxes 4 and 5 are
        // taken off again here.
        if (d.optMov[1]->isChecked())
            incomingKinds();
        ModGenerale::CtrlEnabledText(&d);
        d.ResetColor();
        d.tipoStampaValue = index;
    });
}

void ClientsPage::directionChanged(int index)
{
    frmStampe& d = dialog_;
    if (index == 1) {
        // Report 3 consists of quotes and orders, which incoming documents do not have. If it was
        // chosen, report 0 takes its place, and checking that option runs its handler.
        optTipoStampaCli[3]->setEnabled(false);
        if (optTipoStampaCli[3]->isChecked())
            optTipoStampaCli[0]->setChecked(true);
        incomingKinds();
    } else {
        optTipoStampaCli[3]->setEnabled(true);
    }
    if (!optTipoStampaCli[0]->isChecked())
        for (QCheckBox* box : d.cckDoc)
            box->setEnabled(true);
    if (optTipoStampaCli[2]->isChecked() || optTipoStampaCli[4]->isChecked())
        onlyKinds(0, 1);
    if (optTipoStampaCli[3]->isChecked())
        onlyKinds(kQuotes, kOrders);
    // The lines above may have enabled quotes and orders again, as they do for report 1, so the
    // incoming limit is applied once more at the end.
    if (d.optMov[1]->isChecked())
        incomingKinds();
}

void ClientsPage::TabIndexClienti()
{
    frmStampe& d = dialog_;
    QList<QWidget*> order;
    for (QRadioButton* option : optTipoStampaCli)
        order << option;
    // Controls that the current report disables can stay in the chain, since Qt passes over
    // disabled widgets when Tab is pressed.
    order << cckDettIva << d.optMov[0] << d.optMov[1];
    for (QCheckBox* box : d.cckDoc)
        order << box;
    order << d.cmbConto_ID << d.cmbSetData << d.dtpDal << d.dtpAl << d.parties->txtAlias << d.parties->CmdCercaAnag[0]
          << d.cmdStampa << d.cmdAnnulla;
    printing::chainTabOrder(order);
}

TypeStampaClienti ClientsPage::RiempiType() const
{
    const frmStampe& d = dialog_;
    using printing::ticked;
    TypeStampaClienti record;
    // The report of this page's own options: the value the dialog keeps may
    // come from another page's.
    record.Modalita = report();
    record.Mov = d.movValue;
    // The record's fields do not follow the order of the boxes: box 1 is the receipt and box 2 the
    // credit note.
    record.Fattura = ticked(d.cckDoc[0]);
    record.NotaCredito = ticked(d.cckDoc[2]);
    record.Preventivo = ticked(d.cckDoc[4]);
    record.Ricevuta = ticked(d.cckDoc[1]);
    record.DDT = ticked(d.cckDoc[3]);
    record.Ordine = ticked(d.cckDoc[5]);
    record.Conto_ID = d.cmbConto_ID->currentText();
    // The period is passed as its position in the list, while the account above goes as its text.
    record.SetData = d.cmbSetData->currentIndex();
    record.Dal = printing::pickedDay(d.dtpDal);
    record.Al = printing::pickedDay(d.dtpAl);
    record.Ana_ID = int(d.parties->holderId());
    record.Alias = d.parties->txtAlias->text();
    // Can be true for report 4 only, as the option handler clears the box for the others.
    record.DettIva = ticked(cckDettIva);
    return record;
}

QString ClientsPage::stampa()
{
    TypeStampaClienti record;
    // If a control cannot be read, the result is an empty text and no print job is started.
    if (!guarded(QStringLiteral("frmStampe_RiempiType"), [&] { record = RiempiType(); }))
        return {};
    return ModStampaClienti::StampaClienti(record);
}
