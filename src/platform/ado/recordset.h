#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/enums.h"
#include "platform/ado/field.h"
#include "platform/vb/variant.h"

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

namespace ado {

namespace detail { struct RecordsetCore; }

// A client-side snapshot of a query: every row is read at open and the
// recordset keeps working after its connection closes. Copies share the same
// recordset, as object references did; clone() gives a second cursor over
// the same rows.
//
// Changes are written through to the base table of each changed field: at
// once on update() (optimistic lock), or all together on updateBatch()
// (adLockBatchOptimistic). A batch written inside a transaction that is then
// rolled back becomes pending again, so that a later save writes it.
class Recordset {
public:
    Recordset();                            // a new, closed recordset

    void open(const QString& source, const Connection& connection,
              CursorTypeEnum cursorType = adOpenForwardOnly, LockTypeEnum lockType = adLockReadOnly,
              long options = adCmdUnspecified);
    void close();
    ObjectStateEnum state() const;
    // Reads the rows again; Filter and Sort stay, pending changes are dropped.
    void requery(long options = adCmdUnspecified);
    QString source() const;
    CursorTypeEnum cursorType() const;
    LockTypeEnum lockType() const;

    // Disconnects (set to nothing): the rows stay, writes are refused.
    void setActiveConnection(std::nullptr_t);
    void setActiveConnection(const Connection& connection);

    long recordCount() const;
    long absolutePosition() const;          // 1-based, or adPosBOF / adPosEOF / adPosUnknown
    void setAbsolutePosition(long position);
    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(long records);

    // Moves to the first row from the current one (or start) that meets
    // criteria; at EOF (forward) or BOF (backward) when none does.
    void find(const QString& criteria, long skipRecords = 0,
              SearchDirectionEnum direction = adSearchForward, const vb::Variant& start = {});
    // Criteria text, or adFilterNone (0) / "" for all rows.
    vb::Variant filter() const;
    void setFilter(const vb::Variant& filter);
    // "A, B DESC"; "" for the query's order.
    QString sort() const;
    void setSort(const QString& sort);
    vb::Variant bookmark() const;
    void setBookmark(const vb::Variant& bookmark);
    // The bookmark of every row in the cursor's order, as a walk from the
    // first row to the last reads them, the cursor left where it is.
    std::vector<long> bookmarks() const;
    Recordset clone(LockTypeEnum lockType = adLockUnspecified) const;

    int fieldCount() const;
    Field fields(int index) const;          // in SELECT order; 3265 when out of range
    Field fields(const QString& name) const; // without regard to case; 3265 when missing

    void addNew();
    void update();
    void cancelUpdate();
    void deleteRecord(AffectEnum affect = adAffectCurrent);
    EditModeEnum editMode() const;
    void updateBatch(AffectEnum affect = adAffectAll);
    void cancelBatch(AffectEnum affect = adAffectAll);

private:
    friend class Connection;
    friend class Command;
    explicit Recordset(std::shared_ptr<detail::RecordsetCore> core);
    std::shared_ptr<detail::RecordsetCore> d_;
};

// Snapshots keep the memory of freed ones, up to a bound, for the next; this
// gives that memory back to the system.
void releaseSpareSnapshotMemory();

} // namespace ado
