/*
 * Reads and writes one column on whatever row the recordset's cursor is on. Each access goes
 * through the shared RecordsetCore, which names the current row, and from there to the row store.
 * Fields count themselves in the core's liveFields, which decides when an orphaned core is freed.
 * The chunk calls share one position kept in the core, not in the field, so copies of a field
 * continue each other's pieces.
 */
#include "platform/ado/field.h"

#include "platform/ado/connectioncore.h"
#include "platform/ado/errors.h"
#include "platform/ado/recordsetcore.h"
#include "platform/ado/rowwriter.h"

#include <utility>

namespace ado {

using detail::ColumnInfo;
using vb::Variant;
using vb::VarType;

namespace {

const ColumnInfo& infoOf(const detail::RecordsetCore& rs, int column)
{
    rs.requireOpen();
    return rs.layout().columns[std::size_t(column)];
}

void requireLong(const ColumnInfo& info)
{
    if (!(info.attributes & adFldLong))
        detail::raiseNoChunks();
}

} // namespace

Field::Field(detail::RecordsetCore* recordset, int column) : rs_(recordset), column_(column)
{
    ++rs_->liveFields;
}

Field::Field(const Field& other) : rs_(other.rs_), column_(other.column_)
{
    ++rs_->liveFields;
}

Field& Field::operator=(const Field& other)
{
    // The copy is counted before the old state is let go, so assigning a field to itself, or to
    // another of the same orphaned recordset, never brings the count to zero midway.
    Field held(other);
    std::swap(rs_, held.rs_);
    std::swap(column_, held.column_);
    return *this;                           // held lets go of this one's old state
}

Field::~Field()
{
    // Only an orphaned core goes with its last field; rs_ must not be used after this.
    if (--rs_->liveFields == 0 && rs_->orphaned)
        delete rs_;
}

QString Field::name() const
{
    return infoOf(*rs_, column_).name;
}

Variant Field::value() const
{
    const int row = rs_->currentRow();
    return rs_->store->value(row, column_);
}

void Field::setValue(const Variant& value)
{
    rs_->setValue(column_, value);
    // A whole write ends a run of pieces, so a later appendChunk does not go on from it.
    rs_->chunk = {};
}

Variant Field::originalValue() const
{
    const int row = rs_->currentRow();
    // Only some rows have an entry in originals; for one without, the stored value is itself the
    // original, unless the row is new.
    const auto original = rs_->store->originals.find(row);
    if (original != rs_->store->originals.end())
        return original->second[std::size_t(column_)];
    if (rs_->store->status[row] == detail::RowStatus::New)
        return Variant::null();
    return rs_->store->value(row, column_);
}

Variant Field::underlyingValue() const
{
    const int row = rs_->currentRow();
    // Without a connection, or for a new row, there is no database row to ask.
    if (!rs_->connection || rs_->store->status[row] == detail::RowStatus::New)
        return originalValue();
    return detail::RowWriter(*rs_->connection, *rs_->store).underlyingValue(row, column_);
}

DataTypeEnum Field::type() const
{
    return infoOf(*rs_, column_).type.type;
}

long Field::definedSize() const
{
    return infoOf(*rs_, column_).type.definedSize;
}

long Field::actualSize() const
{
    const Variant v = value();
    switch (v.type()) {
    case VarType::Null:
    case VarType::Empty: return 0;
    // Text is counted in UTF-16 units, not bytes.
    case VarType::String: return long(v.stringValue().size());
    case VarType::Binary: return long(v.bytesValue().size());
    default: return definedSize();
    }
}

long Field::attributes() const
{
    return infoOf(*rs_, column_).attributes;
}

Variant Field::getChunk(long length)
{
    requireLong(infoOf(*rs_, column_));
    const int row = rs_->currentRow();
    detail::ChunkState& chunk = rs_->chunk;
    // Another row, another column or an append in between starts reading again at 0.
    if (chunk.row != row || chunk.column != column_ || chunk.appending)
        chunk = {row, column_, 0, false};
    const Variant v = rs_->store->value(row, column_);
    if (v.isNull() || length <= 0)
        return Variant::null();
    const qsizetype size = v.type() == VarType::Binary ? v.bytesValue().size() : v.toString().size();
    // Ten characters read by 4 come from offsets 0, 4 and 8 as 4, 4 and 2; the offset is then 12,
    // which gives Null. An empty value gives Null at once.
    if (chunk.readOffset >= size)
        return Variant::null();
    const qsizetype from = chunk.readOffset;
    chunk.readOffset += length;
    if (v.type() == VarType::Binary)
        return Variant(v.bytesValue().mid(from, length));
    return Variant(v.toString().mid(from, length));
}

void Field::appendChunk(const Variant& data)
{
    const ColumnInfo& info = infoOf(*rs_, column_);
    requireLong(info);
    const int row = rs_->currentRow();
    detail::ChunkState chunk = rs_->chunk;
    const bool continuing = chunk.row == row && chunk.column == column_ && chunk.appending;
    Variant combined = data;
    if (continuing) {
        const Variant current = rs_->store->value(row, column_);
        if (info.type.kind == ColumnKind::Binary) {
            const QByteArray head = current.isNull() ? QByteArray() : current.bytesValue();
            combined = Variant(head + convertForColumn(info.type.kind, data).bytesValue());
        } else {
            combined = Variant((current.isNull() ? QString() : current.toString()) + data.toString());
        }
    }
    rs_->setValue(column_, combined);
    // Recorded after the write, so a setValue that raises does not mark the cell as being appended
    // to.
    rs_->chunk = {row, column_, 0, true};
}

} // namespace ado
