// How much the document window costs over SQLite itself, in one run:
//  - saving a new invoice of 100 lines through the window's save (the total
//    and year checks, the counter, the free number, the date order, the
//    lines' batch, the links' dates, the payment state and the reload)
//    against the bare inserts of the same header and lines with the raw
//    sqlite3 API in one transaction;
//  - opening a saved document of 500 lines in a new window (header, parties,
//    lines grid, totals) against the raw select of its header and lines.
// The window is made and filled outside the timed part. Before timing, the
// window's save and the raw inserts must store the same 100 lines, and the
// opened window show the 500 stored lines (number and description) in order.
// Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_documents
#include "comparison.h"
#include "core/globals.h"
#include "core/numberingsetup.h"
#include "core/programconnection.h"
#include "documents/FrmDocumento.h"
#include "platform/jet/dialect.h"
#include "platform/os/folders.h"
#include "platform/ui/scriptedui.h"
#include "platform/vb/date.h"
#include "platform/vb/variant.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int SavedLines = 100;
constexpr int OpenedLines = 500;
constexpr int Rounds = 15;

using bench::median;
using bench::processorSeconds;

// A program database made from the template, with this year's counters, open
// as the program's connection.
class Database {
public:
    static Database& instance()
    {
        static Database database;
        return database;
    }

    QString path() const { return dir_.filePath(QStringLiteral("documenti.mdb")); }

private:
    Database()
    {
        qputenv("LORVO_HOME", dir_.filePath(QStringLiteral("home")).toUtf8());
        QFile::copy(os::resourceFolder() + QStringLiteral("/dbstruttura"), path());
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        ModIni::PathDb = path();
        core::openProgramConnection();
        ModGlobali::LivelloUtente = 2;
        ModApertura::InsertConti(2011);
        ModApertura::InsertNuovoAnnoNumerazione(2011);
    }

    QTemporaryDir dir_;
};

std::unique_ptr<FrmDocumento> openWindow(long fattId)
{
    ModGlobali::OperazioneCorrente = fattId >= 1 ? QStringLiteral("mod") : QStringLiteral("ins");
    auto window = std::make_unique<FrmDocumento>();
    window->setTipoDoc(QStringLiteral("F"));
    window->setContoDoc(QStringLiteral("001"));
    window->setIDdoc(fattId);
    return window;
}

// A new invoice with its lines written into its set, as the line editor writes them.
std::unique_ptr<FrmDocumento> newInvoice(int lines)
{
    auto window = openWindow(0);
    window->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 12, 31)));
    documents::LineSet& set = window->rsDett();
    for (int n = 1; n <= lines; ++n) {
        set.addNew();
        set.fields(QStringLiteral("FATT_ID")).setValue(0);
        set.fields(QStringLiteral("NRIGA")).setValue(n);
        set.fields(QStringLiteral("ART_ID")).setValue(QStringLiteral("100"));
        set.fields(QStringLiteral("DESCRIZIONE")).setValue(QStringLiteral("Articolo generico numero %1").arg(n));
        set.fields(QStringLiteral("QUANTITA")).setValue(2.0);
        set.fields(QStringLiteral("PREZZO")).setValue(10.5 + n);
        set.fields(QStringLiteral("IMPORTO")).setValue(2 * (10.5 + n));
        set.fields(QStringLiteral("IVA")).setValue(n % 2 ? 22.0 : 10.0);
        set.update();
    }
    set.setSort(QStringLiteral("NRIGA"));
    set.moveFirst();
    window->ImpostaCampiDett(set);
    return window;
}

// The stored lines of a document, one text per line, in their order.
QStringList linesOf(long fattId)
{
    ado::Recordset rs = ModGlobali::Connessione.execute(
        QStringLiteral("SELECT NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, IMPORTO, IVA FROM DETT_FATTURE "
                       "WHERE FATT_ID=%1 ORDER BY NRIGA")
            .arg(fattId));
    QStringList lines;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << vb::CStr(rs.fields(i).value());
        lines << values.join(QLatin1Char(';'));
    }
    return lines;
}

// The raw side of the save: the header and the lines inserted with bound
// statements in one transaction on a connection of its own.
class RawInserts {
public:
    RawInserts()
    {
        sqlite3_open(Database::instance().path().toUtf8().constData(), &db_);
        jet::prepareConnection(db_);
        sqlite3_busy_timeout(db_, 5000);
    }
    ~RawInserts() { sqlite3_close(db_); }

