#pragma once

#include "core/numberboxes.h"
#include "platform/vb/date.h"

#include <QString>
#include <array>
#include <optional>

// The letterhead of the business: the single INTESTAZIONE row, and its copy
// into the outgoing documents already written (each FATTURE row carries its
// own copy, from which it is printed). The letterhead window shows and
// collects; these read, check and write.
namespace printing {

struct Letterhead {
    QString societa;
    long logoId = 0;   // a LOGHI id; 0 or less: no logo
    QString logoTesto;
    std::array<QString, 3> pieDiPagina;
};

// The stored letterhead (the first INTESTAZIONE row); an empty one when
// there is no row. A blank text reads as the empty text, a blank logo id as 0.
Letterhead loadLetterhead();

// Writes the letterhead into the INTESTAZIONE row (adding it when there is
// none) and makes its logo the default logo: every other LOGHI row loses
// the flag and the chosen one gets it; with no logo no row keeps it. One
// transaction. Refused, with the user told and nothing written, for a user
// who may not change data and for a logo that no longer exists. True when
// saved.
bool saveLetterhead(const Letterhead& letterhead);

// Which documents the copy changes.
struct LetterheadCopy {
    QString conto;           // account code; empty: every account
    QString tipo;            // one-letter document type; empty: every type
    bool conNumero = false;  // the documents with one number, whatever their date
    QString numero;          // that number as typed
    vb::Date dal;            // otherwise the documents dated from dal to al,
    vb::Date al;             // both days included
    bool compresiEliminati = true;   // also those in the recycle bin
};

// The rule of the number that names the documents of a copy: a whole
// number from 1, which must be typed; its refusals in the window's words.
core::NumberRule copyNumberRule();

// The copy's choices checked before anything is counted or written: the
// message that refuses them, or nothing when they can be applied.
std::optional<QString> copyProblem(const LetterheadCopy& copy);

// The number of outgoing documents the copy would change.
long countCopyTargets(const LetterheadCopy& copy);

// Writes the letterhead into the chosen documents with one bound UPDATE in
// one transaction and answers how many changed; -1 when refused (a user who
// may not change data, or choices that copyProblem refuses), after telling
// the user. A failure reaches the caller with nothing changed.
long copyLetterhead(const Letterhead& letterhead, const LetterheadCopy& copy);

} // namespace printing
