#pragma once

#include "reports/printoptions.h"
#include "reports/reportskeleton.h"
#include "reports/partytexts.h"
#include "platform/vb/date.h"

#include <QStringList>
#include <optional>

// What the client reports share: the criteria lines of their headings, the
// party block, and the entry that opens a report's rows and writes it.
namespace ModStampaClienti {

// The per-party reports of invoices, quotes and VAT, each with the rows of
// its selection: the path of the file written, or an empty text.
QString FatturatoStampa(const TypeStampaClienti& opts, const reports::BoundQuery& query);
QString PreventiviStampa(const TypeStampaClienti& opts, const reports::BoundQuery& query);
QString IvaStampa(const TypeStampaClienti& opts, const reports::BoundQuery& query);

namespace clientreports {

inline const QString NoHolder = QStringLiteral("Nessun intestatario trovato.");

// The chosen document types, as the criteria print them.
QStringList typeNames(const TypeStampaClienti& opts);

// The period line of the criteria, when the options choose a period.
std::optional<QString> periodLine(const TypeStampaClienti& opts);

QString dateText(const ado::ForwardCursor& rs, const QString& field);

class ClientReport : public reports::ReportSkeleton {
protected:
    ClientReport(Page page, const TypeStampaClienti& opts, ado::ForwardCursor& rs)
        : ReportSkeleton(std::move(page)), opts_(opts), rs_(rs), row_(rs)
    {
    }

    // A column of the current row, by one of the report's literal names:
    // its value, its text (Null and Empty print as nothing), its date.
    vb::Variant value(const char* name) { return row_.value(name); }
    QString textOf(const char* name);
    QString dateOf(const char* name);

    // "> Tipo documento:" and each chosen type below it, indented by half the label.
    void typeLines(float& lineY, const QStringList& names);
    void accountLine(float& lineY);
    QString partyWord() const;

    const TypeStampaClienti& opts_;
    ado::ForwardCursor& rs_;

private:
    reports::RowFields row_;
};

// What a page's heading says of its party.
struct PartyHeading {
    QString alias;
    QString name;
    QString vatNumber;
    QString taxCode;
    QString address;   // read only by the reports whose rows carry it
};

// The per-party reports: every party starts a page whose heading repeats
// the criteria, and every page names the party under the title.
//
// A page's heading names the party whose rows or totals stand below it: the
// party the report holds, never the cursor's row, which may already stand on
// the next party's first row (while the previous party's totals are drawn)
// or past the last row (while the last party's are).
class PartyPagesReport : public ClientReport {
protected:
    using ClientReport::ClientReport;

    // The period (its line taking its place even when none is chosen), the
    // account and the types among names.
    void partyCriteria(float& lineY, const QStringList& names);
    // Code, name and VAT number or tax code of the party held.
    void pageTop(float& lineY) override;
    float headingsGap(bool) const override { return 0.0f; }

    // The party of the current row.
    virtual PartyHeading partyOfRow();
    // The pages begun from now on name the party of the current row.
    void holdParty() { held_ = partyOfRow(); }
    // The party the headings name; the first page, begun before any row is
    // read, names the first row's.
    const PartyHeading& heldParty()
    {
        if (!held_)
            holdParty();
        return *held_;
    }

    // The first row of a new page stands 0.8 below its headings.
    void breakBeforeRow();
    bool breakIfBelow(float lowest);

private:
    std::optional<PartyHeading> held_;
};

// Where the group totals of a per-party report stand: the year's heading at
// yearX, the rules around a year's and a party's totals from ruleLeft to
// ruleRight, a document's dashed rule from documentRuleLeft.
struct GroupLayout {
    float yearX;
    float ruleLeft;
    float documentRuleLeft;
    float ruleRight;
};

// The rows of a per-party report grouped by party, year and document, each
// group closed by the total row of its Sums: a new party starts a page, a
// new year gets its heading, and every total row makes room through the
// per-party reports' break check.
template <class Sums, class Base = PartyPagesReport>
class PartyGroups : public Base {
protected:
    using Base::Base;
    using Skeleton = reports::ReportSkeleton;

    virtual GroupLayout groupLayout() const = 0;
    // Draws the current row of the selection and adds it to the sums; it
    // opens a new document (closing the one before) when the row starts one.
    virtual void row() = 0;
    virtual void totalRow(const QString& label, const QString& font, const Sums& sums) = 0;

