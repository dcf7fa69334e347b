// How much the data layer costs over SQLite itself. A join of 20,000, of
// 200,000 and of 400,000 rows is opened as a recordset, walked field by field
// and closed,
// against the same translated SQL stepped with the raw sqlite3 API: once
// streaming (each row's values made and dropped), once keeping every row as
// plain values, as a snapshot must. Before timing, both sides read the rows
// once with a checksum that must be equal. Memory is the peak of resident
// memory while a side reads and holds all its rows, each side starting with
// no spare memory of its own (the allocator's and the snapshots' given back).
// The layer's processor time per row at each size, and over its time per
// row at 20,000 rows, beside the raw walk's, shows whether its cost grows as
// the rows do.
// Built, not run by ctest:
//   build/bench/bench_data
#include "comparison.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/values.h"
#include "platform/jet/dialect.h"

#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace {

const QString JoinSql = QStringLiteral(
    "SELECT A.ART_ID, A.CODICE, A.DESCRIZIONE, A.DATA_INS, A.PREZZO, A.QUANTITA, A.ATTIVO, C.DESCRIZIONE "
    "FROM ARTICOLI A INNER JOIN CATEGORIE C ON C.CAT_ID = A.CAT_ID ORDER BY A.ART_ID");
constexpr int VisibleColumns = 8;
constexpr int SmallestSize = 20000;

// One database per size, made once for every benchmark of the run.
class Database {
public:
    static const Database& ofRows(int rows)
    {
        static std::map<int, std::unique_ptr<Database>> made;
        auto& database = made[rows];
        if (!database)
            database.reset(new Database(rows));
        return *database;
    }

    QString path() const { return dir_.filePath(QStringLiteral("bench.mdb")); }

private:
    explicit Database(int rows)
    {
        sqlite3* db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        const QByteArray sql = QStringLiteral(
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE CATEGORIE (CAT_ID INTEGER PRIMARY KEY AUTOINCREMENT, DESCRIZIONE VARCHAR(50));"
            "CREATE TABLE ARTICOLI (ART_ID INTEGER PRIMARY KEY AUTOINCREMENT, CAT_ID INTEGER,"
            " CODICE VARCHAR(20), DESCRIZIONE VARCHAR(255), DATA_INS DATETIME_TEXT,"
            " PREZZO CURRENCY_REAL, QUANTITA DOUBLE, ATTIVO YESNO_INT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)"
            " INSERT INTO CATEGORIE (DESCRIZIONE) SELECT 'Categoria ' || i FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO ARTICOLI (CAT_ID, CODICE, DESCRIZIONE, DATA_INS, PREZZO, QUANTITA, ATTIVO)"
            " SELECT 1 + i % 100, 'A' || i, 'Articolo numero ' || i || ' della serie',"
            " date('2010-01-01', '+' || (i % 3000) || ' days'), i * 0.37, i % 17 * 1.5,"
            " CASE WHEN i % 3 = 0 THEN -1 ELSE 0 END FROM n;").arg(rows).toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    QTemporaryDir dir_;
};

using PlainValue = std::variant<std::monostate, long long, double, QString, QByteArray>;

PlainValue plainValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return static_cast<long long>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt, i));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return QByteArray(data, sqlite3_column_bytes(stmt, i));
    }
    default: return std::monostate();
    }
}

// The raw side: the statement the recordset runs (hidden keys included), on
// a connection of its own with the same functions and collation, opened as
// the layer opens its own: for one thread, so that no call takes SQLite's
// mutex.
class RawSide {
public:
    explicit RawSide(const Database& database)
    {
        sqlite3_open_v2(database.path().toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        jet::prepareConnection(db_);
        jet::TranslateOptions options;
        options.addHiddenKeys = true;
        sql_ = jet::translate(db_, JoinSql, options).sql.toUtf8();
    }
    ~RawSide()
    {
        jet::releaseStatements(db_);
        sqlite3_close(db_);
    }
    RawSide(const RawSide&) = delete;
    RawSide& operator=(const RawSide&) = delete;

    // Calls visit(stmt, columns) on every row.
    template <class Visit>
    void walk(Visit&& visit) const
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, sql_.constData(), int(sql_.size()), &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            visit(stmt, columns);
        sqlite3_finalize(stmt);
    }

    // Each value made and dropped.
    long long stream() const
    {
        long long cells = 0;
        walk([&](sqlite3_stmt* stmt, int columns) {
            for (int i = 0; i < columns; ++i) {
                PlainValue value = plainValue(stmt, i);
                benchmark::DoNotOptimize(value);
                ++cells;
            }
        });
        return cells;
    }

