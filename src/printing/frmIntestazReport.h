#pragma once

#include "printing/letterhead.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace widgets {
class DatePicker;
class ImageList;
class Toolbar;
}

// The modal window "Cambia intestazione dei documenti": the letterhead of
// the business (company name, logo, text under the logo, three footer lines)
// with its logos, browsed, added from BMP files and deleted with the
// toolbar or Ctrl+N, Ctrl+E, Ctrl+P, Ctrl+S. "A&pplica a..." opens a panel
// that copies the letterhead as shown into chosen existing documents, after
// the user has confirmed how many will change. Closing with changes asks
// whether to save them; a save that is refused keeps the window open.
// A user who may not change data sees the letterhead and browses the logos
// only.
class frmIntestazReport : public QWidget {
    Q_OBJECT
public:
    explicit frmIntestazReport(QWidget* parent = nullptr);
    ~frmIntestazReport() override;

    void CercaIntestazione();
    // Saves the letterhead as shown; false when refused or failed.
    bool Salva();
    void TogliOpz(bool hide);
    void ImpostaCampiOpz();
    void FillComboTipoDoc();
    // False when the choices were refused with a message: the panel stays
    // open with them, to be put right.
    bool Applica();
    void VisLogo(long logoId);
    void NuovoLogo();
    void EliminaLogo();
    // "ins", "elim", "prec" or "succ".
    void ActionLogo(const QString& action);

    long logoCorrente() const { return logoId_; }
    bool modificato() const { return changed_; }
    // The letterhead as the window shows it.
    printing::Letterhead shownLetterhead() const;
    // The documents the option panel chooses.
    printing::LetterheadCopy shownCopy() const;

    QLineEdit* txtSocieta = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* txtLogo_Testo = nullptr;
    QLineEdit* txtPie_di_Pagina1 = nullptr;
    QLineEdit* txtPie_di_Pagina2 = nullptr;
    QLineEdit* txtPie_di_Pagina3 = nullptr;
    widgets::ImageList* imlToolbarIcons = nullptr;
    widgets::Toolbar* Toolbar1 = nullptr;
    QPushButton* cmdOpzioni = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QGroupBox* frOpzioni = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbConti = nullptr;
    std::array<QRadioButton*, 2> optOpzioni{};
    core::NumberBox* txtFatt_Num = nullptr;
    widgets::DatePicker* dtpData_Fatt_Dal = nullptr;
    widgets::DatePicker* dtpData_Fatt_Al = nullptr;
    QCheckBox* cckEliminato = nullptr;
    QPushButton* cmdEsegui = nullptr;
    QPushButton* cmdAnnullaOpz = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildOptionPanel();
    void connectControls();
    void Form_Load();
    bool Form_KeyDown(const class QKeyEvent* key);
    void optOpzioni_Click(int index);
    void cmdOk_Click();
    void cmdAnnulla_Click();
    void cmdEsegui_Click();
    void showLogo(const QByteArray& bytes);
    void sizeForPanel(bool open);

    long logoId_ = 0;
    bool changed_ = false;
};
