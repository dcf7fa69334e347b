#pragma once

#include "platform/vb/variant.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace ado::detail {

class ConnectionCore;
struct RowStore;

// Writes rows of a snapshot back to the base tables of their fields, each
// base table's row found by its rowid. Raises vb::Error on failure. One
// writer serves a whole batch.
class RowWriter {
public:
    RowWriter(ConnectionCore& connection, RowStore& store) : connection_(connection), store_(store) {}

    // Inserts the row into every base table it holds values for (at least
    // one), then reads the new rows back so that AutoNumbers and defaults show.
    void insert(int row);
    // Writes the fields changed since the row was read.
    void update(int row);
    // Deletes the row from the base table of its first writable field.
    void remove(int row);
    vb::Variant underlyingValue(int row, int column);

private:
    vb::Variant keyValue(int row, int key) const;
    void refresh(int row, int key, long long rowid);
    // The columns of a base table, their quoted names and the statement that
    // reads a new row back, made once for all the rows a writer writes.
    const std::vector<int>& columnsOf(int key);
    const QString& quotedColumn(int column);
    const QString& refreshSql(int key);
    // The INSERT of a row that sets the columns of key marked '1' in set.
    const QString& insertSql(int key, const QByteArray& set);

    ConnectionCore& connection_;
    RowStore& store_;
    std::vector<std::optional<std::vector<int>>> keyColumns_;
    std::vector<QString> quotedColumns_;
    std::vector<QString> refreshSql_;
    std::vector<QHash<QByteArray, QString>> insertSql_;
};

} // namespace ado::detail
