#pragma once

#include "printing/printpage.h"
#include "reports/printoptions.h"

#include <QObject>

class CodeField;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class frmStampe;

namespace core { class NumberBox; }

namespace widgets { class DatePicker; }

// The "Pagamenti" page of the print dialog: the criteria of the payments
// report. Over the dialog's shared frames (direction and the kinds invoice
// and receipt, document period, account and number, holder) it adds the
// due-date period with the instalment type, the payment-date period with the
// payment state, and the payment means.
class PaymentsPage : public QObject, public PrintPage {
public:
    explicit PaymentsPage(frmStampe& dialog);

    QString family() const override { return QStringLiteral("pag"); }
    void visualizza() override;
    QString stampa() override;
    void presetPayments(const PaymentPrintPreset& preset) override;
    // A means picked in the means list.
    void InserisciMezPag(long id) override;

    // The record of the family "pag" from the page's controls.
    TypeStampaPag RiempiType() const;
    // "**Tutti**" and the instalment types.
    void FillTipoScad();
    void cckDataScad_Click();
    void cckDataPag_Click();

    QGroupBox* frPeriodoScad = nullptr;
    QCheckBox* cckDataScad = nullptr;
    QComboBox* cmbSetDataScad = nullptr;
    widgets::DatePicker* dtpScadDal = nullptr;
    widgets::DatePicker* dtpScadAl = nullptr;
    QComboBox* cmbTipoScad = nullptr;
    QGroupBox* frPeriodoPag = nullptr;
    QCheckBox* cckDataPag = nullptr;
    QComboBox* cmbSetDataPag = nullptr;
    widgets::DatePicker* dtpPagDal = nullptr;
    widgets::DatePicker* dtpPagAl = nullptr;
    QComboBox* cmbStatoPag = nullptr;
    QGroupBox* frMezPag = nullptr;
    core::NumberBox* txtMezPag_ID = nullptr;
    QLineEdit* txtMezPag_Descrizione = nullptr;
    QPushButton* cmdCercaMezPag = nullptr;

private:
    struct PeriodRow {
        QCheckBox* used;
        QComboBox* kind;
        widgets::DatePicker* from;
        widgets::DatePicker* to;
    };
    QGroupBox* periodFrame(const QString& name, int top, int height, const QString& caption, PeriodRow& row,
                           const QString& suffix);
    void usedChanged(const PeriodRow& row);
    void resetRow(const PeriodRow& row);
    void presetPeriod(QComboBox* kind, widgets::DatePicker* from, widgets::DatePicker* to, const PeriodPreset& period);
    void TabIndexPagamenti();

    frmStampe& dialog_;
    PeriodRow scad_{};
    PeriodRow pag_{};
    CodeField* means_ = nullptr;
};
