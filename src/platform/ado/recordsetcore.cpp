/*
 * Keeps one cursor's view over a shared row store and carries its edits to the base tables. load()
 * fills the store and rebuildView() derives the view, a list of row numbers after filter and sort.
 * Deleting flags a row and raises the store's removals count; a cursor whose seenRemovals differs
 * compacts its view at its next move. setValue() keeps the old values and marks the row, then
 * update() or updateBatch() writes it through a RowWriter and clears the mark. A batch written
 * inside a transaction also leaves snapshots with the connection for a rollback.
 */
#include "platform/ado/recordsetcore.h"

#include "platform/ado/connectioncore.h"
#include "platform/ado/errors.h"
#include "platform/ado/rowwriter.h"
#include "platform/ado/snapshotloader.h"
#include "platform/ado/sortorder.h"

#include <algorithm>

namespace ado::detail {

using vb::Variant;

std::vector<SortKey> parseSort(const QString& text, const Layout& layout)
{
    std::vector<SortKey> keys;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        QString item = part.trimmed();
        SortKey key;
        // The leading space keeps a name that merely ends in these letters whole. "[Name] desc"
        // loses five characters, then its brackets, and is looked up as Name.
        if (item.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            key.descending = true;
            item.chop(5);
        } else if (item.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            item.chop(4);
        }
        item = item.trimmed();
        if (item.startsWith('[') && item.endsWith(']'))
            item = item.mid(1, item.size() - 2);
        key.column = layout.indexOf(item);
        if (key.column < 0)
            raiseItemNotFound();
        keys.push_back(key);
    }
    return keys;
}

namespace {

// Copies what writing the row will overwrite: its status and its values as read. Must be taken
// before writeBatchRow.
RowSnapshot snapshotOf(const RowStore& store, int row)
{
    RowSnapshot snapshot;
    snapshot.row = row;
    snapshot.status = std::uint8_t(store.status[row]);
    snapshot.values = store.values(row);
    const auto original = store.originals.find(row);
    if (original != store.originals.end())
        snapshot.originals = original->second;
    return snapshot;
}

} // namespace

void RecordsetCore::requireOpen() const
{
    if (!open)
        raiseObjectClosed();
}

int RecordsetCore::column(const QString& name) const
{
    requireOpen();
    const int index = layout().indexOf(name);
    if (index < 0)
        raiseItemNotFound();
    return index;
}

int RecordsetCore::currentRow() const
{
    requireOpen();
    // While no row left the visible ones since the view was last compacted,
    // every row of the view is visible.
    if (pos < 0 || pos >= int(view.size())
        || (store->removals != seenRemovals && !store->isVisible(view[pos])))
        raiseNoCurrentRecord();
    return view[pos];
}

long RecordsetCore::visibleCount() const
{
    requireOpen();
    if (store->removals == seenRemovals)
        return long(view.size());
    // A deleted row the cursor still stands on, or one deleted through a clone.
    return long(std::count_if(view.begin(), view.end(), [&](int r) { return store->isVisible(r); }));
}

void RecordsetCore::load(const QString& sql)
{
    // Needs a connection, which requery checks beforehand. Runs before the cursor's state changes,
    // so a statement that raises leaves the former store and view in place.
    StatementResult result = runStatement(*connection, sql, lockType != adLockReadOnly, parameters);
    editMode = adEditNone;
    chunk = {};
    if (!result.rows) {
        open = false;                       // an action query leaves the recordset closed
        return;
    }
    store = std::move(result.rows);
    open = true;
    // Criteria and sort keys refer to the layout they were parsed with, so both are made again
    // from their texts for the new one.
    filterCriteria.reset();
    if (!filterText.isEmpty())
        filterCriteria = Criteria::parse(filterText, layout());
    sortKeys = parseSort(sortText, layout());
    rebuildView();
}

std::shared_ptr<RecordsetCore> RecordsetCore::make()
{
    // Runs when the last Recordset handle goes. With one Field still alive, liveFields is 1 and
    // the state must outlast the handles.
    return std::shared_ptr<RecordsetCore>(new RecordsetCore, [](RecordsetCore* core) {
        if (core->liveFields == 0)
            delete core;
        else
            core->orphaned = true;          // the last Field frees it
    });
}

RecordsetCore::~RecordsetCore()
{
    SpareArray<int>::give(std::move(view));
}

