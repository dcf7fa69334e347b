#pragma once

#include "printing/printpage.h"
#include "reports/printoptions.h"

#include <QObject>
#include <array>

class ArchiveChoice;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class frmStampe;

// The archive reports of the "Archivi & Tabelle" tab: the articles (by
// category, VAT rate and price), the articles with their turnover (by VAT
// rate, invoiced quantity, net and gross turnover) and the free
// descriptions. The range boxes take numbers in the Italian format; the
// report refuses, with its message, a text that is no number.
class ArchivesPage : public QObject, public PrintPage {
public:
    explicit ArchivesPage(frmStampe& dialog);

    QString family() const override { return QStringLiteral("arc"); }
    // The report of the archives group that stays chosen, the articles when
    // none is.
    void visualizza() override;
    QString stampa() override;
    // Report 0, 1 or 2 of the archives group, with its defaults.
    void showReport(int report) override;

    // The record of the family "arc" from the page's controls.
    TypeStampaArc RiempiType() const;
    // "**Tutti**" and the VAT rates of the articles.
    void FillComboIva();

    QGroupBox* frCategoriaArt = nullptr;
    std::array<QCheckBox*, 2> cckCategoriaArt{};   // "Merce", "Servizio"
    QGroupBox* frIva = nullptr;
    QComboBox* cmbIva = nullptr;
    QGroupBox* frPrezzo = nullptr;
    QLineEdit* txtPrezzoDa = nullptr;
    QLineEdit* txtPrezzoA = nullptr;
    QGroupBox* frQtaFatt = nullptr;
    QLineEdit* txtQtaFattDa = nullptr;
    QLineEdit* txtQtaFattA = nullptr;
    QGroupBox* frFatturato = nullptr;
    QLineEdit* txtFattNettoDa = nullptr;
    QLineEdit* txtFattNettoA = nullptr;
    QLineEdit* txtFattLordoDa = nullptr;
    QLineEdit* txtFattLordoA = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* rangeFrame(const QString& name, const QString& caption, int top, int height, int rowTop, QLineEdit*& from,
                          QLineEdit*& to, const QString& fromName, const QString& toName,
                          int decimals);
    bool isRangeBox(const QObject* object) const;
    void cmbIva_DropDown();
    void TabIndex(int report);

    frmStampe& dialog_;
    ArchiveChoice& choice_;
};
