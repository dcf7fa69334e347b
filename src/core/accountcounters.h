#pragma once

#include "platform/vb/variant.h"

#include <QString>

// An account exists in a year only with its counters: every operation that
// makes an account of a year (CONTI_FATTURAZIONE) writes its counters row
// (NUMERAZIONE) in the same transaction, through InsertContatoriConto: the
// new year (core/numberingsetup.h), the account editor, "Ricrea conto 001"
// and a change of an account's code. None of these opens a transaction of
// its own, and a failure reaches the caller.
namespace ModApertura {

// The account of a year as it is written.
struct DatiConto {
    QString codice;
    vb::Variant separatore;
    vb::Variant descrizione;
    bool primaDelNumero = true;
    bool visibile = false;
};

// Inserts the account into the year together with its counters.
void InsertConto(long anno, const DatiConto& conto);

// The counters row of the account of the year, every counter at 1, when it
// has none; existing counters are never reset.
void InsertContatoriConto(long anno, const QString& conto);

} // namespace ModApertura
