/*
 * Turns one filter record into two parallel results: the bound SELECT behind the payments list and
 * the Italian text that describes the same choices. A collector gathers condition text and values
 * together, so placeholders and values stay in the same order, and the query builder sets them
 * between its own fixed join and closing condition. The description walks the same branches in the
 * same order as the conditions, including the early stop for a document sought by number, so a
 * change on one side needs its match on the other. No state is kept between calls, and the query
 * is built here but not run.
 */
#include "payments/paymentfilter.h"

#include "core/periods.h"
#include "core/refundjoin.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

#include <optional>

namespace payments {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The match is exact, case included. A text that is none of the three gives no kind, and then
// neither a condition nor a description of the period is made.
std::optional<core::PeriodKind> kindOf(const QString& periodo)
{
    if (periodo == QLatin1String("Per Anno"))
        return core::PeriodKind::Year;
    if (periodo == QLatin1String("Per Mese"))
        return core::PeriodKind::Month;
    if (periodo == QLatin1String("Per Data"))
        return core::PeriodKind::Date;
    return std::nullopt;
}

// The conditions of one query, joined by AND, with their values.
class Condizioni {
public:
    // The values must come in the order of the placeholders in condition, because they are bound
    // by position.
    void add(const QString& condition, std::initializer_list<vb::Variant> values = {})
    {
        if (!text_.isEmpty())
            text_ += QStringLiteral(" AND ");
        text_ += condition;
        values_.insert(values_.end(), values);
    }
    // The period of a date row on column: one stretch of days.
    void period(const QString& column, const RigaDate& riga)
    {
        const std::optional<core::PeriodKind> kind = kindOf(riga.periodo);
        if (!kind)
            return;
        const std::optional<core::DateRange> range = core::periodRange(int(*kind), riga.dal, riga.al);
        if (!range)
            return;
        // The end is exclusive at the following day, so a time stored on the last day still
        // counts: a range ending 31/03/2024 tests for less than 01/04/2024, and 31/03/2024 15:00
        // passes.
        add(QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column), {range->first, core::dayAfter(*range)});
    }
    const QString& text() const { return text_; }
    std::vector<vb::Variant>& values() { return values_; }

private:
    QString text_;
    std::vector<vb::Variant> values_;
};

// Spliced into the SQL as literal text rather than bound, so it must stay a valid parenthesised
// list.
const char* const ContaNelTotale = "('Acconto', 'Rata', 'Saldo')";

