/*
 * Prints the quotes and orders of each party by year, each with the invoices that followed it and
 * their credit notes. PartyGroups reads the cursor, opens and closes parties and years, and calls
 * row() for each record; row() decides whether the record is a new quote, a follow-up or a credit
 * note, draws it and adds it to the document, year and party sums together. The closing methods
 * pass those sums to totalRow, so a sum may be cleared only after its total is printed.
 */
#include "reports/clientreportbase.h"

#include "platform/vb/date.h"
#include "reports/partytexts.h"

namespace ModStampaClienti {

namespace {

using namespace clientreports;

// Quoted and invoiced amounts of a quote, a year or a party.
struct QuoteSums {
    vb::Currency quoted;
    vb::Currency invoiced;
};

// "Preventivi/Ordini cliente": per party and year, each quote and order
// with the invoices and receipts that followed it (added) and their credit
// notes (subtracted), and the totals of quotes, years and parties.
class QuotesPerParty : public PartyGroups<QuoteSums> {
public:
    QuotesPerParty(const TypeStampaClienti& opts, ado::ForwardCursor& rs)
        : PartyGroups(quotesPage(), opts, rs)
    {
    }

protected:
    void criteria(float& lineY) override
    {
        QStringList names;
        if (opts_.Preventivo)
            names << QStringLiteral("Preventivo");
        if (opts_.Ordine)
            names << QStringLiteral("Ordine");
        partyCriteria(lineY, names);
    }

    void columnHeadings(float headY) override
    {
        const std::pair<const char*, float> headings[] = {{"Tipo", 1.25f},  {"Conto", 3.5f},     {"Numero", 7.25f},
                                                          {"Data", 10.25f}, {"Importo", 13.25f}, {"Fatturato", 16.75f}};
        for (const auto& [heading, x] : headings)
            text(x, headY, QString::fromUtf8(heading), Bold, HeadingSize);
        text(2.0f, headY + 0.2f, QStringLiteral("(1)"), Italic, NoteSize);
    }

    void legends() override
    {
        text(1.0f, 1.4f,
             QStringLiteral("(1) Tipo documento: P = preventivo; O = ordine; F = fattura; N = nota di credito; "
                            "R = ricevuta fiscale"),
             Italic, 6.0f);
    }

    GroupLayout groupLayout() const override { return {1.1f, 1.0f, 3.25f, 20.0f}; }

private:
    static Page quotesPage()
    {
        Page page;
        page.title = QStringLiteral("Preventivi/Ordini cliente");
        page.bottomLimit = 3.0f;
        page.separators = {3.25f, 7.0f, 10.0f, 13.0f, 16.5f};
        page.pageNumbers = false;
        return page;
    }

    // Null and Empty become 0, so the tests for a positive id also cover a record with no
    // follow-up or credit note.
    static long idOf(const vb::Variant& value) { return value.isNull() || value.isEmpty() ? 0 : value.toLong(); }

    // One record draws at most one line. A quote of 1000 with an invoice of 600 and a credit note
    // of 100 ends with quoted 1000 and invoiced 600 - 100 = 500. The first record of an id draws
    // only the quote's own columns; its invoices and notes come from later records, which must
    // follow it directly.
    void row() override
    {
        const long id = idOf(value("FATT_ID"));
        enum class Kind { Quote, FollowUp, CreditNote } kind = Kind::Quote;
        if (id == document_) {
            if (idOf(value("F_FATT_ID")) <= 0)
                return;
            kind = idOf(value("N_FATT_ID")) > 0 ? Kind::CreditNote : Kind::FollowUp;
        } else {
            if (document_ > 0) {
                // closeDocument prints documentSums_, so it runs before they are cleared. After a
                // change of party or year document_ is already 0, and the total is not printed a
                // second time.
                closeDocument();
                rowOnPage = 1;
            }
            document_ = id;
            documentSums_ = {};
        }
        // The columns of the quote, of the invoice that followed it, or of that invoice's credit note.
        static constexpr const char* Columns[3][5] = {
            {"TOT_FATT", "TIPO", "CONTO_ID", "FATT_NUM", "DATA_FATT"},
            {"F_TOT_FATT", "F_TIPO", "F_CONTO_ID", "F_FATT_NUM", "F_DATA_FATT"},
            {"N_TOT_FATT", "N_TIPO", "N_CONTO_ID", "N_FATT_NUM", "N_DATA_FATT"}};
        const char* const* const columns = Columns[int(kind)];
        const vb::Currency amount = cents(value(columns[0]));
        // This comes before the shading test, because breakBeforeRow moves y and sets rowOnPage to
        // 1, which gives the first row of the new page its band.
        if (y <= page().bottomLimit)
            breakBeforeRow();
        if (rowOnPage % 2 == 1)
            shade(1.0f, y - 0.1f, 19.0f, 0.4f);
        const float typeX = kind == Kind::Quote ? 1.25f : kind == Kind::FollowUp ? 1.5f : 1.75f;
        text(typeX, y, textOf(columns[1]), Regular, RowSize);
        text(3.5f, y, textOf(columns[2]), Regular, RowSize);
        text(7.25f, y, textOf(columns[3]), Regular, RowSize);
        text(10.75f, y, dateOf(columns[4]), Regular, RowSize);
        if (kind == Kind::Quote) {
            columnFigure(16.25f, y, money(amount), Regular, RowSize);
            for (QuoteSums* sums : {&documentSums_, &yearSums_, &partySums_})
                sums->quoted = sums->quoted + amount;
            return;
        }
        // The sign's mark opens the column; the amount keeps clear of it.
        const QString sign = kind == Kind::FollowUp ? QStringLiteral("(+) ") : QStringLiteral("(-) ");
        text(16.75f, y, sign, Regular, RowSize);
        figure(16.75f + width(sign, Regular, RowSize), 19.75f, y, money(amount), Regular, RowSize);
        for (QuoteSums* sums : {&documentSums_, &yearSums_, &partySums_})
            sums->invoiced = kind == Kind::FollowUp ? sums->invoiced + amount : sums->invoiced - amount;
    }

    // Leaves y on the total's own line, because closeYear draws its lower rule 0.1 under it. The
    // drop of 0.1 is the one the closing methods allow for when they call breakIfBelow.
    void totalRow(const QString& label, const QString& font, const QuoteSums& sums) override
    {
        y -= 0.1f;
        text(9.75f, y, label, font, RowSize, 1);
        columnFigure(16.25f, y, money(sums.quoted), Bold, RowSize);
        columnFigure(19.75f, y, money(sums.invoiced), Bold, RowSize);
    }
};

} // namespace

QString PreventiviStampa(const TypeStampaClienti& opts, const reports::BoundQuery& query)
{
    return printReport<QuotesPerParty>(opts, query, QStringLiteral("ModStampaClienti_PreventiviStampa"));
}

} // namespace ModStampaClienti
