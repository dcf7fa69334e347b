/*
 * Turns one set of filter criteria into a bound SELECT and into a text that names the criteria in
 * force. For each direction asked for, queryRegistro has condizioni collect the WHERE text
 * together with its values and appends both, so the ? marks and the values must stay in the same
 * order throughout. Conditions that incoming documents cannot meet become one that is false.
 * descrizioneFiltro reads the same criteria on its own, so a change in which criteria count has to
 * be made in both paths. Texts, SQL fragments and anomaly checks are tied together by list index
 * alone.
 */
#include "register/registerquery.h"

#include "core/decoders.h"
#include "core/periods.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

#include <vector>

namespace registro {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// The half of the SELECT a condition is written for: the instalments of an
// outgoing document carry MOV_CASSA "E", those of an incoming one "U", and
// the two tables number their FATT_ID apart.
struct Meta {
    QString tabella;
    QString movimento;
};

// movimento does two jobs: it is the value bound against MOV_CASSA, and comparing it tells the
// code which half is being built. The two must therefore stay different.
const Meta Uscita{QStringLiteral("FATTURE"), QStringLiteral("E")};
const Meta Entrata{QStringLiteral("DOC_ENTRATA"), QStringLiteral("U")};

// Conditions joined by AND, with the values of their ? in order.
class Condizioni {
public:
    // The text is joined as it stands, so a condition with an OR at its top level has to bring its
    // own parentheses, or the neighbouring AND would bind tighter. It must hold one ? for each
    // value, in the same order.
    void add(const QString& text, std::initializer_list<vb::Variant> values = {})
    {
        if (!text_.isEmpty())
            text_ += QStringLiteral(" AND ");
        text_ += text;
        values_.insert(values_.end(), values.begin(), values.end());
    }
    bool empty() const { return text_.isEmpty(); }
    const QString& text() const { return text_; }
    const std::vector<vb::Variant>& values() const { return values_; }

private:
    QString text_;
    std::vector<vb::Variant> values_;
};

// A pair of date pickers: both set select the days between them, one alone
// that day, whichever of the two holds it.
std::optional<core::DateRange> giorni(const std::optional<vb::Date>& dal, const std::optional<vb::Date>& al)
{
    // With neither date set there is no range, and the callers then add no condition.
    if (!dal && !al)
        return std::nullopt;
    // A missing end borrows the other one: with only al = 31/12/2011, first and last are both
    // 31/12/2011.
    const vb::Date first = dal ? *dal : *al;
    const vb::Date last = al ? *al : *dal;
    return core::periodRange(int(core::PeriodKind::Date), first, last);
}

void periodo(Condizioni& c, const QString& colonna, const std::optional<vb::Date>& dal,
             const std::optional<vb::Date>& al)
{
    // The upper bound is the day after the range and is itself excluded, so a stored date with a
    // time of day on the last day still matches. For 01/01/2011 to 31/12/2011 the test is >=
    // 01/01/2011 and < 01/01/2012.
    if (const auto range = giorni(dal, al))
        c.add(colonna + QStringLiteral(" >= ? AND ") + colonna + QStringLiteral(" < ?"),
              {vb::Variant(range->first), vb::Variant(core::dayAfter(*range))});
}

void parte(Condizioni& c, const QString& idColonna, long id, const QString& aliasColonna, const QString& alias)
{
    // The alias decides: when it is empty, even a known id adds no condition.
    if (alias.isEmpty())
        return;
    // With a known id, both id and alias must agree with the document; with id 0 the alias alone
    // is compared.
    if (id > 0)
        c.add(idColonna + QStringLiteral("=? AND ") + aliasColonna + QStringLiteral("=?"),
              {vb::Variant(id), vb::Variant(alias)});
    else
        c.add(aliasColonna + QStringLiteral("=?"), {vb::Variant(alias)});
}

// A criterion that incoming documents cannot meet (they have no transport
// columns, no letterhead and no links): that half lists nothing.
void nessunoInEntrata(Condizioni& c, const Meta& meta, bool criterio)
{
    // Since conditions are joined by AND, 1=0 empties the half whatever else it holds, while the
    // half itself stays in the query. For outgoing documents the call does nothing.
    if (criterio && meta.movimento == Entrata.movimento)
        c.add(QStringLiteral("1=0"));
}

// Adds the condition of one ticked anomaly. Several ticked items are joined by AND, so a document
// must show all of them at once: items 2 and 5 together list documents with no positive total that
// also have no ANA_ID. One ticked item that does not apply to incoming documents empties their
// half, even if another ticked item does apply.
void anomalia(Condizioni& c, int item, const Meta& meta)
{
    if (!anomaliaInEntrata(item) && meta.movimento == Entrata.movimento) {
        nessunoInEntrata(c, meta, true);
        return;
    }
    switch (item) {
    case 0:   // the credit-note side of each live link whose credit note is dated before the other document
        // The IIF picks the id of whichever side is the credit note. With an F dated 10/05 on side
        // 1 and an N dated 02/05 on side 2, the second date test holds and DOC_ID2 is returned.
        c.add(QStringLiteral("FATT_ID IN (SELECT IIF(DOC_TIPO1='N', DOC_ID1, DOC_ID2) FROM DOCTODOC WHERE"
                             " ((DOC_DATA1<DOC_DATA2 AND DOC_TIPO1='N') OR (DOC_DATA2<DOC_DATA1 AND DOC_TIPO2='N'))"
                             " AND (NOT DOC_ELIM1 OR NOT DOC_ELIM2))"));
        break;
    case 1:
        // TIPO='N' stands outside the NOT: it limits the result to credit notes, while the NOT
        // removes those found as the N side of a link, in either position.
        c.add(QStringLiteral("NOT (FATT_ID IN (SELECT DOC_ID1 FROM DOCTODOC WHERE DOC_TIPO1='N')"
                             " OR FATT_ID IN (SELECT DOC_ID2 FROM DOCTODOC WHERE DOC_TIPO2='N')) AND TIPO='N'"));
        break;
    case 2:
        // Covers zero and negative totals. A Null total makes the comparison Null, so that
        // document is not listed.
        c.add(QStringLiteral("NOT TOT_FATT>0"));
        break;
    case 3:
        // The join sets each instalment beside its document to compare the two dates. MOV_CASSA
        // has to be fixed because an outgoing and an incoming document may both have FATT_ID 12,
        // and the instalments of one would be tested against the other.
        c.add(QStringLiteral("FATT_ID IN (SELECT D.FATT_ID FROM PAGAMENTI P INNER JOIN ") + meta.tabella
                  + QStringLiteral(" D ON P.FATT_ID=D.FATT_ID WHERE P.MOV_CASSA=? AND P.DATA_SCAD<D.DATA_FATT)"),
              {vb::Variant(meta.movimento)});
        break;
    case 4:
        // All four fields must be blank. Each is tested for Null as well, because a comparison of
        // Null with '' is not true.
        c.add(QStringLiteral("(SOCIETA='' OR SOCIETA IS NULL) AND (PIE_DI_PAGINA1='' OR PIE_DI_PAGINA1 IS NULL)"
                             " AND (PIE_DI_PAGINA2='' OR PIE_DI_PAGINA2 IS NULL)"
                             " AND (PIE_DI_PAGINA3='' OR PIE_DI_PAGINA3 IS NULL)"));
        break;
    case 5:
        c.add(QStringLiteral("ANA_ID IS NULL"));
        break;
    case 6:
        // The document may be at either end of the link, hence the two subqueries: a link between
        // a document of 2010 and one of 2011 lists both.
        c.add(QStringLiteral("(FATT_ID IN (SELECT DOC_ID1 FROM DOCTODOC WHERE NOT YEAR(DOC_DATA1)=YEAR(DOC_DATA2))"
                             " OR FATT_ID IN (SELECT DOC_ID2 FROM DOCTODOC WHERE NOT YEAR(DOC_DATA2)=YEAR(DOC_DATA1)))"));
        break;
    default:
        break;
    }
}

// Indexed by statoDoc in the order of statiDocumento(); entry 0 means no restriction and is never
// read. Entries 1 to 4 split the documents by the two flags without overlap, and 5 takes what 2, 3
// and 4 take together.
const char* const CondizioniStato[] = {
    nullptr,
    "(NOT sospesa AND NOT bloccata)",
    "(sospesa AND NOT bloccata)",
    "(NOT sospesa AND bloccata)",
    "(sospesa AND bloccata)",
    "(sospesa OR bloccata)",
};

// The stored letter for each index of statiPagamento(): 1 (Saldati) is S, 2 (Con pagamento
// parziale) is P, 3 (Senza pagamenti) is N. Entry 0 gives no condition.
const char* const LettereStatoPag[] = {nullptr, "S", "P", "N"};

// The conditions of one half, in the fixed order of the filter.
Condizioni condizioni(const CriteriDocumenti& k, const Meta& meta)
{
    Condizioni c;
    if (!k.tipo.isEmpty())
        c.add(QStringLiteral("tipo=?"), {vb::Variant(k.tipo)});
    if (!k.conto.isEmpty())
        c.add(QStringLiteral("conto_id=?"), {vb::Variant(k.conto)});
    // descrizioneFiltro derives the same flag and skips the same criteria with it; the two must
    // change together.
    const bool numero = !k.numero.isEmpty();
    if (numero)
        // The number's text against the text typed, blanks included: "1.000"
        // or "01" finds no document 1000 or 1 (an incoming document's number
        // may hold letters).
        c.add(QStringLiteral("cStr(fatt_num)=?"), {vb::Variant(k.numero)});
    else
        parte(c, QStringLiteral("ANA_ID"), k.anaId, QStringLiteral("ALIAS"), k.alias);
    periodo(c, QStringLiteral("data_fatt"), k.dataDal, k.dataAl);
    if (!numero) {
        // An index outside the array is ignored instead of being read past its end.
        if (k.statoDoc > 0 && k.statoDoc < int(std::size(CondizioniStato)))
            c.add(QLatin1String(CondizioniStato[k.statoDoc]));
        // One instalment paid within the days is enough, and the IN keeps the document to one row
        // however many match. The values follow the ? marks: movement, first day, excluded end.
        if (const auto range = giorni(k.pagamentoDal, k.pagamentoAl))
            c.add(QStringLiteral("FATT_ID IN (SELECT P.FATT_ID FROM PAGAMENTI P WHERE P.MOV_CASSA=?"
                                 " AND P.data_pag >= ? AND P.data_pag < ?)"),
                  {vb::Variant(meta.movimento), vb::Variant(range->first), vb::Variant(core::dayAfter(*range))});
        if (k.modPagId > 0)
            c.add(QStringLiteral("MODPAG_ID=?"), {vb::Variant(k.modPagId)});
        if (k.statoPag > 0 && k.statoPag < int(std::size(LettereStatoPag)))
            c.add(QStringLiteral("STATO_PAG=?"), {vb::Variant(QLatin1String(LettereStatoPag[k.statoPag]))});
        // The incoming half must not name the transport columns, so any of these criteria becomes
        // the false condition instead. Carrier and recipient count only through their alias, just
        // as parte ignores an id without one.
        if (meta.movimento == Entrata.movimento) {
            nessunoInEntrata(c, meta,
                             k.trasportoDal || k.trasportoAl || k.ritiroDal || k.ritiroAl || !k.vAlias.isEmpty()
                                 || !k.dAlias.isEmpty());
        } else {
            periodo(c, QStringLiteral("D_Data_trasporto"), k.trasportoDal, k.trasportoAl);
            periodo(c, QStringLiteral("D_Data_Ritiro"), k.ritiroDal, k.ritiroAl);
            parte(c, QStringLiteral("V_ANA_ID"), k.vAnaId, QStringLiteral("V_ALIAS"), k.vAlias);
            parte(c, QStringLiteral("D_ANA_ID"), k.dAnaId, QStringLiteral("D_ALIAS"), k.dAlias);
        }
    }
    if (k.cercaAnomalie)
        for (int item = 0; item < NumeroAnomalie; ++item)
            if (k.anomalie[std::size_t(item)])
                anomalia(c, item, meta);
    return c;
}

// Both halves share these two pieces so that their columns line up by position, as UNION needs.
// Colonne ends in a comma so that the 'Uscita' or 'Entrata' literal can follow, and Coda begins by
// naming that literal MOV.
const QString Colonne = QStringLiteral(" CONTO_ID, TIPO, FATT_NUM, DATA_FATT, TOT_FATT, ALIAS, ");
const QString Coda = QStringLiteral(" AS MOV, STATO_PAG, NOME, COGNOME, RAGIONE_SOCIALE");

QString testoData(vb::Date date)
{
    return vb::Format(vb::Variant(date), QStringLiteral("dd/MM/yyyy"));
}

// "> Data: dal 01/01/2011 al 31/12/2011", or the one date alone.
void rigaPeriodo(QStringList& righe, const QString& etichetta, const std::optional<vb::Date>& dal,
                 const std::optional<vb::Date>& al)
{
    if (dal && al)
        righe << etichetta + QStringLiteral("dal ") + testoData(*dal) + QStringLiteral(" al ") + testoData(*al);
    else if (dal || al)
        righe << etichetta + testoData(dal ? *dal : *al);
}

} // namespace

