#pragma once

#include "platform/ado/enums.h"
#include "platform/vb/variant.h"

#include <QString>

namespace ado {

namespace detail { struct RecordsetCore; }

// One column of a recordset, read and written on the recordset's current
// row (it follows the cursor, as the old field objects did). It keeps the
// recordset's state alive as a copy of the Recordset does.
class Field {
public:
    Field(const Field& other);
    Field& operator=(const Field& other);
    ~Field();

    QString name() const;
    vb::Variant value() const;              // 3021 when there is no current row
    void setValue(const vb::Variant& value);
    vb::Variant originalValue() const;      // as read from the database, before pending changes
    vb::Variant underlyingValue() const;    // as stored in the database now
    DataTypeEnum type() const;
    long definedSize() const;
    long actualSize() const;
    long attributes() const;

    // Long fields (memo, binary) in pieces: successive getChunk calls go on
    // where the last one stopped and give Null past the end; the first
    // appendChunk on a row replaces the value, the next ones append.
    vb::Variant getChunk(long length);
    void appendChunk(const vb::Variant& data);

private:
    friend class Recordset;
    Field(detail::RecordsetCore* recordset, int column);

    detail::RecordsetCore* rs_;
    int column_;
};

} // namespace ado
