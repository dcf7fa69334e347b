/*
 * Builds the page's own frame of print options, arranges the dialog's shared frames under it and
 * turns the controls into the record that the document report prints from. visualizza lays the
 * page out and puts back its defaults, so a presetDocument made before it would be lost. The
 * option handlers keep the logo boxes and the allowed print kind in line with the choices. stampa
 * reads the controls afresh through RiempiType, so nothing has to be collected beforehand.
 */
#include "printing/documentspage.h"

#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/controls.h"
#include "platform/widgets/datepicker.h"
#include "printing/frmStampe.h"
#include "printing/pagelayout.h"
#include "printing/partyfields.h"
#include "reports/printjobs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using core::guarded;
using printing::pickedDay;

namespace {

// The document-kind options in their order, by type letter.
const QStringList kOptDocLetters{QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("F"),
                                 QStringLiteral("O"), QStringLiteral("N"), QStringLiteral("R")};

} // namespace

DocumentsPage::DocumentsPage(frmStampe& dialog) : QObject(&dialog), dialog_(dialog)
{
    frTipoStampaDoc = core::make<QGroupBox>(&dialog, QStringLiteral("frTipoStampaDoc"), QStringLiteral("Tipo di stampa"),
                                            165, 600, 6420, 1590);
    optTipoStampaDoc[0] = core::option(frTipoStampaDoc, QStringLiteral("optTipoStampaDoc"), QStringLiteral("Documento"), 240, 360, 2000);
    optTipoStampaDoc[1] = core::option(frTipoStampaDoc, QStringLiteral("optTipoStampaDoc"), QStringLiteral("Elenco"), 240, 720, 2000);
    cckLogo = core::checkBox(frTipoStampaDoc, QStringLiteral("cckLogo"), QStringLiteral("Stampa il logo"), 2600, 360, 3500);
    cckTestoLogo = core::checkBox(frTipoStampaDoc, QStringLiteral("cckTestoLogo"), QStringLiteral("Stampa il testo sotto il logo"),
                                  2600, 720, 3500);
    // toggled also fires when code sets an option, as presetDocument does, so the handler runs
    // then too. The option being switched off emits it as well, hence the test of on.
    for (int i = 0; i < 2; ++i)
        connect(optTipoStampaDoc[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optTipoStampaDoc_Click(i);
        });
}

void DocumentsPage::visualizza()
{
    guarded(QStringLiteral("frmStampe_VisualizzaDocumenti"), [&] {
        frmStampe& d = dialog_;
        d.SvuotaForm();
        frTipoStampaDoc->show();
        d.frTipoDoc->show();
        d.frTipoDocOpt->show();
        d.frTipoDocCCk->hide();
        d.cckPrevTotale->show();
        d.frPeriodo->show();
        d.frNumDoc->show();
        d.cmdCercaNumDoc->show();
        d.parties->frIntest->show();
        d.parties->showCarrier(true);
        // The registry list locks the holder's code; here it is typed.
        d.parties->setApplies(PartyFields::Holder, true);
        // The frames the other pages share are placed and sized for this one.
        printing::placeFrame(frTipoStampaDoc, 600, 165);
        // The frames are placed from the top down, since each one takes its position from the
        // frame named as second argument.
        printing::placeBelow(d.frTipoDoc, frTipoStampaDoc, 165);
        printing::placeFrame(d.frTipoDocOpt, 120, 2400);
        printing::placeBelow(d.frPeriodo, d.frTipoDoc, 265);
        printing::placeBelow(d.frNumDoc, d.frPeriodo, 265, 930);
        printing::placeBelow(d.parties->frIntest, d.frNumDoc, 265);

        // The defaults, each through its handler also when already chosen.
        optTipoStampaDoc[0]->setChecked(true);
        optTipoStampaDoc_Click(0);
        d.optMov[0]->setChecked(true);
        d.optMov_Click(0);
        d.optDoc[2]->setChecked(true);
        d.optDoc_Click(2);

        // One reading of the clock serves both dates and the year, so they agree even around
        // midnight.
        const vb::Date now = vb::Now();
        ModGenerale::ImpostaDTPicker(d.dtpDal, now);
        ModGenerale::ImpostaDTPicker(d.dtpAl, now);
        // A combo box reports only a real change of index. Going through -1 makes the choice of
        // entry 0 a change even when it was already selected.
        d.cmbSetData->setCurrentIndex(-1);
        d.cmbSetData->setCurrentIndex(0);
        const long year = vb::Year(now);
        d.fillAccounts(year, year);
        d.txtFatt_Num->clear();
        d.parties->clearIds();
        TabIndexDocumenti();
    });
}

// Printing documents (0) ticks the logo and frees the letterhead text, whose tick is left as it
// was; the list (1) unticks and disables both. The choice is also kept in the dialog's
// tipoStampaValue, which RiempiType deliberately does not read.
void DocumentsPage::optTipoStampaDoc_Click(int index)
{
    guarded(QStringLiteral("frmStampe_optTipoStampaDoc_Click"), [&] {
        const bool documents = index == 0;
        cckLogo->setEnabled(documents);
        cckLogo->setChecked(documents);
        cckTestoLogo->setEnabled(documents);
        if (!documents)
            cckTestoLogo->setChecked(false);
        dialog_.ResetColor();
        dialog_.tipoStampaValue = index;
    });
}