const std::array<QString, NumeroAnomalie>& testiAnomalie()
{
    // The position is the item number used by the switch in anomalia, by anomaliaInEntrata and by
    // CriteriDocumenti::anomalie. Moving a text alone would show one check and run another.
    static const std::array<QString, NumeroAnomalie> testi{
        QStringLiteral("Note di credito con data precedente alla fattura collegata"),
        QStringLiteral("Note di credito senza fattura collegata"),
        QStringLiteral("Documenti con totali uguali o minori a zero"),
        QStringLiteral("Documenti con pagamenti con data scadenza precedente"),
        QStringLiteral("Documenti non intestati"),
        QStringLiteral("Documenti senza intestatario"),
        QStringLiteral("Documenti collegati ad altri documenti di anni diversi"),
    };
    return testi;
}

bool anomaliaInEntrata(int item)
{
    // An item admitted here runs its condition against DOC_ENTRATA too; item 3 can do so because
    // it takes table and movement from Meta.
    return item == 2 || item == 3 || item == 5;
}

const QStringList& statiDocumento()
{
    static const QStringList stati{QStringLiteral("**Tutti**"),          QStringLiteral("Esclusi sospesi e bloccati"),
                                   QStringLiteral("Solo sospesi"),       QStringLiteral("Solo bloccati"),
                                   QStringLiteral("Sospesi e bloccati"), QStringLiteral("Sospesi o bloccati")};
    return stati;
}

