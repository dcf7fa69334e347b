#pragma once

#include "platform/ado/packedrows.h"
#include "platform/ado/values.h"
#include "platform/vb/variant.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ado::detail {

enum class RowStatus : std::uint8_t {
    Unmodified,
    Modified,   // changed, change not yet written (batch) or being edited
    New,        // added, not yet written
    Deleted,    // deleted, deletion not yet written (batch)
    Gone,       // deleted and written, or an added row that was cancelled
};

struct ColumnInfo {
    QString name;               // as the query named it
    QString baseTable;          // empty for expressions
    QString baseColumn;
    ColumnType type;
    long attributes = 0;
    int key = -1;               // index into Layout::keys of its base table, -1: not writable
};

// How the rows of one base table are found again: the cell holding its rowid.
struct TableKey {
    QString table;
    int cell = -1;
    QString whereColumn;        // "rowid", or the key column when the query selected it
};

// The column descriptor shared by every row (and by clones).
struct Layout {
    std::vector<ColumnInfo> columns;        // visible columns in SELECT order
    std::vector<TableKey> keys;
    int width = 0;                          // cells per row: visible columns, then hidden keys
    QHash<QString, int> byName;             // upper-case name -> column

    int indexOf(const QString& name) const
    {
        // Fields are mostly asked for in capitals, as the schema names them:
        // found so, the name needs no upper-case copy.
        if (const auto exact = byName.constFind(name); exact != byName.constEnd())
            return *exact;
        return byName.value(name.toUpper(), -1);
    }
    void addName(const QString& name, int column) {
        const QString key = name.toUpper();
        if (!byName.contains(key))
            byName.insert(key, column);
    }
};

struct RowStore;
struct SortCache;

// One row of a store, read cell by cell. A cell comes by value: rows as read
// keep their texts as UTF-8 and make the QString only when asked.
class RowRef {
public:
    RowRef(const RowStore& store, int row) : store_(&store), row_(row) {}
    const vb::Variant operator[](int column) const;

private:
    const RowStore* store_;
    int row_;
};

// The rows of a snapshot, shared by a recordset and its clones. Rows are
// never removed, so that a row number stays a valid bookmark.
//
// Rows as read are packed (see PackedRows). A row that is added, or whose
// cells change, is kept apart as plain values from then on; such rows are
// few, so the snapshot stays compact and is freed without a walk over its
// cells.
struct RowStore {
    std::shared_ptr<const Layout> layout;
    std::vector<RowStatus> status;
    std::unordered_map<int, std::vector<vb::Variant>> originals;   // values as read, per changed row
    int removals = 0;                       // counts rows leaving the visible ones, so views know to compact
    // The keys a sort read from every row, kept for the next sort while no
    // value changes (see sortRows).
    mutable std::shared_ptr<SortCache> sortCache;

    explicit RowStore(std::shared_ptr<const Layout> layout_)
        : layout(std::move(layout_)), packed_(layout->width) {}
    ~RowStore() {
        SpareArray<Row>::give(std::move(rows_));
        SpareArray<RowStatus>::give(std::move(status));
    }
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    int rowCount() const { return int(status.size()); }
    int width() const { return layout->width; }
    RowRef row(int r) const { return RowRef(*this, r); }

    vb::Variant value(int r, int column) const {
        const Row row = rows_[std::size_t(r)];
        return row.isLoose() ? row.loose()[column] : PackedRows::read(row.packed(), column);
    }
    bool isNull(int r, int column) const {
        const Row row = rows_[std::size_t(r)];
        return row.isLoose() ? row.loose()[column].isNull() : PackedRows::isNull(row.packed(), column);
    }
    std::vector<vb::Variant> values(int r) const {
        std::vector<vb::Variant> all;
        all.reserve(std::size_t(width()));
        for (int c = 0; c < width(); ++c)
            all.push_back(value(r, c));
        return all;
    }

    void set(int r, int column, vb::Variant value) {
        loosen(r)[column] = std::move(value);
        ++changes_;
    }
    void setValues(int r, const std::vector<vb::Variant>& values) {
        std::copy(values.begin(), values.end(), loosen(r));
        ++changes_;
    }
    // Counts the changes of values and the rows added: what a sort kept of
    // the rows holds while it stays the same.
    std::uint64_t changes() const { return changes_; }

    // The loader packs each row: one put per cell in column order, then
    // addPackedRow. The rows and bytes of an earlier reading of the same
    // statement, when known, size the arrays and blocks once.
    PackedRows& packer() { return packed_; }
    void expect(int rows, std::size_t bytes) {
        SpareArray<Row>::reserve(rows_, std::size_t(rows));
        SpareArray<RowStatus>::reserve(status, std::size_t(rows));
        packed_.expectBytes(bytes);
    }
    int addPackedRow(RowStatus rowStatus) {
        rows_.push_back(Row::ofPacked(packed_.finish()));
        status.push_back(rowStatus);
        ++changes_;
        return rowCount() - 1;
    }
    std::size_t packedBytes() const { return packed_.blockBytes(); }
    // A new row of Null cells (AddNew).
    int appendRow() {
        auto cells = std::make_unique<vb::Variant[]>(std::size_t(width()));
        std::fill(cells.get(), cells.get() + width(), vb::Variant::null());
        rows_.push_back(Row::ofLoose(cells.get()));
        loose_.push_back(std::move(cells));
        status.push_back(RowStatus::New);
        ++changes_;
        return rowCount() - 1;
    }

    void hide(int r, RowStatus status_) {
        status[r] = status_;
        ++removals;
    }
    bool isVisible(int r) const { return status[r] != RowStatus::Deleted && status[r] != RowStatus::Gone; }

    // Keeps the values as read before the first change of a row.
    void rememberOriginal(int r) {
        if (status[r] == RowStatus::New || originals.count(r))
            return;
        originals.emplace(r, values(r));
    }

    // Where a row's cells are, in one word: a packed row in packed_, or,
    // once the row was added or changed, its values in loose_, told apart
    // by the lowest bit (both addresses are aligned, so it is free).
    class Row {
    public:
        static Row ofPacked(const std::byte* row) { return Row(reinterpret_cast<std::uintptr_t>(row)); }
        static Row ofLoose(vb::Variant* cells) { return Row(reinterpret_cast<std::uintptr_t>(cells) | 1); }
        bool isLoose() const { return bits_ & 1; }
        const std::byte* packed() const { return reinterpret_cast<const std::byte*>(bits_); }
        vb::Variant* loose() const { return reinterpret_cast<vb::Variant*>(bits_ & ~std::uintptr_t(1)); }

    private:
        explicit Row(std::uintptr_t bits) : bits_(bits) {}
        std::uintptr_t bits_;
    };
    static_assert(alignof(vb::Variant) > 1);

private:

    vb::Variant* loosen(int r) {
        Row& row = rows_[std::size_t(r)];
        if (!row.isLoose()) {
            auto cells = std::make_unique<vb::Variant[]>(std::size_t(width()));
            for (int c = 0; c < width(); ++c)
                cells[std::size_t(c)] = PackedRows::read(row.packed(), c);
            row = Row::ofLoose(cells.get());
            loose_.push_back(std::move(cells));
        }
        return row.loose();
    }

    std::vector<Row> rows_;
    PackedRows packed_;
    std::vector<std::unique_ptr<vb::Variant[]>> loose_;
    std::uint64_t changes_ = 0;
};

inline const vb::Variant RowRef::operator[](int column) const
{
    return store_->value(row_, column);
}

} // namespace ado::detail
