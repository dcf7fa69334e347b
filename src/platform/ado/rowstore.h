#pragma once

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

    int indexOf(const QString& name) const { return byName.value(name.toUpper(), -1); }
    void addName(const QString& name, int column) {
        const QString key = name.toUpper();
        if (!byName.contains(key))
            byName.insert(key, column);
    }
};

// The rows of a snapshot, shared by a recordset and its clones. Rows are
// never removed, so that a row number stays a valid bookmark.
struct RowStore {
    std::shared_ptr<const Layout> layout;
    // Rows live in fixed blocks so that adding rows never moves the values
    // already read.
    static constexpr int BlockRows = 256;
    std::vector<std::unique_ptr<vb::Variant[]>> blocks;
    std::vector<RowStatus> status;
    std::unordered_map<int, std::vector<vb::Variant>> originals;   // values as read, per changed row
    int removals = 0;                       // counts rows leaving the visible ones, so views know to compact

    int rowCount() const { return int(status.size()); }
    vb::Variant* row(int r) { return blocks[std::size_t(r / BlockRows)].get() + cellOffset(r); }
    const vb::Variant* row(int r) const { return blocks[std::size_t(r / BlockRows)].get() + cellOffset(r); }
    void hide(int r, RowStatus status_) {
        status[r] = status_;
        ++removals;
    }
    std::size_t cellOffset(int r) const { return std::size_t(r % BlockRows) * std::size_t(layout->width); }
    bool isVisible(int r) const { return status[r] != RowStatus::Deleted && status[r] != RowStatus::Gone; }

    // A row of Empty cells, for the loader to fill.
    int addRow(RowStatus rowStatus) {
        const int r = rowCount();
        if (r % BlockRows == 0)
            blocks.push_back(std::make_unique<vb::Variant[]>(std::size_t(BlockRows) * std::size_t(layout->width)));
        status.push_back(rowStatus);
        return r;
    }
    // A new row of Null cells (AddNew).
    int appendRow() {
        const int r = addRow(RowStatus::New);
        std::fill(row(r), row(r) + layout->width, vb::Variant::null());
        return r;
    }
    // Keeps the values as read before the first change of a row.
    void rememberOriginal(int r) {
        if (status[r] == RowStatus::New || originals.count(r))
            return;
        originals.emplace(r, std::vector<vb::Variant>(row(r), row(r) + layout->width));
    }
};

} // namespace ado::detail
