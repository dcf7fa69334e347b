#include "platform/ado/packedrows.h"
#include "platform/ado/recordset.h"
#include "platform/ado/rowstore.h"
#include "platform/vb/error.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

namespace ado::detail {

using vb::Variant;
using vb::VarType;

namespace {

// Large enough that a snapshot of many rows asks for memory seldom, small
// enough that a snapshot of one row wastes little.
constexpr std::size_t FirstBlockSize = 4096;
constexpr std::size_t LargestBlockSize = std::size_t(1) << 20;
constexpr long OutOfMemory = 7;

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
    const std::size_t grown = blockSize_ == 0 ? FirstBlockSize : std::min(LargestBlockSize, 2 * blockSize_);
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

void PackedRows::putSpan(VarType type, const char* data, int size)
{
    if (!open_)
        startRow();
    if (column_ >= width_) {
        ++column_;                          // past the row's width: dropped
        return;
    }
    // A row's bytes are found by 32-bit offsets: a row stops short of 4 GiB.
    if (size < 0 || used_ + std::size_t(size) > std::numeric_limits<std::uint32_t>::max())
        vb::raise(OutOfMemory);
    Word word;
    word.span.offset = std::uint32_t(used_ - types_);
    word.span.size = std::uint32_t(size);
    if (size > 0) {
        reserve(std::size_t(size));
        std::memcpy(row_ + used_, data, std::size_t(size));
        used_ += std::size_t(size);
    }
    put(type, word);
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
        std::memset(row_ + types_ - std::size_t(width_), 0, std::size_t(width_ - column_));
    const std::byte* row = row_ + types_;
    const std::size_t size = std::min(room_, (used_ + Alignment - 1) / Alignment * Alignment);
    row_ += size;
    room_ -= size;
    used_ = 0;
    open_ = false;
    return row;
}

void PackedRows::expectBytes(std::size_t bytes)
{
    // The first block is the full size at once, instead of the doubling
    // ones that a snapshot of unknown size starts with.
    if (blocks_.empty() && bytes >= LargestBlockSize)
        blockSize_ = LargestBlockSize / 2;
}

std::size_t PackedRows::blockBytes() const
{
    std::size_t bytes = 0;
    for (const Block& block : blocks_)
        bytes += block.size;
    return bytes;
}

bool PackedRows::isNull(const std::byte* row, int column)
{
    return typeOf(row[-1 - column]) == VarType::Null;
}

Variant PackedRows::read(const std::byte* row, int column)
{
    const VarType type = typeOf(row[-1 - column]);
    Word word;
    std::memcpy(&word, row + std::size_t(column) * sizeof(Word), sizeof word);
    const auto span = [&] { return reinterpret_cast<const char*>(row) + word.span.offset; };
    switch (type) {
    case VarType::Null: return Variant::null();
    case VarType::Boolean: return Variant(word.whole != 0);
    case VarType::Integer: return Variant::integer(std::int16_t(word.whole));
    case VarType::Long: return Variant(int(word.whole));
    case VarType::Byte: return Variant::byte(std::uint8_t(word.whole));
    case VarType::Currency: return Variant(vb::Currency::fromRaw(word.whole));
    case VarType::Double: return Variant(word.real);
    case VarType::Date: return Variant(vb::Date(word.real));
    case VarType::String: return Variant(QString::fromUtf8(span(), qsizetype(word.span.size)));
    case VarType::Binary: return Variant(QByteArray(span(), qsizetype(word.span.size)));
    default: return Variant();
    }
}

} // namespace ado::detail

namespace ado {

void releaseSpareSnapshotMemory()
{
    detail::reserveOfBlocks().clear();
    detail::SpareArray<detail::RowStore::Row>::release();
    detail::SpareArray<detail::RowStatus>::release();
    detail::SpareArray<int>::release();
}

} // namespace ado
