#pragma once

#include <QString>
#include <optional>

namespace core {
struct DataChange;
}

// The numbering accounts of a year (CONTI_FATTURAZIONE) with their counters
// (NUMERAZIONE). Every write is one transaction with the level gate passed
// first; a failure rolls it back and reaches the caller.
namespace numbering {

struct Conto {
    QString codice;
    QString descrizione;
    QString separatore;
    bool primaDelNumero = false;
    bool visibile = false;
};

// The account of the year with that code.
std::optional<Conto> conto(long anno, const QString& codice);

// Why the account cannot be stored in the year (codePrima: its code before
// the change, empty for a new account): an empty code, description or
// separator, or a code another account of the year already has. Empty when
// it may be stored.
QString rifiutoConto(long anno, const QString& codicePrima, const Conto& conto);

// Stores the account. A new one gets its counters, every one at 1. A change
// of code carries along, in the year, its counters, its outgoing documents
// with their link copies, and its incoming documents with their attached
// files. False when the level gate refused, or when the files could not
// move (told the user, naming the folder they stay in; nothing changed). An
// account changed that is no longer stored raises vb::Error (3021).
bool salvaConto(long anno, const QString& codicePrima, const Conto& conto);

// The change of code of the account codice of the year to nuovoCodice,
// named as the operations on documents name what they touch: its outgoing
// and incoming documents of that year (trashed ones too), which the change
// carries along, and the account itself, which the windows of documents not
// yet saved of it follow. operazione titles the messages.
core::DataChange cambioCodice(long anno, const QString& codice, const QString& nuovoCodice, const QString& operazione);

// Why the account cannot be deleted: the last account of its year, or one
// that outgoing or incoming documents of the year use (trashed ones too).
QString rifiutoEliminazione(long anno, const QString& codice);

// Deletes the account and its counters row of the year together; false when
// the level gate refused.
bool eliminaConto(long anno, const QString& codice);

} // namespace numbering
