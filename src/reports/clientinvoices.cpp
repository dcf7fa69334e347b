#include "reports/clientreportbase.h"

#include "core/centsums.h"
#include "platform/vb/date.h"
#include "reports/clientselection.h"
#include "reports/partytexts.h"

namespace ModStampaClienti {

namespace {

using namespace clientreports;

// Amount, paid and residual of a document, a year or a party.
struct Sums {
    vb::Currency amount;
    vb::Currency paid;
    vb::Currency residual;

    void add(const Sums& row, bool subtract)
    {
        amount = subtract ? amount - row.amount : amount + row.amount;
        paid = subtract ? paid - row.paid : paid + row.paid;
        residual = subtract ? residual - row.residual : residual + row.residual;
    }
};

// "Fatture/Ricevute fiscali cliente" / "... fornitore": per party and year,
// each invoice and receipt with what was paid and what remains, its credit
// notes subtracted under it, and the totals of documents, years and parties.
class InvoicesPerParty : public PartyGroups<Sums> {
public:
    InvoicesPerParty(const TypeStampaClienti& opts, ado::ForwardCursor& rs)
        : PartyGroups(invoicesPage(opts), opts, rs)
    {
    }

protected:
    void criteria(float& lineY) override
    {
        QStringList names;
        if (opts_.Fattura)
            names << QStringLiteral("Fattura");
        if (opts_.Ricevuta)
            names << QStringLiteral("Ricevuta fiscale");
        partyCriteria(lineY, names);
    }

    void columnHeadings(float headY) override
    {
        const std::pair<const char*, float> headings[] = {{"Tipo", 1.25f},   {"Conto", 3.0f},   {"Numero", 6.25f},
                                                          {"Data", 9.25f},   {"Importo", 11.25f}, {"Pagato", 14.25f},
                                                          {"Residuo", 17.25f}};
        for (const auto& [heading, x] : headings)
            text(x, headY, QString::fromUtf8(heading), Bold, HeadingSize);
        text(2.0f, headY + 0.2f, QStringLiteral("(1)"), Italic, NoteSize);
    }

    void legends() override
    {
        text(1.0f, 1.4f, QStringLiteral("(1) Tipo documento: F = fattura; N = nota di credito; R = ricevuta fiscale"), Italic,
             6.0f);
    }

    GroupLayout groupLayout() const override { return {1.1f, 1.0f, 2.75f, 20.0f}; }

private:
    // "(-) " at minusX and the amount that it subtracts ending at endX,
    // smaller when it would reach the mark.
    void minusAmount(float minusX, float endX, vb::Currency amount, const QString& font)
    {
        const QString minus = QStringLiteral("(-) ");
        text(minusX, y, minus, Regular, RowSize);
        figure(minusX + width(minus, Regular, RowSize), endX, y, money(amount), font, RowSize);
    }

    // What was paid of each listed invoice, read at its first row.
    std::optional<QHash<long, vb::Currency>> paid_;

    vb::Currency paidOf(long id)
    {
        if (!paid_)
            paid_ = core::centSumsBy(invoicePayments(opts_));
        return paid_->value(id);
    }

    static Page invoicesPage(const TypeStampaClienti& opts)
    {
        Page page;
        page.title = QStringLiteral("Fatture/Ricevute fiscali") +
                     (opts.Mov == 0 ? QStringLiteral(" cliente") : QStringLiteral(" fornitore"));
        page.bottomLimit = 3.0f;
        page.separators = {2.75f, 6.0f, 9.0f, 11.0f, 14.0f, 17.0f};
        page.pageNumbers = false;
        return page;
    }

    void row() override
    {
        const long id = value("F_ID").toLong();
        const vb::Variant note = value("N_ID");
        const bool creditNote = id == document_ && !note.isNull() && note.toLong() > 0;
        if (!creditNote) {
            if (document_ > 0) {
                closeDocument();
                rowOnPage = 1;
            }
            document_ = id;
            documentSums_ = {};
        } else if (id != document_) {
            return;
        }
        // The columns of the invoice, or of its credit note.
        static constexpr const char* Own[] = {"TOT_FATT", "TIPO", "CONTO_ID", "FATT_NUM", "DATA_FATT"};
        static constexpr const char* Note[] = {"N_TOT_FATT", "N_TIPO", "N_CONTO_ID", "N_FATT_NUM", "N_DATA_FATT"};
        const char* const* const columns = creditNote ? Note : Own;
        Sums figures;
        figures.amount = cents(value(columns[0]));
        // A credit note's refund is stored as a negative instalment of its
        // invoice; an invoice's paid instalments are added by the one sum,
        // as its payment state adds them.
        figures.paid = creditNote ? -cents(value("TOT_PAG")) : paidOf(id);
        figures.residual = figures.amount - figures.paid;

        // A document's rows and its total stand on one page.
        if (!creditNote)
            keepDocumentTogether(0.0f);
        if (y <= page().bottomLimit)
            breakBeforeRow();
        if (rowOnPage % 2 == 1)
            shade(1.0f, y - 0.1f, 19.0f, 0.4f);
        text(creditNote ? 1.5f : 1.25f, y, textOf(columns[1]), Regular, RowSize);
        text(3.0f, y, textOf(columns[2]), Regular, RowSize);
        text(6.25f, y, textOf(columns[3]), Regular, RowSize);
        text(9.25f, y, dateOf(columns[4]), Regular, RowSize);
        const std::tuple<float, float, vb::Currency> amounts[] = {
            {11.25f, 13.75f, figures.amount}, {14.25f, 16.75f, figures.paid}, {17.25f, 19.75f, figures.residual}};
        for (const auto& [minusX, endX, amount] : amounts) {
            if (creditNote)
                minusAmount(minusX, endX, amount, Regular);
            else
                columnFigure(endX, y, money(amount), Regular, RowSize);
        }
        documentSums_.add(figures, creditNote);
        yearSums_.add(figures, creditNote);
        partySums_.add(figures, creditNote);
    }

    // A total row: its texts 0.1 below the cursor, never below the bottom limit.
    void totalRow(const QString& label, const QString& font, const Sums& sums) override
    {
        y -= 0.1f;
        text(5.75f, y, label, font, RowSize, 1);
        columnFigure(13.75f, y, money(sums.amount), Bold, RowSize);
        minusAmount(14.25f, 16.75f, sums.paid, Bold);
        columnFigure(19.75f, y, money(sums.residual), Bold, RowSize);
    }
};

} // namespace

QString FatturatoStampa(const TypeStampaClienti& opts, const reports::BoundQuery& query)
{
    return printReport<InvoicesPerParty>(opts, query, QStringLiteral("ModStampaClienti_FatturatoStampa"));
}

} // namespace ModStampaClienti
