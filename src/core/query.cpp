#include "core/query.h"

#include "core/databasechecks.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"

using core::guarded;
using core::skipFailure;

namespace {

QString whereClause(const QString& keyword, const QString& where)
{
    return where.isEmpty() ? QString() : keyword + where;
}

// A connection of a probe's own, closed when the probe ends however it ends.
// Opened for reading only while the program's database is (a read-only file,
// or a backup copy being viewed): what it reads it never writes, and a
// connection that may write changes the file's journal as it opens.
class OwnConnection {
public:
    explicit OwnConnection(const QString& dbPath)
    {
        connection_.open(ModIni::DatabaseSolaLettura() ? ModIni::StringaConnessioneLettura(dbPath)
                                                       : connectionStringFor(dbPath));
    }
    ~OwnConnection()
    {
        skipFailure([&] { connection_.close(); });
    }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    ado::Connection& get() { return connection_; }

private:
    ado::Connection connection_;
};

void openStatic(ado::Recordset& rs, const QString& sql, const ado::Connection& connection)
{
    rs.open(sql, connection, ado::adOpenStatic, ado::adLockOptimistic, ado::adCmdUnspecified);
}

// Opens sql on a new recordset of the program's connection, hands it to use
// and closes it whatever use does.
template <class Use>
void withQuery(const QString& sql, Use&& use)
{
    ado::Recordset rs;
    struct Closer {
        ado::Recordset& rs;
        ~Closer() { skipFailure([&] { rs.close(); }); }
    } closer{rs};
    ModDocumenti::ApriQuery(rs, sql);
    use(rs);
}

// Opens sql over a new client-side connection to dbPath: true when every step succeeded.
bool probeOpens(const QString& dbPath, const QString& sql)
{
    return skipFailure([&] {
        OwnConnection connection(dbPath);
        connection.get().setCursorLocation(ado::adUseClient);
        ado::Recordset rs;
        openStatic(rs, sql, connection.get());
        rs.close();
    });
}

} // namespace

QString connectionStringFor(const QString& dbPath)
{
    return QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=") + ado::connectionValue(dbPath)
           + QLatin1Char(';');
}

namespace core {

ado::Recordset queryBound(const QString& sql, std::initializer_list<vb::Variant> values, ado::LockTypeEnum lock)
{
    ado::Command command(ModGlobali::Connessione, sql);
    command.setParameters(values);
    return command.openRecordset(ado::adOpenStatic, lock);
}

bool BoundQuery::operator==(const BoundQuery& other) const
{
    if (sql != other.sql || values.size() != other.values.size())
        return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const vb::Variant& a = values[i];
        const vb::Variant& b = other.values[i];
        if (a.type() != b.type())
            return false;
        if (!a.isNull() && !a.isEmpty() && vb::CStr(a) != vb::CStr(b))
            return false;
    }
    return true;
}

ado::Recordset queryBound(const BoundQuery& query, ado::LockTypeEnum lock)
{
    ado::Command command(ModGlobali::Connessione, query.sql);
    command.setParameters(query.values);
    return command.openRecordset(ado::adOpenStatic, lock);
}

ado::ForwardCursor queryForward(const BoundQuery& query)
{
    ado::Command command(ModGlobali::Connessione, query.sql);
    command.setParameters(query.values);
    return command.openForward();
}

void executeBound(const QString& sql, std::initializer_list<vb::Variant> values)
{
    ado::Command command(ModGlobali::Connessione, sql);
    command.setParameters(values);
    command.execute();
}

vb::Variant valueBound(const QString& sql, std::initializer_list<vb::Variant> values)
{
    const ado::Recordset rs = queryBound(sql, values);
    return rs.eof() ? vb::Variant() : rs.fields(0).value();
}

ado::Recordset queryBound(const QString& sql, const std::vector<vb::Variant>& values, ado::LockTypeEnum lock)
{
    return queryBound(ModGlobali::Connessione, sql, values, lock);
}

ado::Recordset queryBound(const ado::Connection& connection, const QString& sql, const std::vector<vb::Variant>& values,
                          ado::LockTypeEnum lock)
{
    ado::Command command(connection, sql);
    command.setParameters(values);
    return command.openRecordset(ado::adOpenStatic, lock);
}

vb::Variant valueBound(const QString& sql, const std::vector<vb::Variant>& values)
{
    const ado::Recordset rs = queryBound(sql, values);
    return rs.eof() ? vb::Variant() : rs.fields(0).value();
}

