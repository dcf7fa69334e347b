#pragma once

#include "platform/vb/currency.h"
#include "platform/vb/date.h"

#include <QString>

// The rows that a link between two outgoing documents writes: the DOCTODOC
// row with the copies of both documents, and the refund instalment that an
// invoice carries for a credit note linked to it. Neither opens a
// transaction: the caller holds the one of its operation.
namespace ModDocumenti {

// The fields of one FATTURE row that a link copies.
struct DocumentoCollegato {
    long id = 0;
    QString tipo;
    QString conto;
    long numero = 0;
    vb::Date data;
    double totale = 0;
};

// The document id as it stands; an id that matches nothing gives the id alone.
DocumentoCollegato LeggiDocumentoCollegato(long id);

// The amount of a credit note's refund instalment: the note's own stored
// total, to the cent, negated. Every writer of a refund takes it from here.
vb::Currency ImportoRimborso(double totaleNota);

// The refund instalment of credit note nota on the document carryingId:
// ImportoRimborso of the note's total, due on dataScadenza.
void ScriviRimborso(long carryingId, vb::Date dataScadenza, const DocumentoCollegato& nota);

// The link with uno on side 1 and due on side 2, both live.
void ScriviCollegamento(const DocumentoCollegato& uno, const DocumentoCollegato& due);

// The first means of payment as the table returns it, empty when none.
QString PrimoMezzoDiPagamento();

} // namespace ModDocumenti