const QStringList& statiPagamento()
{
    static const QStringList stati{QStringLiteral("**Tutti**"), QStringLiteral("Saldati"),
                                   QStringLiteral("Con pagamento parziale"), QStringLiteral("Senza pagamenti")};
    return stati;
}

core::BoundQuery queryRegistro(const CriteriDocumenti& criteri)
{
    core::BoundQuery query;
    // Appends the text of one half and its values in one call, so the outgoing values come before
    // the incoming ones, as their ? marks do.
    const auto mezzo = [&](const Meta& meta, const QString& testa) {
        const Condizioni c = condizioni(criteri, meta);
        query.sql += testa + QStringLiteral(" FROM ") + meta.tabella + QStringLiteral(" F");
        const bool uscita = meta.movimento == Uscita.movimento;
        // The trash test is added only for FATTURE. It can follow the conditions directly because
        // each OR in them is enclosed in parentheses.
        if (!c.empty())
            query.sql += QStringLiteral(" WHERE ") + c.text() + (uscita ? QStringLiteral(" AND NOT ELIMINATO") : QString());
        else if (uscita)
            query.sql += QStringLiteral(" WHERE NOT ELIMINATO");
        query.values.insert(query.values.end(), c.values().begin(), c.values().end());
    };
    // The window keeps one direction ticked; without either the outgoing
    // documents are listed.
    const bool uscita = criteri.uscita || !criteri.entrata;
    if (uscita)
        mezzo(Uscita, QStringLiteral("SELECT FATT_ID, ANNO, ELIMINATO, SOSPESA, BLOCCATA,") + Colonne
                         + QStringLiteral("'Uscita'") + Coda);
    // FALSE AS ELIMINATO fills the third column, so both halves have the same 16. UNION is written
    // only when an outgoing half precedes it.
    if (criteri.entrata)
        mezzo(Entrata, (uscita ? QStringLiteral(" UNION SELECT") : QStringLiteral(" SELECT"))
                          + QStringLiteral(" FATT_ID, ANNO, FALSE AS ELIMINATO, SOSPESA, BLOCCATA,") + Colonne
                          + QStringLiteral("'Entrata'") + Coda);
    // A single ORDER BY after the last half sorts the whole union, with both directions mixed.
    query.sql += QStringLiteral(" ORDER BY CONTO_ID, TIPO, FATT_NUM, DATA_FATT");
    return query;
}

