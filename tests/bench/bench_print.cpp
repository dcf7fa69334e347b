// How long printing the invoices of a stretch of a shop's year takes (about
// a thousand invoices of eight lines, each by the invoice layout: the page
// header with the party, the lines, the VAT rows and the totals), and an
// invoice of a thousand lines over many pages (four such invoices, another
// one each round, on both sides alike), against a
// careful hand-written program: the print's own selection and one prepared
// statement for each invoice's lines, stepped with the raw sqlite3 API, and
// each invoice's number, date, party, lines and totals (added in cents)
// written on its page with the program's PDF writer. Before timing, both
// files are read back with pdftotext: the page counts must match and every
// word the hand-written side writes must be in the program's file as often;
// the share of the program's words they cover is printed. It also gives the
// peak memory of printing the invoices of one week and of three months:
// flat when it does not follow the number of documents.
// Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_print
#include "comparison.h"
#include "memory.h"
#include "programbench.h"
#include "rawquery.h"
#include "rawreport.h"
#include "shopyear.h"
#include "core/programconnection.h"
#include "core/query.h"
#include "pdf/clsPDF.h"
#include "platform/jet/dialect.h"
#include "platform/os/folders.h"
#include "platform/vb/date.h"
#include "reports/documentselection.h"
#include "reports/printjobs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int LongInvoiceLines = 1000;
// The invoices of a thousand lines, one printed each round: each sells its
// own run of articles to its own party, so no round reads what the round
// before left in the caches.
constexpr int LongInvoiceNumbers[] = {90000, 90001, 90002, 90003};