Condizioni condizioni(const FiltroPag& f)
{
    Condizioni c;
    // Index 2 needs no condition, since the closing condition of the query already limits the type
    // to F or R.
    if (f.tipoDocIdx != 2)
        c.add(QStringLiteral("F.TIPO=?"), {QString(f.tipoDocIdx == 0 ? QStringLiteral("F") : QStringLiteral("R"))});
    if (!f.tuttiConti && !f.conto.isEmpty())
        c.add(QStringLiteral("F.CONTO_ID=?"), {f.conto});
    // The number is compared as text, so "007" does not find document 7. An empty number adds no
    // condition, yet the later choices are still skipped.
    if (!f.tuttiNumeri) {
        // A document sought by its number: only its type, account, number
        // and date narrow the list.
        if (!f.numero.isEmpty())
            c.add(QStringLiteral("CSTR(F.FATT_NUM)=?"), {f.numero});
        if (!f.dataDoc.tutte)
            c.period(QStringLiteral("F.DATA_FATT"), f.dataDoc);
        return c;
    }
    if (!f.tuttiClienti) {
        // A known id narrows the code further, and both must then match. An empty code asks for
        // documents without a party, whether stored as null or as empty text.
        if (!f.alias.isEmpty()) {
            if (f.anaId > 0)
                c.add(QStringLiteral("F.ANA_ID=?"), {vb::Variant(f.anaId)});
            c.add(QStringLiteral("F.ALIAS=?"), {f.alias});
        } else {
            c.add(QStringLiteral("(F.ALIAS IS NULL OR F.ALIAS='')"));
        }
    }
    if (!f.dataDoc.tutte)
        c.period(QStringLiteral("F.DATA_FATT"), f.dataDoc);
    // P columns are null on the row of a document without instalments, so a range on the due or
    // payment date drops that row.
    if (!f.dataScad.tutte)
        c.period(QStringLiteral("P.DATA_SCAD"), f.dataScad);
    if (!f.dataPag.tutte)
        c.period(QStringLiteral("P.DATA_PAG"), f.dataPag);
    if (!f.tuttiMezzi) {
        // The id decides the branch, while the description is what gets compared. Without an id,
        // the null test also keeps the rows of documents that have no instalments.
        if (!f.mezPagId.isEmpty())
            c.add(QStringLiteral("P.MEZ_PAG=?"), {f.mezPag});
        else
            c.add(QStringLiteral("(P.MEZ_PAG IS NULL OR P.MEZ_PAG=?)"), {f.mezPag});
    }
    // Selects whole documents that have at least one paid instalment of the listed kinds or, with
    // NOT in %1, of another kind. A document with both matches states 3 and 6. The movement is
    // compared too, because the ids of the two document tables are told apart only by it.
    const QString sums = QStringLiteral("P.FATT_ID IN (SELECT Q.FATT_ID FROM PAGAMENTI Q WHERE Q.MOV_CASSA=P.MOV_CASSA "
                                        "AND %1(Q.TIPO_DESCR IN ")
                         + QLatin1String(ContaNelTotale) + QStringLiteral(") AND Q.PAGATO<>0)");
    // State 5 tests the instalment row itself, so paid instalments of the same document disappear;
    // the other states choose by document. State 0 adds nothing.
    switch (f.statoPagIdx) {
    case 1: c.add(QStringLiteral("F.STATO_PAG=?"), {QStringLiteral("P")}); break;
    case 2: c.add(QStringLiteral("F.STATO_PAG=?"), {QStringLiteral("N")}); break;
    case 3: c.add(sums.arg(QStringLiteral("NOT "))); break;
    case 4: c.add(QStringLiteral("F.STATO_PAG=?"), {QStringLiteral("S")}); break;
    case 5: c.add(QStringLiteral("P.PAGATO=0")); break;
    case 6: c.add(sums.arg(QString())); break;
    case 7: c.add(QStringLiteral("NOT F.STATO_PAG=?"), {QStringLiteral("S")}); break;
    default: break;
    }
    return c;
}

// The date part of a description: heading, "dal ", from, " al ", to.
QString periodo(const RigaDate& riga, bool numberBranch)
{
    const std::optional<core::PeriodKind> kind = kindOf(riga.periodo);
    if (!kind)
        return {};
    // For 5 March 2024 this writes "2024" by year, "3/2024" by month and "05/03/2024" by date.
    const auto write = [&](vb::Date d) {
        switch (*kind) {
        case core::PeriodKind::Year: return QString::number(vb::Year(d));
        case core::PeriodKind::Month: return QStringLiteral("%1/%2").arg(vb::Month(d)).arg(vb::Year(d));
        case core::PeriodKind::Date: return vb::Format(vb::Variant(d), QStringLiteral("dd/MM/yyyy"));
        }
        return QString();
    };
    // Indexed by the numeric value of the period kind, so the order must follow that enumeration.
    static const char* const headings[] = {"Anno ", "Periodo ", "Data "};
    QString heading = QLatin1String(headings[int(*kind)]);
    // In a search by number the heading is itself the line's label, as in "> Anno: dal 2023 al
    // 2024"; elsewhere the caller's label precedes it, as in "> Scadenza: Anno dal 2023 al 2024".
    if (numberBranch)
        heading = QStringLiteral("> ") + heading.trimmed() + QStringLiteral(": ");
    return heading + QStringLiteral("dal ") + write(riga.dal) + QStringLiteral(" al ") + write(riga.al);
}

} // namespace

QString FiltroPag::movimento() const
{
    return movimentoIdx == 1 ? QStringLiteral("U") : QStringLiteral("E");
}

