#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace widgets {

// Alignments as the old grid numbered them; General puts numbers on the
// right and text on the left.
enum class FlexAlign {
    LeftTop = 0, LeftCenter = 1, LeftBottom = 2,
    CenterTop = 3, CenterCenter = 4, CenterBottom = 5,
    RightTop = 6, RightCenter = 7, RightBottom = 8,
    General = 9,
};

enum class FlexSort {
    None = 0,
    GenericAscending = 1, GenericDescending = 2,      // numbers as numbers, other text as text
    NumericAscending = 3, NumericDescending = 4,
    StringNoCaseAscending = 5, StringNoCaseDescending = 6,
    StringAscending = 7, StringDescending = 8,
};

// Which adjacent cells with equal text are drawn as one: only in rows and
// columns whose merge flag is on, and never while merging is off.
enum class FlexMerge { Never = 0, Free = 1, RestrictRows = 2, RestrictColumns = 3, RestrictAll = 4 };

Qt::Alignment toQtAlignment(FlexAlign align, const QString& text);

struct FlexCell {
    QString text;
    QColor back;             // invalid: the grid's colour
    QColor fore;
    bool bold = false;
    bool strikeThrough = false;
    std::optional<FlexAlign> alignment;   // none: the column's
    QPixmap picture;
    FlexAlign pictureAlignment = FlexAlign::LeftCenter;
};

// The grid's cells, row by row; rows carry their height and merge flag so that
// sorting, adding and removing rows keep them together.
class FlexGridModel : public QAbstractTableModel {
public:
    static constexpr int DefaultRowHeight = 240;   // twips
    static constexpr int DefaultColWidth = 960;    // twips

    enum Role { FixedRole = Qt::UserRole + 1, PictureAlignmentRole, StrikeRole, BoldRole };

    struct Row {
        QList<FlexCell> cells;
        int height = DefaultRowHeight;
        bool merge = false;
    };
    struct Column {
        int width = DefaultColWidth;
        FlexAlign alignment = FlexAlign::General;
        bool merge = false;
    };

    explicit FlexGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void resize(int rows, int cols);
    void setFixed(int fixedRows, int fixedCols);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }

    const FlexCell& cell(int row, int col) const { return rows_[row].cells[col]; }
    // Changes a cell and tells the views.
    template <typename Change>
    void change(int row, int col, Change&& how)
    {
        how(rows_[row].cells[col]);
        if (quiet_) {
            changedWhileQuiet_ = true;
            return;
        }
        const QModelIndex at = index(row, col);
        emit dataChanged(at, at);
    }
    // While quiet (the grid not drawing), cell changes are told to the views
    // once, as one change of every cell, when it speaks again.
    void setQuiet(bool quiet);
    // Changes every cell of a row and tells the views once.
    template <typename Change>
    void changeRow(int row, Change&& how)
    {
        for (FlexCell& cell : rows_[row].cells)
            how(cell);
        emit dataChanged(index(row, 0), index(row, int(rows_[row].cells.size()) - 1));
    }
    Row& row(int row) { return rows_[row]; }
    const Row& row(int row) const { return rows_[row]; }
    Column& column(int col) { return columns_[col]; }
    const Column& column(int col) const { return columns_[col]; }

    void insertRowAt(int at, const QString& tabSeparated);
    void insertRowsAt(int at, const QStringList& tabSeparated);
    // Rows given cell by cell: each text is taken as it is, without being
    // split out of a row text; cells past the last column are dropped.
    void insertRowsAt(int at, const QList<QStringList>& cells);
    void removeRowsAt(int first, int count);
    void clearCells();   // texts, pictures and formats; the shape stays

    // Sorts the non-fixed rows on the columns from firstKey to lastKey.
    void sortRows(int firstKey, int lastKey, FlexSort how);
    // Puts the non-fixed rows in the order given: order[i] is the row, as
    // numbered now, that becomes row fixedRows() + i. The caller gives each
    // non-fixed row once.
    void orderRows(const std::vector<int>& order);

    // The blocks of equal adjacent cells to draw as one, as (column, row,
    // width, height) rectangles; fixed rows never merge.
    QList<QRect> mergedAreas(FlexMerge mode) const;

private:
    Row emptyRow() const;
    void insertBuiltRows(int at, QList<Row> added);

    QList<Row> rows_;
    QList<Column> columns_;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    bool quiet_ = false;
    bool changedWhileQuiet_ = false;
};

} // namespace widgets
