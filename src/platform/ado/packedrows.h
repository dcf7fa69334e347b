#pragma once

#include "platform/ado/values.h"
#include "platform/vb/variant.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace ado::detail {

// The rows of a snapshot as they were read, each in one piece of memory: a
// byte per column for its subtype, an 8-byte word per column for its number
// (or where its bytes lie in the row and how many), then the bytes of its
// texts, kept as the database's UTF-8, and of its binary values. A text
// becomes a QString only when it is read. A row is known by the address of
// its first word: the subtypes lie before it, the one of column c at c + 1
// bytes back, so a row is read without knowing its width. Rows are laid one
// after the other in large blocks, so reading many rows costs few
// allocations and the whole snapshot goes in a few frees. Each cell is
// written once, straight into its row's place in a block; only a row that
// outgrows the end of its block moves, once, to the start of the next.
// The full-size blocks of a snapshot that is freed are kept, up to a bound,
// for the next snapshot: a list opened again fills memory it already has
// instead of asking the system for fresh pages.
class PackedRows final : public ColumnSink {
public:
    explicit PackedRows(int width)
        : width_(width), types_((std::size_t(width) + Alignment - 1) / Alignment * Alignment),
          head_(types_ + std::size_t(width) * sizeof(Word)) {}
    ~PackedRows();
    PackedRows(const PackedRows&) = delete;
    PackedRows& operator=(const PackedRows&) = delete;

    // A row is made by one call per cell, in column order, then finish().
    void value(const vb::Variant& value) override;
    void text(const char* utf8, int size) override { putSpan(vb::VarType::String, utf8, size); }
    void bytes(const char* data, int size) override { putSpan(vb::VarType::Binary, data, size); }
    void null() override { putNumber(vb::VarType::Null, 0); }
    void whole(vb::VarType type, std::int64_t value) override { putNumber(type, value); }
    void real(vb::VarType type, double value) override { putReal(type, value); }
    const std::byte* finish();              // the stored row, which never moves; 8-byte aligned
    // Bytes the snapshot is expected to take (those of an earlier reading of
    // the same statement): a large one starts in full-size blocks.
    void expectBytes(std::size_t bytes);
    std::size_t blockBytes() const;         // of every block taken so far

    static vb::Variant read(const std::byte* row, int column);
    static bool isNull(const std::byte* row, int column);

private:
    static constexpr std::size_t Alignment = 8;
    // A cell's word: a whole number, a real, or the place of its bytes.
    union Word {
        std::int64_t whole;
        double real;
        struct {
            std::uint32_t offset;           // of the bytes, from the row's first word
            std::uint32_t size;
        } span;
    };
    static_assert(sizeof(Word) == 8);

    // A cell's subtype in its byte: the subtype's own number, but for a
    // binary value's, which does not fit.
    static constexpr std::byte BinaryCode{0xFF};
    static std::byte codeOf(vb::VarType type) { return type == vb::VarType::Binary ? BinaryCode : std::byte(type); }
    static vb::VarType typeOf(std::byte code) { return code == BinaryCode ? vb::VarType::Binary : vb::VarType(code); }
    static_assert(int(vb::VarType::Byte) < int(BinaryCode));

    void put(vb::VarType type, const Word& word)
    {
        if (!open_)
            startRow();
        if (column_ < width_) {
            row_[types_ - 1 - std::size_t(column_)] = codeOf(type);
            std::memcpy(row_ + types_ + std::size_t(column_) * sizeof(Word), &word, sizeof word);
        }
        ++column_;
    }
    void putNumber(vb::VarType type, std::int64_t whole)
    {
        Word word;
        word.whole = whole;
        put(type, word);
    }
    void putReal(vb::VarType type, double real)
    {
        Word word;
        word.real = real;
        put(type, word);
    }
    void putSpan(vb::VarType type, const char* data, int size);
    void startRow();
    // Makes room for `more` bytes after the row's `used_`, moving the row
    // to a new block when the one it is in ends too soon.
    void reserve(std::size_t more);

    int width_;
    std::size_t types_;                     // bytes of a row's subtypes, padded to a word
    std::size_t head_;                      // bytes of a row's subtypes and words
    struct Block {
        std::unique_ptr<std::byte[]> data;
        std::size_t size = 0;
    };
    void keep(Block block);                 // frees it, or keeps it for the next snapshot

    std::vector<Block> blocks_;
    std::byte* row_ = nullptr;              // the row being made, in the last block
    std::size_t used_ = 0;                  // its bytes so far: cells, then spans
    std::size_t room_ = 0;                  // bytes from row_ to the end of the block
    int column_ = 0;                        // the next cell to put
    bool open_ = false;                     // a row was started and not finished
    std::size_t blockSize_ = 0;
};

// The array of one kind (row index, row states, a cursor's order) of the
// last snapshot freed, kept for the next like the blocks of its rows: a list
// opened again sizes its arrays in memory it already has. One of each kind,
// up to a bound; releaseSpareSnapshotMemory gives them back.
template <class T>
class SpareArray {
public:
    static constexpr std::size_t MostBytes = std::size_t(16) << 20;

    // Makes room for at least `size` elements in the empty array, taking
    // the spare one when it is large enough and not much larger (a small
    // snapshot leaves it to the next large one).
    static void reserve(std::vector<T>& array, std::size_t size)
    {
        if (array.capacity() >= size)
            return;
        {
            const std::lock_guard lock(mutex());
            std::vector<T>& spare = slot();
            if (spare.capacity() >= size && spare.capacity() / 2 <= size && array.empty())
                array.swap(spare);
        }
        array.reserve(size);
    }
    static void give(std::vector<T>&& array)
    {
        if (array.capacity() * sizeof(T) > MostBytes)
            return;
        array.clear();
        const std::lock_guard lock(mutex());
        if (slot().capacity() < array.capacity())
            slot().swap(array);
    }
    static void release()
    {
        std::vector<T> freed;
        const std::lock_guard lock(mutex());
        slot().swap(freed);
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    // Never destroyed, so that a snapshot freed at exit still finds it.
    static std::vector<T>& slot()
    {
        static std::vector<T>* const array = new std::vector<T>;
        return *array;
    }
};

} // namespace ado::detail
