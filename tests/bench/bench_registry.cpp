// How long the registry list takes to open 20,000 clients and find one as
// the user types, against the same translated query stepped with the raw
// sqlite3 API, each row's code and shown name made into the text of a grid
// row and the typed prefixes looked for in those texts. Before timing, both
// sides must find the same party.
// Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_registry
#include "comparison.h"
#include "rawquery.h"
#include "core/globals.h"
#include "core/programconnection.h"
#include "platform/jet/dialect.h"
#include "platform/widgets/flexgrid.h"
#include "registry/frmAnagrafica.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

const QString ClientQuery = QStringLiteral(
    "SELECT ANA_ID, ALIAS, RAGIONE_SOCIALE, NOME, COGNOME, TIPO FROM ANAGRAFICA WHERE ISCLIENTE=TRUE"
    " ORDER BY IIF(RAGIONE_SOCIALE>'',RAGIONE_SOCIALE,NOME)");
const QStringList Typed = {QStringLiteral("r"), QStringLiteral("ro"), QStringLiteral("ros"), QStringLiteral("rossi 1")};
constexpr int Parties = 20000;

// A program database with the registry's table and 20,000 clients, half of
// them persons, open as the program's connection.
class Database {
public:
    static Database& instance()
    {
        static Database database;
        return database;
    }

    QString path() const { return dir_.filePath(QStringLiteral("anagrafica.mdb")); }

private:
    Database()
    {
        sqlite3* db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        jet::prepareConnection(db);
        const QByteArray sql = QStringLiteral(
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE ANAGRAFICA (ANA_ID INTEGER PRIMARY KEY AUTOINCREMENT, ALIAS VARCHAR(50) COLLATE JETNOCASE,"
            " TIPO SMALLINT, RAGIONE_SOCIALE VARCHAR(150) COLLATE JETNOCASE, COGNOME VARCHAR(50) COLLATE JETNOCASE,"
            " NOME VARCHAR(50) COLLATE JETNOCASE, PARTITA_IVA VARCHAR(11), CODICE_FISCALE VARCHAR(16),"
            " ISCLIENTE YESNO_INT NOT NULL DEFAULT 0, ISFORNITORE YESNO_INT NOT NULL DEFAULT 0,"
            " ISVETTORE YESNO_INT NOT NULL DEFAULT 0, ISPERSONALE YESNO_INT NOT NULL DEFAULT 0,"
            " ISALTRO YESNO_INT NOT NULL DEFAULT 0, MODPAG_ID INTEGER, SCONTO DOUBLE);"
            "CREATE UNIQUE INDEX UX_ANAGRAFICA_ALIAS ON ANAGRAFICA (ALIAS);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO ANAGRAFICA (ALIAS, TIPO, RAGIONE_SOCIALE, COGNOME, NOME, ISCLIENTE)"
            " SELECT 'C' || i, i % 2,"
            " CASE WHEN i % 2 = 1 THEN 'Ditta ' || (i * 7919 % 10007) || ' srl' ELSE '' END,"
            " CASE WHEN i % 2 = 0 THEN 'Rossi ' || i ELSE '' END,"
            " CASE WHEN i % 2 = 0 THEN 'Nome ' || (i * 104729 % 9973) ELSE '' END, -1 FROM n;")
                                   .arg(Parties)
                                   .toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ModIni::PathDb = path();
        core::openProgramConnection();
    }

    QTemporaryDir dir_;
};

// The program's side: the list window loaded by its query, then the find box
// typed into; the code of the row found.
QString programSide(frmAnagrafica& list)
{
    list.setSqlString(ClientQuery);
    for (const QString& text : Typed)
        list.txtFind->setText(text);
    return list.cella(0);
}

// The raw side: the translated query stepped, each row's grid text made, the
// typed prefixes looked for in the names as the list compares them.
class RawSide {
public:
    QString run() const
    {
        std::vector<QString> codes;
        std::vector<QString> names;
        query_.forEachRow([&](sqlite3_stmt* stmt) {
            const auto text = [&](int column) { return bench::columnText(stmt, column); };
            const bool person = sqlite3_column_type(stmt, 5) != SQLITE_NULL && sqlite3_column_int(stmt, 5) == 0;
            codes.push_back(text(1));
            names.push_back(person ? text(4) + QLatin1Char(' ') + text(3) : text(2));
        });
        QString found;
        for (const QString& typed : Typed)
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i].startsWith(typed, Qt::CaseInsensitive)) {
                    found = codes[i];
                    break;
                }
        return found;
    }

private:
    bench::RawQuery query_{Database::instance().path(), ClientQuery};
};

void sideBySide(benchmark::State& state)
{
    Database::instance();
    frmAnagrafica list;
    list.Label1->setText(QStringLiteral("Clienti"));
    const RawSide raw;
    if (programSide(list) != raw.run() || raw.run().isEmpty()) {
        state.SkipWithError("the list and the raw query found different parties");
        return;
    }
    bench::programAgainstRaw(
        state, [&] { benchmark::DoNotOptimize(programSide(list)); }, [&] { benchmark::DoNotOptimize(raw.run()); },
        "list/raw", "registry list of 20,000 opened and searched / raw query", 3);
}

BENCHMARK(sideBySide)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = bench::runAndReport(argc, argv);
    core::closeProgramConnection();
    return result;
}
