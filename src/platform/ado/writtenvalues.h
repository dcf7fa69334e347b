#pragma once

#include "platform/vb/variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// The values a written row had and has in some of its columns, for a write
// observer (Connection::setWriteObserver) that needs to know which records
// a row names, also of a row a statement deletes.
namespace ado {

// The columns whose values are read, by table (any letter case).
using WatchedColumns = QHash<QString, QStringList>;

// The columns read for the observers set from now on; an observer set
// before keeps those it was set with.
void setWatchedColumns(const WatchedColumns& watched);

// The values of the watched columns of a row, in the order given: as the row
// was before the write (an update, a delete) and as it is after it (an
// insert, an update); empty otherwise, and for a table not watched. A column
// the table lacks reads Null.
struct WrittenValues {
    std::vector<vb::Variant> before;
    std::vector<vb::Variant> after;
};

// While a write observer is told a row: that row's values. Empty outside
// such a call.
const WrittenValues& writtenValues();

} // namespace ado
