#pragma once

#include "core/filterdialog.h"
#include "core/parties.h"
#include "core/paymentslist.h"
#include "core/pickprotocol.h"
#include "payments/paymentfilter.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace widgets {
class DatePicker;
}

// The payment filter, kept hidden by the main window from its load to its
// closing: the user chooses movement, document type, party, account, number,
// the three date rows, means of payment and payment state; "Applica" keeps
// the choices and opens the payments list on them, "Chiudi" (and the close
// box) only hides it. Each activation puts the kept filter back.
class frmPagFiltro : public QWidget, public FilterDialog, public PickTaker {
    Q_OBJECT
public:
    explicit frmPagFiltro(QWidget* parent = nullptr);
    ~frmPagFiltro() override;

    void CancellaImpostazioni() override;
    void RipristinaImpostazioni() override;
    void SalvaImpostazioni() override;
    QString CreaStringaFiltro() override;
    QString CreaStringaLabel() override;
    void AttivaFiltro() override;
    core::BoundQuery CreaQueryFiltro() override;
    void preimpostaPagamenti(const PresetPagamenti& preset) override;
    CriteriPagamenti criteriPagamenti() const override;
    bool rinominaConto(const QString& prima, const QString& dopo) override;

    void InserisciAnag(long anaId) override;
    void InserisciMezPag(long mezId) override;

    // The controls read into the filter's record, and the record written
    // into them.
    payments::FiltroPag filtroCorrente() const;
    void mostraFiltro(const payments::FiltroPag& filtro);
    const payments::FiltroPag& FiltroSalvato() const { return salvato_; }

    QList<QRadioButton*> optMovimento;
    QList<QRadioButton*> optTipoDoc;
    QList<QRadioButton*> optStatoPag;
    QCheckBox* cckTuttiClienti = nullptr;
    QLineEdit* txtAlias = nullptr;
    QPlainTextEdit* txtCliente = nullptr;
    QPushButton* CmdCercaAnag = nullptr;
    QCheckBox* cckTuttiContoDoc = nullptr;
    QComboBox* cmbConto_ID = nullptr;
    QCheckBox* cckTuttiNumDoc = nullptr;
    QLineEdit* txtFatt_Num = nullptr;
    QCheckBox* cckTuttiDataDoc = nullptr;
    QComboBox* cmbSetDataDoc = nullptr;
    widgets::DatePicker* dtpDataDocDal = nullptr;
    widgets::DatePicker* dtpDataDocAl = nullptr;
    QCheckBox* cckTuttiDataScad = nullptr;
    QComboBox* cmbSetDataScad = nullptr;
    widgets::DatePicker* dtpDataScadDal = nullptr;
    widgets::DatePicker* dtpDataScadAl = nullptr;
    QCheckBox* cckTuttiDataPag = nullptr;
    QComboBox* cmbSetDataPag = nullptr;
    widgets::DatePicker* dtpDataPagDal = nullptr;
    widgets::DatePicker* dtpDataPagAl = nullptr;
    QCheckBox* cckTuttiMezPag = nullptr;
    QLineEdit* txtMezPagID = nullptr;
    QPlainTextEdit* txtMezPag = nullptr;
    QPushButton* CmdCercaMezPag = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdAnnulla = nullptr;
    QGroupBox* frHide = nullptr;
    QLineEdit* txtAna_ID = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RigaData {
        QCheckBox* tutte;
        QComboBox* periodo;
        widgets::DatePicker* dal;
        widgets::DatePicker* al;
    };
    void buildControls();
    void Form_Activate();
    void aggiornaStato();
    void txtAlias_Change();
    void txtAna_ID_Change();
    void txtMezPagID_Change();
    void txtMezPag_Change();
    RigaData righe(int index) const;
    void preimpostaRiga(const RigaData& riga, const RigaDataPreset& preset);

    payments::FiltroPag salvato_;
    documents::TypeAnag anagFiltro_;
    bool eventiAttivi_ = false;
};
