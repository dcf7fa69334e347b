/*
 * Keeps a statement's text, values and connection together and runs them in three ways: execute
 * for a statement that may or may not give rows, openRecordset with a chosen cursor and lock,
 * openForward for a forward cursor. Each first requires a connection that is set and open. The
 * functions at the end turn plain text into LIKE patterns.
 */
#include "platform/ado/command.h"

#include "platform/ado/connectioncore.h"
#include "platform/ado/errors.h"
#include "platform/ado/forwardcore.h"
#include "platform/ado/recordsetcore.h"
#include "platform/ado/snapshotloader.h"

namespace ado {

Command::Command(const Connection& connection, const QString& commandText)
    : connection_(connection), hasConnection_(true), commandText_(commandText)
{
}

void Command::setActiveConnection(const Connection& connection)
{
    connection_ = connection;
    hasConnection_ = true;
}

QString Command::commandText() const
{
    return commandText_;
}

void Command::setCommandText(const QString& commandText)
{
    commandText_ = commandText;
}

void Command::setParameters(std::initializer_list<vb::Variant> values)
{
    parameters_.assign(values.begin(), values.end());
}

void Command::setParameters(std::vector<vb::Variant> values)
{
    parameters_ = std::move(values);
}

void Command::appendParameter(const vb::Variant& value)
{
    parameters_.push_back(value);
}

const std::vector<vb::Variant>& Command::parameters() const
{
    return parameters_;
}

Recordset Command::execute(long* recordsAffected) const
{
    if (!hasConnection_ || !connection_.core_->isOpen())
        detail::raiseObjectClosed();
    detail::StatementResult result = detail::runStatement(*connection_.core_, commandText_, false, parameters_);
    if (recordsAffected)
        *recordsAffected = result.recordsAffected;
    auto rs = detail::RecordsetCore::make();
    // Only a statement that gave rows fills the recordset and marks it open. The view is rebuilt
    // last, when the store is in place.
    if (result.rows) {
        rs->connection = connection_.core_;
        rs->source = commandText_;
        rs->parameters = parameters_;
        rs->cursorType = adOpenForwardOnly;
        rs->lockType = adLockReadOnly;
        rs->store = std::move(result.rows);
        rs->open = true;
        rs->rebuildView();
    }
    return Recordset(rs);
}

Recordset Command::openRecordset(CursorTypeEnum cursorType, LockTypeEnum lockType) const
{
    if (!hasConnection_ || !connection_.core_->isOpen())
        detail::raiseObjectClosed();
    auto rs = detail::RecordsetCore::make();
    rs->connection = connection_.core_;
    rs->source = commandText_;
    rs->parameters = parameters_;
    // What the caller leaves unspecified becomes a static, read-only recordset; both are settled
    // before load runs.
    rs->cursorType = cursorType == adOpenUnspecified ? adOpenStatic : cursorType;
    rs->lockType = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    rs->load(commandText_);
    return Recordset(rs);
}

ForwardCursor Command::openForward() const
{
    if (!hasConnection_ || !connection_.core_->isOpen())
        detail::raiseObjectClosed();
    auto cursor = std::make_shared<detail::ForwardCore>();
    cursor->open(connection_.core_, commandText_, parameters_);
    return ForwardCursor(cursor);
}

// Brackets make a wildcard stand for itself: "5%_[" becomes "5[%][_][[]". The loop reads the
// original text, so added brackets are not escaped again. A lone "]" needs no escape, having a
// meaning only after "[".
QString escapeLike(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'[') {
            escaped += u'[';
            escaped += c;
            escaped += u']';
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The closing % stays outside the escape: "10%" gives "10[%]%". An empty text gives "%", which
// matches every text.
QString likeStartingWith(const QString& text)
{
    return escapeLike(text) + u'%';
}

QString likeContaining(const QString& text)
{
    return u'%' + escapeLike(text) + u'%';
}

} // namespace ado
