/*
 * Builds, presets and reads the print criteria of three registry reports: 3, the card, 4, the
 * list, and 5, the contacts. The constructor creates the category, payment-terms and contact-type
 * frames once; showReport then stacks them under the shared report options and holder frame and
 * locks what the chosen report cannot take. Those locks are state the other methods rely on:
 * presetParty tests the holder's before writing an alias, and RiempiType leaves a locked criterion
 * out of the record. On printing, stampa checks the payment-terms box, has RiempiType fill the
 * record and hands it to the print job.
 */
#include "printing/registrypage.h"

#include "core/controls.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/pickers.h"
#include "core/query.h"
#include "printing/archivechoice.h"
#include "printing/codefield.h"
#include "printing/frmStampe.h"
#include "printing/pagelayout.h"
#include "printing/partyfields.h"
#include "reports/printjobs.h"
#include "reports/registryselection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using core::guarded;
using core::make;

// The dialog's archiveChoice is dereferenced here, so it must be set before this page is made. The
// page is a QObject child of the dialog and is deleted with it.
RegistryPage::RegistryPage(frmStampe& dialog) : QObject(&dialog), dialog_(dialog), choice_(*dialog.archiveChoice)
{
    frCategoriaAnag = make<QGroupBox>(&dialog, QStringLiteral("frCategoriaAnag"), {}, 265, 3640, 6180, 750);
    core::label(frCategoriaAnag, QStringLiteral("Label11"), QStringLiteral("Categorie di appartenenza:"), 120, 120);
    // The position in this array is the category's index everywhere on the page; presetParty and
    // RiempiType rely on the same order, so a new order here must be followed there.
    static const char* const categories[] = {"Cliente", "Fornitore", "Vettore", "Personale", "Altro"};
    for (int i = 0; i < 5; ++i) {
        // Boxes stand 1200 apart and are 1150 wide: index 2 starts at 120 + 2 * 1200 = 2520 and
        // ends at 3670, 50 short of the next.
        cckCategoria[std::size_t(i)] = core::checkBox(frCategoriaAnag, QStringLiteral("cckCategoria"),
                                                      QString::fromUtf8(categories[i]), 120 + i * 1200, 420, 1150);
        // clicked is emitted for the user's clicks but not for setChecked, so code that sets a box
        // must apply the one-stays-ticked rule itself.
        connect(cckCategoria[std::size_t(i)], &QCheckBox::clicked, this, [this, i] { cckCategoria_Click(i); });
    }

    frModPag = make<QGroupBox>(&dialog, QStringLiteral("frModPag"), {}, 265, 4440, 6180, 500);
    core::label(frModPag, QStringLiteral("Label12"), QStringLiteral("Modalità di pag.:"), 120, 180);
    txtModPag_ID = core::numberBox(frModPag, QStringLiteral("txtModPag_ID"), ModStampaAnag::paymentTermsRule(), 1700,
                                   120, 800);
    CmdCercaModPag = make<QPushButton>(frModPag, QStringLiteral("CmdCercaModPag"), QStringLiteral("..."), 2550, 120, 350, 300);
    txtModPag_Descrizione = core::textBox(frModPag, QStringLiteral("txtModPag_Descrizione"), 2950, 120, 3100);
    ModGenerale::SetBackColor(txtModPag_Descrizione, 0xE0E0E0);
    // The button only opens the list; the terms picked there come back through InserisciModPag.
    terms_ = new CodeField(&dialog, txtModPag_ID, txtModPag_Descrizione, CmdCercaModPag,
                           QStringLiteral("SELECT TOP 1 DESCRIZIONE FROM MOD_PAGAMENTO WHERE MODPAG_ID = ?"), [window = &dialog] {
                               guarded(QStringLiteral("frmStampe_CmdCercaModPag_Click"),
                                       [window] { core::pickers().CaricaModalPag(window); });
                           });

    frTipoContatto = make<QGroupBox>(&dialog, QStringLiteral("frTipoContatto"), {}, 265, 4990, 6180, 500);
    core::label(frTipoContatto, QStringLiteral("Label13"), QStringLiteral("Tipo contatto:"), 120, 180);
    // Starts locked; showReport unlocks it for report 5.
    cbTipo = make<QComboBox>(frTipoContatto, QStringLiteral("cbTipo"), {}, 1700, 120, 3000, 315);
    cbTipo->setEnabled(false);
}

void RegistryPage::visualizza()
{
    choice_.select(3);
}

void RegistryPage::showReport(int report)
{
    guarded(QStringLiteral("frmStampe_VisualizzaArchiviAnagrafica"), [&] {
        frmStampe& d = dialog_;
        d.setFamily(family());
        d.SvuotaForm();
        choice_.frTipoStampaArc->show();
        d.parties->frIntest->show();
        d.parties->showCarrier(false);
        frCategoriaAnag->show();
        frModPag->show();
        frTipoContatto->show();

        // Each frame is placed against the one before it, so the calls must run from top to
        // bottom.
        printing::placeFrame(choice_.frTipoStampaArc, 600, 165);
        printing::placeBelow(d.parties->frIntest, choice_.frTipoStampaArc, 265);
        printing::placeBelow(frCategoriaAnag, d.parties->frIntest, 265);
        printing::placeBelow(frModPag, frCategoriaAnag, 265);
        printing::placeBelow(frTipoContatto, frModPag, 265);

        d.parties->clearIds();
        for (int i = 0; i < 5; ++i) {
            cckCategoria[std::size_t(i)]->setChecked(false);
            cckCategoria_Click(i);
        }
        cckCategoria[0]->setChecked(true);
        txtModPag_ID->clear();
        // The list is filled before index 0 is chosen, which is the "all" entry that FillComboTipo
        // puts first.
        FillComboTipo();
        cbTipo->setCurrentIndex(0);
        TabIndexArchiviAnagrafica();

        for (QCheckBox* box : cckCategoria)
            box->setEnabled(true);
        // The card takes one party and its terms; the list every party of
        // the categories; the contacts one party or all, by contact type.
        // A criterion the report cannot take is locked and emptied: a code
        // left from another page, in a box the user cannot empty, would
        // narrow the report to it.
        d.parties->setApplies(PartyFields::Holder, report != 4);
        // RiempiType reads these locks back: for report 4 the holder, the terms and the type are
        // all off, so the record carries just the report number, the categories and kTutti.
        terms_->setApplies(report == 3);
        cbTipo->setEnabled(report == 5);
    });
}

