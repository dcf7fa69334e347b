#include "platform/widgets/flexgridmodel.h"

#include <QFont>
#include <QLocale>
#include <QStringTokenizer>
#include <algorithm>

namespace widgets {

namespace {

// Numbers are shown with Italian separators ("1.234,56"); a text that is no
// number counts as 0 in a numeric sort, as it did in the old grid.
std::optional<double> numberIn(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = QLocale(QLocale::Italian, QLocale::Italy).toDouble(trimmed, &ok);
    if (ok)
        return value;
    value = QLocale::c().toDouble(trimmed, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

int compareTexts(const QString& a, const QString& b, FlexSort how)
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

Qt::Alignment toQtAlignment(FlexAlign align, const QString& text)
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
    const FlexCell& c = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: return c.text;
    case Qt::BackgroundRole: return c.back.isValid() ? QVariant(c.back) : QVariant();
    case Qt::ForegroundRole: return c.fore.isValid() ? QVariant(c.fore) : QVariant();
    case Qt::TextAlignmentRole:
        return int(toQtAlignment(c.alignment.value_or(columns_[index.column()].alignment), c.text));
    case Qt::DecorationRole: return c.picture.isNull() ? QVariant() : QVariant(c.picture);
    case PictureAlignmentRole: return int(c.pictureAlignment);
    case BoldRole: return c.bold;
    case StrikeRole: return c.strikeThrough;
    case FixedRole: return index.row() < fixedRows_ || index.column() < fixedCols_;
    default: return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < fixedRows_ || index.column() < fixedCols_)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

FlexGridModel::Row FlexGridModel::emptyRow() const
{
    Row row;
    row.cells.resize(columns_.size());
    return row;
}

void FlexGridModel::resize(int rows, int cols)
{
    beginResetModel();
    columns_.resize(cols);
    for (Row& row : rows_)
        row.cells.resize(cols);
    while (rows_.size() < rows)
        rows_ << emptyRow();
    rows_.resize(rows);
    endResetModel();
}

void FlexGridModel::setFixed(int fixedRows, int fixedCols)
{
    beginResetModel();
    fixedRows_ = fixedRows;
    fixedCols_ = fixedCols;
    endResetModel();
}

void FlexGridModel::insertRowAt(int at, const QString& tabSeparated)
{
    insertRowsAt(at, {tabSeparated});
}

void FlexGridModel::insertRowsAt(int at, const QStringList& tabSeparated)
{
    if (tabSeparated.isEmpty())
        return;
    const Row empty = emptyRow();
    QList<Row> added;
    added.reserve(tabSeparated.size());
    for (const QString& line : tabSeparated) {
        Row row = empty;
        qsizetype c = 0;
        for (const QStringView text : QStringTokenizer(line, u'\t')) {
            if (c == row.cells.size())
                break;
            row.cells[c++].text = text.toString();
        }
        added.append(std::move(row));
    }
    insertBuiltRows(at, std::move(added));
}

void FlexGridModel::insertRowsAt(int at, const QList<QStringList>& cells)
{
    if (cells.isEmpty())
        return;
    const Row empty = emptyRow();
    QList<Row> added;
    added.reserve(cells.size());
    for (const QStringList& texts : cells) {
        Row row = empty;
        const qsizetype count = qMin(texts.size(), row.cells.size());
        for (qsizetype c = 0; c < count; ++c)
            row.cells[c].text = texts[c];
        added.append(std::move(row));
    }
    insertBuiltRows(at, std::move(added));
}

void FlexGridModel::insertBuiltRows(int at, QList<Row> added)
{
    beginInsertRows({}, at, at + int(added.size()) - 1);
    rows_.insert(at, added.size(), Row());
    std::move(added.begin(), added.end(), rows_.begin() + at);
    endInsertRows();
}

void FlexGridModel::removeRowsAt(int first, int count)
{
    beginRemoveRows({}, first, first + count - 1);
    rows_.remove(first, count);
    endRemoveRows();
}

void FlexGridModel::setQuiet(bool quiet)
{
    quiet_ = quiet;
    if (quiet || !changedWhileQuiet_)
        return;
    changedWhileQuiet_ = false;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void FlexGridModel::clearCells()
{
    for (Row& row : rows_)
        for (FlexCell& cell : row.cells)
            cell = FlexCell();
    if (!rows_.isEmpty() && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void FlexGridModel::sortRows(int firstKey, int lastKey, FlexSort how)
{
    if (how == FlexSort::None || fixedRows_ >= rows_.size())
        return;
    const bool down = descending(how);
    beginResetModel();
    std::stable_sort(rows_.begin() + fixedRows_, rows_.end(), [&](const Row& a, const Row& b) {
        for (int c = firstKey; c <= lastKey; ++c) {
            const int order = compareTexts(a.cells[c].text, b.cells[c].text, how);
            if (order != 0)
                return down ? order > 0 : order < 0;
        }
        return false;
    });
    endResetModel();
}

void FlexGridModel::orderRows(const std::vector<int>& order)
{
    beginResetModel();
    QList<Row> ordered;
    ordered.reserve(rows_.size());
    for (int r = 0; r < fixedRows_; ++r)
        ordered.push_back(std::move(rows_[r]));
    for (const int from : order)
        ordered.push_back(std::move(rows_[from]));
    rows_ = std::move(ordered);
    endResetModel();
}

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
            const QString& text = cell(r, c).text;
            if (rows_[r].merge && !text.isEmpty())
                while (end + 1 < cols && cell(r, end + 1).text == text)
                    ++end;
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
            const QString& text = cell(r, c).text;
            bool columnsMerge = !text.isEmpty();
            for (int k = c; k <= end; ++k)
                columnsMerge = columnsMerge && columns_[k].merge;
            int bottom = r;
            while (columnsMerge && bottom + 1 < rows && runEnd[bottom + 1][c] == end &&
                   !taken[bottom + 1][c] && cell(bottom + 1, c).text == text)
                ++bottom;
            for (int y = r; y <= bottom; ++y)
                for (int x = c; x <= end; ++x)
                    taken[y][x] = true;
            if (bottom > r || end > c)
                areas << QRect(c, r, end - c + 1, bottom - r + 1);
        }
    }
    return areas;
}

} // namespace widgets
