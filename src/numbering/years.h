#pragma once

#include "core/numberboxes.h"

#include <QString>
#include <array>
#include <cstddef>

// The next numbers of one account and year (a counters row), and the
// creation of a year with its accounts and counters. The years window holds
// one transaction around all of these; nothing here begins or ends one.
namespace numbering {

// The six next numbers in the order F, N, R, B, P, O, as typed.
using ProssimiNumeri = std::array<QString, 6>;

// The rule of the box of the next number of the type at index (in the order
// F, N, R, B, P, O), named as the type is ("Fattura"...): a whole number from
// 1 up, written with or without thousands points.
core::NumberRule nextNumberRule(std::size_t index);

// The counters row of the account and year; nothing read when there is none
// (the error "Impossibile trovare il valore dati").
ProssimiNumeri prossimiNumeri(long anno, const QString& conto);

// The message refusing the typed next numbers, for the first type in the
// order F, N, R, B, P, O that is blank, below 1, refused by its rule, or is the number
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
