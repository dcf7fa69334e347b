#pragma once

#include "core/datachanges.h"
#include "core/vatsummary.h"
#include "core/vatsummarywindow.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace widgets {
class DatePicker;
class FlexGrid;
}

struct TypeStampaRiep;

// The VAT summary: the invoices and credit notes of one month, outgoing and
// incoming, with their signed totals, or the twelve months of one year with
// the VAT due, the VAT credit, the credit carried and the amount to pay. The
// filters above the grid reload the view shown at once. It follows every
// operation on documents, keeping its filters and the document selected.
class frmRiepilogoIVA : public QWidget, public VatSummaryWindow, public core::HeldData {
public:
    explicit frmRiepilogoIVA(QWidget* parent = nullptr);
    ~frmRiepilogoIVA() override;

    void CaricaDatiMese() override;
    void CaricaDatiAnno() override;
    bool vistaMese() const override { return vista_ == QLatin1String("m"); }
    void VisualizzaAnno() override;
    void Invio() override;

    // HeldData: the summary holds no edits of its own.
    bool holds(const core::DataChange& change) const override;
    void reload(const core::DataChange& change) override;

    void CaricaIntestazioneMese();
    void CaricaIntestazioneAnno();
    void ScaricaDati();
    void CreaControlliTotale(int count);
    void SetHeightRow();

    // The print options of the summary shown, as the controls set them.
    TypeStampaRiep opzioniStampa() const;
    void Stampa();

    // The documents of the month shown, one per grid row from row 1.
    const std::vector<core::vatsummary::MonthRow>& righeMese() const { return monthRows_; }

    QGroupBox* Frame1 = nullptr;
    widgets::DatePicker* dtp = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cmbConto_ID = nullptr;
    QList<QRadioButton*> optVisualizza;   // 0 "Mese", 1 "Anno"
    QGroupBox* Frame2 = nullptr;
    QList<QCheckBox*> cckMov;             // 0 "Uscite", 1 "Entrate"
    QCheckBox* cckAliq = nullptr;
    QPushButton* cmdStampa = nullptr;
    widgets::FlexGrid* fxg = nullptr;
    QList<QLineEdit*> txtTot;             // the totals boxes, 0 under the last column
    QLabel* Label1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectEvents();
    void Form_Activate();
    // The accounts listed afresh, with account chosen when listed, the first
    // account otherwise; nothing reloaded.
    void listAccounts(const QString& account);
    void reloadShown();
    core::vatsummary::Filter filter() const;
    void movementClicked(int index);
    void viewChosen(int index);
    void ApriMenu(int button, int x, int y);
    void selectRow(int row);

    QString vista_ = QStringLiteral("m");
    std::vector<core::vatsummary::MonthRow> monthRows_;
    bool quiet_ = false;   // filters set by the window itself reload nothing
};
