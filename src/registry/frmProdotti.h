#pragma once

#include "core/FinestraElenco.h"

// The product list: the products parties deal in, added and renamed through
// input boxes, deleted with their links to parties, and picked into the
// entry editor.
class frmProdotti : public FinestraElenco {
    Q_OBJECT
public:
    explicit frmProdotti(QWidget* parent = nullptr);

    void NuovoRecord() override;
    void Modifica() override;

protected:
    bool cancellaRecord() override;

private:
    void scrivi(ado::Recordset& rs, const QString& answer);
};
