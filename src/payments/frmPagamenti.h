#pragma once

#include "core/datachanges.h"
#include "core/listwindow.h"
#include "core/paymentslist.h"
#include "payments/paymentrows.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The payments list (the schedule): one row per instalment beside its
// document, and one per selected document without instalments, from the
// query its opener hands over; the totals panel below, the filter's and the
// sort's descriptions above. A click on a heading adds or removes its column
// in the sort order. The commands on the selected instalment are the main
// window's, which come back here to write. It follows every operation on
// documents, keeping its sort and the instalment selected.
class frmPagamenti : public QWidget, public ListWindow, public PaymentsList, public core::HeldData {
    Q_OBJECT
public:
    explicit frmPagamenti(QWidget* parent = nullptr);
    ~frmPagamenti() override;

    // The list's query: a new one resets the sort and reloads.
    void setQuery(const core::BoundQuery& query) override;
    void setSqlString(const QString& sql) override { setQuery({sql, {}}); }
    const core::BoundQuery& StringSql() const { return query_; }
    void setDescrizioneFiltro(const QString& text) override;
    bool filtroAttivo() const override;
    void setFiltroAttivo(bool attivo) override;

    // Reloads grid and totals from the kept query.
    void CaricaDati();
    void CaricaDatiRs() override { CaricaDati(); }

    // HeldData: the list holds no edits of its own.
    bool holds(const core::DataChange& change) const override;
    void reload(const core::DataChange& change) override;
    // A click on the heading of column.
    void Ordina(int column);
    QString StringOrdinamento() const { return ordine_; }

    RataSelezionata rataSelezionata() override;
    bool selezionaRata(long pagId) override;
    bool selezionaDocumento(long docId, const QString& movimento) override;

    void EliminaRata() override;
    void Paga(bool pay) override;
    void SalvaRateizzazione(const std::vector<NuovaRata>& rows) override;
    void SalvaUnificazione(long targetId) override;

    QGroupBox* frFiltro = nullptr;
    QPlainTextEdit* txtFiltroAttivo = nullptr;
    QGroupBox* frOrdinamento = nullptr;
    QPlainTextEdit* txtOrdinamento = nullptr;
    widgets::FlexGrid* fxgPagamenti = nullptr;
    QGroupBox* frTotali = nullptr;
    QLineEdit* txtImpDocumenti = nullptr;
    QLineEdit* txtImpDocRiscossi = nullptr;
    QLineEdit* txtImpDocResidui = nullptr;
    QLineEdit* txtTotInteressi = nullptr;
    QLineEdit* txtTotInteressiRiscossi = nullptr;
    QLineEdit* txtTotInteressiResidui = nullptr;
    QLineEdit* txtTotRimborsi = nullptr;
    QLineEdit* txtTotRimborsiRiscossi = nullptr;
    QLineEdit* txtTotRimborsiResidui = nullptr;
    QLineEdit* txtTotAltro = nullptr;
    QLineEdit* txtTotAltroRiscossi = nullptr;
    QLineEdit* txtTotAltroResidui = nullptr;
    QLineEdit* txtImpScadenze = nullptr;
    QLineEdit* txtImpScadRiscossi = nullptr;
    QLineEdit* txtImpScadResidui = nullptr;
    QGroupBox* frHide = nullptr;
    QCheckBox* cckFiltroAttivo = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void caricaIntestazione();
    void mostraTotali(const payments::TotaliPagamenti& totali);
    void AzzeraTotali();
    void selezionaRiga(int row);
    void ApriMenu(int button, int x, int y);
    void comandoPrincipale(const char* item);
    void modificaONuovo();

    core::BoundQuery query_;
    QString ordine_ = payments::ordinePredefinito();
    bool totaliAttivi_ = true;
    int caricamenti_ = 0;
    std::vector<payments::RigaPagamento> righe_;
};
