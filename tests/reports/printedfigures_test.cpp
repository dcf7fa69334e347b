// Whole shops made up from seeds, printed through every report that shows
// documents' amounts and through the document print, and read back: every
// printed total is the sum of the printed rows above it, each printed
// amount is the stored one worked out apart, no two words are drawn over
// each other, nothing stands below a page's bottom limit but the foot's own
// lines, and every file passes qpdf --check.

#include "generatedshop.h"
#include "partyreportcheck.h"

#include "core/vatsummary.h"
#include "documents/lineamounts.h"
#include "platform/vb/date.h"
#include "reports/printjobs.h"

#include <QRegularExpression>
#include <map>
#include <ostream>
#include <set>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (const QString& text : list)
        *out << "\n  " << text.toStdString();
    *out << " }";
}

namespace {

using generatedshop::Cents;
using generatedshop::Document;
using generatedshop::money;
using generatedshop::Shop;
using partyreports::PdfPages;
using partyreports::Word;

// An amount as printed ("1.234,56", "-0,07"), or nothing for another word.
std::optional<Cents> amountOf(const QString& word)
{
    static const QRegularExpression shape(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d\\d$"));
    if (!shape.match(word).hasMatch())
        return std::nullopt;
    QString digits = word;
    digits.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    return digits.toLongLong();
}

// The amounts of a printed line, left to right, "(-)" marks left out.
std::vector<Cents> amountsOf(const QString& line)
{
    std::vector<Cents> amounts;
    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (const auto amount = amountOf(word))
            amounts.push_back(*amount);
    return amounts;
}

std::string joined(const std::vector<Cents>& amounts)
{
    QStringList texts;
    for (Cents amount : amounts)
        texts << money(amount);
    return texts.join(QLatin1Char(' ')).toStdString();
}

std::string cash(Cents amount)
{
    return money(amount).toStdString();
}

std::string listed(const QStringList& texts)
{
    return texts.join(QLatin1Char('\n')).toStdString();
}

void add(std::vector<Cents>& sum, const std::vector<Cents>& row)
{
    if (sum.size() < row.size())
        sum.resize(row.size(), 0);
    for (size_t i = 0; i < row.size(); ++i)
        sum[i] += row[i];
}

// Words whose boxes cross each other's by more than a hair: text drawn over
// text.
QStringList overlapping(const PdfPages& pdf)
{
    QStringList found;
    constexpr double hair = 0.04;
    for (size_t i = 0; i < pdf.words.size(); ++i)
        for (size_t j = i + 1; j < pdf.words.size(); ++j) {
            const Word& a = pdf.words[i];
            const Word& b = pdf.words[j];
            if (a.page != b.page)
                continue;
            const double across = std::min(a.right, b.right) - std::max(a.x, b.x);
            const double down = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
            if (across > hair && down > hair)
                found << QStringLiteral("'%1' and '%2' on page %3").arg(a.text, b.text).arg(a.page);
        }
    return found;
}

// The sizes of the shops: documents per party, each from 1 to 80.
struct ShopCase {
    unsigned seed;
    std::vector<int> documentsPerParty;
};

void PrintTo(const ShopCase& c, std::ostream* out)
{
    *out << "seed " << c.seed << ", documents per party";
    for (int n : c.documentsPerParty)
        *out << ' ' << n;
}

const ShopCase shopCases[] = {
    {1, {1}},
    {2, {41, 1}},
    {3, {80}},
    {4, {7, 33, 2, 19}},
    {5, {60, 59}},
};

class PrintedFigures : public partyreports::ReportSandbox, public ::testing::WithParamInterface<ShopCase> {
protected:
    void SetUp() override
    {
        ReportSandbox::SetUp();
        shop = generatedshop::generate(GetParam().seed, GetParam().documentsPerParty);
        runSql(ModIni::PathDb, shop.sql);
    }

    // The report's file read back, checked for its structure, for text
    // drawn over text and for words below its bottom limit but the foot's.
    PdfPages printed(const QString& path, double bottomLimit, std::initializer_list<double> footLines)
    {
        const PdfPages pdf = checkedPdf(path);
        EXPECT_EQ(listed(overlapping(pdf)), "");
        EXPECT_EQ(listed(pdf.misplaced(bottomLimit, footLines)), "");
        return pdf;
    }

    const Document* document(const QString& tipo, int number) const
    {
        for (const Document& d : shop.documents)
            if (d.tipo == tipo && d.number == number)
                return &d;
        return nullptr;
    }

    // A figure summed over a party's invoices and receipts and the credit
    // notes linked to its invoices, these subtracted: what the per-party
    // reports of invoices list.
    Cents partySum(int party, Cents (*figure)(const Document&)) const
    {
        Cents sum = 0;
        for (const Document* d : shop.of(party, {QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("N")}))
            if (d->tipo != QLatin1String("N") || d->creditedInvoice)
                sum += d->sign() * figure(*d);
        return sum;
    }

    bool listsInvoices(int party) const
    {
        return !shop.of(party, {QStringLiteral("F"), QStringLiteral("R")}).empty();
    }

    static TypeStampaClienti clients(int kind, bool detailed = false)
    {
        TypeStampaClienti opts;
        opts.Modalita = kind;
        opts.Conto_ID = kTutti;
        opts.Fattura = opts.Ricevuta = true;
        opts.Preventivo = opts.Ordine = kind == 3;
        opts.DettIva = detailed;
        return opts;
    }

    // Walks a per-party report (documents grouped by party, then year, each
    // document closing with "Totale documento"): every page's heading names
    // the party of the documents below it, each year's total is the sum of
    // its documents' totals and the party's total the sum of its years'.
    // Returns each party's printed total by its alias.
    std::map<QString, std::vector<Cents>> walkPartyReport(const PdfPages& pdf)
    {
        static const QRegularExpression documentRow(QStringLiteral("^([FNRPO]) 001 (\\d+) \\d\\d/\\d\\d/\\d{4}"));
        std::map<QString, std::vector<Cents>> partyTotals;
        std::vector<Cents> yearSum;
        std::vector<Cents> partySum;
        for (int page = 1; page <= pdf.pages; ++page) {
            QString heading;
            for (const QString& line : pdf.lines[static_cast<size_t>(page - 1)]) {
                if (line.startsWith(QLatin1String("Codice/Alias: "))) {
                    heading = line.mid(14);
                } else if (const auto row = documentRow.match(line); row.hasMatch()) {
                    const Document* d = document(row.captured(1), row.captured(2).toInt());
                    if (!d)
                        continue;   // a document that followed a quote
                    const QString alias = shop.parties[static_cast<size_t>(d->party - 1)].alias;
                    EXPECT_EQ(heading.toStdString(), alias.toStdString()) << line.toStdString() << " on page " << page;
                } else if (line.startsWith(QLatin1String("Totale documento"))) {
                    add(yearSum, amountsOf(line));
                } else if (line.startsWith(QLatin1String("Totale anno"))) {
                    std::vector<Cents> printed = amountsOf(line);
                    EXPECT_EQ(joined(printed), joined(yearSum)) << line.toStdString() << " on page " << page;
                    add(partySum, printed);
                    yearSum.clear();
                } else if (line.startsWith(QLatin1String("TOTALE CLIENTE"))) {
                    EXPECT_EQ(heading.isEmpty(), false) << "page " << page << " closes a party it does not name";
                    EXPECT_EQ(joined(amountsOf(line)), joined(partySum)) << line.toStdString() << " on page " << page;
                    partyTotals[heading] = amountsOf(line);
                    partySum.clear();
                }
            }
        }
        return partyTotals;
    }

    Shop shop;
};

Cents totalOf(const Document& d) { return d.total(); }
Cents exemptOf(const Document& d) { return d.exempt; }
Cents nonDeductibleOf(const Document& d) { return d.nonDeductible; }
Cents nonDeductibleVatOf(const Document& d) { return d.nonDeductibleVat; }
Cents deductibleOf(const Document& d) { return d.taxable - d.nonDeductible; }
Cents deductibleVatOf(const Document& d) { return d.vat - d.nonDeductibleVat; }

TEST_P(PrintedFigures, InvoicesPerPartyAddUpToTheStoredTotals)
{
    const PdfPages pdf = printed(ModStampaClienti::StampaClienti(clients(2)), 3.0, {1.4});
    const auto totals = walkPartyReport(pdf);
    for (const auto& party : shop.parties) {
        if (!listsInvoices(party.id))
            continue;
        ASSERT_TRUE(totals.count(party.alias)) << party.alias.toStdString();
        EXPECT_EQ(cash(totals.at(party.alias).front()), cash(partySum(party.id, totalOf))) << party.alias.toStdString();
    }
}

TEST_P(PrintedFigures, VatListsDetailedAndSummaryAgreeWithTheStoredAmounts)
{
    const PdfPages detailed = printed(ModStampaClienti::StampaClienti(clients(4, true)), 3.0, {1.4});
    const auto totals = walkPartyReport(detailed);
    for (const auto& party : shop.parties) {
        if (!listsInvoices(party.id))
            continue;
        ASSERT_TRUE(totals.count(party.alias)) << party.alias.toStdString();
        // Importo, the deductible Imponibile and Imposta, Non impon., Esente,
        // Altro, then the non-deductible pair: the two pairs add up to the
        // documents' taxable amounts and VAT.
        const std::vector<Cents> expected{partySum(party.id, totalOf),         partySum(party.id, deductibleOf),
                                          partySum(party.id, deductibleVatOf), 0,
                                          partySum(party.id, exemptOf),        0,
                                          partySum(party.id, nonDeductibleOf), partySum(party.id, nonDeductibleVatOf)};
        EXPECT_EQ(joined(totals.at(party.alias)), joined(expected)) << party.alias.toStdString();
    }

    // The summary: one row per party, the same figures as the detailed
    // list's party totals, and TOTALI their sum.
    const PdfPages summary = printed(ModStampaClienti::StampaClienti(clients(4)), 3.0, {1.4});
    std::vector<Cents> sum;
    bool closed = false;
    std::vector<std::vector<Cents>> rows;
    for (int page = 1; page <= summary.pages; ++page)
        for (const QString& line : summary.lines[static_cast<size_t>(page - 1)]) {
            const std::vector<Cents> amounts = amountsOf(line);
            if (line.startsWith(QLatin1String("TOTALI"))) {
                EXPECT_EQ(joined(amounts), joined(sum));
                closed = true;
            } else if (amounts.size() == 8) {
                rows.push_back(amounts);
                add(sum, amounts);
            }
        }
    EXPECT_TRUE(closed);
    std::multiset<std::string> printedRows;
    std::multiset<std::string> partyRows;
    for (const auto& row : rows)
        printedRows.insert(joined(row));
    for (const auto& [alias, row] : totals)
        partyRows.insert(joined(row));
    EXPECT_EQ(printedRows, partyRows);
}

TEST_P(PrintedFigures, DocumentPrintStatesTheStoredTotalsAndItsBreakdownAddsUp)
{
    TypeStampaDoc opts;
    opts.Doc = 2;   // invoices
    opts.Dal = vb::DateSerial(2025, 1, 1);
    opts.Al = vb::DateSerial(2025, 12, 31);
    opts.Conto_ID = kTutti;
    const PdfPages pdf = checkedPdf(ModStampaDoc::StampaDocumenti(opts));
    EXPECT_EQ(listed(overlapping(pdf)), "");
    // Below the frame's bottom only the page number and the footer.
    for (const Word& word : pdf.words)
        if (word.bottom < 2.8) {
            EXPECT_LT(word.bottom, 2.3) << word.text.toStdString() << " on page " << word.page;
        }

    static const QRegularExpression number(QStringLiteral("^FATTURA n° (\\d+)$"));
    static const QRegularExpression rateRow(QStringLiteral("^(-?[\\d.]+,\\d\\d) ([\\d]+,\\d\\d)% (-?[\\d.]+,\\d\\d)"));
    const Document* current = nullptr;
    Cents vatSum = 0;
    Cents taxableSum = 0;
    std::string printedVat;
    int checked = 0;
    for (int page = 1; page <= pdf.pages; ++page)
        for (const QString& line : pdf.lines[static_cast<size_t>(page - 1)]) {
            if (const auto m = number.match(line); m.hasMatch()) {
                const Document* next = document(QStringLiteral("F"), m.captured(1).toInt());
                if (next != current)
                    vatSum = taxableSum = 0;
                current = next;
            } else if (const auto m = rateRow.match(line); m.hasMatch() && current) {
                const Cents base = *amountOf(m.captured(1));
                const Cents rate = *amountOf(m.captured(2));   // hundredths of a percent
                const Cents vat = *amountOf(m.captured(3));
                EXPECT_EQ(cash(vat), cash(generatedshop::divideHalfUp(base * rate, 10000))) << line.toStdString();
                vatSum += vat;
                if (rate > 0)
                    taxableSum += base;
            }
            if (!current)
                continue;
            const int at = static_cast<int>(line.indexOf(QLatin1String("Imponibile = ")));
            if (at >= 0 && !line.contains(QLatin1String("Non imponibile = "))) {
                EXPECT_EQ(line.mid(at + 13).toStdString(), cash(current->taxable));
            }
            static const QRegularExpression vatTotal(QStringLiteral("(^| )Iva = (\\S+)$"));
            static const QRegularExpression total(QStringLiteral("(^| )Totale = (\\S+)$"));
            if (const auto m = vatTotal.match(line); m.hasMatch()) {
                EXPECT_EQ(m.captured(2).toStdString(), cash(current->vat)) << "invoice " << current->number;
                printedVat = m.captured(2).toStdString();
            }
            // The total closes the box: every rate row above it is read.
            if (const auto m = total.match(line); m.hasMatch()) {
                EXPECT_EQ(m.captured(2).toStdString(), cash(current->total())) << "invoice " << current->number;
                EXPECT_EQ(printedVat, cash(vatSum)) << "invoice " << current->number;
                EXPECT_EQ(cash(taxableSum), cash(current->taxable)) << "invoice " << current->number;
                ++checked;
            }
        }
    int invoices = 0;
    for (const Document& d : shop.documents)
        invoices += d.tipo == QLatin1String("F");
    EXPECT_EQ(checked, invoices);
}

TEST_P(PrintedFigures, TurnoverRowsAddTheirVatAndTheTotalsTheRows)
{
    TypeStampaArc opts;
    opts.Modalita = 1;
    const PdfPages pdf = printed(ModStampaArc::StampaArchivi(opts), 2.0, {1.0});
    // Quantity (with its own decimals), net, rate, VAT, gross.
    static const QRegularExpression row(QStringLiteral(
        "([\\d.]+,\\d{2,4}) (-?[\\d.]+,\\d\\d) (\\d+,\\d\\d) (-?[\\d.]+,\\d\\d) (-?[\\d.]+,\\d\\d)$"));
    std::vector<Cents> sum(3, 0);
    bool closed = false;
    for (int page = 1; page <= pdf.pages; ++page)
        for (const QString& line : pdf.lines[static_cast<size_t>(page - 1)]) {
            if (line.startsWith(QLatin1String("TOTALI"))) {
                EXPECT_EQ(joined(amountsOf(line)), joined(sum));
                closed = true;
            } else if (const auto m = row.match(line); m.hasMatch()) {
                const Cents net = *amountOf(m.captured(2));
                const Cents rate = *amountOf(m.captured(3));
                const Cents vat = *amountOf(m.captured(4));
                const Cents gross = *amountOf(m.captured(5));
                EXPECT_EQ(cash(vat), cash(generatedshop::divideHalfUp(net * rate, 10000))) << line.toStdString();
                EXPECT_EQ(cash(gross), cash(net + vat)) << line.toStdString();
                add(sum, {net, vat, gross});
            }
        }
    EXPECT_TRUE(closed);
}

TEST_P(PrintedFigures, MonthVatSummaryPrintsEachDocumentSignedAndClosesWithTheirSum)
{
    std::map<int, std::vector<const Document*>> byMonth;
    for (const Document& d : shop.documents)
        if (d.tipo == QLatin1String("F") || d.tipo == QLatin1String("N"))
            byMonth[d.date.month()].push_back(&d);
    for (const auto& [month, documents] : byMonth) {
        TypeStampaRiep opts;
        opts.Entrata = false;
        opts.Data = vb::DateSerial(2025, month, 1);
        const PdfPages pdf = printed(ModStampaRiep::StampaRiep(opts), 2.0, {1.0});
        // Tot. doc., Non imponibile, Imponibile, Importo Iva of each document, signed.
        std::multiset<std::string> expected;
        std::vector<Cents> expectedSum;
        for (const Document* d : documents) {
            const std::vector<Cents> figures{d->sign() * d->total(), d->sign() * d->exempt, d->sign() * d->taxable,
                                             d->sign() * d->vat};
            expected.insert(joined(figures));
            add(expectedSum, figures);
        }
        std::multiset<std::string> rows;
        std::vector<Cents> printedTotal;
        for (int page = 1; page <= pdf.pages; ++page)
            for (const QString& line : pdf.lines[static_cast<size_t>(page - 1)]) {
                const std::vector<Cents> amounts = amountsOf(line);
                if (line.startsWith(QLatin1String("TOTALE USCITE")))
                    printedTotal = amounts;
                else if (line.contains(QLatin1String("conto 001")) && amounts.size() >= 4)
                    rows.insert(joined(std::vector<Cents>(amounts.end() - 4, amounts.end())));
            }
        EXPECT_EQ(rows, expected) << "month " << month;
        // The closing total: the signed taxable amounts and VAT, as the
        // VAT summary window's boxes show them.
        core::vatsummary::Filter filter;
        filter.entrate = false;
        filter.year = 2025;
        filter.month = month;
        const auto window = core::vatsummary::monthTotals(core::vatsummary::monthRows(filter));
        EXPECT_EQ(joined(printedTotal), joined({expectedSum[2], expectedSum[3]})) << "month " << month;
        EXPECT_EQ(joined(printedTotal), joined({window.imponibile.raw() / 100, window.iva.raw() / 100})) << "month " << month;

        // Per rate: each document's rate rows add up to its TOTALI, whose VAT
        // is the document's (the rows of one rate share its VAT, whatever
        // descriptions they have), and TOTALE USCITE's VAT is the per-document one.
        opts.PerAliquota = true;
        const PdfPages perRate = printed(ModStampaRiep::StampaRiep(opts), 2.0, {1.0});
        std::multiset<Cents> vats;
        for (const Document* d : documents)
            vats.insert(d->sign() * d->vat);
        std::multiset<Cents> printedVats;
        std::vector<Cents> rateSum;
        std::vector<Cents> blocks;
        for (int page = 1; page <= perRate.pages; ++page)
            for (const QString& line : perRate.lines[static_cast<size_t>(page - 1)]) {
                const std::vector<Cents> amounts = amountsOf(line);
                if (line.startsWith(QLatin1String("TOTALI"))) {
                    EXPECT_EQ(joined(amounts), joined(rateSum)) << "month " << month << " page " << page;
                    printedVats.insert(amounts.back());
                    add(blocks, amounts);
                    rateSum.clear();
                } else if (line.startsWith(QLatin1String("TOTALE USCITE"))) {
                    EXPECT_EQ(cash(amounts.back()), cash(expectedSum[3])) << "month " << month;
                    EXPECT_EQ(joined(amounts), joined(blocks)) << "month " << month;
                } else if (amounts.size() >= 2 && !line.contains(QLatin1String("conto 001"))) {
                    // A rate line: its rate (none without one), taxable amount and VAT.
                    add(rateSum, std::vector<Cents>(amounts.end() - 2, amounts.end()));
                }
            }
        EXPECT_EQ(printedVats, vats) << "month " << month;
    }
}

TEST_P(PrintedFigures, YearVatSummaryTotalsAreTheSumsOfItsMonths)
{
    TypeStampaRiep opts;
    opts.Mese = false;
    opts.Data = vb::DateSerial(2025, 1, 1);
    const PdfPages pdf = printed(ModStampaRiep::StampaRiep(opts), 2.0, {1.0});
    std::map<int, Cents> due;
    std::map<int, Cents> credit;
    for (const Document& d : shop.documents) {
        if (d.tipo == QLatin1String("F"))
            due[d.date.month()] += d.vat;
        else if (d.tipo == QLatin1String("N"))
            credit[d.date.month()] += d.vat;
    }
    static const char* months[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                   "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    std::vector<Cents> sum;
    Cents december = 0;
    bool closed = false;
    for (const QString& line : pdf.lines.front()) {
        const std::vector<Cents> amounts = amountsOf(line);
        if (line.startsWith(QLatin1String("TOTALI"))) {
            // The residual column closes with the credit carried out of
            // December, not with a sum.
            EXPECT_EQ(joined(amounts), joined({sum[0], sum[1], december, sum[3]}));
            closed = true;
            continue;
        }
        for (int m = 0; m < 12; ++m)
            if (line.startsWith(QLatin1String(months[m])) && amounts.size() == 4) {
                EXPECT_EQ(cash(amounts[0]), cash(due[m + 1])) << line.toStdString();
                EXPECT_EQ(cash(amounts[1]), cash(credit[m + 1])) << line.toStdString();
                add(sum, amounts);
                december = amounts[2];
            }
    }
    EXPECT_TRUE(closed);
}

TEST_P(PrintedFigures, RegisterListRowsAreTheStoredAmountsAndTotalsTheirSum)
{
    TypeStampaDoc opts;
    opts.Modalita = 1;
    opts.Doc = 2;
    opts.Dal = vb::DateSerial(2025, 1, 1);
    opts.Al = vb::DateSerial(2025, 12, 31);
    opts.Conto_ID = kTutti;
    // The register's frame reaches down to 1,0, its page number stands at 0,5.
    const PdfPages pdf = printed(ModStampaDoc::StampaDocumenti(opts), 1.0, {0.5});
    std::multiset<std::string> expected;
    std::vector<Cents> expectedSum;
    for (const Document& d : shop.documents)
        if (d.tipo == QLatin1String("F")) {
            const std::vector<Cents> figures{d.total(), d.taxable, d.vat, 0, d.exempt, 0, d.nonDeductible, d.nonDeductibleVat};
            expected.insert(joined(figures));
            add(expectedSum, figures);
        }
    std::multiset<std::string> rows;
    bool closed = false;
    for (int page = 1; page <= pdf.pages; ++page)
        for (const QString& line : pdf.lines[static_cast<size_t>(page - 1)]) {
            const std::vector<Cents> amounts = amountsOf(line);
            if (line.startsWith(QLatin1String("TOTALI"))) {
                EXPECT_EQ(joined(amounts), joined(expectedSum));
                closed = true;
            } else if (amounts.size() == 8) {
                rows.insert(joined(amounts));
            }
        }
    EXPECT_TRUE(closed);
    EXPECT_EQ(rows, expected);
}

// A whole number of hundredths or thousandths as typed: "1,005".
QString decimalText(Cents value, int places)
{
    const double scale = places == 3 ? 1000.0 : 100.0;
    return QString::number(static_cast<double>(value) / scale, 'f', places).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The line editor shows every generated line's figures so that a calculator
// confirms each from the ones shown before it: the order amount is price x
// quantity, the discount amount that order amount x the percent, the taxable
// amount the one less the other and the amount stored for the line here, the
// VAT the taxable amount's at the rate, the total the two added.
TEST_P(PrintedFigures, TheLineEditorsFiguresFollowFromEachOtherAsACalculatorGivesThem)
{
    using generatedshop::divideHalfUp;
    for (const Document& d : shop.documents)
        for (const generatedshop::Line& l : d.lines) {
            documents::LineAmounts line;
            line.iva = QString::number(l.rate) + QLatin1Char('%');
            line.prezzo = decimalText(l.price, 2);
            line.quantita = decimalText(l.quantity, 3);
            line.sconto = decimalText(l.discount, 2);
            // Fields left empty stay empty: the results start as the editor shows them.
            line.importoOrdine = line.importoSconto = line.imponibile = line.totaleIva = line.importo =
                QStringLiteral("0,00");
            documents::calcolaTotali(line);
            const std::string trace = (line.prezzo + QStringLiteral(" x ") + line.quantita + QStringLiteral(" less ")
                                       + line.sconto + QStringLiteral("% at ") + line.iva)
                                          .toStdString();
            const std::optional<Cents> order = amountOf(line.importoOrdine);
            const std::optional<Cents> discount = amountOf(line.importoSconto);
            const std::optional<Cents> taxable = amountOf(line.imponibile);
            const std::optional<Cents> vat = amountOf(line.totaleIva);
            const std::optional<Cents> total = amountOf(line.importo);
            ASSERT_TRUE(order && discount && taxable && vat && total) << trace;
            EXPECT_EQ(*order, divideHalfUp(l.price * l.quantity, 1000)) << trace;
            EXPECT_EQ(*discount, divideHalfUp(*order * l.discount, 10000)) << trace;
            EXPECT_EQ(*taxable, *order - *discount) << trace;
            EXPECT_EQ(*vat, divideHalfUp(*taxable * l.rate, 100)) << trace;
            EXPECT_EQ(*total, *taxable + *vat) << trace;
            EXPECT_EQ(*taxable, l.amount) << trace;
        }
}

// A receipt prints each line's stored amount with that amount's VAT, and its
// unit price as the figures of one unit: the price less its discount amount,
// with the VAT of what is left, each rounded as the line editor rounds.
TEST_P(PrintedFigures, ReceiptLinesPrintTheirStoredAmountsWithTheirVat)
{
    TypeStampaDoc opts;
    opts.Doc = 5;   // receipts
    opts.Dal = vb::DateSerial(2025, 1, 1);
    opts.Al = vb::DateSerial(2025, 12, 31);
    opts.Conto_ID = kTutti;
    std::map<int, std::multiset<std::string>> expected;
    for (const Document& d : shop.documents)
        if (d.tipo == QLatin1String("R"))
            for (const generatedshop::Line& l : d.lines)
                expected[d.number].insert(
                    cash(linecalculator::figures(l.price, 1000, l.discount, l.rate * 100).total) + " "
                    + cash(l.amount + generatedshop::divideHalfUp(l.amount * l.rate, 100)));
    if (expected.empty())
        return;
    const PdfPages pdf = checkedPdf(ModStampaDoc::StampaDocumenti(opts));
    static const QRegularExpression number(QStringLiteral("^RICEVUTA FISCALE n° (\\d+)$"));
    // Quantity (with its own decimals), unit price, the discount when the
    // line has one, amount.
    static const QRegularExpression cells(QStringLiteral(
        "([\\d.]+,\\d{2,4}) (-?[\\d.]+,\\d\\d)(?: -?[\\d.]+,\\d\\d)? (-?[\\d.]+,\\d\\d)$"));
    std::map<int, std::multiset<std::string>> printed;
    int current = 0;
    for (int page = 1; page <= pdf.pages; ++page)
        for (const QString& line : pdf.lines[static_cast<size_t>(page - 1)]) {
            if (const auto m = number.match(line); m.hasMatch())
                current = m.captured(1).toInt();
            else if (const auto m = cells.match(line); m.hasMatch() && current)
                printed[current].insert(cash(*amountOf(m.captured(2))) + " " + cash(*amountOf(m.captured(3))));
        }
    EXPECT_EQ(printed, expected);
}

INSTANTIATE_TEST_SUITE_P(Shops, PrintedFigures, ::testing::ValuesIn(shopCases),
                         [](const ::testing::TestParamInfo<ShopCase>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

} // namespace
