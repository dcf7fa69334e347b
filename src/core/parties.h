#pragma once

#include "platform/ado/recordset.h"

class QLineEdit;

#include <QString>
#include <QStringList>
#include <optional>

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

// The caption of an incoming document's supplier: as partyCaption, with the
// province and the country on a line of their own below the town.
QString supplierCaption(const TypeAnag& record);

// The registry entry whose code (ALIAS) is code, as a document's code box
// looks it up at each keystroke; nothing when no entry has it.
std::optional<long> partyIdOfCode(const QString& code);

// Registry entry anaId with its address of kind addressKind (or the one the
// look-up falls back to), as a document takes it when its id is typed or
// picked; nothing when no entry has that id (deleted since a list or a
// document named it).
std::optional<TypeAnag> partyWithAddress(long anaId, long addressKind);

// Whether a registry entry has that id.
bool partyExists(long anaId);

// The word a party's caption shows in place of a party that no longer
// exists, where its box is left empty.
QString partyGoneCaption();

// The codes the documents keep for registry entry anaId as their party of
// kind (PartyKind::Holder: of outgoing and incoming documents;
// PartyKind::Carrier), each once, the latest document's first: what names a
// party gone from the registry in the documents that carried it.
QStringList partyCodesInDocuments(long anaId, const QString& kind);
// Whether a document keeps code as its party of kind.
bool documentsCarryPartyCode(const QString& code, const QString& kind);

// The row of address recId joined to its registry entry, as readParty reads
// it (the registry's key named ANA_ID); no row for an unknown address.
ado::Recordset addressRow(long recId);

// The payment terms of registry entry anaId as a document's box shows them:
// the code, or the empty text when the entry has none; nothing when no
// entry has that id.
std::optional<QString> partyPaymentTerms(long anaId);

// Writes record into the prefixed party columns of rs's current row, with
// TIPO_ANAG (1 for a company) and PAESE (the code of the country named, no
// value when none has that name). The caller updates the row.
void writeParty(const TypeAnag& record, ado::Recordset& rs, const QString& prefix);

} // namespace documents
