#pragma once

#include "numbering/numberingrules.h"

#include <optional>

// The writing operations of the numbering tool. Each is one transaction on
// the program's connection: the counter step, the document row, both sides
// of its links and its payment state are written together, and any failure
// rolls every level back and reaches the caller. Each passes the level gate
// itself: for a user who may not change data it tells so and returns
// nothing. Numbers taken from a counter skip the numbers held by live
// documents, and the counter is set past the number given; a number taken
// from a gap never changes a counter, nor does a number given up. A number
// from the counter may stand below live numbers (a counter set back): its
// date is pulled inside the window its live neighbours leave it
// (dataNuovoNumero), so that a higher number never carries an earlier date.
namespace numbering {

// What an operation did to its document.
struct Esito {
    long id = 0;
    long numero = 0;
    vb::Date data;
};

// A new empty document of the numbering dated data (its year is the year of
// the date) under numero, or under the next number of the counter for 0;
// it carries the letterhead of the moment, no lines and no instalments.
std::optional<Esito> riempi(const Chiave& chiave, long numero, vb::Date data);

// The live document id of the numbering takes numero (0: the next number of
// the counter) and data, in its own account (cambia) or in the account
// contoDestinazione of the same year (sposta).
std::optional<Esito> cambia(const Chiave& chiave, long id, long numero, vb::Date data);
std::optional<Esito> sposta(const Chiave& chiave, long id, const QString& contoDestinazione, long numero,
                            vb::Date data);

// The trashed document id of the numbering comes back: under its own number
// (its date pulled into that number's window when it left it), or under the
// next number of the counter when nuovoNumero (dated by the live document
// numbered just below it).
std::optional<Esito> ripristina(const Chiave& chiave, long id, bool nuovoNumero);

// The trashed document id of the numbering is deleted for good, with its
// lines, its instalments, the refund instalments that name it and its links.
bool eliminaDefinitivo(const Chiave& chiave, long id);

} // namespace numbering
