#include "reports/clientreportbase.h"

#include "core/amounts.h"
#include "core/sqlliterals.h"
#include "core/vatparts.h"
#include "reports/clientselection.h"
#include "platform/vb/date.h"
#include "reports/partytexts.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ModStampaClienti {

namespace {

using namespace clientreports;

// The eight amounts of the VAT list, in column order: total, deductible
// taxable amount, deductible VAT, non-taxable, exempt, other,
// non-deductible taxable amount, non-deductible VAT.
using Amounts = std::array<vb::Currency, 8>;

constexpr std::array<float, 8> AmountEnds = {11.5f, 14.0f, 16.5f, 19.0f, 21.5f, 24.0f, 26.5f, 29.0f};
// The separator between the two non-deductible columns, under their group's heading.
constexpr float NonDeductibleRule = 26.75f;

vb::Currency amountOf(const ado::ForwardCursor& rs, const QString& field)
{
    return core::roundToCents(rs.fields(field).value());
}

// The amounts of the row's document (prefix "") or of its linked credit
// note ("N_"), each to the cent: its stored total, and its amounts by class,
// an outgoing document's from its lines (classes, by id), an incoming one's
// from its own columns. The deductible taxable amount and VAT are the
// document's less the non-deductible ones, so that the two parts add up to
// the document's own.
Amounts amountsOf(const ado::ForwardCursor& rs, const QString& prefix, const QHash<long, core::VatClasses>* classes)
{
    const auto field = [&](const char* name) { return prefix + QLatin1String(name); };
    core::VatClasses own;
    if (classes) {
        own = classes->value(rs.fields(prefix.isEmpty() ? QStringLiteral("F_ID") : field("ID")).value().toLong());
    } else {
        own = {amountOf(rs, field("NON_IMPONIBILE")), amountOf(rs, field("ESENTE")), amountOf(rs, field("ALTRO_NON_IMP")),
               amountOf(rs, field("IMP_NON_DETR")), amountOf(rs, field("IVA_NON_DETR"))};
    }
    const auto deductible = [&](const char* whole, vb::Currency part) {
        const vb::Variant value = rs.fields(field(whole)).value();
        return ModGenerale::IsBlank(value) ? vb::Currency() : core::roundToCents(value) - part;
    };
    return {amountOf(rs, field("TOT_FATT")),
            deductible("IMPONIBILE_IVA", own.imponibileNonDetr),
            deductible("IMP_IVA", own.ivaNonDetr),
            own.nonImponibile,
            own.esente,
            own.altro,
            own.imponibileNonDetr,
            own.ivaNonDetr};
}

void addTo(Amounts& sums, const Amounts& row, bool subtract)
{
    for (size_t i = 0; i < sums.size(); ++i)
        sums[i] = subtract ? sums[i] - row[i] : sums[i] + row[i];
}

QString addressOf(const ado::ForwardCursor& rs)
{
    const auto part = [&](const char* name) { return reports::fieldText(rs, QLatin1String(name)); };
    return part("INDIRIZZO") + QStringLiteral(", ") + part("NCIVICO") + QStringLiteral(" - ") + part("CAP")
           + QStringLiteral(" - ") + part("CITTA") + QStringLiteral(" (") + part("PROVINCIA") + QLatin1Char(')');
}

// What both variants share: the landscape page, its frame with the
// non-deductible group, the criteria and the amount columns' headings.
class VatReport : public PartyPagesReport {
protected:
    VatReport(std::vector<float> separators, const TypeStampaClienti& opts, ado::ForwardCursor& rs)
        : PartyPagesReport(vatPage(opts, std::move(separators)), opts, rs)
    {
    }

    void vatCriteria(float& lineY)
    {
        QStringList names;
        if (opts_.Fattura)
            names << QStringLiteral("Fattura");
        if (opts_.Ricevuta)
            names << QStringLiteral("Ricevuta fiscale");
        partyCriteria(lineY, names);
    }

    void groupHeading(float& lineY)
    {
        lineY -= 0.8f;
        text(24.5f, lineY, QStringLiteral("Importi con iva non detraib."), Bold, HeadingSize);
        lineY -= 0.7f;
    }

