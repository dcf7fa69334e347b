/*
 * Builds the query behind the payments report: documents joined to their instalments, with the
 * values bound to its question marks. Conditions collects the filters and their values side by
 * side, addState adds the one for the payment state, and CreaStringaSelezionePag puts the
 * statement together. The values must follow the order of the question marks in the finished text,
 * where those of the select list and the join come before those of the WHERE clause.
 */
#include "reports/paymentselection.h"

#include "core/periods.h"
#include "core/refundjoin.h"

#include <QStringList>

namespace ModStampaPag {

namespace {

struct Conditions {
    QStringList parts;
    std::vector<vb::Variant> values;

    // The condition must hold as many question marks as there are bound values, in the same order;
    // one without any, such as "1=0", takes an empty list.
    void add(const QString& condition, std::initializer_list<vb::Variant> bound)
    {
        parts << condition;
        values.insert(values.end(), bound.begin(), bound.end());
    }

    // One continuous stretch of days on column; nothing for no period kind.
    void period(const QString& column, int kind, vb::Date from, vb::Date to)
    {
        // The end is exclusive and one day later, so that the whole last day counts, whatever time
        // a date carries.
        if (const auto range = core::periodRange(kind, from, to))
            add(column + QStringLiteral(">=? AND ") + column + QStringLiteral("<?"),
                {vb::Variant(range->first), vb::Variant(core::dayAfter(*range))});
    }
};

const QString Acconto = QStringLiteral("Acconto");
const QString Rata = QStringLiteral("Rata");
const QString Saldo = QStringLiteral("Saldo");

// States 1, 2, 4 and 7 test the document's own STATO_PAG and state 5 the single instalment. States
// 3 and 6 ask whether a suitable paid instalment exists, and then keep the document's other
// instalments in the result as well. Any other number adds no filter.
void addState(Conditions& w, int state, const QString& movement)
{
    // The documents with a paid instalment of the regular kinds (or, for 3,
    // of any other kind), among the instalments of their own movement.
    const QString paidOfKinds = QStringLiteral(
        "F.FATT_ID IN (SELECT Q.FATT_ID FROM PAGAMENTI Q WHERE Q.MOV_CASSA=? AND Q.PAGATO<>0 AND %1"
        "(Q.TIPO_DESCR=? OR Q.TIPO_DESCR=? OR Q.TIPO_DESCR=?))");
    switch (state) {
    case 1:
        w.add(QStringLiteral("F.STATO_PAG=?"), {QStringLiteral("P")});
        break;
    case 2:
        w.add(QStringLiteral("F.STATO_PAG=?"), {QStringLiteral("N")});
        break;
    case 3:
        w.add(paidOfKinds.arg(QStringLiteral("NOT ")), {movement, Acconto, Rata, Saldo});
        break;
    case 4:
        w.add(QStringLiteral("F.STATO_PAG=?"), {QStringLiteral("S")});
        break;
    case 5:
        // A document without instalments has Null here, which does not equal 0, so it drops out;
        // the other filters on P columns have the same effect.
        w.add(QStringLiteral("P.PAGATO=0"), {});
        break;
    case 6:
        w.add(paidOfKinds.arg(QString()), {movement, Acconto, Rata, Saldo});
        break;
    case 7:
        w.add(QStringLiteral("NOT F.STATO_PAG=?"), {QStringLiteral("S")});
        break;
    default:
        break;
    }
}

} // namespace

bool numberDecides(const TypeStampaPag& opts)
{
    return !opts.Fatt_Num.isEmpty();
}

reports::BoundQuery CreaStringaSelezionePag(const TypeStampaPag& opts)
{
    const bool outgoing = opts.Mov == 0;
    // An outgoing document is matched with instalments whose MOV_CASSA is "E", an incoming one
    // with "U".
    const QString movement = outgoing ? QStringLiteral("E") : QStringLiteral("U");
    Conditions w;
    // With no type ticked nothing is chosen.
    if (opts.Fattura && opts.Ricevuta)
        w.add(QStringLiteral("(F.TIPO=? OR F.TIPO=?)"), {QStringLiteral("F"), QStringLiteral("R")});
    else if (opts.Fattura || opts.Ricevuta)
        w.add(QStringLiteral("F.TIPO=?"), {opts.Fattura ? QStringLiteral("F") : QStringLiteral("R")});
    else
        w.add(QStringLiteral("1=0"), {});
    if (opts.Conto_ID != kTutti && !opts.Conto_ID.isEmpty())
        w.add(QStringLiteral("F.CONTO_ID=?"), {opts.Conto_ID});
    if (numberDecides(opts)) {
        // A number takes only the document period besides; it is compared
        // as text, as typed ("07" finds no document 7).
        w.add(QStringLiteral("cStr(F.FATT_NUM)=?"), {opts.Fatt_Num});
        w.period(QStringLiteral("F.DATA_FATT"), opts.SetData, opts.Dal, opts.Al);
    } else {
        if (!opts.Alias.isEmpty()) {
            // Ana_ID only narrows further when an Alias is given; alone it has no effect.
            if (opts.Ana_ID > 0)
                w.add(QStringLiteral("F.ANA_ID=?"), {opts.Ana_ID});
            w.add(QStringLiteral("F.ALIAS=?"), {opts.Alias});
        }
        w.period(QStringLiteral("F.DATA_FATT"), opts.SetData, opts.Dal, opts.Al);
        if (opts.DataScad)
            w.period(QStringLiteral("P.DATA_SCAD"), opts.SetDataScad, opts.ScadDal, opts.ScadAl);
        if (opts.TipoScad != kTutti && !opts.TipoScad.isEmpty())
            w.add(QStringLiteral("P.TIPO_DESCR=?"), {opts.TipoScad});
        if (opts.DataPag)
            w.period(QStringLiteral("P.DATA_PAG"), opts.SetDataPag, opts.PagDal, opts.PagAl);
        if (!opts.MezPag.isEmpty())
            w.add(QStringLiteral("P.MEZ_PAG=?"), {opts.MezPag});
        if (opts.StatoPag > 0)
            addState(w, opts.StatoPag, movement);
    }

    // The first value fills the MOVIMENTO column of the select list, the second the MOV_CASSA test
    // inside the join.
    std::vector<vb::Variant> values{movement, movement};
    // The movement is tested inside the joined subquery and not in the WHERE clause, so that a
    // document with no instalment of that movement still yields one row, with Null in the P
    // columns.
    QString sql = QStringLiteral(
        "SELECT P.PAG_ID, P.FATT_ID, P.MOV_CASSA, P.DATA_SCAD, P.IMPORTO_SCAD, P.TIPO_DESCR, P.PAGATO, P.DATA_PAG,"
        " P.MEZ_PAG, P.CONTO_BANCARIO, P.NOTE, P.BLOCCATO, P.NC_ID,"
        " F.TIPO, F.FATT_NUM, F.CONTO_ID, F.DATA_FATT, F.TOT_FATT, ? AS MOVIMENTO, F.FATT_ID AS IDDOC, F.STATO_PAG,"
        " F.ALIAS, %1 AS ELIMINATO, F.NOME, F.COGNOME, F.RAGIONE_SOCIALE FROM %2 F LEFT JOIN"
        " (SELECT * FROM PAGAMENTI WHERE MOV_CASSA=?) P ON F.FATT_ID=P.FATT_ID")
                      .arg(outgoing ? QStringLiteral("F.ELIMINATO") : QStringLiteral("0"),
                           outgoing ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA"));
    // A refund is printed while its credit note is live; its document is
    // printed either way.
    if (outgoing)
        sql += QStringLiteral(" AND ") + core::liveRefundsOnly(QStringLiteral("P"));
    // Until this point the text is still the ON clause, so the refund condition added above limits
    // which instalments are joined and removes no document.
    sql += QStringLiteral(" WHERE ");
    if (outgoing)
        sql += QStringLiteral("F.ELIMINATO=0 AND ");
    // The choice of document type adds a part in each of its branches, so the list is never empty
    // and no AND is left hanging.
    sql += w.parts.join(QStringLiteral(" AND "));
    values.insert(values.end(), w.values.begin(), w.values.end());
    // FATT_ID stands before the instalment columns, which keeps the rows of one document together;
    // the report relies on this to group them and to count each document total once.
    sql += QStringLiteral(" ORDER BY F.CONTO_ID, F.TIPO, F.DATA_FATT, F.FATT_NUM, F.FATT_ID, P.DATA_SCAD, P.PAG_ID");
    return {sql, values};
}

} // namespace ModStampaPag
