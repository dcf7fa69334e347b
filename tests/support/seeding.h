#pragma once

#include "core/globals.h"
#include "core/query.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QStringList>

#include <initializer_list>
#include <vector>

// A test's fixture rows written straight on the program's connection: they
// stand for data that was there before the test, not for an operation of the
// program, so the write check lets them through while a Seeding lasts. Only
// tests hold one; the program never can.
namespace testwrites {

inline int seedingDepth = 0;

class Seeding {
public:
    Seeding() { ++seedingDepth; }
    ~Seeding() { --seedingDepth; }
    Seeding(const Seeding&) = delete;
    Seeding& operator=(const Seeding&) = delete;
};

// A table a test makes in the program's database for its own bookkeeping (a
// trigger counting the rows an operation writes): while it lasts, the rows
// written into it are the test's, not the program's.
inline QStringList ownTables;

class OwnTable {
public:
    explicit OwnTable(const QString& table) : table_(table) { ownTables.append(table_); }
    ~OwnTable() { ownTables.removeOne(table_); }
    OwnTable(const OwnTable&) = delete;
    OwnTable& operator=(const OwnTable&) = delete;

private:
    QString table_;
};

// Runs write as a fixture's seeding.
template <typename Write>
void seed(Write&& write)
{
    const Seeding seeding;
    write();
}

// A fixture's statements on the program's connection.
inline ado::Recordset execute(const QString& sql)
{
    const Seeding seeding;
    return ModGlobali::Connessione.execute(sql);
}

inline void executeBound(const QString& sql, std::initializer_list<vb::Variant> values)
{
    const Seeding seeding;
    core::executeBound(sql, values);
}

inline long executeBound(const QString& sql, const std::vector<vb::Variant>& values)
{
    const Seeding seeding;
    return core::executeBound(sql, values);
}

} // namespace testwrites
