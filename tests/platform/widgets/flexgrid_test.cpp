#include "support/errorexpect.h"
#include "platform/widgets/figuretext.h"
#include "platform/widgets/flexgrid.h"

#include <QItemSelectionModel>
#include <QTableView>
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QPainter>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QVBoxLayout>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <gtest/gtest.h>

#include <functional>

using namespace widgets;

namespace {

// A list window's grid: one heading row and a few data rows.
class Grid : public testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(600, 300);
        grid.setRows(1);
        grid.setCols(3);
        grid.setTextMatrix(0, 0, QStringLiteral("Codice"));
        grid.setTextMatrix(0, 1, QStringLiteral("Descrizione"));
        grid.setTextMatrix(0, 2, QStringLiteral("Prezzo"));
        grid.addItem(QStringLiteral("A1\tPenna\t1,50"));
        grid.addItem(QStringLiteral("B2\tQuaderno\t12,00"));
        grid.addItem(QStringLiteral("C3\tGomma\t0,80"));
    }

    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = grid.fixedRows(); r < grid.rows(); ++r)
            texts << grid.textMatrix(r, col);
        return texts;
    }

    FlexGrid grid;
};

} // namespace

TEST_F(Grid, AddItemSplitsTabsIntoCellsAndInsertsAtAnIndex)
{
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.textMatrix(2, 1), QStringLiteral("Quaderno"));

    grid.addItem(QStringLiteral("Z9\tRighello\t3,00\tin più"), 1);
    EXPECT_EQ(column(0), (QStringList{"Z9", "A1", "B2", "C3"}));
    EXPECT_EQ(grid.textMatrix(1, 2), QStringLiteral("3,00"));

    grid.addItem(QStringLiteral("solo codice"));
    EXPECT_EQ(grid.textMatrix(5, 0), QStringLiteral("solo codice"));
    EXPECT_EQ(grid.textMatrix(5, 1), QString());
}

TEST_F(Grid, TextArrayAndTextMatrixAddressTheSameCell)
{
    grid.setTextArray(2 * grid.cols() + 1, QStringLiteral("Quaderno a righe"));
    EXPECT_EQ(grid.textMatrix(2, 1), QStringLiteral("Quaderno a righe"));
    EXPECT_EQ(grid.textArray(3 * grid.cols()), QStringLiteral("C3"));
}

TEST_F(Grid, BadIndexesRaiseTheOldErrors)
{
    EXPECT_EQ(errorNumberOf([&] { grid.textMatrix(4, 0); }), 381);
    EXPECT_EQ(errorNumberOf([&] { grid.setTextMatrix(0, 3, QString()); }), 381);
    EXPECT_EQ(errorNumberOf([&] { grid.setRow(4); }), 30009);
    EXPECT_EQ(errorNumberOf([&] { grid.setCol(-1); }), 30010);
}

TEST_F(Grid, RemovingRowsStopsAtTheLastDataRow)
{
    // How a list empties itself before reloading: remove down to one data
    // row, then clear the cells.
    for (int r = grid.rows() - 2; r >= 1; --r)
        grid.removeItem(r);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.textMatrix(1, 0), QStringLiteral("C3"));
    EXPECT_EQ(errorNumberOf([&] { grid.removeItem(1); }), 30015);

    grid.setRow(1);
    grid.setCellBackColor(Qt::red);
    grid.clear();
    EXPECT_EQ(grid.textMatrix(1, 0), QString());
    EXPECT_EQ(grid.textMatrix(0, 0), QString());
    EXPECT_FALSE(grid.cellBackColor().isValid());
    EXPECT_EQ(grid.rows(), 2);
}

TEST_F(Grid, RowsRemovedAtOnceLeaveWhatRemovingThemOneByOneLeaves)
{
    grid.setRow(2);
    grid.removeItems(1, 2);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.textMatrix(1, 0), QStringLiteral("C3"));
    EXPECT_EQ(grid.row(), 1) << "the current row stays inside the grid";
    EXPECT_EQ(errorNumberOf([&] { grid.removeItems(1, 1); }), 30015);
    EXPECT_EQ(errorNumberOf([&] { grid.removeItems(0, 1); }), 381);
    EXPECT_EQ(errorNumberOf([&] { grid.removeItems(1, 2); }), 381);
}

TEST_F(Grid, RemoveItemKeepsTheCurrentRowInsideTheGrid)
{
    grid.setRow(3);
    grid.removeItem(3);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.text(), QStringLiteral("B2"));
}

TEST_F(Grid, RowsAddedAtOnceWithDrawingOffComeInOrderAndTheSelectionFollowsWhenDrawingReturns)
{
    grid.setSelectionMode(widgets::FlexSelectionMode::ByRow);
    grid.setRedraw(false);
    grid.addItems({QStringLiteral("D4\tMatita\t0,50"), QStringLiteral("E5\tRighello\t2,00")});
    grid.addItems({QStringLiteral("A0\tPrima\t0,10")}, 1);
    grid.setRow(4);
    grid.setRedraw(true);
    QStringList codes;
    for (int r = 1; r < grid.rows(); ++r)
        codes << grid.textMatrix(r, 0);
    EXPECT_EQ(codes, QStringList({"A0", "A1", "B2", "C3", "D4", "E5"}));
    const QModelIndexList selected = grid.view()->selectionModel()->selectedIndexes();
    ASSERT_FALSE(selected.isEmpty());
    for (const QModelIndex& index : selected)
        EXPECT_EQ(index.row(), 4);
}

