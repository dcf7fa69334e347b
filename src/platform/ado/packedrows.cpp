#include "platform/ado/packedrows.h"
#include "platform/ado/recordset.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace ado::detail {

using vb::Variant;
using vb::VarType;

namespace {

// Large enough that a snapshot of many rows asks for memory seldom, small
// enough that a snapshot of one row wastes little.
constexpr std::size_t FirstBlockSize = 4096;
constexpr std::size_t LargestBlockSize = std::size_t(1) << 20;
constexpr std::size_t Alignment = 8;
// Full-size blocks kept for later snapshots, at most.
constexpr std::size_t KeptBlocks = 64;

// The full-size blocks of freed snapshots, shared by every thread.
class BlockReserve {
public:
    std::unique_ptr<std::byte[]> take()
    {
        const std::lock_guard lock(mutex_);
        if (blocks_.empty())
            return nullptr;
        std::unique_ptr<std::byte[]> block = std::move(blocks_.back());
        blocks_.pop_back();
        return block;
    }
    // Keeps the block if there is room, else frees it.
    void give(std::unique_ptr<std::byte[]> block)
    {
        const std::lock_guard lock(mutex_);
        if (blocks_.size() < KeptBlocks)
            blocks_.push_back(std::move(block));
    }

    void clear()
    {
        const std::lock_guard lock(mutex_);
        blocks_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

// Never destroyed, so that a snapshot freed at exit still finds it.
BlockReserve& reserveOfBlocks()
{
    static BlockReserve* const reserve = new BlockReserve;
    return *reserve;
}

} // namespace

PackedRows::~PackedRows()
{
    for (Block& block : blocks_)
        keep(std::move(block));
}

void PackedRows::keep(Block block)
{
    if (block.size == LargestBlockSize)
        reserveOfBlocks().give(std::move(block.data));
}

void PackedRows::startRow()
{
    used_ = 0;
    column_ = 0;
    open_ = true;
    reserve(head_);
    used_ = head_;
}

void PackedRows::reserve(std::size_t more)
{
    if (used_ + more <= room_)
        return;
    // Blocks grow with the snapshot, up to a size that keeps the waste at
    // the end of a block small; a row larger than that gets a block of its
    // own size.
    const std::size_t grown = blocks_.empty() ? FirstBlockSize : std::min(LargestBlockSize, 2 * blockSize_);
    blockSize_ = std::max(grown, used_ + more);
    Block block{blockSize_ == LargestBlockSize ? reserveOfBlocks().take() : nullptr, blockSize_};
    if (!block.data)
        block.data = std::make_unique_for_overwrite<std::byte[]>(blockSize_);
    if (used_)
        std::memcpy(block.data.get(), row_, used_);
    // A row that began its block leaves nothing behind in it.
    if (!blocks_.empty() && row_ == blocks_.back().data.get()) {
        keep(std::move(blocks_.back()));
        blocks_.back() = std::move(block);
    } else {
        blocks_.push_back(std::move(block));
    }
    row_ = blocks_.back().data.get();
    room_ = blockSize_;
}

void PackedRows::put(const Cell& cell)
{
    if (!open_)
        startRow();
    if (column_ < width_)
        std::memcpy(row_ + std::size_t(column_) * sizeof(Cell), &cell, sizeof cell);
    ++column_;
}

void PackedRows::putNumber(VarType type, std::int64_t whole)
{
    Cell cell;
    cell.type = std::uint16_t(type);
    cell.whole = whole;
    put(cell);
}

void PackedRows::putReal(VarType type, double real)
{
    Cell cell;
    cell.type = std::uint16_t(type);
    cell.real = real;
    put(cell);
}

void PackedRows::putSpan(VarType type, const char* data, int size)
{
    if (!open_)
        startRow();
    if (column_ >= width_) {
        ++column_;                          // past the row's width: dropped
        return;
    }
    Cell cell;
    cell.type = std::uint16_t(type);
    cell.size = std::uint32_t(size);
    cell.offset = used_;
    if (size > 0) {
        reserve(std::size_t(size));
        std::memcpy(row_ + used_, data, std::size_t(size));
        used_ += std::size_t(size);
    }
    put(cell);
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
    if (!open_)
        startRow();
    // Every row gets its full width of cells; the ones not put are Empty.
    static_assert(int(VarType::Empty) == 0);
    if (column_ < width_)
        std::memset(row_ + std::size_t(column_) * sizeof(Cell), 0, std::size_t(width_ - column_) * sizeof(Cell));
    const std::byte* row = row_;
    const std::size_t size = std::min(room_, (used_ + Alignment - 1) / Alignment * Alignment);
    row_ += size;
    room_ -= size;
    used_ = 0;
    open_ = false;
    return row;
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

namespace ado {

void releaseSpareSnapshotMemory()
{
    detail::reserveOfBlocks().clear();
}

} // namespace ado