    void amountHeadings(float headY)
    {
        const std::pair<const char*, float> headings[] = {{"Importo", 9.5f},     {"Imponibile", 12.0f}, {"Imposta", 14.5f},
                                                          {"Non impon.", 17.0f}, {"Esente", 19.5f},     {"Altro", 22.0f},
                                                          {"Imponibile", 24.5f}, {"Iva", 27.0f}};
        for (const auto& [heading, x] : headings)
            text(x, headY, QString::fromUtf8(heading), Bold, HeadingSize);
    }

    // The rule under the group heading and the separator between its two columns.
    void groupRules()
    {
        const float top = headingsY() - 0.2f;
        rule(24.25f, top + 0.6f, 29.25f, top + 0.6f);
        rule(NonDeductibleRule, top + 0.6f, NonDeductibleRule, page().frameBottom);
    }

    std::vector<float> columnRules() const override
    {
        std::vector<float> rules = page().separators;
        rules.push_back(NonDeductibleRule);
        return rules;
    }

    // A row's amounts as it prints them, each to the cent: what both
    // variants add, so that every total is the sum of the cents of the
    // documents under it and the two variants agree. An outgoing document's
    // classes are read from the lines of every listed document at once.
    Amounts printed(const QString& prefix)
    {
        if (opts_.Mov == 0 && !classes_)
            classes_ = core::vatClassesOf(vatListLines(opts_));
        return amountsOf(rs_, prefix, classes_ ? &*classes_ : nullptr);
    }

    void amountTexts(float atY, const Amounts& amounts, const QString& font, float size)
    {
        for (size_t i = 0; i < amounts.size(); ++i)
            columnFigure(AmountEnds[i], atY, money(amounts[i]), font, size);
    }

private:
    std::optional<QHash<long, core::VatClasses>> classes_;

    static Page vatPage(const TypeStampaClienti& opts, std::vector<float> separators)
    {
        Page page;
        page.title = QStringLiteral("Elenco") + (opts.Mov == 0 ? QStringLiteral(" clienti") : QStringLiteral(" fornitori"));
        page.landscape = true;
        page.bottomLimit = 3.0f;
        page.frameLeft = 0.5f;
        page.frameRight = 29.25f;
        page.frameAbove = 1.2f;
        page.separators = std::move(separators);
        page.pageNumbers = false;
        return page;
    }
};

// The detailed VAT list: per party and year, one row per document and one
// per credit note linked to it (subtracted), with the totals of documents,
// years and parties.
class VatListDetailed : public PartyGroups<Amounts, VatReport> {
public:
    VatListDetailed(const TypeStampaClienti& opts, ado::ForwardCursor& rs)
        : PartyGroups({2.0f, 4.75f, 7.25f, 9.25f, 11.75f, 14.25f, 16.75f, 19.25f, 21.75f, 24.25f}, opts, rs)
    {
    }

protected:
    void criteria(float& lineY) override { vatCriteria(lineY); }

    PartyHeading partyOfRow() override
    {
        PartyHeading party = VatReport::partyOfRow();
        party.address = addressOf(rs_);
        return party;
    }

    void pageTop(float& lineY) override
    {
        const PartyHeading& party = heldParty();
        lineY -= LineStep;
        labelled(1.0f, lineY, QStringLiteral("Codice/Alias: "), party.alias);
        lineY -= LineStep;
        for (const auto& [label, value] : {std::pair{QStringLiteral("Denominazione: "), party.name},
                                           std::pair{QStringLiteral("Indirizzo: "), party.address}}) {
            const QString wrapped = wrap(value, 16.0f, Regular, HeadingSize);
            labelled(1.0f, lineY, label, wrapped);
            lineY -= LineStep * static_cast<float>(lineBreaks(wrapped)) + LineStep;
        }
        const QString vatNumber = party.vatNumber.trimmed();
        if (!vatNumber.isEmpty()) {
            labelled(1.0f, lineY, QStringLiteral("P.Iva: "), vatNumber);
            lineY -= LineStep;
        }
        const QString taxCode = party.taxCode.trimmed();
        if (!taxCode.isEmpty())
            labelled(1.0f, lineY, QStringLiteral("Cod. fisc.: "), taxCode);
        groupHeading(lineY);
    }

    void columnHeadings(float headY) override
    {
        text(0.75f, headY, QStringLiteral("Tipo"), Bold, HeadingSize);
        text(2.25f, headY, QStringLiteral("Conto"), Bold, HeadingSize);
        text(5.0f, headY, QStringLiteral("Numero"), Bold, HeadingSize);
        text(7.5f, headY, QStringLiteral("Data"), Bold, HeadingSize);
        amountHeadings(headY);
        text(1.5f, headY + 0.2f, QStringLiteral("(1)"), Italic, NoteSize);
    }

