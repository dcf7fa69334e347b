/*
 * Keeps a grid's cells as a Qt table model: one string per row, plus a flat row-major table of
 * spans telling which part of that string a cell shows. Row r's spans start at r times the column
 * count, so a change to the rows or the width has to keep both tables in step. Text and row colour
 * edits report through changed(), which tells the views at once or, while the model is quiet,
 * leaves one notice for setQuiet(false). Sorting and reordering move rows through permuteRows,
 * which maps old row numbers to new ones for the caller.
 */
#include "platform/widgets/flexgridmodel.h"

#include <QFont>
#include <QLocale>
#include <QStringTokenizer>
#include <algorithm>
#include <iterator>
#include <numeric>

namespace widgets {

namespace {

// Numbers are shown with Italian separators ("1.234,56"); a text that is no
// number counts as 0 in a numeric sort, as it did in the old grid.
std::optional<double> numberIn(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The Italian reading goes first, so it wins where both locales accept a text. "12.5" is badly
    // grouped for Italian and falls through to the C locale, which reads 12.5.
    double value = QLocale(QLocale::Italian, QLocale::Italy).toDouble(trimmed, &ok);
    if (ok)
        return value;
    value = QLocale::c().toDouble(trimmed, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Gives a negative, zero or positive result in ascending sense for both directions of a sort;
// sortRows applies the direction itself.
int compareTexts(QStringView a, QStringView b, FlexSort how)
{
    switch (how) {
    case FlexSort::NumericAscending:
    case FlexSort::NumericDescending: {
        const double x = numberIn(a).value_or(0), y = numberIn(b).value_or(0);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FlexSort::StringAscending:
    case FlexSort::StringDescending:
        return a.compare(b, Qt::CaseSensitive);
    case FlexSort::GenericAscending:
    case FlexSort::GenericDescending: {
        const auto x = numberIn(a), y = numberIn(b);
        // Values are compared only when both texts are numbers. One number against one word
        // compares as text, so "10" comes before "9a".
        if (x && y)
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
        return a.compare(b, Qt::CaseInsensitive);
    }
    default:
        return a.compare(b, Qt::CaseInsensitive);
    }
}

bool descending(FlexSort how)
{
    return how == FlexSort::GenericDescending || how == FlexSort::NumericDescending ||
           how == FlexSort::StringNoCaseDescending || how == FlexSort::StringDescending;
}

} // namespace

// General looks at the content: numbers go right, other texts, empty ones included, go left. Other
// values encode a 3 by 3 table, horizontal in value / 3 and vertical in value % 3, so 5 gives
// centre and bottom. They must lie in 0 to 8 to stay inside the arrays.
Qt::Alignment toQtAlignment(FlexAlign align, QStringView text)
{
    if (align == FlexAlign::General)
        return (numberIn(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const int value = int(align);
    const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[value / 3] | vertical[value % 3];
}

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole: return text(r, c).toString();
    case Qt::BackgroundRole: {
        const QColor back = backColor(r, c);
        // An empty variant, not an invalid colour, tells the painter that the cell has no colour
        // of its own.
        return back.isValid() ? QVariant(back) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor& fore = format(r, c).fore;
        return fore.isValid() ? QVariant(fore) : QVariant();
    }
    case Qt::TextAlignmentRole:
        // The cell's own alignment wins over its column's; if the result is General, the text
        // decides.
        return int(toQtAlignment(format(r, c).alignment.value_or(columns_[std::size_t(c)].alignment), text(r, c)));
    case Qt::DecorationRole: {
        const QPixmap& picture = format(r, c).picture;
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    case PictureAlignmentRole: return int(format(r, c).pictureAlignment);
    case BoldRole: return format(r, c).bold;
    case StrikeRole: return format(r, c).strikeThrough;
    case FixedRole: return r < fixedRows_ || c < fixedCols_;
    default: return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    // Heading cells stay enabled but cannot be selected, so a selection made in the view leaves
    // them out.
    if (!index.isValid() || index.row() < fixedRows_ || index.column() < fixedCols_)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Both sizes must be 0 or more, as they are cast to unsigned. The width is changed first, while
// the row count is still the old one, because a new width moves the start of the rows' spans:
// going from 3 columns to 2, row 2 moves from span 6 to span 4.
void FlexGridModel::resize(int rows, int cols)
{
    beginResetModel();
    const std::size_t was = columns_.size(), now = std::size_t(cols);
    if (now != was) {
        // The texts move to the new width; the columns kept keep theirs.
        const std::size_t kept = std::min(was, now);
        std::vector<Span> spans(rows_.size() * now);
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            const Span* row = spans_.data() + r * was;
            std::copy(row, row + kept, spans.begin() + std::ptrdiff_t(r * now));
        }
        spans_ = std::move(spans);
        for (Row& row : rows_) {
            if (!row.formats)
                continue;
            // A row's format array has one entry per column, so it is rebuilt at the new width;
            // rows without one need nothing.
            auto formats = std::make_unique<FlexFormat[]>(now);
            std::move(row.formats.get(), row.formats.get() + kept, formats.get());
            row.formats = std::move(formats);
        }
        columns_.resize(now);
    }
    rows_.resize(std::size_t(rows));
    // With the width settled, rows come and go at the end of the row-major table, so a plain
    // resize keeps the remaining spans in place. New spans are empty.
    spans_.resize(std::size_t(rows) * now);
    endResetModel();
}

void FlexGridModel::setFixed(int fixedRows, int fixedCols)
{
    // The same shape again tells the views nothing new.
    if (fixedRows == fixedRows_ && fixedCols == fixedCols_)
        return;
    beginResetModel();
    fixedRows_ = fixedRows;
    fixedCols_ = fixedCols;
    endResetModel();
}

// Makes the row's format array on first use. The pointer holds until resize changes the width or
// clearCells drops the array; moving the row leaves it valid. Nothing is announced here, so a
// caller that changes a format has to report it.
FlexFormat* FlexGridModel::formatsOf(int row)
{
    Row& r = rows_[std::size_t(row)];
    if (!r.formats)
        r.formats = std::make_unique<FlexFormat[]>(columns_.size());
    return r.formats.get();
}

void FlexGridModel::changed(int top, int left, int bottom, int right)
{
    if (quiet_) {
        // The range is not kept, just the fact that something changed; setQuiet(false) then
        // announces the whole table.
        changedWhileQuiet_ = true;
        return;
    }
    emit dataChanged(index(top, left), index(bottom, right));
}

// Costs a copy of the whole row's text. Tabs left from insertion drop out: with "ab", tab, "cd",
// setting column 0 to "x" leaves "xcd" and spans {0,1} and {1,2}.
void FlexGridModel::setText(int row, int col, const QString& text)
{
    // The row's texts are written again, with the new one in its place.
    const std::size_t cols = columns_.size();
    Span* spans = spans_.data() + std::size_t(row) * cols;
    qsizetype size = 0;
    for (std::size_t c = 0; c < cols; ++c)
        size += c == std::size_t(col) ? text.size() : qsizetype(spans[c].size);
    QString chars;
    chars.reserve(size);
    for (std::size_t c = 0; c < cols; ++c) {
        // The other cells are read as views into the old string, each through its old span before
        // that span is overwritten. The old string must therefore stay in place until the loop is
        // done.
        const QStringView cell = c == std::size_t(col) ? QStringView(text) : this->text(row, int(c));
        spans[c] = {std::uint32_t(chars.size()), std::uint32_t(cell.size())};
        chars.append(cell);
    }
    rows_[std::size_t(row)].chars = std::move(chars);
    changed(row, col, row, col);
}

// A list striped again after a sort gives most rows the colour they have:
// those are left as they are, their cells' formats untouched. Tells whether
// the row changed.
bool FlexGridModel::recolour(Row& r, const QColor& colour) const
{
    if (r.back == colour && !r.cellBacks)
        return false;
    // A row colour replaces the colours set on single cells, so those are reset; the rest of the
    // cells' formats stays.
    if (r.formats && r.cellBacks)
        for (std::size_t c = 0; c < columns_.size(); ++c)
            r.formats[c].back.reset();
    r.cellBacks = false;
    r.back = colour;
    return true;
}

void FlexGridModel::setRowBackColor(int row, const QColor& colour)
{
    if (recolour(rows_[std::size_t(row)], colour) && !columns_.empty())
        changed(row, 0, row, columnCount() - 1);
}

void FlexGridModel::setRowBackColors(int first, const QColor& odd, const QColor& even)
{
    // The views are told once, of the rows that changed.
    int top = -1, bottom = -1;
    // Odd and even follow the row's number in the grid, not its distance from first: starting at
    // 2, the first stripe is the even colour.
    for (int row = first, count = int(rows_.size()); row < count; ++row) {
        if (!recolour(rows_[std::size_t(row)], row % 2 == 1 ? odd : even))
            continue;
        // The range runs from the first changed row to the last and may take in unchanged ones:
        // changes in rows 2 and 7 are announced as 2 to 7.
        top = top < 0 ? row : top;
        bottom = row;
    }
    if (top >= 0 && !columns_.empty())
        changed(top, 0, bottom, columnCount() - 1);
}

// Shared by both insertRowsAt forms: opens empty rows before row at (0 to the row count) and has
// fill write the texts and spans of each. Filling happens before endInsertRows, so the views find
// finished rows when they are told. A count of 0 sends no signal.
template <typename Fill>
void FlexGridModel::insertRows(int at, qsizetype count, Fill&& fill)
{
    if (count <= 0)
        return;
    const std::size_t cols = columns_.size();
    beginInsertRows({}, at, at + int(count) - 1);
    std::vector<Row> added(static_cast<std::size_t>(count));
    // Rows own their format arrays and cannot be copied, hence the move iterators.
    rows_.insert(rows_.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    spans_.insert(spans_.begin() + std::ptrdiff_t(std::size_t(at) * cols), std::size_t(count) * cols, Span());
    // Row and span addresses are taken after both inserts, since an insert may move the tables in
    // memory.
    for (qsizetype i = 0; i < count; ++i)
        fill(rows_[std::size_t(at) + std::size_t(i)], i, spans_.data() + (std::size_t(at) + std::size_t(i)) * cols);
    endInsertRows();
}

void FlexGridModel::insertRowAt(int at, const QString& tabSeparated)
{
    insertRowsAt(at, QStringList{tabSeparated});
}

void FlexGridModel::insertRowsAt(int at, const QStringList& tabSeparated)
{
    // Each row keeps the text it came with: its cells lie between the tabs.
    const std::size_t cols = columns_.size();
    insertRows(at, tabSeparated.size(), [&](Row& row, qsizetype i, Span* spans) {
        row.chars = tabSeparated[i];
        // constData leaves the string shared with the caller's list, where data() would force a
        // copy. Offsets are measured from this same buffer.
        const QChar* start = row.chars.constData();
        std::size_t c = 0;
        for (const QStringView text : QStringTokenizer(row.chars, u'\t')) {
            // Fields beyond the last column get no span and stay hidden; columns without a field
            // keep an empty span. "ab", tab, "cd" gives {0,2} and {3,2}, the tab lying in neither.
            if (c == cols)
                break;
            spans[c++] = {std::uint32_t(text.data() - start), std::uint32_t(text.size())};
        }
    });
}

// Takes the strings out of rows. Here a row's cells stand one after another with no separator, so
// offsets are running sums: sizes 2, 0, 3 start at 0, 2, 2.
void FlexGridModel::insertRowsAt(int at, FlexRows&& rows)
{
    const std::size_t given = rows.columns_;
    const std::size_t shown = std::min(columns_.size(), given);
    insertRows(at, rows.size(), [&](Row& row, qsizetype i, Span* spans) {
        row.chars = std::move(rows.texts_[std::size_t(i)]);
        // The stride is the width the rows were built with, not the grid's, or a differing width
        // would read another row's sizes.
        const std::uint32_t* sizes = rows.sizes_.data() + std::size_t(i) * given;
        std::uint32_t offset = 0;
        for (std::size_t c = 0; c < shown; ++c) {
            spans[c] = {offset, sizes[c]};
            offset += sizes[c];
        }
    });
}

// The range must hold at least one row and lie inside the table. Rows and spans go within the same
// begin/end pair, so views never see them out of step.
void FlexGridModel::removeRowsAt(int first, int count)
{
    const std::size_t cols = columns_.size();
    beginRemoveRows({}, first, first + count - 1);
    rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
    const auto gone = spans_.begin() + std::ptrdiff_t(std::size_t(first) * cols);
    const auto kept = gone + std::ptrdiff_t(std::size_t(count) * cols);
    spans_.erase(gone, kept);
    endRemoveRows();
}

// A plain flag, not a counter: the first call with false ends the quiet however many calls set it.
void FlexGridModel::setQuiet(bool quiet)
{
    quiet_ = quiet;
    if (quiet || !changedWhileQuiet_)
        return;
    changedWhileQuiet_ = false;
    // An empty table has no valid corner cells to announce.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void FlexGridModel::clearCells()
{
    // Spans are emptied along with the strings, as old offsets would point beyond an empty string.
    // Merge flags and column settings stay.
    std::fill(spans_.begin(), spans_.end(), Span());
    for (Row& row : rows_) {
        row.chars = QString();
        row.back = QColor();
        row.formats.reset();
        row.cellBacks = false;
    }
    if (!rows_.empty() && !columns_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// order[i] is the old number of the row that becomes row i, and must name every row of the table
// once, headings included; otherwise a cycle would not close. The result is the inverse:
// where[old] is the new number.
std::vector<int> FlexGridModel::permuteRows(const std::vector<int>& order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each row is moved where it goes, cycle by cycle, in the tables it is
    // in: its texts, formats and pictures go with it and are never copied,
    // and no second table is made.
    const std::size_t cols = columns_.size(), count = order.size();
    std::vector<Span> held(cols);
    std::vector<std::uint8_t> placed(count, 0);
    for (std::size_t start = 0; start < count; ++start) {
        if (placed[start])
            continue;
        placed[start] = 1;
        if (std::size_t(order[start]) == start)
            continue;
        // Lifting out the first row of a cycle frees a place for the next. With order {2,0,1}, row
        // 0 is held, row 2 moves to 0, row 1 to 2, and the held row lands in 1.
        Row first = std::move(rows_[start]);
        std::copy_n(spans_.begin() + std::ptrdiff_t(start * cols), cols, held.begin());
        std::size_t to = start;
        for (std::size_t from = std::size_t(order[to]); from != start; from = std::size_t(order[to])) {
            rows_[to] = std::move(rows_[from]);
            std::copy_n(spans_.begin() + std::ptrdiff_t(from * cols), cols, spans_.begin() + std::ptrdiff_t(to * cols));
            placed[from] = 1;
            to = from;
        }
        rows_[to] = std::move(first);
        std::copy(held.begin(), held.end(), spans_.begin() + std::ptrdiff_t(to * cols));
    }
    // What the views hold (the current cell, the selection) follows its row.
    std::vector<int> where(count);
    for (std::size_t i = 0; i < count; ++i)
        where[std::size_t(order[i])] = int(i);
    // Read after layoutAboutToBeChanged, so that indexes the views store in answer to that signal
    // are also carried over.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& kept : before)
        after << index(where[std::size_t(kept.row())], kept.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return where;
}

// Sorts row numbers first and moves the rows afterwards, so the comparison can read texts by their
// old numbers. Heading rows keep their places at the front.
std::vector<int> FlexGridModel::sortRows(int firstKey, int lastKey, FlexSort how)
{
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    if (how == FlexSort::None || fixedRows_ >= rowCount())
        return order;   // every row stays where it is
    const bool down = descending(how);
    std::stable_sort(order.begin() + fixedRows_, order.end(), [&](int a, int b) {
        for (int c = firstKey; c <= lastKey; ++c) {
            const int compared = compareTexts(text(a, c), text(b, c), how);
            // Descending flips the test instead of reversing the result, so rows with equal keys
            // keep their order in both directions.
            if (compared != 0)
                return down ? compared > 0 : compared < 0;
        }
        return false;
    });
    return permuteRows(order);
}

// Puts the heading rows in front unchanged: with one heading, {3,1,2} becomes {0,3,1,2}. The order
// is not checked here; the caller must name each non-fixed row once.
std::vector<int> FlexGridModel::orderRows(const std::vector<int>& order)
{
    std::vector<int> all(static_cast<std::size_t>(fixedRows_));
    std::iota(all.begin(), all.end(), 0);
    all.insert(all.end(), order.begin(), order.end());
    return permuteRows(all);
}

// Works in two passes: equal neighbours within a row form runs, then equal runs below one another
// join into blocks. Heading rows are left out, empty cells do not merge, and modes other than
// Never give the same areas.
QList<QRect> FlexGridModel::mergedAreas(FlexMerge mode) const
{
    QList<QRect> areas;
    if (mode == FlexMerge::Never)
        return areas;
    const int rows = rowCount(), cols = columnCount();
    // The end column of the horizontal run that starts at each cell.
    QList<QList<int>> runEnd(rows, QList<int>(cols, -1));
    for (int r = fixedRows_; r < rows; ++r) {
        for (int c = 0; c < cols;) {
            int end = c;
            const QStringView text = this->text(r, c);
            if (rows_[std::size_t(r)].merge && !text.isEmpty())
                while (end + 1 < cols && this->text(r, end + 1) == text)
                    ++end;
            // Cells inside a run keep -1, as do heading rows, so the second pass starts at run
            // starts alone.
            runEnd[r][c] = end;
            c = end + 1;
        }
    }
    QList<QList<bool>> taken(rows, QList<bool>(cols, false));
    for (int r = fixedRows_; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (runEnd[r][c] < 0 || taken[r][c])
                continue;
            const int end = runEnd[r][c];
            const QStringView text = this->text(r, c);
            bool columnsMerge = !text.isEmpty();
            for (int k = c; k <= end; ++k)
                columnsMerge = columnsMerge && columns_[std::size_t(k)].merge;
            int bottom = r;
            // A block grows down only over a run with the same start, end and text, and only if
            // all its columns merge. "A","A","B" in row 1 above "A","A","C" in row 2 can give
            // columns 0 to 1 by rows 1 to 2; above "A","A","A" merged as one run, it stops at row
            // 1.
            while (columnsMerge && bottom + 1 < rows && runEnd[bottom + 1][c] == end &&
                   !taken[bottom + 1][c] && this->text(bottom + 1, c) == text)
                ++bottom;
            // Marking the block keeps its lower rows from starting areas of their own that would
            // overlap it.
            for (int y = r; y <= bottom; ++y)
                for (int x = c; x <= end; ++x)
                    taken[y][x] = true;
            // Single cells are not reported. In the rectangle x is the column and y the row.
            if (bottom > r || end > c)
                areas << QRect(c, r, end - c + 1, bottom - r + 1);
        }
    }
    return areas;
}

} // namespace widgets
