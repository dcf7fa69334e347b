#pragma once

#include "core/query.h"
#include "platform/vb/date.h"

#include <QString>

// The payment filter's choices as one record, the SELECT of the payments
// list they make (every chosen value bound) and the words that describe
// them above the list. The filter window copies its controls into the record;
// the kept filter is the same record.
namespace payments {

// One date row of the filter: "Tutte", the period kind ("Per Anno", "Per
// Mese", "Per Data") and its two dates.
struct RigaDate {
    bool tutte = true;
    QString periodo = QStringLiteral("Per Anno");
    vb::Date dal;
    vb::Date al;
};

struct FiltroPag {
    int movimentoIdx = 0;            // 0 "Entrate" (outgoing documents), 1 "Uscite"
    int tipoDocIdx = 2;              // 0 "Fatture", 1 "Ricevute fiscali", 2 "Tutti"
    bool tuttiClienti = true;
    QString alias;                   // the party's code
    long anaId = 0;                  // its id, 0 when no registry entry has the code
    bool tuttiConti = true;
    QString conto;
    bool tuttiNumeri = true;
    QString numero = QStringLiteral("0");
    RigaDate dataDoc;
    RigaDate dataScad;
    RigaDate dataPag;
    bool tuttiMezzi = true;
    QString mezPagId;                // the means' id as typed or picked
    QString mezPag;                  // its description, as instalments store it
    int statoPagIdx = 0;             // 0 "Qualunque" .. 7

    // "E" or "U", the movement of the filter.
    QString movimento() const;
};

// The SELECT of the payments list: every instalment of the movement joined
// to its document, and one row for each selected document without any (a
// refund whose credit note is in the recycle bin is none); no ORDER BY. Columns: those of PAGAMENTI, then TIPO, FATT_NUM, CONTO_ID,
// DATA_FATT, TOT_FATT, MOVIMENTO, IDDOC, STATO_PAG, ALIAS, ELIMINATO, NOME,
// COGNOME, RAGIONE_SOCIALE.
core::BoundQuery queryPagamenti(const FiltroPag& filtro);

// The description of the filter, lines joined by CR LF.
QString descrizioneFiltro(const FiltroPag& filtro);

// The caption of a payment-state option (1 to 7), empty for 0.
QString statoPagamento(int index);

} // namespace payments