// Rows given cell by cell land as the same rows given as TAB-separated texts
// would, except that a cell's text is taken whole, TABs included.
TEST_F(Grid, RowsGivenCellByCellComeInOrderWithEachTextInItsCell)
{
    grid.addRows({{QStringLiteral("D4"), QStringLiteral("Matita\tnera"), QStringLiteral("0,50")},
                  {QStringLiteral("E5")},
                  {QStringLiteral("F6"), QStringLiteral("Gomma"), QStringLiteral("0,20"), QStringLiteral("oltre")}});
    grid.addRows({{QStringLiteral("A0"), QStringLiteral("Prima"), QStringLiteral("0,10")}}, 1);
    grid.addRows({});
    QStringList cells;
    for (int r = 1; r < grid.rows(); ++r)
        cells << QStringList{grid.textMatrix(r, 0), grid.textMatrix(r, 1), grid.textMatrix(r, 2)}.join(QLatin1Char('|'));
    EXPECT_EQ(cells, QStringList({"A0|Prima|0,10", "A1|Penna|1,50", "B2|Quaderno|12,00", "C3|Gomma|0,80",
                                  "D4|Matita\tnera|0,50", "E5||", "F6|Gomma|0,20"}));
    EXPECT_EQ(grid.cols(), 3) << "a cell past the last column is dropped";
    EXPECT_EQ(errorNumberOf([&] { grid.addRows({{QStringLiteral("X")}}, grid.rows() + 1); }), 381);
}

