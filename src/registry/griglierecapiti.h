#pragma once

#include "registry/entrysave.h"

#include <QString>

namespace widgets {
class FlexGrid;
}

// The working copy of an entry's addresses and contacts in the entry
// editor's grid fxgRec: loading it, its two views (the addresses, each with
// its contacts, and the flat list of contacts), the row highlight, the
// searches and counts over the rows, and the marks that adding, changing and
// deleting rows leave for the save. Rows carry their code in column 1 (see
// entrysave.h); rows hidden in a view have the height 0.
namespace registry {

class GrigliaRecapiti {
public:
    explicit GrigliaRecapiti(widgets::FlexGrid* grid);

    // Loading, for the entry anaId.
    void CaricaDatiRec(long anaId);
    // The contacts of address recId (0: the party's own), appended when row
    // is below 1, otherwise under row (its heading row first for an address).
    void CaricaDatiRubr(long anaId, long recId, int row);

    void VisRecapiti();
    void VisRubrica();
    bool vistaRubrica() const { return vistaRubrica_; }

    // The tree pictures of the address view in column 2: a contacts heading,
    // a contact, the last contact of an address.
    void ImpostaImgRami();
    void CancellaImgRami();

    // The highlight of the current row, run when the current cell changes.
    void fxgRec_RowColChange();
    void TogliSelezioneRec();

    // Counts and searches (Part of the grid's rules: each says what it does
    // to the current row).
    long ContaRighe(const QString& kind);
    int CercaRigaIC(int row);
    int CercaRigaProxRec(int row);
    int CercaRigaC(int row);
    int CercaPrimaRigaVis(int row);
    int CercaRigaRec(int row);
    bool TrovaRecFatturazione();
    long ContaRecFatturazione(const QString& kind);

    // Committing a sub-editor: the row text of an address (cells 0 to 10) or a
    // contact, by mode "ins" or "mod".
    void inserisciIndirizzo(const QStringList& cells, const QString& mode, long anaId);
    void inserisciContatto(const QStringList& cells, const QString& mode);

    // Deleting: the current address with its block, or the current contact;
    // the questions are the caller's.
    void EliminaRec();
    void EliminaRubr(bool tutti);
    void EliminaRigheIns();

    // The data rows as the save reads them.
    GridRows righe() const;

    // The guard of the highlight: while false the row change does nothing.
    bool GrigliaAttiva = false;

    QString codice(int row) const;
    QString cella(int row, int col) const;

private:
    void aggiungi(const QStringList& cells, int index = -1);
    void marcaEliminata(int row);
    void aggiornaRiga(int row, const QStringList& cells);
    void coloraTesto(int row, long colour);
    void selezionaRiga(int row);
    void unisciTipo(int row);
    int ultimaRiga() const;
    // The party's own "no contact" row; 0 when there is none.
    int rigaNessunContattoProprio() const;

    widgets::FlexGrid* g_;
    bool vistaRubrica_ = false;
};

} // namespace registry
