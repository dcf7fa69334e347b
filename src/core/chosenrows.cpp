/*
 * Splits the choice in two: chosenItems reads ticks and selection from the widget into plain
 * values, chosenRows applies the rule to those, and the row numbers are mapped back to items.
 */
#include "core/chosenrows.h"

#include <QListWidget>

namespace core {

QList<int> chosenRows(const QList<bool>& ticked, int highlighted)
{
    QList<int> rows;
    for (int row = 0; row < ticked.size(); ++row)
        if (ticked[row])
            rows << row;
    // With three unticked rows, highlighted 1 gives {1}, while -1 or 3 gives an empty list.
    if (rows.isEmpty() && highlighted >= 0 && highlighted < ticked.size())
        rows << highlighted;
    return rows;
}

QList<QListWidgetItem*> chosenItems(const QListWidget* list)
{
    QList<bool> ticked;
    int highlighted = -1;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        ticked << (item->checkState() == Qt::Checked);
        if (highlighted < 0 && item->isSelected())
            highlighted = row;
    }
    QList<QListWidgetItem*> items;
    for (const int row : chosenRows(ticked, highlighted))
        items << list->item(row);
    return items;
}

} // namespace core
