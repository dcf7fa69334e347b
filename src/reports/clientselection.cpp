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

// The columns are named with prefix ("F."), the document whose own columns
// the print options choose. The reports that read documents with their linked
// ones put the conditions into each part of their union: there they pick the
// documents through their indexes, and only the chosen documents have their
// lines summed, where conditions over the whole union would sum the lines of
// every year first and drop most of them after.
Filter filterOf(const TypeStampaClienti& opts, const QString& prefix = QString())
{
    Filter filter;
    QStringList types;
    const std::pair<bool, const char*> chosen[] = {{opts.Fattura, "F"}, {opts.Ricevuta, "R"}, {opts.NotaCredito, "N"},
                                                   {opts.DDT, "B"},     {opts.Preventivo, "P"}, {opts.Ordine, "O"}};
    for (const auto& [ticked, letter] : chosen) {
        if (ticked) {
            types << prefix + QStringLiteral("TIPO=?");
            filter.values.emplace_back(QString::fromLatin1(letter));
        }
    }
    // The VAT list of incoming documents always takes their credit notes.
    if (opts.Modalita == 4 && opts.Mov == 1 && !opts.NotaCredito) {
        types << prefix + QStringLiteral("TIPO=?");
        filter.values.emplace_back(QStringLiteral("N"));
    }
    if (!types.isEmpty())
        filter.parts << QLatin1Char('(') + types.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (opts.Conto_ID != kTutti && !opts.Conto_ID.isEmpty()) {
        filter.parts << prefix + QStringLiteral("CONTO_ID=?");
        filter.values.emplace_back(opts.Conto_ID);
    }
    if (opts.Ana_ID > 0) {
        filter.parts << prefix + QStringLiteral("ANA_ID=?");
        filter.values.emplace_back(opts.Ana_ID);
    } else if (!opts.Alias.isEmpty()) {
        // A party named by its code alone (gone from the registry): the
        // documents that carry the code, never every party's.
        filter.parts << prefix + QStringLiteral("ALIAS=?");
        filter.values.emplace_back(opts.Alias);
    }
    if (opts.Dal.serial > 0.0) {
        if (const auto range = core::periodRange(opts.SetData, opts.Dal, opts.Al)) {
            filter.parts << prefix + QStringLiteral("DATA_FATT>=? AND ") + prefix + QStringLiteral("DATA_FATT<?");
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

// The number of credit notes linked either way to the outgoing invoice F.
QString noteRows(std::vector<vb::Variant>& values)
{
    append(values, {QStringLiteral("F"), QStringLiteral("N")});
    // The invoice's links are read first and each linked document is found
    // by its key: asked the other way round, the engine walks every credit
    // note of the database for each invoice.
    return QStringLiteral("IIF(F.TIPO=?, (SELECT COUNT(*) FROM (SELECT DOC_ID1 AS LINKED FROM DOCTODOC"
                          " WHERE DOC_ID2=F.FATT_ID UNION SELECT DOC_ID2 FROM DOCTODOC WHERE DOC_ID1=F.FATT_ID) L"
                          " INNER JOIN FATTURE C ON C.FATT_ID=L.LINKED WHERE C.TIPO=? AND C.ELIMINATO=0), 0)");
}

// Invoices and receipts, and for outgoing invoices one more row per credit
// note linked to them, either way, with its refund paid (TOT_PAG);
// NOTE_ROWS how many credit-note rows an invoice has. What was paid of an
// invoice is added apart (invoicePayments), by the program's one sum.
reports::BoundQuery invoices(const TypeStampaClienti& opts)
{
    const Filter filter = filterOf(opts, QStringLiteral("F."));
    const QString chosen = filter.joined(QStringLiteral(" AND "));
    std::vector<vb::Variant> values;
    const QString paid = QStringLiteral("NULL AS TOT_PAG");
    if (opts.Mov == 1) {
        values.insert(values.end(), filter.values.begin(), filter.values.end());
        return {QStringLiteral("SELECT * FROM (SELECT ") + InvoiceColumns
                    + QStringLiteral(", 0 AS NOTE_ROWS, 0 AS N_ID, NULL AS N_TIPO, NULL AS N_CONTO_ID, NULL AS N_FATT_NUM,"
                                     " NULL AS N_DATA_FATT, NULL AS N_TOT_FATT, ")
                    + paid + QStringLiteral(" FROM DOC_ENTRATA F WHERE F.ANA_ID>0") + chosen
                    + QStringLiteral(") ORDER BY ANA_ID, DATA_FATT, CONTO_ID, TIPO, FATT_NUM, F_ID"),
                values};
    }
    QString sql = QStringLiteral("SELECT * FROM (SELECT ") + InvoiceColumns + QStringLiteral(", ") + noteRows(values)
                  + QStringLiteral(" AS NOTE_ROWS, 0 AS N_ID, NULL AS N_TIPO, NULL AS N_CONTO_ID, NULL AS N_FATT_NUM,"
                                   " NULL AS N_DATA_FATT, NULL AS N_TOT_FATT, ")
                  + paid + QStringLiteral(" FROM FATTURE F WHERE F.TIPO IN (?, ?) AND F.ELIMINATO=0 AND F.ANA_ID>0")
                  + chosen;
    append(values, {QStringLiteral("F"), QStringLiteral("R")});
    values.insert(values.end(), filter.values.begin(), filter.values.end());
    // The credit notes of an invoice, linked one way or the other.
    const std::pair<const char*, const char*> directions[] = {{"DOC_ID2", "DOC_ID1"}, {"DOC_ID1", "DOC_ID2"}};
    for (const auto& [invoiceSide, noteSide] : directions) {
        sql += QStringLiteral(" UNION SELECT ") + InvoiceColumns + QStringLiteral(", ") + noteRows(values)
               + QStringLiteral(" AS NOTE_ROWS, N.FATT_ID AS N_ID, N.TIPO AS N_TIPO, N.CONTO_ID AS N_CONTO_ID,"
                                " N.FATT_NUM AS N_FATT_NUM, N.DATA_FATT AS N_DATA_FATT, N.TOT_FATT AS N_TOT_FATT,"
                                " (SELECT TOP 1 P.IMPORTO_SCAD FROM PAGAMENTI P WHERE P.FATT_ID=F.FATT_ID AND P.MOV_CASSA=?"
                                " AND P.PAGATO<>0 AND P.TIPO_DESCR=? AND P.NC_ID=N.FATT_ID) AS TOT_PAG"
                                " FROM FATTURE F INNER JOIN DOCTODOC D ON D.")
               + QLatin1String(invoiceSide) + QStringLiteral("=F.FATT_ID INNER JOIN FATTURE N ON N.FATT_ID=D.")
               + QLatin1String(noteSide)
               + QStringLiteral(" WHERE F.TIPO=? AND N.TIPO=? AND F.ELIMINATO=0 AND N.ELIMINATO=0 AND F.ANA_ID>0")
               + chosen;
        append(values, {QStringLiteral("E"), QStringLiteral("Rimborso"), QStringLiteral("F"), QStringLiteral("N")});
        values.insert(values.end(), filter.values.begin(), filter.values.end());
    }
    return {sql + QStringLiteral(") ORDER BY ANA_ID, DATA_FATT, CONTO_ID, TIPO, FATT_NUM, F_ID, N_ID"),
            values};
}

} // namespace

reports::BoundQuery invoicePayments(const TypeStampaClienti& opts)
{
    const Filter filter = filterOf(opts, QStringLiteral("F."));
    const bool incoming = opts.Mov == 1;
    std::vector<vb::Variant> values{incoming ? QStringLiteral("U") : QStringLiteral("E"), QStringLiteral("Rata"),
                                    QStringLiteral("Acconto"), QStringLiteral("Saldo")};
    QString sql = QStringLiteral("SELECT P.FATT_ID, P.IMPORTO_SCAD FROM PAGAMENTI P INNER JOIN ")
                  + (incoming ? QStringLiteral("DOC_ENTRATA") : QStringLiteral("FATTURE"))
                  + QStringLiteral(" F ON F.FATT_ID=P.FATT_ID WHERE P.MOV_CASSA=? AND P.PAGATO<>0 AND P.TIPO_DESCR IN "
                                   "(?, ?, ?) AND F.ANA_ID>0");
    if (!incoming) {
        sql += QStringLiteral(" AND F.TIPO IN (?, ?) AND F.ELIMINATO=0");
        append(values, {QStringLiteral("F"), QStringLiteral("R")});
    }
    values.insert(values.end(), filter.values.begin(), filter.values.end());
    return {sql + filter.joined(QStringLiteral(" AND ")), values};
}

namespace {

// Quotes and orders, each with the invoices and receipts linked to it either
// way and the credit notes linked either way to those: the rows of one quote
// together, its own row first, then each follow-up document and its notes.
reports::BoundQuery quotes(const TypeStampaClienti& opts)
{
    const Filter filter = filterOf(opts, QStringLiteral("P."));
    std::vector<vb::Variant> values;
    const QString quoteColumns = QStringLiteral(
        "P.FATT_ID, P.TIPO, P.CONTO_ID, P.FATT_NUM, P.DATA_FATT, P.TOT_FATT, P.ANA_ID, P.ALIAS, P.COGNOME, P.NOME,"
        " P.RAGIONE_SOCIALE, P.PARTITA_IVA, P.CODICE_FISCALE");
    const QString noFollowUp = QStringLiteral(", 0 AS F_FATT_ID, NULL AS F_TIPO, NULL AS F_CONTO_ID, NULL AS F_FATT_NUM,"
                                              " NULL AS F_DATA_FATT, NULL AS F_TOT_FATT");
    const QString followUp = QStringLiteral(", F.FATT_ID AS F_FATT_ID, F.TIPO AS F_TIPO, F.CONTO_ID AS F_CONTO_ID,"
                                            " F.FATT_NUM AS F_FATT_NUM, F.DATA_FATT AS F_DATA_FATT, F.TOT_FATT AS F_TOT_FATT");
    const QString noNote = QStringLiteral(", 0 AS N_FATT_ID, NULL AS N_TIPO, NULL AS N_CONTO_ID, NULL AS N_FATT_NUM,"
                                          " NULL AS N_DATA_FATT, NULL AS N_TOT_FATT");
    const QString note = QStringLiteral(", N.FATT_ID AS N_FATT_ID, N.TIPO AS N_TIPO, N.CONTO_ID AS N_CONTO_ID,"
                                        " N.FATT_NUM AS N_FATT_NUM, N.DATA_FATT AS N_DATA_FATT, N.TOT_FATT AS N_TOT_FATT");
    const QString quoteCondition = QStringLiteral(" WHERE P.TIPO IN (?, ?) AND P.ELIMINATO=0 AND P.ANA_ID>0")
                                   + filter.joined(QStringLiteral(" AND "));
    const auto quoteValues = [&] {
        append(values, {QStringLiteral("P"), QStringLiteral("O")});
        values.insert(values.end(), filter.values.begin(), filter.values.end());
    };

    QString sql = QStringLiteral("SELECT * FROM (SELECT ") + quoteColumns + noFollowUp + noNote
                  + QStringLiteral(" FROM FATTURE P") + quoteCondition;
    quoteValues();
    // Each link read from either end: the column of the near document, the far one and the far one's type.
    struct Side {
        const char* near;
        const char* far;
        const char* farType;
    };
    const Side sides[] = {{"DOC_ID2", "DOC_ID1", "DOC_TIPO1"}, {"DOC_ID1", "DOC_ID2", "DOC_TIPO2"}};
    for (const Side& toInvoice : sides) {
        const QString invoiceJoin = QStringLiteral(" FROM FATTURE P INNER JOIN DOCTODOC D ON D.") + QLatin1String(toInvoice.near)
                                    + QStringLiteral("=P.FATT_ID INNER JOIN FATTURE F ON F.FATT_ID=D.")
                                    + QLatin1String(toInvoice.far);
        const QString invoiceCondition = QStringLiteral(" AND D.") + QLatin1String(toInvoice.farType)
                                         + QStringLiteral(" IN (?, ?) AND F.TIPO IN (?, ?) AND F.ELIMINATO=0");
        const auto invoiceValues = [&] {
            append(values, {QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("F"), QStringLiteral("R")});
        };
        sql += QStringLiteral(" UNION SELECT ") + quoteColumns + followUp + noNote + invoiceJoin + quoteCondition
               + invoiceCondition;
        quoteValues();
        invoiceValues();
        for (const Side& toNote : sides) {
            sql += QStringLiteral(" UNION SELECT ") + quoteColumns + followUp + note + invoiceJoin
                   + QStringLiteral(" INNER JOIN DOCTODOC E ON E.") + QLatin1String(toNote.near)
                   + QStringLiteral("=F.FATT_ID INNER JOIN FATTURE N ON N.FATT_ID=E.") + QLatin1String(toNote.far)
                   + quoteCondition + invoiceCondition + QStringLiteral(" AND E.") + QLatin1String(toNote.farType)
                   + QStringLiteral("=? AND N.TIPO=? AND N.ELIMINATO=0");
            quoteValues();
            invoiceValues();
            append(values, {QStringLiteral("N"), QStringLiteral("N")});
        }
    }
    return {sql + QStringLiteral(") ORDER BY ALIAS, ANA_ID, DATA_FATT, TIPO, CONTO_ID, FATT_NUM, FATT_ID, F_FATT_ID,"
                                 " N_FATT_ID"),
            values};
}

// The party snapshot and the stored totals of a document F, and how many
// credit-note rows an outgoing invoice brings along (its notes linked
// either way), so that the detailed list keeps a document's rows together.
const QString VatPartyColumns = QStringLiteral(
    "F.FATT_ID AS F_ID, F.TIPO, F.CONTO_ID, F.FATT_NUM, F.DATA_FATT, F.TOT_FATT, F.IMPONIBILE_IVA, F.IMP_IVA, %1 AS NOTE_ROWS,"
    " F.ANA_ID, F.ALIAS, F.NOME, F.COGNOME, F.RAGIONE_SOCIALE, F.PARTITA_IVA, F.CODICE_FISCALE, F.INDIRIZZO, F.NCIVICO,"
    " F.CAP, F.CITTA, F.PROVINCIA");

// An incoming document's amounts by VAT class, from its own columns; an
// outgoing one's are read from its lines (vatListLines).
const QString IncomingClasses = QStringLiteral(
    ", F.NON_IMPONIBILE, F.ESENTE, F.ALTRO_NON_IMP, F.IMP_NON_DETR, F.IVA_NON_DETR");

const QString NoNoteAmounts = QStringLiteral(
    ", 0 AS N_ID, NULL AS N_TIPO, NULL AS N_CONTO_ID, NULL AS N_FATT_NUM, NULL AS N_DATA_FATT, NULL AS N_TOT_FATT,"
    " NULL AS N_IMPONIBILE_IVA, NULL AS N_IMP_IVA");

// Invoices and receipts with their stored totals; outgoing invoices once
// more for each credit note linked to them either way, with its totals;
// incoming credit notes as rows of their own, with their amounts by class.
// The rows unordered.
reports::BoundQuery vatListRows(const TypeStampaClienti& opts)
{
    const Filter filter = filterOf(opts, QStringLiteral("F."));
    const QString chosen = filter.joined(QStringLiteral(" AND "));
    std::vector<vb::Variant> values;
    QString sql;
    if (opts.Mov == 1) {
        sql = QStringLiteral("SELECT * FROM (SELECT ") + VatPartyColumns.arg(QStringLiteral("0")) + IncomingClasses
              + NoNoteAmounts + QStringLiteral(" FROM DOC_ENTRATA F WHERE F.TIPO IN (?, ?, ?) AND F.ANA_ID>0") + chosen;
        append(values, {QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("N")});
        values.insert(values.end(), filter.values.begin(), filter.values.end());
    } else {
        sql = QStringLiteral("SELECT * FROM (SELECT ") + VatPartyColumns.arg(noteRows(values));
        sql += NoNoteAmounts + QStringLiteral(" FROM FATTURE F WHERE F.TIPO IN (?, ?) AND F.ELIMINATO=0 AND F.ANA_ID>0")
               + chosen;
        append(values, {QStringLiteral("F"), QStringLiteral("R")});
        values.insert(values.end(), filter.values.begin(), filter.values.end());
        const std::pair<const char*, const char*> directions[] = {{"DOC_ID2", "DOC_ID1"}, {"DOC_ID1", "DOC_ID2"}};
        for (const auto& [invoiceSide, noteSide] : directions) {
            // The values go in the order of their ? in the text.
            sql += QStringLiteral(" UNION SELECT ") + VatPartyColumns.arg(noteRows(values))
                   + QStringLiteral(", N.FATT_ID AS N_ID, N.TIPO AS N_TIPO, N.CONTO_ID AS N_CONTO_ID, N.FATT_NUM AS N_FATT_NUM,"
                                    " N.DATA_FATT AS N_DATA_FATT, N.TOT_FATT AS N_TOT_FATT,"
                                    " N.IMPONIBILE_IVA AS N_IMPONIBILE_IVA, N.IMP_IVA AS N_IMP_IVA")
                   + QStringLiteral(" FROM FATTURE F INNER JOIN DOCTODOC D ON D.") + QLatin1String(invoiceSide)
                   + QStringLiteral("=F.FATT_ID INNER JOIN FATTURE N ON N.FATT_ID=D.") + QLatin1String(noteSide)
                   + QStringLiteral(" WHERE F.TIPO=? AND N.TIPO=? AND F.ELIMINATO=0 AND N.ELIMINATO=0 AND F.ANA_ID>0")
                   + chosen;
            append(values, {QStringLiteral("F"), QStringLiteral("N")});
            values.insert(values.end(), filter.values.begin(), filter.values.end());
        }
    }
    return {sql + QLatin1Char(')'), values};
}

reports::BoundQuery vatList(const TypeStampaClienti& opts)
{
    reports::BoundQuery rows = vatListRows(opts);
    rows.sql += QStringLiteral(" ORDER BY ANA_ID, DATA_FATT, CONTO_ID, TIPO, FATT_NUM, F_ID, N_ID");
    return rows;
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
    case 3:
        if (opts.Mov != 0)
            return std::nullopt;
        return quotes(opts);
    case 4:
        return vatList(opts);
    default:
        return std::nullopt;
    }
}

reports::BoundQuery vatListLines(const TypeStampaClienti& opts)
{
    const reports::BoundQuery rows = vatListRows(opts);
    std::vector<vb::Variant> values = rows.values;
    values.insert(values.end(), rows.values.begin(), rows.values.end());
    return {QStringLiteral("SELECT L.FATT_ID, L.IMPORTO, L.IVA, L.TIPO_IVA FROM DETT_FATTURE L WHERE L.FATT_ID IN"
                           " (SELECT F_ID FROM (")
                + rows.sql + QStringLiteral(")) OR L.FATT_ID IN (SELECT N_ID FROM (") + rows.sql + QStringLiteral("))"),
            values};
}

} // namespace ModStampaClienti
