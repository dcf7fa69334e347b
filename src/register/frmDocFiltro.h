#pragma once

#include "core/altkeys.h"
#include "core/filterdialog.h"
#include "core/numberboxes.h"
#include "core/parties.h"
#include "core/pickprotocol.h"
#include "register/registerquery.h"

#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
namespace widgets {
class DatePicker;
}

// The document filter: the kept dialog, loaded hidden with the main window,
// in which the user chooses which documents the register lists. A compact
// view (directions, type, account, number) and an advanced one with four
// sections (Documento, Pagamenti, DDT, Anomalie). The last filter applied
// is kept and put back each time the dialog is activated.
class frmDocFiltro : public QWidget, public FilterDialog, public PickTaker {
    Q_OBJECT
public:
    explicit frmDocFiltro(QWidget* parent = nullptr);
    ~frmDocFiltro() override;

    // The kept settings (ImpostazioniFiltroDoc).
    struct Impostazioni {
        bool Entrata = false;
        bool Uscita = true;
        QString Tipo;
        QString Conto_ID;
        QString Fatt_Num;
        long Ana_ID = 0;
        QString Alias;   // the holder's code as typed (an unknown code keeps no id)
        std::optional<vb::Date> Data_Fatt_Dal, Data_Fatt_Al;
        int StatoDoc = 0;
        std::optional<vb::Date> Data_Pagamento_Dal, Data_Pagamento_Al;
        long ModPagID = 0;
        int StatoPag = 0;
        std::optional<vb::Date> D_Data_Trasporto_Dal, D_Data_Trasporto_Al, D_Data_Ritiro_Dal, D_Data_Ritiro_Al;
        long V_Ana_ID = 0;
        long D_Ana_ID = 0;
        QString V_Alias, D_Alias;   // the carrier's and the recipient's codes
        bool CercaAnomalie = false;
        std::array<bool, registro::NumeroAnomalie> Anomalie{};
        bool FiltroAttivo = false;
    };
    const Impostazioni& impostazioni() const { return impostazioni_; }
    bool eventiAbilitati() const { return eventiAbilitati_; }

    // The criteria as the controls hold them.
    registro::CriteriDocumenti criteri() const;

    // FilterDialog
    void CancellaImpostazioni() override;
    void RipristinaImpostazioni() override;
    void SalvaImpostazioni() override;
    QString CreaStringaFiltro() override;
    QString CreaStringaLabel() override;
    core::BoundQuery CreaQueryFiltro() override;
    void AttivaFiltro() override;
    void Rimpicciolisci(bool compatta) override;
    void VisLsvwAnom() override;
    void preimpostaDocumenti(const PresetDocumenti& preset) override;
    bool rinominaConto(const QString& prima, const QString& dopo) override;

    void VisLsvwDoc();
    void VisLsvwPag();
    void VisLsvwBolle();
    void SetColoriLabel(const QString& caption);
    void SetColoriLabel2();
    bool compatta() const { return compatta_; }

    // PickTaker: a party or payment terms picked from their lists.
    void InserisciAnag(long anaId) override;
    void InserisciModPag(long modPagId) override;

    QCheckBox* cckEntrata = nullptr;
    QCheckBox* cckUscita = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbConto_ID = nullptr;
    QLineEdit* txtFatt_Num = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdAvanzate = nullptr;
    QPushButton* cmdOkAvanz = nullptr;
    QPushButton* cmdAnnullaAvanz = nullptr;
    QGroupBox* frAvanzate = nullptr;
    QLabel* lblDocumento = nullptr;
    QLabel* lblPagamenti = nullptr;
    QLabel* lblBolle = nullptr;
    QLabel* lblAnomalie = nullptr;
    QGroupBox* frDocumento = nullptr;
    QGroupBox* frPagamenti = nullptr;
    QGroupBox* frBolle = nullptr;
    QGroupBox* frAnomalie = nullptr;
    std::array<QPushButton*, 3> CmdCercaAnag{};
    QPlainTextEdit* txtCliente = nullptr;
    QLineEdit* txtAlias = nullptr;
    core::NumberBox* txtAna_ID = nullptr;
    QComboBox* cmbStatoDoc = nullptr;
    widgets::DatePicker* dtpData_Fatt_Dal = nullptr;
    widgets::DatePicker* dtpData_Fatt_Al = nullptr;
    QLineEdit* txtModPagID = nullptr;
    QLineEdit* txtModPag = nullptr;
    QPushButton* CmdCercaModPag = nullptr;
    QComboBox* cmbStatoPag = nullptr;
    widgets::DatePicker* dtpData_Pagamento_Dal = nullptr;
    widgets::DatePicker* dtpData_Pagamento_Al = nullptr;
    QPlainTextEdit* txtDestinatario = nullptr;
    QLineEdit* txtD_Alias = nullptr;
    core::NumberBox* txtD_Ana_ID = nullptr;
    QPlainTextEdit* txtVettore = nullptr;
    QLineEdit* txtV_Alias = nullptr;
    core::NumberBox* txtV_Ana_ID = nullptr;
    widgets::DatePicker* dtpD_Data_Trasporto_Dal = nullptr;
    widgets::DatePicker* dtpD_Data_Trasporto_Al = nullptr;
    widgets::DatePicker* dtpD_Data_Ritiro_Dal = nullptr;
    widgets::DatePicker* dtpD_Data_Ritiro_Al = nullptr;
    QCheckBox* cckSelezTutti = nullptr;
    QCheckBox* cckCercaAnomalie = nullptr;
    QListWidget* lstAnomalie = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One party group: its code box, hidden id box, caption and record.
    struct Gruppo {
        QString kind;
        QLineEdit* alias;
        core::NumberBox* id;   // the party's id, kept by the window
        QPlainTextEdit* caption;
        long tipoIndirizzo;
        documents::TypeAnag record;
    };

    void buildControls();
    void connectAltKeys();
    void Form_LostFocus();
    void Form_Load();
    void attivata();
    void cckEntrata_Click();
    void cckUscita_Click();
    void lstAnomalie_ItemCheck(QListWidgetItem* item);
    void cckSelezTutti_Click();
    void aliasCambiato(Gruppo& gruppo);
    void idCambiato(Gruppo& gruppo);
    void txtModPagID_Change();
    void cercaAnag(int index);
    QString categoriaIntestatario() const;
    Gruppo& gruppo(const QString& kind);
    void mostraSezione(QGroupBox* frame, QLabel* label);
    QList<widgets::DatePicker*> pickers() const;
    QList<widgets::DatePicker*> pickersBolle() const;
    // The payment-terms id as typed: a number, none for an empty box, or a
    // refusal for any other text.
    std::optional<long> modPagId(bool& valido) const;
    QString routine(const char* member) const;

    Impostazioni impostazioni_;
    bool eventiAbilitati_ = true;
    bool compatta_ = true;
    bool rifiuto_ = false;
    std::array<Gruppo, 3> gruppi_;
    core::AltKeys altKeys_;
};