core::BoundQuery queryPagamenti(const FiltroPag& filtro)
{
    Condizioni c = condizioni(filtro);
    const bool uscite = filtro.movimento() == QLatin1String("U");
    core::BoundQuery query;
    // Both document tables take the alias F, so the same conditions serve either. The movement is
    // tested in the join and not in WHERE, which would remove the documents without instalments.
    query.sql = QStringLiteral("SELECT P.PAG_ID, P.FATT_ID, P.MOV_CASSA, P.DATA_SCAD, P.IMPORTO_SCAD, P.TIPO_DESCR, "
                               "P.PAGATO, P.DATA_PAG, P.MEZ_PAG, P.CONTO_BANCARIO, P.NOTE, P.BLOCCATO, P.NC_ID, "
                               "F.TIPO, F.FATT_NUM, F.CONTO_ID, F.DATA_FATT, F.TOT_FATT, ? AS MOVIMENTO, "
                               "F.FATT_ID AS IDDOC, F.STATO_PAG, F.ALIAS, ")
                + (uscite ? QStringLiteral("0 AS ELIMINATO") : QStringLiteral("F.ELIMINATO"))
                + QStringLiteral(", F.NOME, F.COGNOME, F.RAGIONE_SOCIALE FROM ")
                + (uscite ? QStringLiteral("DOC_ENTRATA") : QStringLiteral("FATTURE"))
                + QStringLiteral(" F LEFT JOIN PAGAMENTI P ON P.FATT_ID=F.FATT_ID AND P.MOV_CASSA=?");
    // A refund whose credit note is in the recycle bin is hidden; its
    // document stays listed.
    if (!uscite)
        query.sql += QStringLiteral(" AND ") + core::liveRefundsOnly(QStringLiteral("P"));
    query.sql += QStringLiteral(" WHERE ");
    // The first value fills the MOVIMENTO column and the second the join; those of the conditions
    // must follow, as their placeholders come later in the text.
    query.values = {filtro.movimento(), filtro.movimento()};
    if (!uscite)
        query.sql += QStringLiteral("F.ELIMINATO=0 AND ");
    if (!c.text().isEmpty())
        query.sql += c.text() + QStringLiteral(" AND ");
    query.values.insert(query.values.end(), c.values().begin(), c.values().end());
    // Each earlier piece of the WHERE ends in AND, so this condition must come last. It also keeps
    // the clause valid when the filter adds nothing, and its brackets keep the OR from splitting
    // the chain.
    query.sql += QStringLiteral("(F.TIPO='F' OR F.TIPO='R')");
    return query;
}

QString statoPagamento(int index)
{
    // The positions are the state numbers that the conditions switch on, so both must be
    // renumbered together.
    static const char* const texts[] = {"",
                                        "Solo documenti con pagamenti parziali",
                                        "Solo documenti senza alcun versamento",
                                        "Solo documenti con versamenti diversi dalle rate",
                                        "Solo documenti saldati",
                                        "Solo scadenze da versare",
                                        "Solo documenti con versamenti uguali alle rate",
                                        "Solo documenti non saldati"};
    return index >= 0 && index < 8 ? QString::fromUtf8(texts[index]) : QString();
}

QString descrizioneFiltro(const FiltroPag& f)
{
    QString text = f.movimentoIdx == 1 ? QStringLiteral("USCITE") : QStringLiteral("ENTRATE");
    text += CrLf;
    text += f.tipoDocIdx == 2   ? QStringLiteral("> Fatture e Ricevute fiscali")
            : f.tipoDocIdx == 0 ? QStringLiteral("> Fatture")
                                : QStringLiteral("> Ricevute fiscali");
    if (!f.tuttiConti && !f.conto.isEmpty())
        text += CrLf + QStringLiteral("> Conto: ") + f.conto;
    // Stops where the conditions stop, so choices that the query ignores are not described.
    if (!f.tuttiNumeri) {
        if (!f.numero.isEmpty())
            text += CrLf + QStringLiteral("> Numero: ") + f.numero;
        if (!f.dataDoc.tutte)
            text += CrLf + periodo(f.dataDoc, true);
        return text;
    }
    if (!f.tuttiClienti)
        text += CrLf + QStringLiteral("> Cliente: ") + (f.alias.isEmpty() ? QStringLiteral("[Nessuno]") : f.alias);
    if (!f.dataDoc.tutte)
        text += CrLf + QStringLiteral("> Documento: ") + periodo(f.dataDoc, false);
    if (!f.dataScad.tutte)
        text += CrLf + QStringLiteral("> Scadenza: ") + periodo(f.dataScad, false);
    if (!f.dataPag.tutte)
        text += CrLf + QStringLiteral("> Pagamento: ") + periodo(f.dataPag, false);
    if (!f.tuttiMezzi)
        text += CrLf + QStringLiteral("> Mezzo di pagamento: ")
                + (f.mezPagId.isEmpty() ? QStringLiteral("[Nessuno]") : f.mezPagId + QStringLiteral(" - ") + f.mezPag);
    if (f.statoPagIdx != 0)
        text += CrLf + QStringLiteral("> Stato del pagamento: ") + statoPagamento(f.statoPagIdx);
    return text;
}

} // namespace payments
