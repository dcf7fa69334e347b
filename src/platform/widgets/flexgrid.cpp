/*
 * Shows a grid of rows, columns and fixed headings through a QTableView, with sizes and mouse
 * positions given in twips. Texts, formats, sizes and merge flags sit in the model; the grid
 * itself keeps the current cell (row_, col_) and the opposite corner of the selection (rowSel_,
 * colSel_). Fixed rows are hidden in the view and painted by a header widget, with the same
 * delegate as the scrolling cells. Setters check their indexes, change the model, then bring the
 * view into line through applyLayout, applyRowHeight, applyMerges or showSelection. User moves
 * come back through the event filter and userMovedTo into moveTo, and syncing_ keeps the grid's
 * own updates from being taken for them. While redraw_ is off, merges and the selection changes of
 * moveTo wait for setRedraw(true).
 */
#include "platform/widgets/flexgrid.h"

#include "platform/vb/error.h"
#include "platform/widgets/figuretext.h"
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <algorithm>
#include <optional>

namespace widgets {

namespace {

// Does not return, so a check can call it and go on without an else; the text is read as UTF-8
// because the messages hold accented letters.
[[noreturn]] void fail(long number, const char* text)
{
    throw vb::Error(number, QString::fromUtf8(text), QStringLiteral("FlexGrid"));
}

// Raised for a row, column or insert position outside the grid, for the removal of fixed rows, and
// by orderRows for a list that does not name each data row once.
[[noreturn]] void badIndex()
{
    fail(381, "Indice della matrice di proprietà non valido");
}

// One bit for each key, so that they add up: Shift with Control gives 3, Shift with Alt gives 5.
int shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// Other buttons come out as 0, yet mouseEvent still sends mouseDown and mouseUp for them.
int buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

} // namespace

// A figure comes here in a font in which it fits (textFont below), so it
// is never broken or ended with an ellipsis.
FittedText fitCellText(const QFontMetrics& metrics, const QString& text, const QSize& room)
{
    FittedText fitted;
    // Text that fits is passed on as it stands, runs of spaces included, which the splitting into
    // words below would lose. An empty text still gives one line.
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= room.width()) {
        fitted.lines << text;
        return fitted;
    }
    // Lines the cell has room for: the first needs the font's height, each
    // further one a line's spacing.
    const int most = std::max(1, 1 + (room.height() - metrics.height()) / std::max(1, metrics.lineSpacing()));
    // With a font 16 high and a spacing of 18, a cell 40 high has room for 1 + 24 / 18 = 2 lines;
    // a cell lower than the font still gets one.
    QStringList lines;
    // With room for one line nothing is broken, and the whole text goes to the shortening below.
    if (most == 1) {
        lines << text;
    } else {
        // Broken at spaces, each line taking as many words as fit; a word
        // wider than the cell stands alone.
        QString line;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // The first word of a line is taken without measuring, or a word wider than the cell
            // would never be placed.
            if (line.isEmpty() || metrics.horizontalAdvance(longer) <= room.width()) {
                line = longer;
            } else {
                lines << line;
                line = word;
            }
        }
        // The loop leaves its last line unstored. A wide text made only of spaces has no words,
        // and this then adds one empty line, so the list is never empty.
        lines << line;
        // The last line the cell shows takes whatever is left.
        while (lines.size() > most) {
            // Folds from the end: with room for two lines, a, b, c, d becomes a, b, "c d" and then
            // a, "b c d", which is shortened below if it is too wide.
            const QString rest = lines.takeLast();
            lines.last() += QLatin1Char(' ') + rest;
        }
    }
    // Only a shortened line counts as cut; breaking alone does not, and cellToolTip relies on that
    // difference. The width is held at 0 or more because a picture can leave the text a negative
    // room.
    for (QString& line : lines) {
        if (metrics.horizontalAdvance(line) <= room.width())
            continue;
        line = metrics.elidedText(line, Qt::ElideRight, std::max(0, room.width()));
        fitted.cut = true;
    }
    fitted.lines = lines;
    return fitted;
}

