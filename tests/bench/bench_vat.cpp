// How long the VAT summary window takes to show a month (the invoices and
// credit notes of both directions, each row's texts and colour, the signed
// totals) and the year (the VAT due and credit of each month, the credit
// carried, the amount to pay) of a shop's year of 20,000 outgoing and 5,000
// incoming documents, in a database that holds the year before as well,
// against a careful hand-written program: the month's documents stepped
// with the raw sqlite3 API in the same order with the same texts and totals
// in cents, and the year's one aggregate query grouped by month and type
// with the carry worked out from it. Before timing, the window's grid and
// totals must read the same as the raw side's texts.
// Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_vat
#include "comparison.h"
#include "programbench.h"
#include "rawquery.h"
#include "shopyear.h"
#include "core/programconnection.h"
#include "incoming/frmRiepilogoIVA.h"
#include "platform/jet/dialect.h"
#include "platform/os/folders.h"
#include "platform/vb/date.h"
#include "platform/vb/variant.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int Month = 6;

bench::ShopYear& database()
{
    static bench::ShopYear made(bench::ShopSizes{2000, 20000, 5000, 1});
    made.open();
    return made;
}

// The grid's rows below the headings and the totals boxes, as shown.
QStringList shown(const frmRiepilogoIVA& window)
{
    QStringList texts;
    const widgets::FlexGrid* grid = window.fxg;
    for (int r = 1; r < grid->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->cols(); ++c)
            cells << grid->textMatrix(r, c);
        texts << cells.join(QLatin1Char('\t'));
    }
    for (const QLineEdit* box : window.txtTot)
        texts << box->text();
    return texts;
}

QString amount(qint64 cents)
{
    static const QLocale italian(QLocale::Italian);
    return italian.toString(double(cents) / 100, 'f', 2);
}

qint64 cents(sqlite3_stmt* s, int column)
{
    return qRound64(sqlite3_column_double(s, column) * 100);
}

class RawSide {
public:
    explicit RawSide(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        jet::prepareConnection(db_);
        month_ = prepare("SELECT 'U' AS MOV, FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT, IMPONIBILE_IVA, IMP_IVA"
                         " FROM FATTURE WHERE ELIMINATO=0 AND TIPO IN ('F','N') AND DATA_FATT >= ?1"
                         " AND DATA_FATT < ?2 UNION ALL SELECT 'E', FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT,"
                         " IMPONIBILE_IVA, IMP_IVA - IFNULL(IVA_NON_DETR, 0) FROM DOC_ENTRATA"
                         " WHERE TIPO IN ('F','N') AND DATA_FATT >= ?1 AND DATA_FATT < ?2"
                         " ORDER BY DATA_FATT, MOV DESC, FATT_ID");
        // Each document's VAT taken to its cents and the cents added, in
        // whole numbers, as money is added.
        year_ = prepare("SELECT 'U', CAST(strftime('%m', DATA_FATT) AS INTEGER), TIPO,"
                        " SUM(CAST(ROUND(IFNULL(IMP_IVA, 0) * 100) AS INTEGER)) FROM FATTURE"
                        " WHERE ELIMINATO=0 AND TIPO IN ('F','N') AND ANNO=?1 GROUP BY 2, 3 UNION ALL"
                        " SELECT 'E', CAST(strftime('%m', DATA_FATT) AS INTEGER), TIPO,"
                        " SUM(CAST(ROUND(IFNULL(IMP_IVA, 0) * 100) AS INTEGER)"
                        " - CAST(ROUND(IFNULL(IVA_NON_DETR, 0) * 100) AS INTEGER)) FROM DOC_ENTRATA"
                        " WHERE TIPO IN ('F','N') AND ANNO=?1 GROUP BY 2, 3");
    }
    ~RawSide()
    {
        sqlite3_finalize(month_);
        sqlite3_finalize(year_);
        sqlite3_close(db_);
    }
    RawSide(const RawSide&) = delete;
    RawSide& operator=(const RawSide&) = delete;

