#pragma once

#include "platform/ado/recordset.h"

#include <QString>

namespace documents {

// One party of a document: a snapshot of a registry entry (ANAGRAFICA) with
// one of its addresses (RECAPITI). A text field without value holds the
// empty text, a key 0; a cleared record has both keys 0.
struct TypeAnag {
    long REC_ID = 0;
    long ANA_ID = 0;
    QString ALIAS;
    QString RAGIONE_SOCIALE;
    QString COGNOME;
    QString NOME;
    QString UFFICIO;
    QString INDIRIZZO;
    QString NCIVICO;
    QString CAP;
    QString CITTA;
    QString PROVINCIA;
    QString REGIONE;
    QString DESCR_PAESE;
    QString PARTITA_IVA;
    QString CODICE_FISCALE;
};

// The kinds of party, which are also the prefixes of their columns in FATTURE.
namespace PartyKind {
const QString Holder = QString();
const QString Recipient = QStringLiteral("D_");
const QString Carrier = QStringLiteral("V_");
}

// The record read from the current row of rs, its columns named with prefix
// (a FATTURE row) or without (a registry row, whose country is a code: its
// name is looked up). Blank values give 0 or the empty text. A failure
// reaches the caller and leaves record as it was.
void readParty(TypeAnag& record, const ado::Recordset& rs, const QString& prefix);

// The caption of a party, one line each for the name, the office (when
// present), the street, the town, the VAT number and the tax code (when
// present), lines ended by CR LF but the tax code's, every "&" doubled. With
// taxNumbersOnOneLine the VAT number and the tax code share the last line.
QString partyCaption(const TypeAnag& record, bool taxNumbersOnOneLine = false);

// Writes record into the prefixed party columns of rs's current row, with
// TIPO_ANAG (1 for a company) and PAESE (the code of the country named, no
// value when none has that name). The caller updates the row.
void writeParty(const TypeAnag& record, ado::Recordset& rs, const QString& prefix);

} // namespace documents