// Paints one cell as the old grid did: its own colours or the grid's, the
// selection colours when it is highlighted, the picture where its alignment
// puts it, and the text with its bold and strike-through.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    // Serves the view's cells only. Headings go straight to paintCell, so they get neither the
    // selected state nor the focus rectangle.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        paintCell(*painter, option.rect, index, option.state.testFlag(QStyle::State_Selected), option.font);
        if (grid_.focusRect_ && option.state.testFlag(QStyle::State_HasFocus)) {
            painter->save();
            painter->setPen(QPen(grid_.colours_.fore, 1, Qt::DotLine));
            // An outline one pixel wide is drawn one pixel beyond the rectangle's right and bottom
            // edges, so it is drawn in to stay inside the cell.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

    // Shared by the view and FlexGridHeader, so a change here shows in the headings as well as in
    // the cells.
    void paintCell(QPainter& painter, const QRect& rect, const QModelIndex& index, bool selected,
                   const QFont& baseFont) const
    {
        const FlexColours& colours = grid_.colours_;
        const bool fixed = index.data(FlexGridModel::FixedRole).toBool();
        // Fixed cells keep their colours even when selected, which happens to fixed columns in
        // by-row mode, where the selection starts at column 0.
        const bool lit = selected && !fixed && grid_.highlighted();
        // An invalid colour from the model means that the cell has none of its own, and the grid's
        // colour steps in. The selection colours go over both.
        QColor back = index.data(Qt::BackgroundRole).value<QColor>();
        QColor fore = index.data(Qt::ForegroundRole).value<QColor>();
        if (!back.isValid())
            back = fixed ? colours.backFixed : colours.back;
        if (!fore.isValid())
            fore = fixed ? colours.foreFixed : colours.fore;
        if (lit) {
            back = colours.backSel;
            fore = colours.foreSel;
        }
        painter.save();
        painter.fillRect(rect, back);
        const QRect area = cellArea(rect);
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!picture.isNull()) {
            // Drawn at its own size: a picture taller or wider than its cell
            // shows the part its alignment brings into the cell, never a
            // squeezed copy of the whole.
            painter.save();
            // Narrows the clip already on the painter instead of replacing it; the inner restore
            // lifts it before the text, which has a rectangle of its own.
            painter.setClipRect(area, Qt::IntersectClip);
            painter.drawPixmap(picturePlace(area, index).topLeft(), picture);
            painter.restore();
        }
        const QString text = index.data().toString();
        // The room has to be known before the font, since textFont shrinks a figure to this width.
        // The same font then measures and paints, so the line breaks match what is drawn.
        const QRect room = textRoom(rect, index);
        const QFont font = textFont(baseFont, index, room);
        painter.setFont(font);
        painter.setPen(fore);
        const FittedText shown = fitCellText(QFontMetrics(font), text, room.size());
        painter.drawText(textRoom(rect, index), index.data(Qt::TextAlignmentRole).toInt(),
                         shown.lines.join(QLatin1Char('\n')));
        // Fixed cells draw their own right and bottom edges, in a darker shade of the grid colour.
        if (fixed) {
            painter.setPen(colours.grid.darker(150));
            painter.drawLine(rect.topRight(), rect.bottomRight());
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        painter.restore();
    }

    // The cell inside its margins.
    static QRect cellArea(const QRect& rect) { return rect.adjusted(2, 1, -2, -1); }

    // Measured in device-independent pixels, so a picture 32 pixels wide with a ratio of 2 takes
    // 16. The result can stick out of the area when the picture is larger, and paintCell clips it.
    static QRect picturePlace(const QRect& area, const QModelIndex& index)
    {
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        const auto align = FlexAlign(index.data(FlexGridModel::PictureAlignmentRole).toInt());
        return QStyle::alignedRect(Qt::LeftToRight, toQtAlignment(align, QString()),
                                   picture.deviceIndependentSize().toSize(), area);
    }

    // Where the text goes: the cell inside its margins, less a picture
    // standing at its left edge.
    static QRect textRoom(const QRect& rect, const QModelIndex& index)
    {
        QRect area = cellArea(rect);
        if (index.data(Qt::DecorationRole).value<QPixmap>().isNull())
            return area;
        // In a cell from x 0 to 99 the area runs from 2 to 97. A picture 16 wide at its left edge
        // ends at 17, so the text starts at 20. A picture wider than the area also reaches its
        // left edge, and leaves the text a negative width.
        const QRect place = picturePlace(area, index);
        if (place.left() <= area.left() + 1)
            area.setLeft(std::min(place.right(), area.right()) + 3);
        return area;
    }

    // Both settings are written either way, so a cell that is not bold is drawn plain even when
    // the grid's font is bold. The column widening measures with this font too.
    static QFont cellFont(const QFont& baseFont, const QModelIndex& index)
    {
        QFont font = baseFont;
        font.setBold(index.data(FlexGridModel::BoldRole).toBool());
        font.setStrikeOut(index.data(FlexGridModel::StrikeRole).toBool());
        return font;
    }

    // Has to take the same steps as paintCell (room, font, fit). If the two part, tooltips and
    // widenColToHeadings judge a text other than the one on screen.
    FittedText shownText(const QRect& rect, const QModelIndex& index) const
    {
        const QRect room = textRoom(rect, index);
        return fitCellText(QFontMetrics(textFont(grid_.font(), index, room)), index.data().toString(), room.size());
    }

    // The cell's font, made smaller for a figure wider than the room it has:
    // a figure is shown whole, never ended with an ellipsis
    // (platform/widgets/figuretext.h).
    static QFont textFont(const QFont& baseFont, const QModelIndex& index, const QRect& room)
    {
        // Bold is set before the fitting because it changes the width of the text.
        return fontToFit(cellFont(baseFont, index), index.data().toString(), room.width());
    }

private:
    FlexGrid& grid_;
};

