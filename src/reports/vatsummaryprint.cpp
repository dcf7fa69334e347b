#include "reports/printjobs.h"

#include "core/decoders.h"
#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "core/paymentstate.h"
#include "core/vatsummary.h"
#include "platform/vb/format.h"
#include "reports/printconventions.h"
#include "reports/reportskeleton.h"
#include "core/italiannumbers.h"

#include <algorithm>
#include <map>
#include <vector>

// The VAT summary as the VAT summary window shows it, printed: a month (the
// outgoing invoices and credit notes per document or per VAT rate, then the
// incoming ones, in one file) or a year (month by month the VAT due, the
// credit, the credit carried and the amount to pay). The figures are those of
// core::vatsummary, so the paper agrees with the screen.
namespace ModStampaRiep {

namespace {

namespace vat = core::vatsummary;
using reports::ReportSkeleton;

const QString MonthRoutine = QStringLiteral("ModStampaRiep_MeseStampa");
const QString YearRoutine = QStringLiteral("ModStampaRiep_AnnoStampa");

vat::Filter filterOf(const TypeStampaRiep& opts)
{
    vat::Filter filter;
    filter.uscite = opts.Uscita;
    filter.entrate = opts.Entrata;
    filter.conto = opts.Conto_ID;
    filter.year = vb::Year(opts.Data);
    filter.month = vb::Month(opts.Data);
    return filter;
}

// Both summaries list their criteria alike: a heading line, the report's
// own lines, then the account when one is chosen.
class SummaryReport : public ReportSkeleton {
protected:
    SummaryReport(Page page, const TypeStampaRiep& opts) : ReportSkeleton(std::move(page)), opts_(opts) {}

    void criteriaLines(float& atY, QStringList lines)
    {
        text(1.0f, atY, QStringLiteral("Criteri di selezione:"), Bold, HeadingSize);
        atY -= LineStep;
        if (!opts_.Conto_ID.isEmpty())
            lines << QStringLiteral("> Conto: ") + opts_.Conto_ID;
        for (const QString& line : lines) {
            text(1.0f, atY, line, Regular, HeadingSize);
            atY -= LineStep;
        }
    }

    const TypeStampaRiep opts_;
};

// ---------------------------------------------------------------- month

// One report of the month file: the documents of one direction.
struct MonthSection {
    bool outgoing = true;
    bool perRate = false;
    std::vector<vat::MonthRow> rows;
    std::map<long, std::vector<vat::RateRow>> rates;   // per document, outgoing per rate only

    QString title() const
    {
        return QStringLiteral("Riepilogo iva per ") + (perRate ? QStringLiteral("aliquote") : QStringLiteral("documento"));
    }
};

// The documents of a day in account, type and number order; an outgoing
// number is a number, an incoming one the supplier's own text.
void sortForPrint(std::vector<vat::MonthRow>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const vat::MonthRow& a, const vat::MonthRow& b) {
        if (a.data != b.data)
            return a.data < b.data;
        if (const int c = a.conto.compare(b.conto, Qt::CaseInsensitive))
            return c < 0;
        if (const int c = a.tipo.compare(b.tipo, Qt::CaseInsensitive))
            return c < 0;
        if (a.mov == QLatin1String("U"))
            return a.numero.toLongLong() < b.numero.toLongLong();
        return a.numero.compare(b.numero, Qt::CaseInsensitive) < 0;
    });
}

QString documentText(const vat::MonthRow& row, bool outgoing)
{
    return ModDocumenti::DecodeTipoDoc(row.tipo) + (outgoing ? QString() : QStringLiteral(" in entrata"))
           + QStringLiteral(" conto ") + row.conto + QStringLiteral(" n° ") + row.numero + QStringLiteral(" del ")
           + vb::Format(vb::Variant(row.data), QStringLiteral("dd/MM/yyyy"));
}

// The company, or the person when the company is blank.
QString partyText(const vat::MonthRow& row)
{
    if (!row.ragioneSociale.trimmed().isEmpty())
        return row.ragioneSociale;
    return row.cognome.trimmed() + QLatin1Char(' ') + row.nome.trimmed();
}

class MonthReport : public SummaryReport {
public:
    MonthReport(const TypeStampaRiep& opts, std::vector<MonthSection> sections)
        : SummaryReport(pageFor(sections.front()), opts), sections_(std::move(sections))
    {
    }

protected:
    void criteria(float& atY) override
    {
        const QString period = ModPagamenti::DecodeMonthName(vb::Month(opts_.Data)) + QLatin1Char(' ')
                               + QString::number(vb::Year(opts_.Data));
        criteriaLines(atY, {QStringLiteral("> Movimento: ")
                                + (section().outgoing ? QStringLiteral("Uscita") : QStringLiteral("Entrata")),
                            QStringLiteral("> Periodo: ") + period});
    }

