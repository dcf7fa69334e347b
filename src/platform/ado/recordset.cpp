/*
 * Gives callers the ADO cursor interface over a shared RecordsetCore, which holds the rows, the
 * view and the edit in progress. Moving off a row first ends its edit through leaveRow, which may
 * write it, and then hands moveTo an index into the view. Deleted rows stay in the view until the
 * cursor moves, so methods that depend on its exact size or search it call dropDeletedRows first.
 * Setting a filter or a sort rebuilds the view and puts the cursor on its first row.
 */
#include "platform/ado/recordset.h"

#include "platform/ado/connectioncore.h"
#include "platform/ado/errors.h"
#include "platform/ado/recordsetcore.h"

namespace ado {

using detail::RecordsetCore;
using vb::Variant;

Recordset::Recordset() : d_(RecordsetCore::make()) {}

Recordset::Recordset(std::shared_ptr<RecordsetCore> core) : d_(std::move(core)) {}

void Recordset::open(const QString& source, const Connection& connection, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, long options)
{
    Q_UNUSED(options);
    if (d_->open)
        detail::raiseObjectOpen();
    d_->connection = connection.core_;
    d_->source = source;
    // Parameters are bound at every load, so values left from an earlier source must not reach
    // this one or its requery.
    d_->parameters.clear();
    d_->cursorType = cursorType == adOpenUnspecified ? adOpenForwardOnly : cursorType;
    d_->lockType = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    // load() parses both texts against the new columns; an old sort name missing there would raise
    // 3265.
    d_->filterText.clear();
    d_->sortText.clear();
    d_->load(source);
}

void Recordset::close()
{
    d_->requireOpen();
    d_->open = false;
    // Closing drops an edit in progress without writing it.
    d_->editMode = adEditNone;
    // Gives up this cursor's share of the rows; a clone holds its own and goes on.
    d_->store.reset();
    d_->view.clear();
    d_->filterCriteria.reset();
    d_->sortKeys.clear();
}

ObjectStateEnum Recordset::state() const
{
    return d_->open ? adStateOpen : adStateClosed;
}

void Recordset::requery(long options)
{
    Q_UNUSED(options);
    d_->requireOpen();
    if (!d_->connection)
        detail::raiseObjectClosed();
    // Clones keep the store they already hold and do not see the rows read here.
    d_->load(d_->source);
}

QString Recordset::source() const
{
    return d_->source;
}

CursorTypeEnum Recordset::cursorType() const
{
    return d_->cursorType;
}

LockTypeEnum Recordset::lockType() const
{
    return d_->lockType;
}

void Recordset::setActiveConnection(std::nullptr_t)
{
    d_->connection.reset();
}

void Recordset::setActiveConnection(const Connection& connection)
{
    d_->connection = connection.core_;
}

long Recordset::recordCount() const
{
    return d_->visibleCount();
}

long Recordset::absolutePosition() const
{
    d_->requireOpen();
    // Counts visible rows, so after the last remaining row is deleted this reports unknown
    // although the view still holds it.
    if (d_->visibleCount() == 0)
        return adPosUnknown;
    if (d_->pos < 0)
        return adPosBOF;
    if (d_->pos >= int(d_->view.size()))
        return adPosEOF;
    return d_->pos + 1;
}

void Recordset::setAbsolutePosition(long position)
{
    d_->requireOpen();
    d_->leaveRow();
    // Compacts before the range check, so position counts the remaining rows: with the third of
    // five deleted, 3 means the former fourth and 5 raises.
    d_->dropDeletedRows();
    if (position < 1 || position > long(d_->view.size()))
        detail::raiseInvalidArgument();
    d_->moveTo(position - 1);
}

bool Recordset::bof() const
{
    d_->requireOpen();
    // An empty view is at both ends at once, whatever pos is.
    return d_->view.empty() || d_->pos < 0;
}

bool Recordset::eof() const
{
    d_->requireOpen();
    return d_->view.empty() || d_->pos >= int(d_->view.size());
}

void Recordset::moveFirst()
{
    d_->requireOpen();
    d_->leaveRow();
    // No row lies before index 0, so the compaction inside moveTo cannot shift this target.
    d_->moveTo(0);
}

void Recordset::moveLast()
{
    d_->requireOpen();
    d_->leaveRow();
    // The size must be read after compaction: of three rows with the third deleted, target 2 would
    // otherwise end at EOF instead of on the second row.
    d_->dropDeletedRows();
    d_->moveTo(long(d_->view.size()) - 1);
}

void Recordset::moveNext()
{
    if (eof())
        detail::raiseNoCurrentRecord();
    d_->leaveRow();
    // Also right from a deleted row: at pos 2 the target is 3, and compaction lowers it to 2,
    // where the following row now stands.
    d_->moveTo(long(d_->pos) + 1);
}

void Recordset::movePrevious()
{
    if (bof())
        detail::raiseNoCurrentRecord();
    d_->leaveRow();
    d_->moveTo(long(d_->pos) - 1);
}

void Recordset::move(long records)
{
    d_->requireOpen();
    if (records == 0)
        return;
    // Starting at the end in the direction of travel is an error; overshooting is not, as moveTo
    // stops at BOF or EOF.
    if ((records > 0 && eof()) || (records < 0 && bof()))
        detail::raiseNoCurrentRecord();
    d_->leaveRow();
    d_->moveTo(long(d_->pos) + records);
}

void Recordset::find(const QString& criteria, long skipRecords, SearchDirectionEnum direction,
                     const Variant& start)
{
    d_->requireOpen();
    // Parsed before the edit is ended, so an error raised here leaves edit and position alone.
    const detail::Criteria condition = detail::Criteria::parse(criteria, d_->layout());
    d_->leaveRow();
    if (!start.isEmpty())
        setBookmark(start);
    d_->dropDeletedRows();
    const long step = direction == adSearchBackward ? -1 : 1;
    const long count = long(d_->view.size());
    // With skipRecords 0 the current row is tested too, so repeating a search needs 1: backward
    // from index 4 that starts at 4 + 1 * -1 = 3.
    long from = long(d_->pos) + skipRecords * step;
    if (d_->pos < 0)
        from = step > 0 ? 0 : -1;           // from BOF only a forward search finds anything
    else if (d_->pos >= count)
        from = step > 0 ? count : count - 1;
    for (long i = from; i >= 0 && i < count; i += step) {
        if (condition.matches(d_->store->row(d_->view[std::size_t(i)]))) {
            d_->moveTo(i);
            return;
        }
    }
    d_->moveTo(step > 0 ? count : -1);
}

Variant Recordset::filter() const
{
    d_->requireOpen();
    return d_->filterText.isEmpty() ? Variant(int(adFilterNone)) : Variant(d_->filterText);
}

void Recordset::setFilter(const Variant& filter)
{
    d_->requireOpen();
    d_->leaveRow();
    QString text;
    if (filter.isString())
        text = filter.stringValue().trimmed();
    else if (!(filter.isEmpty() || filter.isNull()) && (!filter.isNumericType() || filter.toLong() != adFilterNone))
        detail::raiseInvalidArgument();    // only the criteria and "no filter" are supported
    if (text.isEmpty())
        d_->filterCriteria.reset();
    else
        d_->filterCriteria = detail::Criteria::parse(text, d_->layout());
    d_->filterText = text;
    d_->rebuildView();
}

QString Recordset::sort() const
{
    return d_->sortText;
}

void Recordset::setSort(const QString& sort)
{
    d_->requireOpen();
    d_->leaveRow();
    d_->sortKeys = detail::parseSort(sort, d_->layout());   // 3265 before anything changes
    d_->sortText = sort.trimmed();
    d_->rebuildView();
}

Variant Recordset::bookmark() const
{
    // The store's row number plus one, so it survives sorting and filtering: row 7 gives 8
    // wherever the view puts it.
    return Variant(double(d_->currentRow() + 1));
}

std::vector<long> Recordset::bookmarks() const
{
    d_->requireOpen();
    std::vector<long> marks;
    marks.reserve(d_->view.size());
    // Skips rows deleted since the last compaction instead of compacting, which would mean moving
    // the cursor.
    for (const int row : d_->view)
        if (d_->store->isVisible(row))
            marks.push_back(long(row) + 1);
    return marks;
}

void Recordset::setBookmark(const Variant& bookmark)
{
    d_->requireOpen();
    d_->leaveRow();
    if (!bookmark.isNumericType())
        detail::raiseInvalidArgument();
    const int row = int(bookmark.toDouble()) - 1;
    // Deleted rows must be gone before the search, or their bookmarks would still be found. A row
    // the filter hides is not in the view either and raises.
    d_->dropDeletedRows();
    const auto found = std::find(d_->view.begin(), d_->view.end(), row);
    if (found == d_->view.end())
        detail::raiseInvalidArgument();
    d_->moveTo(long(found - d_->view.begin()));
}

Recordset Recordset::clone(LockTypeEnum lockType) const
{
    d_->requireOpen();
    auto copy = RecordsetCore::make();
    copy->connection = d_->connection;
    copy->source = d_->source;
    copy->cursorType = d_->cursorType;
    copy->lockType = lockType == adLockUnspecified ? d_->lockType : lockType;
    copy->store = d_->store;
    copy->open = true;
    // Filter and sort are not copied: the clone starts on the first visible row in the query's
    // order. Values are shared, but a row added later through one cursor is missing from the
    // other's view until that is rebuilt.
    copy->rebuildView();
    return Recordset(copy);
}

int Recordset::fieldCount() const
{
    d_->requireOpen();
    // Hidden key cells lie behind these columns in each row and are not counted.
    return int(d_->layout().columns.size());
}

Field Recordset::fields(int index) const
{
    if (index < 0 || index >= fieldCount())
        detail::raiseItemNotFound();
    return Field(d_.get(), index);
}

Field Recordset::fields(const QString& name) const
{
    return Field(d_.get(), d_->column(name));
}

void Recordset::addNew()
{
    d_->addNew();
}

void Recordset::update()
{
    d_->update();
}

void Recordset::cancelUpdate()
{
    d_->cancelUpdate();
}

void Recordset::deleteRecord(AffectEnum affect)
{
    if (affect != adAffectCurrent)
        detail::raiseInvalidArgument();
    d_->deleteCurrent();
}

EditModeEnum Recordset::editMode() const
{
    d_->requireOpen();
    return d_->editMode;
}

void Recordset::updateBatch(AffectEnum affect)
{
    Q_UNUSED(affect);                       // pending rows are written whatever the group
    d_->updateBatch();
}

void Recordset::cancelBatch(AffectEnum affect)
{
    Q_UNUSED(affect);
    d_->cancelBatch();
}

} // namespace ado
