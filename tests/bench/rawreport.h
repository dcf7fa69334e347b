#pragma once
// The hand-written side of the report benchmarks: a report's own query,
// translated once by the dialect and stepped with the sqlite3 API with its
// values bound, each row's texts written with the program's PDF writer on A4
// pages as a careful program would (title and headings on every page,
// alternate rows shaded, a frame, "pag. n" and "di N" at the foot, a total
// of the amount columns in cents at the end). The program's report writes
// more around the same rows (criteria, group headings, group totals): the
// benchmarks check, with pdftotext, that every word this side writes is in
// the program's file and how much of it they cover, and give this side as
// many pages as the program's file has.
#include "pdf/clsPDF.h"
#include "platform/jet/dialect.h"
#include "platform/vb/variant.h"
#include "core/query.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

struct RawColumn {
    enum Kind { Text, Date, Money };
    const char* name;   // the query's column
    Kind kind = Text;
    float x = 0;        // cm; money ends at x, others begin at it
    bool perGroup = false;   // written on a group's first row only
    const char* minus = nullptr;   // a money column less this column (a residual)
    // Not written on a row where this column holds a number above 0: the
    // row shows another document of the same group (a follow-up invoice
    // under its quote, a credit note under its invoice).
    const char* unless = nullptr;
    // A credit note's amount: taken away from the totals of the money
    // column written at the same x, and given no totals of its own.
    bool subtracts = false;
    // A turnover column (Money): the row taken as one line of the quantity
    // in the column `times` at this column's unit price, without discount,
    // worked out in whole cents as the program works out a line's figures:
    // part 0 its net, price x quantity rounded once half up; part 1 that
    // net's VAT at the rate in the column `rate`, rounded half up; part 2
    // the two added.
    const char* times = nullptr;
    const char* rate = nullptr;
    int part = 0;
};

