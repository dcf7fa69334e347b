#pragma once

#include <QString>
#include <QStringList>

namespace core {

// The sort of a list window whose heading click sorts: the fields in order,
// first key first, and the words the window shows for each ("> Importo"),
// in the same order.
struct HeadingSort {
    QStringList keys;
    QStringList labels;
};

// A heading clicked on a list whose default order is defaults: the sort is
// the keys the user clicked to the front, most recent first, followed by the
// default keys that none of them repeats, in their default order. A click
// brings its field to the front, wherever it stood before, so that the rows
// visibly follow it; a second click, while it is the first of the keys
// clicked, takes it away again, and the default order is whole again behind
// the keys still clicked (two clicks on one heading give back the order of
// before). Fields and words are compared without regard to case. A heading
// without a field sorts nothing.
void headingClicked(HeadingSort& sort, const HeadingSort& defaults, const QString& key, const QString& label);

// Keys written as the lists keep them ("KEY, KEY"), and read back.
QString joinKeys(const QStringList& keys);
QStringList splitKeys(const QString& keys);

} // namespace core
