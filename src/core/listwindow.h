#pragma once

#include "core/windowmembers.h"
#include "platform/vb/variant.h"

#include <optional>
#include <vector>

namespace widgets {
class FlexGrid;
}

// The list windows (the list-window template and its instances: articles,
// free descriptions, payment terms and means, delivery terms, products, VAT
// rates, users, registry, places, accounts; also the document register and
// the payments list for SqlString and the reload), as the main window and
// other windows command them.
class ListWindow {
public:
    virtual ~ListWindow() = default;

    // Stores the SELECT text and loads the list from it (the property
    // SqlString, called StringSql on the document register and the payments
    // list).
    virtual void setSqlString(const QString& sql) { (void)sql; windowmembers::missing(); }
    // The same for a SELECT whose ? take the values, bound in order, so that
    // no value can change what the query does.
    virtual void caricaQuery(const QString& sql, std::vector<vb::Variant> valori)
    {
        (void)sql;
        (void)valori;
        windowmembers::missing();
    }
    // Reloads the list from its stored SELECT, keeping its sort (CaricaDati
    // on the payments list).
    virtual void CaricaDatiRs() { windowmembers::missing(); }
    // Does what the list's own toolbar button with key does ("Nuovo",
    // "Modifica", "Elimina", "Ricarica", "Inserisci", and the list's own
    // keys such as "Pagamenti", "DocColl", "Rubrica", "Categorie").
    virtual void Toolbar(const QString& key) { (void)key; windowmembers::missing(); }
    // Starts a new record of the list.
    virtual void NuovoRecord() { windowmembers::missing(); }
    // Selects the first row whose name starts with text.
    virtual void PosizionaSuRecord(const QString& text) { (void)text; windowmembers::missing(); }
    // The list's grid (fxg).
    virtual widgets::FlexGrid* fxg() { windowmembers::missing(); }
    // The title shown above the list (its label Label1; Label3 on the lists
    // of documents).
    virtual void setTitolo(const QString& titolo) { (void)titolo; windowmembers::missing(); }
};

// The modal list of documents frmListaDocModal: the FATT_ID of the document
// the user picked; none when the list was closed without a choice.
class DocumentPickList {
public:
    virtual ~DocumentPickList() = default;
    virtual std::optional<long> documentoPreso() const { windowmembers::missing(); }
};