void RecordsetCore::rebuildView()
{
    view.clear();
    SpareArray<int>::reserve(view, std::size_t(store->rowCount()));
    for (int r = 0; r < store->rowCount(); ++r) {
        if (store->isVisible(r) && (!filterCriteria || filterCriteria->matches(store->row(r))))
            view.push_back(r);
    }
    if (!sortKeys.empty())
        sortRows(view, *store, sortKeys);
    // The first row, or EOF when the view is empty, since 0 is then also its size.
    pos = 0;
    seenRemovals = store->removals;
    chunk = {};
}

// Takes hidden rows out of the view in place and lowers target by one for each that stood before
// it. With rows 10, 11, 12, 13 and 11 deleted, target 2 becomes 1, which is still row 12. A target
// on a hidden row itself comes to the next kept row. pos is not adjusted, so the caller must set
// it afterwards.
void RecordsetCore::compactView(long& target)
{
    if (store->removals == seenRemovals)
        return;
    seenRemovals = store->removals;
    std::size_t kept = 0;
    // Compared in old indexes, so the starting target is kept while target itself shrinks.
    const long before = target;
    for (std::size_t i = 0; i < view.size(); ++i) {
        if (store->isVisible(view[i])) {
            view[kept++] = view[i];
        } else if (long(i) < before) {
            --target;
        }
    }
    view.resize(kept);
}

void RecordsetCore::moveTo(long target)
{
    compactView(target);
    pos = int(std::clamp(target, -1L, long(view.size())));
    // Chunk offsets belong to the row being left.
    chunk = {};
}

void RecordsetCore::leaveRow()
{
    if (editMode == adEditNone)
        return;
    // In a batch the values and the row's status are already in the store, so ending the edit is
    // enough. Otherwise a write that raises stops the caller before it moves, and the cursor stays
    // on the edited row.
    if (isBatch())
        editMode = adEditNone;
    else
        update();                           // moving off an edited row saves it
}

void RecordsetCore::requireWritable() const
{
    if (lockType == adLockReadOnly)
        raiseNotUpdatable();
}

ConnectionCore& RecordsetCore::liveConnection() const
{
    if (!connection)
        raiseObjectClosed();
    return *connection;
}

void RecordsetCore::setValue(int column, const Variant& value)
{
    const int row = currentRow();
    requireWritable();
    const ColumnInfo& info = layout().columns[column];
    // Converted before the store is touched, so a value that cannot be converted leaves the row
    // and its status unchanged.
    Variant converted = info.type.kind == ColumnKind::Untyped ? value : convertForColumn(info.type.kind, value);
    // Must come before set(), as it copies the current values. An added row has none as read and
    // keeps its New status, which later selects an insert.
    store->rememberOriginal(row);
    if (store->status[row] == RowStatus::Unmodified)
        store->status[row] = RowStatus::Modified;
    if (editMode == adEditNone)
        editMode = adEditInProgress;
    store->set(row, column, std::move(converted));
}

void RecordsetCore::addNew()
{
    requireOpen();
    requireWritable();
    // Saves the previous edit first; if that raises, no row is added.
    leaveRow();
    long unused = 0;
    // The target does not matter here, because pos is set to the new row, which goes last whatever
    // the sort or filter.
    compactView(unused);
    const int row = store->appendRow();
    view.push_back(row);
    pos = int(view.size()) - 1;
    editMode = adEditAdd;
    chunk = {};
}

void RecordsetCore::update()
{
    requireOpen();
    if (editMode == adEditNone)
        return;
    const int row = currentRow();
    // Status and originals change after the write, so if it raises the edit stays open and can be
    // corrected or cancelled. In a batch the row keeps its pending status for updateBatch().
    if (!isBatch()) {
        RowWriter writer(liveConnection(), *store);
        if (store->status[row] == RowStatus::New)
            writer.insert(row);
        else
            writer.update(row);
        store->status[row] = RowStatus::Unmodified;
        store->originals.erase(row);
    }
    editMode = adEditNone;
}