// Rows built cell by cell into one text each: every cell keeps its own
// text, empty ones and line breaks included, whatever the number of
// columns the rows were built for against the grid's three.
TEST_F(Grid, RowsBuiltAsOneTextEachKeepEveryCellApart)
{
    struct Case {
        int columns;
        QList<QStringList> rows;
        QStringList expected;   // the grid's three cells joined by '|'
    };
    const Case cases[] = {
        {3, {{"D4", "", "0,50"}, {"", "Riga\nseconda", ""}}, {"D4||0,50", "|Riga\nseconda|"}},
        {5, {{"E5", "Gomma", "0,20", "oltre", "ancora"}}, {"E5|Gomma|0,20"}},
        {2, {{"F6", "Lapis", "escluso"}, {}}, {"F6|Lapis|", "||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        grid.setRows(1);
        FlexRows rows(c.columns);
        rows.addCell(u"prima di ogni riga");
        for (const QStringList& cells : c.rows) {
            rows.addRow();
            for (const QString& text : cells)
                rows.addCell(text);
        }
        grid.addRows(std::move(rows));
        QStringList shown;
        for (int r = 1; r < grid.rows(); ++r)
            shown << QStringList{grid.textMatrix(r, 0), grid.textMatrix(r, 1), grid.textMatrix(r, 2)}.join(QLatin1Char('|'));
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(Grid, CodeMovesWithDrawingOffFormatTheirCellsAndTheViewCatchesUpWhenDrawingReturns)
{
    const QColor colours[] = {Qt::red, Qt::darkGreen, Qt::blue};
    QSignalSpy moves(&grid, &FlexGrid::rowColChange);
    grid.setRedraw(false);
    for (int r = 1; r <= 3; ++r) {
        grid.setRow(r);
        grid.setCol(2);
        grid.setCellForeColor(colours[r - 1]);
    }
    grid.setRow(2);
    grid.setCol(1);
    EXPECT_EQ(moves.count(), 6) << "moves are told while drawing is off";
    grid.setRedraw(true);
    const QModelIndex current = grid.view()->selectionModel()->currentIndex();
    EXPECT_EQ(current.row(), 2);
    EXPECT_EQ(current.column(), 1);
    EXPECT_EQ(grid.text(), QStringLiteral("Quaderno"));
    for (int r = 1; r <= 3; ++r) {
        grid.setRow(r);
        grid.setCol(2);
        EXPECT_EQ(grid.cellForeColor(), colours[r - 1]) << r;
    }
}

// The views learn of cells changed with drawing off when it comes back on,
// in one change that covers them, not one per cell.
TEST_F(Grid, CellsChangedWithDrawingOffAreToldToTheViewsOnceWhenDrawingReturns)
{
    QSignalSpy told(grid.view()->model(), &QAbstractItemModel::dataChanged);
    grid.setRedraw(false);
    grid.setTextMatrix(3, 2, QStringLiteral("0,90"));
    grid.setRow(1);
    grid.setCol(0);
    grid.setCellForeColor(Qt::red);
    EXPECT_EQ(told.count(), 0);
    grid.setRedraw(true);
    ASSERT_EQ(told.count(), 1);
    const QModelIndex first = told[0][0].toModelIndex(), last = told[0][1].toModelIndex();
    for (const QPoint cell : {QPoint(2, 3), QPoint(0, 1)}) {
        EXPECT_TRUE(first.row() <= cell.y() && cell.y() <= last.row() && first.column() <= cell.x()
                    && cell.x() <= last.column());
    }
    EXPECT_EQ(grid.view()->model()->data(grid.view()->model()->index(3, 2)).toString(), QStringLiteral("0,90"));
    grid.setTextMatrix(2, 2, QStringLiteral("11,00"));
    EXPECT_EQ(told.count(), 2) << "with drawing on, each change is told at once";
}

TEST_F(Grid, ARowsColourGoesToEveryCellWithoutMovingTheCurrentCell)
{
    grid.setRow(1);
    grid.setCol(1);
    grid.setRowBackColor(2, Qt::yellow);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 1);
    for (int c = 0; c < grid.cols(); ++c) {
        grid.setRow(2);
        grid.setCol(c);
        EXPECT_EQ(grid.cellBackColor(), QColor(Qt::yellow)) << c;
    }
    grid.setRow(1);
    EXPECT_FALSE(grid.cellBackColor().isValid());
}

// A cell's own colour lies over its row's, also the grid's colour given back
// to one cell; a row's colour given again covers every cell of the row, and
// clearing the grid takes every colour away.
TEST_F(Grid, CellColoursLieOverTheirRowsAndARowsColourCoversThemAgain)
{
    const QColor yellow(Qt::yellow), red(Qt::red), blue(Qt::blue), none;
    const auto backs = [&](int row) {
        QList<QColor> colours;
        for (int c = 0; c < grid.cols(); ++c)
            colours << grid.view()->model()->index(row, c).data(Qt::BackgroundRole).value<QColor>();
        return colours;
    };
    grid.setRowBackColor(1, yellow);
    grid.setRow(1);
    grid.setCol(1);
    grid.setCellBackColor(red);
    grid.setCol(2);
    grid.setCellBackColor(QColor());
    EXPECT_EQ(backs(1), (QList<QColor>{yellow, red, none}));
    EXPECT_FALSE(grid.cellBackColor().isValid());
    EXPECT_EQ(backs(2), (QList<QColor>{none, none, none}));

    grid.setRowBackColor(1, blue);
    EXPECT_EQ(backs(1), (QList<QColor>{blue, blue, blue}));
    EXPECT_EQ(grid.cellBackColor(), blue);

    grid.clear();
    EXPECT_EQ(backs(1), (QList<QColor>{none, none, none}));
    EXPECT_EQ(grid.textMatrix(1, 0), QString());
}

// Columns added or taken away leave every other cell with its text and
// format; a column taken away and added again comes back empty.
TEST_F(Grid, ColumnsAddedOrTakenAwayKeepTheOtherCells)
{
    grid.setRow(2);
    grid.setCol(1);
    grid.setCellFontBold(true);
    grid.setCols(5);
    EXPECT_EQ(column(2), (QStringList{"1,50", "12,00", "0,80"}));
    EXPECT_EQ(column(4), (QStringList{"", "", ""}));
    grid.setTextMatrix(3, 4, QStringLiteral("nuova"));

    grid.setCols(2);
    EXPECT_EQ(column(0), (QStringList{"A1", "B2", "C3"}));
    EXPECT_EQ(column(1), (QStringList{"Penna", "Quaderno", "Gomma"}));
    EXPECT_EQ(grid.textMatrix(0, 1), QStringLiteral("Descrizione"));
    EXPECT_EQ(errorNumberOf([&] { grid.textMatrix(1, 2); }), 381);
    grid.setRow(2);
    grid.setCol(1);
    EXPECT_TRUE(grid.cellFontBold());
    grid.setCol(0);
    EXPECT_FALSE(grid.cellFontBold());

    grid.setCols(5);
    EXPECT_EQ(column(2), (QStringList{"", "", ""}));
    EXPECT_EQ(column(4), (QStringList{"", "", ""}));
    grid.setRows(6);
    EXPECT_EQ(column(0), (QStringList{"A1", "B2", "C3", "", ""}));
}

// A long run of edits of every kind (rows added as row texts or cell by
// cell, anywhere; texts made longer, shorter, empty; rows removed; columns
// added and taken away) leaves every cell with the text a plain table of
// texts, edited alike, has.
TEST(FlexGridTexts, EditsLeaveTheTextsAPlainTableHas)
{
    FlexGrid grid;
    grid.setRows(1);
    grid.setCols(3);
    std::vector<QStringList> table{QStringList(3)};
    const auto fit = [](QStringList cells, int cols) {
        cells = cells.mid(0, cols);
        while (cells.size() < cols)
            cells << QString();
        return cells;
    };
    const QStringList words{"", "a", "Perché", "dodici lettere", "x\ty", "0,80", "€ 1.234,56 più tasse"};
    unsigned seed = 12345;
    const auto next = [&](unsigned below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int step = 0; step < 600; ++step) {
        const int rows = grid.rows(), cols = grid.cols();
        QStringList cells;
        for (unsigned k = next(6); k > 0; --k)
            cells << QString(words[next(unsigned(words.size()))]).remove(QLatin1Char('\t'));
        switch (next(10)) {
        case 0:
        case 1: {
            const int at = 1 + int(next(unsigned(rows)));
            grid.addItem(cells.join(QLatin1Char('\t')), at);
            table.insert(table.begin() + at, fit(cells, cols));
            break;
        }
        case 2: {
            const int at = 1 + int(next(unsigned(rows)));
            grid.addRows({cells}, at);
            table.insert(table.begin() + at, fit(cells, cols));
            break;
        }
        case 3:
            if (rows > 3) {
                const int at = 1 + int(next(unsigned(rows - 1)));
                grid.removeItem(at);
                table.erase(table.begin() + at);
            }
            break;
        case 4:
            if (next(5) == 0) {
                const int now = 1 + int(next(5));
                grid.setCols(now);
                for (QStringList& row : table)
                    row = fit(row, now);
            }
            break;
        default: {
            const int r = int(next(unsigned(rows))), c = int(next(unsigned(cols)));
            const QString text = words[next(unsigned(words.size()))];
            grid.setTextMatrix(r, c, text);
            table[std::size_t(r)][c] = text;
            break;
        }
        }
        ASSERT_EQ(grid.rows(), int(table.size())) << "step " << step;
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < grid.cols(); ++c)
                ASSERT_EQ(grid.textMatrix(r, c), table[std::size_t(r)][c]) << "step " << step << " cell " << r << "," << c;
    }
}

// Rows put in an order worked out elsewhere move whole: their pictures,
// colours and heights with their texts; the heading row stays.
TEST_F(Grid, RowsPutInAGivenOrderMoveWithEverythingTheyCarry)
{
    QPixmap red(8, 8);
    red.fill(Qt::red);
    grid.setRow(3);
    grid.setCol(2);
    grid.setCellPicture(red);
    grid.setRowBackColor(1, Qt::yellow);
    grid.setRowHeight(2, 0);
    grid.orderRows({3, 1, 2});
    EXPECT_EQ(column(0), (QStringList{"C3", "A1", "B2"}));
    EXPECT_EQ(grid.textMatrix(0, 1), QStringLiteral("Descrizione"));
    grid.setRow(1);
    EXPECT_EQ(grid.cellPicture().toImage(), red.toImage());
    grid.setRow(2);
    grid.setCol(0);
    EXPECT_EQ(grid.cellBackColor(), QColor(Qt::yellow));
    EXPECT_TRUE(grid.view()->isRowHidden(3));
    EXPECT_FALSE(grid.view()->isRowHidden(2));

    for (const std::vector<int>& wrong : std::vector<std::vector<int>>{{1, 2}, {1, 2, 2}, {0, 1, 2}, {1, 2, 4}}) {
        EXPECT_EQ(errorNumberOf([&] { grid.orderRows(wrong); }), 381);
        EXPECT_EQ(column(0), (QStringList{"C3", "A1", "B2"}));
    }
}

// A reorder, by a sort or by an order worked out elsewhere, on rows that
// carry what breaks a careless one: the current row with a selection, a row
// with a picture and a colour of one cell's own, a hidden row, a tall row,
// equal keys; then a row striped and a row added after it.
TEST(GridReorder, EveryRowKeepsWhatItCarriesAndTheCurrentRowFollowsIt)
{
    QPixmap red(8, 8);
    red.fill(Qt::red);
    const struct {
        const char* what;
        std::function<void(FlexGrid&)> reorder;
        QStringList shown;   // column 0 afterwards
    } cases[] = {
        // Keys 2, 1, 2, 1, 3: the rows with equal keys keep their order.
        {"sort", [](FlexGrid& g) { g.sort(FlexSort::GenericAscending); },
         {"B", "D", "A", "C", "E"}},
        {"sort descending", [](FlexGrid& g) { g.sort(FlexSort::NumericDescending); },
         {"E", "A", "C", "B", "D"}},
        {"given order", [](FlexGrid& g) { g.orderRows({5, 3, 1, 4, 2}); }, {"E", "C", "A", "D", "B"}},
        {"same order", [](FlexGrid& g) { g.orderRows({1, 2, 3, 4, 5}); }, {"A", "B", "C", "D", "E"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FlexGrid grid;
        grid.resize(400, 300);
        grid.setRows(1);
        grid.setCols(3);
        grid.addItems({"A\t2\tx", "B\t1\ty", "C\t2\tz", "D\t1\tw", "E\t3\tv"});
        grid.setRow(1);
        grid.setCol(2);
        grid.setCellPicture(red);
        grid.setCol(0);
        grid.setCellBackColor(Qt::blue);
        grid.setRowHeight(3, 0);
        grid.setRowHeight(4, 600);
        // The current cell on D in column 1 (the key of the sorts), the
        // selection from D down to E.
        grid.setRow(4);
        grid.setCol(1);
        grid.setRowSel(5);
        c.reorder(grid);

        QStringList shown;
        for (int r = 1; r < grid.rows(); ++r)
            shown << grid.textMatrix(r, 0);
        ASSERT_EQ(shown, c.shown);
        const int a = int(c.shown.indexOf("A")) + 1, cRow = int(c.shown.indexOf("C")) + 1;
        const int d = int(c.shown.indexOf("D")) + 1, e = int(c.shown.indexOf("E")) + 1;
        EXPECT_EQ(grid.row(), d);
        EXPECT_EQ(grid.rowSel(), e);
        EXPECT_EQ(grid.view()->selectionModel()->currentIndex().row(), d);
        for (int r = 1; r < grid.rows(); ++r) {
            EXPECT_EQ(grid.pictureAt(r, 2).isNull(), r != a) << r;
            EXPECT_EQ(grid.view()->isRowHidden(r), r == cRow) << r;
            if (r != cRow) {
                EXPECT_EQ(grid.view()->rowHeight(r), r == d ? twips(600) : twips(240)) << r;
            }
        }
        EXPECT_EQ(grid.pictureAt(a, 2).toImage(), red.toImage());
        grid.setRow(a);
        grid.setCol(0);
        EXPECT_EQ(grid.cellBackColor(), QColor(Qt::blue));
        // Striped with the colour the row has: the cell's own colour goes.
        grid.setRowBackColor(a, QColor());
        EXPECT_FALSE(grid.cellBackColor().isValid());

        grid.addItem("F\t0\tu");
        EXPECT_EQ(grid.textMatrix(6, 0), QStringLiteral("F"));
        EXPECT_EQ(grid.textMatrix(6, 2), QStringLiteral("u"));
        EXPECT_TRUE(grid.pictureAt(6, 2).isNull());
        EXPECT_FALSE(grid.view()->isRowHidden(6));
        EXPECT_EQ(grid.view()->rowHeight(6), twips(240));
        EXPECT_EQ(grid.textMatrix(a, 1), QStringLiteral("2"));
    }
}

TEST_F(Grid, RemovingTheCurrentRowLeavesTheNextOneCurrentInItsPlace)
{
    // The first data row too: the grid's current row never falls back onto
    // the fixed row.
    grid.setRow(1);
    const QString next = grid.textMatrix(2, 0);
    grid.removeItem(1);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.text(), next);
}

TEST_F(Grid, ZeroWidthOrHeightHidesAndTheSizeComesBack)
{
    grid.setColWidth(1, 0);
    grid.setRowHeight(2, 0);
    EXPECT_TRUE(grid.view()->isColumnHidden(1));
    EXPECT_TRUE(grid.view()->isRowHidden(2));
    EXPECT_FALSE(grid.colIsVisible(1));

    grid.setColWidth(1, 1500);
    grid.setRowHeight(2, 480);
    EXPECT_FALSE(grid.view()->isColumnHidden(1));
    EXPECT_EQ(grid.view()->columnWidth(1), 100);
    EXPECT_EQ(grid.view()->rowHeight(2), 32);
    EXPECT_EQ(grid.rowHeight(2), 480);
}

TEST_F(Grid, CodeMovesRaiseRowColChangeOnlyWhenTheCellMoves)
{
    QSignalSpy moved(&grid, &FlexGrid::rowColChange);
    QSignalSpy selected(&grid, &FlexGrid::selChange);
    grid.setRow(2);
    grid.setRow(2);
    EXPECT_EQ(moved.count(), 1);

    grid.setColSel(2);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(selected.count(), 2);
    EXPECT_EQ(grid.clip(), QStringLiteral("B2\tQuaderno\t12,00"));

    grid.setCol(1);
    EXPECT_EQ(moved.count(), 2);
    EXPECT_EQ(grid.colSel(), 1) << "moving the current cell collapses the selection";
}

TEST_F(Grid, ClipOverwritesTheSelectedCells)
{
    grid.setRow(1);
    grid.setCol(0);
    grid.setRowSel(2);
    grid.setColSel(1);
    grid.setClip(QStringLiteral("X\tY\tignored\rZ"));
    EXPECT_EQ(column(0), (QStringList{"X", "Z", "C3"}));
    EXPECT_EQ(column(1), (QStringList{"Y", "Quaderno", "Gomma"}));
}

TEST_F(Grid, CellFormatsGoToTheCurrentCellOrTheWholeSelection)
{
    grid.setRow(1);
    grid.setCol(0);
    grid.setColSel(2);
    grid.setCellFontBold(true);
    grid.setFillStyle(FlexFillStyle::Repeat);
    grid.setCellBackColor(QColor(0x80, 0xFF, 0xFF));

    for (int c = 0; c < 3; ++c) {
        grid.setCol(c);
        EXPECT_EQ(grid.cellBackColor(), QColor(0x80, 0xFF, 0xFF)) << "column " << c;
        EXPECT_EQ(grid.cellFontBold(), c == 0) << "column " << c;
    }
}

TEST_F(Grid, UserClickMakesTheCellCurrentAndRightClickDoesNot)
{
    grid.show();
    QSignalSpy moved(&grid, &FlexGrid::rowColChange);
    QSignalSpy clicked(&grid, &FlexGrid::click);
    QSignalSpy released(&grid, &FlexGrid::mouseUp);
    QWidget* cells = grid.view()->viewport();

    const QRect cell = grid.cellRect(2, 1);
    QTest::mouseClick(cells, Qt::LeftButton, {}, cells->mapFrom(&grid, cell.center()));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(clicked.count(), 1);

    QTest::mouseClick(cells, Qt::RightButton, {}, cells->mapFrom(&grid, grid.cellRect(3, 0).center()));
    EXPECT_EQ(grid.row(), 2) << "the right button leaves the current cell alone";
    EXPECT_EQ(grid.mouseRow(), 3);
    ASSERT_EQ(released.count(), 2);
    EXPECT_EQ(released.last().at(0).toInt(), 2);
    EXPECT_EQ(released.last().at(2).toInt(), toTwips(grid.cellRect(3, 0).center().x()));
}

// The mouse over no cell is on no row and no column: a press there does not
// stand for the cell pressed before it (a heading would be clicked again).
TEST_F(Grid, APressOnNoCellIsOnNoRowAndNoColumn)
{
    grid.show();
    QWidget* cells = grid.view()->viewport();
    QHeaderView* heading = grid.view()->horizontalHeader();
    grid.setColWidth(2, 600);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(1) + 5, 3));
    ASSERT_EQ(grid.mouseRow(), 0);
    ASSERT_EQ(grid.mouseCol(), 1);
    const QRect last = grid.cellRect(3, 0);
    const struct {
        const char* where;
        QWidget* widget;
        QPoint at;
    } places[] = {
        {"below the rows", cells, cells->mapFrom(&grid, QPoint(last.center().x(), last.bottom() + 20))},
        {"beside the last heading", heading->viewport(),
         QPoint(heading->sectionViewportPosition(2) + heading->sectionSize(2) + 10, 3)},
        {"beside the last column", cells, cells->mapFrom(&grid, QPoint(grid.cellRect(1, 2).right() + 10, last.center().y()))},
    };
    for (const auto& place : places) {
        QTest::mouseClick(place.widget, Qt::LeftButton, {}, place.at);
        EXPECT_EQ(grid.mouseRow(), -1) << place.where;
        EXPECT_EQ(grid.mouseCol(), -1) << place.where;
        QTest::mouseClick(cells, Qt::LeftButton, {}, cells->mapFrom(&grid, grid.cellRect(2, 1).center()));
        EXPECT_EQ(grid.mouseRow(), 2);
    }
}

TEST_F(Grid, ArrowKeysMoveTheCurrentRowAndEnterIsAKeyPress)
{
    grid.show();
    grid.setSelectionMode(FlexSelectionMode::ByRow);
    grid.setRow(1);
    QSignalSpy keys(&grid, &FlexGrid::keyPress);
    QTest::keyClick(grid.view(), Qt::Key_Down);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.rowSel(), 2);
    QTest::keyClick(grid.view(), Qt::Key_Return);
    QTest::keyClick(grid.view(), Qt::Key_G);
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys[0].at(0).toInt(), 13);
    EXPECT_EQ(keys[1].at(0).toInt(), int('g'));
}

