#pragma once

#include "core/FinestraElenco.h"

// The program's users (UTENTI) with their levels, kept in the user editor
// frmModUte by administrators. An administrator stays as long as other users
// exist; deleting the last user, an administrator, lets the program start
// without a login. The user logged in cannot be deleted.
class frmUtenti : public FinestraElenco {
    Q_OBJECT
public:
    explicit frmUtenti(QWidget* parent = nullptr);

    void NuovoRecord() override;
    void Modifica() override;

protected:
    QString testoRiga(const ado::Recordset& rs) const override;
    bool scritturaConsentita() override;
    bool eliminazioneConsentita() override;
    bool cancellaRecord() override;
    FinestraScheda* creaEditor() override;
};