QString descrizioneFiltro(const CriteriDocumenti& k)
{
    QStringList righe;
    if (k.entrata || k.uscita) {
        QStringList versi;
        if (k.entrata)
            versi << QStringLiteral("Entrata");
        if (k.uscita)
            versi << QStringLiteral("Uscita");
        righe << QStringLiteral("> Movimento: ") + versi.join(QStringLiteral(" e "));
    }
    if (!k.tipo.isEmpty())
        righe << QStringLiteral("> Tipo: ") + ModDocumenti::DecodeTipoDoc(k.tipo);
    if (!k.conto.isEmpty())
        righe << QStringLiteral("> Conto: ") + k.conto;
    const bool numero = !k.numero.isEmpty();
    if (numero)
        righe << QStringLiteral("> Numero: ") + k.numero;
    else if (!k.alias.isEmpty())
        righe << QStringLiteral("> Intestatario: ") + k.alias;
    rigaPeriodo(righe, QStringLiteral("> Data: "), k.dataDal, k.dataAl);
    if (!numero) {
        // Index 0, "**Tutti**", restricts nothing and gets no line.
        if (k.statoDoc > 0 && k.statoDoc < statiDocumento().size())
            righe << QStringLiteral("> Stato: ") + statiDocumento().at(k.statoDoc);
        rigaPeriodo(righe, QStringLiteral("> Data pagamento: "), k.pagamentoDal, k.pagamentoAl);
        // The id decides whether the line appears, as it does in the query; modPag is only shown
        // after it.
        if (k.modPagId > 0)
            righe << QStringLiteral("> Modalità di pagamento: ") + QString::number(k.modPagId) + QStringLiteral(" - ")
                         + k.modPag;
        if (k.statoPag > 0 && k.statoPag < statiPagamento().size())
            righe << QStringLiteral("> Stato pagamento: ") + statiPagamento().at(k.statoPag);
        rigaPeriodo(righe, QStringLiteral("> Data trasporto: "), k.trasportoDal, k.trasportoAl);
        rigaPeriodo(righe, QStringLiteral("> Data ritiro: "), k.ritiroDal, k.ritiroAl);
        if (!k.vAlias.isEmpty())
            righe << QStringLiteral("> Vettore: ") + k.vAlias;
        if (!k.dAlias.isEmpty())
            righe << QStringLiteral("> Destinatario: ") + k.dAlias;
    }
    if (k.cercaAnomalie) {
        righe << QStringLiteral("> Anomalie: ");
        for (int item = 0; item < NumeroAnomalie; ++item)
            if (k.anomalie[std::size_t(item)])
                righe << QStringLiteral("   >> ") + testiAnomalie()[std::size_t(item)];
    }
    if (righe.isEmpty())
        righe << QStringLiteral("> Tutti i documenti presenti.");
    return QStringLiteral("Documenti filtrati per:") + Crlf + righe.join(Crlf);
}

} // namespace registro
