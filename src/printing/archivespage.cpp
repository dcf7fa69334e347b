/*
 * Offers the filters of the three archive reports and turns them into the record that is printed.
 * visualizza goes through the shared option group, whose handler comes back to showReport; that
 * lays out the frames of the report, resets their contents and chains the tab order. While the
 * user types, eventFilter rewrites each range box as the focus leaves it. stampa then refuses bad
 * bounds, has RiempiType collect the fields of the chosen report and passes the record to the
 * print job. The chosen report is read from the option group, not kept here.
 */
#include "printing/archivespage.h"

#include "core/controls.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/italiannumbers.h"
#include "core/numberboxes.h"
#include "core/numberkeys.h"
#include "core/query.h"
#include "platform/vb/format.h"
#include "printing/archivechoice.h"
#include "printing/frmStampe.h"
#include "printing/pagelayout.h"
#include "reports/printjobs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using core::guarded;
using core::make;

namespace {

// A combo whose list is refilled each time it is opened.
class RefreshingCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Left empty, the list opens as it stands.
    std::function<void()> beforePopup;

    void showPopup() override
    {
        // The refill comes before the base call, so the popup opens on the new rows.
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// A bound of a range, with the decimals of its figures: an amount's two, a
// quantity's four; blank for no bound.
core::NumberRule rangeRule(const QString& name, int decimals)
{
    return core::NumberRule::decimal(name, -core::HighestFigure, core::HighestFigure, decimals);
}

} // namespace

// The dialog's archiveChoice must exist before this page is built, because choice_ is bound to it
// here.
ArchivesPage::ArchivesPage(frmStampe& dialog) : QObject(&dialog), dialog_(dialog), choice_(*dialog.archiveChoice)
{
    frCategoriaArt = make<QGroupBox>(&dialog, QStringLiteral("frCategoriaArt"), {}, 265, 2990, 6180, 500);
    core::label(frCategoriaArt, QStringLiteral("Label14"), QStringLiteral("Categorie di appartenenza:"), 120, 180);
    cckCategoriaArt[0] = core::checkBox(frCategoriaArt, QStringLiteral("cckCategoriaArt"), QStringLiteral("Merce"), 2400, 150, 1200);
    cckCategoriaArt[1] = core::checkBox(frCategoriaArt, QStringLiteral("cckCategoriaArt"), QStringLiteral("Servizio"), 3700, 150, 1300);

    frIva = make<QGroupBox>(&dialog, QStringLiteral("frIva"), {}, 265, 3540, 6180, 500);
    core::label(frIva, QStringLiteral("Label15"), QStringLiteral("Iva:"), 120, 180);
    auto* iva = make<RefreshingCombo>(frIva, QStringLiteral("cmbIva"), {}, 2400, 120, 1200, 315);
    iva->beforePopup = [this] { cmbIva_DropDown(); };
    // The member is a plain QComboBox pointer; showPopup is virtual, so the refill still runs
    // through it.
    cmbIva = iva;
    core::label(frIva, QStringLiteral("Label16"), QStringLiteral("%"), 3650, 180);

    // rangeFrame stores the two boxes it makes in the members passed by reference.
    frPrezzo = rangeFrame(QStringLiteral("frPrezzo"), QStringLiteral("Prezzo:"), 4090, 500, 120, txtPrezzoDa, txtPrezzoA,
                          QStringLiteral("txtPrezzoDa"), QStringLiteral("txtPrezzoA"), 2);
    frQtaFatt = rangeFrame(QStringLiteral("frQtaFatt"), QStringLiteral("Quantità fatturata:"), 4640, 500, 120, txtQtaFattDa,
                           txtQtaFattA, QStringLiteral("txtQtaFattDa"), QStringLiteral("txtQtaFattA"), core::QuantityDecimals);
    // The row starts at 420 instead of 120 to leave room for the heading, and the height of 1000
    // also holds the "Lordo" row built by hand at 720, since rangeFrame makes a single row.
    frFatturato = rangeFrame(QStringLiteral("frFatturato"), QStringLiteral("Netto:"), 5190, 1000, 420, txtFattNettoDa,
                             txtFattNettoA, QStringLiteral("txtFattNettoDa"), QStringLiteral("txtFattNettoA"), 2);
    core::heading(frFatturato, QStringLiteral("Label17"), QStringLiteral("Fatturato"), 120, 120);
    QLineEdit* lordoDa = nullptr;
    QLineEdit* lordoA = nullptr;
    core::label(frFatturato, QStringLiteral("lblLordo"), QStringLiteral("Lordo:"), 1200, 780);
    core::label(frFatturato, QStringLiteral("lblLordoDa"), QStringLiteral("da"), 2100, 780);
    lordoDa = core::numberBox(frFatturato, QStringLiteral("txtFattLordoDa"), rangeRule(QStringLiteral("Lordo: da"), 2),
                              2400, 720, 1500);
    core::label(frFatturato, QStringLiteral("lblLordoA"), QStringLiteral("a"), 4050, 780);
    lordoA = core::numberBox(frFatturato, QStringLiteral("txtFattLordoA"), rangeRule(QStringLiteral("Lordo: a"), 2), 4300,
                             720, 1500);
    txtFattLordoDa = lordoDa;
    txtFattLordoA = lordoA;
    // This has to come after all eight boxes are made, as each pointer is used here. The filter
    // installed is what gives them their focus handling.
    for (QLineEdit* box : {txtPrezzoDa, txtPrezzoA, txtQtaFattDa, txtQtaFattA, txtFattNettoDa, txtFattNettoA, txtFattLordoDa,
                           txtFattLordoA}) {
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
    }
}

QGroupBox* ArchivesPage::rangeFrame(const QString& name, const QString& caption, int top, int height, int rowTop,
                                    QLineEdit*& from, QLineEdit*& to, const QString& fromName, const QString& toName,
                                    int decimals)
{
    QGroupBox* frame = make<QGroupBox>(&dialog_, name, {}, 265, top, 6180, height);
    // The turnover frame has its heading above and "Netto:" indented.
    const int captionLeft = rowTop > 120 ? 1200 : 120;
    // Labels sit 60 lower than the boxes of their row: a row at 120 has its labels at 180, the
    // turnover row at 420 has them at 480.
    core::label(frame, QStringLiteral("lbl") + name + QStringLiteral("Caption"), caption, captionLeft, rowTop + 60);
    core::label(frame, QStringLiteral("lbl") + name + QStringLiteral("Da"), QStringLiteral("da"), 2100, rowTop + 60);
    from = core::numberBox(frame, fromName, rangeRule(caption + QStringLiteral(" da"), decimals), 2400, rowTop, 1500);
    core::label(frame, QStringLiteral("lbl") + name + QStringLiteral("A"), QStringLiteral("a"), 4050, rowTop + 60);
    to = core::numberBox(frame, toName, rangeRule(caption + QStringLiteral(" a"), decimals), 4300, rowTop, 1500);
    return frame;
}

bool ArchivesPage::isRangeBox(const QObject* object) const
{
    for (const QLineEdit* box : {txtPrezzoDa, txtPrezzoA, txtQtaFattDa, txtQtaFattA, txtFattNettoDa, txtFattNettoA,
                                 txtFattLordoDa, txtFattLordoA})
        if (object == box)
            return true;
    return false;
}

void ArchivesPage::visualizza()
{
    const int chosen = choice_.selected();
    // select runs the option's handler even when the option is already checked, so the page is
    // laid out afresh each time.
    choice_.select(chosen >= 0 ? chosen : 0);
}

void ArchivesPage::showReport(int report)
{
    static const char* const routines[] = {"frmStampe_VisualizzaArchiviArt", "frmStampe_VisualizzaArchiviArtFatt",
                                           "frmStampe_VisualizzaArchiviDescr"};
    // routines has three entries; this check keeps the index below inside it.
    if (report < 0 || report > 2)
        return;
    guarded(QLatin1String(routines[report]), [&] {
        frmStampe& d = dialog_;
        d.setFamily(family());
        d.SvuotaForm();
        choice_.frTipoStampaArc->show();
        printing::placeFrame(choice_.frTipoStampaArc, 600, 165);
        QList<QGroupBox*> shown;
        if (report == 0)
            shown = {frCategoriaArt, frIva, frPrezzo};
        else if (report == 1)
            shown = {frIva, frQtaFatt, frFatturato};
        // Each frame hangs below the one shown before it, so the report's frames follow one
        // another without a gap for those it does not use. Report 2 leaves the list empty and
        // shows the option group alone.
        const QWidget* above = choice_.frTipoStampaArc;
        for (QGroupBox* frame : shown) {
            frame->show();
            printing::placeBelow(frame, above, printing::leftOf(choice_.frTipoStampaArc) + 100);
            above = frame;
        }
        // The filters start wide open: both categories ticked and no bounds. Bounds typed earlier
        // for the same report are lost.
        if (report == 0) {
            for (QCheckBox* box : cckCategoriaArt)
                box->setChecked(true);
            txtPrezzoDa->clear();
            txtPrezzoA->clear();
        } else if (report == 1) {
            for (QLineEdit* box : {txtQtaFattDa, txtQtaFattA, txtFattNettoDa, txtFattNettoA, txtFattLordoDa, txtFattLordoA})
                box->clear();
        }
        if (report != 2) {
            // Refilling does not leave the first entry current, so index 0, the entry for all
            // rates, is chosen afterwards.
            FillComboIva();
            cmbIva->setCurrentIndex(0);
        }
        TabIndex(report);
    });
}

void ArchivesPage::FillComboIva()
{
    guarded(QStringLiteral("frmStampe_FillComboIva"), [&] {
        // The query runs before the list is cleared: if it throws, the old entries stay.
        ado::Recordset rs = core::queryBound(QStringLiteral("SELECT DISTINCT IVA FROM ARTICOLI WHERE IVA IS NOT NULL ORDER BY IVA"), {});
        cmbIva->clear();
        for (; !rs.eof(); rs.moveNext())
            cmbIva->addItem(vb::Format(rs.fields(0).value()));
        // Put in front last, so it is at index 0 even when no article has a rate. The first rate
        // added had become current and moves to index 1 here, which is why callers set the index
        // themselves.
        cmbIva->insertItem(0, kTutti);
    });
}

void ArchivesPage::cmbIva_DropDown()
{
    guarded(QStringLiteral("frmStampe_cmbIva_DropDown"), [&] {
        // The rate chosen stays chosen, wherever a new rate puts it.
        const QString kept = cmbIva->currentText();
        FillComboIva();
        // findText gives -1 for a rate that is gone from the articles; max turns that into 0, the
        // entry for all rates.
        cmbIva->setCurrentIndex(std::max(0, int(cmbIva->findText(kept))));
    });
}

void ArchivesPage::TabIndex(int report)
{
    frmStampe& d = dialog_;
    // Options 0 to 5 are the "Archivi" half of the group; the "Tabelle" options are left out of
    // this chain.
    QList<QWidget*> order = choice_.tabStops(5);
    if (report == 0)
        order << cckCategoriaArt[0] << cckCategoriaArt[1] << cmbIva << txtPrezzoDa << txtPrezzoA;
    else if (report == 1)
        order << cmbIva << txtQtaFattDa << txtQtaFattA << txtFattNettoDa << txtFattNettoA << txtFattLordoDa << txtFattLordoA;
    order << d.cmdStampa << d.cmdAnnulla;
    printing::chainTabOrder(order);
}

bool ArchivesPage::eventFilter(QObject* watched, QEvent* event)
{
    // The cast below is valid only because this test lets through nothing but the eight line
    // edits.
    if (!isRangeBox(watched))
        return QObject::eventFilter(watched, event);
    auto* box = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Selecting the whole text lets the user type over the old bound at once.
        ModGenerale::SelectText(box);
        ModGenerale::AttivaTextBox(&dialog_, box->objectName(), true);
        break;
    case QEvent::FocusOut:
        guarded(QStringLiteral("frmStampe_%1_LostFocus").arg(box->objectName()), [&] {
            ModGenerale::AttivaTextBox(&dialog_, box->objectName(), false);
            // A number its rule takes is shown as it is read, "1.234,50",
            // a quantity with the decimals it has; any other text stays as
            // typed for the print to refuse.
            const core::NumberBox* number = core::asNumberBox(box);
            // exactValue is empty for text the rule does not take. The decimals of the rule tell
            // the kinds apart: two for a price or turnover, otherwise a quantity.
            if (const std::optional<vb::Currency> exact = number->exactValue())
                box->setText(number->rule().decimals == 2 ? core::typedAmountText(*exact) : core::quantityText(*exact));
        });
        break;
    default:
        break;
    }
    // The base filter returns false, so the box still receives the focus event and does its own
    // work.
    return QObject::eventFilter(watched, event);
}

