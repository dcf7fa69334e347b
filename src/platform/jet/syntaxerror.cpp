/*
 * Turns a message and a position into a thrown vb::Error.
 */
#include "platform/jet/syntaxerror.h"

#include "platform/vb/error.h"

namespace jet {

void raiseSyntaxError(const QString& what, int position)
{
    // Positions count from 0, the message from 1: offset 0 reads "carattere 1".
    throw vb::Error(vb::ErrNo::SyntaxError,
                    QStringLiteral("Errore di sintassi nell'istruzione SQL: %1 (carattere %2).")
                        .arg(what)
                        .arg(position + 1),
                    QStringLiteral("Jet"));
}

} // namespace jet
