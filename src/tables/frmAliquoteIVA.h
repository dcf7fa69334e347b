#pragma once

#include "core/FinestraElenco.h"

// The list of the VAT rates (ALIQUOTE_IVA), from the lowest rate up, the
// zero rates (stored as 1000 + their id) last, each shown as "0"; new and
// changed rates are kept in the VAT-rate editor frmModAliq. It picks nothing.
class frmAliquoteIVA : public FinestraElenco {
    Q_OBJECT
public:
    explicit frmAliquoteIVA(QWidget* parent = nullptr);

    void NuovoRecord() override;
    void Modifica() override;

protected:
    QString testoRiga(const ado::Recordset& rs) const override;
    FinestraScheda* creaEditor() override;
    bool eliminazioneConsentita() override;
    bool cancellaRecord() override;
};
