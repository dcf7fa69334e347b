// How long printing the invoices of a stretch of a shop's year takes (about
// a thousand invoices of eight lines, each by the invoice layout: the page
// header with the party, the lines, the VAT rows and the totals), and an
// invoice of a thousand lines over many pages (four such invoices, another
// one each round, on both sides alike), against a careful hand-written
// program that writes the same pages (see RawSide) with the program's PDF
// writer. Before timing, both files are read back with pdftotext: the page
// counts must match and both must hold the same words as often. It also
// gives the peak memory of printing the invoices of one week and of three
// months, each beside the hand-written side's peak for the same invoices.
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

#include <algorithm>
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

// The hand-written side: the print's own selection, and one prepared
// statement for each invoice's lines, stepped with the raw sqlite3 API; each
// invoice written as the program's invoice page shows it, on as many pages:
// "pag. n" and a "di N" drawn once per invoice after its last page, the
// holder's block, the date, the title with its number underlined, the tax
// numbers, the reference and the terms, the table's headings, frame and
// rules, every second row shaded, each line's code, description (measured,
// and wrapped when too wide) and numbers, the breakdown by VAT rate with the
// totals (added in cents), and the footer lines that hold a text.
class RawSide {
public:
    RawSide(const QString& path, const DocumentSelection& selection)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        jet::prepareConnection(db_);
        QString sql = selection.sql;
        sql.replace(QStringLiteral("SELECT * FROM"),
                    QStringLiteral("SELECT FATT_ID, FATT_NUM, DATA_FATT, RAGIONE_SOCIALE, COGNOME, NOME, "
                                   "PARTITA_IVA, CODICE_FISCALE, INDIRIZZO, NCIVICO, CAP, CITTA, PROVINCIA, "
                                   "LUOGO_EMISS, RIFERIMENTO, DESCR_PAG, PIE_DI_PAGINA1, PIE_DI_PAGINA2, "
                                   "PIE_DI_PAGINA3 FROM"));
        headers_ = jet::translate(db_, sql).sql.toUtf8();
        for (const vb::Variant& value : selection.values)
            values_.push_back(value.type() == vb::VarType::Date
                                  ? vb::Variant(value).toDate().toQDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8()
                                  : value.toString().toUtf8());
        sqlite3_prepare_v2(db_,
                           "SELECT ALIAS, DESCRIZIONE, QUANTITA, PREZZO, SCONTO, IMPORTO, IVA FROM DETT_FATTURE"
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
        const QString italic = QStringLiteral("Fnt3");
        pdf.LoadFont(regular, QStringLiteral("Arial"), 0);
        pdf.LoadFont(bold, QStringLiteral("Arial"), 1);
        pdf.LoadFont(italic, QStringLiteral("Arial"), 2);
        const auto draw = [&](float x, float y, QString value, const QString& font, float size, int align = 0) {
            pdf.DrawText(x, y, value, font, size, align, 0);
        };
        const auto line = [&](float x1, float y1, float x2, float y2, float width) {
            pdf.SetLineWidth(width);
            pdf.MoveTo(x1, y1);
            pdf.LineTo(x2, y2, 1);
        };
        const auto box = [&](float x, float y, float w, float h, float width) {
            pdf.SetLineWidth(width);
            pdf.Rectangle(x, y, w, h, 1);
        };
        // A text wrapped at its spaces to width, its lines joined by CR LF.
        const auto wrapped = [&](const QString& value, float width, const QString& font, float size) {
            if (pdf.Length(value, font, size) <= width)
                return value;
            QStringList lines;
            QString current;
            for (const QString& word : value.split(QLatin1Char(' '))) {
                const QString longer = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
                if (!current.isEmpty() && pdf.Length(longer, font, size) > width) {
                    lines << current;
                    current = word;
                } else {
                    current = longer;
                }
            }
            lines << current;
            return lines.join(QStringLiteral("\r\n"));
        };
        // The labels of the header, measured once for the file.
        const QString taxLabel = QStringLiteral("Part. IVA/Cod. Fisc. ");
        const QString referenceLabel = QStringLiteral("Riferimento: ");
        const QString termsLabel = QStringLiteral("Pagamento: ");
        const float taxLabelWidth = pdf.Length(taxLabel, bold, 11);
        const float referenceLabelWidth = pdf.Length(referenceLabel, bold, 9);
        const float termsLabelWidth = pdf.Length(termsLabel, bold, 9);
        sqlite3_stmt* headers = nullptr;
        sqlite3_prepare_v2(db_, headers_.constData(), -1, &headers, nullptr);
        for (std::size_t i = 0; i < values_.size(); ++i)
            sqlite3_bind_text(headers, int(i) + 1, values_[i].constData(), int(values_[i].size()), SQLITE_TRANSIENT);
        struct Row {
            QString code, description;
            qint64 quantity, price, discount, amount, rate;
        };
        std::vector<Row> rows;
        int invoices = 0;
        while (sqlite3_step(headers) == SQLITE_ROW) {
            ++invoices;
            const QString countObject = QStringLiteral("Count") + QString::number(invoices);
            const QString company = text(headers, 3);
            QString holder = company.isEmpty() ? text(headers, 4) + QLatin1Char(' ') + text(headers, 5) : company;
            if (const QString street = text(headers, 8); !street.isEmpty()) {
                holder += QStringLiteral("\r\n") + street;
                if (const QString number = text(headers, 9); !number.isEmpty())
                    holder += QStringLiteral(" n° ") + number;
            }
            if (const QString postcode = text(headers, 10); !postcode.isEmpty())
                holder += QStringLiteral("\r\n") + postcode + QLatin1Char(' ') + text(headers, 11) + QStringLiteral(" (")
                    + text(headers, 12) + QLatin1Char(')');
            holder = wrapped(holder, 8.0f, bold, 10);
            const QString vatNumber = text(headers, 6);
            const QString taxCode = text(headers, 7);
            const QString taxNumbers =
                vatNumber.isEmpty() || taxCode.isEmpty() ? vatNumber + taxCode : vatNumber + QStringLiteral(" - ") + taxCode;
            const QString place = text(headers, 13);
            const QString dated =
                (place.isEmpty() ? QStringLiteral("Data: ") : place + QStringLiteral(" lì "))
                + QDate::fromString(text(headers, 2).left(10), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
            const QString title = QStringLiteral("FATTURA n° ") + text(headers, 1);
            const QString reference = text(headers, 14);
            const QString terms = text(headers, 15);
            const QString footers[3] = {text(headers, 16), text(headers, 17), text(headers, 18)};

            // The lines first: the code column is as wide as the widest code.
            rows.clear();
            sqlite3_bind_int64(lines_, 1, sqlite3_column_int64(headers, 0));
            float codeWidth = 1.25f;
            while (sqlite3_step(lines_) == SQLITE_ROW) {
                rows.push_back({text(lines_, 0), text(lines_, 1), cents(lines_, 2), cents(lines_, 3), cents(lines_, 4),
                                cents(lines_, 5), cents(lines_, 6)});
                codeWidth = std::max(codeWidth, pdf.Length(rows.back().code, regular, 8) + 0.25f);
            }
            sqlite3_reset(lines_);
            codeWidth = std::min(codeWidth, 4.5f);

            int page = 0;
            constexpr float rule = 17.05f;
            constexpr float headingY = rule + 0.4f;
            const auto startPage = [&] {
                pdf.StartPage();
                ++page;
                draw(19.0f, 2.2f, QStringLiteral("pag. ") + QString::number(page), regular, 10, 1);
                draw(12.0f, 24.7f, holder, bold, 10);
                draw(1.0f, 21.0f, dated, bold, 12);
                draw(1.0f, 20.0f, title, italic, 13);
                line(1.0f, 19.8f, 1.0f + pdf.Length(title, italic, 13), 19.8f, 0.05f);
                draw(10.0f, 19.4f, taxLabel, bold, 11);
                draw(10.0f + taxLabelWidth, 19.4f, taxNumbers, regular, 11);
                draw(1.0f, 18.6f, referenceLabel, bold, 9);
                if (!reference.isEmpty())
                    draw(1.0f + referenceLabelWidth, 18.6f, reference, regular, 9);
                draw(1.0f, 18.2f, termsLabel, bold, 9);
                if (!terms.isEmpty())
                    draw(1.0f + termsLabelWidth, 18.2f, terms, regular, 9);
                line(20.0f, rule, 1.0f, rule, 0.02f);
            };
            // The table's frame, headings and rules, down to bottom.
            const auto frame = [&](float bottom) {
                box(1.0f, 2.8f, 19.0f, headingY - 2.3f, 0.02f);
                draw(1.25f, headingY, QStringLiteral("Codice"), bold, 10);
                draw(codeWidth + 1.5f, headingY, QStringLiteral("Descrizione"), bold, 10);
                draw(10.75f, headingY, QStringLiteral("Quantità"), bold, 10);
                draw(12.75f, headingY, QStringLiteral("Prezzo unit."), bold, 10);
                draw(15.0f, headingY, QStringLiteral("Sc. %"), bold, 10);
                draw(16.75f, headingY, QStringLiteral("Importo"), bold, 10);
                draw(18.75f, headingY, QStringLiteral("Iva %"), bold, 10);
                line(codeWidth + 1.25f, headingY + 0.5f, codeWidth + 1.25f, bottom, 0.02f);
                for (const float x : {10.25f, 12.5f, 14.75f, 16.25f, 18.5f})
                    line(x, headingY + 0.5f, x, bottom, 0.02f);
            };
            const auto endPage = [&] {
                pdf.SetColorFill(0x800000);
                const float baselines[3] = {1.8f, 1.4f, 1.0f};
                for (int i = 0; i < 3; ++i)
                    if (!footers[i].isEmpty())
                        draw(10.5f, baselines[i], footers[i], regular, 9, 2);
                pdf.SetColorFill(0);
                pdf.DrawObject(countObject);
                pdf.EndPage();
            };
            startPage();
            float y = rule;
            int onPage = 0;
            // The sums of the amounts by rate, in cents, in the order of the rates.
            std::vector<std::pair<qint64, qint64>> byRate;
            for (const Row& row : rows) {
                const QString description = wrapped(row.description, 8.25f - codeWidth, regular, 9);
                const float extra = 0.4f * float(description.count(QLatin1Char('\n')));
                y -= 0.4f;
                if (y - extra <= 3.0f) {
                    frame(2.8f);
                    endPage();
                    startPage();
                    y = rule - 0.4f;
                    onPage = 0;
                }
                if (++onPage % 2 == 0) {
                    pdf.SetLineWidth(0.02f);
                    pdf.SetColorFill(0xE0E0E0);
                    pdf.Rectangle(1.0f, y - extra - 0.1f, 19.0f, extra + 0.4f, 4);
                    pdf.SetColorFill(0);
                }
                draw(1.25f, y, row.code, regular, 8);
                draw(codeWidth + 1.5f, y, description, regular, 9);
                y -= extra;
                draw(12.25f, y, amount(row.quantity), regular, 9, 1);
                draw(14.5f, y, amount(row.price), regular, 9, 1);
                draw(16.0f, y, amount(row.discount), regular, 9, 1);
                draw(18.25f, y, amount(row.amount), regular, 9, 1);
                draw(19.75f, y, amount(row.rate), regular, 9, 1);
                auto group = std::find_if(byRate.begin(), byRate.end(), [&](const auto& g) { return g.first == row.rate; });
                if (group == byRate.end())
                    group = byRate.insert(std::upper_bound(byRate.begin(), byRate.end(), std::pair{row.rate, qint64(0)}),
                                          {row.rate, 0});
                group->second += row.amount;
            }
            // A last row too near the foot leaves the closing block a page of its own.
            if (y <= 5.5f) {
                frame(2.8f);
                endPage();
                startPage();
            }
            frame(5.8f);
            box(1.0f, 2.8f, 19.0f, 3.0f, 0.05f);
            draw(3.0f, 5.25f, QStringLiteral("Importi aggregati"), bold, 10, 2);
            draw(7.0f, 5.25f, QStringLiteral("Aliquota Iva"), bold, 10, 2);
            draw(11.0f, 5.25f, QStringLiteral("Iva"), bold, 10, 2);
            draw(16.5f, 5.25f, QStringLiteral("TOTALE"), bold, 10, 2);
            for (const float x : {5.0f, 9.0f, 13.0f})
                line(x, 5.8f, x, 2.8f, 0.02f);
            qint64 taxable = 0;
            qint64 vat = 0;
            float groupY = 4.6f;
            for (const auto& [rate, sum] : byRate) {
                const qint64 groupVat = std::llround(double(sum) * double(rate) / 10000.0);
                taxable += sum;
                vat += groupVat;
                draw(4.0f, groupY, amount(sum), regular, 10, 1);
                draw(7.5f, groupY, amount(rate) + QLatin1Char('%'), regular, 10, 1);
                draw(12.0f, groupY, amount(groupVat), regular, 10, 1);
                groupY -= 0.4f;
            }
            draw(14.0f, 4.2f, QStringLiteral("Imponibile = "), regular, 10);
            draw(19.0f, 4.2f, amount(taxable), regular, 10, 1);
            draw(14.0f, 3.8f, QStringLiteral("Iva = "), regular, 10);
            draw(19.0f, 3.8f, amount(vat), regular, 10, 1);
            line(14.0f, 3.7f, 19.0f, 3.7f, 0.05f);
            line(14.0f, 3.6f, 19.0f, 3.6f, 0.05f);
            draw(14.0f, 3.25f, QStringLiteral("Totale = "), bold, 10);
            draw(19.0f, 3.25f, amount(taxable + vat), bold, 10, 1);
            endPage();
            pdf.StartObject(countObject, 0);
            draw(20.0f, 2.2f, QStringLiteral("di ") + QString::number(page), regular, 10, 1);
            pdf.EndObject();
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
};

// One print of the comparison: the program's options and the raw side that
// writes the same invoices.
struct PrintCase {
    TypeStampaDoc opts;
    std::unique_ptr<RawSide> raw;
};

// Prints with the program's job, writes the same invoices by hand on as
// many pages, and checks that the two agree; false when they do not.
bool agree(PrintCase& print, const QString& rawPath)
{
    const QString printed = ModStampaDoc::StampaDocumenti(print.opts);
    if (printed.isEmpty()) {
        std::fprintf(stderr, "the program printed nothing\n");
        return false;
    }
    int programPages = 0;
    const QHash<QString, int> programWords = bench::pdfWords(printed, &programPages);
    QFile::remove(printed);
    const int count = print.raw->write(rawPath);
    int rawPages = 0;
    const QHash<QString, int> rawWords = bench::pdfWords(rawPath, &rawPages);
    QString stray;
    const double covered = bench::coverage(programWords, rawWords, {}, &stray);
    std::fprintf(stderr, "%d invoices, %d pages (raw %d), the raw side's words cover %.0f%% of the program's\n", count,
                 programPages, rawPages, covered * 100);
    if (covered < 0) {
        std::fprintf(stderr, "  the raw side writes \"%s\" more often than the program\n", qPrintable(stray));
        return false;
    }
    // The program's words the raw side writes less often, the most missing
    // first: what the program prints that the raw side leaves out. The two
    // must print the same, or the comparison would flatter the raw side.
    std::vector<std::pair<int, QString>> missing;
    for (auto it = programWords.begin(); it != programWords.end(); ++it)
        if (const int lacking = it.value() - rawWords.value(it.key()); lacking > 0)
            missing.emplace_back(lacking, it.key());
    std::sort(missing.begin(), missing.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList shown;
    for (std::size_t i = 0; i < missing.size() && i < 20; ++i)
        shown << QStringLiteral("%1 x%2").arg(missing[i].second).arg(missing[i].first);
    if (!shown.isEmpty()) {
        std::fprintf(stderr, "  the raw side leaves out the program's %s\n", qPrintable(shown.join(QStringLiteral(", "))));
        return false;
    }
    return rawPages == programPages && count > 0;
    return true;
}

// Checks every print against its raw side, then times the two, each round
// printing the next of the prints on both sides.
void compare(benchmark::State& state, const std::vector<TypeStampaDoc>& prints, const std::string& what)
{
    const bench::ShopYear& db = database();
    std::vector<PrintCase> cases;
    for (const TypeStampaDoc& opts : prints)
        cases.push_back({opts, std::make_unique<RawSide>(db.path(), ModStampaDoc::CreaStringaSelezioneDoc(opts))});
    const QString rawPath = folder().filePath(QStringLiteral("raw.pdf"));
    for (PrintCase& print : cases) {
        if (!agree(print, rawPath)) {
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
    compare(state, {options()}, "about 1,000 invoices of 8 lines printed / raw select and writer");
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
    compare(state, prints, "an invoice of 1,000 lines printed / raw select and writer");
}

// The peak memory of the invoices of the year's first week and of its first
// three months printed, each beside the hand-written side's for the same
// invoices. What both must hold grows on both sides alike with the
// invoices (the file's list of pages and objects, each invoice's page count
// object); the program may hold a fixed margin more (its fonts, its
// layouts, a run of documents and their lines), whatever the invoices.
void memory(benchmark::State& state)
{
    constexpr long MarginKiB = 512;
    database();
    TypeStampaDoc week = options();
    week.Al = vb::DateSerial(bench::ShopYearMeasured, 1, 7);
    TypeStampaDoc quarter = options();
    quarter.Al = vb::DateSerial(bench::ShopYearMeasured, 3, 31);
    const auto count = [](const TypeStampaDoc& opts) {
        const DocumentSelection selection = ModStampaDoc::CreaStringaSelezioneDoc(opts);
        return std::to_string(core::queryBound(selection.sql, selection.values).recordCount());
    };
    const std::string weekLabel = "invoices of a week printed, peak memory (" + count(week) + " invoices)";
    const std::string quarterLabel = "invoices of three months printed, peak memory (" + count(quarter) + " invoices)";
    const RawSide rawWeek(database().path(), ModStampaDoc::CreaStringaSelezioneDoc(week));
    const RawSide rawQuarter(database().path(), ModStampaDoc::CreaStringaSelezioneDoc(quarter));
    const QString rawPath = folder().filePath(QStringLiteral("raw.pdf"));
    for (auto _ : state) {
        bench::memoryAgainstHandWritten(
            weekLabel, [&] { QFile::remove(ModStampaDoc::StampaDocumenti(week)); }, [&] { rawWeek.write(rawPath); },
            MarginKiB);
        bench::memoryAgainstHandWritten(
            quarterLabel, [&] { QFile::remove(ModStampaDoc::StampaDocumenti(quarter)); },
            [&] { rawQuarter.write(rawPath); }, MarginKiB);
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
