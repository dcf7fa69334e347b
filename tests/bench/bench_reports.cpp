// How long the program's reports take to print a shop's year against a
// careful hand-written program that reads the same rows (the report's own
// query, translated once and stepped with the raw sqlite3 API) and writes
// their texts with the program's PDF writer on as many pages (rawreport.h):
// - the invoices and receipts per party of one year of 20,000 outgoing
//   documents for 2,000 parties (with their paid amounts), the documents
//   per holder and the VAT list per party of the same year,
// - the payments report of the year's instalments (over 20,000),
// - the article turnover over the invoices' and receipts' lines of two
//   such years (over 200,000 lines, five hundred articles).
// Before timing, both files are read back with pdftotext: every word the
// hand-written side writes must be in the program's file as often, and the
// page counts must match; the share of the program's words they cover is
// printed beside the ratios.
// Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_reports
#include "comparison.h"
#include "programbench.h"
#include "rawreport.h"
#include "shopyear.h"
#include "core/programconnection.h"
#include "platform/os/folders.h"
#include "platform/vb/date.h"
#include "reports/archiveselection.h"
#include "reports/clientselection.h"
#include "reports/paymentselection.h"
#include "reports/printjobs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

bench::ShopYear& database()
{
    static bench::ShopYear made(bench::ShopSizes{2000, 20000, 5000, 8});
    made.open();
    return made;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

vb::Date yearStart() { return vb::DateSerial(bench::ShopYearMeasured, 1, 1); }
vb::Date yearEnd() { return vb::DateSerial(bench::ShopYearMeasured, 12, 31); }

// Prints with the program's job, runs the hand-written side on as many pages
// and checks the two files agree before the rounds.
void compare(benchmark::State& state, const std::function<QString()>& program, bench::RawReport& raw,
             const QStringList& rawHeadings, const std::string& what)
{
    const QString printed = program();
    if (printed.isEmpty()) {
        state.SkipWithError("the program printed nothing");
        return;
    }
    int programPages = 0;
    const QHash<QString, int> programWords = bench::pdfWords(printed, &programPages);
    QFile::remove(printed);
    const QString rawPath = folder().filePath(QStringLiteral("raw.pdf"));
    const int rows = raw.write(rawPath);
    int rawPages = 0;
    bench::pdfWords(rawPath, &rawPages);
    if (rawPages != programPages) {
        raw.setRowsPerPage(std::max(1, int(std::ceil(double(rows) / std::max(1, programPages)))));
        raw.write(rawPath);
    }
    QString stray;
    const double covered = bench::coverage(programWords, bench::pdfWords(rawPath, &rawPages), rawHeadings, &stray);
    std::fprintf(stderr, "%s: %d rows, %d pages (raw %d), the raw side's words cover %.0f%% of the program's\n",
                 what.c_str(), rows, programPages, rawPages, covered * 100);
    if (covered < 0 || rawPages != programPages || rows == 0) {
        std::fprintf(stderr, "  the raw side writes \"%s\" more often than the program\n", qPrintable(stray));
        state.SkipWithError("the program's report and the raw side print different things");
        return;
    }
    state.counters["words_covered"] = covered;
    bench::programAgainstRaw(
        state, [&] { QFile::remove(program()); },
        [&] {
            raw.write(rawPath);
            QFile::remove(rawPath);
        },
        "report/raw", what, 1.5);
}

QStringList headingsOf(const std::vector<bench::RawColumn>& columns, const QString& title)
{
    QStringList words = title.split(QLatin1Char(' '));
    for (const bench::RawColumn& c : columns)
        words << QString::fromLatin1(c.name);
    return words;
}

void invoicesPerParty(benchmark::State& state)
{
    const bench::ShopYear& db = database();
    TypeStampaClienti opts;
    opts.Modalita = 2;
    opts.Mov = 0;
    opts.Fattura = true;
    opts.Ricevuta = true;
    opts.Conto_ID = kTutti;
    opts.SetData = 0;
    opts.Dal = yearStart();
    opts.Al = yearEnd();
    const auto query = ModStampaClienti::CreaStringaSelezioneClienti(opts);
    if (!query) {
        state.SkipWithError("no selection");
        return;
    }
    const std::vector<bench::RawColumn> columns{{"ALIAS", bench::RawColumn::Text, 1.1f, true},
                                                {"TIPO", bench::RawColumn::Text, 3.0f},
                                                {"CONTO_ID", bench::RawColumn::Text, 4.0f},
                                                {"FATT_NUM", bench::RawColumn::Text, 6.25f},
                                                {"DATA_FATT", bench::RawColumn::Date, 9.25f},
                                                {"TOT_FATT", bench::RawColumn::Money, 13.75f},
                                                {"TOT_PAG", bench::RawColumn::Money, 16.75f},
                                                {"TOT_FATT", bench::RawColumn::Money, 19.75f, false, "TOT_PAG"}};
    const QString title = QStringLiteral("Fatture clienti");
    bench::RawReport raw(db.path(), *query, title, columns);
    raw.setPageNumbers(false);
    raw.setTotals(false);
    raw.setGroup("ALIAS", true);
    raw.setGroupTotals(QStringLiteral("TOTALE CLIENTE"));
    compare(state, [&] { return ModStampaClienti::StampaClienti(opts); }, raw, headingsOf(columns, title),
            "invoices per party, a year of 20,000 documents / raw");
}

// The client reports' options for the outgoing documents of the year.
TypeStampaClienti clientOptions(int modalita)
{
    TypeStampaClienti opts;
    opts.Modalita = modalita;
    opts.Mov = 0;
    opts.Conto_ID = kTutti;
    opts.SetData = 0;
    opts.Dal = yearStart();
    opts.Al = yearEnd();
    return opts;
}

void clientReport(benchmark::State& state, const TypeStampaClienti& opts, const std::vector<bench::RawColumn>& columns,
                  const QString& title, const std::string& what, bool pagePerParty = false)
{
    const bench::ShopYear& db = database();
    const auto query = ModStampaClienti::CreaStringaSelezioneClienti(opts);
    if (!query) {
        state.SkipWithError("no selection");
        return;
    }
    bench::RawReport raw(db.path(), *query, title, columns);
    raw.setTotals(false);
    raw.setGroup("ALIAS", pagePerParty);
    raw.setPageNumbers(!pagePerParty);
    compare(state, [&] { return ModStampaClienti::StampaClienti(opts); }, raw, headingsOf(columns, title), what);
}

void documentsPerHolder(benchmark::State& state)
{
    TypeStampaClienti opts = clientOptions(1);
    opts.Fattura = opts.NotaCredito = opts.Preventivo = opts.Ricevuta = opts.DDT = opts.Ordine = true;
    clientReport(state, opts,
                 {{"ALIAS", bench::RawColumn::Text, 1.25f, true},
                  {"TIPO", bench::RawColumn::Text, 10.25f},
                  {"CONTO_ID", bench::RawColumn::Text, 11.25f},
                  {"FATT_NUM", bench::RawColumn::Text, 13.25f},
                  {"DATA_FATT", bench::RawColumn::Date, 15.25f},
                  {"TOT_FATT", bench::RawColumn::Money, 18.75f}},
                 QStringLiteral("Documenti"), "documents per holder, a year of 20,000 documents / raw");
}

void vatPerParty(benchmark::State& state)
{
    TypeStampaClienti opts = clientOptions(4);
    opts.Fattura = opts.NotaCredito = opts.Ricevuta = true;
    opts.DettIva = true;
    clientReport(state, opts,
                 {{"ALIAS", bench::RawColumn::Text, 1.0f, true},
                  {"TIPO", bench::RawColumn::Text, 0.75f},
                  {"CONTO_ID", bench::RawColumn::Text, 2.5f},
                  {"FATT_NUM", bench::RawColumn::Text, 5.0f},
                  {"DATA_FATT", bench::RawColumn::Date, 7.5f},
                  {"TOT_FATT", bench::RawColumn::Money, 12.0f},
                  {"IMPONIBILE_IVA", bench::RawColumn::Money, 15.0f},
                  {"IMP_IVA", bench::RawColumn::Money, 18.0f}},
                 QStringLiteral("Iva"), "VAT list per party, a year of 20,000 documents / raw", true);
}

void paymentsReport(benchmark::State& state)
{
    const bench::ShopYear& db = database();
    TypeStampaPag opts;
    opts.Mov = 0;
    opts.Fattura = true;
    opts.Ricevuta = true;
    opts.Conto_ID = kTutti;
    opts.SetData = 0;
    opts.Dal = yearStart();
    opts.Al = yearEnd();
    opts.TipoScad = kTutti;
    opts.StatoPag = 0;
    const reports::BoundQuery query = ModStampaPag::CreaStringaSelezionePag(opts);
    const std::vector<bench::RawColumn> columns{{"TIPO", bench::RawColumn::Text, 1.25f, true},
                                                {"CONTO_ID", bench::RawColumn::Text, 2.25f, true},
                                                {"FATT_NUM", bench::RawColumn::Text, 3.5f, true},
                                                {"DATA_FATT", bench::RawColumn::Date, 6.0f, true},
                                                {"TOT_FATT", bench::RawColumn::Money, 10.5f, true},
                                                {"IMPORTO_SCAD", bench::RawColumn::Money, 13.0f},
                                                {"DATA_SCAD", bench::RawColumn::Date, 13.5f},
                                                {"TIPO_DESCR", bench::RawColumn::Text, 16.0f},
                                                {"DATA_PAG", bench::RawColumn::Date, 18.0f}};
    const QString title = QStringLiteral("Pagamenti");
    bench::RawReport raw(db.path(), query, title, columns);
    raw.setTotals(false);
    raw.setGroup("IDDOC", false);
    compare(state, [&] { return ModStampaPag::StampaPagamenti(opts); }, raw, headingsOf(columns, title),
            "payments report, a year's instalments / raw");
}

void articleTurnover(benchmark::State& state)
{
    const bench::ShopYear& db = database();
    TypeStampaArc opts;
    opts.Modalita = 1;
    const ModStampaArc::TurnoverFilterReading reading = ModStampaArc::readTurnoverFilter(opts);
    const reports::BoundQuery query = ModStampaArc::CreaStringaArcFatt(reading.filter);
    const std::vector<bench::RawColumn> columns{{"ART_ID", bench::RawColumn::Text, 1.25f},
                                                {"DESCRIZIONE", bench::RawColumn::Text, 3.25f},
                                                {"FATTNETTO", bench::RawColumn::Money, 12.25f},
                                                {"IMPIVA", bench::RawColumn::Money, 16.75f},
                                                {"FATTLORDO", bench::RawColumn::Money, 19.75f}};
    const QString title = QStringLiteral("Fatturato");
    bench::RawReport raw(db.path(), query, title, columns);
    compare(state, [&] { return ModStampaArc::StampaArchivi(opts); }, raw, headingsOf(columns, title),
            "article turnover, two years of lines / raw");
}

BENCHMARK(invoicesPerParty)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(documentsPerHolder)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(vatPerParty)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(paymentsReport)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(articleTurnover)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv, bench::shopToday());
}
