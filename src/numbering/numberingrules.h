#pragma once

#include "platform/vb/date.h"

#include <QString>
#include <optional>
#include <vector>

// The rules that hold the numbers of outgoing documents together, and the
// reads and checks of the numbering tool built on them. A number is counted
// per type, account and year; among live documents (not in the trash) it is
// unique; a higher number never carries an earlier date; a number's date
// stays inside its year. Every query binds its values and runs on the
// program's connection (so it sees an open transaction); a failing query
// reaches the caller, never counts as "free".
namespace numbering {

// One numbering: type code (F, N, R, B, P, O), account code, year.
struct Chiave {
    QString tipo;
    QString conto;
    long anno = 0;

    bool operator==(const Chiave&) const = default;
};

// A document of a numbering as the tool lists it.
struct Documento {
    long id = 0;
    long numero = 0;
    vb::Date data;
};

// The days a number may take: from the date of the document numbered just
// below (1 January when none) to the date of the first document numbered at
// or above it (31 December when none), both included.
struct Finestra {
    vb::Date dal;
    vb::Date al;
    bool contiene(vb::Date data) const;
};

// A number offered to fill: a gap, a number held only by a trashed
// document, or one between the last document and the counter. The last line
// of every list is the next number of the counter (nuovo true, numero 0).
struct NumeroLibero {
    long numero = 0;
    Finestra finestra;
    bool nuovo = false;
};

// The six type codes in the order the windows list them.
const std::vector<QString>& tipiDocumento();

// The window of numero over the documents of the numbering, the trashed ones
// included, leaving document escluso (0 for none) out.
Finestra finestraDate(const Chiave& chiave, long numero, long escluso = 0);

// The date a document gets under numero when the number comes from the
// counter: data when it lies between the live documents numbered around
// numero (document escluso left out), otherwise the date of the live
// document numbered just below (1 January when none). The counter may stand
// behind live numbers, so the number's neighbours decide, as in a save.
vb::Date dataNuovoNumero(const Chiave& chiave, long numero, vb::Date data, long escluso = 0);

// Live / trashed documents of the numbering in number order.
std::vector<Documento> documentiValidi(const Chiave& chiave);
std::vector<Documento> documentiCestino(const Chiave& chiave);

// The numbers a gap offers at most: its lowest ones.
inline constexpr long NumeriLiberiPerLacuna = 1000;

// The numbers the tool offers, ending with the counter's "Nuovo..." line.
std::vector<NumeroLibero> numeriLiberi(const Chiave& chiave);

// The counter of the numbering (the next number to give); nothing when the
// account has no counters row for the year.
std::optional<long> contatore(const Chiave& chiave);

// A live document of the numbering other than escluso holds numero.
bool numeroOccupato(const Chiave& chiave, long numero, long escluso = 0);

// The first number from da on that no live document of the numbering holds.
long primoNumeroLibero(const Chiave& chiave, long da);

// The date of the live document with the highest number; 1 January of the
// year when the numbering has none.
vb::Date dataUltimoValido(const Chiave& chiave);

// The document of the numbering, live or trashed, with this id.
std::optional<Documento> documento(long id);
// The numbering of document id (outgoing documents only).
std::optional<Chiave> chiaveDi(long id);

// The date a document dated data gets when it takes the free number
// destinazione of the numbering target: its own date when it fits the
// number's window; the window's first day when risolvi; nothing (refused)
// otherwise. The next number of the counter takes the date of the target's
// live document with the highest number (1 January when none).
std::optional<vb::Date> dataPerNumero(vb::Date data, const NumeroLibero& destinazione, const Chiave& target,
                                      bool risolvi);

// How a trashed document comes back: under its own number when no live
// document holds it, under a new number of the counter when one does and
// risolvi, or not at all.
enum class Ripristino { StessoNumero, NuovoNumero, Rifiutato };
Ripristino modoRipristino(const Chiave& chiave, long numero, bool risolvi);

// The lines of the tool: "Numero 12 del 03/05/2011" and
// "Numero 3 dal 01/01/2011 al 03/05/2011" (dates as dd/MM/yyyy), and the
// counter's line "Nuovo...".
QString rigaDocumento(const Documento& documento);
QString rigaNumero(const NumeroLibero& numero);
extern const QString TestoNuovo;

} // namespace numbering
