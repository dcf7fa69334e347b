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

// The party snapshot and the own columns of an outgoing document F.
const QString InvoiceColumns = QStringLiteral(
    "F.FATT_ID AS F_ID, F.TIPO, F.CONTO_ID, F.FATT_NUM, F.DATA_FATT, F.TOT_FATT, F.ANA_ID, F.ALIAS, F.NOME, F.COGNOME,"
    " F.RAGIONE_SOCIALE, F.PARTITA_IVA, F.CODICE_FISCALE");

void append(std::vector<vb::Variant>& values, std::initializer_list<vb::Variant> more)
{
    values.insert(values.end(), more.begin(), more.end());
}

// Invoices and receipts with what was paid of them (instalments of kind
// Rata, Acconto, Saldo of the document's own movement), and for outgoing
// invoices one more row per credit note linked to them, either way, with
// its refund paid.
reports::BoundQuery invoices(const TypeStampaClienti& opts)
{
    const Filter filter = filterOf(opts);
    std::vector<vb::Variant> values;
    const QString paid = QStringLiteral("(SELECT SUM(P.IMPORTO_SCAD) FROM PAGAMENTI P WHERE P.FATT_ID=F.FATT_ID"
                                        " AND P.MOV_CASSA=? AND P.PAGATO<>0 AND P.TIPO_DESCR IN (?, ?, ?)) AS TOT_PAG");
    if (opts.Mov == 1) {
        append(values, {QStringLiteral("U"), QStringLiteral("Rata"), QStringLiteral("Acconto"), QStringLiteral("Saldo")});
        values.insert(values.end(), filter.values.begin(), filter.values.end());
        return {QStringLiteral("SELECT * FROM (SELECT ") + InvoiceColumns
                    + QStringLiteral(", 0 AS N_ID, NULL AS N_TIPO, NULL AS N_CONTO_ID, NULL AS N_FATT_NUM,"
                                     " NULL AS N_DATA_FATT, NULL AS N_TOT_FATT, ")
                    + paid + QStringLiteral(" FROM DOC_ENTRATA F WHERE F.ANA_ID>0)")
                    + filter.joined(QStringLiteral(" WHERE "))
                    + QStringLiteral(" ORDER BY ANA_ID, DATA_FATT, CONTO_ID, TIPO, FATT_NUM, F_ID"),
                values};
    }
    QString sql = QStringLiteral("SELECT * FROM (SELECT ") + InvoiceColumns
                  + QStringLiteral(", 0 AS N_ID, NULL AS N_TIPO, NULL AS N_CONTO_ID, NULL AS N_FATT_NUM,"
                                   " NULL AS N_DATA_FATT, NULL AS N_TOT_FATT, ")
                  + paid + QStringLiteral(" FROM FATTURE F WHERE F.TIPO IN (?, ?) AND F.ELIMINATO=0 AND F.ANA_ID>0");
    append(values, {QStringLiteral("E"), QStringLiteral("Rata"), QStringLiteral("Acconto"), QStringLiteral("Saldo"),
                    QStringLiteral("F"), QStringLiteral("R")});
    // The credit notes of an invoice, linked one way or the other.
    const std::pair<const char*, const char*> directions[] = {{"DOC_ID2", "DOC_ID1"}, {"DOC_ID1", "DOC_ID2"}};
    for (const auto& [invoiceSide, noteSide] : directions) {
        sql += QStringLiteral(" UNION SELECT ") + InvoiceColumns
               + QStringLiteral(", N.FATT_ID AS N_ID, N.TIPO AS N_TIPO, N.CONTO_ID AS N_CONTO_ID, N.FATT_NUM AS N_FATT_NUM,"
                                " N.DATA_FATT AS N_DATA_FATT, N.TOT_FATT AS N_TOT_FATT,"
                                " (SELECT TOP 1 P.IMPORTO_SCAD FROM PAGAMENTI P WHERE P.FATT_ID=F.FATT_ID AND P.MOV_CASSA=?"
                                " AND P.PAGATO<>0 AND P.TIPO_DESCR=? AND P.NC_ID=N.FATT_ID) AS TOT_PAG"
                                " FROM FATTURE F INNER JOIN DOCTODOC D ON D.")
               + QLatin1String(invoiceSide) + QStringLiteral("=F.FATT_ID INNER JOIN FATTURE N ON N.FATT_ID=D.")
               + QLatin1String(noteSide)
               + QStringLiteral(" WHERE F.TIPO=? AND N.TIPO=? AND F.ELIMINATO=0 AND N.ELIMINATO=0 AND F.ANA_ID>0");
        append(values, {QStringLiteral("E"), QStringLiteral("Rimborso"), QStringLiteral("F"), QStringLiteral("N")});
    }
    values.insert(values.end(), filter.values.begin(), filter.values.end());
    return {sql + QStringLiteral(")") + filter.joined(QStringLiteral(" WHERE "))
                + QStringLiteral(" ORDER BY ANA_ID, DATA_FATT, CONTO_ID, TIPO, FATT_NUM, F_ID, N_ID"),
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
    case 2:
        return invoices(opts);
    default:
        return std::nullopt;
    }
}

} // namespace ModStampaClienti
