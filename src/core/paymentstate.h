#pragma once

#include "platform/vb/currency.h"

#include <QString>

namespace core {
struct DocumentRef;
}

// The payment state of a document kept in step with its instalments
// (PAGAMENTI): the state STATO_PAG of the document ("S" paid in full, "P"
// partly paid, "N" nothing paid), the one "Saldo" instalment and the locks.
// Every window that changes instalments or a document's total calls these
// afterwards. None of them opens a transaction: a caller that holds one gets
// their writes inside it.
namespace ModPagamenti {

// Which table an instalment's FATT_ID points to (PAGAMENTI.MOV_CASSA). The
// letters mean the cash movement: "E" money coming in, the instalment of an
// outgoing document (FATTURE); "U" money going out, the instalment of an
// incoming document (DOC_ENTRATA). The two tables number FATT_ID each on its
// own, so a statement on PAGAMENTI always names both.
enum class MovCassa { Entrate, Uscite };

QString letterOf(MovCassa movement);   // "E" or "U"
// "E" or "U" (any letter case); any other text raises 5 (invalid procedure call).
MovCassa movCassaOf(const QString& letter);

// The document an instalment belongs to, as the operations on documents name
// it: money coming in belongs to an outgoing document ("U"), money going out
// to an incoming one ("E").
core::DocumentRef documentOf(long docId, MovCassa movement);

// Recomputes STATO_PAG, the "Saldo" mark and the locks from the paid
// instalments of the document: paid in full ("S") once the exact sum of its
// paid instalments reaches docTotal, its total as it states it. A failure is
// shown with the standard error report naming "ModPagamenti_ImpostaStatoPag";
// the result tells whether it completed, so that a caller holding a
// transaction can roll it back.
bool ImpostaStatoPag(long docId, MovCassa movement, vb::Currency docTotal);

// The one way a document's payment state and lock follow from its
// instalments: ImpostaStatoPag with the total the document stores (TOT_FATT
// of FATTURE for money coming in, of DOC_ENTRATA for money going out). A
// document no longer stored is left alone. Every change that writes a
// document's instalments runs it for that document before it commits
// (core::documentwrites). Reports its failures like ImpostaStatoPag.
bool AggiornaStatoPag(long docId, MovCassa movement);

// Re-marks "Saldo" and the locks from the planned instalments, paid or not;
// STATO_PAG is left alone. Reports its failures like ImpostaStatoPag.
bool ImpostaTipoPag(long docId, MovCassa movement, vb::Currency docTotal);

// Sets BLOCCATA of an outgoing document; incoming documents are never locked
// here. A missing document is reported ("Impossibile trovare il valore dati").
void BloccoDoc(long docId, MovCassa movement, bool lock);

// "E" <-> "Entrate", any other letter "Uscite", any other name "U"; an empty
// text shows "Non c'è il movimento di cassa..." and gives an empty text.
QString DecodeMovCassa(const QString& value);

// 1 "Gennaio" ... 12 "Dicembre"; any other number an empty text.
QString DecodeMonthName(long month);

} // namespace ModPagamenti