    void columnHeadings(float headY) override
    {
        // The page keeps the columns it was begun with, also while the next
        // report's first page is begun.
        shownSection_ = current_;
        for (const Heading& heading : headings())
            text(heading.x, headY, QString::fromUtf8(heading.text), Bold, HeadingSize);
    }

    // The file holds both reports.
    QString fileTitle() const override { return QStringLiteral("Riepilogo iva"); }

    void legends() override
    {
        const float top = headingsY() + page().frameAbove;
        for (float x : columnRules())
            rule(x, top, x, page().frameBottom);
    }

    std::vector<float> columnRules() const override { return separators(sections_[shownSection_]); }

    void rows() override
    {
        vat::MonthTotals month;
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            if (i > 0) {
                // Each report of the file counts its own pages from 1.
                current_ = i;
                pdf().Title(section().title());
                startGroup(true);
            }
            const vat::MonthTotals totals = section().perRate ? perRateRows() : perDocumentRows();
            closingLine(section().outgoing ? QStringLiteral("TOTALE USCITE") : QStringLiteral("TOTALE ENTRATE"), totals);
            month.imponibile = month.imponibile + totals.imponibile;
            month.iva = month.iva + totals.iva;
        }
        // Both directions: the month's balance, as the summary window totals it.
        if (sections_.size() > 1)
            closingLine(QStringLiteral("TOTALE MESE"), month);
    }