    void rows() override
    {
        ado::ForwardCursor& rs = this->rs_;
        for (; !rs.eof(); rs.moveNext()) {
            this->y -= Skeleton::LineStep;
            ++this->rowOnPage;
            const vb::Variant aliasValue = this->value("ALIAS");
            const QString alias = aliasValue.isNull() || aliasValue.isEmpty() ? QString() : aliasValue.toString();
            if (!aliasValue.isNull() && alias != party_) {
                const bool first = party_.isEmpty();
                if (!first) {
                    closeDocument();
                    closeYear();
                    closeParty();
                }
                this->holdParty();
                if (!first) {
                    this->startGroup(true);
                    this->y = this->headingsY() - 0.8f;
                    this->rowOnPage = 1;
                }
                party_ = alias;
                year_ = 0;
                document_ = 0;
                partySums_ = {};
            }
            const int docYear = vb::Year(this->value("DATA_FATT").toDate());
            if (docYear != year_) {
                if (year_ > 0) {
                    closeDocument();
                    closeYear();
                }
                this->breakIfBelow(this->y - 0.6f);
                year_ = docYear;
                this->text(groupLayout().yearX, this->y, QStringLiteral("Anno ") + QString::number(docYear), Skeleton::Bold,
                           Skeleton::RowSize);
                this->y -= 0.6f;
                yearSums_ = {};
                this->rowOnPage = 1;
                document_ = 0;
            }
            row();
        }
        this->y -= Skeleton::LineStep;
        closeDocument();
        closeYear();
        closeParty();
    }

    // Before a document's first row (extra below its baseline): a new page
    // unless the row, the rows of its credit notes (NOTE_ROWS of the
    // selection) and its total fit above the bottom limit, so that a
    // document's block stands on one page.
    void keepDocumentTogether(float extra)
    {
        const vb::Variant notes = this->value("NOTE_ROWS");
        const long noteRows = notes.isNull() || notes.isEmpty() ? 0 : notes.toLong();
        const float total = Skeleton::LineStep + 0.1f;
        if (this->y - extra - Skeleton::LineStep * static_cast<float>(noteRows) - total <= this->page().bottomLimit)
            this->breakBeforeRow();
    }

    void closeDocument()
    {
        if (document_ == 0)
            return;
        const GroupLayout layout = groupLayout();
        this->breakIfBelow(this->y - 0.1f);
        this->dashedRule(layout.documentRuleLeft, this->y + 0.2f, layout.ruleRight, this->y + 0.2f);
        totalRow(QStringLiteral("Totale documento"), Skeleton::Italic, documentSums_);
        this->y -= 0.5f;
        document_ = 0;
    }

    void closeYear()
    {
        const GroupLayout layout = groupLayout();
        this->breakIfBelow(this->y - 0.1f);
        this->rule(layout.ruleLeft, this->y + 0.2f, layout.ruleRight, this->y + 0.2f);
        totalRow(QStringLiteral("Totale anno ") + QString::number(year_), Skeleton::Bold, yearSums_);
        this->rule(layout.ruleLeft, this->y - 0.1f, layout.ruleRight, this->y - 0.1f);
        this->y -= 0.5f;
    }

    void closeParty()
    {
        const GroupLayout layout = groupLayout();
        this->breakIfBelow(this->y - 0.1f);
        this->rule(layout.ruleLeft, this->y + 0.2f, layout.ruleRight, this->y + 0.2f, 0.05f);
        this->pdf().SetLineWidth(0.02f);
        // The label the reports always printed, for suppliers too.
        totalRow(QStringLiteral("TOTALE CLIENTE"), Skeleton::Bold, partySums_);
    }

    QString party_;
    int year_ = 0;
    long document_ = 0;
    Sums documentSums_{};
    Sums yearSums_{};
    Sums partySums_{};
};

template <class Report>
QString printReport(const TypeStampaClienti& opts, const reports::BoundQuery& query, const QString& routine)
{
    ado::ForwardCursor rs;
    if (!reports::openSelection(rs, query, routine, NoHolder))
        return {};
    Report report(opts, rs);
    return report.run(routine);
}

} // namespace clientreports
} // namespace ModStampaClienti
