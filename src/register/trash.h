#pragma once

#include "platform/vb/date.h"

#include <QString>
#include <optional>
#include <vector>

// Moving outgoing documents to the trash: the documents stay in FATTURE with
// ELIMINATO set, their side of each link is marked, and each numbering
// series whose last live document went to the trash takes its next number
// again from the highest live number that remains.
namespace registro {

struct DocumentoCestino {
    long fattId = 0;
    QString tipo;
    long numero = 0;
    QString conto;
    vb::Date data;
};

// The document fattId; a document that is no longer there fails with the
// program's "Impossibile trovare il valore dati".
DocumentoCestino documentoCestino(long fattId);
// The live documents linked directly to fattId whose own side of the link is
// not in the trash, by ascending number.
std::vector<DocumentoCestino> documentiCollegati(long fattId);

// A series' next number as the trash wrote it.
struct ProssimoNumero {
    QString tipo;
    long prossimo = 0;
};

// Moves the documents ids to the trash in one transaction (flags, link marks
// and counters together; any failure leaves everything as it was). The
// counters changed, one per type in the order first met (a later change of a
// type replaces its number); nullopt when the user's level may not change
// data.
std::optional<std::vector<ProssimoNumero>> cestina(const std::vector<long>& ids);

// The closing message that lists the changed counters; empty when none.
QString messaggioNumerazione(const std::vector<ProssimoNumero>& contatori);

} // namespace registro
