#pragma once

#include "platform/widgets/flexgridmodel.h"

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QFontMetrics;
class QTableView;

namespace widgets {

class FlexGridHeader;
class FlexGridDelegate;

enum class FlexFillStyle { Single = 0, Repeat = 1 };   // Repeat: cell settings format the whole selection
enum class FlexSelectionMode { Free = 0, ByRow = 1, ByColumn = 2 };
enum class FlexHighLight { Never = 0, Always = 1, WithFocus = 2 };

// The colours a grid paints with; invalid colours of a cell fall back to these.
struct FlexColours {
    QColor back{Qt::white};
    QColor fore{Qt::black};
    QColor backFixed{192, 192, 192};
    QColor foreFixed{Qt::black};
    QColor backSel{0, 0, 128};
    QColor foreSel{Qt::white};
    QColor grid{192, 192, 192};
};

// A cell's text as the cell shows it. A text wider than its cell is broken
// into lines at its spaces when the cell is tall enough for more than one
// (a heading row made taller for it), and what still does not fit ends with
// an ellipsis: a text is never shown cut at its start or in its middle, so a
// number never reads as another one.
struct FittedText {
    QStringList lines;
    bool cut = false;   // some of the text is left out: the cell's tooltip shows it whole
};
FittedText fitCellText(const QFontMetrics& metrics, const QString& text, const QSize& room);

// The grid of every list window: a table of text cells addressed by row and
// column from 0, whose first FixedRows rows are headings that stay in view
// and whose first FixedCols columns are grey. The program drives it through
// the current cell (Row, Col) and the selection that runs to (RowSel, ColSel);
// sizes are in twips. Invalid indexes raise vb::Error with the old numbers
// (381 bad index, 30009 bad row, 30010 bad column, 30015 removing the last
// non-fixed row).
class FlexGrid : public QWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Shape and texts.
    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    int fixedRows() const;
    void setFixedRows(int fixedRows);
    int fixedCols() const;
    void setFixedCols(int fixedCols);
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString textArray(int index) const;              // index = row * cols + col
    void setTextArray(int index, const QString& text);
    QString text() const;                            // the current cell
    void setText(const QString& text);               // the current cell, or the selection with Repeat
    QString clip() const;                            // the selection: tabs between cells, CR between rows
    void setClip(const QString& clip);
    void addItem(const QString& tabSeparated, int index = -1);   // -1: at the end
    // Rows added at once, in order, as addItem adds one.
    void addItems(const QStringList& tabSeparated, int index = -1);
    // Rows added at once given cell by cell, as addItems adds them from
    // their TAB-separated texts: a texts' list of rows that are made for the
    // grid is not joined to be split again.
    void addRows(const QList<QStringList>& cells, int index = -1);
    void addRows(FlexRows&& rows, int index = -1);
    void removeItem(int index);
    // Rows first to first + count - 1 removed at once, as removeItem removes one.
    void removeItems(int first, int count);
    void clear();                                    // texts, pictures and formats; the shape stays

