#pragma once

#include "printing/printpage.h"
#include "reports/printoptions.h"

#include <QObject>

class ArchiveChoice;
class frmStampe;

// The code-table lists of the "Archivi & Tabelle" tab (VAT rates, accounts,
// places, payment means, payment terms, products, delivery terms): the
// report option alone.
class TablesPage : public QObject, public PrintPage {
public:
    explicit TablesPage(frmStampe& dialog);

    QString family() const override { return QStringLiteral("tab"); }
    // The table chosen, the VAT rates when none is.
    void visualizza() override;
    QString stampa() override;
    // Report 6 to 12 of the archives group.
    void showReport(int report) override;

    // The record of the family "tab" from the page's controls.
    TypeStampaTab RiempiType() const;

private:
    frmStampe& dialog_;
    ArchiveChoice& choice_;
};
