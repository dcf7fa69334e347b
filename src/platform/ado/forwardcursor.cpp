#include "platform/ado/forwardcursor.h"

#include "platform/ado/connectioncore.h"
#include "platform/ado/errors.h"
#include "platform/ado/forwardcore.h"
#include "platform/ado/rowstore.h"
#include "platform/ado/snapshotloader.h"
#include "platform/jet/dialect.h"

#include <sqlite3.h>

#include <algorithm>

namespace ado::detail {

namespace {

// Failures of a row name the recordset, as a snapshot's reading does.
const QString Source = QStringLiteral("ado.Recordset");

} // namespace

ForwardCore::~ForwardCore()
{
    release();
}

void ForwardCore::open(std::shared_ptr<ConnectionCore> connection_, const QString& jetSql,
                       const ParameterValues& parameters)
{
    connection = std::move(connection_);
    sqlite3* db = connection->db();
    const jet::Statement statement = jet::translate(db, jetSql);
    // A statement that changes rows, or a crosstab that has to see every
    // row before its first, has no rows to step through.
    if (!statement.returnsRows || statement.pivot)
        raiseInvalidArgument();
    stmt = connection->acquire(statement.sql);
    try {
        binding.emplace(stmt, parameters);
        // The first step prepares the statement again when the schema
        // changed since it was cached: the shape is read after it.
        atEnd = !stepRow(db, stmt, Source);
        shape = shapeOf(*connection, stmt, statement);
    } catch (...) {
        release();
        throw;
    }
    cells.assign(std::size_t(shape->layout->width), vb::Variant());
    read.assign(cells.size(), false);
    isOpen = true;
    if (atEnd)
        release();
}

void ForwardCore::release()
{
    if (!stmt)
        return;
    sqlite3_reset(stmt);
    binding.reset();
    connection->release(stmt);
    stmt = nullptr;
}

void ForwardCore::close()
{
    release();
    isOpen = false;
    atEnd = true;
    cells.clear();
    read.clear();
}

void ForwardCore::requireOpen() const
{
    if (!isOpen)
        raiseObjectClosed();
}

void ForwardCore::moveNext()
{
    requireOpen();
    if (atEnd)
        raiseNoCurrentRecord();
    std::fill(read.begin(), read.end(), false);
    try {
        atEnd = !stepRow(connection->db(), stmt, Source);
    } catch (...) {
        // Nothing more can be read: the rows after a failing one are not
        // told apart from the end.
        close();
        throw;
    }
    if (atEnd)
        release();
}

int ForwardCore::column(const QString& name) const
{
    requireOpen();
    const int found = shape->layout->indexOf(name);
    if (found < 0)
        raiseItemNotFound();
    return found;
}

vb::Variant ForwardCore::value(int column) const
{
    requireOpen();
    if (atEnd)
        raiseNoCurrentRecord();
    // Read once a row: SQLite may change how it holds a value it has
    // converted, so a second reading could see another storage class.
    const auto c = std::size_t(column);
    if (!read[c]) {
        cells[c] = readColumn(stmt, shape->sourceOfCell[c], shape->kinds[c]);
        read[c] = true;
    }
    return cells[c];
}

const Layout& ForwardCore::layout() const
{
    requireOpen();
    return *shape->layout;
}

} // namespace ado::detail

namespace ado {

ForwardCursor::ForwardCursor() : d_(std::make_shared<detail::ForwardCore>()) {}

ForwardCursor::ForwardCursor(std::shared_ptr<detail::ForwardCore> core) : d_(std::move(core)) {}

void ForwardCursor::close()
{
    d_->requireOpen();
    d_->close();
}

bool ForwardCursor::isOpen() const
{
    return d_->isOpen;
}

bool ForwardCursor::eof() const
{
    d_->requireOpen();
    return d_->atEnd;
}

void ForwardCursor::moveNext()
{
    d_->moveNext();
}

int ForwardCursor::fieldCount() const
{
    return int(d_->layout().columns.size());
}

ForwardField ForwardCursor::fields(int index) const
{
    if (index < 0 || index >= fieldCount())
        detail::raiseItemNotFound();
    return ForwardField(d_, index);
}

ForwardField ForwardCursor::fields(const QString& name) const
{
    return ForwardField(d_, d_->column(name));
}

QString ForwardField::name() const
{
    return cursor_->layout().columns[std::size_t(column_)].name;
}

vb::Variant ForwardField::value() const
{
    return cursor_->value(column_);
}

} // namespace ado
