// How long the document register takes to open one year of documents of
// both directions (the filter's one query, every row made into the grid's
// row and the pictures pass with its overdue set) against the same query
// stepped with the raw sqlite3 API, each row's texts made and the overdue set
// read once; and how long a heading click takes to sort the list again
// against the raw query ordered by the same keys. At 5,000 and 50,000
// documents, so that the growth shows. Before timing, both sides must list
// the same rows.
// Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_register
#include "comparison.h"
#include "programbench.h"
#include "rawquery.h"
#include "core/globals.h"
#include "core/programconnection.h"
#include "platform/ado/connection.h"
#include "platform/jet/dialect.h"
#include "platform/vb/format.h"
#include "platform/os/folders.h"
#include "platform/widgets/flexgrid.h"
#include "register/frmGrigliaDoc.h"
#include "register/registerquery.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <utility>
#include <unordered_set>
#include <vector>

namespace {

const QString DefaultOrder = QStringLiteral(" ORDER BY CONTO_ID, ANNO, TIPO, MOV, DATA_FATT, FATT_NUM");

// A program database made from the template with documents of 2010 and
// 2011: four outgoing to one incoming, a tenth of the outgoing ones with an
// instalment overdue; open as the program's connection.
class Database {
public:
    explicit Database(int documents)
    {
        QFile::copy(os::resourceFolder() + QStringLiteral("/dbstruttura"), path());
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        sqlite3* db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        jet::prepareConnection(db);
        const QByteArray sql =
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                " INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, STATO_PAG, SOSPESA, BLOCCATA,"
                " ALIAS, RAGIONE_SOCIALE, COGNOME, NOME)"
                " SELECT substr('FNRBPO', i % 6 + 1, 1), i, '00' || (i % 3), 2010 + i % 2,"
                " printf('%d-%02d-%02d', 2010 + i % 2, i % 12 + 1, i % 28 + 1), i * 1.5, substr('SPN', i % 3 + 1, 1),"
                " -(i % 7 = 0), -(i % 11 = 0), 'C' || (i % 997), CASE WHEN i % 2 THEN 'Ditta ' || i ELSE '' END,"
                " 'Rossi', 'Anna ' || i FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)"
                " INSERT INTO DOC_ENTRATA (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, STATO_PAG, ALIAS,"
                " RAGIONE_SOCIALE) SELECT substr('FRNB', i % 4 + 1, 1), 'A/' || i, '00' || (i % 3), 2010 + i % 2,"
                " printf('%d-%02d-%02d', 2010 + i % 2, i % 12 + 1, i % 28 + 1), i, 'N', 'F' || (i % 97), 'Fornitore ' || i"
                " FROM n;"
                "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, PAGATO, TIPO_DESCR)"
                " SELECT FATT_ID, 'E', '2011-01-31', 10, 0, 'Rata' FROM FATTURE WHERE FATT_ID % 10 = 0;")
                .arg(documents * 8 / 10)
                .arg(documents * 2 / 10)
                .toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    QString path() const { return dir_.filePath(QStringLiteral("registro.mdb")); }

    void open() const
    {
        if (ModGlobali::Connessione.state() == ado::adStateOpen)
            core::closeProgramConnection();
        ModIni::PathDb = path();
        core::openProgramConnection();
    }

private:
    QTemporaryDir dir_;
};

Database& database(int documents)
{
    static std::map<int, std::unique_ptr<Database>> made;
    auto& slot = made[documents];
    if (!slot)
        slot = std::make_unique<Database>(documents);
    slot->open();
    return *slot;
}

// The register's query for the documents of 2011, both directions.
core::BoundQuery annata()
{
    registro::CriteriDocumenti criteri;
    criteri.dataDal = vb::DateSerial(2011, 1, 1);
    criteri.dataAl = vb::DateSerial(2011, 12, 31);
    return registro::queryRegistro(criteri);
}

// The raw side: the same query translated once, its values bound as the
// stored texts they compare with, stepped with each row's texts made.
class RawSide {
public:
    RawSide(const QString& path, const core::BoundQuery& query, const QString& order)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        jet::prepareConnection(db_);
        QString sql = query.sql;
        sql.truncate(sql.lastIndexOf(QLatin1String(" ORDER BY")));
        sql_ = jet::translate(db_, sql + order).sql.toUtf8();
        for (const vb::Variant& value : query.values)
            values_.push_back(vb::Format(value, QStringLiteral("yyyy-MM-dd")).toUtf8());
        overdue_ = jet::translate(db_, QStringLiteral("SELECT F.FATT_ID FROM FATTURE F WHERE EXISTS(SELECT * FROM "
                                                      "PAGAMENTI WHERE DATA_SCAD < '2011-06-10' AND NOT PAGATO AND "
                                                      "MOV_CASSA='E' AND FATT_ID=F.FATT_ID)"))
                       .sql.toUtf8();
    }
    ~RawSide()
    {
        jet::releaseStatements(db_);
        sqlite3_close(db_);
    }