TEST_F(Grid, AMenuOverTheGridLeavesItTheFocus)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    grid.setParent(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    QSignalSpy got(&grid, &FlexGrid::gotFocus);
    QSignalSpy lost(&grid, &FlexGrid::lostFocus);
    grid.view()->setFocus();
    ASSERT_EQ(got.count(), 1);

    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(grid.view(), &out);
    QFocusEvent in(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(grid.view(), &in);
    EXPECT_EQ(got.count(), 1);
    EXPECT_EQ(lost.count(), 0);

    other->setFocus();
    EXPECT_EQ(lost.count(), 1);
    grid.setParent(nullptr);
}

TEST_F(Grid, HeadingsStayInViewWhenTheRowsScroll)
{
    for (int i = 0; i < 60; ++i)
        grid.addItem(QStringLiteral("R%1\triga\t%2").arg(i).arg(i));
    grid.show();
    grid.setTopRow(40);
    EXPECT_EQ(grid.topRow(), 40);
    EXPECT_TRUE(grid.view()->isRowHidden(0));
    EXPECT_EQ(grid.view()->horizontalHeader()->height(), twips(240));
    grid.setRowHeight(0, 480);
    EXPECT_EQ(grid.view()->horizontalHeader()->sizeHint().height(), twips(480));
}

TEST_F(Grid, WideningAColumnEventuallyPushesTheLastOneOutOfView)
{
    grid.show();
    ASSERT_TRUE(grid.colIsVisible(2));
    int steps = 0;
    while (grid.colIsVisible(2) && steps < 1000) {
        grid.setColWidth(1, grid.colWidth(1) + TwipsPerPixel);
        ++steps;
    }
    EXPECT_LT(steps, 1000);
    EXPECT_FALSE(grid.colIsVisible(2));
}

TEST(FlexGridMerge, EqualNeighboursMergeOnlyWhereFlagged)
{
    // The contacts view: the kind stands in columns 5 and 6 and shows once.
    FlexGrid grid;
    grid.setCols(7);
    grid.setRows(1);
    grid.addItem(QStringLiteral("1\tR\t\tCasa\t0511\tTelefono\tTelefono"));
    grid.addItem(QStringLiteral("2\tR\t\tUfficio\t0512\tTelefono\tTelefono"));
    grid.addItem(QStringLiteral("3\tR\t\tMario\tm@x.it\tE-mail\tE-mail"));
    grid.setMergeCells(FlexMerge::RestrictRows);
    for (int r = 1; r < grid.rows(); ++r)
        grid.setMergeRow(r, true);
    grid.setMergeCol(5, true);
    grid.setMergeCol(6, true);

    QTableView* view = grid.view();
    EXPECT_EQ(view->columnSpan(1, 5), 2);
    EXPECT_EQ(view->rowSpan(1, 5), 2) << "Telefono over two rows and two columns";
    EXPECT_EQ(view->columnSpan(3, 5), 2);
    EXPECT_EQ(view->rowSpan(3, 5), 1);
    EXPECT_EQ(view->rowSpan(1, 1), 1) << "column 1 is not flagged for merging";
    EXPECT_EQ(view->columnSpan(1, 2), 1) << "empty cells do not merge";

    grid.setMergeCells(FlexMerge::Never);
    EXPECT_EQ(view->columnSpan(1, 5), 1);
}

struct SortCase {
    FlexSort how;
    QStringList expected;
};

class FlexGridSort : public testing::TestWithParam<SortCase> {};

TEST_P(FlexGridSort, SortsTheDataRowsOnTheKeyColumn)
{
    FlexGrid grid;
    grid.setRows(1);
    grid.setCols(2);
    grid.setTextMatrix(0, 0, QStringLiteral("Importo"));
    for (const char* value : {"10", "9", "1.234,50", "abc", "2", "Abd"})
        grid.addItem(QStringLiteral("%1\t%2").arg(QString::fromUtf8(value)).arg(grid.rows()));
    grid.setRow(1);
    grid.setCol(0);
    grid.setRowHeight(2, 480);   // the row "9" is taller: its height moves with it

    grid.sort(GetParam().how);

    QStringList texts;
    for (int r = 1; r < grid.rows(); ++r)
        texts << grid.textMatrix(r, 0);
    EXPECT_EQ(texts, GetParam().expected);
    EXPECT_EQ(grid.textMatrix(0, 0), QStringLiteral("Importo")) << "headings never move";
    EXPECT_EQ(grid.rowHeight(texts.indexOf(QStringLiteral("9")) + 1), 480);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, FlexGridSort,
    testing::Values(SortCase{FlexSort::NumericAscending, {"abc", "Abd", "2", "9", "10", "1.234,50"}},
                    SortCase{FlexSort::NumericDescending, {"1.234,50", "10", "9", "2", "abc", "Abd"}},
                    SortCase{FlexSort::StringAscending, {"1.234,50", "10", "2", "9", "Abd", "abc"}},
                    SortCase{FlexSort::StringNoCaseDescending, {"Abd", "abc", "9", "2", "10", "1.234,50"}},
                    SortCase{FlexSort::GenericAscending, {"2", "9", "10", "1.234,50", "abc", "Abd"}}));

// Destroying a grid that is on screen hides it first, and hiding asks the
// headings for their size: the grid must still answer (the checking build
// stops on a call into a grid already destroyed).
TEST(FlexGridLifetime, AGridOnScreenIsDestroyedWholeInAnyOrder)
{
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    FlexGrid* grids[3];
    for (FlexGrid*& grid : grids) {
        grid = new FlexGrid;
        grid->setRows(4);
        grid->setFixedRows(2);
        grid->setTextMatrix(0, 1, QStringLiteral("Titolo"));
        layout->addWidget(grid);
    }
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    delete grids[0];             // by itself, its window still on screen
    grids[1]->close();
    delete window;               // with its window, one grid hidden and one on screen

    auto* alone = new FlexGrid;
    alone->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alone));
    delete alone;                // a window of its own
}

