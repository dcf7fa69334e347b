#pragma once

#include "reports/printoptions.h"
#include "reports/reportskeleton.h"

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

QString dateText(const ado::Recordset& rs, const QString& field);

class ClientReport : public reports::ReportSkeleton {
protected:
    ClientReport(Page page, const TypeStampaClienti& opts, ado::Recordset& rs)
        : ReportSkeleton(std::move(page)), opts_(opts), rs_(rs)
    {
    }

    // "> Tipo documento:" and each chosen type below it, indented by half the label.
    void typeLines(float& lineY, const QStringList& names);
    void accountLine(float& lineY);
    QString partyWord() const;

    const TypeStampaClienti& opts_;
    ado::Recordset& rs_;
};

// The per-party reports: every party starts a page whose heading repeats
// the criteria, and every page names the party under the title.
class PartyPagesReport : public ClientReport {
protected:
    using ClientReport::ClientReport;

    // The period (its line taking its place even when none is chosen), the
    // account and the types among names.
    void partyCriteria(float& lineY, const QStringList& names);
    // Code, name and VAT number or tax code of the party of the current row.
    void pageTop(float& lineY) override;
    float headingsGap(bool) const override { return 0.0f; }

    // The first row of a new page stands 0.8 below its headings.
    void breakBeforeRow();
    bool breakIfBelow(float lowest);
};

template <class Report>
QString printReport(const TypeStampaClienti& opts, const reports::BoundQuery& query, const QString& routine)
{
    ado::Recordset rs;
    if (!reports::openSelection(rs, query, routine, NoHolder))
        return {};
    Report report(opts, rs);
    return report.run(routine);
}

} // namespace clientreports
} // namespace ModStampaClienti