    // Current cell, selection and scrolling. Moving the current cell, by code
    // as well as by the user, raises rowColChange.
    int row() const { return row_; }
    void setRow(int row);
    int col() const { return col_; }
    void setCol(int col);
    int rowSel() const { return rowSel_; }
    void setRowSel(int row);
    int colSel() const { return colSel_; }
    void setColSel(int col);
    int topRow() const;
    void setTopRow(int row);
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }
    bool colIsVisible(int col) const;                // wholly inside the visible area

    // Layout, in twips; 0 hides a column or a row.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // Widens col, never narrows it, so that the text of each of its data
    // cells shows whole; a hidden column stays hidden.
    void widenColToTexts(int col);
    // Widens col, never narrows it, so that each of its headings shows
    // whole in the lines its heading row's height gives it: each word on a
    // line of its own at the least, the whole heading on one line at the
    // most. A hidden column stays hidden.
    void widenColToHeadings(int col);
    FlexAlign colAlignment(int col) const;
    void setColAlignment(int col, FlexAlign align);

    // The current cell's format; setting formats the current cell, or every
    // selected cell when FillStyle is Repeat. An invalid colour is the grid's.
    QColor cellBackColor() const;
    void setCellBackColor(const QColor& colour);
    // Every cell of row, whatever the current cell and the selection.
    void setRowBackColor(int row, const QColor& colour);
    // Stripes the rows from first to the last: odd-numbered rows one colour,
    // even-numbered ones the other.
    void setRowBackColors(int first, const QColor& odd, const QColor& even);
    QColor cellForeColor() const;
    void setCellForeColor(const QColor& colour);
    bool cellFontBold() const;
    void setCellFontBold(bool bold);
    bool cellFontStrikeThrough() const;
    void setCellFontStrikeThrough(bool strike);
    FlexAlign cellAlignment() const;
    void setCellAlignment(FlexAlign align);
    QPixmap cellPicture() const;
    // The picture of any cell, without making it current.
    const QPixmap& pictureAt(int row, int col) const;
    void setCellPicture(const QPixmap& picture);
    FlexAlign cellPictureAlignment() const;
    void setCellPictureAlignment(FlexAlign align);

    // Merging equal adjacent cells, and sorting the non-fixed rows on the
    // columns from Col to ColSel.
    FlexMerge mergeCells() const { return merge_; }
    void setMergeCells(FlexMerge merge);
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    void sort(FlexSort how);
    // The non-fixed rows in the order the caller worked out, each row with
    // its cells, pictures, formats and height: order[i] is the row, as
    // numbered now, that becomes row FixedRows + i. 381 unless order names
    // every non-fixed row once. After either reorder the current cell and
    // the selection stand on the rows they stood on.
    void orderRows(const std::vector<int>& order);

    // Behaviour and colours.
    FlexFillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(FlexFillStyle style) { fillStyle_ = style; }
    FlexSelectionMode selectionMode() const { return selectionMode_; }
    void setSelectionMode(FlexSelectionMode mode);
    FlexHighLight highLight() const { return highLight_; }
    void setHighLight(FlexHighLight highLight);
    bool focusRect() const { return focusRect_; }
    void setFocusRect(bool shown);
    bool redraw() const { return redraw_; }
    void setRedraw(bool redraw);
    const FlexColours& colours() const { return colours_; }
    void setColours(const FlexColours& colours);
    QColor backColorBkg() const;                     // the area beyond the last cells
    void setBackColorBkg(const QColor& colour);

    // The view inside, for tests that click on cells.
    QTableView* view() const { return view_; }
    QRect cellRect(int row, int col) const;          // in the grid's own coordinates
    // A cell's text as it is drawn in its column's present width, and the
    // tooltip the cell shows: its whole text when the cell shows it cut,
    // else nothing.
    FittedText shownText(int row, int col) const;
    QString cellToolTip(int row, int col) const;

signals:
    void rowColChange();
    void selChange();
    void click();
    void dblClick();
    void keyPress(int keyAscii);
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in twips.
    void mouseDown(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    // The cells took or lost the focus; a menu popping up and closing over
    // the grid gives neither.
    void gotFocus();
    void lostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FlexGridHeader;
    friend class FlexGridDelegate;

    void checkCell(int row, int col) const;
    void checkRow(int row) const;
    void checkCol(int col) const;
    QList<QPoint> targets() const;   // the cells a format or text goes to
    template <typename Change>
    void changeTargets(Change&& how);
    template <typename Change>
    void formatTargets(Change&& how);   // how(FlexFormat&) on every target cell
    void moveTo(int row, int col, int rowSel, int colSel);
    void showSelection();
    void applyLayout();
    void applyRowHeight(int row);
    void applyMerges();
    // What follows a reorder of the rows (where[r]: the new number of the
    // row numbered r before): heights, merges, the current cell.
    void rowsReordered(const std::vector<int>& where);
    // What follows rows inserted into the model: their heights, the merges, the selection.
    void rowsAdded(int at, int count);
    void userMovedTo(const QModelIndex& current);
    bool mouseEvent(QObject* watched, QEvent* event);
    bool keyEvent(QEvent* event);
    bool toolTipEvent(QObject* watched, QEvent* event);
    int headingRowAt(int y) const;
    int fixedRowsHeight() const;
    bool highlighted() const;

    FlexGridModel* model_;
    QTableView* view_;
    FlexGridHeader* header_;
    FlexGridDelegate* delegate_;
    FlexColours colours_;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    int mouseRow_ = 0, mouseCol_ = 0;
    FlexFillStyle fillStyle_ = FlexFillStyle::Single;
    FlexSelectionMode selectionMode_ = FlexSelectionMode::Free;
    FlexHighLight highLight_ = FlexHighLight::Always;
    FlexMerge merge_ = FlexMerge::Never;
    bool focusRect_ = true;
    bool redraw_ = true;
    bool syncing_ = false;      // the selection is being shown, not chosen by the user
    bool extending_ = false;    // a mouse button is down: moves stretch the selection
    bool selectionPending_ = false;   // rows were added while drawing was off
};

// Drawing off for the life of a step that changes many cells: one repaint
// when it ends, however it ends.
class RedrawPaused {
public:
    explicit RedrawPaused(FlexGrid* grid) : grid_(grid) { grid_->setRedraw(false); }
    ~RedrawPaused() { grid_->setRedraw(true); }
    RedrawPaused(const RedrawPaused&) = delete;
    RedrawPaused& operator=(const RedrawPaused&) = delete;

private:
    FlexGrid* grid_;
};

} // namespace widgets
