// How long the document register takes to open one year of documents of
// both directions (the filter's one query, every row made into the grid's
// row and the pictures pass with its overdue set) against the same query
// stepped with the raw sqlite3 API, each row's texts made with one Italian
// locale held for the whole list and the overdue set read once; and how long
// a heading click takes to sort the rows the register holds again against a
// hand-written sort of the same rows held in memory by the same keys, with
// the rows' texts put in their new order: the click on the amount's heading
// and the second click that takes it away, each compared apart. At 5,000
// and 50,000 documents, so that the growth shows. Before timing, both sides must list the same rows,
// and after a click the same documents in the same order.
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
#include <QLocale>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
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

// One document as the hand-written side holds it: the keys the register
// sorts by, its texts folded once as they are read (as a careful program
// readies keys it sorts by again and again), and the grid's row of texts.
struct HeldRow {
    long id = 0;
    QString conto, tipo, mov, data;
    int anno = 0;
    // FATT_NUM: a number for outgoing documents, a text for incoming ones.
    bool numeroTesto = false;
    qint64 numero = 0;
    QString numeroText;
    double totale = 0;
    QString text;
};

// The order of a heading click: the amount first when asked (a clicked
// heading becomes the first key), then the register's default keys
// (CONTO_ID, ANNO, TIPO, MOV, DATA_FATT, FATT_NUM); texts compared without
// regard to case (folded when read), as the register's sort does.
bool before(const HeldRow& a, const HeldRow& b, bool byAmount)
{
    if (byAmount && a.totale != b.totale)
        return a.totale < b.totale;
    if (const int c = a.conto.compare(b.conto))
        return c < 0;
    if (a.anno != b.anno)
        return a.anno < b.anno;
    if (const int c = a.tipo.compare(b.tipo))
        return c < 0;
    if (const int c = a.mov.compare(b.mov))
        return c < 0;
    if (const int c = a.data.compare(b.data))
        return c < 0;
    if (a.numeroTesto != b.numeroTesto)
        return !a.numeroTesto;
    if (a.numeroTesto) {
        if (const int c = a.numeroText.compare(b.numeroText))
            return c < 0;
    } else if (a.numero != b.numero) {
        return a.numero < b.numero;
    }
    return false;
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
        QStringList rows;
        long first = 0;
        read([&](HeldRow&& row) {
            if (rows.isEmpty())
                first = row.id;
            rows << std::move(row.text);
        });
        return {first, int(rows.size())};
    }

    // The rows read and kept, with their keys folded, in the query's order.
    std::vector<HeldRow> hold() const
    {
        std::vector<HeldRow> held;
        read([&](HeldRow&& row) {
            for (QString* key : {&row.conto, &row.tipo, &row.mov, &row.numeroText})
                *key = key->toCaseFolded();
            held.push_back(std::move(row));
        });
        return held;
    }

private:
    template <class Take>
    void read(Take&& take) const
    {
        std::unordered_set<long> late;
        bench::stepBound(db_, overdue_, {}, [&](sqlite3_stmt* s) { late.insert(sqlite3_column_int64(s, 0)); });
        bench::stepBound(db_, sql_, values_, [&](sqlite3_stmt* s) {
            const auto text = [&](int c) { return bench::columnText(s, c); };
            HeldRow row;
            row.id = long(sqlite3_column_int64(s, 0));
            row.anno = sqlite3_column_int(s, 1);
            row.conto = text(5);
            row.tipo = text(6);
            row.mov = text(11);
            row.data = text(8);
            row.numeroTesto = sqlite3_column_type(s, 7) == SQLITE_TEXT;
            row.numero = sqlite3_column_int64(s, 7);
            row.numeroText = text(7);
            row.totale = sqlite3_column_double(s, 9);
            // "yyyy-MM-dd..." shown as "dd/MM/yyyy".
            const QString date = row.data.size() >= 10
                                     ? row.data.mid(8, 2) + QLatin1Char('/') + row.data.mid(5, 2) + QLatin1Char('/')
                                           + row.data.left(4)
                                     : QString();
            const QString ragione = text(15);
            const QStringList cells{QString::number(row.id), QString(), text(4), text(3), text(1), row.conto, row.tipo,
                                    row.mov, row.numeroText, date, italian_.toString(row.totale, 'f', 2),
                                    ragione.isEmpty() ? text(14) + QLatin1Char(' ') + text(13) : ragione, text(12),
                                    late.count(row.id) ? QStringLiteral("late") : QString()};
            row.text = cells.join(QLatin1Char('\t'));
            take(std::move(row));
        });
    }

    sqlite3* db_ = nullptr;
    QByteArray sql_;
    QByteArray overdue_;
    std::vector<QByteArray> values_;
    const QLocale italian_{QLocale::Italian, QLocale::Italy};
};