private:
    struct Heading {
        const char* text;
        float x;
    };

    static Page pageFor(const MonthSection& first)
    {
        Page page;
        page.title = first.title();
        page.numberPerGroup = true;
        return page;
    }

    static std::vector<float> separators(const MonthSection& s)
    {
        if (s.perRate)
            return {5.0f, 10.5f, 13.25f, 14.75f, 17.5f};
        return {5.0f, 9.0f, 11.75f, 14.5f, 17.25f};
    }

    std::vector<Heading> headings() const
    {
        const MonthSection& s = section();
        if (s.perRate)
            return {{"Documento", 1.25f}, {"Cliente", 5.25f},     {"Tot. doc.", 10.75f},
                    {"Iva %", 13.5f},     {"Imponibile", 15.0f}, {"Importo Iva", 17.75f}};
        return {{"Documento", 1.25f},    {s.outgoing ? "Cliente" : "Fornitore", 5.25f},
                {"Tot. doc.", 9.25f},    {"Non Imponib.", 12.0f},
                {"Imponibile", 14.75f}, {"Importo Iva", 17.5f}};
    }

    const MonthSection& section() const { return sections_[current_]; }

    // Every amount as it counts in the month: a credit with its minus sign.
    // The report's totals are the summary's own.
    vat::MonthTotals perDocumentRows()
    {
        const MonthSection& s = section();
        for (const vat::MonthRow& row : s.rows) {
            const QString document = wrap(documentText(row, s.outgoing), 3.5f, Regular, RowSize);
            const QString party = wrap(partyText(row), 3.25f, Regular, RowSize);
            const float extra = LineStep * float(std::max(lineBreaks(document), lineBreaks(party)));
            placeRow(extra);
            if (rowOnPage % 2 == 0)
                shade(1.0f, y - extra - 0.1f, 19.0f, extra + LineStep);
            text(1.25f, y, document, Regular, RowSize);
            text(5.25f, y, party, Regular, RowSize);
            columnFigure(11.5f, y, money(row.counted(row.totale)), Regular, RowSize);
            columnFigure(14.25f, y, money(row.counted(row.nonImponibile)), Regular, RowSize);
            columnFigure(17.0f, y, money(row.counted(row.imponibile)), Regular, RowSize);
            columnFigure(19.75f, y, money(row.counted(row.iva)), Regular, RowSize);
            y -= extra;
        }
        return vat::monthTotals(s.rows);
    }

    // A shaded document line with its total, its rates one line each (zero
    // rates with a numbered note of their description) and a block with the
    // sums of the printed rate lines. A document line never stands at a
    // page's foot without its first rate, and no line or block goes below
    // the bottom limit. The amounts count as in the month (a credit with its
    // minus sign); the report's totals add the documents' blocks.
    vat::MonthTotals perRateRows()
    {
        const MonthSection& s = section();
        vat::MonthTotals report;
        for (const vat::MonthRow& row : s.rows) {
            std::vector<vat::RateRow> rates;
            if (const auto found = s.rates.find(row.id); found != s.rates.end())
                rates = found->second;
            if (rates.empty())
                rates.push_back(vat::RateRow{row.id, false, 0.0, {}, {}, {}});
            const QString document = wrap(documentText(row, true), 3.5f, Regular, RowSize);
            const QString party = wrap(partyText(row), 5.0f, Regular, RowSize);
            const float extra = LineStep * float(std::max(lineBreaks(document), lineBreaks(party)));
            int notes = 0;
            const QString firstNote = noteOf(rates.front(), notes + 1);
            placeRow(extra + LineStep + noteHeight(firstNote));
            shade(1.0f, y - extra - 0.1f, 19.0f, extra + LineStep);
            text(1.25f, y, document, Regular, RowSize);
            text(5.25f, y, party, Regular, RowSize);
            columnFigure(13.0f, y, money(row.counted(row.totale)), Regular, RowSize);
            y -= extra + LineStep;
            vb::Currency taxable;
            vb::Currency tax;
            for (std::size_t i = 0; i < rates.size(); ++i) {
                vat::RateRow rate = rates[i];
                rate.imponibile = row.counted(rate.imponibile);
                rate.iva = row.counted(rate.iva);
                const QString note = noteOf(rate, notes + 1);
                if (i > 0)
                    placeRow(noteHeight(note));
                if (!note.isEmpty())
                    ++notes;
                rateLine(rate, note, notes, i % 2 == 1);
                taxable = taxable + rate.imponibile;
                tax = tax + rate.iva;
            }
            totalsBlock(taxable, tax);
            report.imponibile = report.imponibile + taxable;
            report.iva = report.iva + tax;
        }
        return report;
    }

    // The note of a zero rate, numbered within its document; empty for others.
    QString noteOf(const vat::RateRow& rate, int number)
    {
        if (!rate.hasRate || rate.aliquota != 0.0)
            return {};
        return wrap(QStringLiteral("(%1) ").arg(number) + rate.descrizione, 5.0f, Italic, NoteSize);
    }

    static float noteHeight(const QString& note) { return 0.3f * float(lineBreaks(note)); }

    void rateLine(const vat::RateRow& rate, const QString& note, int number, bool shaded)
    {
        const float noteExtra = noteHeight(note);
        if (shaded)
            shade(13.25f, y - noteExtra - 0.1f, 6.75f, noteExtra + LineStep);
        if (!note.isEmpty()) {
            text(5.25f, y, note, Italic, NoteSize);
            text(14.6f, y + 0.1f, QStringLiteral("(%1)").arg(number), Italic, NoteSize, 1);
        }
        if (rate.hasRate)
            columnFigure(14.25f, y, core::amountText(rate.aliquota), Regular, RowSize);
        columnFigure(17.25f, y, money(rate.imponibile), Regular, RowSize);
        columnFigure(19.75f, y, money(rate.iva), Regular, RowSize);
        y -= noteExtra;
    }

    // Right under the last rate line; the next document line stands 0.8
    // under the totals.
    void totalsBlock(vb::Currency taxable, vb::Currency tax)
    {
        ensureRoom(y - LineStep - 0.1f);
        rule(5.0f, y - 0.1f, 20.0f, y - 0.1f);
        y -= LineStep;
        text(10.25f, y, QStringLiteral("TOTALI"), Bold, RowSize, 1);
        columnFigure(17.25f, y, money(taxable), Regular, RowSize);
        columnFigure(19.75f, y, money(tax), Regular, RowSize);
        rule(5.0f, y - 0.1f, 20.0f, y - 0.1f);
        rule(1.0f, y - 0.3f, 20.0f, y - 0.3f, reports::kThickLine);
        y -= LineStep;
    }

    // A closing total under the rows, over the taxable and VAT columns;
    // moved whole to the next page when it does not fit.
    void closingLine(const QString& label, const vat::MonthTotals& totals)
    {
        ensureRoom(y - LineStep - 0.1f);
        rule(1.0f, y - 0.1f, 20.0f, y - 0.1f);
        y -= LineStep;
        const bool perRate = section().perRate;
        text(perRate ? 10.25f : 8.75f, y, label, Bold, RowSize, 1);
        columnFigure(perRate ? 17.25f : 17.0f, y, money(totals.imponibile), Bold, RowSize);
        columnFigure(19.75f, y, money(totals.iva), Bold, RowSize);
    }

    std::vector<MonthSection> sections_;
    std::size_t current_ = 0;
    std::size_t shownSection_ = 0;
};

