#pragma once

#include "core/query.h"
#include "platform/vb/date.h"

#include <QString>
#include <array>
#include <optional>

// The criteria of the document filter as its controls hold them, and what
// they become: the one SELECT of the register (outgoing documents of
// FATTURE, incoming ones of DOC_ENTRATA, or both as one UNION, with every
// value bound) and the description of the filter in words.
namespace registro {

// The anomaly checks, by their index in the filter's list.
inline constexpr int NumeroAnomalie = 7;
// The texts of the anomaly list, by index.
const std::array<QString, NumeroAnomalie>& testiAnomalie();
// Items 2, 3 and 5 also apply to incoming documents; the others do not.
bool anomaliaInEntrata(int item);

// The texts of the document-state and payment-state lists, by index.
const QStringList& statiDocumento();
const QStringList& statiPagamento();

struct CriteriDocumenti {
    bool entrata = true;
    bool uscita = true;
    QString tipo;            // the type code F, N, R, B, P or O; empty for every type
    QString conto;           // the account; empty for every account
    QString numero;          // the number as typed, compared as text
    QString alias;           // the holder's code, and its id when known (0: none)
    long anaId = 0;
    std::optional<vb::Date> dataDal, dataAl;
    int statoDoc = 0;        // index of statiDocumento()
    std::optional<vb::Date> pagamentoDal, pagamentoAl;
    long modPagId = 0;       // the payment terms; 0 for any
    QString modPag;          // their description, for the words only
    int statoPag = 0;        // index of statiPagamento()
    std::optional<vb::Date> trasportoDal, trasportoAl, ritiroDal, ritiroAl;
    QString vAlias;          // the carrier
    long vAnaId = 0;
    QString dAlias;          // the recipient
    long dAnaId = 0;
    bool cercaAnomalie = false;
    std::array<bool, NumeroAnomalie> anomalie{};
};

// The register's SELECT of the criteria: the 16 columns FATT_ID, ANNO,
// ELIMINATO, SOSPESA, BLOCCATA, CONTO_ID, TIPO, FATT_NUM, DATA_FATT,
// TOT_FATT, ALIAS, MOV ("Uscita" or "Entrata"), STATO_PAG, NOME, COGNOME,
// RAGIONE_SOCIALE, ordered by account, type, number and date. Documents in
// the trash are never listed. A number typed keeps only the type, account,
// number, document date and anomaly criteria.
core::BoundQuery queryRegistro(const CriteriDocumenti& criteri);

// The same criteria in words: "Documenti filtrati per:" and one line per
// criterion in force, joined by CR LF.
QString descrizioneFiltro(const CriteriDocumenti& criteri);

} // namespace registro
