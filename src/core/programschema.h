#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The tables of the program's databases with their columns, as the schema
// scripts make them: the build writes the list from the scripts, so that it
// is never out of step with the databases the program creates.
namespace core {

struct SchemaTable {
    QString name;
    QStringList columns;
};

// Every table, in the order the scripts make them, with its columns in
// their order.
const QList<SchemaTable>& programSchema();

} // namespace core
