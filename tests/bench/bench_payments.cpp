// How long the payments list takes to load a year of instalments (the kept
// filter's query of the documents of 2011, every row made into the grid's
// seventeen texts, the status pictures with the sums that tell an
// inconsistent document, the totals panel, the default sort) against a
// careful hand-written program: the same translated query ordered by the same
// keys and stepped with the raw sqlite3 API, each row's texts and picture
// made, the sums read for the listed documents only and the totals added in
// cents. At 2,000 and 20,000 instalments of the year (two per document), in
// a database that holds the year before as well. Before timing, the grid and
// the raw side must show the same rows in the same order and the same
// totals.
// Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_payments
#include "comparison.h"
#include "programbench.h"
#include "rawquery.h"
#include "shopyear.h"
#include "core/programconnection.h"
#include "payments/frmPagamenti.h"
#include "payments/paymentfilter.h"
#include "platform/jet/dialect.h"
#include "platform/os/folders.h"
#include "platform/vb/date.h"
#include "platform/widgets/flexgrid.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <set>
#include <utility>

namespace {

const QString Order = QStringLiteral(" ORDER BY MOVIMENTO, CONTO_ID, TIPO, DATA_FATT, FATT_NUM, DATA_SCAD");
const QDate Today(bench::shopToday());

// The shop's database with `instalments` instalments in the year measured:
// three outgoing documents in four are invoices or receipts with two each.
bench::ShopYear& database(int instalments)
{
    static std::map<int, std::unique_ptr<bench::ShopYear>> made;
    auto& slot = made[instalments];
    if (!slot)
        slot = std::make_unique<bench::ShopYear>(bench::ShopSizes{2000, instalments * 3 / 4, 500, 1});
    slot->open();
    return *slot;
}

// The kept filter of the outgoing documents of the year measured.
core::BoundQuery yearQuery()
{
    payments::FiltroPag filtro;
    filtro.dataDoc.tutte = false;
    filtro.dataDoc.periodo = QStringLiteral("Per Anno");
    filtro.dataDoc.dal = vb::DateSerial(bench::ShopYearMeasured, 1, 1);
    filtro.dataDoc.al = vb::DateSerial(bench::ShopYearMeasured, 12, 31);
    return payments::queryPagamenti(filtro);
}

// The ten figures of the totals panel that are sums, as shown.
QStringList shownTotals(const frmPagamenti& window)
{
    QStringList texts;
    for (const QLineEdit* box : {window.txtImpDocumenti, window.txtImpDocRiscossi, window.txtImpDocResidui,
                                 window.txtImpScadenze, window.txtImpScadRiscossi, window.txtImpScadResidui})
        texts << box->text();
    return texts;
}

QStringList shownRows(const frmPagamenti& window)
{
    QStringList rows;
    const widgets::FlexGrid* grid = window.fxgPagamenti;
    for (int r = 1; r < grid->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < payments::NumeroColonne; ++c)
            cells << grid->textMatrix(r, c);
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows;
}

// What the hand-written program shows: the rows' texts, their pictures and
// the totals' texts.
struct Shown {
    QStringList rows;
    std::vector<int> pictures;
    QStringList totals;
};

class RawSide {
public:
    RawSide(const QString& path, const core::BoundQuery& query)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        jet::prepareConnection(db_);
        sql_ = jet::translate(db_, query.sql + Order).sql.toUtf8();
        for (const vb::Variant& value : query.values)
            values_.push_back(value.type() == vb::VarType::Date
                                  ? vb::Variant(value).toDate().toQDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8()
                                  : value.toString().toUtf8());
        // The sums of the listed documents only: those of the year, each
        // amount taken to its cents and added exactly, as money is added.
        sums_ = "SELECT FATT_ID, PAGATO, IMPORTO_SCAD FROM PAGAMENTI WHERE MOV_CASSA='E'"
                " AND TIPO_DESCR IN ('Acconto', 'Rata', 'Saldo') AND FATT_ID IN (SELECT FATT_ID FROM FATTURE"
                " WHERE DATA_FATT >= ?1 AND DATA_FATT < ?2)";
        from_ = QByteArray::number(bench::ShopYearMeasured) + "-01-01";
        to_ = QByteArray::number(bench::ShopYearMeasured + 1) + "-01-01";
        for (int id = 97; id <= 107; ++id)
            pictures_[id] = QPixmap(16, 16);
    }
    ~RawSide()
    {
        jet::releaseStatements(db_);
        sqlite3_close(db_);
    }
    RawSide(const RawSide&) = delete;
    RawSide& operator=(const RawSide&) = delete;

