#pragma once

#include "printing/printpage.h"
#include "reports/printoptions.h"

#include <QObject>
#include <array>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class frmStampe;

// The "Clienti & Fornitori" page of the print dialog: five reports per
// holder ("Elenco", "Lista documenti", "Fatture/Ric. fiscali",
// "Preventivi/Ordini", "Elenco clienti/fornitori"), narrowed by direction,
// document kinds, account, period and holder over the dialog's shared frames.
class ClientsPage : public QObject, public PrintPage {
public:
    explicit ClientsPage(frmStampe& dialog);

    QString family() const override { return QStringLiteral("cli"); }
    void visualizza() override;
    QString stampa() override;
    void directionChanged(int index) override;

    // The record of the family "cli" from the page's controls.
    TypeStampaClienti RiempiType() const;
    void optTipoStampaCli_Click(int index);
    // The report chosen, -1 when none is.
    int report() const;

    QGroupBox* frTipoStampaCli = nullptr;
    std::array<QRadioButton*, 5> optTipoStampaCli{};
    QCheckBox* cckDettIva = nullptr;

private:
    // The kind boxes ticked and usable for a report that takes two kinds:
    // first and second ticked and enabled, the other four unticked and off.
    void onlyKinds(int first, int second);
    // Incoming documents are never quotes or orders; one kind stays ticked.
    void incomingKinds();
    void TabIndexClienti();

    frmStampe& dialog_;
};
