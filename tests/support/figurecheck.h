#pragma once

// The figures a window shows cut: each text box and each grid cell that
// holds a figure and shows less than the whole of it, named with its text.

#include "platform/widgets/figuretext.h"
#include "platform/widgets/flexgrid.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace figurecheck {

// A box shows its whole text when the place at its left inner edge is
// before the first character and the place at its right inner edge after
// the last: nothing is scrolled out of view.
inline bool showsWhole(QLineEdit* box)
{
    const int middle = box->height() / 2;
    return box->cursorPositionAt(QPoint(3, middle)) == 0
        && box->cursorPositionAt(QPoint(box->width() - 4, middle)) == box->text().size();
}

// A cell shows its whole text on one line, nothing of it left out.
inline bool cellShowsWhole(const widgets::FlexGrid* grid, int row, int col)
{
    const widgets::FittedText shown = grid->shownText(row, col);
    return !shown.cut && shown.lines == QStringList{grid->textMatrix(row, col)};
}

inline QStringList figuresCut(QWidget* window)
{
    QStringList cut;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->isVisibleTo(window) && widgets::isFigure(box->text()) && !showsWhole(box))
            cut << box->objectName() + QLatin1String(": ") + box->text();
    }
    for (const widgets::FlexGrid* grid : window->findChildren<widgets::FlexGrid*>()) {
        if (!grid->isVisibleTo(window))
            continue;
        for (int r = 0; r < grid->rows(); ++r) {
            for (int c = 0; c < grid->cols(); ++c) {
                if (grid->colWidth(c) == 0 || grid->rowHeight(r) == 0 || !widgets::isFigure(grid->textMatrix(r, c)))
                    continue;
                if (!cellShowsWhole(grid, r, c))
                    cut << QStringLiteral("%1[%2,%3]: %4").arg(grid->objectName()).arg(r).arg(c).arg(grid->textMatrix(r, c));
            }
        }
    }
    return cut;
}

} // namespace figurecheck
