#pragma once

#include "platform/vb/variant.h"

namespace ado::detail {

class ConnectionCore;
struct RowStore;

// Writes one row of a snapshot back to the base tables of its fields, each
// base table's row found by its rowid. Raises vb::Error on failure.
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

    ConnectionCore& connection_;
    RowStore& store_;
};

} // namespace ado::detail
