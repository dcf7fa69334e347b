#include "reports/clientselection.h"

#include "core/periods.h"

#include <QStringList>

namespace ModStampaClienti {

namespace {

// The conditions of the print options on a document's own columns.
struct Filter {
    QStringList parts;
    std::vector<vb::Variant> values;

    QString joined(const QString& keyword) const
    {
        return parts.isEmpty() ? QString() : keyword + parts.join(QStringLiteral(" AND "));
    }
};

Filter filterOf(const TypeStampaClienti& opts)
{
    Filter filter;
    QStringList types;
    const std::pair<bool, const char*> chosen[] = {{opts.Fattura, "F"}, {opts.Ricevuta, "R"}, {opts.NotaCredito, "N"},
                                                   {opts.DDT, "B"},     {opts.Preventivo, "P"}, {opts.Ordine, "O"}};
    for (const auto& [ticked, letter] : chosen) {
        if (ticked) {
            types << QStringLiteral("TIPO=?");
            filter.values.emplace_back(QString::fromLatin1(letter));
        }
    }
    // The VAT list of incoming documents always takes their credit notes.
    if (opts.Modalita == 4 && opts.Mov == 1 && !opts.NotaCredito) {
        types << QStringLiteral("TIPO=?");
        filter.values.emplace_back(QStringLiteral("N"));
    }
    if (!types.isEmpty())
        filter.parts << QLatin1Char('(') + types.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (opts.Conto_ID != kTutti && !opts.Conto_ID.isEmpty()) {
        filter.parts << QStringLiteral("CONTO_ID=?");
        filter.values.emplace_back(opts.Conto_ID);
    }
    if (opts.Ana_ID > 0) {
        filter.parts << QStringLiteral("ANA_ID=?");
        filter.values.emplace_back(opts.Ana_ID);
    }
    if (opts.Dal.serial > 0.0) {
        if (const auto range = core::periodRange(opts.SetData, opts.Dal, opts.Al)) {
            filter.parts << QStringLiteral("DATA_FATT>=? AND DATA_FATT<?");
            filter.values.emplace_back(range->first);
            filter.values.emplace_back(core::dayAfter(*range));
        }
    }
    return filter;
}

reports::BoundQuery holders(const TypeStampaClienti& opts)
{
    const Filter filter = filterOf(opts);
    const QString table = opts.Mov == 0 ? QStringLiteral("FATTURE WHERE ELIMINATO=0 AND") : QStringLiteral("DOC_ENTRATA WHERE");
    return {QStringLiteral("SELECT DISTINCT ALIAS, COGNOME, NOME, RAGIONE_SOCIALE, ANA_ID FROM ") + table
                + QStringLiteral(" ANA_ID>0") + filter.joined(QStringLiteral(" AND "))
                + QStringLiteral(" ORDER BY ALIAS, ANA_ID, RAGIONE_SOCIALE, COGNOME, NOME"),
            filter.values};
}

reports::BoundQuery documents(const TypeStampaClienti& opts)
{
    const Filter filter = filterOf(opts);
    std::vector<vb::Variant> values;
    QString invoiced;
    QString from;
    if (opts.Mov == 0) {
        // Whether a quote or order was followed by an invoice, linked either way.
        invoiced = QStringLiteral("IIF(D.TIPO IN (?, ?) AND (D.FATT_ID IN (SELECT DOC_ID1 FROM DOCTODOC WHERE DOC_TIPO2=?)"
                                  " OR D.FATT_ID IN (SELECT DOC_ID2 FROM DOCTODOC WHERE DOC_TIPO1=?)), -1, 0)");
        values = {QStringLiteral("P"), QStringLiteral("O"), QStringLiteral("F"), QStringLiteral("F")};
        from = QStringLiteral(" FROM FATTURE D WHERE D.ELIMINATO=0");
    } else {
        invoiced = QStringLiteral("0");
        from = QStringLiteral(" FROM DOC_ENTRATA D WHERE 1=1");
    }
    values.insert(values.end(), filter.values.begin(), filter.values.end());
    return {QStringLiteral("SELECT * FROM (SELECT D.FATT_ID, D.ANA_ID, D.ALIAS, D.COGNOME, D.NOME, D.RAGIONE_SOCIALE,"
                           " D.TIPO, D.FATT_NUM, D.DATA_FATT, D.TOT_FATT, D.STATO_PAG, D.CONTO_ID, ")
                + invoiced + QStringLiteral(" AS FATTURATO") + from + QStringLiteral(") WHERE ANA_ID>0")
                + filter.joined(QStringLiteral(" AND "))
                + QStringLiteral(" ORDER BY ALIAS, ANA_ID, DATA_FATT, TIPO, CONTO_ID, FATT_NUM, FATT_ID"),
            values};
}

} // namespace

std::optional<reports::BoundQuery> CreaStringaSelezioneClienti(const TypeStampaClienti& opts)
{
    if (opts.Mov != 0 && opts.Mov != 1)
        return std::nullopt;
    switch (opts.Modalita) {
    case 0:
        return holders(opts);
    case 1:
        return documents(opts);
    default:
        return std::nullopt;
    }
}

} // namespace ModStampaClienti
