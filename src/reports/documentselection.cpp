/*
 * Turns the options of the print dialog into two SELECT statements over outgoing or incoming
 * documents. Each criterion adds its condition and its bound value in one step, so the values stay
 * in the order of the question marks. Both statements share the same FROM, WHERE and ORDER BY
 * text, so they name the same documents in the same order.
 */
#include "reports/documentselection.h"

#include "core/periods.h"

namespace ModStampaDoc {

namespace {

// The type letter of each document kind of the print dialog, in its order.
QString typeLetter(int kind)
{
    static const char* const letters[] = {"P", "B", "F", "O", "N", "R"};
    return kind >= 0 && kind < 6 ? QString::fromLatin1(letters[kind]) : QString();
}

} // namespace

bool carrierApplies(int mov, int doc)
{
    return mov == 0 && doc == 1;
}

std::optional<QString> carrierCriterion(const TypeStampaDoc& opts)
{
    // Ana_ID alone is enough to count as a choice: with V_Ana_ID above 0 and V_Alias empty the
    // result holds an empty text, which is not the same as nullopt.
    if (!carrierApplies(opts.Mov, opts.Doc) || (opts.V_Alias.isEmpty() && opts.V_Ana_ID <= 0))
        return std::nullopt;
    return opts.V_Alias;
}

DocumentSelection CreaStringaSelezioneDoc(const TypeStampaDoc& opts)
{
    DocumentSelection selection;
    selection.tipo = typeLetter(opts.Doc);
    const bool outgoing = opts.Mov == 0;
    QStringList conditions;
    const auto add = [&](const QString& condition, const vb::Variant& value) {
        conditions << condition;
        selection.values.push_back(value);
    };
    if (opts.Conto_ID != kTutti)
        add(QStringLiteral("CONTO_ID = ?"), vb::Variant(opts.Conto_ID));
    // This condition is added in every case, so the WHERE clause is never empty.
    add(QStringLiteral("TIPO = ?"), vb::Variant(selection.tipo));
    // The number compared as text, exactly as typed, blanks included: "07"
    // or " 7" finds no document 7; an incoming one is the supplier's text.
    if (!opts.Fatt_Num.isEmpty())
        add(QStringLiteral("CSTR(FATT_NUM) = ?"), vb::Variant(opts.Fatt_Num));
    if (!opts.Alias.isEmpty() || opts.Ana_ID > 0)
        add(QStringLiteral("ALIAS = ?"), vb::Variant(opts.Alias));
    if (const std::optional<QString> carrier = carrierCriterion(opts))
        add(QStringLiteral("V_ALIAS = ?"), vb::Variant(*carrier));
    if (const auto range = core::periodRange(opts.SetData, opts.Dal, opts.Al)) {
        add(QStringLiteral("DATA_FATT >= ?"), vb::Variant(range->first));
        // The upper bound is the day after the last one, exclusive: for a range ending on 31
        // January a document dated the 31st at 15:00 is still found.
        add(QStringLiteral("DATA_FATT < ?"), vb::Variant(core::dayAfter(*range)));
    }
    if (outgoing)
        conditions << QStringLiteral("NOT ELIMINATO");
    // FATT_ID comes last in the order to settle ties of account, date and number.
    const QString from = (outgoing ? QStringLiteral(" FROM FATTURE WHERE ") : QStringLiteral(" FROM DOC_ENTRATA WHERE "))
        + conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY CONTO_ID, DATA_FATT, FATT_NUM, FATT_ID");
    selection.sql = QStringLiteral("SELECT *") + from;
    selection.idSql = QStringLiteral("SELECT FATT_ID") + from;
    return selection;
}

} // namespace ModStampaDoc