TEST_F(Grid, APictureTallerThanItsRowShowsItsMiddleUnsqueezed)
{
    // Three bands of 16 pixels: red, green, blue; a row shows the green one.
    QImage bands(48, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            bands.setPixelColor(x, y, y < 16 ? QColor(Qt::red) : y < 32 ? QColor(Qt::green) : QColor(Qt::blue));
    grid.setColWidth(0, 1500);
    grid.setRow(1);
    grid.setCol(0);
    grid.setCellPicture(QPixmap::fromImage(bands));
    grid.setCellPictureAlignment(FlexAlign::CenterCenter);
    grid.show();
    const QRect cell = grid.cellRect(1, 0);
    ASSERT_LT(cell.height(), 32);
    const QImage shot = grid.grab(cell).toImage();
    const int middle = shot.width() / 2;
    for (int y : {2, shot.height() / 2, shot.height() - 3})
        EXPECT_EQ(shot.pixelColor(middle, y), QColor(Qt::green)) << "pixel row " << y << " of " << shot.height();
}

// ---- texts wider than their cells ---------------------------------------------

namespace {

// A supplier's number and an amount side by side, in a grid of two data rows
// more than the fixture's, whose first column stays the current one.
class NarrowColumns : public Grid {
protected:
    void SetUp() override
    {
        Grid::SetUp();
        grid.addItem(QStringLiteral("D4\tFV-20261187\t0261187"));
        grid.addItem(QStringLiteral("E5\t\t"));
        grid.setColAlignment(1, FlexAlign::LeftCenter);
        grid.setColAlignment(2, FlexAlign::RightCenter);
        grid.setRow(1);
        grid.setCol(0);
        grid.show();
    }

    QFontMetrics metrics() const { return QFontMetrics(grid.font()); }
    // A column width in twips that leaves the text of a data cell exactly
    // pixels of room (the cell keeps 2 pixels each side, the grid line one).
    static int widthFor(int pixels) { return (pixels + 5) * TwipsPerPixel; }
};

} // namespace

TEST_F(NarrowColumns, ACodeTooWideForItsColumnEndsInAnEllipsis)
{
    const QString number = QStringLiteral("FV-20261187");
    grid.setColWidth(1, widthFor(metrics().horizontalAdvance(QStringLiteral("FV-2026"))));
    const FittedText shown = grid.shownText(4, 1);
    ASSERT_EQ(shown.lines.size(), 1);
    const QString line = shown.lines.first();
    EXPECT_TRUE(shown.cut);
    EXPECT_TRUE(line.endsWith(QChar(0x2026))) << line.toStdString();
    // What stands before the ellipsis is the code's beginning, never its end.
    EXPECT_TRUE(number.startsWith(line.chopped(1))) << line.toStdString();
    EXPECT_GE(line.size(), 3);
    EXPECT_EQ(grid.cellToolTip(4, 1), number);
}

// A figure is never shown in part: a column too narrow for it draws it whole
// in a smaller font, whatever its alignment; a text with letters in it is
// no figure and ends in an ellipsis.
TEST_F(NarrowColumns, AFigureTooWideForItsColumnIsShownWholeInASmallerFont)
{
    const struct {
        const char* text;
        bool figure;
    } cases[] = {
        {"1.234.560,00", true}, {"-12.345.678,90", true}, {"99.999.999.999,99", true}, {"0261187", true},
        {"22%", true},          {"1.000,00 \u20AC", true}, {"Rossi 1.234.560,00", false}, {"FV-1.234.560", false},
    };
    for (int col : {1, 2}) {
        for (const auto& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            SCOPED_TRACE(text.toStdString() + " in column " + std::to_string(col));
            grid.setTextMatrix(4, col, text);
            const int room = metrics().horizontalAdvance(text) * 2 / 3;
            grid.setColWidth(col, widthFor(room));
            const FittedText shown = grid.shownText(4, col);
            ASSERT_EQ(shown.lines.size(), 1);
            EXPECT_EQ(shown.cut, !c.figure);
            if (c.figure) {
                EXPECT_EQ(shown.lines.first(), text);
                EXPECT_EQ(grid.cellToolTip(4, col), QString());
            } else {
                EXPECT_TRUE(shown.lines.first().endsWith(QChar(0x2026)));
            }
        }
    }
}

// Drawn as it is measured: the figure's cell looks like a cell of the same
// width that shows the figure in a font smaller than the grid's, in which
// the figure fits inside the cell's margins.
TEST_F(NarrowColumns, AShrunkFigureIsDrawnWholeInASmallerFont)
{
    const QString figure = QStringLiteral("1.233.516,94");
    grid.setTextMatrix(4, 2, figure);
    const int room = metrics().horizontalAdvance(QStringLiteral("233.516,94"));
    grid.setColWidth(2, widthFor(room));
    const QFont smaller = widgets::fontToFit(grid.font(), figure, room);
    EXPECT_LT(smaller.pointSizeF(), grid.font().pointSizeF());
    EXPECT_LE(QFontMetrics(smaller).horizontalAdvance(figure), room);
    const QRect cell = grid.cellRect(4, 2);
    const QImage drawn = grid.grab(cell).toImage();
    QImage expected = drawn;
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(smaller);
        painter.setPen(Qt::black);
        painter.drawText(QRect(2, 1, room, cell.height() - 2), Qt::AlignRight | Qt::AlignVCenter, figure);
    }
    // The grid line along the cell's right and bottom edges is left out.
    const QRect inside(0, 0, cell.width() - 1, cell.height() - 1);
    EXPECT_EQ(drawn.copy(inside), expected.copy(inside));
}