// Direction 1 forces the list. The direct call of the handler covers the case where the list was
// already chosen and setChecked emits nothing; running it twice gives the same state. Going back
// to direction 0 only enables the documents option again, and the list stays chosen.
void DocumentsPage::directionChanged(int index)
{
    if (index == 1) {
        optTipoStampaDoc[0]->setEnabled(false);
        optTipoStampaDoc[1]->setChecked(true);
        optTipoStampaDoc_Click(1);
    } else {
        optTipoStampaDoc[0]->setEnabled(true);
    }
}

void DocumentsPage::TabIndexDocumenti()
{
    frmStampe& d = dialog_;
    PartyFields& p = *d.parties;
    QList<QWidget*> order{optTipoStampaDoc[0], optTipoStampaDoc[1], cckLogo, cckTestoLogo, d.optMov[0], d.optMov[1]};
    for (QRadioButton* option : d.optDoc)
        order << option;
    order << d.cckPrevTotale << d.cmbSetData << d.dtpDal << d.dtpAl << d.cmbConto_ID << d.txtFatt_Num << d.cmdCercaNumDoc
          << p.txtAlias << p.CmdCercaAnag[0] << p.txtV_Alias << p.CmdCercaAnag[1] << d.cmdStampa << d.cmdAnnulla;
    // setTabOrder links two widgets at a time, so the chain has to be built pair by pair from the
    // front: first and second, then second and third.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

TypeStampaDoc DocumentsPage::RiempiType() const
{
    const frmStampe& d = dialog_;
    TypeStampaDoc record;
    // The print kind of this page's own options: the value the dialog keeps
    // may come from another page's.
    record.Modalita = optTipoStampaDoc[1]->isChecked() ? 1 : 0;
    record.Logo = cckLogo->checkState() == Qt::Checked;
    record.TestoLogo = cckTestoLogo->checkState() == Qt::Checked;
    // Direction and kind come from the values kept by the dialog, not from the buttons themselves.
    record.Mov = d.movValue;
    record.Doc = d.docValue;
    record.PrevTotale = d.cckPrevTotale->checkState() == Qt::Checked;
    record.SetData = d.cmbSetData->currentIndex();
    record.Dal = pickedDay(d.dtpDal);
    record.Al = pickedDay(d.dtpAl);
    record.Conto_ID = d.cmbConto_ID->currentText();
    record.Fatt_Num = d.documentNumber();
    // A party whose box is locked takes no part in the print.
    if (d.parties->applies(PartyFields::Holder)) {
        record.Ana_ID = int(d.parties->holderId());
        record.Alias = d.parties->txtAlias->text();
    }
    if (d.parties->applies(PartyFields::Carrier)) {
        record.V_Ana_ID = int(d.parties->carrierId());
        record.V_Alias = d.parties->txtV_Alias->text();
    }
    return record;
}

QString DocumentsPage::stampa()
{
    TypeStampaDoc record;
    // If reading the controls fails, no print is started and the result is empty.
    if (!guarded(QStringLiteral("frmStampe_RiempiType"), [&] { record = RiempiType(); }))
        return {};
    return ModStampaDoc::StampaDocumenti(record);
}

void DocumentsPage::presetDocument(const DocumentPrintPreset& preset)
{
    guarded(QStringLiteral("MDIForm1_StampaDoc"), [&] {
        frmStampe& d = dialog_;
        // Set before the logo boxes: switching this option on runs optTipoStampaDoc_Click, which
        // sets the logo tick itself and would overwrite the values given below.
        optTipoStampaDoc[preset.outgoing ? 0 : 1]->setChecked(true);
        cckLogo->setChecked(preset.outgoing);
        cckTestoLogo->setChecked(preset.outgoing && ModGlobali::STM_TESTO_LOGO);
        d.optMov[preset.outgoing ? 0 : 1]->setChecked(true);
        // The position of the letter is the index of the option: "F" gives 2, the kind visualizza
        // also starts with. An unknown letter gives -1 and leaves the present choice.
        const qsizetype kind = kOptDocLetters.indexOf(preset.tipo);
        if (kind >= 0)
            d.optDoc[std::size_t(kind)]->setChecked(true);
        // The accounts are filled again, with 0 and 0 instead of the current year that visualizza
        // passes, before the document's account is searched among them. An account not found falls
        // back to the first entry.
        d.fillAccounts(0, 0);
        const int account = ModGenerale::TrovaItem(preset.contoId, d.cmbConto_ID, QString(), QString(), true);
        d.cmbConto_ID->setCurrentIndex(account < 0 ? 0 : account);
        d.txtFatt_Num->setText(preset.numero);
        // Both ends of the period take the document's own date, so it covers that single day.
        d.dtpDal->setValue(vb::Variant(preset.data));
        d.dtpAl->setValue(vb::Variant(preset.data));
        d.cmbSetData->setCurrentIndex(2);
    });
}
