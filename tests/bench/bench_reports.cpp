// How long the program's reports take to print a shop's year against a
// careful hand-written program that reads the same rows (the report's own
// query, translated once and stepped with the raw sqlite3 API) and writes
// their texts with the program's PDF writer on as many pages (rawreport.h):
// - the invoices and receipts per party of one year of 20,000 outgoing
//   documents for 2,000 parties (with their paid amounts), the documents
//   per holder and the VAT list per party of the same year,
// - the payments report of the year's instalments (over 20,000),
// - the article turnover over the invoices' and receipts' lines of two
//   such years (over 200,000 lines, five hundred articles),
// - the quotes and orders per party of eighteen months (5,000 of them),
//   each followed by an invoice whose credit note is linked to it.
// It prints each report again on the shop at two and four times those
// documents (the same parties, the lines and instalments of each document
// alike) and gives how much longer each doubling takes: a report reads the
// year it shows, so the time follows the documents.
// It also gives the peak memory a report adds for one month and for the
// whole year beside what the hand-written side adds for the same rows.
// Before timing, both files are read back with pdftotext: every word the
// hand-written side writes must be in the program's file as often, and the
// page counts must match; the share of the program's words they cover is
// printed beside the ratios.
// Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_reports
#include "comparison.h"
#include "memory.h"
#include "programbench.h"
#include "rawreport.h"
#include "shopyear.h"
#include "core/programconnection.h"
#include "platform/jet/dialect.h"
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

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sqlite3.h>

namespace {

// Links every quote (as the first side of its link) and every order (as the
// second) to the next invoice, and every credit note to the invoice eight
// documents before it.
void link(const bench::ShopYear& made)
{
    sqlite3* db = nullptr;
    sqlite3_open(made.path().toUtf8().constData(), &db);
    jet::prepareConnection(db);
    const char* sql =
        "BEGIN;"
        "INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ID2, DOC_TIPO2, DOC_NUM2,"
        " DOC_CONTO2, DOC_DATA2) SELECT P.FATT_ID, P.TIPO, P.FATT_NUM, P.CONTO_ID, P.DATA_FATT, F.FATT_ID, F.TIPO,"
        " F.FATT_NUM, F.CONTO_ID, F.DATA_FATT FROM FATTURE P JOIN FATTURE F ON F.FATT_ID = P.FATT_ID + 3"
        " WHERE P.TIPO = 'P' AND F.TIPO = 'F';"
        "INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ID2, DOC_TIPO2, DOC_NUM2,"
        " DOC_CONTO2, DOC_DATA2) SELECT F.FATT_ID, F.TIPO, F.FATT_NUM, F.CONTO_ID, F.DATA_FATT, O.FATT_ID, O.TIPO,"
        " O.FATT_NUM, O.CONTO_ID, O.DATA_FATT FROM FATTURE O JOIN FATTURE F ON F.FATT_ID = O.FATT_ID + 2"
        " WHERE O.TIPO = 'O' AND F.TIPO = 'F';"
        "INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ID2, DOC_TIPO2, DOC_NUM2,"
        " DOC_CONTO2, DOC_DATA2) SELECT F.FATT_ID, F.TIPO, F.FATT_NUM, F.CONTO_ID, F.DATA_FATT, N.FATT_ID, N.TIPO,"
        " N.FATT_NUM, N.CONTO_ID, N.DATA_FATT FROM FATTURE N JOIN FATTURE F ON F.FATT_ID = N.FATT_ID - 8"
        " WHERE N.TIPO = 'N' AND F.TIPO = 'F';"
        "COMMIT;";
    const bool written = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!written)
        throw std::runtime_error("the documents' links were not written");
}

// The shop's two years at `times` (1, 2 or 4) times 20,000 outgoing and
// 5,000 incoming documents a year, linked; made once each.
const bench::ShopYear& shop(int times)
{
    static std::unique_ptr<bench::ShopYear> made[3];
    const int slot = times == 1 ? 0 : times == 2 ? 1 : 2;
    if (!made[slot]) {
        made[slot] = std::make_unique<bench::ShopYear>(bench::ShopSizes{2000, 20000 * times, 5000 * times, 8});
        link(*made[slot]);
    }
    return *made[slot];
}