long executeBound(const QString& sql, const std::vector<vb::Variant>& values)
{
    ado::Command command(ModGlobali::Connessione, sql);
    command.setParameters(values);
    long affected = 0;
    command.execute(&affected);
    return affected;
}

} // namespace core

namespace ModDocumenti {

void ApriQuery(ado::Recordset& rs, const QString& sql)
{
    // A recordset left open by an earlier query is closed first; asking saves
    // the failure, and its unwinding, of closing one that never opened.
    if (rs.state() == ado::adStateOpen)
        skipFailure([&] { rs.close(); });
    // The snapshot is read in full at open; a second read would give the same rows.
    openStatic(rs, sql, ModGlobali::Connessione);
}

void CopiaRecord(const ado::Recordset& rsFrom, ado::Recordset& rsTo)
{
    guarded(QStringLiteral("ModDocumenti_CopiaRecord"), [&] {
        for (int i = 0; i < rsFrom.fieldCount(); ++i) {
            const ado::Field from = rsFrom.fields(i);
            if (from.name() != QLatin1String("FATT_ID"))
                rsTo.fields(from.name()).setValue(from.value());
        }
    });
}

QString TrovaPrimoRecord(const QString& table, const QString& field, const QString& orderBy)
{
    QString result;
    guarded(QStringLiteral("ModDocumenti_TrovaPrimoRecord"), [&] {
        withQuery(QStringLiteral("SELECT TOP 1 ") + field + QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY ")
                      + orderBy,
                  [&](ado::Recordset& rs) {
                      result = rs.recordCount() > 0 ? rs.fields(field).value().toString() : QStringLiteral("0");
                  });
    });
    return result;
}

} // namespace ModDocumenti

namespace ModGenerale {

long GetNumberOfRecord(const QString& dbPath, const QString& table, const QString& where)
{
    long count = 0;
    guarded(QStringLiteral("ModGenerale_GetNumberOfRecord"), [&] {
        OwnConnection connection(dbPath);
        ado::Recordset rs;
        openStatic(rs, QStringLiteral("SELECT * FROM ") + table + whereClause(QStringLiteral(" WHERE "), where),
                   connection.get());
        count = rs.recordCount();
        rs.close();
    });
    return count;
}

vb::Variant GetValueOfField(const QString& dbPath, const QString& table, const QString& field, const QString& where)
{
    return GetValueOfField(dbPath, table, field, where, {});
}

vb::Variant GetValueOfField(const QString& dbPath, const QString& table, const QString& field, const QString& where,
                            const std::vector<vb::Variant>& values)
{
    Q_UNUSED(dbPath);   // callers pass the current database or nothing; it is always the current one
    vb::Variant value;
    guarded(QStringLiteral("ModGenerale_GetValueOfField"), [&] {
        OwnConnection connection(ModIni::PathDb);
        ado::Recordset rs = core::queryBound(connection.get(),
                                             QStringLiteral("select ") + field + QStringLiteral(" from ") + table
                                                 + whereClause(QStringLiteral(" where "), where),
                                             values);
        if (rs.recordCount() > 0)
            value = rs.fields(field).value();
        rs.close();
    });
    return value;
}

long ContaRecord(const QString& table, const QString& where)
{
    long count = 0;
    guarded(QStringLiteral("ModGenerale_ContaRecord"), [&] {
        withQuery(QStringLiteral("SELECT* FROM ") + table + whereClause(QStringLiteral(" WHERE "), where),
                  [&](ado::Recordset& rs) { count = rs.recordCount(); });
    });
    return count;
}

bool EsisteRecord(const QString& table, const QString& where)
{
    bool found = false;
    skipFailure([&] {
        withQuery(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where,
                  [&](ado::Recordset& rs) { found = rs.recordCount() >= 1; });
    });
    return found;
}

bool EsisteCampo(const QString& dbPath, const QString& table, const QString& field)
{
    // No row is read: preparing the query tells whether the field exists,
    // where reading the table would cost more the more it holds.
    return probeOpens(dbPath, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table
                                  + QStringLiteral(" WHERE 1=0"));
}

bool EsisteTabella(const QString& dbPath, const QString& table)
{
    return probeOpens(dbPath, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=0"));
}

} // namespace ModGenerale