// The fixed rows, drawn above the scrolling cells so that the headings stay
// in view; each section is one column, split into the fixed rows' cells.
class FlexGridHeader : public QHeaderView {
public:
    explicit FlexGridHeader(FlexGrid& grid) : QHeaderView(Qt::Horizontal, &grid), grid_(grid)
    {
        // Widths come from setColWidth alone: the user cannot drag them, and with a minimum of 0 a
        // narrow column keeps the width it was given.
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(0);
        // Presses on the headings select nothing by themselves; the grid's event filter turns them
        // into its own signals.
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    // As tall as the fixed rows and as wide as the columns: the view places
    // the headings by their height alone, so the width is not measured from
    // the titles' texts.
    QSize sizeHint() const override
    {
        return QSize(length(), grid_.fixedRowsHeight());
    }

    // The header does not watch the row heights in the model, so whoever changes them calls this.
    // The table view places its headings again when it gets geometriesChanged; without it they
    // would keep their old height.
    void heightChanged()
    {
        updateGeometry();
        emit geometriesChanged();
        viewport()->update();
    }

protected:
    // Stacks the fixed rows' cells down the section: rows of 20 and 30 pixels start at 0 and 20
    // below its top. Rows of no height are skipped and take no room.
    void paintSection(QPainter* painter, const QRect& rect, int column) const override
    {
        int top = rect.top();
        for (int r = 0; r < grid_.fixedRows() && r < grid_.rows(); ++r) {
            const int height = twips(grid_.rowHeight(r));
            if (height <= 0)
                continue;
            // The heights are summed here as in headingRowAt and cellRect, so a click or a tooltip
            // finds the heading that is painted at that place.
            const QRect cell(rect.left(), top, rect.width(), height);
            grid_.delegate_->paintCell(*painter, cell, grid_.model_->index(r, column), false, grid_.font());
            top += height;
        }
    }

private:
    FlexGrid& grid_;
};

FlexGrid::FlexGrid(QWidget* parent)
    : QWidget(parent),
      model_(new FlexGridModel(this)),
      view_(new QTableView(this)),
      header_(new FlexGridHeader(*this)),
      delegate_(new FlexGridDelegate(*this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // Focus given to the grid goes on to the view, which is why the filter watches the view for
    // focus and keys.
    setFocusProxy(view_);

    // The model has its first shape, and the headings take the view's place,
    // before the view takes the model: the view's own headings go unused,
    // never tied to the model, and nothing is laid out twice.
    model_->resize(2, 2);
    model_->setFixed(1, 0);
    view_->setHorizontalHeader(header_);
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);
    // Fixed columns are ordinary view cells painted by the delegate, so this header has nothing to
    // show. Hidden, it still holds the view's row heights.
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setMinimumSectionSize(0);
    // New rows start at this size in the view, which lets rowsAdded and rowsReordered pass over
    // rows of default height.
    view_->verticalHeader()->setDefaultSectionSize(twips(FlexGridModel::DefaultRowHeight));
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One rectangle at a time, which is what row_, col_, rowSel_ and colSel_ can describe.
    view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid for the next widget instead of walking through the cells.
    view_->setTabKeyNavigation(false);
    view_->setCornerButtonEnabled(false);
    // Mouse and tooltip events arrive at the viewports, key and focus events at the view itself,
    // so all three are watched.
    view_->viewport()->installEventFilter(this);
    header_->viewport()->installEventFilter(this);
    view_->installEventFilter(this);
    setColours(colours_);

    // Has to come after setModel, which gives the view a new selection model; an earlier
    // connection would stay with the old one.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { userMovedTo(current); });

    applyLayout();
}

// ---- shape and texts --------------------------------------------------------

// The view, its heading rows and the delegate draw from this grid: they go
// while it is still whole, not later among the children that ~QWidget deletes
// after hiding a visible grid (hiding asks the headings for their size).
FlexGrid::~FlexGrid()
{
    // The headings go with the view, which took them as its child in setHorizontalHeader. The
    // delegate goes after the view that paints with it.
    delete view_;
    delete delegate_;
}

int FlexGrid::rows() const { return model_->rowCount(); }
int FlexGrid::cols() const { return model_->columnCount(); }
int FlexGrid::fixedRows() const { return model_->fixedRows(); }
int FlexGrid::fixedCols() const { return model_->fixedCols(); }

// The grid may become shorter than the current row: with row_ at 9, setRows(5) leaves it at 4.
// applyLayout does this without sending rowColChange.
void FlexGrid::setRows(int rows)
{
    if (rows < fixedRows())
        fail(380, "Valore della proprietà non valido");
    model_->resize(rows, cols());
    applyLayout();
}

void FlexGrid::setCols(int cols)
{
    if (cols < fixedCols())
        fail(380, "Valore della proprietà non valido");
    model_->resize(rows(), cols);
    applyLayout();
}

// All rows may be fixed. applyLayout hides rows that become fixed from the view and shows those
// that no longer are.
void FlexGrid::setFixedRows(int fixedRows)
{
    if (fixedRows < 0 || fixedRows > rows())
        fail(380, "Valore della proprietà non valido");
    model_->setFixed(fixedRows, fixedCols());
    applyLayout();
}

void FlexGrid::setFixedCols(int fixedCols)
{
    if (fixedCols < 0 || fixedCols > cols())
        fail(380, "Valore della proprietà non valido");
    model_->setFixed(fixedRows(), fixedCols);
    applyLayout();
}

// In a grid without rows or columns the current cell stays at 0, 0, so checking it here also
// catches the empty grid.
void FlexGrid::checkCell(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        badIndex();
}

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= rows())
        badIndex();
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= cols())
        badIndex();
}

QString FlexGrid::textMatrix(int row, int col) const
{
    checkCell(row, col);
    return model_->text(row, col).toString();
}

// With drawing on, each call sets all the merged areas again, so a long fill is cheaper between
// setRedraw(false) and setRedraw(true).
void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(row, col);
    model_->setText(row, col, text);
    // The view hides the fixed rows, so the headings have to be told to repaint.
    if (row < fixedRows())
        header_->viewport()->update();
    applyMerges();
}

// Cells are counted along the rows: with 5 columns, index 12 is row 2, column 2. A negative index
// gives a negative row or column, which textMatrix refuses; the test for no columns prevents a
// division by zero.
QString FlexGrid::textArray(int index) const
{
    if (cols() == 0)
        badIndex();
    return textMatrix(index / cols(), index % cols());
}

void FlexGrid::setTextArray(int index, const QString& text)
{
    if (cols() == 0)
        badIndex();
    setTextMatrix(index / cols(), index % cols(), text);
}

QString FlexGrid::text() const
{
    return textMatrix(row_, col_);
}

// Writes the current cell or the whole selection, as the fill style says, whereas text() reads the
// current cell only.
void FlexGrid::setText(const QString& text)
{
    changeTargets([&](int row, int col) { model_->setText(row, col, text); });
}

// Tabs part the cells and carriage returns the rows, with none at the end. The corners are put in
// order first, so a selection made upwards reads the same as one made downwards.
QString FlexGrid::clip() const
{
    QStringList lines;
    for (int r = qMin(row_, rowSel_); r <= qMax(row_, rowSel_); ++r) {
        QStringList cells;
        for (int c = qMin(col_, colSel_); c <= qMax(col_, colSel_); ++c)
            cells << textMatrix(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\r'));
}

// Writes inside the selection only. On two rows by two columns, "a\tb\tc\rd" sets a and b, drops
// c, sets d below a and leaves the fourth cell as it was.
void FlexGrid::setClip(const QString& clip)
{
    const int top = qMin(row_, rowSel_), left = qMin(col_, colSel_);
    // Pairs of carriage return and line feed become single returns first, or the line feed would
    // end up at the start of the next row's first text.
    const QStringList lines = QString(clip).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).split(QLatin1Char('\r'));
    for (int i = 0; i < lines.size() && top + i <= qMax(row_, rowSel_); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && left + j <= qMax(col_, colSel_); ++j)
            model_->setText(top + i, left + j, cells[j]);
    }
    applyMerges();
}