// The shop of one year of 20,000 documents, open as the program's database.
const bench::ShopYear& database()
{
    const bench::ShopYear& made = shop(1);
    if (ModIni::PathDb != made.path())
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
    if (raw.pages() != programPages) {
        // The fewest rows a page that give the program's page count: fewer
        // rows, more pages.
        int low = 1, high = std::max(1, rows);
        while (low < high) {
            const int middle = (low + high) / 2;
            raw.setRowsPerPage(middle);
            raw.write(rawPath);
            if (raw.pages() > programPages)
                low = middle + 1;
            else
                high = middle;
        }
        raw.setRowsPerPage(low);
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

// The options of each report measured.
TypeStampaClienti invoiceOptions()
{
    TypeStampaClienti opts = clientOptions(2);
    opts.Fattura = opts.Ricevuta = true;
    return opts;
}

TypeStampaClienti documentOptions()
{
    TypeStampaClienti opts = clientOptions(1);
    opts.Fattura = opts.NotaCredito = opts.Preventivo = opts.Ricevuta = opts.DDT = opts.Ordine = true;
    return opts;
}

TypeStampaClienti vatOptions()
{
    TypeStampaClienti opts = clientOptions(4);
    opts.Fattura = opts.NotaCredito = opts.Ricevuta = true;
    opts.DettIva = true;
    return opts;
}

TypeStampaPag paymentOptions()
{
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
    return opts;
}

TypeStampaArc turnoverOptions()
{
    TypeStampaArc opts;
    opts.Modalita = 1;
    return opts;
}

// The quotes and orders of January of the year before to June of the year
// measured: 5,000, each with its invoice and that invoice's credit note.
TypeStampaClienti quoteOptions()
{
    TypeStampaClienti opts = clientOptions(3);
    opts.Preventivo = opts.Ordine = true;
    opts.SetData = 1;
    opts.Dal = vb::DateSerial(bench::ShopYearMeasured - 1, 1, 1);
    opts.Al = vb::DateSerial(bench::ShopYearMeasured, 6, 1);
    return opts;
}

void invoicesPerParty(benchmark::State& state)
{
    const bench::ShopYear& db = database();
    const TypeStampaClienti opts = invoiceOptions();
    const auto query = ModStampaClienti::CreaStringaSelezioneClienti(opts);
    if (!query) {
        state.SkipWithError("no selection");
        return;
    }
    // A credit note's row shows the note, not its invoice again.
    const std::vector<bench::RawColumn> columns{
        {"ALIAS", bench::RawColumn::Text, 1.1f, true},
        {"TIPO", bench::RawColumn::Text, 3.0f, false, nullptr, "N_ID"},
        {"CONTO_ID", bench::RawColumn::Text, 4.0f, false, nullptr, "N_ID"},
        {"FATT_NUM", bench::RawColumn::Text, 6.25f, false, nullptr, "N_ID"},
        {"DATA_FATT", bench::RawColumn::Date, 9.25f, false, nullptr, "N_ID"},
        {"TOT_FATT", bench::RawColumn::Money, 13.75f, false, nullptr, "N_ID"},
        {"TOT_PAG", bench::RawColumn::Money, 16.75f, false, nullptr, "N_ID"},
        {"TOT_FATT", bench::RawColumn::Money, 19.75f, false, "TOT_PAG", "N_ID"},
        {"N_TIPO", bench::RawColumn::Text, 3.0f},
        {"N_CONTO_ID", bench::RawColumn::Text, 4.0f},
        {"N_FATT_NUM", bench::RawColumn::Text, 6.25f},
        {"N_DATA_FATT", bench::RawColumn::Date, 9.25f},
        {"N_TOT_FATT", bench::RawColumn::Money, 13.75f, false, nullptr, nullptr, true},
        {"N_TOT_FATT", bench::RawColumn::Money, 19.75f, false, nullptr, nullptr, true}};
    const QString title = QStringLiteral("Fatture clienti");
    bench::RawReport raw(db.path(), *query, title, columns);
    raw.setPageNumbers(false);
    raw.setTotals(false);
    raw.setGroup("ALIAS", true);
    raw.setGroupTotals(QStringLiteral("TOTALE CLIENTE"));
    // What was paid of each invoice, added apart as the program adds it.
    raw.setSums("TOT_PAG", "F_ID", ModStampaClienti::invoicePayments(opts));
    compare(state, [&] { return ModStampaClienti::StampaClienti(opts); }, raw, headingsOf(columns, title),
            "invoices per party, a year of 20,000 documents / raw");
}

void clientReport(benchmark::State& state, const TypeStampaClienti& opts, const std::vector<bench::RawColumn>& columns,
                  const QString& title, const std::string& what, bool pagePerParty = false, bool readsLines = false)
{
    const bench::ShopYear& db = database();
    const auto query = ModStampaClienti::CreaStringaSelezioneClienti(opts);
    if (!query) {
        state.SkipWithError("no selection");
        return;
    }
    bench::RawReport raw(db.path(), *query, title, columns);
    if (readsLines)
        raw.setLines(ModStampaClienti::vatListLines(opts));
    raw.setTotals(false);
    raw.setGroup("ALIAS", pagePerParty);
    raw.setPageNumbers(!pagePerParty);
    compare(state, [&] { return ModStampaClienti::StampaClienti(opts); }, raw, headingsOf(columns, title), what);
}

void documentsPerHolder(benchmark::State& state)
{
    clientReport(state, documentOptions(),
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
    clientReport(state, vatOptions(),
                 {{"ALIAS", bench::RawColumn::Text, 1.0f, true},
                  {"TIPO", bench::RawColumn::Text, 0.75f, false, nullptr, "N_ID"},
                  {"CONTO_ID", bench::RawColumn::Text, 2.5f, false, nullptr, "N_ID"},
                  {"FATT_NUM", bench::RawColumn::Text, 5.0f, false, nullptr, "N_ID"},
                  {"DATA_FATT", bench::RawColumn::Date, 7.5f, false, nullptr, "N_ID"},
                  {"TOT_FATT", bench::RawColumn::Money, 12.0f, false, nullptr, "N_ID"},
                  {"IMPONIBILE_IVA", bench::RawColumn::Money, 15.0f, false, nullptr, "N_ID"},
                  {"IMP_IVA", bench::RawColumn::Money, 18.0f, false, nullptr, "N_ID"},
                  {"N_TIPO", bench::RawColumn::Text, 0.75f},
                  {"N_CONTO_ID", bench::RawColumn::Text, 2.5f},
                  {"N_FATT_NUM", bench::RawColumn::Text, 5.0f},
                  {"N_DATA_FATT", bench::RawColumn::Date, 7.5f},
                  {"N_TOT_FATT", bench::RawColumn::Money, 12.0f},
                  {"N_IMPONIBILE_IVA", bench::RawColumn::Money, 15.0f},
                  {"N_IMP_IVA", bench::RawColumn::Money, 18.0f}},
                 QStringLiteral("Iva"), "VAT list per party, a year of 20,000 documents / raw", true, true);
}

void paymentsReport(benchmark::State& state)
{
    const bench::ShopYear& db = database();
    const TypeStampaPag opts = paymentOptions();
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
    const TypeStampaArc opts = turnoverOptions();
    const ModStampaArc::TurnoverFilterReading reading = ModStampaArc::readTurnoverFilter(opts);
    const reports::BoundQuery query = ModStampaArc::CreaStringaArcFatt(reading.filter);
    const std::vector<bench::RawColumn> columns{{"ART_ID", bench::RawColumn::Text, 1.25f},
                                                {"DESCRIZIONE", bench::RawColumn::Text, 3.25f},
                                                {"PREZZO", bench::RawColumn::Money, 12.25f, false, nullptr, nullptr,
                                                 false, "QTAFATT", "ALIQUOTA", 0},
                                                {"PREZZO", bench::RawColumn::Money, 16.75f, false, nullptr, nullptr,
                                                 false, "QTAFATT", "ALIQUOTA", 1},
                                                {"PREZZO", bench::RawColumn::Money, 19.75f, false, nullptr, nullptr,
                                                 false, "QTAFATT", "ALIQUOTA", 2}};
    const QString title = QStringLiteral("Fatturato");
    bench::RawReport raw(db.path(), query, title, columns);
    compare(state, [&] { return ModStampaArc::StampaArchivi(opts); }, raw, headingsOf(columns, title),
            "article turnover, two years of lines / raw");
}

void quotesPerParty(benchmark::State& state)
{
    clientReport(state, quoteOptions(),
                 {{"ALIAS", bench::RawColumn::Text, 1.0f, true},
                  {"TIPO", bench::RawColumn::Text, 1.25f, false, nullptr, "F_FATT_ID"},
                  {"CONTO_ID", bench::RawColumn::Text, 3.5f, false, nullptr, "F_FATT_ID"},
                  {"FATT_NUM", bench::RawColumn::Text, 7.25f, false, nullptr, "F_FATT_ID"},
                  {"DATA_FATT", bench::RawColumn::Date, 10.75f, false, nullptr, "F_FATT_ID"},
                  {"TOT_FATT", bench::RawColumn::Money, 16.25f, false, nullptr, "F_FATT_ID"},
                  {"F_TIPO", bench::RawColumn::Text, 1.5f, false, nullptr, "N_FATT_ID"},
                  {"F_CONTO_ID", bench::RawColumn::Text, 3.5f, false, nullptr, "N_FATT_ID"},
                  {"F_FATT_NUM", bench::RawColumn::Text, 7.25f, false, nullptr, "N_FATT_ID"},
                  {"F_DATA_FATT", bench::RawColumn::Date, 10.75f, false, nullptr, "N_FATT_ID"},
                  {"F_TOT_FATT", bench::RawColumn::Money, 19.75f, false, nullptr, "N_FATT_ID"},
                  {"N_TIPO", bench::RawColumn::Text, 1.75f},
                  {"N_CONTO_ID", bench::RawColumn::Text, 3.5f},
                  {"N_FATT_NUM", bench::RawColumn::Text, 7.25f},
                  {"N_DATA_FATT", bench::RawColumn::Date, 10.75f},
                  {"N_TOT_FATT", bench::RawColumn::Money, 19.75f}},
                 QStringLiteral("Preventivi"), "quotes and orders per party, 5,000 over 18 months / raw", true);
}

// Each report printed on the shop of one, two and four times the documents,
// in rounds that start from the next size each time. The growth per
// doubling is taken over the whole span, the square root of the time at four
// times over the time at one (on a loaded machine a single size's median
// strays more than the span does); each doubling's own ratio is printed
// beside it. Processor time, with the clock's beside it.
void growth(benchmark::State& state)
{
    struct Report {
        const char* name;
        std::function<QString()> print;
    };
    const Report reports[] = {
        {"invoices per party", [] { return ModStampaClienti::StampaClienti(invoiceOptions()); }},
        {"documents per holder", [] { return ModStampaClienti::StampaClienti(documentOptions()); }},
        {"VAT list per party", [] { return ModStampaClienti::StampaClienti(vatOptions()); }},
        {"payments report", [] { return ModStampaPag::StampaPagamenti(paymentOptions()); }},
        {"article turnover", [] { return ModStampaArc::StampaArchivi(turnoverOptions()); }},
        {"quotes and orders per party", [] { return ModStampaClienti::StampaClienti(quoteOptions()); }},
    };
    constexpr int Sizes = 3;
    const int times[Sizes] = {1, 2, 4};
    for (const int t : times)
        shop(t);
    for (auto _ : state) {
        for (const Report& report : reports) {
            std::vector<double> processor[Sizes];
            std::vector<double> clock[Sizes];
            bool printed = true;
            for (int round = 0; round < 7 && printed; ++round) {
                for (int i = 0; i < Sizes && printed; ++i) {
                    const int size = (round + i) % Sizes;
                    shop(times[size]).open();
                    const double processorStart = bench::processorSeconds();
                    const auto clockStart = std::chrono::steady_clock::now();
                    const QString path = report.print();
                    clock[size].push_back(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count());
                    processor[size].push_back(bench::processorSeconds() - processorStart);
                    printed = !path.isEmpty();
                    QFile::remove(path);
                }
            }
            if (!printed) {
                state.SkipWithError("a report printed nothing");
                return;
            }
            std::fprintf(stderr, "%s: processor %.2f / %.2f / %.2f s, clock %.2f / %.2f / %.2f s at 20,000 / 40,000 /"
                                 " 80,000 documents a year\n",
                         report.name, bench::median(processor[0]), bench::median(processor[1]),
                         bench::median(processor[2]), bench::median(clock[0]), bench::median(clock[1]),
                         bench::median(clock[2]));
            // How many times longer the work at size `to` took than at `from`.
            const auto growthOf = [](const std::vector<double>* times, int from, int to) {
                const double base = bench::median(times[from]);
                return base > 0 ? bench::median(times[to]) / base : 0.0;
            };
            char steps[64];
            std::snprintf(steps, sizeof steps, " (doublings %.2f, %.2f)", growthOf(processor, 0, 1),
                          growthOf(processor, 1, 2));
            const double perDoubling = std::sqrt(growthOf(processor, 0, 2));
            bench::Verdict verdict{std::string(report.name) + ", per doubling, 20,000 -> 80,000" + steps, perDoubling,
                                   "<= 2.3", perDoubling > 0 && perDoubling <= 2.3};
            verdict.clock = std::sqrt(growthOf(clock, 0, 2));
            bench::record(verdict);
        }
    }
    database();
}

// The peak memory a report adds printed for January and for the whole year,
// and for the year of the shop of four times the documents, beside the
// hand-written side's for the same rows.
void memory(benchmark::State& state)
{
    const TypeStampaClienti year = documentOptions();
    TypeStampaClienti month = year;
    month.SetData = 1;
    month.Al = month.Dal;
    const TypeStampaPag yearPayments = paymentOptions();
    TypeStampaPag monthPayments = yearPayments;
    monthPayments.SetData = 1;
    monthPayments.Al = monthPayments.Dal;
    // The hand-written side of each, for the growth a careful program has too.
    const auto rawReport = [](const bench::ShopYear& shop, const reports::BoundQuery& query) {
        return std::make_unique<bench::RawReport>(
            shop.path(), query, QStringLiteral("Documenti"),
            std::vector<bench::RawColumn>{{"TIPO", bench::RawColumn::Text, 1.0f},
                                          {"FATT_NUM", bench::RawColumn::Text, 3.0f},
                                          {"DATA_FATT", bench::RawColumn::Date, 6.0f},
                                          {"TOT_FATT", bench::RawColumn::Money, 10.0f}});
    };
    const QString rawPath = folder().filePath(QStringLiteral("raw.pdf"));
    // The program writes more than the hand-written side around the same
    // rows (criteria, party blocks, totals), and keeps its report's layout
    // and fonts: a fixed margin, whatever the rows.
    constexpr long MarginKiB = 1024;
    struct Size {
        int times;
        const char* documents;
        const char* payments;
        const TypeStampaClienti& documentOptions;
        const TypeStampaPag& paymentOptions;
    };
    const Size sizes[] = {
        {1, "documents per holder, peak memory, January (1,667 documents)",
         "payments report, peak memory, January's instalments", month, monthPayments},
        {1, "documents per holder, peak memory, the year (20,000 documents)",
         "payments report, peak memory, the year's instalments", year, yearPayments},
        {4, "documents per holder, peak memory, a year of 80,000 documents",
         "payments report, peak memory, a year of 80,000 documents' instalments", year, yearPayments},
    };
    for (auto _ : state) {
        for (const Size& size : sizes) {
            const bench::ShopYear& shopOfSize = shop(size.times);
            shopOfSize.open();
            const auto rawDocuments =
                rawReport(shopOfSize, *ModStampaClienti::CreaStringaSelezioneClienti(size.documentOptions));
            const auto rawPayments = rawReport(shopOfSize, ModStampaPag::CreaStringaSelezionePag(size.paymentOptions));
            bench::memoryAgainstHandWritten(
                size.documents, [&] { QFile::remove(ModStampaClienti::StampaClienti(size.documentOptions)); },
                [&] { rawDocuments->write(rawPath); }, MarginKiB);
            bench::memoryAgainstHandWritten(
                size.payments, [&] { QFile::remove(ModStampaPag::StampaPagamenti(size.paymentOptions)); },
                [&] { rawPayments->write(rawPath); }, MarginKiB);
        }
    }
    database();
}

BENCHMARK(invoicesPerParty)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(documentsPerHolder)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(vatPerParty)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(paymentsReport)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(articleTurnover)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(quotesPerParty)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(growth)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(memory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv, bench::shopToday());
}