TEST_F(NarrowColumns, ACutCellIsDrawnAsItsTextElidedAtTheEnd)
{
    // The row below gets, written out, the text the cut cell must show; both
    // cells must then look the same.
    grid.setColWidth(1, widthFor(metrics().horizontalAdvance(QStringLiteral("FV-202"))));
    const int room = grid.cellRect(4, 1).width() - 4;
    grid.setTextMatrix(5, 1, metrics().elidedText(grid.textMatrix(4, 1), Qt::ElideRight, room));
    ASSERT_NE(grid.textMatrix(5, 1), grid.textMatrix(4, 1));
    const QImage cut = grid.grab(grid.cellRect(4, 1)).toImage();
    const QImage expected = grid.grab(grid.cellRect(5, 1)).toImage();
    EXPECT_EQ(cut, expected);
}

TEST_F(NarrowColumns, ATextThatFitsIsWholeWithNoTooltip)
{
    grid.setColWidth(1, widthFor(metrics().horizontalAdvance(QStringLiteral("FV-20261187"))));
    const FittedText shown = grid.shownText(4, 1);
    EXPECT_EQ(shown.lines, QStringList{QStringLiteral("FV-20261187")});
    EXPECT_FALSE(shown.cut);
    EXPECT_EQ(grid.cellToolTip(4, 1), QString());
    EXPECT_EQ(grid.cellToolTip(5, 1), QString());
}

