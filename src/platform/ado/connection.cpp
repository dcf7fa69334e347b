/*
 * Reads items out of old-style connection strings and passes the work of a Connection on to the
 * ConnectionCore it shares with its copies. Opening takes the path and the mode from the string,
 * hands both to the core and keeps the string once the core has opened. Transactions, the cursor
 * location and the write observer belong to the core, so a change made through one copy holds for
 * the others; the string belongs to each object.
 */
#include "platform/ado/connection.h"

#include "platform/ado/command.h"
#include "platform/ado/connectioncore.h"
#include "platform/ado/errors.h"
#include "platform/ado/recordset.h"

namespace ado {

namespace {

// Reads one "key=value" item after another. A value may stand in double or
// single quotes, a quote doubled inside standing for itself, so that a file
// name may hold ';' or blanks at either end; an unquoted value ends at the
// next ';' and loses its outer blanks.
QString itemOf(const QString& connectionString, QLatin1String key)
{
    const qsizetype size = connectionString.size();
    qsizetype at = 0;
    while (at < size) {
        const qsizetype equals = connectionString.indexOf('=', at);
        const qsizetype semicolon = connectionString.indexOf(';', at);
        if (equals < 0)
            return {};
        // In "Foo;Mode=Read" the '=' at 8 lies beyond the ';' at 3, so the scan restarts at 4;
        // otherwise the key would read "Foo;Mode".
        if (semicolon >= 0 && semicolon < equals) { // an item with no '='
            at = semicolon + 1;
            continue;
        }
        const bool wanted = QStringView(connectionString).mid(at, equals - at).trimmed().compare(key, Qt::CaseInsensitive) == 0;
        at = equals + 1;
        while (at < size && connectionString[at] == ' ')
            ++at;
        QString value;
        if (at < size && (connectionString[at] == '"' || connectionString[at] == '\'')) {
            const QChar quote = connectionString[at++];
            for (; at < size; ++at) {
                if (connectionString[at] != quote)
                    value += connectionString[at];
                else if (at + 1 < size && connectionString[at + 1] == quote)
                    value += connectionString[++at];
                else
                    break;
            }
            // Here at stands on the closing quote, so anything between it and the next ';' is
            // dropped. An unclosed quote has taken the rest of the string.
            const qsizetype end = connectionString.indexOf(';', at);
            at = end < 0 ? size : end + 1;
        } else {
            const qsizetype end = connectionString.indexOf(';', at);
            value = connectionString.mid(at, end < 0 ? -1 : end - at).trimmed();
            at = end < 0 ? size : end + 1;
        }
        // The first item with the key wins; a later duplicate is not read.
        if (wanted)
            return value;
    }
    return {};
}

} // namespace

QString dataSourceOf(const QString& connectionString)
{
    return itemOf(connectionString, QLatin1String("Data Source"));
}

QString connectionValue(const QString& value)
{
    // A single quote matters only in front, where itemOf would take it for an opening quote. For
    // example, a"b;c becomes "a""b;c", which itemOf reads back unchanged.
    const bool plain = !value.contains(';') && !value.contains('"') && !value.startsWith('\'')
                       && value == value.trimmed();
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool isReadOnlyMode(const QString& connectionString)
{
    return itemOf(connectionString, QLatin1String("Mode")).compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0;
}

Connection::Connection() : core_(std::make_shared<detail::ConnectionCore>()) {}

void Connection::open(const QString& connectionString, const QString& userId, const QString& password)
{
    Q_UNUSED(userId);
    Q_UNUSED(password);                     // the file has no password of its own
    // The core's open replaces its handle without closing the old one, so an open connection must
    // be turned away first.
    if (core_->isOpen())
        detail::raiseObjectOpen();
    core_->open(dataSourceOf(connectionString), isReadOnlyMode(connectionString));
    connectionString_ = connectionString;
}

bool Connection::openChecked(const QString& connectionString, const Admission& admit)
{
    if (core_->isOpen())
        detail::raiseObjectOpen();
    const QString path = dataSourceOf(connectionString);
    const bool readOnly = isReadOnlyMode(connectionString);
    // The look has a core of its own, and admit must leave it open, since close raises on a closed
    // connection. The second opening runs without admit, which is thus asked once.
    if (!readOnly && detail::rollbackJournalBeside(path)) {
        Connection look;
        look.core_->open(path, true);
        look.connectionString_ = connectionString;
        const bool admitted = admit(look);
        look.close();
        if (!admitted)
            return false;
        open(connectionString);
        return true;
    }
    // The core asks admit before it switches the journal mode, and on a refusal has already closed
    // its handle.
    if (!core_->open(path, readOnly, [&] { return admit(*this); }))
        return false;
    connectionString_ = connectionString;
    return true;
}

void Connection::close()
{
    if (!core_->isOpen())
        detail::raiseObjectClosed();
    core_->close();
}

ObjectStateEnum Connection::state() const
{
    return core_->isOpen() ? adStateOpen : adStateClosed;
}

Connection::ContentMark Connection::contentMark() const
{
    return {core_->opening(), core_->ownChanges(), core_->othersVersion()};
}

QString Connection::connectionString() const
{
    return connectionString_;
}

bool Connection::hasColumn(const QString& table, const QString& column) const
{
    return core_->selects(table, column);
}

bool Connection::hasTable(const QString& table) const
{
    // An empty column makes the core compile SELECT *.
    return core_->selects(table, {});
}

CursorLocationEnum Connection::cursorLocation() const
{
    return core_->cursorLocation;
}

void Connection::setCursorLocation(CursorLocationEnum location)
{
    core_->cursorLocation = location;
}

// A statement without values runs as a command without parameters.
Recordset Connection::execute(const QString& sql, long* recordsAffected)
{
    return Command(*this, sql).execute(recordsAffected);
}

void Connection::setWriteObserver(WriteObserver observer)
{
    // Closing removes the observer, so it must be set again after a new opening.
    core_->setWriteObserver(std::move(observer));
}

long Connection::beginTrans()
{
    return core_->beginTransaction();
}

void Connection::commitTrans()
{
    // At level 2 or deeper this only releases a savepoint; the rows reach the file when level 1
    // commits.
    core_->commitTransaction();
}

void Connection::rollbackTrans()
{
    core_->rollbackTransaction();
}

} // namespace ado