class RawReport {
public:
    RawReport(const QString& databasePath, const core::BoundQuery& query, QString title,
              std::vector<RawColumn> columns)
        : title_(std::move(title)), columns_(std::move(columns))
    {
        sqlite3_open_v2(databasePath.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        jet::prepareConnection(db_);
        sql_ = jet::translate(db_, query.sql).sql.toUtf8();
        values_ = boundTexts(query);
    }
    ~RawReport()
    {
        jet::releaseStatements(db_);
        sqlite3_close(db_);
    }
    RawReport(const RawReport&) = delete;
    RawReport& operator=(const RawReport&) = delete;

    // Rows on each page; the benchmark sets it so that the pages match the
    // program's.
    void setRowsPerPage(int rows) { rowsPerPage_ = rows; }
    // Whether the pages carry "pag. n di N" and the last one the totals, as
    // the program's report does.
    void setPageNumbers(bool shown) { pageNumbers_ = shown; }
    void setTotals(bool shown) { totalsShown_ = shown; }
    // The column whose change starts a group (a document, a party), and
    // whether each group begins on a page of its own.
    void setGroup(const char* column, bool ownPage)
    {
        group_ = column;
        groupPage_ = ownPage;
    }
    // A query of document lines (FATT_ID, IMPORTO, IVA, TIPO_IVA) read before
    // the rows, as the program reads the lines of the documents it lists to
    // work out their amounts by VAT class: each line's amount, and for a
    // non-deductible line its VAT, added in whole cents per document.
    void setLines(const core::BoundQuery& query)
    {
        linesSql_ = jet::translate(db_, query.sql).sql.toUtf8();
        linesValues_ = boundTexts(query);
    }

    // Sums per document (FATT_ID, amount) read before the rows, each amount
    // in whole cents, that stand for the money column `column` on the rows
    // where the selection leaves it empty, found by the row's idColumn: what
    // the program adds apart (what was paid of an invoice).
    void setSums(const char* column, const char* idColumn, const core::BoundQuery& query)
    {
        sumsColumn_ = column;
        sumsIdColumn_ = idColumn;
        sumsSql_ = jet::translate(db_, query.sql).sql.toUtf8();
        sumsValues_ = boundTexts(query);
    }

    // A line with the label and the group's sums of the money columns
    // after each group.
    void setGroupTotals(const QString& label) { groupLabel_ = label; }

    // Writes the file at path; the count of rows written.
    int write(const QString& path) const
    {
        clsPDF pdf;
        pdf.Title(title_);
        pdf.ScaleMode(3);
        pdf.PaperSize(0);
        pdf.Margin(0);
        pdf.Orientation(0);
        QString name = path;
        pdf.InitPDFFile(name);
        pdf.LoadFont(Regular, QStringLiteral("Arial"), 0);
        pdf.LoadFont(Bold, QStringLiteral("Arial"), 1);

        const QHash<qint64, LineSums> lineSums = readLines();
        benchmark::DoNotOptimize(lineSums.size());
        const QHash<qint64, qint64> sums = readSums();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, sql_.constData(), -1, &stmt, nullptr);
        for (std::size_t i = 0; i < values_.size(); ++i)
            sqlite3_bind_text(stmt, int(i) + 1, values_[i].constData(), int(values_[i].size()), SQLITE_TRANSIENT);
        std::vector<int> index;
        std::vector<int> minus;
        std::vector<int> unless;
        std::vector<int> times;
        std::vector<int> rate;
        const int sumsColumn = sumsColumn_ ? columnIndex(stmt, sumsColumn_) : -1;
        const int sumsId = sumsIdColumn_ ? columnIndex(stmt, sumsIdColumn_) : -1;
        // A money column's cents, or the document's sum where it stands for it.
        const auto centsAt = [&](int col) -> qint64 {
            if (col == sumsColumn && sumsId >= 0 && sqlite3_column_type(stmt, col) == SQLITE_NULL)
                return sums.value(sqlite3_column_int64(stmt, sumsId));
            return std::llround(sqlite3_column_double(stmt, col) * 100);
        };
        for (const RawColumn& c : columns_) {
            index.push_back(columnIndex(stmt, c.name));
            minus.push_back(c.minus ? columnIndex(stmt, c.minus) : -1);
            unless.push_back(c.unless ? columnIndex(stmt, c.unless) : -1);
            times.push_back(c.times ? columnIndex(stmt, c.times) : -1);
            rate.push_back(c.rate ? columnIndex(stmt, c.rate) : -1);
        }
        // Where each money column's cents are added: its own totals, or
        // for a subtracting column those of the column at the same x.
        std::vector<std::size_t> totalOf(columns_.size());
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            totalOf[c] = c;
            for (std::size_t t = 0; columns_[c].subtracts && t < columns_.size(); ++t)
                if (!columns_[t].subtracts && columns_[t].kind == RawColumn::Money && columns_[t].x == columns_[c].x)
                    totalOf[c] = t;
        }
        std::vector<qint64> totals(columns_.size(), 0);
        std::vector<qint64> groupTotals(columns_.size(), 0);
        const auto closeGroup = [&](float& atY) {
            if (groupLabel_.isEmpty())
                return;
            atY -= Step;
            QString label = groupLabel_;
            float labelX = 5.75f;
            pdf.DrawText(labelX, atY, label, Bold, RowSize, 1, 0);
            for (std::size_t c = 0; c < columns_.size(); ++c) {
                if (columns_[c].kind != RawColumn::Money || columns_[c].perGroup || columns_[c].subtracts)
                    continue;
                QString text = money(groupTotals[c]);
                float x = columns_[c].x;
                pdf.DrawText(x, atY, text, Bold, RowSize, 1, 0);
                groupTotals[c] = 0;
            }
        };
        const int groupIndex = group_ ? columnIndex(stmt, group_) : -1;
        QString groupValue;