    // The documents of the month with their colour, then the two totals.
    QStringList month(int year, int month) const
    {
        const QByteArray from = QDate(year, month, 1).toString(Qt::ISODate).toUtf8();
        const QByteArray to = QDate(year, month, 1).addMonths(1).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(month_, 1, from.constData(), int(from.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(month_, 2, to.constData(), int(to.size()), SQLITE_TRANSIENT);
        QStringList texts;
        std::vector<char> red;
        qint64 taxable = 0, vat = 0;
        while (sqlite3_step(month_) == SQLITE_ROW) {
            const QString mov = bench::columnText(month_, 0);
            const QString type = bench::columnText(month_, 2);
            const qint64 rowTaxable = cents(month_, 6);
            const qint64 rowVat = cents(month_, 7);
            const bool due = (mov == QLatin1String("U")) == (type == QLatin1String("F"));
            taxable += due ? rowTaxable : -rowTaxable;
            vat += due ? rowVat : -rowVat;
            red.push_back(due);
            texts << QStringList{mov, type, bench::columnText(month_, 3), bench::columnText(month_, 4),
                                 QDate::fromString(bench::columnText(month_, 5).left(10), Qt::ISODate)
                                     .toString(QStringLiteral("dd/MM/yyyy")),
                                 amount(rowTaxable), amount(rowVat)}
                         .join(QLatin1Char('\t'));
        }
        sqlite3_reset(month_);
        benchmark::DoNotOptimize(red.data());
        texts << amount(vat) << amount(taxable);
        return texts;
    }

    // The twelve months, then the four totals.
    QStringList year(int year) const
    {
        sqlite3_bind_int(year_, 1, year);
        qint64 due[13] = {}, credit[13] = {};
        while (sqlite3_step(year_) == SQLITE_ROW) {
            const int m = sqlite3_column_int(year_, 1);
            const bool adds = (bench::columnText(year_, 0) == QLatin1String("U"))
                              == (bench::columnText(year_, 2) == QLatin1String("F"));
            if (m >= 1 && m <= 12)
                (adds ? due : credit)[m] += sqlite3_column_int64(year_, 3);
        }
        sqlite3_reset(year_);
        static const QLocale italian(QLocale::Italian);
        QStringList texts;
        qint64 carried = 0, dueTotal = 0, creditTotal = 0, paidTotal = 0;
        for (int m = 1; m <= 12; ++m) {
            const qint64 d = due[m], c = credit[m];
            const qint64 balance = d - c - carried;
            const qint64 paid = balance > 0 ? balance : 0;
            carried = balance > 0 ? 0 : -balance;
            dueTotal += d;
            creditTotal += c;
            paidTotal += paid;
            QString name = italian.standaloneMonthName(m);
            name[0] = name[0].toUpper();
            texts << QStringList{name, amount(d), amount(c), amount(carried), amount(paid)}.join(QLatin1Char('\t'));
        }
        texts << amount(paidTotal) << amount(carried) << amount(creditTotal) << amount(dueTotal);
        return texts;
    }

private:
    sqlite3_stmt* prepare(const char* sql) const
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        return stmt;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* month_ = nullptr;
    sqlite3_stmt* year_ = nullptr;
};

// The window on the month measured, both directions, every account.
std::unique_ptr<frmRiepilogoIVA> openWindow()
{
    auto window = std::make_unique<frmRiepilogoIVA>();
    window->dtp->setValue(vb::Variant(vb::DateSerial(bench::ShopYearMeasured, Month, 1)));
    for (QCheckBox* box : window->cckMov)
        box->setChecked(true);
    return window;
}

bool differ(benchmark::State& state, const QStringList& program, const QStringList& raw)
{
    if (program == raw && program.size() > 2)
        return false;
    std::fprintf(stderr, "%d / %d texts\n  %s\n  %s\n", int(program.size()), int(raw.size()),
                 qPrintable(program.value(0)), qPrintable(raw.value(0)));
    state.SkipWithError("the VAT summary and the raw side show different figures");
    return true;
}

void month(benchmark::State& state)
{
    const bench::ShopYear& db = database();
    const auto window = openWindow();
    window->CaricaDatiMese();
    const RawSide raw(db.path());
    if (differ(state, shown(*window), raw.month(bench::ShopYearMeasured, Month)))
        return;
    bench::programAgainstRaw(
        state, [&] { window->CaricaDatiMese(); },
        [&] { benchmark::DoNotOptimize(raw.month(bench::ShopYearMeasured, Month)); }, "month/raw",
        "VAT summary of a month shown / raw query", 2);
}

void year(benchmark::State& state)
{
    const bench::ShopYear& db = database();
    const auto window = openWindow();
    window->CaricaDatiAnno();
    const RawSide raw(db.path());
    if (differ(state, shown(*window), raw.year(bench::ShopYearMeasured)))
        return;
    bench::programAgainstRaw(
        state, [&] { window->CaricaDatiAnno(); }, [&] { benchmark::DoNotOptimize(raw.year(bench::ShopYearMeasured)); },
        "year/raw", "VAT summary of a year shown / raw aggregate query", 2);
}

BENCHMARK(month)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(year)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv, bench::shopToday());
}