// The shop's year and the invoices of a thousand lines.
bench::ShopYear& database()
{
    static bench::ShopYear made(bench::ShopSizes{2000, 20000, 5000, 8});
    static const bool longInvoices = [] {
        sqlite3* db = nullptr;
        sqlite3_open(made.path().toUtf8().constData(), &db);
        jet::prepareConnection(db);
        bool written = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        int variant = 0;
        for (const int number : LongInvoiceNumbers) {
            const QByteArray sql =
                QStringLiteral(
                    "INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, STATO_PAG, ANA_ID, ALIAS,"
                    " TIPO_ANAG, RAGIONE_SOCIALE, PARTITA_IVA) SELECT 'F', {number}, 'A', {year}, '{year}-07-15', 'N',"
                    " ANA_ID, ALIAS, TIPO, RAGIONE_SOCIALE, PARTITA_IVA FROM ANAGRAFICA WHERE ANA_ID = {party};"
                    "WITH RECURSIVE r(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM r WHERE k < {lines})"
                    " INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, ALIAS, DESCRIZIONE, QUANTITA, PREZZO, SCONTO,"
                    " IMPORTO, IVA, DESCR_IVA, TIPO_IVA)"
                    " SELECT (SELECT FATT_ID FROM FATTURE WHERE FATT_NUM = {number}),"
                    " k, printf('ART%04d', (k + {shift}) % 500), printf('ART%04d', (k + {shift}) % 500),"
                    " 'Articolo ' || ((k + {shift}) % 500) || ' della prova', 1 + {variant},"
                    " (k + {shift}) % 500 + 10, 0,"
                    " (1 + {variant}) * ((k + {shift}) % 500 + 10), 22, 'Aliquota 22%', 'I' FROM r;"
                    "UPDATE FATTURE SET IMPONIBILE_IVA = (SELECT SUM(IMPORTO) FROM DETT_FATTURE D"
                    " WHERE D.FATT_ID = FATTURE.FATT_ID) WHERE FATT_NUM = {number};"
                    "UPDATE FATTURE SET IMP_IVA = round(IMPONIBILE_IVA * 0.22, 2),"
                    " TOT_FATT = IMPONIBILE_IVA + round(IMPONIBILE_IVA * 0.22, 2) WHERE FATT_NUM = {number};")
                    .replace(QStringLiteral("{number}"), QString::number(number))
                    .replace(QStringLiteral("{party}"), QString::number(1 + 37 * variant))
                    .replace(QStringLiteral("{shift}"), QString::number(131 * variant))
                    .replace(QStringLiteral("{variant}"), QString::number(variant))
                    .replace(QStringLiteral("{lines}"), QString::number(LongInvoiceLines))
                    .replace(QStringLiteral("{year}"), QString::number(bench::ShopYearMeasured))
                    .toUtf8();
            written = written && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
            ++variant;
        }
        written = written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return written;
    }();
    if (!longInvoices)
        throw std::runtime_error("the invoices of a thousand lines were not written");
    made.open();
    return made;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The invoices of January and the first days of February of the year.
TypeStampaDoc options()
{
    TypeStampaDoc opts;
    opts.Modalita = 0;
    opts.Mov = 0;
    opts.Doc = 2;
    opts.SetData = 2;
    opts.Dal = vb::DateSerial(bench::ShopYearMeasured, 1, 1);
    opts.Al = vb::DateSerial(bench::ShopYearMeasured, 2, 6);
    opts.Conto_ID = kTutti;
    return opts;
}

QString amount(qint64 cents)
{
    return bench::RawReport::money(cents);
}

qint64 cents(sqlite3_stmt* s, int column)
{
    return std::llround(sqlite3_column_double(s, column) * 100);
}

QString text(sqlite3_stmt* s, int column)
{
    return bench::columnText(s, column);
}

class RawSide {
public:
    RawSide(const QString& path, const DocumentSelection& selection)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        jet::prepareConnection(db_);
        QString sql = selection.sql;
        sql.replace(QStringLiteral("SELECT * FROM"),
                    QStringLiteral("SELECT FATT_ID, FATT_NUM, DATA_FATT, RAGIONE_SOCIALE, COGNOME, NOME, "
                                   "PARTITA_IVA, ALIAS FROM"));
        headers_ = jet::translate(db_, sql).sql.toUtf8();
        for (const vb::Variant& value : selection.values)
            values_.push_back(value.type() == vb::VarType::Date
                                  ? vb::Variant(value).toDate().toQDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8()
                                  : value.toString().toUtf8());
        sqlite3_prepare_v2(db_,
                           "SELECT ALIAS, DESCRIZIONE, QUANTITA, PREZZO, IMPORTO, IVA FROM DETT_FATTURE"
                           " WHERE FATT_ID = ? ORDER BY NRIGA",
                           -1, &lines_, nullptr);
    }
    ~RawSide()
    {
        sqlite3_finalize(lines_);
        jet::releaseStatements(db_);
        sqlite3_close(db_);
    }
    RawSide(const RawSide&) = delete;
    RawSide& operator=(const RawSide&) = delete;

    // Lines on a page before the next one; the benchmark sets it so that the
    // pages match the program's.
    void setLinesPerPage(int lines) { linesPerPage_ = lines; }

    // Writes the invoices at path; how many.
    int write(const QString& path) const
    {
        clsPDF pdf;
        pdf.Title(QStringLiteral("Fatture"));
        pdf.ScaleMode(3);
        pdf.PaperSize(0);
        pdf.Margin(0);
        pdf.Orientation(0);
        QString name = path;
        pdf.InitPDFFile(name);
        const QString regular = QStringLiteral("Fnt1");
        const QString bold = QStringLiteral("Fnt2");
        pdf.LoadFont(regular, QStringLiteral("Arial"), 0);
        pdf.LoadFont(bold, QStringLiteral("Arial"), 1);
        const auto draw = [&](float x, float y, QString value, const QString& font, float size, int align = 0) {
            pdf.DrawText(x, y, value, font, size, align, 0);
        };
        sqlite3_stmt* headers = nullptr;
        sqlite3_prepare_v2(db_, headers_.constData(), -1, &headers, nullptr);
        for (std::size_t i = 0; i < values_.size(); ++i)
            sqlite3_bind_text(headers, int(i) + 1, values_[i].constData(), int(values_[i].size()), SQLITE_TRANSIENT);
        int invoices = 0;
        while (sqlite3_step(headers) == SQLITE_ROW) {
            const QString company = text(headers, 3);
            const auto header = [&] {
                pdf.StartPage();
                draw(1.25f, 26.0f, text(headers, 1), bold, 10);
                draw(4.0f, 26.0f,
                     QDate::fromString(text(headers, 2).left(10), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")),
                     regular, 10);
                draw(11.0f, 26.0f,
                     company.isEmpty() ? text(headers, 4) + QLatin1Char(' ') + text(headers, 5) : company, bold, 10);
                draw(11.0f, 25.5f, text(headers, 6), regular, 10);
            };
            header();
            sqlite3_bind_int64(lines_, 1, sqlite3_column_int64(headers, 0));
            float y = 22.0f;
            qint64 taxable = 0;
            int onPage = 0;
            while (sqlite3_step(lines_) == SQLITE_ROW) {
                if (onPage == linesPerPage_) {
                    pdf.EndPage();
                    header();
                    y = 22.0f;
                    onPage = 0;
                }
                ++onPage;
                const qint64 lineAmount = cents(lines_, 4);
                taxable += lineAmount;
                draw(1.25f, y, text(lines_, 0), regular, 9);
                draw(3.5f, y, text(lines_, 1), regular, 10);
                draw(12.5f, y, amount(cents(lines_, 2)), regular, 10, 1);
                draw(15.0f, y, amount(cents(lines_, 3)), regular, 10, 1);
                draw(18.0f, y, amount(lineAmount), regular, 10, 1);
                draw(19.75f, y, amount(cents(lines_, 5)), regular, 10, 1);
                y -= 0.4f;
            }
            sqlite3_reset(lines_);
            const qint64 vat = std::llround(double(taxable) * 0.22);
            draw(14.0f, 4.2f, QStringLiteral("Imponibile = "), regular, 10);
            draw(19.0f, 4.2f, amount(taxable), regular, 10, 1);
            draw(14.0f, 3.8f, QStringLiteral("Iva = "), regular, 10);
            draw(19.0f, 3.8f, amount(vat), regular, 10, 1);
            draw(14.0f, 3.25f, QStringLiteral("Totale = "), bold, 10);
            draw(19.0f, 3.25f, amount(taxable + vat), bold, 10, 1);
            pdf.EndPage();
            ++invoices;
        }
        sqlite3_finalize(headers);
        pdf.ClosePDFFile();
        return invoices;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* lines_ = nullptr;
    QByteArray headers_;
    std::vector<QByteArray> values_;
    int linesPerPage_ = 45;
};

// One print of the comparison: the program's options and the raw side that
// writes the same invoices.
struct PrintCase {
    TypeStampaDoc opts;
    std::unique_ptr<RawSide> raw;
};

// Prints with the program's job, writes the same invoices by hand on as
// many pages, and checks that the two agree; false when they do not.
bool agree(PrintCase& print, int lines, const QString& rawPath)
{
    const QString printed = ModStampaDoc::StampaDocumenti(print.opts);
    if (printed.isEmpty()) {
        std::fprintf(stderr, "the program printed nothing\n");
        return false;
    }
    int programPages = 0;
    const QHash<QString, int> programWords = bench::pdfWords(printed, &programPages);
    QFile::remove(printed);
    int count = print.raw->write(rawPath);
    int rawPages = 0;
    bench::pdfWords(rawPath, &rawPages);
    if (rawPages != programPages && lines > 0) {
        print.raw->setLinesPerPage(int(std::ceil(double(lines) / programPages)));
        count = print.raw->write(rawPath);
    }
    QString stray;
    const double covered = bench::coverage(programWords, bench::pdfWords(rawPath, &rawPages), {}, &stray);
    std::fprintf(stderr, "%d invoices, %d pages (raw %d), the raw side's words cover %.0f%% of the program's\n", count,
                 programPages, rawPages, covered * 100);
    if (covered < 0 || rawPages != programPages || count == 0) {
        std::fprintf(stderr, "  the raw side writes \"%s\" more often than the program\n", qPrintable(stray));
        return false;
    }
    return true;
}

// Checks every print against its raw side, then times the two, each round
// printing the next of the prints on both sides.
void compare(benchmark::State& state, const std::vector<TypeStampaDoc>& prints, int lines, const std::string& what)
{
    const bench::ShopYear& db = database();
    std::vector<PrintCase> cases;
    for (const TypeStampaDoc& opts : prints)
        cases.push_back({opts, std::make_unique<RawSide>(db.path(), ModStampaDoc::CreaStringaSelezioneDoc(opts))});
    const QString rawPath = folder().filePath(QStringLiteral("raw.pdf"));
    for (PrintCase& print : cases) {
        if (!agree(print, lines, rawPath)) {
            state.SkipWithError("the program's invoices and the raw side's differ");
            return;
        }
    }
    std::size_t programRound = 0;
    std::size_t rawRound = 0;
    bench::programAgainstRaw(
        state, [&] { QFile::remove(ModStampaDoc::StampaDocumenti(cases[programRound++ % cases.size()].opts)); },
        [&] {
            cases[rawRound++ % cases.size()].raw->write(rawPath);
            QFile::remove(rawPath);
        },
        "print/raw", what, 1.5);
}

void invoices(benchmark::State& state)
{
    compare(state, {options()}, 0, "about 1,000 invoices of 8 lines printed / raw select and writer");
}

void longInvoice(benchmark::State& state)
{
    std::vector<TypeStampaDoc> prints;
    for (const int number : LongInvoiceNumbers) {
        TypeStampaDoc opts = options();
        opts.SetData = 0;
        opts.Dal = vb::DateSerial(bench::ShopYearMeasured, 1, 1);
        opts.Al = vb::DateSerial(bench::ShopYearMeasured, 12, 31);
        opts.Fatt_Num = QString::number(number);
        prints.push_back(opts);
    }
    compare(state, prints, LongInvoiceLines, "an invoice of 1,000 lines printed / raw select and writer");
}

// The peak memory of the invoices of the year's first week and of its first
// three months printed.
void memory(benchmark::State& state)
{
    database();
    TypeStampaDoc week = options();
    week.Al = vb::DateSerial(bench::ShopYearMeasured, 1, 7);
    TypeStampaDoc quarter = options();
    quarter.Al = vb::DateSerial(bench::ShopYearMeasured, 3, 31);
    const auto count = [](const TypeStampaDoc& opts) {
        const DocumentSelection selection = ModStampaDoc::CreaStringaSelezioneDoc(opts);
        return std::to_string(core::queryBound(selection.sql, selection.values).recordCount());
    };
    const std::string weekLabel = "a week (" + count(week) + " invoices)";
    const std::string quarterLabel = "three months (" + count(quarter) + " invoices)";
    const RawSide rawWeek(database().path(), ModStampaDoc::CreaStringaSelezioneDoc(week));
    const RawSide rawQuarter(database().path(), ModStampaDoc::CreaStringaSelezioneDoc(quarter));
    const QString rawPath = folder().filePath(QStringLiteral("raw.pdf"));
    for (auto _ : state) {
        bench::memoryAtTwoSizes(
            "invoices printed, peak memory, three months / a week", weekLabel,
            [&] { QFile::remove(ModStampaDoc::StampaDocumenti(week)); }, quarterLabel,
            [&] { QFile::remove(ModStampaDoc::StampaDocumenti(quarter)); }, 1.5);
        bench::memoryAtTwoSizes(
            "invoices, raw select and writer, peak memory", weekLabel,
            [&] { rawWeek.write(rawPath); }, quarterLabel, [&] { rawQuarter.write(rawPath); }, 0);
    }
}

BENCHMARK(invoices)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(longInvoice)->Iterations(16)->Unit(benchmark::kMillisecond);
BENCHMARK(memory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv, bench::shopToday());
}
