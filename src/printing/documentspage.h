#pragma once

#include "printing/printpage.h"
#include "reports/printoptions.h"

#include <QObject>
#include <array>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class frmStampe;

// The "Documenti" page of the print dialog: the documents themselves or
// their register list, with logo and letterhead text, over the dialog's
// shared frames of direction and kind, period, number and account, holder
// and carrier.
class DocumentsPage : public QObject, public PrintPage {
public:
    explicit DocumentsPage(frmStampe& dialog);

    QString family() const override { return QStringLiteral("doc"); }
    void visualizza() override;
    QString stampa() override;
    void presetDocument(const DocumentPrintPreset& preset) override;

    // The record of the family "doc" from the page's controls.
    TypeStampaDoc RiempiType() const;
    // The direction chosen: incoming documents are only listed.
    void directionChanged(int index) override;
    void optTipoStampaDoc_Click(int index);

    QGroupBox* frTipoStampaDoc = nullptr;
    std::array<QRadioButton*, 2> optTipoStampaDoc{};
    QCheckBox* cckLogo = nullptr;
    QCheckBox* cckTestoLogo = nullptr;

private:
    void TabIndexDocumenti();

    frmStampe& dialog_;
};
