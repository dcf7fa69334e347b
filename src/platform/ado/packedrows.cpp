#include "platform/ado/packedrows.h"

#include <algorithm>
#include <cstring>

namespace ado::detail {

using vb::Variant;
using vb::VarType;

namespace {

// Large enough that a snapshot of many rows asks for memory seldom, small
// enough that a snapshot of one row wastes little.
constexpr std::size_t FirstBlockSize = 4096;
constexpr std::size_t LargestBlockSize = std::size_t(1) << 20;
constexpr std::size_t Alignment = 8;

} // namespace

void PackedRows::putNumber(VarType type, std::int64_t whole)
{
    Cell cell;
    cell.type = std::uint16_t(type);
    cell.whole = whole;
    cells_.push_back(cell);
}

void PackedRows::putReal(VarType type, double real)
{
    Cell cell;
    cell.type = std::uint16_t(type);
    cell.real = real;
    cells_.push_back(cell);
}

void PackedRows::putSpan(VarType type, const char* data, int size)
{
    Cell cell;
    cell.type = std::uint16_t(type);
    cell.size = std::uint32_t(size);
    cell.offset = spans_.size();           // from the end of the cells, fixed in finish()
    cells_.push_back(cell);
    spans_.insert(spans_.end(), data, data + size);
}

void PackedRows::text(const char* utf8, int size)
{
    putSpan(VarType::String, utf8, size);
}

void PackedRows::bytes(const char* data, int size)
{
    putSpan(VarType::Binary, data, size);
}

void PackedRows::value(const Variant& value)
{
    switch (value.type()) {
    case VarType::Boolean: putNumber(VarType::Boolean, value.boolValue() ? 1 : 0); break;
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte: putNumber(value.type(), value.longValue()); break;
    case VarType::Currency: putNumber(VarType::Currency, value.currencyValue().raw()); break;
    case VarType::Double: putReal(VarType::Double, value.doubleValue()); break;
    case VarType::Date: putReal(VarType::Date, value.dateValue().serial); break;
    case VarType::String: {
        const QByteArray utf8 = value.stringValue().toUtf8();
        text(utf8.constData(), int(utf8.size()));
        break;
    }
    case VarType::Binary: {
        const QByteArray& data = value.bytesValue();
        bytes(data.constData(), int(data.size()));
        break;
    }
    default: putNumber(value.type(), 0); break;   // Empty, Null
    }
}

const std::byte* PackedRows::finish()
{
    // Every row gets its full width of cells; the ones not put are Empty.
    cells_.resize(std::size_t(width_));
    const std::size_t head = cells_.size() * sizeof(Cell);
    for (Cell& cell : cells_) {
        if (cell.type == std::uint16_t(VarType::String) || cell.type == std::uint16_t(VarType::Binary))
            cell.offset += head;
    }
    std::byte* row = allocate(head + spans_.size());
    if (head)
        std::memcpy(row, cells_.data(), head);
    if (!spans_.empty())
        std::memcpy(row + head, spans_.data(), spans_.size());
    cells_.clear();
    spans_.clear();
    return row;
}

std::byte* PackedRows::allocate(std::size_t size)
{
    size = (size + Alignment - 1) / Alignment * Alignment;
    if (size > left_) {
        // Blocks grow with the snapshot, up to a size that keeps the waste
        // at the end of a block small.
        const std::size_t grown = blocks_.empty() ? FirstBlockSize : std::min(LargestBlockSize, 2 * blockSize_);
        blockSize_ = std::max(grown, size);
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(blockSize_));
        free_ = blocks_.back().get();
        left_ = blockSize_;
    }
    std::byte* start = free_;
    free_ += size;
    left_ -= size;
    return start;
}

bool PackedRows::isNull(const std::byte* row, int column)
{
    Cell cell;
    std::memcpy(&cell, row + std::size_t(column) * sizeof(Cell), sizeof cell);
    return cell.type == std::uint16_t(VarType::Null);
}

Variant PackedRows::read(const std::byte* row, int column)
{
    Cell cell;
    std::memcpy(&cell, row + std::size_t(column) * sizeof(Cell), sizeof cell);
    const auto span = [&] { return reinterpret_cast<const char*>(row) + cell.offset; };
    switch (VarType(cell.type)) {
    case VarType::Null: return Variant::null();
    case VarType::Boolean: return Variant(cell.whole != 0);
    case VarType::Integer: return Variant::integer(std::int16_t(cell.whole));
    case VarType::Long: return Variant(int(cell.whole));
    case VarType::Byte: return Variant::byte(std::uint8_t(cell.whole));
    case VarType::Currency: return Variant(vb::Currency::fromRaw(cell.whole));
    case VarType::Double: return Variant(cell.real);
    case VarType::Date: return Variant(vb::Date(cell.real));
    case VarType::String: return Variant(QString::fromUtf8(span(), qsizetype(cell.size)));
    case VarType::Binary: return Variant(QByteArray(span(), qsizetype(cell.size)));
    default: return Variant();
    }
}

} // namespace ado::detail
