#pragma once

#include "core/FinestraElenco.h"

// The lists of plain descriptions with no editor window: payment terms,
// payment means and delivery terms. A new description, or a new text for an
// existing one, is asked in the input box and written at once through the
// list's own recordset, cut to the column's length, as typed (no trimming,
// no change of case, no duplicate check).
class ElencoDescrizioni : public FinestraElenco {
    Q_OBJECT
public:
    struct Testi {
        QString promptNuovo;      // the input box of NuovoRecord
        QString titoloNuovo;
        QString promptModifica;   // followed by the row's code
        int lunghezza = 255;      // the characters DESCRIZIONE takes
        int colonnaConfronto = 1; // the cell compared with the answer before positioning
        QString ultimo;           // refuses deleting the last record with this text; empty: allowed
    };

    ElencoDescrizioni(const IstanzaElenco& istanza, Testi testi, QWidget* parent = nullptr);

    void NuovoRecord() override;
    void Modifica() override;

protected:
    bool eliminazioneConsentita() override;

private:
    void scrivi(const QString& answer);

    Testi testi_;
};
