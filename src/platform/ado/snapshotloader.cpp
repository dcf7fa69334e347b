/*
 * Runs one translated statement and, when it returns rows, reads them whole into a RowStore. The
 * shape of the rows (columns, keys, and which result column feeds each cell) is worked out by
 * LayoutBuilder and remembered on the connection per prepared statement, so a repeated run skips
 * that work. readRowsAs then steps the statement and packs the cells in shape order, and readRows
 * does it a second time if SQLite prepared the statement anew meanwhile. Visible columns take the
 * first cells and hidden keys the ones after them, which the rest of the code relies on.
 */
#include "platform/ado/snapshotloader.h"

#include "platform/ado/columnread.h"
#include "platform/ado/connectioncore.h"
#include "platform/ado/pivot.h"
#include "platform/ado/rowstore.h"
#include "platform/jet/dialect.h"

#include <sqlite3.h>

#include <algorithm>

namespace ado::detail {

namespace {

const QString Source = QStringLiteral("ado.Recordset");

// SQLite returns a null pointer for the table and origin name of an expression column; the empty
// string made of it here is how later steps recognise such a column.
QString text(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// A visible column that is its table's INTEGER PRIMARY KEY holds the rowid,
// so rows can be found by it even without a hidden key.
bool isRowidAlias(sqlite3* db, const ColumnInfo& column)
{
    const char* declared = nullptr;
    int notNull = 0, primaryKey = 0, autoIncrement = 0;
    const QByteArray table = column.baseTable.toUtf8();
    const QByteArray name = column.baseColumn.toUtf8();
    if (sqlite3_table_column_metadata(db, nullptr, table.constData(), name.constData(), &declared,
                                      nullptr, &notNull, &primaryKey, &autoIncrement) != SQLITE_OK)
        return false;
    // The declared type has to be the whole word INTEGER, in either case: SQLite keeps a key
    // declared INT as an ordinary column apart from the rowid.
    return primaryKey && declared && QByteArray(declared).toUpper() == "INTEGER";
}

long attributesOf(const ColumnInfo& column)
{
    long attributes = adFldIsNullable | adFldMayBeNull;
    switch (column.type.kind) {
    case ColumnKind::Memo:
    case ColumnKind::Binary:
        attributes |= adFldLong;
        break;
    case ColumnKind::Text:
    case ColumnKind::Untyped:
        break;
    default:
        attributes |= adFldFixed;
    }
    // The column's key must already be settled, which is why bindColumnsToKeys calls this only
    // after its assignment.
    if (column.key >= 0)
        attributes |= adFldUpdatable;
    return attributes;
}

class LayoutBuilder {
public:
    LayoutBuilder(sqlite3* db, sqlite3_stmt* stmt, const jet::Statement& statement)
        : db_(db), stmt_(stmt), statement_(statement) {}

    // Fills layout and the map from stored cell to result column.
    std::shared_ptr<Layout> build(std::vector<int>& sourceOfCell)
    {
        auto layout = std::make_shared<Layout>();
        const int count = sqlite3_column_count(stmt_);
        std::vector<bool> hidden(count, false);
        // Positions outside the result are ignored here and in addHiddenKeys alike, so a key that
        // is not added has not hidden a column either.
        for (const jet::HiddenKey& key : statement_.hiddenKeys) {
            if (key.column >= 0 && key.column < count)
                hidden[key.column] = true;
        }
        for (int i = 0; i < count; ++i) {
            if (hidden[i])
                continue;
            ColumnInfo column;
            column.name = text(sqlite3_column_name(stmt_, i));
            column.baseTable = text(sqlite3_column_table_name(stmt_, i));
            column.baseColumn = text(sqlite3_column_origin_name(stmt_, i));
            column.type = columnTypeFromDeclared(sqlite3_column_decltype(stmt_, i));
            layout->columns.push_back(column);
            // Cells and result columns part ways once a hidden key stands before a visible column.
            // With three result columns and the hidden key at 0, sourceOfCell becomes {1, 2, 0}:
            // cells 0 and 1 are visible and cell 2 is the key.
            sourceOfCell.push_back(i);
        }
        // The order of these steps matters: hidden keys come first so that a visible key is added
        // only for a table without one, columns are bound once all keys are known, and names need
        // the bound key to find its alias.
        addHiddenKeys(*layout, sourceOfCell);
        addVisibleKeys(*layout);
        bindColumnsToKeys(*layout);
        addNames(*layout);
        layout->width = int(sourceOfCell.size());
        return layout;
    }

private:
    void addHiddenKeys(Layout& layout, std::vector<int>& sourceOfCell)
    {
        for (const jet::HiddenKey& key : statement_.hiddenKeys) {
            if (key.column < 0 || key.column >= sqlite3_column_count(stmt_))
                continue;
            // The cell number is the size of the list before the push below, so the key lands just
            // behind the cells already placed.
            layout.keys.push_back({key.table, int(sourceOfCell.size()), QStringLiteral("rowid")});
            aliases_.push_back(key.alias);
            sourceOfCell.push_back(key.column);
        }
    }

    void addVisibleKeys(Layout& layout)
    {
        for (int c = 0; c < int(layout.columns.size()); ++c) {
            const ColumnInfo& column = layout.columns[c];
            // One key per table is enough. A second would raise keyCount to 2, and
            // bindColumnsToKeys would then bind none of that table's columns.
            if (column.baseTable.isEmpty() || keyCount(layout, column.baseTable) > 0
                || !isRowidAlias(db_, column))
                continue;
            // The key shares cell c with the visible column, so no cell is added. The empty alias
            // keeps aliases_ in step with layout.keys, since both are read with the same index.
            layout.keys.push_back({column.baseTable, c, column.baseColumn});
            aliases_.push_back(QString());
        }
    }

    void bindColumnsToKeys(Layout& layout)
    {
        for (ColumnInfo& column : layout.columns) {
            // A table joined twice cannot tell its two rows apart by name.
            if (!column.baseTable.isEmpty() && keyCount(layout, column.baseTable) == 1)
                column.key = keyIndex(layout, column.baseTable);
            column.attributes = attributesOf(column);
        }
    }

    // Plain names first (the first of two equal names wins), then the names
    // qualified by the table's alias, as joins named duplicates.
    void addNames(Layout& layout)
    {
        for (int c = 0; c < int(layout.columns.size()); ++c)
            layout.addName(layout.columns[c].name, c);
        // A second pass, so that every plain name is registered before a shortened one: a column
        // called "Orders.ID" also answers to "ID", but not ahead of a column really named "ID".
        for (int c = 0; c < int(layout.columns.size()); ++c) {
            const QString& name = layout.columns[c].name;
            const int dot = name.lastIndexOf('.');
            if (dot >= 0)
                layout.addName(name.mid(dot + 1), c);
            const int key = layout.columns[c].key;
            if (key >= 0 && !aliases_[key].isEmpty())
                layout.addName(aliases_[key] + '.' + name, c);
        }
    }

    static int keyCount(const Layout& layout, const QString& table)
    {
        int count = 0;
        // SQLite table names ignore case, so a key written "orders" has to match the base table
        // "Orders".
        for (const TableKey& key : layout.keys)
            count += key.table.compare(table, Qt::CaseInsensitive) == 0;
        return count;
    }

    static int keyIndex(const Layout& layout, const QString& table)
    {
        for (int k = 0; k < int(layout.keys.size()); ++k) {
            if (layout.keys[k].table.compare(table, Qt::CaseInsensitive) == 0)
                return k;
        }
        return -1;
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_;
    const jet::Statement& statement_;
    QStringList aliases_;
};

} // namespace

namespace {

std::vector<ColumnKind> kindsOf(const Layout& layout, const std::vector<int>& sourceOfCell)
{
    // Cells past the visible columns hold hidden keys, have no ColumnInfo and stay Untyped.
    std::vector<ColumnKind> kinds(sourceOfCell.size(), ColumnKind::Untyped);
    for (std::size_t c = 0; c < layout.columns.size(); ++c)
        kinds[c] = layout.columns[c].type.kind;
    return kinds;
}

// Expression columns take the type of their first value.
void typeExpressionColumns(RowStore& store, Layout& layout)
{
    // A column with nothing but nulls, or a result without rows, stays Untyped. Later values of
    // another type do not change the choice.
    for (int c = 0; c < int(layout.columns.size()); ++c) {
        ColumnInfo& column = layout.columns[c];
        if (column.type.kind != ColumnKind::Untyped)
            continue;
        for (int r = 0; r < store.rowCount(); ++r) {
            if (!store.isNull(r, c)) {
                column.type = columnTypeFromValue(store.value(r, c));
                break;
            }
        }
    }
}

bool hasUntypedColumns(const Layout& layout)
{
    return std::any_of(layout.columns.begin(), layout.columns.end(),
                       [](const ColumnInfo& c) { return c.type.kind == ColumnKind::Untyped; });
}

} // namespace

std::shared_ptr<const StatementShape> shapeOf(ConnectionCore& connection, sqlite3_stmt* stmt,
                                              const jet::Statement& statement)
{
    const int reprepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    std::shared_ptr<const StatementShape> known = connection.shape(stmt);
    // An unchanged count means SQLite still runs the preparation the shape was read from, so its
    // columns are the same. Otherwise the shape is built anew and remembered under the new count.
    if (known && known->reprepared == reprepared)
        return known;
    auto shape = std::make_shared<StatementShape>();
    shape->layout = LayoutBuilder(connection.db(), stmt, statement).build(shape->sourceOfCell);
    shape->kinds = kindsOf(*shape->layout, shape->sourceOfCell);
    shape->untyped = hasUntypedColumns(*shape->layout);
    shape->reprepared = reprepared;
    connection.rememberShape(stmt, shape);
    return shape;
}

namespace {

// The rows of stmt in the shape it has now.
std::shared_ptr<RowStore> readRowsAs(ConnectionCore& connection, sqlite3_stmt* stmt, const jet::Statement& statement)
{
    sqlite3* db = connection.db();
    const std::shared_ptr<const StatementShape> shape = shapeOf(connection, stmt, statement);
    // Expression columns are typed by this run's values: such a layout is
    // the snapshot's own copy.
    const std::shared_ptr<Layout> own = shape->untyped ? std::make_shared<Layout>(*shape->layout) : nullptr;
    // The store shares own rather than copying it, so the types filled in after the last row show
    // in the store's layout, while the remembered layout stays untyped for the next run.
    auto store = std::make_shared<RowStore>(own ? std::shared_ptr<const Layout>(own) : shape->layout);
    const int width = shape->layout->width;
    const std::vector<int>& sourceOfCell = shape->sourceOfCell;
    const std::vector<ColumnKind>& kinds = shape->kinds;
    // Both numbers are zero at the first run. They are only size hints that no other data depends
    // on, so relaxed order is enough.
    store->expect(shape->rowsRead.load(std::memory_order_relaxed), shape->bytesRead.load(std::memory_order_relaxed));
    PackedRows& packer = store->packer();
    while (stepRow(db, stmt, Source)) {
        // Cells are packed one after another without an index, so they must be read in cell order,
        // hidden keys included.
        for (int c = 0; c < width; ++c)
            readColumnInto(stmt, sourceOfCell[c], kinds[c], packer);
        store->addPackedRow(RowStatus::Unmodified);
    }
    shape->rowsRead.store(store->rowCount(), std::memory_order_relaxed);
    shape->bytesRead.store(store->packedBytes(), std::memory_order_relaxed);
    if (own)
        typeExpressionColumns(*store, *own);
    return store;
}

std::shared_ptr<RowStore> readRows(ConnectionCore& connection, sqlite3_stmt* stmt, const jet::Statement& statement)
{
    // Taken before the first step, since the comparison below has to notice a preparation that
    // happens during the reading.
    const int reprepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    std::shared_ptr<RowStore> store = readRowsAs(connection, stmt, statement);
    // SQLite prepares a statement again at its first step after the schema
    // changed: the shape read before was the old one, so the rows are read
    // again with the new (the values bound stay).
    if (sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0) != reprepared) {
        sqlite3_reset(stmt);
        // The count has moved on, so shapeOf rejects the shape it has just remembered and reads
        // the new one from the statement.
        store = readRowsAs(connection, stmt, statement);
    }
    return store;
}

} // namespace

StatementResult runStatement(ConnectionCore& connection, const QString& jetSql, bool withKeys,
                             const ParameterValues& parameters)
{
    sqlite3* db = connection.db();
    jet::TranslateOptions options;
    options.addHiddenKeys = withKeys;
    const jet::Statement statement = jet::translate(db, jetSql, options);
    StatementLease lease(connection, statement.sql);
    // Declared after the lease and so destroyed before it, while the statement is still held.
    const ParameterBinding binding(lease.get(), parameters);
    StatementResult result;
    if (!statement.returnsRows) {
        // Stepped to its end even if it yields rows, so that the change count below covers the
        // whole statement.
        while (stepRow(db, lease.get(), Source)) {
        }
        result.recordsAffected = long(sqlite3_changes(db));
        return result;
    }
    result.rows = readRows(connection, lease.get(), statement);
    // The crosstab is built from the finished flat snapshot, which the pivoted one then replaces
    // in the result.
    if (statement.pivot)
        result.rows = pivotRows(*result.rows, statement.pivot->rowHeadingCount, statement.pivot->fixedValues);
    return result;
}

} // namespace ado::detail