    void legends() override
    {
        groupRules();
        text(1.0f, 1.4f, QStringLiteral("(1) Tipo documento: F = fattura; N = nota di credito; R = ricevuta fiscale"), Italic,
             6.0f);
    }

    GroupLayout groupLayout() const override { return {2.25f, 0.5f, 2.0f, 29.25f}; }

private:
    // The document open while an incoming credit note's own total row is
    // due: an id that no row has.
    static constexpr long NoteToClose = -1;

    void row() override
    {
        const long id = rs_.fields(QStringLiteral("F_ID")).value().toLong();
        const vb::Variant note = rs_.fields(QStringLiteral("N_ID")).value();
        const bool linkedNote = id == document_ && !note.isNull() && note.toLong() > 0;
        if (id == document_ && !linkedNote)
            return;
        bool creditNote = linkedNote;
        if (!linkedNote) {
            const bool afterADocument = document_ != 0;
            if (afterADocument) {
                closeDocument();
                rowOnPage = 1;
            }
            documentSums_ = {};
            // An incoming credit note is a row of its own, subtracted; after
            // another document of its party and year it closes with a total
            // row of its own, as that document did.
            creditNote = reports::fieldText(rs_, QStringLiteral("TIPO")) == QLatin1String("N");
            if (!creditNote)
                document_ = id;
            else if (afterADocument)
                document_ = NoteToClose;
        }
        const QString prefix = linkedNote ? QStringLiteral("N_") : QString();
        const Amounts amounts = printed(prefix);
        const QString account = wrap(reports::fieldText(rs_, prefix + QStringLiteral("CONTO_ID")), 2.0f, Regular, RowSize);
        const QString number = wrap(reports::fieldText(rs_, prefix + QStringLiteral("FATT_NUM")), 2.0f, Regular, RowSize);
        const float extra = LineStep * static_cast<float>(std::max(lineBreaks(account), lineBreaks(number)));
        // A document's rows and its total stand on one page.
        if (!linkedNote && document_ != 0)
            keepDocumentTogether(extra);
        if (y - extra <= page().bottomLimit)
            breakBeforeRow();
        if (rowOnPage % 2 == 1)
            shade(0.5f, y - 0.1f, 28.75f, 0.4f);
        text(creditNote ? 1.0f : 0.75f, y, reports::fieldText(rs_, prefix + QStringLiteral("TIPO")), Regular, RowSize);
        text(2.25f, y, account, Regular, RowSize);
        text(5.0f, y, number, Regular, RowSize);
        text(7.5f, y, dateText(rs_, prefix + QStringLiteral("DATA_FATT")), Regular, RowSize);
        amountTexts(y, amounts, Regular, RowSize);
        addTo(documentSums_, amounts, creditNote);
        addTo(yearSums_, amounts, creditNote);
        addTo(partySums_, amounts, creditNote);
        y -= extra;
    }

    void totalRow(const QString& label, const QString& font, const Amounts& sums) override
    {
        if (y - 0.1f <= page().bottomLimit)
            breakBeforeRow();
        y -= 0.1f;
        text(4.5f, y, label, font, RowSize, 1);
        amountTexts(y, sums, Bold, RowSize);
    }
};

// The summary VAT list: one block per party closed by its eight totals, and
// the totals of all parties at the end; no document on a line of its own.
class VatListSummary : public VatReport {
public:
    // Where the party's texts end: a little before the separator at 9.25.
    static constexpr float PartyColumnEnd = 9.1f;

    VatListSummary(const TypeStampaClienti& opts, ado::ForwardCursor& rs)
        : VatReport({9.25f, 11.75f, 14.25f, 16.75f, 19.25f, 21.75f, 24.25f}, opts, rs)
    {
    }

protected:
    // The criteria stand on every page.
    void pageTop(float& lineY) override
    {
        vatCriteria(lineY);
        groupHeading(lineY);
    }

    void columnHeadings(float headY) override
    {
        text(0.75f, headY, QStringLiteral("Cliente"), Bold, HeadingSize);
        amountHeadings(headY);
    }

    void legends() override { groupRules(); }

