/*
 * Prints the instalments of a payment selection as a landscape PDF. StampaPagamenti opens the
 * query and runs PaymentsReport, whose overridden methods supply the criteria, headings, rows and
 * legends of the pages. The rows are read once, forward, and grouped by IDDOC, so the rows of one
 * document must follow each other. While they are drawn their amounts go into Totals, rounded to
 * the cent. The box with these sums belongs to the last page, so legends draws it only after rows
 * has reached its end and set lastPage_.
 */
#include "reports/printjobs.h"

#include "core/periods.h"
#include "core/sqlliterals.h"
#include "platform/vb/date.h"
#include "platform/vb/format.h"
#include "reports/partytexts.h"
#include "reports/paymentselection.h"
#include "reports/reportskeleton.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ModStampaPag {

namespace {

using reports::ReportSkeleton;

// Where the totals box stands on the last page: rows stay above its top.
constexpr float TotalsBottom = 1.8f;
constexpr float TotalsTop = 4.3f;
constexpr float Left = 1.0f;
constexpr float Right = 28.5f;
// The rules between the columns of the rows.
constexpr std::array<float, 10> ColumnRules = {2.0f, 3.25f, 6.25f, 8.5f, 11.0f, 13.75f, 16.25f, 18.75f, 21.5f, 23.75f};

// What the rows add up, each amount as printed (rounded to the cent once),
// so that every printed total is the sum of the printed rows.
struct PaidAndAll {
    vb::Currency all;
    vb::Currency paid;
    vb::Currency residual() const { return all - paid; }
};

// The documents' side and the other kinds are counted differently. The document totals come from
// TOT_FATT and only the collected part from instalments, while interest, refunds and the rest take
// both their whole and their paid part from the instalments.
struct Totals {
    vb::Currency documents;
    vb::Currency collected;
    PaidAndAll interest;   // "Interesse", "Mora"
    PaidAndAll refunds;    // "Rimborso"
    PaidAndAll other;      // any other type that is not blank

    vb::Currency residual() const { return documents - collected; }