// The month file: the outgoing report, then the incoming one, each when
// chosen; a direction without documents says so and is left out, and with
// none at all no file is written.
QString printMonth(const TypeStampaRiep& opts)
{
    std::vector<MonthSection> sections;
    bool loaded = core::guarded(MonthRoutine, [&] {
        vat::Filter filter = filterOf(opts);
        for (const bool outgoing : {true, false}) {
            if (outgoing ? !opts.Uscita : !opts.Entrata)
                continue;
            filter.uscite = outgoing;
            filter.entrate = !outgoing;
            MonthSection s;
            s.outgoing = outgoing;
            s.perRate = outgoing && opts.PerAliquota;
            s.rows = vat::monthRows(filter);
            sortForPrint(s.rows);
            // A period without documents is news, not a fault: told in an
            // information box.
            if (s.rows.empty()) {
                ModDocumenti::MsgInfo(outgoing ? QStringLiteral("Nessun documento in uscita trovato.")
                                               : QStringLiteral("Nessun documento in entrata trovato."));
                continue;
            }
            if (s.perRate)
                for (vat::RateRow& rate : vat::rateRows(filter))
                    s.rates[rate.id].push_back(std::move(rate));
            sections.push_back(std::move(s));
        }
    });
    if (!loaded || sections.empty())
        return {};
    MonthReport report(opts, std::move(sections));
    return report.run(MonthRoutine);
}

// ---------------------------------------------------------------- year

// One page: the twelve months, then the totals, where the carried credit is
// December's.
class YearReport : public SummaryReport {
public:
    YearReport(const TypeStampaRiep& opts, std::vector<vat::YearRow> rows)
        : SummaryReport(pageFor(), opts), rows_(std::move(rows))
    {
    }

protected:
    void criteria(float& atY) override
    {
        criteriaLines(atY, {QStringLiteral("> Anno: ") + QString::number(vb::Year(opts_.Data))});
    }

    void columnHeadings(float headY) override
    {
        const std::pair<const char*, float> headings[] = {
            {"Mese", 1.25f}, {"Iva a debito", 6.25f}, {"Iva a credito", 9.75f}, {"Residuo", 13.25f}, {"Da pagare", 16.75f}};
        for (const auto& [heading, x] : headings)
            text(x, headY, QString::fromUtf8(heading), Bold, HeadingSize);
    }

    void rows() override
    {
        for (const vat::YearRow& row : rows_) {
            placeRow(0.0f);
            if (row.month % 2 == 0)
                shade(1.0f, y - 0.1f, 19.0f, LineStep);
            text(1.25f, y, ModPagamenti::DecodeMonthName(row.month), Regular, RowSize);
            amounts(row.due, row.credit, row.residuo, row.pagato, Regular);
        }
        const vat::YearTotals totals = vat::yearTotals(rows_);
        rule(1.0f, y - 0.1f, 20.0f, y - 0.1f);
        y -= LineStep;
        text(5.75f, y, QStringLiteral("TOTALI"), Bold, RowSize, 1);
        amounts(totals.due, totals.credit, totals.residuo, totals.pagato, Bold);
    }

private:
    static Page pageFor()
    {
        Page page;
        page.title = QStringLiteral("Riepilogo iva annuale");
        page.frameBottom = 19.25f;
        page.separators = {6.0f, 9.5f, 13.0f, 16.5f};
        page.pageNumbers = false;
        return page;
    }

    void amounts(vb::Currency due, vb::Currency credit, vb::Currency carried, vb::Currency toPay, const QString& font)
    {
        columnFigure(9.25f, y, money(due), font, RowSize);
        columnFigure(12.75f, y, money(credit), font, RowSize);
        columnFigure(16.25f, y, money(carried), font, RowSize);
        columnFigure(19.75f, y, money(toPay), font, RowSize);
    }

    std::vector<vat::YearRow> rows_;
};

QString printYear(const TypeStampaRiep& opts)
{
    std::vector<vat::YearRow> rows;
    if (!core::guarded(YearRoutine, [&] { rows = vat::yearRows(filterOf(opts)); }))
        return {};
    const bool anyDocument = std::any_of(rows.begin(), rows.end(), [](const vat::YearRow& r) { return r.documenti > 0; });
    if (!anyDocument) {
        ModDocumenti::MsgInfo(QStringLiteral("Nessun documento trovato."));
        return {};
    }
    YearReport report(opts, std::move(rows));
    return report.run(YearRoutine);
}

} // namespace

QString StampaRiep(const TypeStampaRiep& opts)
{
    const TypeStampaRiep copy = opts;
    return copy.Mese ? printMonth(copy) : printYear(copy);
}

} // namespace ModStampaRiep