void RecordsetCore::cancelUpdate()
{
    requireOpen();
    if (editMode == adEditNone)
        return;
    const int row = view[pos];
    if (editMode == adEditAdd && store->status[row] == RowStatus::New) {
        store->hide(row, RowStatus::Gone);
        // Two steps, because the size is known after the first has compacted: with three rows and
        // a cancelled fourth, target 4 becomes 3, then 2 is the last row. Going straight to 3
        // would stay at EOF.
        moveTo(long(view.size()));          // the cancelled row leaves; stand after the last
        moveTo(long(view.size()) - 1);
    } else {
        // These are the values from before the row's first unwritten change, so in a batch its
        // earlier pending edits are undone too.
        const auto original = store->originals.find(row);
        if (original != store->originals.end()) {
            store->setValues(row, original->second);
            store->originals.erase(original);
        }
        if (store->status[row] == RowStatus::Modified)
            store->status[row] = RowStatus::Unmodified;
    }
    editMode = adEditNone;
}

// The row stays in the view with the cursor on it, and currentRow() raises until the cursor moves.
void RecordsetCore::deleteCurrent()
{
    const int row = currentRow();
    requireWritable();
    const RowStatus status = store->status[row];
    if (status == RowStatus::New) {
        store->hide(row, RowStatus::Gone);      // never written: nothing to delete
    } else if (isBatch()) {
        // Originals stay, so that cancelBatch() can bring a changed row back as it was read.
        store->hide(row, RowStatus::Deleted);
    } else {
        // Removed from the table first: if that raises, the row stays visible.
        RowWriter(liveConnection(), *store).remove(row);
        store->hide(row, RowStatus::Gone);
        store->originals.erase(row);
    }
    editMode = adEditNone;
    chunk = {};
}

void RecordsetCore::updateBatch()
{
    requireOpen();
    requireWritable();
    if (!isBatch()) {
        update();
        return;
    }
    leaveRow();
    // Raises on a disconnected recordset before a row is written.
    ConnectionCore& target = liveConnection();
    std::vector<int> rows;
    for (int r = 0; r < store->rowCount(); ++r) {
        if (store->status[r] == RowStatus::Deleted)
            rows.push_back(r);              // deletions first: they free keys the others may reuse
    }
    for (int r = 0; r < store->rowCount(); ++r) {
        if (store->status[r] == RowStatus::Modified || store->status[r] == RowStatus::New)
            rows.push_back(r);
    }
    BatchUndo undo;
    // Shares ownership, so the rows outlive this recordset as long as the undo is held.
    undo.store = store;
    const bool inTransaction = target.transactionLevel() > 0;
    RowWriter writer(*connection, *store);
    try {
        for (int row : rows) {
            // Taken before the write and stored after it succeeds, so a row that fails is left
            // out; it is still pending anyway.
            RowSnapshot before = snapshotOf(*store, row);
            writeBatchRow(writer, row);
            if (inTransaction)
                undo.rows.push_back(std::move(before));
        }
    } catch (...) {
        // Rows written before the failure still need their snapshots, as the transaction may yet
        // be rolled back. The remaining rows stay pending.
        if (!undo.rows.empty())
            target.rememberBatch(std::move(undo));
        throw;
    }
    if (!undo.rows.empty())
        target.rememberBatch(std::move(undo));
}

void RecordsetCore::writeBatchRow(RowWriter& writer, int row)
{
    switch (store->status[row]) {
    case RowStatus::Deleted:
        writer.remove(row);
        // Set directly instead of through hide(): the row was counted in removals when it was
        // marked Deleted.
        store->status[row] = RowStatus::Gone;
        break;
    case RowStatus::New:
        writer.insert(row);
        store->status[row] = RowStatus::Unmodified;
        break;
    default:
        writer.update(row);
        store->status[row] = RowStatus::Unmodified;
        break;
    }
    // The written values are now the ones a later change falls back to.
    store->originals.erase(row);
}

void RecordsetCore::cancelBatch()
{
    requireOpen();
    editMode = adEditNone;
    for (int r = 0; r < store->rowCount(); ++r) {
        RowStatus& status = store->status[r];
        if (status == RowStatus::New) {
            store->hide(r, RowStatus::Gone);
            continue;
        }
        if (status != RowStatus::Modified && status != RowStatus::Deleted)
            continue;
        // A row deleted without having been changed has no originals; restoring its status is
        // enough.
        const auto original = store->originals.find(r);
        if (original != store->originals.end())
            store->setValues(r, original->second);
        status = RowStatus::Unmodified;
    }
    store->originals.clear();
    // Restored rows can come back only by a rebuild, since compaction just takes rows out. The
    // cursor returns to the first row.
    rebuildView();
}

} // namespace ado::detail