    // The new invoice's FATT_ID.
    long run(int number) const
    {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* header = nullptr;
        sqlite3_prepare_v2(db_,
                           "INSERT INTO FATTURE (TIPO, CONTO_ID, FATT_NUM, ANNO, DATA_FATT, LUOGO_EMISS, SOSPESA,"
                           " BLOCCATA, RIFERIMENTO, DESCR_PAG, TOT_FATT, IMPONIBILE_IVA, IMP_IVA, STATO_PAG, ALIAS,"
                           " TIPO_ANAG, RAGIONE_SOCIALE) VALUES ('F', '001', ?, 2011, '2011-12-31', 'Roma', 0, 0, '',"
                           " '', 1000.5, 900, 100.5, 'N', '', 0, '')",
                           -1, &header, nullptr);
        sqlite3_bind_int(header, 1, number);
        sqlite3_step(header);
        sqlite3_finalize(header);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(db_,
                           "INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, IMPORTO,"
                           " IVA) VALUES (?, ?, '100', ?, 2, ?, ?, ?)",
                           -1, &line, nullptr);
        for (int n = 1; n <= SavedLines; ++n) {
            const QByteArray description = QStringLiteral("Articolo generico numero %1").arg(n).toUtf8();
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int(line, 2, n);
            sqlite3_bind_text(line, 3, description.constData(), int(description.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 4, 10.5 + n);
            sqlite3_bind_double(line, 5, 2 * (10.5 + n));
            sqlite3_bind_double(line, 6, n % 2 ? 22.0 : 10.0);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        sqlite3_finalize(line);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return long(id);
    }

    // The raw side of the opening: the header's and the lines' values read.
    long select(long fattId) const
    {
        long values = 0;
        for (const char* sql : {"SELECT * FROM FATTURE WHERE FATT_ID=?",
                                "SELECT * FROM DETT_FATTURE WHERE FATT_ID=? ORDER BY NRIGA"}) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
            sqlite3_bind_int64(stmt, 1, fattId);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                    values += sqlite3_column_bytes(stmt, i) >= 0 ? 1 : 0;
            sqlite3_finalize(stmt);
        }
        return values;
    }

private:
    sqlite3* db_ = nullptr;
};

void saveSideBySide(benchmark::State& state)
{
    Database::instance();
    const RawInserts raw;
    int number = 100000;
    {
        auto check = newInvoice(SavedLines);
        check->Salva();
        const QStringList saved = check->IDdoc() < 1 ? QStringList() : linesOf(check->IDdoc());
        if (saved.size() != SavedLines || saved != linesOf(raw.run(number))) {
            state.SkipWithError("the window's save and the raw inserts did not store the same lines");
            return;
        }
    }
    std::vector<double> window;
    std::vector<double> bare;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            auto invoice = newInvoice(SavedLines);
            double start = processorSeconds();
            invoice->Salva();
            window.push_back(processorSeconds() - start);
            start = processorSeconds();
            raw.run(++number);
            bare.push_back(processorSeconds() - start);
        }
    }
    const double ratio = median(window) / median(bare);
    state.counters["save/raw"] = ratio;
    bench::record({"new invoice of 100 lines saved / raw inserts", ratio, "<= 3", ratio <= 3});
}

void openSideBySide(benchmark::State& state)
{
    Database::instance();
    const RawInserts raw;
    long id = 0;
    {
        auto invoice = newInvoice(OpenedLines);
        invoice->Salva();
        id = invoice->IDdoc();
    }
    {
        auto check = openWindow(id);
        QStringList shown;
        for (int row = 1; row < check->dbgDoc->rows(); ++row)
            shown << check->dbgDoc->textMatrix(row, 1) + QLatin1Char(';') + check->dbgDoc->textMatrix(row, 3);
        QStringList stored;
        for (const QString& line : linesOf(id))
            stored << line.section(QLatin1Char(';'), 0, 0) + QLatin1Char(';') + line.section(QLatin1Char(';'), 2, 2);
        if (shown.size() != OpenedLines || shown != stored) {
            state.SkipWithError("the window did not show the 500 stored lines");
            return;
        }
    }
    std::vector<double> window;
    std::vector<double> bare;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            double start = processorSeconds();
            auto opened = openWindow(id);
            window.push_back(processorSeconds() - start);
            start = processorSeconds();
            benchmark::DoNotOptimize(raw.select(id));
            bare.push_back(processorSeconds() - start);
        }
    }
    const double ratio = median(window) / median(bare);
    state.counters["open/raw"] = ratio;
    bench::record({"saved document of 500 lines opened / raw select", ratio, "<= 3", ratio <= 3});
}

BENCHMARK(saveSideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(openSideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No box may wait for a user; none is expected.
    ui::ScriptedUi boxes;
    const int result = bench::runAndReport(argc, argv);
    core::closeProgramConnection();
    return result;
}
