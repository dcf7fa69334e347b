#include "platform/ado/connection.h"

#include "platform/ado/command.h"
#include "platform/ado/connectioncore.h"
#include "platform/ado/errors.h"
#include "platform/ado/recordset.h"

namespace ado {

namespace {

QString itemOf(const QString& connectionString, QLatin1String key)
{
    for (const QString& item : connectionString.split(';', Qt::SkipEmptyParts)) {
        const int equals = item.indexOf('=');
        if (equals < 0 || item.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = item.mid(equals + 1).trimmed();
        if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')) && value.endsWith(value[0]))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

QString dataSourceOf(const QString& connectionString)
{
    return itemOf(connectionString, QLatin1String("Data Source"));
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
    if (core_->isOpen())
        detail::raiseObjectOpen();
    core_->open(dataSourceOf(connectionString), isReadOnlyMode(connectionString));
    connectionString_ = connectionString;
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

QString Connection::connectionString() const
{
    return connectionString_;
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

long Connection::beginTrans()
{
    return core_->beginTransaction();
}

void Connection::commitTrans()
{
    core_->commitTransaction();
}

void Connection::rollbackTrans()
{
    core_->rollbackTransaction();
}

} // namespace ado
