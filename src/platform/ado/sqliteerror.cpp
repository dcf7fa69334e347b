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
    return SyntaxText;
}

} // namespace

QString describeSqliteError(sqlite3* db, int resultCode, long* errorNumber)
{
    const int primary = resultCode & 0xff;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    switch (primary) {
    case SQLITE_ERROR:
        return describePlainError(message, errorNumber);
    case SQLITE_CONSTRAINT:
        // "UNIQUE constraint failed: T.C" and the like name columns only.
        *errorNumber = vb::ErrNo::IntegrityViolation;
        return message.contains(QLatin1String("constraint failed"))
                   ? message : QString::fromUtf8(sqlite3_errstr(resultCode));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        *errorNumber = vb::ErrNo::IntegrityViolation;
        return LockedText;
    case SQLITE_NOTADB:
        *errorNumber = vb::ErrNo::IntegrityViolation;
        return NotDatabaseText;
    default:
        *errorNumber = vb::ErrNo::IntegrityViolation;
        return QString::fromUtf8(sqlite3_errstr(resultCode));
    }
}

void raiseSqliteError(sqlite3* db, int resultCode, const QString& source)
{
    long number = 0;
    const QString description = describeSqliteError(db, resultCode, &number);
    throw vb::Error(number, description, source);
}

} // namespace ado