    // The rows as the grid's texts; the first FATT_ID and the count.
    std::pair<long, int> run() const
    {
        std::unordered_set<long> late;
        step(overdue_, {}, [&](sqlite3_stmt* s) { late.insert(sqlite3_column_int64(s, 0)); });
        QStringList rows;
        long first = 0;
        step(sql_, values_, [&](sqlite3_stmt* s) {
            const auto text = [&](int c) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                         sqlite3_column_bytes(s, c));
            };
            const long id = sqlite3_column_int64(s, 0);
            if (rows.isEmpty())
                first = id;
            const QString ragione = text(15);
            QStringList cells{QString::number(id), QString(), text(4), text(3), text(1), text(5), text(6), text(11),
                              text(7), QDate::fromString(text(8).left(10), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")),
                              QLocale(QLocale::Italian).toString(sqlite3_column_double(s, 9), 'f', 2),
                              ragione.isEmpty() ? text(14) + QLatin1Char(' ') + text(13) : ragione, text(12),
                              late.count(id) ? QStringLiteral("late") : QString()};
            rows << cells.join(QLatin1Char('\t'));
        });
        return {first, int(rows.size())};
    }

private:
    template <class Row>
    void step(const QByteArray& sql, const std::vector<QByteArray>& values, Row&& row) const
    {
        bench::stepBound(db_, sql, values, std::forward<Row>(row));
    }

    sqlite3* db_ = nullptr;
    QByteArray sql_;
    QByteArray overdue_;
    std::vector<QByteArray> values_;
};

std::pair<long, int> listed(frmGrigliaDoc& registro)
{
    return {registro.fxgDoc->textMatrix(1, 0).toLong(), registro.fxgDoc->rows() - 1};
}

void opening(benchmark::State& state)
{
    const Database& db = database(int(state.range(0)));
    const core::BoundQuery query = annata();
    frmGrigliaDoc registro;
    registro.setQuery(query);
    const RawSide raw(db.path(), query, DefaultOrder);
    if (listed(registro).second != raw.run().second || listed(registro).second < 1) {
        state.SkipWithError("the register and the raw query list different rows");
        return;
    }
    const std::string size = std::to_string(state.range(0));
    bench::programAgainstRaw(
        state, [&] { registro.CaricaDatiRs(); }, [&] { benchmark::DoNotOptimize(raw.run()); }, "register/raw",
        "register of one year of " + size + " documents opened / raw query", 2);
}

void headingClick(benchmark::State& state)
{
    const Database& db = database(int(state.range(0)));
    const core::BoundQuery query = annata();
    frmGrigliaDoc registro;
    registro.setQuery(query);
    registro.Ordina(10);   // the amount added as the last key
    const RawSide raw(db.path(), query, DefaultOrder + QStringLiteral(", TOT_FATT"));
    if (listed(registro) != raw.run()) {
        state.SkipWithError("the sorted register and the ordered raw query differ");
        return;
    }
    const std::string size = std::to_string(state.range(0));
    bench::programAgainstRaw(
        state, [&] { registro.Ordina(10); }, [&] { benchmark::DoNotOptimize(raw.run()); }, "sort/raw",
        "heading click on " + size + " documents / raw ordered query", 1.5);
}

BENCHMARK(opening)->Arg(5000)->Arg(50000)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(headingClick)->Arg(5000)->Arg(50000)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv, QDate(2011, 6, 10));
}