        int rows = 0;
        int page = 0;
        int onPage = rowsPerPage_;
        float y = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            bool groupStarts = rows == 0;
            if (groupIndex >= 0) {
                const QString value = columnText(stmt, groupIndex);
                groupStarts = rows == 0 || value != groupValue;
                groupValue = value;
                if (groupStarts && rows > 0)
                    closeGroup(y);
                if (groupStarts && groupPage_ && rows > 0)
                    onPage = rowsPerPage_;
            }
            if (onPage == rowsPerPage_) {
                if (rows > 0)
                    endPage(pdf, page);
                y = startPage(pdf);
                ++page;
                onPage = 0;
            }
            y -= Step;
            if (onPage % 2 == 0) {
                pdf.SetColorFill(0xE0E0E0);
                pdf.Rectangle(1.0f, y - 0.1f, 19.0f, 0.4f, 2);
                pdf.SetColorFill(0);
            }
            for (std::size_t c = 0; c < columns_.size(); ++c) {
                const int col = index[c];
                if (col < 0 || (sqlite3_column_type(stmt, col) == SQLITE_NULL && !(col == sumsColumn && sumsId >= 0))
                    || (columns_[c].perGroup && !groupStarts)
                    || (unless[c] >= 0 && sqlite3_column_int64(stmt, unless[c]) > 0))
                    continue;
                QString text;
                int align = 0;
                switch (columns_[c].kind) {
                case RawColumn::Text: text = columnText(stmt, col); break;
                case RawColumn::Date:
                    text = QDate::fromString(columnText(stmt, col).left(10), Qt::ISODate)
                               .toString(QStringLiteral("dd/MM/yyyy"));
                    break;
                case RawColumn::Money: {
                    qint64 cents = times[c] >= 0 ? turnoverCents(stmt, col, times[c], rate[c], columns_[c].part)
                                                 : centsAt(col);
                    if (minus[c] >= 0)
                        cents -= centsAt(minus[c]);
                    const qint64 signedCents = columns_[c].subtracts ? -cents : cents;
                    totals[totalOf[c]] += signedCents;
                    groupTotals[totalOf[c]] += signedCents;
                    text = money(cents);
                    align = 1;
                    break;
                }
                }
                float x = columns_[c].x;
                pdf.DrawText(x, y, text, Regular, RowSize, align, 0);
            }
            ++onPage;
            ++rows;
        }
        sqlite3_finalize(stmt);
        if (rows > 0)
            closeGroup(y);
        if (rows == 0) {
            y = startPage(pdf);
            ++page;
        }
        y -= Step;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (columns_[c].kind != RawColumn::Money || columns_[c].subtracts || !totalsShown_)
                continue;
            QString text = money(totals[c]);
            float x = columns_[c].x;
            pdf.DrawText(x, y, text, Bold, RowSize, 1, 0);
        }
        endPage(pdf, page);
        pdf.StartObject(QStringLiteral("PageCount"), 0);
        if (pageNumbers_) {
            QString count = QStringLiteral("di %1").arg(page);
            float xCount = 20.0f;
            float yFoot = 1.0f;
            pdf.DrawText(xCount, yFoot, count, Regular, HeadingSize, 1, 0);
        }
        pdf.EndObject();
        pdf.ClosePDFFile();
        pages_ = page;
        return rows;
    }

    // The pages of the last file written.
    int pages() const { return pages_; }

    static QString money(qint64 cents)
    {
        static const QLocale italian(QLocale::Italian);
        return italian.toString(double(cents) / 100, 'f', 2);
    }

