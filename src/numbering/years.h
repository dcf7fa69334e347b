#pragma once

#include <QString>
#include <array>

// The next numbers of one account and year (a counters row), and the
// creation of a year with its accounts and counters. The years window holds
// one transaction around all of these; nothing here begins or ends one.
namespace numbering {

// The six next numbers in the order F, N, R, B, P, O, as typed.
using ProssimiNumeri = std::array<QString, 6>;

// The counters row of the account and year; nothing read when there is none
// (the error "Impossibile trovare il valore dati").
ProssimiNumeri prossimiNumeri(long anno, const QString& conto);

// The message refusing the typed next numbers, for the first type in the
// order F, N, R, B, P, O that is not a number, is below 1, or is the number
// of a live document of its type, account and year (compared as numbers:
// 0007 is 7); an empty text when all six may be stored.
QString rifiutoProssimi(long anno, const QString& conto, const ProssimiNumeri& numeri);

// Writes the six next numbers (checked before) into the counters row.
void salvaProssimi(long anno, const QString& conto, const ProssimiNumeri& numeri);

// The answer typed to "Inserire l'anno che si vuole creare.": a year is
// created with the accounts of the newest year and their counters at 1, or
// the reason why not, as the message to show (empty: nothing to do or done).
enum class EsitoAnno { Creato, Nessuno, Rifiutato };
struct CreazioneAnno {
    EsitoAnno esito = EsitoAnno::Nessuno;
    long anno = 0;
    QString messaggio;
};
CreazioneAnno creaAnno(const QString& risposta);

} // namespace numbering
