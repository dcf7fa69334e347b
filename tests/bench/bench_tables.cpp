// How much the article list costs over SQLite itself. The list window is
// opened on 20,000 articles (the query, the grid filled row by row, the count
// label) and a row is found by typing its code's start, against the raw
// sqlite3 API stepping the same translated query into the same texts (code
// and description of each row) and finding the same row by the same start.
// Before timing, both sides must find the same row and count the same rows.
// Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_tables
#include "comparison.h"
#include "rawquery.h"
#include "core/globals.h"
#include "core/programconnection.h"
#include "platform/jet/dialect.h"
#include "platform/widgets/flexgrid.h"
#include "tables/frmArticoli.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int Articles = 20000;
const QString ListSql = QStringLiteral("SELECT* FROM ARTICOLI WHERE TIPOLOGIA=0 ORDER BY ART_ID");
// The start of a description typed to find the last row of the list.
const QString Typed = QStringLiteral("articolo numero 19999");

// A copy of the empty-database template with the articles, open as the
// program's connection for the whole run.
class Database {
public:
    static Database& instance()
    {
        static Database database;
        return database;
    }

    QString path() const { return dir_.filePath(QStringLiteral("bench.mdb")); }

private:
    Database()
    {
        QFile::copy(QStringLiteral(LORVO_RESOURCE_DIR "/dbstruttura"), path());
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        sqlite3* db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        jet::prepareConnection(db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS) "
                           "VALUES (?, 0, ?, ?, ?, 20, ?)",
                           -1, &insert, nullptr);
        for (int i = 0; i < Articles; ++i) {
            const QByteArray code = QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
            const QByteArray description = QStringLiteral("Articolo numero %1 della prova di velocità").arg(i).toUtf8();
            sqlite3_bind_text(insert, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, i % 3 ? "M" : "S", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, description.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 4, i * 1.25);
            sqlite3_bind_text(insert, 5, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ModIni::PathDb = path();
        core::openProgramConnection();
        ModGlobali::LivelloUtente = 3;
    }

    QTemporaryDir dir_;
};

struct Found {
    long rows = 0;
    int row = 0;   // the row found by typing, from 1
};

// The program's side: the list window opened, loaded and searched.
Found openList()
{
    frmArticoli list;
    list.setSqlString(ListSql);
    list.PosizionaSuRecord(Typed);
    return {list.Label2->text().section(QLatin1Char(' '), -1).toLong(), list.fxg()->row()};
}

// The raw side: the same query stepped, every column read (as the list's
// snapshot reads them) and the code and description kept as texts, and the
// same search by the typed start, without regard to case.
class RawSide {
public:
    Found run() const
    {
        QStringList codes;
        QStringList descriptions;
        double sum = 0;
        query_.forEachRow([&](sqlite3_stmt* stmt) {
            const int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    sum += double(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    sum += sqlite3_column_double(stmt, c);
                    break;
                case SQLITE_TEXT:
                    sum += double(*sqlite3_column_text(stmt, c));
                    break;
                default:
                    break;
                }
            }
            codes << bench::columnText(stmt, 0);
            descriptions << bench::columnText(stmt, 3);
        });
        benchmark::DoNotOptimize(sum);
        Found found{long(codes.size()), 0};
        for (int r = 0; r < descriptions.size() && !found.row; ++r)
            if (descriptions[r].startsWith(Typed, Qt::CaseInsensitive))
                found.row = r + 1;
        return found;
    }

private:
    bench::RawQuery query_{Database::instance().path(), ListSql};
};

void sideBySide(benchmark::State& state)
{
    Database::instance();
    const RawSide raw;
    const Found program = openList();
    const Found reference = raw.run();
    if (program.rows != Articles || reference.rows != Articles || program.row != Articles || reference.row != Articles) {
        state.SkipWithError("the list and the raw query read or found different rows");
        return;
    }
    bench::programAgainstRaw(
        state, [&] { benchmark::DoNotOptimize(openList()); }, [&] { benchmark::DoNotOptimize(raw.run()); }, "list/raw",
        "article list opened and searched / raw query, 20,000 rows", 3);
}

BENCHMARK(sideBySide)->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int result = bench::runAndReport(argc, argv);
    core::closeProgramConnection();
    return result;
}
