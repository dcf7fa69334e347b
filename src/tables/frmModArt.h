#pragma once

#include "tables/articleeditor.h"

class QComboBox;
class QGroupBox;

namespace core {
class NumberBox;
}

// The article editor: one row of ARTICOLI of TIPOLOGIA 0 (code, category,
// description, price, VAT rate and printed code), opened by the article list
// for a new article ("ins") or on an existing one ("mod").
class frmModArt : public SchedaArticolo {
    Q_OBJECT
public:
    explicit frmModArt(QWidget* parent = nullptr);

    // Copies the row into the fields; false when it could not be read.
    bool InsDatiArt();
    void Nuovo() { NuovoArt(); }
    void NuovoArt();
    // Writes the fields into the row; false (reported) when the write failed.
    bool SalvaArt();

    QGroupBox* frArt = nullptr;
    QComboBox* cmbCategoria = nullptr;
    QGroupBox* frPrezzo = nullptr;
    core::NumberBox* cmbIva = nullptr;   // the VAT rate in per cent, "%" beside it
    core::NumberBox* txtPrezzo = nullptr;

protected:
    void nuovo() override { NuovoArt(); }
    bool leggi() override { return InsDatiArt(); }
    void scriviCampi() override;
    bool controlliPropri() override;
    bool salvaRecord() override { return SalvaArt(); }
    void ricaricaElenco() override;
    QString domandaSalvataggio() const override;
    QString titoloSalvataggio() const override;
    void campoLasciato(QWidget* field) override;

private:
    void buildControls();
};
