#pragma once

#include "platform/ado/criteria.h"
#include "platform/ado/enums.h"
#include "platform/ado/rowstore.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace ado::detail {

class ConnectionCore;
class RowWriter;

struct SortKey {
    int column = -1;
    bool descending = false;
};

// "A, B DESC" into keys; 3265 for a name that is not a field.
std::vector<SortKey> parseSort(const QString& text, const Layout& layout);

// Where the chunk functions of a field stand on the current row.
struct ChunkState {
    int row = -1;
    int column = -1;
    qsizetype readOffset = 0;
    bool appending = false;
};

// The state behind a Recordset: the shared rows, this cursor's view of them
// (filtered and sorted row numbers) and the edit in progress.
struct RecordsetCore {
    std::shared_ptr<ConnectionCore> connection;
    QString source;
    std::vector<vb::Variant> parameters;   // bound to the ? of source at every load
    CursorTypeEnum cursorType = adOpenForwardOnly;
    LockTypeEnum lockType = adLockReadOnly;
    bool open = false;

    std::shared_ptr<RowStore> store;
    std::vector<int> view;                  // row numbers in cursor order
    int pos = -1;                           // index into view; -1 BOF, view.size() EOF
    int seenRemovals = 0;                   // store->removals when the view was last compacted
    QString filterText;
    std::optional<Criteria> filterCriteria;
    QString sortText;
    std::vector<SortKey> sortKeys;
    EditModeEnum editMode = adEditNone;
    ChunkState chunk;
    // Field objects reading this state, and whether every Recordset
    // handle let go of it: the last of the two to go frees it (see make()).
    int liveFields = 0;
    bool orphaned = false;

    // A new state, shared by Recordset handles (their shared_ptr) and by
    // Field objects (liveFields). A walk that reads each cell through a
    // Field costs no locked instruction for it: a Field is made, read and
    // dropped for every cell, and the shared_ptr's atomic count took as
    // long per cell as reading the value. The state, like the connection
    // it reads from, is used by one thread.
    static std::shared_ptr<RecordsetCore> make();

    RecordsetCore() = default;
    RecordsetCore(const RecordsetCore&) = delete;
    RecordsetCore& operator=(const RecordsetCore&) = delete;
    ~RecordsetCore();

    void requireOpen() const;
    const Layout& layout() const { return *store->layout; }
    bool isBatch() const { return lockType == adLockBatchOptimistic; }
    int column(const QString& name) const;  // 3265 when missing
    int currentRow() const;                 // 3021 without a current row
    long visibleCount() const;

    void load(const QString& sql);
    void rebuildView();
    void moveTo(long target);               // index into the view as it was before compaction
    void dropDeletedRows() { moveTo(pos); }
    void leaveRow();                        // ends the edit before the cursor moves
    void setValue(int column, const vb::Variant& value);

    void addNew();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    void updateBatch();
    void cancelBatch();

private:
    void requireWritable() const;
    ConnectionCore& liveConnection() const;
    void compactView(long& target);
    void writeBatchRow(RowWriter& writer, int row);
};

} // namespace ado::detail