TEST_F(NarrowColumns, AHeadingBreaksAtItsSpacesWhenItsRowIsTallEnough)
{
    const QString heading = QStringLiteral("Importo scadenza residua");
    grid.setTextMatrix(0, 1, heading);
    // A heading has no grid line: its text has the column less its margins.
    const int room = metrics().horizontalAdvance(QStringLiteral("Importo scad"));
    grid.setColWidth(1, (room + 4) * TwipsPerPixel);
    struct Case {
        int heightInLines;
        QStringList lines;
        bool cut;
    } cases[] = {
        {3, {QStringLiteral("Importo"), QStringLiteral("scadenza"), QStringLiteral("residua")}, false},
        {2, {QStringLiteral("Importo"), metrics().elidedText(QStringLiteral("scadenza residua"), Qt::ElideRight, room)},
         true},
        {1, {metrics().elidedText(heading, Qt::ElideRight, room)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heightInLines);
        // The row holds its lines inside its margin of one pixel above and below.
        const int pixels = metrics().height() + (c.heightInLines - 1) * metrics().lineSpacing() + 2;
        grid.setRowHeight(0, pixels * TwipsPerPixel);
        const FittedText shown = grid.shownText(0, 1);
        EXPECT_EQ(shown.lines, c.lines);
        EXPECT_EQ(shown.cut, c.cut);
        EXPECT_EQ(grid.cellToolTip(0, 1), c.cut ? heading : QString());
    }
}

// A column widened to its heading shows the heading whole in the lines its
// row gives: on two lines as wide as its longer word, on one line as wide
// as the whole heading; a column wide enough already keeps its width, a
// hidden one stays hidden.
TEST_F(NarrowColumns, AColumnWidenedToItsHeadingShowsItWholeInItsLines)
{
    const QString heading = QStringLiteral("Tipo scadenza");
    grid.setTextMatrix(0, 1, heading);
    // A heading has no grid line: its text has the column less its margins,
    // and the widening stops at the first pixel width that holds it.
    const int longerWord = metrics().horizontalAdvance(QStringLiteral("scadenza"));
    const int whole = metrics().horizontalAdvance(heading);
    struct Case {
        int heightInLines;
        int startTwips;
        int minTwips;   // at least the room the text needs, margins included
        int maxTwips;   // at most one pixel more than that, or the start when wider
    } cases[] = {
        {2, 300, (longerWord + 4) * TwipsPerPixel, (longerWord + 5) * TwipsPerPixel},
        {1, 300, (whole + 4) * TwipsPerPixel, (whole + 5) * TwipsPerPixel},
        {2, 3000, 3000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heightInLines);
        const int pixels = metrics().height() + (c.heightInLines - 1) * metrics().lineSpacing() + 2;
        grid.setRowHeight(0, pixels * TwipsPerPixel);
        grid.setColWidth(1, c.startTwips);
        grid.widenColToHeadings(1);
        EXPECT_FALSE(grid.shownText(0, 1).cut) << grid.shownText(0, 1).lines.join(QLatin1Char('|')).toStdString();
        EXPECT_GE(grid.colWidth(1), c.minTwips);
        EXPECT_LE(grid.colWidth(1), c.maxTwips);
    }
    grid.setTextMatrix(0, 0, heading);
    grid.setColWidth(0, 0);
    grid.widenColToHeadings(0);
    EXPECT_EQ(grid.colWidth(0), 0) << "a hidden column stays hidden";
}

TEST_F(NarrowColumns, TheMouseOverACutCellShowsItsWholeText)
{
    grid.setColWidth(1, widthFor(metrics().horizontalAdvance(QStringLiteral("FV-20"))));
    QWidget* cells = grid.view()->viewport();
    const QPoint at = cells->mapFrom(&grid, grid.cellRect(4, 1).center());
    QHelpEvent over(QEvent::ToolTip, at, cells->mapToGlobal(at));
    QApplication::sendEvent(cells, &over);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("FV-20261187"));
}

