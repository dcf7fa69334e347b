#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

namespace jet {

// Name of the case- and accent-aware collation every text column uses
// ("città" = "CITTÀ"), registered by prepareConnection.
inline constexpr const char* CollationName = "JETNOCASE";

// Declared column types the schema uses beyond SQLite's plain ones, so that
// the data layer can give values back with the old types. Their affinities
// are what the names end with (TEXT, INT, REAL).
inline constexpr const char* DateTimeType = "DATETIME_TEXT";   // ISO text date/time
inline constexpr const char* YesNoType = "YESNO_INT";          // -1 / 0
inline constexpr const char* CurrencyType = "CURRENCY_REAL";   // amount held as double
// Text(n) is VARCHAR(n), memo is LONGTEXT, Long INTEGER, Integer SMALLINT,
// Byte TINYINT, Double DOUBLE, Single FLOAT, long binary BLOB.

// Registers on a freshly opened connection everything the dialect relies on:
// the collation, the old functions (IIF, NZ, FORMAT, ...), LIKE without
// regard to case.
void prepareConnection(sqlite3* db);

// A crosstab: the translated query is grouped and yields, per result row, the
// row headings, then the pivot value, then the aggregated value; the data
// layer turns it into one column per pivot value.
struct PivotPlan {
    int rowHeadingCount = 0;
    QStringList fixedValues;            // the PIVOT ... IN (...) list; empty: values from the data
};

// A base-table rowid appended at the end of a SELECT's columns so that a
// change to a row of a snapshot can be written back to its table even when
// the query does not select the key. The data layer hides these columns.
struct HiddenKey {
    QString table;                      // base table name as in the schema
    QString alias;                      // alias or table name used in the FROM clause
    int column = -1;                    // index of the rowid column in the result
};

struct Statement {
    QString sql;                        // one SQLite statement
    bool returnsRows = false;           // SELECT, TRANSFORM
    std::optional<PivotPlan> pivot;     // set for TRANSFORM
    QList<HiddenKey> hiddenKeys;        // set only when asked for and possible
};

struct TranslateOptions {
    bool addHiddenKeys = false;         // append base-table rowids to a plain SELECT
};

// Translates one statement of the old dialect into SQLite. The connection is
// used to read table columns (for SELECT * over joins and the old name
// scoping). Raises vb::Error (ErrNo::SyntaxError) on a malformed text or on
// more than one statement; the description never quotes literal values.
Statement translate(sqlite3* db, const QString& jetSql, const TranslateOptions& options = {});

// Drops what translate remembers about db (its tables and translated texts);
// call it after changing the schema on that connection.
void forgetSchema(sqlite3* db);

// Finalizes the statements translate keeps prepared on db to read its
// tables. Call it just before closing db: SQLite closes no connection while
// a statement of it is left (sqlite3_close fails, sqlite3_close_v2 leaves it
// open until then). Translating on db afterwards prepares them again.
void releaseStatements(sqlite3* db);

} // namespace jet