    // For a document of 100 with a paid "Acconto" of 30 and an unpaid "Saldo" of 70, only the 30
    // is added here, to collected; the residual is then 100 - 30 = 70. An unpaid "Mora" of 5 adds
    // 5 to interest.all and nothing to interest.paid, so its residual is 5.
    void addInstalment(const QString& type, vb::Currency amount, bool paid)
    {
        if (type == QLatin1String("Rata") || type == QLatin1String("Acconto") || type == QLatin1String("Saldo")) {
            // What is still due of them is the documents' residual.
            if (paid)
                collected = collected + amount;
            return;
        }
        // A reference, so that both additions below reach the chosen member of Totals. The types
        // are compared exactly, so a different spelling or case falls into other.
        PaidAndAll& kind = type == QLatin1String("Interesse") || type == QLatin1String("Mora") ? interest
                           : type == QLatin1String("Rimborso")                                ? refunds
                                                                                              : other;
        kind.all = kind.all + amount;
        if (paid)
            kind.paid = kind.paid + amount;
    }
};

QString dateCell(const vb::Variant& value)
{
    return ModGenerale::IsBlank(value) ? QString() : reports::formatDate(value);
}

QString textCell(const vb::Variant& value)
{
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

// A period line of the criteria: by years, or by months or days after "Periodo".
std::optional<QString> periodLine(const QString& what, int kind, vb::Date from, vb::Date to)
{
    // The same test decides whether the selection filters by the period, so a period that filters
    // nothing is not printed as a criterion.
    if (!core::periodRange(kind, from, to))
        return std::nullopt;
    switch (kind) {
    case 0:
        // With what as " scadenza" and dates in 2023 and 2024 this gives "> Anno scadenza: dal
        // 2023 al 2024". The text in what brings its own leading blank, so an empty one leaves no
        // gap before the colon.
        return QStringLiteral("> Anno%1: dal %2 al %3").arg(what).arg(vb::Year(from)).arg(vb::Year(to));
    case 1:
        return QStringLiteral("> Periodo%1: dal %2/%3 al %4/%5")
            .arg(what)
            .arg(vb::Month(from))
            .arg(vb::Year(from))
            .arg(vb::Month(to))
            .arg(vb::Year(to));
    default:
        return QStringLiteral("> Periodo%1: dal %2 al %3")
            .arg(what, dateCell(vb::Variant(from)), dateCell(vb::Variant(to)));
    }
}

// "Pagamenti": the instalments grouped by document, the document's own
// columns on its first (fully shaded) line, and on the last page the box of
// the twelve totals.
class PaymentsReport : public ReportSkeleton {
public:
    // Options and cursor are held by reference, so both must outlive the report. fields_ reads the
    // same cursor that rows moves forward.
    PaymentsReport(const TypeStampaPag& opts, ado::ForwardCursor& rs)
        : ReportSkeleton(pageOf()), opts_(opts), rs_(rs), fields_(rs)
    {
    }

protected:
    // Static because it is called to build the base class, before the members of this class exist.
    static Page pageOf()
    {
        Page page;
        page.title = QStringLiteral("Pagamenti");
        page.landscape = true;
        page.bottomLimit = 2.5f;
        page.frameLeft = Left;
        page.frameRight = Right;
        // The column lines are drawn by the report: on the last page they
        // stop at the totals box.
        page.pageNumberX = 26.5f;
        page.pageCountX = Right;
        page.footY = 0.8f;
        return page;
    }

    // lineY is both input and output: each printed line lowers it by LineStep, so on return it
    // stands below the last line printed. The tests follow those of the selection, so that the
    // page states what was really filtered.
    void criteria(float& lineY) override
    {
        auto line = [&](const QString& value, const QString& font = Regular, float x = Left) {
            text(x, lineY, value, font, HeadingSize);
            lineY -= LineStep;
        };
        line(QStringLiteral("Criteri di selezione:"), Bold);
        const QString direction = opts_.Mov == 0 ? QStringLiteral(" in uscita") : QStringLiteral(" in entrata");
        const QString typeLabel = QStringLiteral("> Tipo documento:");
        // The ticked types are printed on lines of their own below the label, starting under its
        // middle.
        const float indent = Left + width(typeLabel, Regular, HeadingSize) / 2.0f;
        if (opts_.Fattura || opts_.Ricevuta)
            line(typeLabel);
        if (opts_.Fattura)
            line(QStringLiteral("Fattura") + direction, Regular, indent);
        if (opts_.Ricevuta)
            line(QStringLiteral("Ricevuta fiscale") + direction, Regular, indent);
        if (opts_.Conto_ID != kTutti && !opts_.Conto_ID.isEmpty())
            line(QStringLiteral("> Conto: ") + opts_.Conto_ID);
        if (!opts_.Fatt_Num.isEmpty())
            line(QStringLiteral("> Numero: ") + opts_.Fatt_Num);
        if (const auto period = periodLine(QString(), opts_.SetData, opts_.Dal, opts_.Al))
            line(*period);
        // What the selection does not apply is not printed either.
        if (numberDecides(opts_))
            return;
        if (!opts_.Alias.isEmpty())
            line(QStringLiteral("> Cliente: ") + opts_.Alias);
        if (opts_.DataScad)
            if (const auto period = periodLine(QStringLiteral(" scadenza"), opts_.SetDataScad, opts_.ScadDal, opts_.ScadAl))
                line(*period);
        if (opts_.TipoScad != kTutti && !opts_.TipoScad.isEmpty())
            line(QStringLiteral("> Tipo scadenza: ") + opts_.TipoScad);
        if (opts_.DataPag)
            if (const auto period = periodLine(QStringLiteral(" pagamento"), opts_.SetDataPag, opts_.PagDal, opts_.PagAl))
                line(*period);
        // The state is chosen by number in the query but printed with the description that the
        // options carry.
        if (opts_.StatoPag > 0)
            line(QStringLiteral("> Stato pagamento: ") + opts_.StatoPagDescr);
        if (!opts_.MezPag.isEmpty())
            line(QStringLiteral("> Mezzo di pagamento: ") + opts_.MezPag);
    }

    void columnHeadings(float headY) override
    {
        // Each caption starts 0.25 to the right of the rule on its left, or of the frame for the
        // first: the rule at 6.25 gives 6.5 for "Numero". The rows use the same starts for their
        // left-hand texts, so moving a rule means moving its caption and cells too.
        const std::pair<float, const char*> headings[] = {
            {1.25f, "M"},           {2.25f, "T"},         {3.5f, "Conto"},       {6.5f, "Numero"},
            {8.75f, "Data"},        {11.25f, "Totale doc."}, {14.0f, "Importo"}, {16.5f, "Data scad."},
            {19.0f, "Tipo scad."},  {21.75f, "Data pag."}, {24.0f, "Cliente/Fornitore"}};
        for (const auto& [x, caption] : headings)
            text(x, headY, QString::fromUtf8(caption), Bold, HeadingSize);
        // These raised marks point to the two notes that legends prints at the foot of the page.
        text(1.6f, headY + 0.2f, QStringLiteral("(1)"), Italic, RowSize);
        text(2.5f, headY + 0.2f, QStringLiteral("(2)"), Italic, RowSize);
    }

    std::vector<float> columnRules() const override { return {ColumnRules.begin(), ColumnRules.end()}; }

    void legends() override
    {
        const float top = headingsY() + page().frameAbove;
        // On the last page the column rules end at the top of the totals box, 4.3, instead of
        // running down to 1.8 and through it.
        const float end = lastPage_ ? TotalsTop : TotalsBottom;
        for (float x : ColumnRules)
            rule(x, top, x, end);
        text(Left, 1.4f, QStringLiteral("(1)Movimento: E = Entrata; U = Uscita"), Italic, RowSize);
        text(Left, 1.0f, QStringLiteral("(2)Tipo documento: F = Fattura; R = Ricevuta fiscale"), Italic, RowSize);
        if (lastPage_)
            totalsBox();
    }

    // Each row is measured first, then placed, then drawn. The order matters because the break
    // must be decided before anything of the row is on the page, and because shading has to be
    // painted before the text that stands on it.
    void rows() override
    {
        bool anyDocument = false;
        // Becomes true only when a document begins on the current page, so the first one to begin
        // after a break has no dotted line above it.
        bool documentOnPage = false;
        vb::Variant previousId;
        int lineInDocument = 0;
        for (; !rs_.eof(); rs_.moveNext()) {
            // The wrapping widths follow the columns: the account starts at 3.5 and may be 2.5
            // wide, so it ends at 6.0, short of the rule at 6.25.
            const QString account = wrap(textCell(field("CONTO_ID")), 2.5f, Regular, RowSize);
            const QString number = wrap(textCell(field("FATT_NUM")), 1.75f, Regular, RowSize);
            const QString type = wrap(textCell(field("TIPO_DESCR")), 2.5f, Regular, RowSize);
            const QString party = wrap(partyName(), 4.25f, Regular, RowSize);
            // The height beyond the first line, set by the tallest of the four wrapped cells: if
            // the party takes three lines and the others one, it is two steps.
            const float extra = LineStep * static_cast<float>(std::max(
                                               {lineBreaks(account), lineBreaks(number), lineBreaks(type), lineBreaks(party)}));
            const vb::Variant id = field("IDDOC");
            // anyDocument makes the first row open a document whatever its id is, since previousId
            // holds nothing meaningful yet.
            const bool newDocument = !anyDocument || !id.identical(previousId);
            ++lineInDocument;
            // The dotted line between documents takes a line of its own,
            // counted before the row is placed.
            float separator = newDocument && documentOnPage ? LineStep : 0.0f;
            // Everything the row will use is taken off before the comparison: its own line, the
            // dotted line and the wrapped lines. After a break the dotted line is dropped, as
            // there is nothing above to separate.
            if (y - LineStep - separator - extra <= page().bottomLimit) {
                breakPage();
                documentOnPage = false;
                separator = 0.0f;
                // A document going on over the page starts it unshaded.
                lineInDocument = 1;
            }
            y -= LineStep;
            if (separator > 0.0f) {
                dashedRule(Left, y + 0.1f, Right, y + 0.1f);
                y -= LineStep;
            }
            if (newDocument) {
                anyDocument = documentOnPage = true;
                previousId = id;
                // The first line counts as 0 and is shaded across the whole page by its own
                // branch. The second line is then 1 and plain, the third 2 and shaded, and so on
                // in turn.
                lineInDocument = 0;
                // The band runs from 0.1 below the last wrapped line to 0.3 above the first
                // baseline, hence the height of extra + 0.4.
                shade(Left, y - extra - 0.1f, Right - Left, extra + 0.4f);
                documentColumns(account, number, party);
            } else if (lineInDocument % 2 == 0) {
                // Covers only the instalment columns, from the rule at 13.75 to the one at 23.75,
                // because the document's own columns are empty on these lines.
                shade(13.75f, y - extra - 0.1f, 10.0f, extra + 0.4f);
            }
            instalmentColumns(type);
            // Moves past the wrapped lines only after all cells are drawn, since every cell starts
            // at the row's first baseline.
            y -= extra;
        }
        // The totals box needs the room below the last row.
        if (y - 0.1f < TotalsTop)
            breakPage();
        // Set after the possible break above, so that the flag is still false while breakPage runs
        // and no totals box goes on the page being left.
        lastPage_ = true;
    }

private:
    vb::Variant field(const char* name) { return fields_.value(name); }

    QString partyName()
    {
        const vb::Variant company = field("RAGIONE_SOCIALE");
        return ModGenerale::IsBlank(company) ? reports::joinedName(rs_) : company.toString();
    }

    // Called once for each document, on its first row. That is why TOT_FATT is added here: a
    // document of 300 with three instalments counts 300, not 900.
    void documentColumns(const QString& account, const QString& number, const QString& party)
    {
        text(1.25f, y, textCell(field("MOVIMENTO")), Regular, RowSize);
        text(2.25f, y, textCell(field("TIPO")), Regular, RowSize);
        text(3.5f, y, account, Regular, RowSize);
        text(6.5f, y, number, Regular, RowSize);
        text(9.75f, y, dateCell(field("DATA_FATT")), Regular, RowSize, 2);
        const vb::Variant total = field("TOT_FATT");
        if (!ModGenerale::IsBlank(total)) {
            // The rounded amount is both printed and added, which keeps the total equal to the sum
            // of the figures on the page.
            const vb::Currency amount = cents(total);
            columnFigure(13.25f, y, money(amount), Regular, RowSize);
            totals_.documents = totals_.documents + amount;
        }
        text(24.0f, y, party, Regular, RowSize);
    }

    void instalmentColumns(const QString& wrappedType)
    {
        // The query keeps documents without instalments, whose instalment fields are Null. For
        // these the cells stay blank and nothing reaches the totals.
        const vb::Variant amountField = field("IMPORTO_SCAD");
        const bool hasAmount = !ModGenerale::IsBlank(amountField);
        const vb::Currency amount = hasAmount ? cents(amountField) : vb::Currency();
        if (hasAmount)
            columnFigure(16.0f, y, money(amount), Regular, RowSize);
        text(17.5f, y, dateCell(field("DATA_SCAD")), Regular, RowSize, 2);
        text(19.0f, y, wrappedType, Regular, RowSize);
        text(22.75f, y, dateCell(field("DATA_PAG")), Regular, RowSize, 2);
        // Read again from the row because wrappedType may contain line breaks, which would spoil
        // the comparison with the type names.
        const vb::Variant type = field("TIPO_DESCR");
        if (hasAmount && !ModGenerale::IsBlank(type)) {
            const vb::Variant paid = field("PAGATO");
            // A Null or Empty PAGATO counts as unpaid and is tested before toBool is called on it.
            totals_.addInstalment(type.toString(), amount, !paid.isNull() && !paid.isEmpty() && paid.toBool());
        }
    }

    // Two upright rules divide the box into the documents' amounts, the other amounts and the
    // grand total. The three parts share the baselines in rowsY, for the whole, the paid and the
    // residual amount in that order.
    void totalsBox()
    {
        pdf().SetLineWidth(0.05f);
        pdf().Rectangle(Left, TotalsBottom, Right - Left, TotalsTop - TotalsBottom, 1);
        pdf().SetLineWidth(0.02f);
        rule(8.5f, TotalsTop, 8.5f, TotalsBottom);
        rule(21.0f, TotalsTop, 21.0f, TotalsBottom);
        const float rowsY[] = {2.9f, 2.5f, 2.1f};
        // An amount ending at x, clear of what stands left of it on its line
        // (a label, or the amount of the column before) by 0,25 cm.
        constexpr float Clear = 0.25f;
        auto amount = [&](float after, float x, float atY, vb::Currency value) {
            figure(after + Clear, x, atY, money(value), Regular, HeadingSize);
        };
        auto labelEnd = [&](float labelX, const char* label) {
            return labelX + width(QString::fromUtf8(label), Regular, HeadingSize);
        };

        text(1.25f, 3.7f, QStringLiteral("Importi documento"), Bold, HeadingSize);
        const std::pair<const char*, vb::Currency> documents[] = {{"Totale documento/i", totals_.documents},
                                                                  {"Totale riscosso", totals_.collected},
                                                                  {"Totale residuo", totals_.residual()}};
        for (int i = 0; i < 3; ++i) {
            text(1.25f, rowsY[i], QString::fromUtf8(documents[i].first), Regular, HeadingSize);
            amount(labelEnd(1.25f, documents[i].first), 8.25f, rowsY[i], documents[i].second);
        }

        text(8.75f, 3.7f, QStringLiteral("Altri importi"), Bold, HeadingSize);
        text(12.0f, 3.3f, QStringLiteral("Interessi e mora"), Regular, HeadingSize);
        text(15.5f, 3.3f, QStringLiteral("Resi e rimborsi"), Regular, HeadingSize);
        text(19.0f, 3.3f, QStringLiteral("Altro"), Regular, HeadingSize);
        const char* kinds[] = {"Totali", "Riscossi", "Residui"};
        const std::pair<float, const PaidAndAll*> columns[] = {
            {14.5f, &totals_.interest}, {17.75f, &totals_.refunds}, {20.75f, &totals_.other}};
        for (int i = 0; i < 3; ++i) {
            text(8.75f, rowsY[i], QString::fromUtf8(kinds[i]), Regular, HeadingSize);
            // The left limit moves along with the columns: the first amount must stay clear of the
            // label, the second of 14.5 where the first one ends, the third of 17.75.
            float after = labelEnd(8.75f, kinds[i]);
            for (const auto& [x, sums] : columns) {
                amount(after, x, rowsY[i], i == 0 ? sums->all : i == 1 ? sums->paid : sums->residual());
                after = x;
            }
        }

        // The three grand totals are added up separately but agree, as each residual is a whole
        // less its paid part. With documents 100, collected 30 and unpaid interest 5 they are 105,
        // 30 and 75.
        const vb::Currency all = totals_.documents + totals_.interest.all + totals_.refunds.all + totals_.other.all;
        const vb::Currency paid = totals_.collected + totals_.interest.paid + totals_.refunds.paid + totals_.other.paid;
        const vb::Currency residual = totals_.residual() + totals_.interest.residual() + totals_.refunds.residual()
                                      + totals_.other.residual();
        text(21.25f, 3.7f, QStringLiteral("TOTALE"), Bold, HeadingSize);
        const std::pair<const char*, vb::Currency> grand[] = {
            {"Totale importi", all}, {"Totale riscossi", paid}, {"Totale residui", residual}};
        for (int i = 0; i < 3; ++i) {
            text(21.25f, rowsY[i], QString::fromUtf8(grand[i].first), Regular, HeadingSize);
            amount(labelEnd(21.25f, grand[i].first), 28.25f, rowsY[i], grand[i].second);
        }
    }

    const TypeStampaPag& opts_;
    ado::ForwardCursor& rs_;
    reports::RowFields fields_;
    Totals totals_;
    bool lastPage_ = false;
};

} // namespace

QString StampaPagamenti(const TypeStampaPag& opts)
{
    // The report keeps a reference to this copy, so it has to stay alive until run returns.
    const TypeStampaPag copy = opts;
    const QString routine = QStringLiteral("ModStampaPag_StampaPagamenti");
    ado::ForwardCursor rs;
    // If this returns false the function ends with an empty text, and no report is built.
    if (!reports::openSelection(rs, CreaStringaSelezionePag(copy), routine, QStringLiteral("Nessuna scadenza trovata.")))
        return {};
    PaymentsReport report(copy, rs);
    return report.run(routine);
}

} // namespace ModStampaPag
