/*
 * Turns the print options into SQL text plus the values for its ? marks. Each selection gathers
 * its conditions in a Condition, which joins them with AND behind a fixed SELECT. The marks are
 * matched to the values by position alone, so a helper that adds a ? must add its value in the
 * same turn. Column names get a prefix from the caller because the same conditions are applied to
 * a table named A and to the card's derived table. The payment terms are read before any condition
 * is built, and a refused code yields no query.
 */
#include "reports/registryselection.h"

#include "core/numberboxes.h"

#include <cstdint>
#include <limits>

#include <QStringList>

namespace ModStampaAnag {

namespace {

// The values follow the order of the ? marks across parts, not of the parts themselves: a part
// without a mark, such as the categories, adds no value.
struct Condition {
    QStringList parts;
    std::vector<vb::Variant> values;

    // With no parts the result is empty, so the query runs without a WHERE and takes every row.
    QString where() const { return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND ")); }
};

// Any ticked category qualifies a party.
void addCategories(Condition& condition, const TypeStampaAnag& opts, const QString& prefix)
{
    // Cliente and Vettore ticked with prefix "A." give (A.ISCLIENTE<>0 OR A.ISVETTORE<>0). The
    // parentheses are needed because AND binds tighter than OR in the joined WHERE.
    QStringList any;
    const std::pair<bool, const char*> flags[] = {{opts.Cliente, "ISCLIENTE"},
                                                  {opts.Fornitore, "ISFORNITORE"},
                                                  {opts.Vettore, "ISVETTORE"},
                                                  {opts.Personale, "ISPERSONALE"},
                                                  {opts.Altro, "ISALTRO"}};
    for (const auto& [ticked, column] : flags)
        if (ticked)
            any << prefix + QLatin1String(column) + QStringLiteral("<>0");
    if (!any.isEmpty())
        condition.parts << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void addParty(Condition& condition, const TypeStampaAnag& opts, const QString& idColumn, const QString& aliasColumn)
{
    // An id without a code adds nothing: the code decides whether the selection narrows at all.
    if (!narrowsToParty(opts))
        return;
    // An id of 0 or less means none was picked, and the code alone selects. With an id, both must
    // match the same party.
    if (opts.Ana_ID > 0) {
        condition.parts << idColumn + QStringLiteral("=?");
        condition.values.emplace_back(opts.Ana_ID);
    }
    condition.parts << aliasColumn + QStringLiteral("=?");
    condition.values.emplace_back(opts.Alias);
}

// The columns every part of the card's union gives besides the party's own:
// an address, a contact, a product, each with what names it.
QString cardColumns(bool address, bool contact, bool product)
{
    // UNION pairs columns by position, so each call must give the same 16 columns after A.*, in
    // the same order. What a branch lacks is filled with NULL, or with 0 for the ids the card is
    // sorted by.
    QString columns = QStringLiteral("A.*");
    // The payment terms are described on the party's own row only. The subquery with TOP 1 gives
    // one value without adding a join that could multiply rows.
    columns += address || contact || product
                   ? QStringLiteral(", NULL AS MODPAG_DESCRIZIONE")
                   : QStringLiteral(", (SELECT TOP 1 DESCRIZIONE FROM MOD_PAGAMENTO M WHERE M.MODPAG_ID=A.MODPAG_ID)"
                                    " AS MODPAG_DESCRIZIONE");
    // The kind comes from a TOP 1 subquery, so an address with several kinds still makes one row.
    columns += address ? QStringLiteral(", R.REC_ID AS R_REC_ID, R.UFFICIO AS R_UFFICIO, R.INDIRIZZO AS R_INDIRIZZO,"
                                        " R.NCIVICO AS R_NCIVICO, R.CITTA AS R_CITTA, R.PROVINCIA AS R_PROVINCIA,"
                                        " R.REGIONE AS R_REGIONE, R.PAESE AS R_PAESE,"
                                        " (SELECT TOP 1 T.DESCRIZIONE FROM R_REC_TIPO RT INNER JOIN TIPO T"
                                        " ON RT.TIPO_ID=T.TIPO_ID WHERE RT.REC_ID=R.REC_ID) AS R_TIPO")
                       : QStringLiteral(", 0 AS R_REC_ID, NULL AS R_UFFICIO, NULL AS R_INDIRIZZO, NULL AS R_NCIVICO,"
                                        " NULL AS R_CITTA, NULL AS R_PROVINCIA, NULL AS R_REGIONE, NULL AS R_PAESE,"
                                        " NULL AS R_TIPO");
    // CT is the kind table joined by contactKind in cardUnion: a branch that asks for the contact
    // columns must append that join.
    columns += contact ? QStringLiteral(", C.RUBR_ID AS C_RUBR_ID, C.NUMERO AS C_NUMERO, C.DESCRIZIONE AS C_DESCRIZIONE,"
                                        " CT.DESCRIZIONE AS C_TIPO")
                       : QStringLiteral(", 0 AS C_RUBR_ID, NULL AS C_NUMERO, NULL AS C_DESCRIZIONE, NULL AS C_TIPO");
    columns += product ? QStringLiteral(", P.PROD_ID AS P_PROD_ID, PR.DESCRIZIONE AS P_DESCRIZIONE")
                       : QStringLiteral(", 0 AS P_PROD_ID, NULL AS P_DESCRIZIONE");
    return columns;
}

QString cardUnion()
{
    // A LEFT JOIN, so that a contact whose kind is not found stays in the card with a NULL kind.
    const QString contactKind = QStringLiteral(" LEFT JOIN TIPO CT ON CT.TIPO_ID=C.TIPO_ID");
    // The first branch gives each party a row even when it has no address, contact or product,
    // since the others use inner joins. Contacts with a REC_ID come through their address; the
    // branch for own contacts takes only those where it is 0 or NULL, so the two do not overlap.
    return QStringLiteral("SELECT ") + cardColumns(false, false, false) + QStringLiteral(" FROM ANAGRAFICA A")
           + QStringLiteral(" UNION SELECT ") + cardColumns(true, false, false)
           + QStringLiteral(" FROM ANAGRAFICA A INNER JOIN RECAPITI R ON R.ANA_ID=A.ANA_ID")
           + QStringLiteral(" UNION SELECT ") + cardColumns(true, true, false)
           + QStringLiteral(" FROM ANAGRAFICA A INNER JOIN RECAPITI R ON R.ANA_ID=A.ANA_ID"
                            " INNER JOIN RUBRICA C ON C.REC_ID=R.REC_ID")
           + contactKind + QStringLiteral(" UNION SELECT ") + cardColumns(false, true, false)
           + QStringLiteral(" FROM ANAGRAFICA A INNER JOIN RUBRICA C ON C.ANA_ID=A.ANA_ID"
                            " AND (C.REC_ID=0 OR C.REC_ID IS NULL)")
           + contactKind + QStringLiteral(" UNION SELECT ") + cardColumns(false, false, true)
           + QStringLiteral(" FROM ANAGRAFICA A INNER JOIN PRODTOANAG P ON P.ANA_ID=A.ANA_ID"
                            " LEFT JOIN PRODOTTI PR ON PR.PROD_ID=P.PROD_ID");
}

} // namespace

bool narrowsToParty(const TypeStampaAnag& opts)
{
    return !opts.Alias.isEmpty();
}

core::NumberRule paymentTermsRule()
{
    return core::paymentTermRule().sayingForAnyNumber(QStringLiteral("La modalità di pagamento scelta non è valida."));
}

PaymentTermsChoice paymentTermsOf(const QString& text)
{
    // The code as every code box reads it ("1.000" is 1000); an id is a Long
    // of the table from 1 up: anything else names no payment terms.
    const core::NumberReading code = core::readNumber(paymentTermsRule(), text);
    // An empty box is a valid choice: the default result is valid with no id, and no payment-terms
    // condition is added.
    if (code.blank)
        return {};
    // Text that gives no number and numbers below 1, such as 0, are refused here rather than
    // treated as no choice, which would widen the selection to all payment terms.
    if (!code.value || *code.value < 1)
        return {false, std::nullopt};
    return {true, long(*code.value)};
}

std::optional<reports::BoundQuery> CreaStringaSelezioneAnag(const TypeStampaAnag& opts)
{
    if (opts.Modalita != 3 && opts.Modalita != 4)
        return std::nullopt;
    const PaymentTermsChoice terms = paymentTermsOf(opts.ModPag_ID);
    if (!terms.valid)
        return std::nullopt;
    // The list names the party table A; the card's rows are a derived table
    // whose party columns keep their names.
    const bool list = opts.Modalita == 4;
    // The table name A exists only inside the card's union, so the outer WHERE of the card must
    // use bare column names.
    const QString prefix = list ? QStringLiteral("A.") : QString();
    Condition condition;
    // For the list, Cliente ticked, id 7, code "X1" and terms 3 give (A.ISCLIENTE<>0) AND
    // A.ANA_ID=? AND A.ALIAS=? AND A.MODPAG_ID=?, with the values 7, X1, 3 in that order.
    addCategories(condition, opts, prefix);
    addParty(condition, opts, prefix + QStringLiteral("ANA_ID"), prefix + QStringLiteral("ALIAS"));
    if (terms.id) {
        condition.parts << prefix + QStringLiteral("MODPAG_ID=?");
        condition.values.emplace_back(*terms.id);
    }
    if (list)
        return reports::BoundQuery{QStringLiteral("SELECT * FROM ANAGRAFICA A") + condition.where()
                                       + QStringLiteral(" ORDER BY A.ALIAS, A.ANA_ID"),
                                   condition.values};
    // ANA_ID keeps parties with the same code apart. With ids above 0, the zeros put the party's
    // own row (0,0,0) first, then products (0,0,p), own contacts (0,c,0), and each address (r,0,0)
    // followed by its contacts (r,c,0).
    return reports::BoundQuery{QStringLiteral("SELECT * FROM (") + cardUnion() + QStringLiteral(")")
                                   + condition.where()
                                   + QStringLiteral(" ORDER BY ALIAS, ANA_ID, R_REC_ID, C_RUBR_ID, P_PROD_ID"),
                               condition.values};
}

reports::BoundQuery CreaStringaSelezioneRubr(const TypeStampaAnag& opts)
{
    Condition condition;
    // The party comes before the categories here, which does not disturb the values because the
    // category part holds no ?.
    addParty(condition, opts, QStringLiteral("C.ANA_ID"), QStringLiteral("A.ALIAS"));
    addCategories(condition, opts, QStringLiteral("A."));
    // The kind is matched by its description, not by an id; kTutti or an empty text leaves all
    // kinds in.
    if (opts.Tipo != kTutti && !opts.Tipo.isEmpty()) {
        condition.parts << QStringLiteral("T.DESCRIZIONE=?");
        condition.values.emplace_back(opts.Tipo);
    }
    // The inner join on TIPO leaves out contacts without a known kind, even when no kind was
    // chosen. The payment terms option plays no part in this selection.
    return {QStringLiteral("SELECT A.ALIAS, C.DESCRIZIONE AS C_DESCRIZIONE, C.NUMERO, T.DESCRIZIONE AS T_DESCRIZIONE"
                           " FROM ANAGRAFICA A INNER JOIN RUBRICA C ON A.ANA_ID=C.ANA_ID"
                           " INNER JOIN TIPO T ON C.TIPO_ID=T.TIPO_ID")
                + condition.where() + QStringLiteral(" ORDER BY A.ALIAS, C.RUBR_ID"),
            condition.values};
}

} // namespace ModStampaAnag