void FlexGrid::addItem(const QString& tabSeparated, int index)
{
    addItems({tabSeparated}, index);
}

void FlexGrid::addItems(const QStringList& tabSeparated, int index)
{
    // A negative index appends, as does one equal to rows(); anything beyond fails before the
    // model is touched.
    const int at = index < 0 ? rows() : index;
    if (at > rows())
        badIndex();
    model_->insertRowsAt(at, tabSeparated);
    rowsAdded(at, int(tabSeparated.size()));
}

void FlexGrid::addRows(const QList<QStringList>& cells, int index)
{
    // Gathers the texts in the form that the model takes over, then goes on through the other
    // overload, which checks the index.
    FlexRows rows(cols());
    rows.reserve(cells.size());
    for (const QStringList& texts : cells) {
        rows.addRow();
        for (const QString& text : texts)
            rows.addCell(text);
    }
    addRows(std::move(rows), index);
}

void FlexGrid::addRows(FlexRows&& rows, int index)
{
    const int at = index < 0 ? this->rows() : index;
    if (at > this->rows())
        badIndex();
    // Counted before the move, since the rows belong to the model afterwards.
    const int count = int(rows.size());
    model_->insertRowsAt(at, std::move(rows));
    rowsAdded(at, count);
}

// Runs after the model has taken the rows. row_ and rowSel_ keep their numbers, while the view's
// own current index moves along with its row; showSelection puts the view back on the grid's
// numbers.
void FlexGrid::rowsAdded(int at, int count)
{
    const int end = at + count;
    // A new data row has the view's default height already.
    for (int r = at; r < end; ++r)
        if (r < fixedRows() || model_->row(r).height != FlexGridModel::DefaultRowHeight)
            applyRowHeight(r);
    if (at < fixedRows())
        header_->heightChanged();
    applyMerges();
    // A grid filled row by row with drawing off shows its selection once,
    // when drawing comes back on.
    if (redraw_)
        showSelection();
    else
        selectionPending_ = true;
}

void FlexGrid::removeItem(int index)
{
    removeItems(index, 1);
}

// Everything is checked before the model changes, so a call that fails leaves the grid as it was.
// A count below 1 does nothing, but the first row must exist even then.
void FlexGrid::removeItems(int first, int count)
{
    checkRow(first);
    if (count < 1)
        return;
    checkRow(first + count - 1);
    if (first < fixedRows())
        badIndex();
    // At least one data row has to remain: with 5 rows, 1 of them fixed, 3 can go and 4 cannot.
    if (rows() - fixedRows() <= count)
        fail(30015, "Impossibile rimuovere l'ultima riga non fissa");
    // The view moves its own current cell off the removed rows; the grid's
    // current row keeps its number (the next row moves up into it).
    const int row = row_, rowSel = rowSel_;
    // Keeps userMovedTo from taking the view's own move of its current cell for one made by the
    // user.
    syncing_ = true;
    model_->removeRowsAt(first, count);
    syncing_ = false;
    const int last = rows() - 1;
    // With the last of 10 rows current, removing one moves row_ from 9 to 8 and sends
    // rowColChange. A row number that stays the same sends nothing, although the cell may now show
    // another row's text.
    moveTo(qMin(row, last), col_, qMin(rowSel, last), colSel_);
    applyMerges();
}

void FlexGrid::clear()
{
    model_->clearCells();
    header_->viewport()->update();
    applyMerges();
}

// ---- current cell and selection --------------------------------------------

void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= rows())
        fail(30009, "Valore di Row non valido");
    // Moving the row draws the selection together to the new current cell. Fixed rows are accepted
    // too.
    moveTo(row, col_, row, col_);
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= cols())
        fail(30010, "Valore di Col non valido");
    moveTo(row_, col, row_, col);
}

// Moves only the opposite corner. Call it after setRow and setCol, which would undo it.
void FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= rows())
        fail(30009, "Valore di Row non valido");
    moveTo(row_, col_, row, colSel_);
}

void FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= cols())
        fail(30010, "Valore di Col non valido");
    moveTo(row_, col_, rowSel_, col);
}

// Stores the position before it sends any signal, so a handler already reads the new values. With
// drawing off only the view waits; the signals still go out at once.
void FlexGrid::moveTo(int row, int col, int rowSel, int colSel)
{
    const bool cellMoved = row != row_ || col != col_;
    // A move of the current cell counts as a change of selection, so selChange follows each
    // rowColChange sent here.
    const bool selectionMoved = cellMoved || rowSel != rowSel_ || colSel != colSel_;
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    // With drawing off (a list being filled cell by cell) the view is told
    // once, when drawing comes back on.
    if (redraw_)
        showSelection();
    else
        selectionPending_ = true;
    if (cellMoved)
        emit rowColChange();
    if (selectionMoved)
        emit selChange();
}

