#pragma once

#include "tables/articleeditor.h"

class QGroupBox;

// The free-description editor: one row of ARTICOLI of TIPOLOGIA 2 (code,
// description and printed code of at most 10 characters). Its price, VAT
// rate and category are left to the database.
class frmModDescrLib : public SchedaArticolo {
    Q_OBJECT
public:
    explicit frmModDescrLib(QWidget* parent = nullptr);

    bool InsDatiDescrLib();
    void Nuovo() { NuovoDescrLib(); }
    void NuovoDescrLib();
    bool SalvaDescrLib();

    QGroupBox* frArt = nullptr;

protected:
    void nuovo() override { NuovoDescrLib(); }
    bool leggi() override { return InsDatiDescrLib(); }
    void scriviCampi() override;
    bool salvaRecord() override { return SalvaDescrLib(); }
    void ricaricaElenco() override;
    // Asked only while editing: Annulla leaves without a question.
    bool chiedeSalvataggio() const override;
    QString domandaSalvataggio() const override;
    QString titoloSalvataggio() const override;
};
