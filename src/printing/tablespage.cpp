/*
 * Prints the code tables, reports 6 and up of the archives group, with no criteria besides the
 * report option, which the page reads from the shared ArchiveChoice.
 */
#include "printing/tablespage.h"

#include "core/errorreport.h"
#include "printing/archivechoice.h"
#include "printing/frmStampe.h"
#include "printing/pagelayout.h"
#include "reports/printjobs.h"

#include <QGroupBox>
#include <QPushButton>

using core::guarded;

TablesPage::TablesPage(frmStampe& dialog) : QObject(&dialog), dialog_(dialog), choice_(*dialog.archiveChoice) {}

void TablesPage::visualizza()
{
    const int chosen = choice_.selected();
    // A table already chosen is kept, so 8 stays 8, while a registry report such as 3 falls back
    // to 6.
    choice_.select(chosen >= 6 ? chosen : 6);
}

// The layout is the same for every table, so the number is not used; RiempiType takes it from
// choice_.
void TablesPage::showReport(int report)
{
    guarded(QStringLiteral("frmStampe_VisualizzaTabelle"), [&] {
        (void)report;
        frmStampe& d = dialog_;
        d.setFamily(family());
        d.SvuotaForm();
        choice_.frTipoStampaArc->show();
        printing::placeFrame(choice_.frTipoStampaArc, 600, 165);
        QList<QWidget*> order = choice_.tabStops(ArchiveChoice::Count - 1);
        order << d.cmdStampa << d.cmdAnnulla;
        printing::chainTabOrder(order);
    });
}

TypeStampaTab TablesPage::RiempiType() const
{
    TypeStampaTab record;
    record.Modalita = choice_.selected();
    return record;
}

QString TablesPage::stampa()
{
    TypeStampaTab record;
    // If the record cannot be filled, the empty path reports that nothing was printed.
    if (!guarded(QStringLiteral("frmStampe_RiempiType"), [&] { record = RiempiType(); }))
        return {};
    return ModStampaTab::StampaTabelle(record);
}
