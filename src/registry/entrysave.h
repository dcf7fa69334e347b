#pragma once

#include "core/numberboxes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// Saving one registry entry: the party's row (ANAGRAFICA), its addresses
// (RECAPITI with their kinds in R_REC_TIPO), its contacts (RUBRICA) and its
// product links (PRODTOANAG), all in one transaction. The entry editor keeps
// the pending changes of addresses and contacts in its grid, one row per
// address, contacts heading, contact or separator, each row marked by its
// code (column 1): a kind ("R" address, "IC" contacts heading, "C" contact of
// an address, "A" contact of the party, "S" separator) after a state letter
// when the row was touched ("N" new, "M" changed, "E" to delete). The save
// reads those rows as they are.
namespace registry {

// Column 0 to 10 of a grid row: the record id, the code, then the address
// (kind, office, street, house number, town, postcode, province, region,
// country) or the contact (empty, name, number, kind, kind).
using GridRow = QStringList;
using GridRows = QList<GridRow>;

inline constexpr int GridColumns = 11;

// The texts of the placeholder rows, which are never written.
QString nessunRecapito();   // "[Nessun recapito presente!]"
QString nessunContatto();   // "[Nessun contatto presente!]"

// A code holds a letter when the letter occurs anywhere in it; its first
// character is the row's state.
bool codeHas(const QString& code, const QString& letters);

// The party's own fields as the editor holds them.
struct EntryFields {
    QString alias;
    QString ragioneSociale;
    QString cognome;
    QString nome;
    QString partitaIva;
    QString codiceFiscale;
    // Cliente, Fornitore, Vettore, Personale, Altro
    std::array<bool, 5> categorie{};
    QString modPagId;   // empty: MODPAG_ID kept as it is
    QString sconto;     // Italian number text; empty: SCONTO kept as it is
};

// The party's payment term ("Modalità di pagamento") and personal discount
// ("Sconto personale", a figure with two decimals and no bound).
core::NumberRule partyTermRule();
core::NumberRule partyDiscountRule();
// The discount as its box shows it once left: a number with its two
// decimals ("10" gives "10,00", "-3" gives "-3,00"), any other text 0 so
// written ("abc" and "-" give "0,00").
QString shownDiscount(const QString& typed);

// One row of the products grid: its state ("N" new, "E" to remove, else a
// stored link) and the product's id (empty on the placeholder row).
struct ProductLink {
    QString state;
    QString prodId;
};

// Writes the entry in one transaction and returns its ANA_ID (new for an
// entry never stored, anaId 0). On success column 0 of every written address
// and contact row holds its record's id. Any failure rolls the whole save
// back, leaves rows as they were and reaches the caller as vb::Error.
long saveEntry(long anaId, const EntryFields& fields, GridRows& rows, const QList<ProductLink>& products);

// Whether a party other than exceptAnaId has the code alias, without regard
// to case as the database compares it.
bool aliasInUse(const QString& alias, long exceptAnaId);

// The entry's shown name: the company name, or the surname, a blank and the
// first name of a person.
QString shownName(const EntryFields& fields);

} // namespace registry