    // Every row kept, one row after the other in one vector.
    std::vector<PlainValue> keep() const
    {
        std::vector<PlainValue> rows;
        walk([&](sqlite3_stmt* stmt, int columns) {
            for (int i = 0; i < columns; ++i)
                rows.push_back(plainValue(stmt, i));
        });
        return rows;
    }

    int columns() const
    {
        int count = 0;
        walk([&](sqlite3_stmt*, int columns) { count = columns; });
        return count;
    }

private:
    sqlite3* db_ = nullptr;
    QByteArray sql_;
};

ado::Recordset openRecordset(const ado::Connection& connection)
{
    ado::Recordset rs;
    rs.open(JoinSql, connection, ado::adOpenStatic, ado::adLockOptimistic);
    return rs;
}

// The layer's walk: open a snapshot, read every field of every row, close.
long long walkRecordset(const ado::Connection& connection)
{
    ado::Recordset rs = openRecordset(connection);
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

// A checksum of the visible values as the database stores them: the
// recordset's dates back to ISO text, Yes/No to -1/0, amounts to doubles
// (both sides rounded to the ten-thousandths a Currency keeps).
class Checksum {
public:
    void add(const PlainValue& value)
    {
        mix(value.index());
        if (const auto* whole = std::get_if<long long>(&value))
            mix(static_cast<unsigned long long>(*whole));
        else if (const auto* real = std::get_if<double>(&value))
            mix(static_cast<unsigned long long>(std::llround(*real * 10000)));
        else if (const auto* text = std::get_if<QString>(&value))
            mixBytes(text->toUtf8());
        else if (const auto* bytes = std::get_if<QByteArray>(&value))
            mixBytes(*bytes);
    }

    void add(const vb::Variant& value)
    {
        switch (value.type()) {
        case vb::VarType::Null:
        case vb::VarType::Empty: add(PlainValue()); break;
        case vb::VarType::Boolean:
        case vb::VarType::Integer:
        case vb::VarType::Long:
        case vb::VarType::Byte: add(PlainValue(static_cast<long long>(value.longValue()))); break;
        case vb::VarType::Double:
        case vb::VarType::Currency: add(PlainValue(value.doubleValue())); break;
        case vb::VarType::Date: add(PlainValue(ado::formatIsoDate(value.dateValue()))); break;
        case vb::VarType::Binary: add(PlainValue(value.bytesValue())); break;
        default: add(PlainValue(value.stringValue())); break;
        }
    }

    unsigned long long value() const { return hash_; }

private:
    void mix(unsigned long long word)
    {
        for (int i = 0; i < 8; ++i)
            mixByte(static_cast<unsigned char>(word >> (8 * i)));
    }
    void mixBytes(const QByteArray& bytes)
    {
        mix(static_cast<unsigned long long>(bytes.size()));
        for (char c : bytes)
            mixByte(static_cast<unsigned char>(c));
    }
    void mixByte(unsigned char byte) { hash_ = (hash_ ^ byte) * 0x100000001B3ULL; }

    unsigned long long hash_ = 0xCBF29CE484222325ULL;   // FNV-1a
};

unsigned long long rawChecksum(const RawSide& raw)
{
    Checksum sum;
    raw.walk([&](sqlite3_stmt* stmt, int) {
        for (int i = 0; i < VisibleColumns; ++i)
            sum.add(plainValue(stmt, i));
    });
    return sum.value();
}

unsigned long long recordsetChecksum(const ado::Connection& connection)
{
    ado::Recordset rs = openRecordset(connection);
    Checksum sum;
    for (; !rs.eof(); rs.moveNext()) {
        for (int i = 0; i < rs.fieldCount(); ++i)
            sum.add(rs.fields(i).value());
    }
    return sum.value();
}

// A line of the process's status in bytes ("VmRSS:" resident now, "VmHWM:"
// the peak since it was last reset); -1 when it cannot be read.
long long statusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(std::strlen(key))) * 1024;
    }
    return -1;
}

// The peak of resident memory while make() runs and its result is held, over
// the memory before; -1 when the system cannot reset the peak.
template <class Make>
long long peakBytes(Make&& make)
{
    make();                                 // warms the caches, which both sides share
    ado::releaseSpareSnapshotMemory();      // freed memory goes back: the rows take new pages
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";   // the peak starts again from now
    const long long before = statusBytes("VmRSS:");
    long long peak = -1;
    {
        const auto held = make();
        benchmark::DoNotOptimize(held);
        peak = statusBytes("VmHWM:");
    }
    return before < 0 || peak < before ? -1 : peak - before;
}