TEST_F(NarrowColumns, AColumnWidenedToItsTextsShowsEachWholeAndNeverNarrows)
{
    grid.setColWidth(1, 300);
    grid.setColWidth(2, 3000);
    grid.widenColToTexts(1);
    grid.widenColToTexts(2);
    // Wide enough for its widest text inside the margins of 2 pixels, and no wider.
    EXPECT_EQ(grid.colWidth(1), widthFor(metrics().horizontalAdvance(QStringLiteral("FV-20261187"))));
    EXPECT_EQ(grid.colWidth(2), 3000);
    for (int r = 1; r < grid.rows(); ++r) {
        EXPECT_FALSE(grid.shownText(r, 1).cut) << r;
        EXPECT_EQ(grid.cellToolTip(r, 1), QString()) << r;
    }
    grid.setColWidth(0, 0);
    grid.widenColToTexts(0);
    EXPECT_EQ(grid.colWidth(0), 0) << "a hidden column stays hidden";
}

// A bold cell is measured in bold, a struck-out one in its own font: the
// widest of them sets the width, whichever row it stands on.
TEST_F(NarrowColumns, AColumnWidenedToItsTextsMeasuresEachCellInItsOwnFont)
{
    grid.addItem(QStringLiteral("F6	FV-20261188"));
    grid.addItem(QStringLiteral("G7	FV-2026"));
    grid.setRow(grid.rows() - 2);
    grid.setCol(1);
    grid.setCellFontBold(true);
    grid.setRow(grid.rows() - 1);
    grid.setCellFontStrikeThrough(true);
    grid.setColWidth(1, 300);
    grid.widenColToTexts(1);
    QFont bold = grid.font();
    bold.setBold(true);
    const int boldWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("FV-20261188"));
    ASSERT_GT(boldWidth, metrics().horizontalAdvance(QStringLiteral("FV-20261187")));
    EXPECT_EQ(grid.colWidth(1), widthFor(boldWidth));
}
