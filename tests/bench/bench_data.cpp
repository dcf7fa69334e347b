// How much the data layer costs over SQLite itself: a 20,000-row join opened
// as a recordset and walked field by field, against the same translated SQL
// stepped with the raw sqlite3 API into plain values.
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/jet/dialect.h"

#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <variant>

namespace {

constexpr int RowCount = 20000;

const QString JoinSql = QStringLiteral(
    "SELECT A.ART_ID, A.CODICE, A.DESCRIZIONE, A.DATA_INS, A.PREZZO, A.QUANTITA, A.ATTIVO, C.DESCRIZIONE "
    "FROM ARTICOLI A INNER JOIN CATEGORIE C ON C.CAT_ID = A.CAT_ID ORDER BY A.ART_ID");

// The database, made once for every benchmark of the run.
class Fixture {
public:
    static Fixture& instance()
    {
        static Fixture fixture;
        return fixture;
    }

    QString path() const { return dir_.filePath(QStringLiteral("bench.mdb")); }

private:
    Fixture()
    {
        sqlite3* db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL;"
                     "CREATE TABLE CATEGORIE (CAT_ID INTEGER PRIMARY KEY AUTOINCREMENT, DESCRIZIONE VARCHAR(50));"
                     "CREATE TABLE ARTICOLI (ART_ID INTEGER PRIMARY KEY AUTOINCREMENT, CAT_ID INTEGER,"
                     " CODICE VARCHAR(20), DESCRIZIONE VARCHAR(255), DATA_INS DATETIME_TEXT,"
                     " PREZZO CURRENCY_REAL, QUANTITA DOUBLE, ATTIVO YESNO_INT);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)"
                     " INSERT INTO CATEGORIE (DESCRIZIONE) SELECT 'Categoria ' || i FROM n;"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
                     " INSERT INTO ARTICOLI (CAT_ID, CODICE, DESCRIZIONE, DATA_INS, PREZZO, QUANTITA, ATTIVO)"
                     " SELECT 1 + i % 100, 'A' || i, 'Articolo numero ' || i || ' della serie',"
                     " date('2010-01-01', '+' || (i % 3000) || ' days'), i * 0.37, i % 17 * 1.5,"
                     " CASE WHEN i % 3 = 0 THEN -1 ELSE 0 END FROM n;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    QTemporaryDir dir_;
};

QString connectionString()
{
    return QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(Fixture::instance().path());
}

using PlainValue = std::variant<std::monostate, long long, double, QString, QByteArray>;

// The raw walk: prepare, step, every column into a plain value.
long long walkRaw(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    long long cells = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            PlainValue value;
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER: value = static_cast<long long>(sqlite3_column_int64(stmt, i)); break;
            case SQLITE_FLOAT: value = sqlite3_column_double(stmt, i); break;
            case SQLITE_TEXT:
                value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i));
                break;
            case SQLITE_BLOB:
                value = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i));
                break;
            default: break;
            }
            benchmark::DoNotOptimize(value);
            ++cells;
        }
    }
    sqlite3_finalize(stmt);
    return cells;
}

// The layer's walk: open a snapshot, read every field of every row.
long long walkRecordset(ado::Connection& connection)
{
    ado::Recordset rs;
    rs.open(JoinSql, connection, ado::adOpenStatic, ado::adLockOptimistic);
    const int columns = rs.fieldCount();
    long long cells = 0;
    for (; !rs.eof(); rs.moveNext()) {
        for (int i = 0; i < columns; ++i) {
            vb::Variant value = rs.fields(i).value();
            benchmark::DoNotOptimize(value);
            ++cells;
        }
    }
    rs.close();
    return cells;
}

struct RawSide {
    RawSide()
    {
        sqlite3_open_v2(Fixture::instance().path().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        jet::prepareConnection(db);
        jet::TranslateOptions options;
        options.addHiddenKeys = true;       // the statement the recordset runs
        sql = jet::translate(db, JoinSql, options).sql.toUtf8();
    }
    ~RawSide() { sqlite3_close(db); }
    sqlite3* db = nullptr;
    QByteArray sql;
};

void BM_RawSqliteWalk(benchmark::State& state)
{
    RawSide raw;
    for (auto _ : state)
        benchmark::DoNotOptimize(walkRaw(raw.db, raw.sql));
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_RawSqliteWalk)->Unit(benchmark::kMillisecond);

void BM_RecordsetWalk(benchmark::State& state)
{
    ado::Connection connection;
    connection.open(connectionString());
    for (auto _ : state)
        benchmark::DoNotOptimize(walkRecordset(connection));
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_RecordsetWalk)->Unit(benchmark::kMillisecond);

// Both walks in turn; the counter "ratio" is the layer's time over the raw time.
void BM_LayerOverRaw(benchmark::State& state)
{
    RawSide raw;
    ado::Connection connection;
    connection.open(connectionString());
    using Clock = std::chrono::steady_clock;
    Clock::duration rawTime{}, layerTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(walkRaw(raw.db, raw.sql));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(walkRecordset(connection));
        const auto t2 = Clock::now();
        rawTime += t1 - t0;
        layerTime += t2 - t1;
    }
    state.counters["ratio"] = double(layerTime.count()) / double(std::max<Clock::rep>(rawTime.count(), 1));
}
BENCHMARK(BM_LayerOverRaw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
