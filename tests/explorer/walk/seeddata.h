#pragma once

// The data every walk starts from, written straight into a copy of the
// template with plain SQLite, outside the program: parties with an address, a
// contact and a product each, articles, a second region and a second country
// that reuses a region code, a VAT rate with decimals (6,4%), the generic
// article renamed, a payment term and a payment means more, accounts of two
// years (this year's generic account 001 used by no document, so that a walk
// may delete it), documents of every type with lines (rates that fall on
// half cents of VAT, an exempt line, a discount line, a line at 6,4%), a
// credit note linked to its invoice with its refund, instalments of both
// directions (the invoice partly paid) and an incoming document with one
// attached file; an invoice in the trash with lines, instalments of its own,
// its credit note's paid refund and the link to the note; an unpaid invoice
// whose only instalment is its credit note's refund; a client with an invoice
// and its instalment whom a walk may delete; free pages in the file.
//
// Totals are worked out here in whole cents: each rate's VAT rounded half up,
// the VAT the sum of those, the total the taxable and exempt amounts and VAT.

#include <QString>

namespace explorer {

// The day the walks take as today.
constexpr int SeedYear = 2011;

// Fills the database file with the seed rows; false (with the failing
// statement in error) when one fails.
bool seedDatabase(const QString& file, QString* error);

// Puts the incoming document's attached file under the attachments folder
// base, where the program looks for it.
bool seedAttachment(const QString& base);

} // namespace explorer