private:
    static constexpr float Step = 0.4f;
    static constexpr float RowSize = 8.0f;
    static constexpr float HeadingSize = 10.0f;
    static inline const QString Regular = QStringLiteral("Fnt1");
    static inline const QString Bold = QStringLiteral("Fnt2");

    static QString columnText(sqlite3_stmt* stmt, int column)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
    }

    // Half up, away from zero, of num / den (den > 0).
    static __int128 divideHalfUp(__int128 num, __int128 den)
    {
        return num >= 0 ? (num * 2 + den) / (den * 2) : -((-num * 2 + den) / (den * 2));
    }

    // A turnover column's cents (RawColumn::times): price and quantity read
    // to their four decimals, the rate to its hundredths.
    static qint64 turnoverCents(sqlite3_stmt* stmt, int price, int quantity, int rate, int part)
    {
        const __int128 p = std::llround(sqlite3_column_double(stmt, price) * 10000);
        const __int128 q = std::llround(sqlite3_column_double(stmt, quantity) * 10000);
        const __int128 net = q > 0 ? divideHalfUp(p * q, 1000000) : 0;
        const double percent = rate >= 0 ? sqlite3_column_double(stmt, rate) : 0;
        const __int128 vat = percent > 0 && percent <= 100 ? divideHalfUp(net * std::llround(percent * 100), 10000) : 0;
        return qint64(part == 0 ? net : part == 1 ? vat : net + vat);
    }

    static int columnIndex(sqlite3_stmt* stmt, const char* name)
    {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            if (qstricmp(sqlite3_column_name(stmt, i), name) == 0)
                return i;
        return -1;
    }

    // The title and the column headings; the cursor under them.
    float startPage(clsPDF& pdf) const
    {
        pdf.StartPage();
        QString title = title_;
        float x = 1.0f;
        float top = 28.0f;
        pdf.DrawText(x, top, title, Bold, 12, 0, 0);
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const RawColumn& c = columns_[i];
            // One heading above a place that shows either of two documents.
            const auto samePlace = [&](const RawColumn& earlier) { return earlier.x == c.x; };
            if (std::any_of(columns_.begin(), columns_.begin() + std::ptrdiff_t(i), samePlace))
                continue;
            QString heading = QString::fromLatin1(c.name);
            float hx = c.x;
            float hy = 26.6f;
            pdf.DrawText(hx, hy, heading, Bold, HeadingSize, c.kind == RawColumn::Money ? 1 : 0, 0);
        }
        return 26.0f;
    }

    void endPage(clsPDF& pdf, int page) const
    {
        pdf.SetLineWidth(0.02f);
        pdf.Rectangle(1.0f, 1.8f, 19.0f, 25.4f, 1);
        if (pageNumbers_) {
            QString number = QStringLiteral("pag. %1").arg(page);
            float x = 18.0f;
            float y = 1.0f;
            pdf.DrawText(x, y, number, Regular, HeadingSize, 0, 0);
        }
        pdf.DrawObject(QStringLiteral("PageCount"));
        pdf.EndPage();
    }

    sqlite3* db_ = nullptr;
    struct LineSums {
        qint64 byKind[4] = {};   // "N", "E", "D", other
        qint64 nonDeductibleVat = 0;
    };

    static std::vector<QByteArray> boundTexts(const core::BoundQuery& query)
    {
        std::vector<QByteArray> texts;
        for (const vb::Variant& value : query.values)
            texts.push_back(value.type() == vb::VarType::Date
                                ? vb::Variant(value).toDate().toQDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8()
                                : value.toString().toUtf8());
        return texts;
    }

    QHash<qint64, LineSums> readLines() const
    {
        QHash<qint64, LineSums> sums;
        if (linesSql_.isEmpty())
            return sums;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, linesSql_.constData(), -1, &stmt, nullptr);
        for (std::size_t i = 0; i < linesValues_.size(); ++i)
            sqlite3_bind_text(stmt, int(i) + 1, linesValues_[i].constData(), int(linesValues_[i].size()),
                              SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            LineSums& sum = sums[sqlite3_column_int64(stmt, 0)];
            const qint64 cents = std::llround(sqlite3_column_double(stmt, 1) * 100);
            const double rate = sqlite3_column_double(stmt, 2);
            const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
            const char k = kind ? kind[0] : 0;
            const int at = k == 'N' ? 0 : k == 'E' ? 1 : k == 'D' ? 2 : 3;
            sum.byKind[at] += cents;
            if (k == 'D' && rate > 0 && rate <= 100)
                sum.nonDeductibleVat += std::llround(cents * rate / 100);
        }
        sqlite3_finalize(stmt);
        return sums;
    }

    QHash<qint64, qint64> readSums() const
    {
        QHash<qint64, qint64> sums;
        if (sumsSql_.isEmpty())
            return sums;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, sumsSql_.constData(), -1, &stmt, nullptr);
        for (std::size_t i = 0; i < sumsValues_.size(); ++i)
            sqlite3_bind_text(stmt, int(i) + 1, sumsValues_[i].constData(), int(sumsValues_[i].size()),
                              SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            sums[sqlite3_column_int64(stmt, 0)] += std::llround(sqlite3_column_double(stmt, 1) * 100);
        sqlite3_finalize(stmt);
        return sums;
    }

    QByteArray sql_;
    std::vector<QByteArray> values_;
    const char* sumsColumn_ = nullptr;
    const char* sumsIdColumn_ = nullptr;
    QByteArray sumsSql_;
    std::vector<QByteArray> sumsValues_;
    QByteArray linesSql_;
    std::vector<QByteArray> linesValues_;
    QString title_;
    std::vector<RawColumn> columns_;
    int rowsPerPage_ = 60;
    bool pageNumbers_ = true;
    bool totalsShown_ = true;
    const char* group_ = nullptr;
    bool groupPage_ = false;
    QString groupLabel_;
    mutable int pages_ = 0;
};

// The words of a PDF file as pdftotext reads them, each with its count.
inline QHash<QString, int> pdfWords(const QString& path, int* pages = nullptr)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QHash<QString, int> words;
    if (!reader.waitForFinished(300000) || reader.exitCode() != 0)
        return words;
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    if (pages)
        *pages = int(text.count(QLatin1Char('\f')));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        ++words[word];
    return words;
}

// How many of the program's words the raw side's words are, or -1 when the
// raw side writes a word the program's file does not hold (as often), which
// would mean the two print different things. The headings of the raw side
// (the query's column names and its title) are left out.
inline double coverage(const QHash<QString, int>& program, const QHash<QString, int>& raw,
                       const QStringList& ownWords, QString* stray = nullptr)
{
    qint64 programCount = 0, rawCount = 0;
    for (auto it = program.begin(); it != program.end(); ++it)
        programCount += it.value();
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        if (ownWords.contains(it.key()))
            continue;
        if (program.value(it.key()) < it.value()) {
            if (stray)
                *stray = it.key();
            return -1;
        }
        rawCount += it.value();
    }
    return programCount > 0 ? double(rawCount) / double(programCount) : 0;
}

} // namespace bench
