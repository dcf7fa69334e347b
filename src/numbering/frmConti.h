#pragma once

#include "core/FinestraElenco.h"

class QComboBox;

// The list of the numbering accounts of one year, chosen in the year list on
// its toolbar. New and changed accounts are kept in the account editor
// frmModConto; an account is deleted here, with its counters, while no
// document of its year uses it and it is not the year's last. It picks
// nothing.
class frmConti : public FinestraElenco {
    Q_OBJECT
public:
    explicit frmConti(QWidget* parent = nullptr);

    // The year whose accounts are shown.
    long Anno() const { return anno_; }
    void setSqlString(const QString& sql) override;
    void caricaQuery(const QString& sql, std::vector<vb::Variant> valori) override;
    void NuovoRecord() override;
    void Modifica() override;
    void Elimina() override;

    QComboBox* cbAnno = nullptr;

protected:
    FinestraScheda* creaEditor() override;
    // Deletes the account with its counters and reads the list again; the
    // template then has no row of its own to remove.
    bool cancellaRecord() override;
    // The selected account's delete, through the change of the account.
    void eliminaSelezionato();
    void primaAttivazione() override;

private:
    void riempiAnni();
    void annoScelto();

    long anno_ = 0;
    bool riempiendo_ = false;
};
