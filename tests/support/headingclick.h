#pragma once

#include "platform/widgets/flexgrid.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

// A left click on a grid's heading of col, as the user gives it: pressed and
// released on the heading row, over the middle of the column.
inline void clickHeading(widgets::FlexGrid* grid, int col)
{
    QHeaderView* heading = grid->view()->horizontalHeader();
    const QPoint at(heading->sectionViewportPosition(col) + heading->sectionSize(col) / 2, 3);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, at);
}
