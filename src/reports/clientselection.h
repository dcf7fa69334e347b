#pragma once

#include "reports/printoptions.h"
#include "reports/reportskeleton.h"

#include <optional>

// The selections of the client reports, every value bound.
namespace ModStampaClienti {

// The rows of the report that opts chooses, for its direction: the
// documents of the chosen types, account, party and period (one stretch of
// days), not in the recycle bin, that carry a party. Nothing for a kind or
// direction that has no report (quotes and orders are outgoing only).
//   0 holders: ALIAS, COGNOME, NOME, RAGIONE_SOCIALE, ANA_ID, by code;
//   1 documents: one row per document with its status, by code, date, type,
//     account, number; FATTURATO -1 for a quote or order linked to an invoice;
//   2 invoices and receipts, and for outgoing invoices one row more per
//     linked credit note (N_ columns, its refund paid in TOT_PAG); what was
//     paid of each invoice comes from invoicePayments;
//   3 quotes and orders (outgoing), each followed by its invoices and
//     receipts (F_ columns) and their credit notes (N_ columns);
//   4 invoices and receipts with their stored totals (incoming ones with
//     their amounts by VAT class), outgoing invoices with their linked credit
//     notes (N_ columns) and NOTE_ROWS their number, incoming credit notes as
//     rows.
std::optional<reports::BoundQuery> CreaStringaSelezioneClienti(const TypeStampaClienti& opts);

// The paid instalments of kind Rata, Acconto and Saldo, of the document's own
// movement, of the documents the invoices-per-party report (kind 2) lists:
// FATT_ID, IMPORTO_SCAD, to be added by the program's one sum of money.
reports::BoundQuery invoicePayments(const TypeStampaClienti& opts);

// The lines of the outgoing documents the VAT list of opts lists (its
// invoices, receipts and their linked credit notes): FATT_ID, IMPORTO, IVA,
// TIPO_IVA, whose classes the list prints (core::vatClassesOf).
reports::BoundQuery vatListLines(const TypeStampaClienti& opts);

} // namespace ModStampaClienti
