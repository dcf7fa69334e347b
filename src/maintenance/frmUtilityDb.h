#pragma once

#include "maintenance/backupsettings.h"

#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace core { class PageTabs; }

// The modal dialog "Manutenzione Database": five pages under a row of
// tab-like labels (automatic backup, manual copy, clean-up, restore, other),
// one button that runs the page's operation ("&Esegui") or saves its
// settings ("&Salva"), and "&Annulla", which closes the dialog for the opener
// to unload. A settings page left, or the dialog closed, with edits not
// saved asks whether to save them first.
class frmUtilityDb : public QWidget {
    Q_OBJECT
public:
    explicit frmUtilityDb(QWidget* parent = nullptr);
    ~frmUtilityDb() override;

    // The operation "&Esegui" runs (0 to 8), and the settings page last
    // shown ("auto" or "pul"), whose settings "&Salva" saves.
    int Opzione = 0;
    QString Pannello;

    QString CreaStrPathIni();
    bool Esegui();
    bool RecuperaCopia(QString& path);
    bool CompattaDb();
    bool CreaTabAliquote();
    bool CreaArt100();
    bool CreaConto001();
    bool CreaTabModPag();
    bool CreaTabMezzPag();
    void VisFrBckAuto();
    void VisFrBckManu();
    void VisFrPulBck();
    void VisFrRecBck();
    void VisFrAltro();
    void SetColoriLabel(const QString& caption);
    void SetColoriLabel2();
    maintenance::AutomaticBackupSaved CreaCopiaAuto(const QString& folder);
    bool CreaCopiaManu(const QString& folder);
    void FillCmbFileName();
    void FillLstFileName();
    bool SalvaPulBck();

    QGroupBox* frDb = nullptr;
    QLabel* lblBckAuto = nullptr;
    QLabel* lblBckManu = nullptr;
    QLabel* lblPulBck = nullptr;
    QLabel* lblRecBck = nullptr;
    QLabel* lblAltro = nullptr;
    QGroupBox* frBckAuto = nullptr;
    QGroupBox* frBckManu = nullptr;
    QGroupBox* frPulBck = nullptr;
    QGroupBox* frRecBck = nullptr;
    QGroupBox* frAltro = nullptr;

    QCheckBox* cckBckAuto = nullptr;
    QGroupBox* frNumeroBck = nullptr;
    std::array<QLabel*, 3> Label1{};
    QLineEdit* txtDirBckAuto = nullptr;
    std::array<QPushButton*, 3> CmdTrova{};
    std::array<QRadioButton*, 2> optNumeroBck{};
    QGroupBox* frQuandoBck = nullptr;
    std::array<QRadioButton*, 2> optQuandoBck{};
    QCheckBox* cckCreaOra = nullptr;

    std::array<QRadioButton*, 9> optUtilityDb{};
    QLineEdit* txtDirBackup = nullptr;
    QComboBox* cmbFileName = nullptr;

    QCheckBox* cckPulBck = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtNbck = nullptr;
    QLabel* Label4 = nullptr;

    QLabel* Label2 = nullptr;
    QLineEdit* txtDirRecuperaBackup = nullptr;
    // Each row of lstFileName keeps the name of the file it stands for.
    static constexpr int CopyFileRole = Qt::UserRole;
    QListWidget* lstFileName = nullptr;

    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(class QCloseEvent* event) override;

private:
    void buildControls();
    void buildAutomaticPage();
    void buildManualPage();
    void buildCleanUpPage();
    void buildRestorePage();
    void buildOtherPage();
    void buildTabs();
    void connectControls();
    void Form_Load();
    bool Form_KeyUp(const class QKeyEvent* key);
    void cmdOk_Click();
    void cmdAnnulla_Click();
    void optUtilityDb_Click(int index);
    void cckBckAuto_Click();
    void cckPulBck_Click();
    void CmdTrova_Click(int index);
    void showPage(QLabel* label, const QString& caption, bool enabled);
    void selectPage(QWidget* page, void (frmUtilityDb::*show)());
    bool leavePage();
    bool editsNotSaved() const;
    void dropEdits();
    bool saveAutomaticPage();
    bool saveCleanUpPage();
    maintenance::AutomaticBackup shownAutomatic() const;
    void showAutomatic(const maintenance::AutomaticBackup& settings);
    void showNewestCopy();
    bool runOption();
    bool runMaintenance(const QString& routine, bool (*operation)());
    QLineEdit* folderBoxOf(int index) const;

    core::PageTabs* tabs_ = nullptr;
    // What the settings pages showed when they were last shown or saved: a
    // page that holds anything else has edits not saved.
    maintenance::AutomaticBackup automaticStored_;
    bool cleanUpStored_ = false;
    QString countStored_;
};
