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

// A heading clicked: its field becomes the first key, wherever it stood
// before, so that the rows visibly follow it; clicked again while it is the
// first key, it is taken away. Fields and words are compared without regard
// to case. A heading without a field sorts nothing.
void headingClicked(HeadingSort& sort, const QString& key, const QString& label);

// Keys written as the lists keep them ("KEY, KEY"), and read back.
QString joinKeys(const QStringList& keys);
QStringList splitKeys(const QString& keys);

} // namespace core
