#pragma once

#include "core/numberboxes.h"
#include "platform/vb/date.h"

#include <QString>
#include <optional>

// Generating an outgoing document from another: a copy of the source's
// header and lines with the chosen type and account, a number taken from the
// target's counter (skipping numbers that live documents hold) and a date by
// the chosen rule, linked to its source when asked. One transaction: a
// failure leaves no row, counter, link or instalment behind.
namespace registro {

struct RichiestaGenerazione {
    long sorgente = 0;        // the source's FATT_ID; 0: found from the four fields below
    QString tipo;             // the source's type code
    QString conto;
    QString numero;           // as typed, read by regolaNumero(), compared as text
    vb::Date data;
    QString tipoNuovo;        // the new document's type code and account
    QString contoNuovo;
    bool ultimaDataUtile = true;   // else the source's date, unless it falls before the previous document's
    bool collega = true;
};

struct Generato {
    long id = 0;
    long numero = 0;
    vb::Date data;
    bool dataCambiata = false;   // the source's date gave way to the previous document's
};

// The rule of the source's number ("Numero"): a whole number from 1 up.
core::NumberRule regolaNumero();

// The type's position in the link rule (F, N, R, B, P, O), -1 for another text.
long posizioneTipo(const QString& tipo);

// Generates the document; a refusal is told to the user (error box) and
// gives nullopt, as does a failure after its standard report. An open
// window of the source with changes not saved saves them after its question
// before the source is read, or the generation stops; the windows that hold
// the source show it afterwards. Nothing is told on success: the caller
// tells it once the document is there.
std::optional<Generato> genera(const RichiestaGenerazione& richiesta);

} // namespace registro
