#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace core { class PageTabs; }
namespace maintenance { struct Settings; }

// The modal dialog "Impostazioni del programma": the program's settings on
// five panels under a row of tab-like labels (Anagrafiche, Documenti,
// Articoli, Programma, File allegati). It shows the globals of ModGlobali,
// saves with "&Applica" after checking the default place and the two
// attachment folders, and asks on closing whether to save unsaved changes,
// which are then checked and saved as "&Applica" does.
//
class frmImpostazioni : public QWidget {
    Q_OBJECT
public:
    explicit frmImpostazioni(QWidget* parent = nullptr);
    ~frmImpostazioni() override;

    void VisFrAnag();
    void VisFrFatt();
    void VisFrArt();
    void VisFrPrg();
    void VisFrFile();
    void SetColoriLabel(const QString& caption);
    void SetColoriLabel2();
    void ImpostaForm();
    void Ripristina();
    // False when the settings were refused or not written (told).
    bool Salva();
    void Annulla();
    void FillComboIva();
    bool PeriodoRifiutato();
    bool ControllaComuni();
    bool ControllaDati();
    bool ControllaESalva();

    // Whether the user changed something since the last load or save.
    bool changed() const { return changed_; }

    QLabel* Label3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel* lblAnag = nullptr;
    QLabel* lblFatt = nullptr;
    QLabel* lblArt = nullptr;
    QLabel* lblPrg = nullptr;
    QLabel* lblFile = nullptr;
    QGroupBox* frAnag = nullptr;
    QGroupBox* frFatt = nullptr;
    QGroupBox* frArt = nullptr;
    QGroupBox* frPrg = nullptr;
    QGroupBox* frFile = nullptr;

    std::array<QLabel*, 4> Label2{};
    std::array<QLabel*, 4> Label1{};
    QLineEdit* txtPaese = nullptr;
    QLineEdit* txtRegione = nullptr;
    QLineEdit* txtProvincia = nullptr;
    QLineEdit* txtComune = nullptr;
    QCheckBox* cckFillProvincia = nullptr;
    QCheckBox* cckViewComuni = nullptr;
    QCheckBox* cckCtrlPIva = nullptr;
    QCheckBox* cckCtrlCodFisc = nullptr;

    std::array<QLabel*, 3> Label7{};
    QCheckBox* cckDefaultModPag = nullptr;
    QCheckBox* cckDefaultSconto = nullptr;
    QLineEdit* txtStm_Comune = nullptr;
    QCheckBox* cckDefaultLogoText = nullptr;

    QLabel* Label6 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cmbIva = nullptr;

    QCheckBox* cckNoLogin = nullptr;
    QCheckBox* cckVisScadenzario = nullptr;
    QGroupBox* frScadenzario = nullptr;
    std::array<QRadioButton*, 3> optPeriodoScadenzario{};
    QLineEdit* txtPeriodoScadenzario = nullptr;
    QCheckBox* cckSalvaImpoForm = nullptr;

    QLabel* Label5 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtDirFileOrig = nullptr;
    std::array<QPushButton*, 2> CmdTrova{};
    QLabel* Label11 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* txtDirFileAllegati = nullptr;

    QPushButton* cmdRipristina = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdOk = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildPlacesPanel();
    void buildDocumentsPanel();
    void buildArticlesPanel();
    void buildProgramPanel();
    void buildFilesPanel();
    void buildTabs();
    void connectControls();
    void Form_Load();
    bool Form_KeyUp(const class QKeyEvent* key);
    void cckVisScadenzario_Click();
    void optPeriodoScadenzario_Click(int index);
    void CmdTrova_Click(int index);
    void cmdOk_Click();
    void cmdAnnulla_Click();
    void markChanged();
    maintenance::Settings shownSettings() const;

    core::PageTabs* tabs_ = nullptr;
    bool changed_ = false;
};