    void rows() override
    {
        y = headingsY() - 0.8f;
        for (; !rs_.eof(); rs_.moveNext()) {
            const vb::Variant aliasValue = rs_.fields(QStringLiteral("ALIAS")).value();
            const QString alias = reports::fieldText(rs_, QStringLiteral("ALIAS"));
            if (!aliasValue.isNull() && alias != party_) {
                if (!party_.isEmpty())
                    partyTotals();
                partyBlock();
                party_ = alias;
                partySums_ = {};
            }
            const vb::Variant note = rs_.fields(QStringLiteral("N_ID")).value();
            const bool linkedNote = !note.isNull() && note.toLong() > 0;
            const bool creditNote = linkedNote || reports::fieldText(rs_, QStringLiteral("TIPO")) == QLatin1String("N");
            addTo(partySums_, printed(linkedNote ? QStringLiteral("N_") : QString()), creditNote);
        }
        if (!party_.isEmpty())
            partyTotals();
        grandTotals();
    }

private:
    // The party's name, address and numbers, and room below them for its totals.
    void partyBlock()
    {
        const QString nameLabel = QStringLiteral("Denominazione: ");
        const QString addressLabel = QStringLiteral("Indirizzo: ");
        // The name is measured in bold, the address in regular; either stops
        // short of the party column's separator, whatever its label leaves.
        const float nameX = 0.75f + width(nameLabel, Bold, HeadingSize);
        const float addressX = 0.75f + width(addressLabel, Bold, HeadingSize);
        const QString name = wrap(reports::joinedName(rs_), std::min(5.75f, PartyColumnEnd - nameX), Bold, HeadingSize);
        const QString address = wrap(addressOf(rs_), std::min(6.75f, PartyColumnEnd - addressX), Regular, HeadingSize);
        const QString vatNumber = reports::fieldText(rs_, QStringLiteral("PARTITA_IVA")).trimmed();
        const QString taxCode = reports::fieldText(rs_, QStringLiteral("CODICE_FISCALE")).trimmed();
        const float height = LineStep * static_cast<float>(lineBreaks(name) + lineBreaks(address))
                             + LineStep * (vatNumber.isEmpty() ? 3.0f : 4.0f);
        if (y - height <= page().bottomLimit) {
            breakPage();
            y = headingsY() - 0.8f;
        }
        text(0.75f, y, nameLabel, Bold, HeadingSize);
        text(nameX, y, name, Regular, HeadingSize);
        y -= LineStep * static_cast<float>(lineBreaks(name)) + LineStep;
        text(0.75f, y, addressLabel, Bold, HeadingSize);
        text(addressX, y, address, Regular, HeadingSize);
        y -= LineStep * static_cast<float>(lineBreaks(address)) + LineStep;
        if (!vatNumber.isEmpty()) {
            labelled(0.75f, y, QStringLiteral("P.Iva: "), vatNumber);
            y -= LineStep;
        }
        if (!taxCode.isEmpty())
            labelled(0.75f, y, QStringLiteral("Cod. fisc.: "), taxCode);
        y -= LineStep;
    }

    // The party's row; the totals of all parties add the rows as printed.
    void partyTotals()
    {
        amountTexts(y, partySums_, Bold, HeadingSize);
        addTo(grandSums_, partySums_, false);
        y -= LineStep;
        rule(0.75f, y + 0.2f, 29.25f, y + 0.2f);
        y -= LineStep;
    }

    void grandTotals()
    {
        if (y <= page().bottomLimit) {
            breakPage();
            y = headingsY() - 1.0f;
        }
        rule(0.5f, y + 0.6f, 29.25f, y + 0.6f, 0.05f);
        pdf().SetLineWidth(0.02f);
        text(8.75f, y, QStringLiteral("TOTALI"), Bold, HeadingSize, 1);
        amountTexts(y, grandSums_, Bold, HeadingSize);
        y -= LineStep;
    }

    QString party_;
    Amounts partySums_{};
    Amounts grandSums_{};
};

} // namespace

QString IvaStampa(const TypeStampaClienti& opts, const reports::BoundQuery& query)
{
    const QString routine = QStringLiteral("ModStampaClienti_IvaStampa");
    return opts.DettIva ? printReport<VatListDetailed>(opts, query, routine)
                        : printReport<VatListSummary>(opts, query, routine);
}

} // namespace ModStampaClienti