// The hand-written heading click: the rows held sorted again by the keys,
// the amount made the first key or taken away as the click says, and the grid's
// texts put in the new order.
class HeldSort {
public:
    HeldSort(std::vector<HeldRow> rows, bool byAmount) : rows_(std::move(rows)), byAmount_(byAmount)
    {
        order_.resize(rows_.size());
        for (std::size_t i = 0; i < order_.size(); ++i)
            order_[i] = int(i);
    }

    void click()
    {
        byAmount_ = !byAmount_;
        std::sort(order_.begin(), order_.end(),
                  [&](int a, int b) { return before(rows_[std::size_t(a)], rows_[std::size_t(b)], byAmount_); });
        shown_.clear();
        shown_.reserve(int(order_.size()));
        for (const int i : order_)
            shown_ << rows_[std::size_t(i)].text;
    }

    // The documents in the order shown.
    std::vector<long> ids() const
    {
        std::vector<long> ids;
        for (const int i : order_)
            ids.push_back(rows_[std::size_t(i)].id);
        return ids;
    }

    int shown() const { return int(shown_.size()); }

private:
    std::vector<HeldRow> rows_;
    std::vector<int> order_;
    QStringList shown_;
    bool byAmount_ = false;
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

std::vector<long> shownIds(frmGrigliaDoc& registro)
{
    std::vector<long> ids;
    for (int row = 1; row < registro.fxgDoc->rows(); ++row)
        ids.push_back(registro.fxgDoc->textMatrix(row, 0).toLong());
    return ids;
}

void headingClick(benchmark::State& state)
{
    const Database& db = database(int(state.range(0)));
    const core::BoundQuery query = annata();
    frmGrigliaDoc registro;
    registro.setQuery(query);
    const RawSide raw(db.path(), query, DefaultOrder);
    // Both sides hold the year in the default order; a click on the amount's
    // heading makes it the first key, the next click takes it away.
    HeldSort held(raw.hold(), false);
    registro.Ordina(10);
    held.click();
    const std::vector<long> byAmount = held.ids();
    bool same = shownIds(registro) == byAmount && held.shown() == int(byAmount.size()) && byAmount.size() > 1;
    registro.Ordina(10);
    held.click();
    same = same && shownIds(registro) == held.ids();
    if (!same) {
        state.SkipWithError("the register and the hand-written sort show different orders");
        return;
    }
    // The two clicks sort by different keys, at different costs: each is
    // timed and compared apart, so that a median never sets one click of
    // one side against the other click of the other.
    const std::function<void()> sides[] = {[&] { registro.Ordina(10); }, [&] { held.click(); }};
    bench::Interleaved toAmount({sides[0], sides[1]});
    bench::Interleaved back({sides[0], sides[1]});
    for (auto _ : state) {
        toAmount.round();
        back.round();
    }
    // The click on the amount in milliseconds, each side's median.
    state.counters["amount_ms"] = toAmount.seconds(0) * 1e3;
    state.counters["held_amount_ms"] = toAmount.seconds(1) * 1e3;
    const std::string size = std::to_string(state.range(0));
    bench::recordRounds(state, toAmount, "amount/held",
                        "heading click to the amount, " + size + " documents / hand-written sort", 1.5);
    bench::recordRounds(state, back, "back/held",
                        "second click back to the order, " + size + " documents / hand-written sort", 1.5);
}

BENCHMARK(opening)->Arg(5000)->Arg(50000)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(headingClick)->Arg(5000)->Arg(50000)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv, QDate(2011, 6, 10));
}