TypeStampaArc ArchivesPage::RiempiType() const
{
    TypeStampaArc record;
    // The report of the archives group as it stands on this page.
    record.Modalita = choice_.selected();
    // The entry for all rates becomes an empty text in the record.
    const QString iva = cmbIva->currentText() == kTutti ? QString() : cmbIva->currentText();
    // Only the fields of the chosen report are filled. The others keep the record's initial
    // values, so text left in the boxes of another report does not reach the print. Report 2 has
    // no filters and passes its number alone.
    switch (record.Modalita) {
    case 0:
        record.Merce = printing::ticked(cckCategoriaArt[0]);
        record.Servizio = printing::ticked(cckCategoriaArt[1]);
        record.Iva = iva;
        record.PrezzoDa = txtPrezzoDa->text();
        record.PrezzoA = txtPrezzoA->text();
        break;
    case 1:
        record.Iva = iva;
        record.QtaFattDa = txtQtaFattDa->text();
        record.QtaFattA = txtQtaFattA->text();
        record.FattNettoDa = txtFattNettoDa->text();
        record.FattNettoA = txtFattNettoA->text();
        record.FattLordoDa = txtFattLordoDa->text();
        record.FattLordoA = txtFattLordoA->text();
        break;
    default:
        break;
    }
    return record;
}

QString ArchivesPage::stampa()
{
    // A bound of the report chosen that its box refuses is kept as typed and
    // stops the print.
    const int report = choice_.selected();
    // Only the boxes of the chosen report are checked: a wrong quantity left behind in report 1
    // does not stop the price list of report 0. A refusal returns an empty text before a record is
    // built.
    if ((report == 0 && core::refuseNumbers({txtPrezzoDa, txtPrezzoA}))
        || (report == 1
            && core::refuseNumbers({txtQtaFattDa, txtQtaFattA, txtFattNettoDa, txtFattNettoA, txtFattLordoDa, txtFattLordoA})))
        return {};
    TypeStampaArc record;
    // The record is filled inside guarded; when that fails, the job is not started with a
    // half-filled record.
    if (!guarded(QStringLiteral("frmStampe_RiempiType"), [&] { record = RiempiType(); }))
        return {};
    return ModStampaArc::StampaArchivi(record);
}
