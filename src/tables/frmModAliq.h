#pragma once

#include "core/FinestraScheda.h"
#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"

class QComboBox;
class QLineEdit;

namespace core {
class NumberBox;
}

// The VAT-rate editor: one row of ALIQUOTE_IVA (rate in percent, description
// and VAT type). A zero rate is stored as 1000 + its own id, so that every
// zero rate keeps a value of its own.
class frmModAliq : public FinestraScheda {
    Q_OBJECT
public:
    explicit frmModAliq(QWidget* parent = nullptr);

    // A stored rate as the VAT-rate windows show it: "0" outside 0
    // (excluded) to 100, otherwise the number the Italian way.
    static QString aliquotaMostrata(const vb::Variant& stored);

    void ImpostaCampi();
    long IvaID() const { return ivaId_; }
    void setIvaID(long id) { ivaId_ = id; }
    // Stores the mode, reads the rate's row and fills the fields.
    void setOperazione(const QString& mode) override;
    void ApriRecordset();
    void Salva() override;

    QString chiaveMostrata() const override;

    core::NumberBox* txtIVA = nullptr;
    QLineEdit* txtDescrizione = nullptr;
    QComboBox* cmbTipo_Iva = nullptr;

protected:
    QString domandaSalvataggio() const override;
    QString titoloSalvataggio() const override;
    void chiudiRecordset() override;

private:
    QString tipoScelto() const;
    bool scrivi(double rate);

    ado::Recordset rs_;
    long ivaId_ = 0;
};
