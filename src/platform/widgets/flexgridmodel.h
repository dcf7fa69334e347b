#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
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

Qt::Alignment toQtAlignment(FlexAlign align, QStringView text);

// How a cell is drawn besides its text. Most cells keep the grid's and their
// row's defaults, so a row holds formats only once one of its cells has one.
struct FlexFormat {
    std::optional<QColor> back;   // none: the row's colour; invalid: the grid's
    QColor fore;                  // invalid: the grid's colour
    bool bold = false;
    bool strikeThrough = false;
    std::optional<FlexAlign> alignment;   // none: the column's
    QPixmap picture;
    FlexAlign pictureAlignment = FlexAlign::LeftCenter;
};

// The grid's cells. A row keeps the texts of its cells in one string (the
// row text it was added with, when it came so), each cell knowing where its
// own lies; rows carry their height, merge flag, background colour and (only where a
// cell has one) their cells' formats, so that sorting, adding and removing
// rows keep them together.
// Rows to add to a grid at once, each kept as one text holding its cells one
// after another, with the length of each cell: nothing stands between the
// cells, so a cell may hold any character (a TAB too), and the rows' texts go
// into the grid as they are, without being copied or split again.
class FlexRows {
public:
    explicit FlexRows(int columns) : columns_(std::size_t(columns > 0 ? columns : 0)) {}

    void reserve(qsizetype rows)
    {
        texts_.reserve(std::size_t(rows));
        sizes_.reserve(std::size_t(rows) * columns_);
    }
    // Starts the next row; its cells follow with addCell, and the cells it
    // is not given stay empty.
    void addRow()
    {
        texts_.emplace_back();
        sizes_.resize(sizes_.size() + columns_, 0);
        filled_ = 0;
    }
    // The next cell of the row started last; cells past the last column are
    // dropped.
    void addCell(QStringView text)
    {
        if (texts_.empty() || filled_ == columns_)
            return;
        texts_.back().append(text);
        sizes_[(texts_.size() - 1) * columns_ + filled_++] = std::uint32_t(text.size());
    }
    qsizetype size() const { return qsizetype(texts_.size()); }

private:
    friend class FlexGridModel;
    std::size_t columns_;
    std::vector<QString> texts_;
    std::vector<std::uint32_t> sizes_;  // columns_ per row, row after row
    std::size_t filled_ = 0;            // cells given to the last row
};

class FlexGridModel : public QAbstractTableModel {
public:
    static constexpr int DefaultRowHeight = 240;   // twips
    static constexpr int DefaultColWidth = 960;    // twips

    enum Role { FixedRole = Qt::UserRole + 1, PictureAlignmentRole, StrikeRole, BoldRole };

    struct Row {
        int height = DefaultRowHeight;
        bool merge = false;
        QColor back;                                // invalid: the grid's colour
        QString chars;                              // the texts of its cells
        std::unique_ptr<FlexFormat[]> formats;      // one per column, once any is set
        bool cellBacks = false;                     // a cell may have a colour of its own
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

    QStringView text(int row, int col) const
    {
        const Span& span = spans_[at(row, col)];
        return QStringView(rows_[std::size_t(row)].chars.constData() + span.offset, qsizetype(span.size));
    }
    const FlexFormat& format(int row, int col) const
    {
        const Row& r = rows_[std::size_t(row)];
        return r.formats ? r.formats[std::size_t(col)] : plain_;
    }
    // The cell's own background, else its row's; invalid: the grid's.
    QColor backColor(int row, int col) const
    {
        const std::optional<QColor>& own = format(row, col).back;
        return own ? *own : rows_[std::size_t(row)].back;
    }

    // Changes a cell and tells the views.
    void setText(int row, int col, const QString& text);
    template <typename Change>
    void changeFormat(int row, int col, Change&& how)
    {
        FlexFormat& format = formatsOf(row)[std::size_t(col)];
        how(format);
        if (format.back)
            rows_[std::size_t(row)].cellBacks = true;
        changed(row, col, row, col);
    }
    // Gives every cell of a row the colour, over the cells' own.
    void setRowBackColor(int row, const QColor& colour);
    // Stripes the rows from first on: odd-numbered ones one colour, even-numbered ones the other.
    void setRowBackColors(int first, const QColor& odd, const QColor& even);
    // While quiet (the grid not drawing), cell changes are told to the views
    // once, as one change of every cell, when it speaks again.
    void setQuiet(bool quiet);

    Row& row(int row) { return rows_[std::size_t(row)]; }
    const Row& row(int row) const { return rows_[std::size_t(row)]; }
    Column& column(int col) { return columns_[std::size_t(col)]; }
    const Column& column(int col) const { return columns_[std::size_t(col)]; }

    void insertRowAt(int at, const QString& tabSeparated);
    void insertRowsAt(int at, const QStringList& tabSeparated);
    // Rows given cell by cell: each row keeps its text as it is, without
    // being split; cells past the last column are dropped.
    void insertRowsAt(int at, FlexRows&& rows);
    void removeRowsAt(int first, int count);
    void clearCells();   // texts, pictures and formats; the shape stays

    // Sorts the non-fixed rows on the columns from firstKey to lastKey.
    // Both reorders tell the views as one change of layout, whatever indexes
    // they hold following their rows, and answer where every row went:
    // element r is the new number of the row numbered r before.
    std::vector<int> sortRows(int firstKey, int lastKey, FlexSort how);
    // Puts the non-fixed rows in the order given: order[i] is the row, as
    // numbered now, that becomes row fixedRows() + i. The caller gives each
    // non-fixed row once.
    std::vector<int> orderRows(const std::vector<int>& order);

    // The blocks of equal adjacent cells to draw as one, as (column, row,
    // width, height) rectangles; fixed rows never merge.
    QList<QRect> mergedAreas(FlexMerge mode) const;

private:
    std::size_t at(int row, int col) const { return std::size_t(row) * columns_.size() + std::size_t(col); }
    FlexFormat* formatsOf(int row);
    void changed(int top, int left, int bottom, int right);
    bool recolour(Row& row, const QColor& colour) const;
    struct Span {
        std::uint32_t offset = 0;       // in its row's chars
        std::uint32_t size = 0;
    };
    // Makes room for count rows at `at` (empty texts, default rows) and tells
    // the views once the texts are in: fill(row, spans) places the texts of
    // each new row.
    template <typename Fill>
    void insertRows(int at, qsizetype count, Fill&& fill);
    // Puts the rows in the order given, each row as numbered now, moving
    // each row once; answers where each row went.
    std::vector<int> permuteRows(const std::vector<int>& order);

    std::vector<Row> rows_;
    std::vector<Span> spans_;           // rows_.size() * columns_.size(), row after row
    std::vector<Column> columns_;
    FlexFormat plain_;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    bool quiet_ = false;
    bool changedWhileQuiet_ = false;
};

} // namespace widgets
