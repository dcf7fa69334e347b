#pragma once

#include <QList>

class QListWidget;
class QListWidgetItem;

// The rows a list's command acts on, the same in every window whose list
// has tick boxes: every ticked row, in list order; when no row is ticked,
// the highlighted (selected) row; none when there is neither. A row that is
// only current (the list's focus frame, with no highlight) is not chosen.
namespace core {

// ticked holds one flag per row; highlighted is the highlighted row, or -1.
QList<int> chosenRows(const QList<bool>& ticked, int highlighted);

QList<QListWidgetItem*> chosenItems(const QListWidget* list);

} // namespace core
