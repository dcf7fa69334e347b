#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/enums.h"
#include "platform/ado/forwardcursor.h"
#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"

#include <QString>
#include <initializer_list>
#include <vector>

// The query helper through which windows read and change the database, and
// the probes that answer one question each and close what they opened.

// The connection text of the program's database files.
QString connectionStringFor(const QString& dbPath);

// Statements on the program's connection with their values bound, in order,
// to the ? of the text, so that no value read or typed changes what they do.
namespace core {

// A static snapshot of sql's rows; with a lock other than read-only its rows
// can be changed and written back (AddNew, Update, Delete).
ado::Recordset queryBound(const QString& sql, std::initializer_list<vb::Variant> values,
                          ado::LockTypeEnum lock = ado::adLockReadOnly);

// A SELECT whose ? take values, bound in order: what a window hands another
// when the rows it asks for depend on typed or stored values.
struct BoundQuery {
    QString sql;
    std::vector<vb::Variant> values;

    bool operator==(const BoundQuery& other) const;
};

ado::Recordset queryBound(const BoundQuery& query, ado::LockTypeEnum lock = ado::adLockReadOnly);

// The rows of query for one walk from the first to the last, read as the
// walk steps to them and not kept (a report's selection): no memory that
// grows with the rows. What moves back or counts first opens a snapshot.
ado::ForwardCursor queryForward(const BoundQuery& query);

// Runs a statement that returns no rows.
void executeBound(const QString& sql, std::initializer_list<vb::Variant> values);

// The first field of the first row, Empty when there is none.
vb::Variant valueBound(const QString& sql, std::initializer_list<vb::Variant> values);

// The same for a statement whose conditions, and so its values, are put
// together as the user chose them.
ado::Recordset queryBound(const QString& sql, const std::vector<vb::Variant>& values,
                          ado::LockTypeEnum lock = ado::adLockReadOnly);
vb::Variant valueBound(const QString& sql, const std::vector<vb::Variant>& values);
// Runs a statement that returns no rows and answers how many rows it changed.
long executeBound(const QString& sql, const std::vector<vb::Variant>& values);

// A snapshot read over a connection of its own (a database other than the
// program's, or one opened before the program's connection is).
ado::Recordset queryBound(const ado::Connection& connection, const QString& sql, const std::vector<vb::Variant>& values,
                          ado::LockTypeEnum lock = ado::adLockReadOnly);

} // namespace core

namespace ModDocumenti {

// Closes rs (whatever its state) and opens it on sql over the program's
// connection, static and optimistically locked. A failure reaches the caller.
void ApriQuery(ado::Recordset& rs, const QString& sql);

// Sets each field of rsTo's current row to the value of the same-named field
// of rsFrom, except a field named exactly "FATT_ID". Nothing is saved.
void CopiaRecord(const ado::Recordset& rsFrom, ado::Recordset& rsTo);

// field of the first row of table in orderBy order, as text; "0" when the
// table is empty; an empty text (after the error report) for Null or a failure.
QString TrovaPrimoRecord(const QString& table, const QString& field, const QString& orderBy);

} // namespace ModDocumenti

namespace ModGenerale {

// Rows of table (matching where when it is not empty) in the database file dbPath.
long GetNumberOfRecord(const QString& dbPath, const QString& table, const QString& where = {});
// field of the first row of table matching where, read from the current
// database (dbPath is not read): Null for an empty field, Empty when no row matches.
vb::Variant GetValueOfField(const QString& dbPath, const QString& table, const QString& field,
                            const QString& where);
// The same with the ? of where taking values, bound in order.
vb::Variant GetValueOfField(const QString& dbPath, const QString& table, const QString& field, const QString& where,
                            const std::vector<vb::Variant>& values);
// Rows of table matching where (all rows when where is empty).
long ContaRecord(const QString& table, const QString& where);
// At least one row of table matches where; any failure means false, unreported.
bool EsisteRecord(const QString& table, const QString& where);
// The table of the database file has the field / the table exists; any
// failure (no file, no table, no field) means false, unreported.
bool EsisteCampo(const QString& dbPath, const QString& table, const QString& field);
bool EsisteTabella(const QString& dbPath, const QString& table);

} // namespace ModGenerale