// Copies the grid's four numbers into the view's selection; the other direction is userMovedTo.
void FlexGrid::showSelection()
{
    // An empty grid has no valid index to select.
    if (rows() == 0 || cols() == 0)
        return;
    // Both calls below can report a new current cell, and without this flag userMovedTo would
    // answer by moving the grid again.
    syncing_ = true;
    QItemSelectionModel* selection = view_->selectionModel();
    // NoUpdate moves the current cell alone; the rectangle is set separately below, replacing the
    // old one.
    selection->setCurrentIndex(model_->index(row_, col_), QItemSelectionModel::NoUpdate);
    int top = qMin(row_, rowSel_), bottom = qMax(row_, rowSel_);
    int left = qMin(col_, colSel_), right = qMax(col_, colSel_);
    // By row or by column only the rectangle shown grows; the four stored numbers stay as they
    // are, and clip() and targets() go on using them.
    if (selectionMode_ == FlexSelectionMode::ByRow) {
        left = 0;
        right = cols() - 1;
    } else if (selectionMode_ == FlexSelectionMode::ByColumn) {
        top = 0;
        bottom = rows() - 1;
    }
    selection->select(QItemSelection(model_->index(top, left), model_->index(bottom, right)),
                      QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

// Handles arrow keys and drags reported by the view. When stretching, the current cell stays and
// the opposite corner moves: a drag from row 2, column 1 to row 4, column 3 gives row_ 2, col_ 1,
// rowSel_ 4, colSel_ 3.
void FlexGrid::userMovedTo(const QModelIndex& current)
{
    if (syncing_ || !current.isValid())
        return;
    const bool stretch = extending_ || QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    if (stretch)
        moveTo(row_, col_, current.row(), current.column());
    else
        moveTo(current.row(), current.column(), current.row(), current.column());
}

int FlexGrid::topRow() const
{
    // Fixed rows are hidden in the view, so this finds a data row, or -1 when no row is there.
    const int top = view_->rowAt(0);
    return top < 0 ? fixedRows() : top;
}

void FlexGrid::setTopRow(int row)
{
    if (row < fixedRows() || row >= rows())
        fail(30009, "Valore di Row non valido");
    // The leftmost column on view is passed on, so that scrolling to the row does not bring
    // another column into view.
    int col = view_->columnAt(0);
    view_->scrollTo(model_->index(row, col < 0 ? 0 : col), QAbstractItemView::PositionAtTop);
}

bool FlexGrid::colIsVisible(int col) const
{
    checkCol(col);
    if (view_->isColumnHidden(col))
        return false;
    // The whole column has to show: one 80 wide at position 50 in a viewport of 120 ends at 130
    // and counts as not visible.
    const int left = view_->columnViewportPosition(col);
    return left >= 0 && left + view_->columnWidth(col) <= view_->viewport()->width();
}

FittedText FlexGrid::shownText(int row, int col) const
{
    return delegate_->shownText(cellRect(row, col), model_->index(row, col));
}

QString FlexGrid::cellToolTip(int row, int col) const
{
    return shownText(row, col).cut ? textMatrix(row, col) : QString();
}

// The fixed row at height y of the headings.
int FlexGrid::headingRowAt(int y) const
{
    // With rows of 20 and 30 pixels, y 25 takes off 20 and stops in row 1. A point below the last
    // heading still gives the last fixed row.
    int r = 0;
    while (r + 1 < fixedRows() && y >= twips(rowHeight(r))) {
        y -= twips(rowHeight(r));
        ++r;
    }
    return r;
}

// The tooltip of the cell under the mouse: its whole text when it shows it cut.
bool FlexGrid::toolTipEvent(QObject* watched, QEvent* event)
{
    auto* help = static_cast<QHelpEvent*>(event);
    int row = -1, col = -1;
    if (watched == header_->viewport()) {
        col = header_->logicalIndexAt(help->pos());
        row = headingRowAt(help->pos().y());
    } else {
        const QModelIndex under = view_->indexAt(help->pos());
        row = under.row();
        col = under.column();
    }
    // Past the last row or column the lookups give -1, which ends here as an empty tip and hides
    // any tooltip still showing.
    const QString tip = row >= 0 && row < rows() && col >= 0 && col < cols() ? cellToolTip(row, col) : QString();
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, static_cast<QWidget*>(watched));
    // The event stops here, so the view does not add a tooltip of its own.
    return true;
}

// The result is in the grid's own coordinates, for headings and cells alike. Fixed rows are hidden
// in the view, so their place comes from the header and their heights.
QRect FlexGrid::cellRect(int row, int col) const
{
    checkCell(row, col);
    if (row < fixedRows()) {
        int top = 0;
        for (int r = 0; r < row; ++r)
            top += twips(rowHeight(r));
        const QPoint origin = header_->mapTo(this, QPoint(header_->sectionViewportPosition(col), top));
        return QRect(origin, QSize(view_->columnWidth(col), twips(rowHeight(row))));
    }
    // The view answers in viewport coordinates and follows its scrolling, hence the mapping to the
    // grid.
    const QRect inViewport = view_->visualRect(model_->index(row, col));
    return QRect(view_->viewport()->mapTo(this, inViewport.topLeft()), inViewport.size());
}

// ---- layout -----------------------------------------------------------------

int FlexGrid::colWidth(int col) const
{
    checkCol(col);
    return model_->column(col).width;
}

void FlexGrid::setColWidth(int col, int twipsWidth)
{
    // A negative width brings back the default, and 0 hides the column. The model keeps the twips
    // while the view gets pixels, so the exact value can be read back.
    checkCol(col);
    model_->column(col).width = twipsWidth < 0 ? FlexGridModel::DefaultColWidth : twipsWidth;
    view_->setColumnHidden(col, twipsWidth == 0);
    if (twipsWidth != 0)
        view_->setColumnWidth(col, twips(model_->column(col).width));
}

// Only ever widens, and leaves a hidden column hidden. Texts are measured in the cell's full-size
// font, not in the smaller one textFont may choose, so figures get room at their normal size.
void FlexGrid::widenColToTexts(int col)
{
    checkCol(col);
    if (colWidth(col) == 0)
        return;
    // A cell's font differs from the grid's only by bold and strike-out:
    // the metrics of each of the four are made once, when a cell first
    // needs them, rather than for every cell of a long list.
    std::optional<QFontMetrics> metrics[4];
    int widest = 0;
    for (int r = fixedRows(); r < rows(); ++r) {
        const QModelIndex index = model_->index(r, col);
        const QString text = index.data().toString();
        if (text.isEmpty())
            continue;
        const bool bold = index.data(FlexGridModel::BoldRole).toBool();
        const bool strikeOut = index.data(FlexGridModel::StrikeRole).toBool();
        // Plain is 0, bold 1, struck out 2, and both together 3.
        std::optional<QFontMetrics>& measure = metrics[(bold ? 1 : 0) + (strikeOut ? 2 : 0)];
        if (!measure)
            measure.emplace(FlexGridDelegate::cellFont(font(), index));
        widest = std::max(widest, measure->horizontalAdvance(text));
    }
    // The cell keeps a margin of 2 pixels each side of its text, and the
    // grid line takes one more.
    const int needed = toTwips(widest + 5);
    if (needed > colWidth(col))
        setColWidth(col, needed);
}

// Headings may break over several lines, so the column grows only until no heading is cut, which
// can be well short of its width on one line.
void FlexGrid::widenColToHeadings(int col)
{
    checkCol(col);
    if (colWidth(col) == 0)
        return;
    for (int r = 0; r < fixedRows(); ++r) {
        const QModelIndex index = model_->index(r, col);
        const QString text = index.data().toString();
        if (text.isEmpty() || rowHeight(r) == 0)
            continue;
        // On one line the heading needs its width, the margins and the grid
        // line: no wider than that.
        const QFontMetrics metrics(FlexGridDelegate::cellFont(font(), index));
        const int oneLine = toTwips(metrics.horizontalAdvance(text) + 5);
        // Goes up a pixel at a time because the fit depends on where the words break. Each step
        // has to reach the view, since shownText measures the cell as the view has it; the width
        // on one line ends the loop.
        while (colWidth(col) < oneLine && shownText(r, col).cut)
            setColWidth(col, colWidth(col) + TwipsPerPixel);
    }
}

int FlexGrid::rowHeight(int row) const
{
    checkRow(row);
    return model_->row(row).height;
}

void FlexGrid::setRowHeight(int row, int twipsHeight)
{
    checkRow(row);
    // As with columns, a negative height brings back the default and 0 hides the row.
    model_->row(row).height = twipsHeight < 0 ? FlexGridModel::DefaultRowHeight : twipsHeight;
    applyRowHeight(row);
    if (row < fixedRows())
        header_->heightChanged();
}

FlexAlign FlexGrid::colAlignment(int col) const
{
    checkCol(col);
    return model_->column(col).alignment;
}

void FlexGrid::setColAlignment(int col, FlexAlign align)
{
    checkCol(col);
    model_->column(col).alignment = align;
    // The alignment was written straight into the model's column, so the view is told by hand.
    // Without rows there is no valid index to name. Cells with an alignment of their own keep it.
    if (rows() > 0)
        emit model_->dataChanged(model_->index(0, col), model_->index(rows() - 1, col));
    header_->viewport()->update();
}

int FlexGrid::fixedRowsHeight() const
{
    // Each row is turned into pixels before adding, as in painting. Converting the sum of the
    // twips could round to another height and leave a gap or cut off the last heading.
    int height = 0;
    for (int r = 0; r < fixedRows() && r < rows(); ++r)
        height += twips(model_->row(r).height);
    return height;
}

// The view is touched only where it differs, which matters when applyLayout goes through a long
// grid. Fixed rows are hidden because the header paints them.
void FlexGrid::applyRowHeight(int row)
{
    const int height = model_->row(row).height;
    const bool hidden = row < fixedRows() || height == 0;
    if (view_->isRowHidden(row) != hidden)
        view_->setRowHidden(row, hidden);
    if (height > 0 && view_->rowHeight(row) != twips(height))
        view_->setRowHeight(row, twips(height));
}

// Brings the view into line after a change of shape. The header is measured once the rows are set,
// and the current cell is pulled inside the grid before showSelection makes indexes from it.
void FlexGrid::applyLayout()
{
    for (int c = 0; c < cols(); ++c)
        setColWidth(c, model_->column(c).width);
    for (int r = 0; r < rows(); ++r)
        applyRowHeight(r);
    header_->setVisible(fixedRows() > 0);
    header_->heightChanged();
    // Held at 0 for an empty grid, so the current cell never becomes negative.
    const int lastRow = qMax(0, rows() - 1), lastCol = qMax(0, cols() - 1);
    row_ = qMin(row_, lastRow);
    rowSel_ = qMin(rowSel_, lastRow);
    col_ = qMin(col_, lastCol);
    colSel_ = qMin(colSel_, lastCol);
    applyMerges();
    showSelection();
}

// ---- cell formats -----------------------------------------------------------

QList<QPoint> FlexGrid::targets() const
{
    // A point holds the column as x and the row as y. In the single style the current cell is the
    // only target, even with a range selected.
    if (fillStyle_ == FlexFillStyle::Single)
        return {QPoint(col_, row_)};
    QList<QPoint> cells;
    for (int r = qMin(row_, rowSel_); r <= qMax(row_, rowSel_); ++r)
        for (int c = qMin(col_, colSel_); c <= qMax(col_, colSel_); ++c)
            cells << QPoint(c, r);
    return cells;
}

// Common path for writes to the current cell or the selection: the headings are repainted once if
// a target was fixed, and the merges are worked out once, after the last cell.
template <typename Change>
void FlexGrid::changeTargets(Change&& how)
{
    checkCell(row_, col_);
    bool headings = false;
    for (const QPoint& at : targets()) {
        how(at.y(), at.x());
        headings = headings || at.y() < fixedRows();
    }
    if (headings)
        header_->viewport()->update();
    applyMerges();
}

// Lets each format setter below give just its one change, with the choice of cells, the repainting
// and the merges left to changeTargets.
template <typename Change>
void FlexGrid::formatTargets(Change&& how)
{
    changeTargets([&](int row, int col) { model_->changeFormat(row, col, how); });
}

// These getters read the current cell alone, whatever the fill style, although the matching
// setters may write the whole selection.
QColor FlexGrid::cellBackColor() const { checkCell(row_, col_); return model_->backColor(row_, col_); }
QColor FlexGrid::cellForeColor() const { checkCell(row_, col_); return model_->format(row_, col_).fore; }
bool FlexGrid::cellFontBold() const { checkCell(row_, col_); return model_->format(row_, col_).bold; }
bool FlexGrid::cellFontStrikeThrough() const { checkCell(row_, col_); return model_->format(row_, col_).strikeThrough; }
QPixmap FlexGrid::cellPicture() const { checkCell(row_, col_); return model_->format(row_, col_).picture; }

// Returns a reference into the model's format, without a copy; take a copy before changing the
// grid.
const QPixmap& FlexGrid::pictureAt(int row, int col) const
{
    checkCell(row, col);
    return model_->format(row, col).picture;
}

FlexAlign FlexGrid::cellAlignment() const
{
    checkCell(row_, col_);
    // A cell without an alignment of its own follows its column, so a later setColAlignment
    // changes the answer.
    return model_->format(row_, col_).alignment.value_or(model_->column(col_).alignment);
}

FlexAlign FlexGrid::cellPictureAlignment() const
{
    checkCell(row_, col_);
    return model_->format(row_, col_).pictureAlignment;
}

void FlexGrid::setRowBackColor(int row, const QColor& colour)
{
    checkRow(row);
    model_->setRowBackColor(row, colour);
    if (row < fixedRows())
        header_->viewport()->update();
}

void FlexGrid::setRowBackColors(int first, const QColor& odd, const QColor& even)
{
    // Only a negative start is refused; unlike setRowBackColor, a start past the last row is let
    // through to the model.
    if (first < 0)
        badIndex();
    model_->setRowBackColors(first, odd, even);
    if (first < fixedRows())
        header_->viewport()->update();
}

void FlexGrid::setCellBackColor(const QColor& colour)
{
    formatTargets([&](FlexFormat& format) { format.back = colour; });
}

void FlexGrid::setCellForeColor(const QColor& colour)
{
    formatTargets([&](FlexFormat& format) { format.fore = colour; });
}

void FlexGrid::setCellFontBold(bool bold)
{
    formatTargets([&](FlexFormat& format) { format.bold = bold; });
}

void FlexGrid::setCellFontStrikeThrough(bool strike)
{
    formatTargets([&](FlexFormat& format) { format.strikeThrough = strike; });
}

void FlexGrid::setCellAlignment(FlexAlign align)
{
    formatTargets([&](FlexFormat& format) { format.alignment = align; });
}

void FlexGrid::setCellPicture(const QPixmap& picture)
{
    formatTargets([&](FlexFormat& format) { format.picture = picture; });
}

void FlexGrid::setCellPictureAlignment(FlexAlign align)
{
    formatTargets([&](FlexFormat& format) { format.pictureAlignment = align; });
}

// ---- merging and sorting ----------------------------------------------------

void FlexGrid::setMergeCells(FlexMerge merge)
{
    merge_ = merge;
    applyMerges();
}

bool FlexGrid::mergeRow(int row) const
{
    checkRow(row);
    return model_->row(row).merge;
}

void FlexGrid::setMergeRow(int row, bool merge)
{
    checkRow(row);
    model_->row(row).merge = merge;
    applyMerges();
}

bool FlexGrid::mergeCol(int col) const
{
    checkCol(col);
    return model_->column(col).merge;
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    checkCol(col);
    model_->column(col).merge = merge;
    applyMerges();
}

void FlexGrid::applyMerges()
{
    // Merges are worked out again when drawing is switched back on, so that a
    // grid filled row by row with drawing off does the work once.
    if (!redraw_)
        return;
    // Old spans go first, since setSpan only adds to those already there. The areas have columns
    // as x and width and rows as y and height, the reverse of setSpan's order.
    view_->clearSpans();
    for (const QRect& area : model_->mergedAreas(merge_))
        view_->setSpan(area.y(), area.x(), area.height(), area.width());
}

// Sorts by the columns between col_ and colSel_, in either order. The current cell is checked
// first because an empty grid has no column to sort by.
void FlexGrid::sort(FlexSort how)
{
    checkCell(row_, col_);
    rowsReordered(model_->sortRows(qMin(col_, colSel_), qMax(col_, colSel_), how));
}

// The list must name each data row once: with 4 rows, 1 of them fixed, 3, 1, 2 is accepted and 1,
// 1, 2 is refused. The right length, numbers in range and no repeats together prove it, all before
// the model changes.
void FlexGrid::orderRows(const std::vector<int>& order)
{
    const int fixed = fixedRows();
    const int count = rows();
    if (int(order.size()) != count - fixed)
        badIndex();
    std::vector<std::uint8_t> named(order.size(), 0);
    for (const int row : order) {
        if (row < fixed || row >= count || named[std::size_t(row - fixed)])
            badIndex();
        named[std::size_t(row - fixed)] = 1;
    }
    rowsReordered(model_->orderRows(order));
}

// where is indexed by a row's old number and gives its new one.
void FlexGrid::rowsReordered(const std::vector<int>& where)
{
    // Heights and hidden rows go with their rows: the view is told of the
    // places whose row, now or before, has a height of its own.
    const auto own = [&](int row) { return model_->row(row).height != FlexGridModel::DefaultRowHeight; };
    // If a tall row moves from 2 to 5, where[2] is 5: place 2 is set again because its former row
    // is tall, and place 5 because its present one is.
    for (int r = fixedRows(), count = rows(); r < count; ++r)
        if (own(r) || own(where[std::size_t(r)]))
            applyRowHeight(r);
    applyMerges();
    // The current cell and the selection stay on their rows.
    const auto follow = [&](int row) { return row >= 0 && row < int(where.size()) ? where[std::size_t(row)] : row; };
    // The numbers change with the rows, so rowColChange goes out even though the current cell
    // still shows the same row.
    moveTo(follow(row_), col_, follow(rowSel_), colSel_);
}

// ---- behaviour and colours --------------------------------------------------

void FlexGrid::setSelectionMode(FlexSelectionMode mode)
{
    // The view's behaviour shapes what the user selects from now on; showSelection gives the
    // present selection the same shape.
    selectionMode_ = mode;
    view_->setSelectionBehavior(mode == FlexSelectionMode::ByRow      ? QAbstractItemView::SelectRows
                                : mode == FlexSelectionMode::ByColumn ? QAbstractItemView::SelectColumns
                                                                      : QAbstractItemView::SelectItems);
    showSelection();
}

void FlexGrid::setHighLight(FlexHighLight highLight)
{
    highLight_ = highLight;
    view_->viewport()->update();
}

// Asked at each painting, so nothing has to be stored when the focus changes. Any other setting
// leaves the selection unlit.
bool FlexGrid::highlighted() const
{
    return highLight_ == FlexHighLight::Always || (highLight_ == FlexHighLight::WithFocus && view_->hasFocus());
}

void FlexGrid::setFocusRect(bool shown)
{
    focusRect_ = shown;
    view_->viewport()->update();
}

void FlexGrid::setRedraw(bool redraw)
{
    // Set before the rest because applyMerges does nothing while it is false. Calls are not
    // counted: one setRedraw(true) ends several setRedraw(false).
    redraw_ = redraw;
    view_->setUpdatesEnabled(redraw);
    model_->setQuiet(!redraw);
    if (redraw) {
        // The view gets only the last position, however many moves were made with drawing off.
        if (selectionPending_) {
            selectionPending_ = false;
            showSelection();
        }
        applyMerges();
        view_->viewport()->update();
        header_->viewport()->update();
    }
}

void FlexGrid::setColours(const FlexColours& colours)
{
    colours_ = colours;
    view_->viewport()->update();
    header_->viewport()->update();
}

QColor FlexGrid::backColorBkg() const
{
    return view_->palette().color(QPalette::Base);
}

void FlexGrid::setBackColorBkg(const QColor& colour)
{
    // Cells fill their own background in paintCell, so this colour shows where there are none. The
    // palette is copied and set back to keep its other colours.
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Base, colour);
    view_->setPalette(palette);
}