ado::Connection openConnection(const Database& database)
{
    ado::Connection connection;
    connection.open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(database.path()));
    return connection;
}

void rawStreaming(benchmark::State& state)
{
    const RawSide raw(Database::ofRows(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.stream());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void rawKeepingRows(benchmark::State& state)
{
    const RawSide raw(Database::ofRows(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.keep());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void recordsetWalk(benchmark::State& state)
{
    const ado::Connection connection = openConnection(Database::ofRows(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(walkRecordset(connection));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The three walks in turn in every round, after the check that both sides
// read the same rows: the ratios of the report.
void sideBySide(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const Database& database = Database::ofRows(rows);
    const RawSide raw(database);
    const ado::Connection connection = openConnection(database);
    const unsigned long long rawSum = rawChecksum(raw);
    if (rawSum != recordsetChecksum(connection) || raw.columns() < VisibleColumns) {
        state.SkipWithError("the recordset and the raw walk read different rows");
        return;
    }
    bench::Interleaved rounds({
        [&] { benchmark::DoNotOptimize(walkRecordset(connection)); },
        [&] { benchmark::DoNotOptimize(raw.stream()); },
        [&] { benchmark::DoNotOptimize(raw.keep()); },
    });
    for (auto _ : state)
        rounds.round();
    const long long layerBytes = peakBytes([&] { return openRecordset(connection); });
    const long long rawBytes = peakBytes([&] { return raw.keep(); });
    const double overStreaming = rounds.ratio(0, 1);
    // The layer's processor time per row, kept per size for the growth line.
    static std::map<int, double> perRow;
    static std::map<int, double> rawPerRow;
    perRow[rows] = rounds.seconds(0) / rows;
    rawPerRow[rows] = rounds.seconds(1) / rows;
    const double overKept = rounds.ratio(0, 2);
    const double memory = double(layerBytes) / double(std::max(rawBytes, 1LL));
    state.counters["layer/raw_stream"] = overStreaming;
    state.counters["clock_layer/raw_stream"] = rounds.clockRatio(0, 1);
    state.counters["layer/raw_kept"] = overKept;
    state.counters["layer_peak_MiB"] = double(layerBytes) / (1 << 20);
    state.counters["raw_kept_peak_MiB"] = double(rawBytes) / (1 << 20);
    state.counters["checksum"] = double(rawSum % 1000000);
    const std::string size = QStringLiteral("%L1 rows").arg(rows).toStdString();
    const auto [streamingLow, streamingHigh] = rounds.spread(0, 1);
    const auto [keptLow, keptHigh] = rounds.spread(0, 2);
    bench::record({"recordset time / raw streaming walk, " + size, overStreaming, "<= 1.2", overStreaming <= 1.2,
                   streamingLow, streamingHigh, rounds.clockRatio(0, 1)});
    bench::record({"recordset time / raw walk keeping rows, " + size, overKept, "reference", true, keptLow, keptHigh,
                   rounds.clockRatio(0, 2)});
    // The time per row itself, in microseconds of processor time.
    state.counters["layer_us_per_row"] = perRow[rows] * 1e6;
    state.counters["raw_stream_us_per_row"] = rawPerRow[rows] * 1e6;
    bench::record({"recordset time per row in microseconds, " + size, perRow[rows] * 1e6, "reference", true});
    bench::record({"raw streaming time per row in microseconds, " + size, rawPerRow[rows] * 1e6, "reference", true});
    if (rows != SmallestSize && perRow.count(SmallestSize)) {
        // SQLite's own time per row grows with the rows too (less of the
        // database stays in the caches): the layer's growth is set against
        // the raw walk's.
        const double growth = perRow[rows] / perRow[SmallestSize];
        const double rawGrowth = rawPerRow[rows] / rawPerRow[SmallestSize];
        bench::record({"recordset time per row, " + size + " / 20,000 rows", growth, "reference", true});
        bench::record({"raw streaming time per row, " + size + " / 20,000 rows", rawGrowth, "reference", true});
        bench::record({"recordset's growth per row / the raw walk's, " + size, growth / rawGrowth, "<= 1.25",
                       growth / rawGrowth <= 1.25});
    }
    if (layerBytes >= 0 && rawBytes > 0)
        bench::record({"recordset peak memory / raw rows kept, " + size, memory, "<= 1", memory <= 1});
}

BENCHMARK(rawStreaming)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(rawKeepingRows)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(recordsetWalk)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(sideBySide)->Arg(SmallestSize)->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(sideBySide)->Arg(200000)->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(sideBySide)->Arg(400000)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runAndReport(argc, argv);
}