    Shown run() const
    {
        struct Sums {
            qint64 paid = -1;
            qint64 unpaid = -1;
        };
        std::map<qint64, Sums> sums;
        step(sums_, {from_, to_}, [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, 1) == SQLITE_NULL || sqlite3_column_type(s, 2) == SQLITE_NULL)
                return;
            Sums& sum = sums[sqlite3_column_int64(s, 0)];
            qint64& into = sqlite3_column_int(s, 1) != 0 ? sum.paid : sum.unpaid;
            into = (into < 0 ? 0 : into) + cents(s, 2);
        });
        Shown shown;
        std::set<qint64> documents;
        qint64 documentTotal = 0, documentPaid = 0, due = 0, paid = 0;
        const QLocale italian(QLocale::Italian);
        const auto amount = [&](qint64 c) { return italian.toString(double(c) / 100, 'f', 2); };
        const auto date = [](const QString& iso) {
            return iso.isEmpty() ? QString()
                                 : QDate::fromString(iso.left(10), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
        };
        step(sql_, values_, [&](sqlite3_stmt* s) {
            const auto text = [&](int c) { return bench::columnText(s, c); };
            const qint64 doc = sqlite3_column_int64(s, 19);
            const qint64 total = cents(s, 17);
            const bool instalment = sqlite3_column_type(s, 0) != SQLITE_NULL;
            if (documents.insert(doc).second)
                documentTotal += total;
            const QString company = text(25);
            const QString name = company.isEmpty() ? (text(24) + QLatin1Char(' ') + text(23)).trimmed() : company;
            const QStringList cells{text(0), QString::number(doc), QString(), text(18), text(13), text(15),
                                    text(14), date(text(16)), amount(total), date(text(3)),
                                    instalment ? amount(cents(s, 4)) : QString(), text(5), date(text(7)), name,
                                    text(10), text(8), text(9)};
            shown.rows << cells.join(QLatin1Char('\t'));
            int picture = 0;
            if (instalment) {
                const qint64 value = cents(s, 4);
                const bool isPaid = sqlite3_column_int(s, 6) != 0;
                due += value;
                if (isPaid) {
                    paid += value;
                    documentPaid += value;
                }
                const bool late = !isPaid && QDate::fromString(text(3).left(10), Qt::ISODate) < Today;
                const auto found = sums.find(doc);
                const bool odd = found != sums.end()
                                 && ((found->second.paid >= 0 && total < found->second.paid)
                                     || (found->second.unpaid >= 0 && total < found->second.unpaid));
                const int group = (odd ? 1 : 0) + (sqlite3_column_int(s, 11) != 0 ? 2 : 0);
                const int symbol = isPaid ? 1 : late ? 2 : 0;
                picture = group == 0 && symbol == 0 ? 0 : 96 + group * 3 + symbol;
                if (picture)
                    benchmark::DoNotOptimize(pictures_.at(picture));
            }
            shown.pictures.push_back(picture);
        });
        shown.totals << amount(documentTotal) << amount(documentPaid) << amount(documentTotal - documentPaid)
                     << amount(documentTotal) << amount(paid) << amount(documentTotal - paid);
        benchmark::DoNotOptimize(due);
        return shown;
    }

private:
    static qint64 cents(sqlite3_stmt* s, int column) { return qRound64(sqlite3_column_double(s, column) * 100); }

    template <class Row>
    void step(const QByteArray& sql, const std::vector<QByteArray>& values, Row&& row) const
    {
        bench::stepBound(db_, sql, values, std::forward<Row>(row));
    }

    sqlite3* db_ = nullptr;
    QByteArray sql_;
    QByteArray sums_;
    QByteArray from_;
    QByteArray to_;
    std::vector<QByteArray> values_;
    std::map<int, QPixmap> pictures_;
};

void opening(benchmark::State& state)
{
    const bench::ShopYear& db = database(int(state.range(0)));
    const core::BoundQuery query = yearQuery();
    frmPagamenti window;
    window.setQuery(query);
    const RawSide raw(db.path(), query);
    const Shown shown = raw.run();
    const QStringList rows = shownRows(window);
    if (rows.size() != state.range(0) || rows != shown.rows || shownTotals(window) != shown.totals) {
        std::fprintf(stderr, "rows %d / %d\n  %s\n  %s\ntotals %s / %s\n", int(rows.size()), int(shown.rows.size()),
                     qPrintable(rows.value(0)), qPrintable(shown.rows.value(0)),
                     qPrintable(shownTotals(window).join(QLatin1Char(' '))), qPrintable(shown.totals.join(QLatin1Char(' '))));
        state.SkipWithError("the payments list and the raw query show different rows or totals");
        return;
    }
    const std::string size = std::to_string(state.range(0));
    bench::programAgainstRaw(
        state, [&] { window.CaricaDati(); }, [&] { benchmark::DoNotOptimize(raw.run()); }, "payments/raw",
        "payments list of " + size + " instalments loaded / raw query", 2);
}

BENCHMARK(opening)->Arg(2000)->Arg(20000)->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv, bench::shopToday());
}