// Runs after the box has changed state. If another box is still ticked the change stands; if the
// user has just unticked the last one, say index 2, none is found and box 2 is ticked again.
void RegistryPage::cckCategoria_Click(int index)
{
    guarded(QStringLiteral("frmStampe_cckCategoria_Click"), [&] {
        for (const QCheckBox* box : cckCategoria)
            if (box->isChecked()) {
                dialog_.ResetColor();
                return;
            }
        cckCategoria[std::size_t(index)]->setChecked(true);
        dialog_.ResetColor();
    });
}

void RegistryPage::FillComboTipo()
{
    guarded(QStringLiteral("frmStampe_FillComboTipo"), [&] {
        // The query runs before the combo is cleared, so a failing one leaves the previous entries
        // in place.
        ado::Recordset rs = core::queryBound(
            QStringLiteral("SELECT DESCRIZIONE FROM TIPO WHERE TABELLA = ? ORDER BY TIPO_ID"), {vb::Variant(QStringLiteral("RUBRICA"))});
        cbTipo->clear();
        cbTipo->addItem(kTutti);
        for (; !rs.eof(); rs.moveNext())
            cbTipo->addItem(rs.fields(0).value().toString());
    });
}

void RegistryPage::TabIndexArchiviAnagrafica()
{
    frmStampe& d = dialog_;
    QList<QWidget*> order = choice_.tabStops(5);
    // The categories are chained by index 0, 1, 4, 3, 2, which is not their left-to-right order on
    // screen.
    order << d.parties->txtAlias << d.parties->CmdCercaAnag[0] << cckCategoria[0] << cckCategoria[1] << cckCategoria[4]
          << cckCategoria[3] << cckCategoria[2] << txtModPag_ID << CmdCercaModPag << cbTipo << d.cmdStampa << d.cmdAnnulla;
    printing::chainTabOrder(order);
}

void RegistryPage::InserisciModPag(long id)
{
    // A code that arrives while the terms are locked stays out of the record, as RiempiType tests
    // applies() first.
    guarded(QStringLiteral("frmStampe_InserisciModPag"), [&] { terms_->setCode(id); });
}

void RegistryPage::presetParty(const PartyPrintPreset& preset)
{
    guarded(QStringLiteral("MDIForm1_StampaAnag"), [&] {
        // The report is selected first because its set-up clears the holder and decides whether it
        // applies; an alias written earlier would be lost.
        choice_.select(preset.option);
        if (!preset.alias.isEmpty() && dialog_.parties->applies(PartyFields::Holder))
            dialog_.parties->txtAlias->setText(preset.alias);
        // The party's own categories, all of them; a party of none keeps
        // the clients, as a category always stays ticked.
        if (preset.categories) {
            // setChecked does not run cckCategoria_Click, so the empty case is handled here: flags
            // for 1 and 2 tick supplier and carrier, while five false flags end with client
            // ticked.
            bool any = false;
            for (int i = 0; i < 5; ++i) {
                const bool flag = (*preset.categories)[std::size_t(i)];
                cckCategoria[std::size_t(i)]->setChecked(flag);
                any = any || flag;
            }
            if (!any)
                cckCategoria[0]->setChecked(true);
            dialog_.ResetColor();
        }
    });
}

TypeStampaAnag RegistryPage::RiempiType() const
{
    const frmStampe& d = dialog_;
    using printing::ticked;
    // Criteria that do not apply are not assigned and keep the record's own defaults.
    TypeStampaAnag record;
    // The report of the archives group as it stands on this page.
    record.Modalita = choice_.selected();
    // Only the criteria the report takes: the others are locked.
    if (d.parties->applies(PartyFields::Holder)) {
        record.Ana_ID = int(d.parties->holderId());
        record.Alias = d.parties->txtAlias->text();
    }
    record.Cliente = ticked(cckCategoria[0]);
    record.Fornitore = ticked(cckCategoria[1]);
    record.Altro = ticked(cckCategoria[4]);
    record.Personale = ticked(cckCategoria[3]);
    record.Vettore = ticked(cckCategoria[2]);
    if (terms_->applies())
        record.ModPag_ID = txtModPag_ID->text();
    // A locked combo may still show a type, so its text counts only while it is enabled.
    record.Tipo = cbTipo->isEnabled() ? cbTipo->currentText() : kTutti;
    return record;
}

// The terms box is checked only when the report takes it, so a locked one cannot stop the print.
// An empty path is also returned when filling the record fails, and the job is then not started.
QString RegistryPage::stampa()
{
    // A payment-terms code its box refuses is kept as typed and stops the print.
    if (terms_->applies() && core::refuseNumbers({txtModPag_ID}))
        return {};
    TypeStampaAnag record;
    if (!guarded(QStringLiteral("frmStampe_RiempiType"), [&] { record = RiempiType(); }))
        return {};
    return ModStampaAnag::StampaAnagrafica(record);
}