// ---- events -----------------------------------------------------------------

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    // True keeps the event from the watched widget, false lets the widget handle it as well.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return mouseEvent(watched, event);
    case QEvent::KeyPress:
        return watched == view_ && keyEvent(event);
    case QEvent::ToolTip:
        return (watched == view_->viewport() || watched == header_->viewport()) && toolTipEvent(watched, event);
    // A menu opened over the grid leaves it the focus: no focus event then.
    case QEvent::FocusIn:
        if (watched == view_ && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            emit gotFocus();
        return false;
    case QEvent::FocusOut:
        if (watched == view_ && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            emit lostFocus();
        return false;
    default:
        return false;
    }
}

bool FlexGrid::mouseEvent(QObject* watched, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* source = static_cast<QWidget*>(watched);
    // Positions come relative to the viewport that got the event. Signals carry them relative to
    // the grid, while the cell lookups below need them unmapped.
    const QPoint inGrid = source->mapTo(this, mouse->position().toPoint());
    // The mouse over no cell (past the last row or column, an empty grid)
    // is on no row and no column: the cell of an earlier click is not
    // clicked again, a heading above all.
    if (watched == header_->viewport()) {
        mouseCol_ = header_->logicalIndexAt(mouse->position().toPoint());
        mouseRow_ = mouseCol_ < 0 ? -1 : headingRowAt(mouse->position().toPoint().y());
    } else {
        const QModelIndex under = view_->indexAt(mouse->position().toPoint());
        mouseRow_ = under.isValid() ? under.row() : -1;
        mouseCol_ = under.isValid() ? under.column() : -1;
    }
    // mouseRow_ and mouseCol_ are set by now, before any signal goes out, so a handler finds the
    // cell of this event.
    const int button = buttonOf(mouse->button());
    const int shift = shiftOf(mouse->modifiers());
    const int x = toTwips(inGrid.x()), y = toTwips(inGrid.y());
    const bool onCells = watched == view_->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A stretch left from an earlier press ends here. It starts again only after the new cell
        // is set, or the selection would reach from the old cell to the new one.
        if (onCells && mouse->button() == Qt::LeftButton)
            extending_ = false;
        emit mouseDown(button, shift, x, y);
        // The cell is looked up again because a mouseDown handler may have changed or scrolled the
        // grid. With Shift held the current cell is left alone, and the view's own handling of the
        // press stretches the selection.
        if (onCells && mouse->button() == Qt::LeftButton) {
            // The press sets the current cell; the view then follows the drag.
            const QModelIndex under = view_->indexAt(mouse->position().toPoint());
            if (under.isValid() && !(mouse->modifiers() & Qt::ShiftModifier))
                moveTo(under.row(), under.column(), under.row(), under.column());
            extending_ = true;
            view_->setFocus(Qt::MouseFocusReason);
            return false;
        }
        // Only the left button moves the current cell, as in the old grid.
        return true;
    case QEvent::MouseButtonRelease:
        extending_ = false;
        // mouseUp comes before click, and click goes out for the left button even over no cell,
        // with mouseRow_ then at -1.
        emit mouseUp(button, shift, x, y);
        if (mouse->button() == Qt::LeftButton)
            emit click();
        // The view gets a release only for the kind of press it was given: the left button over
        // the cells.
        return !onCells || mouse->button() != Qt::LeftButton;
    // Double clicks end up here. Qt sends one in place of the second press, so the left button
    // gives mouseDown, mouseUp, click, dblClick, mouseUp, click.
    default:
        emit dblClick();
        return !onCells;
    }
}

bool FlexGrid::keyEvent(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    // Stays 0 for keys without a character, such as the arrows, and no keyPress is sent for them.
    int keyAscii = 0;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: keyAscii = 13; break;
    case Qt::Key_Escape: keyAscii = 27; break;
    case Qt::Key_Backspace: keyAscii = 8; break;
    default:
        // Only printable characters pass, so the control characters that Control combinations
        // produce are left out; the four keys above need their own cases for the same reason.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            keyAscii = key->text().at(0).unicode();
    }
    if (keyAscii != 0)
        emit keyPress(keyAscii);
    // The view still gets the key after keyPress has gone out; arrow keys move its current cell
    // and come back through userMovedTo.
    return false;
}

} // namespace widgets
