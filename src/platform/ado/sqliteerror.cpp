/*
 * Turns an SQLite result code into a run-time error number and an Italian sentence.
 * describeSqliteError cuts the code to its primary part, takes the connection's message and picks
 * a helper: plain errors and constraint failures are told apart by the wording of that message,
 * other codes by number alone. raiseSqliteError throws the pair as a vb::Error. The message
 * describes the connection's latest call, so both must run before that connection is used again.
 */
#include "platform/ado/sqliteerror.h"

#include "platform/ado/enums.h"
#include "platform/vb/error.h"

#include <sqlite3.h>

namespace ado {

namespace {

const QString SyntaxText = QStringLiteral("Errore di sintassi nell'istruzione SQL.");
const QString LockedText = QStringLiteral("Impossibile aggiornare; attualmente bloccato.");
const QString NotDatabaseText = QStringLiteral("Formato di database non riconosciuto.");
const QString UnknownNameText =
    QStringLiteral("Nessun valore specificato per alcuni parametri necessari.");

QString missingTableText(const QString& message)
{
    // The name is what follows the first colon: "no such table: Clienti" gives Clienti.
    const QString table = message.mid(message.indexOf(':') + 1).trimmed();
    return QStringLiteral("Impossibile trovare la tabella o la query di input '%1'.").arg(table);
}

// SQLITE_ERROR covers both bad SQL and unknown names; its message may quote a
// token of the text, so only the shapes that name schema objects are kept.
QString describePlainError(const QString& message, long* number)
{
    if (message.startsWith(QLatin1String("no such table:"))) {
        *number = vb::ErrNo::MissingTable;
        return missingTableText(message);
    }
    // An unknown column is reported as a parameter without a value, and its name is left out of
    // the text, unlike that of a table or function.
    if (message.startsWith(QLatin1String("no such column:"))) {
        *number = AdoErr::MissingParameter;
        return UnknownNameText;
    }
    if (message.startsWith(QLatin1String("no such function:"))) {
        *number = vb::ErrNo::SyntaxError;
        return QStringLiteral("Funzione non definita nell'espressione: %1.")
            .arg(message.mid(message.indexOf(':') + 1).trimmed());
    }
    *number = vb::ErrNo::SyntaxError;
    // Other wordings, such as a syntax error near some token, and an empty message end here, so
    // the quoted token is dropped.
    return SyntaxText;
}

// The engine's own texts are English; the user reads an Italian one. A
// broken rule keeps the table and column it names, never a value.
QString constraintText(const QString& message)
{
    // For "UNIQUE constraint failed: T.a, T.b" this leaves "T.a, T.b".
    const QString names = message.mid(message.indexOf(':') + 1).trimmed();
    if (message.startsWith(QLatin1String("UNIQUE constraint failed")))
        return QStringLiteral("Impossibile eseguire l'operazione: i valori duplicherebbero quelli di un'altra riga (%1).")
            .arg(names);
    if (message.startsWith(QLatin1String("NOT NULL constraint failed")))
        return QStringLiteral("Il campo %1 non può contenere un valore Null.").arg(names);
    // What follows the colon is not shown here, since a failed CHECK can quote the rule's own
    // expression.
    return QStringLiteral("Impossibile eseguire l'operazione: viola una regola del database.");
}

QString engineText(int primary)
{
    switch (primary) {
    case SQLITE_READONLY:
        return QStringLiteral("Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Impossibile aprire il file del database: non esiste o non si dispone delle autorizzazioni necessarie.");
    case SQLITE_IOERR:
        return QStringLiteral("Errore di lettura o scrittura del file del database.");
    case SQLITE_FULL:
        return QStringLiteral("Spazio su disco insufficiente.");
    case SQLITE_CORRUPT:
        return QStringLiteral("Il database è danneggiato.");
    case SQLITE_NOMEM:
        return QStringLiteral("Memoria insufficiente.");
    case SQLITE_TOOBIG:
        return QStringLiteral("Il valore è troppo grande.");
    case SQLITE_MISMATCH:
        return QStringLiteral("Tipo di dati non corrispondente nell'espressione criterio.");
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT:
        return QStringLiteral("Operazione annullata.");
    case SQLITE_SCHEMA:
        return QStringLiteral("La struttura del database è cambiata durante l'operazione.");
    // Codes without a sentence of their own show their number, so SQLITE_MISUSE reads "codice 21".
    default:
        return QStringLiteral("Errore del database (codice %1).").arg(primary);
    }
}

} // namespace

QString describeSqliteError(sqlite3* db, int resultCode, long* errorNumber)
{
    // Extended codes keep the primary one in the low byte: 2067, a failed UNIQUE, gives 19,
    // SQLITE_CONSTRAINT. Without the mask they would miss their case and end in the default.
    const int primary = resultCode & 0xff;
    // fromUtf8 copies the text, which SQLite may overwrite at the next call. Without a connection
    // the message is empty, and SQLITE_ERROR then reads as a syntax error.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    switch (primary) {
    case SQLITE_ERROR:
        return describePlainError(message, errorNumber);
    case SQLITE_CONSTRAINT:
        *errorNumber = vb::ErrNo::IntegrityViolation;
        return constraintText(message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    // The locks of the write-ahead journal could not be taken in a
    // consistent order while another program worked on the file: the file
    // is busy, as with the two above.
    case SQLITE_PROTOCOL:
        *errorNumber = vb::ErrNo::IntegrityViolation;
        return LockedText;
    case SQLITE_NOTADB:
        *errorNumber = vb::ErrNo::IntegrityViolation;
        return NotDatabaseText;
    default:
        *errorNumber = vb::ErrNo::IntegrityViolation;
        return engineText(primary);
    }
}

void raiseSqliteError(sqlite3* db, int resultCode, const QString& source)
{
    long number = 0;
    // Each path of the switch sets number, so the initial 0 is never thrown.
    const QString description = describeSqliteError(db, resultCode, &number);
    throw vb::Error(number, description, source);
}

} // namespace ado
