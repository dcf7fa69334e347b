#pragma once

#include "platform/ado/values.h"
#include "platform/vb/variant.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ado::detail {

// The rows of a snapshot as they were read, each in one piece of memory: a
// fixed 16-byte cell per column (its subtype and its number, or where its
// bytes lie), then the bytes of its texts, kept as the database's UTF-8, and
// of its binary values. A text becomes a QString only when it is read. Rows
// are laid one after the other in large blocks, so reading many rows costs
// few allocations and the whole snapshot goes in a few frees. Each cell is
// written once, straight into its row's place in a block; only a row that
// outgrows the end of its block moves, once, to the start of the next.
// The full-size blocks of a snapshot that is freed are kept, up to a bound,
// for the next snapshot: a list opened again fills memory it already has
// instead of asking the system for fresh pages.
class PackedRows : public ColumnSink {
public:
    explicit PackedRows(int width) : width_(width), head_(std::size_t(width) * sizeof(Cell)) {}
    ~PackedRows();
    PackedRows(const PackedRows&) = delete;
    PackedRows& operator=(const PackedRows&) = delete;

    // A row is made by one call per cell, in column order, then finish().
    void value(const vb::Variant& value) override;
    void text(const char* utf8, int size) override;
    void bytes(const char* data, int size) override;
    const std::byte* finish();              // the stored row, which never moves

    static vb::Variant read(const std::byte* row, int column);
    static bool isNull(const std::byte* row, int column);

private:
    struct Cell {
        std::uint16_t type = 0;             // vb::VarType
        std::uint32_t size = 0;             // bytes of a text or binary value
        union {
            std::int64_t whole = 0;
            double real;
            std::uint64_t offset;           // of the bytes, from the start of the row
        };
    };
    static_assert(sizeof(Cell) == 16);

    void put(const Cell& cell);
    void putNumber(vb::VarType type, std::int64_t whole);
    void putReal(vb::VarType type, double real);
    void putSpan(vb::VarType type, const char* data, int size);
    void startRow();
    // Makes room for `more` bytes after the row's `used_`, moving the row
    // to a new block when the one it is in ends too soon.
    void reserve(std::size_t more);

    int width_;
    std::size_t head_;                      // bytes of a row's cells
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

} // namespace ado::detail
