/*
 * Turns the result of a payments query into finished list rows and works on those rows in memory:
 * status pictures, totals, cell texts and sort order. leggiRighe fills each row through the Campi
 * table, gets per-document sums from sommeDocumenti in batches, and reduces each instalment's
 * flags to one picture number. calcolaTotali and ordina then work on the rows alone and run no
 * query. The sort order travels as two parallel strings, keys and labels, which cambiaOrdine edits
 * together. ordina resolves the keys through Campi again, so a heading's key has to be a name
 * listed there.
 */
#include "payments/paymentrows.h"

#include "core/amounts.h"
#include "core/centsums.h"
#include "core/headingsort.h"
#include "platform/ado/recordset.h"
#include "platform/vb/date.h"
#include "platform/vb/format.h"

#include "platform/vb/error.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace payments {

namespace {

using Member = vb::Variant RigaPagamento::*;

// The columns of the query that the list reads, by name.
struct Campo {
    const char* name;
    Member member;
};
// One table serves three uses: leggiRighe matches the query's fields against it, valore looks a
// column up by name, and ordina resolves sort keys. A field missing here is ignored on reading and
// raises error 3265 in the other two.
const Campo Campi[] = {
    {"PAG_ID", &RigaPagamento::pagId},        {"FATT_ID", &RigaPagamento::fattId},
    {"DATA_SCAD", &RigaPagamento::dataScad},  {"IMPORTO_SCAD", &RigaPagamento::importoScad},
    {"TIPO_DESCR", &RigaPagamento::tipoDescr}, {"PAGATO", &RigaPagamento::pagato},
    {"DATA_PAG", &RigaPagamento::dataPag},    {"MEZ_PAG", &RigaPagamento::mezPag},
    {"CONTO_BANCARIO", &RigaPagamento::contoBancario}, {"NOTE", &RigaPagamento::note},
    {"BLOCCATO", &RigaPagamento::bloccato},   {"NC_ID", &RigaPagamento::ncId},
    {"TIPO", &RigaPagamento::tipo},           {"FATT_NUM", &RigaPagamento::fattNum},
    {"CONTO_ID", &RigaPagamento::contoId},    {"DATA_FATT", &RigaPagamento::dataFatt},
    {"TOT_FATT", &RigaPagamento::totFatt},    {"MOVIMENTO", &RigaPagamento::movimento},
    {"IDDOC", &RigaPagamento::idDoc},         {"ALIAS", &RigaPagamento::alias},
    {"NOME", &RigaPagamento::nome},           {"COGNOME", &RigaPagamento::cognome},
    {"RAGIONE_SOCIALE", &RigaPagamento::ragioneSociale},
};

// Sort key and description label of each grid column.
struct Intestazione {
    const char* key;
    const char* label;
};
// Indexed by Colonna, so the entries must stay in the order of that enum. The null key in third
// place belongs to the status column, which shows a picture and cannot be sorted; chiaveColonna
// and cambiaOrdine test for it before they build a string.
const Intestazione Intestazioni[NumeroColonne] = {
    {"PAG_ID", "> ID"},
    {"FATT_ID", "> ID doc."},
    {nullptr, nullptr},
    {"MOVIMENTO", "> Mov. di cassa"},
    {"TIPO", "> Tipo doc."},
    {"CONTO_ID", "> Conto doc."},
    {"FATT_NUM", "> Numero doc."},
    {"DATA_FATT", "> Data doc."},
    {"TOT_FATT", "> Totale doc."},
    {"DATA_SCAD", "> Data scadenza"},
    {"IMPORTO_SCAD", "> Importo scadenza"},
    {"TIPO_DESCR", "> Tipo scadenza"},
    {"DATA_PAG", "> Data pagamento"},
    {"ALIAS", "> Cliente"},
    {"NOTE", "> Note"},
    {"MEZ_PAG", "> Mezzo di pagamento"},
    {"CONTO_BANCARIO", "> Conto bancario"},
};

// Null, Empty and text made only of spaces all count as blank. The numeric zero does not, so an
// instalment of 0 still passes the checks in calcolaTotali.
bool blank(const vb::Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return true;
    // A number or a date always writes something: no need to write it.
    if (v.isNumericType() || v.type() == vb::VarType::Date)
        return false;
    return v.toString().trimmed().isEmpty();
}

QString text(const vb::Variant& v)
{
    // Unlike blank, this keeps text made of spaces as it is; only Null and Empty become an empty
    // string.
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

QString formatted(const vb::Variant& v, const char* pattern)
{
    // Null and Empty are answered here, so an absent date or amount gives an empty cell and never
    // reaches Format.
    return v.isNull() || v.isEmpty() ? QString() : vb::Format(v, QLatin1String(pattern));
}

bool flag(const vb::Variant& v)
{
    // A missing Yes/No value reads as No: an instalment whose PAGATO is Null is treated as unpaid,
    // and one whose BLOCCATO is Null as not blocked.
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

// A stored amount to the cent, as the list shows it and adds it; 0 when blank.
vb::Currency amount(const vb::Variant& v)
{
    return core::roundToCents(v);
}

// The party's name: the company name, else surname and first name.
QString cliente(const RigaPagamento& r)
{
    if (!blank(r.ragioneSociale))
        return r.ragioneSociale.toString();
    // Either part may be missing: surname and first name are joined by one space, and a lone first
    // name gets no space in front.
    QString name = blank(r.cognome) ? QString() : r.cognome.toString();
    if (!blank(r.nome))
        name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + r.nome.toString();
    return name;
}

// Paid and unpaid sums of the instalments that count toward a document's
// total, per document and movement, each added exactly.
struct Somme {
    core::CentSum pagate;
    core::CentSum nonPagate;
};
using ChiaveDoc = std::pair<long, QString>;

// How many document ids one look-up binds: the same statement serves every
// group, the last one filled up with its own last id.
constexpr std::size_t IdsPerLookup = 200;

// The sums of the documents that have instalments among righe, and of no
// other: each document's instalments are found through their index by its
// id and movement, however many years the table holds.
std::map<ChiaveDoc, Somme> sommeDocumenti(const std::vector<RigaPagamento>& righe)
{
    // The statement binds a single movement, so the ids are grouped by it. The set drops the
    // repeats that arise when several instalments of one document are listed. The movement is put
    // in upper case here and again in the look-up of leggiRighe; both must do the same or the sums
    // are not found.
    std::map<QString, std::set<long>> documenti;   // per movement
    for (const RigaPagamento& r : righe)
        if (!blank(r.pagId) && !blank(r.idDoc))
            documenti[text(r.movimento).toUpper()].insert(r.idDoc.toLong());
    // The placeholders are one for the movement and IdsPerLookup for the ids, 201 in all, and the
    // values below are added in that order.
    QString sql = QStringLiteral("SELECT FATT_ID, PAGATO, IMPORTO_SCAD FROM PAGAMENTI WHERE MOV_CASSA=? AND "
                                 "TIPO_DESCR IN ('Acconto', 'Rata', 'Saldo') AND FATT_ID IN (?");
    for (std::size_t i = 1; i < IdsPerLookup; ++i)
        sql += QStringLiteral(", ?");
    sql += QStringLiteral(")");
    std::map<ChiaveDoc, Somme> somme;
    for (const auto& [movimento, ids] : documenti) {
        // Each pass uses up to 200 ids and moves next forward, so 250 ids take two passes. A
        // movement enters the map only together with an id, so its set is never empty, and the
        // loop condition makes reading *next valid.
        for (auto next = ids.begin(); next != ids.end();) {
            std::vector<vb::Variant> values{movimento};
            long last = *next;
            // Once the ids run out, the last one is repeated: with 250 ids the second pass binds
            // 50 different ones and then 150 copies of the fiftieth. A repeated value in an IN
            // list does not return a row twice, so the sums are not affected.
            for (std::size_t i = 0; i < IdsPerLookup; ++i) {
                if (next != ids.end())
                    last = *next++;
                values.emplace_back(vb::Variant(last));
            }
            ado::Recordset rs = core::queryBound(core::BoundQuery{sql, std::move(values)});
            for (; !rs.eof(); rs.moveNext()) {
                const vb::Variant id = rs.fields(0).value();
                if (id.isNull())
                    continue;
                // The key joins id and movement because the same id may occur under two movements,
                // and their sums must stay apart.
                Somme& s = somme[{id.toLong(), movimento}];
                const vb::Variant pagato = rs.fields(1).value();
                // A row with Null in PAGATO goes into neither sum. The amount is handed over as
                // read, and CentSum does the adding.
                if (!pagato.isNull())
                    (pagato.toBool() ? s.pagate : s.nonPagate).add(rs.fields(2).value());
            }
        }
    }
    return somme;
}

// Numbers, dates and Yes/No values sort by their value.
bool sortsAsNumber(const vb::Variant& v)
{
    switch (v.type()) {
    case vb::VarType::Integer:
    case vb::VarType::Long:
    case vb::VarType::Double:
    case vb::VarType::Currency:
    case vb::VarType::Boolean:
    case vb::VarType::Date: return true;
    default: return false;
    }
}

// Three-way comparison, negative when a comes first. Null and Empty are equal to each other and
// come before every value. Two values that both sort as numbers are compared as doubles; any other
// pair is compared as text without regard to case, so a number beside a text is compared by its
// written form.
int confronta(const vb::Variant& a, const vb::Variant& b)
{
    const bool na = a.isNull() || a.isEmpty();
    const bool nb = b.isNull() || b.isEmpty();
    if (na || nb)
        return na == nb ? 0 : na ? -1 : 1;
    if (sortsAsNumber(a) && sortsAsNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

// A sort key of a row read once: a number (dates too) or a text compared
// at once, anything else (blanks, a number against a text) by confronta.
struct Chiave {
    enum Tipo : unsigned char { Altro, Numero, Testo };
    Tipo tipo = Altro;
    double numero = 0;
    QString testo;

    // The kind decides how ordina compares. An empty string is still Testo here, while Null and
    // Empty become Altro and so go through confronta, which puts them first. Values that are
    // neither numeric nor String also stay Altro and are compared by their written form.
    static Chiave di(const vb::Variant& v)
    {
        if (v.isNull() || v.isEmpty())
            return {};
        if (sortsAsNumber(v))
            return {Numero, v.toDouble(), {}};
        if (v.type() == vb::VarType::String)
            return {Testo, 0, v.stringValue()};
        return {};
    }
};

} // namespace

// The name is matched without regard to case. The reference points into this row and is valid only
// while the row exists and is not moved. An unknown name raises 3265, the number ADO uses for an
// item not found in a collection.
const vb::Variant& RigaPagamento::valore(const QString& column) const
{
    for (const Campo& c : Campi)
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return this->*c.member;
    throw vb::Error(3265, QStringLiteral("Impossibile trovare l'elemento nell'insieme corrispondente al nome o al "
                                         "numero richiesto."));
}

QStringList RigaPagamento::celle() const
{
    // The order is that of Colonna, and the empty third text holds the place of the status column;
    // leaving it out would shift each later cell one column to the left.
    return {text(pagId),
            text(idDoc),
            QString(),
            text(movimento),
            text(tipo),
            text(contoId),
            text(fattNum),
            formatted(dataFatt, "dd/MM/yyyy"),
            formatted(totFatt, "#,##0.00"),
            formatted(dataScad, "dd/MM/yyyy"),
            formatted(importoScad, "#,##0.00"),
            text(tipoDescr),
            formatted(dataPag, "dd/MM/yyyy"),
            cliente(*this),
            text(note),
            text(mezPag),
            text(contoBancario)};
}

int immagineStato(const StatoRata& s)
{
    // Packs the flags into one number: the group, 0 to 3, picks a block of three pictures and the
    // symbol, 0 to 2, one picture inside it. Blocked, inconsistent and overdue gives 96 + 3 * 3 +
    // 2 = 107; inconsistent alone gives 96 + 3 + 0 = 99. With no flag set the result is 0, since
    // 96 is not a picture. Paid wins over overdue.
    const int gruppo = (s.incoerente ? 1 : 0) + (s.bloccata ? 2 : 0);
    const int simbolo = s.pagata ? 1 : s.scaduta ? 2 : 0;
    return gruppo == 0 && simbolo == 0 ? 0 : 96 + gruppo * 3 + simbolo;
}

std::vector<RigaPagamento> leggiRighe(const core::BoundQuery& query)
{
    std::vector<RigaPagamento> righe;
    ado::Recordset rs = core::queryBound(query);
    // ADO reports -1 when it does not know the count; max keeps that from becoming a huge size.
    // The number only reserves space, and the loop below relies on eof.
    righe.reserve(std::size_t(std::max(0L, rs.recordCount())));
    // Field names are matched once per query and not once per row. Fields absent from the query
    // leave their members at the default, and fields unknown to Campi are skipped.
    std::vector<std::pair<int, Member>> indici;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString name = rs.fields(i).name();
        for (const Campo& c : Campi)
            if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
                indici.emplace_back(i, c.member);
    }
    for (; !rs.eof(); rs.moveNext()) {
        RigaPagamento r;
        for (const auto& [index, member] : indici)
            r.*member = rs.fields(index).value();
        righe.push_back(std::move(r));
    }
    // With no rows there is nothing to sum, so the look-ups are skipped.
    if (righe.empty())
        return righe;
    const std::map<ChiaveDoc, Somme> somme = sommeDocumenti(righe);
    // Read once, so that all rows are judged against the same day even if midnight passes during
    // the loop.
    const vb::Date oggi = vb::Today();
    for (RigaPagamento& r : righe) {
        // A document without instalments has no status and keeps picture 0.
        if (blank(r.pagId))
            continue;
        StatoRata s;
        s.pagata = flag(r.pagato);
        // DateValue drops the time of day and the comparison is strict, so an instalment due today
        // is not yet overdue. A paid one never is.
        s.scaduta = !s.pagata && !blank(r.dataScad) && vb::DateValue(r.dataScad.toDate()) < oggi;
        s.bloccata = flag(r.bloccato);
        const auto found = somme.find({r.idDoc.toLong(), text(r.movimento).toUpper()});
        // No entry means that the table returned no instalment of type Acconto, Rata or Saldo for
        // this document; it is then not called inconsistent.
        if (found != somme.end()) {
            const vb::Currency totale = amount(r.totFatt);
            const std::optional<vb::Currency> pagate = found->second.pagate.value();
            const std::optional<vb::Currency> nonPagate = found->second.nonPagate.value();
            // The paid and the unpaid sum are each held against the document's total, not their
            // sum. With a total of 100.00, paid instalments of 60.00 and 50.00 make 110.00 and set
            // the flag, while 60.00 paid and 60.00 unpaid do not. Equality is consistent, and a
            // sum without a value is left out of the test.
            s.incoerente = (pagate && totale < *pagate) || (nonPagate && totale < *nonPagate);
        }
        r.immagine = immagineStato(s);
    }
    return righe;
}

// Works in one pass over the listed rows: document totals are counted once per document,
// instalments are added by type, and the remainders and grand totals are derived at the end. Rows
// outside the list do not count.
TotaliPagamenti calcolaTotali(const std::vector<RigaPagamento>& righe)
{
    TotaliPagamenti t;
    QSet<QPair<QString, QString>> documenti;
    for (const RigaPagamento& r : righe) {
        const QPair<QString, QString> doc{text(r.idDoc), text(r.movimento)};
        // Each instalment row repeats the total of its document. A document of 300.00 with three
        // rows of 100.00 must add 300.00 and not 900.00, so only the first row of each id and
        // movement counts.
        if (!documenti.contains(doc)) {
            documenti.insert(doc);
            t.documenti = t.documenti + amount(r.totFatt);
        }
        // This test has to follow the document total above, because a document without instalments
        // still adds its total although its instalment fields are blank.
        if (blank(r.importoScad) || blank(r.pagato) || blank(r.tipoDescr))
            continue;
        const vb::Currency importo = amount(r.importoScad);
        const bool pagata = flag(r.pagato);
        const QString tipo = r.tipoDescr.toString();
        // These types are parts of the document's own total, which has been added already, so only
        // the collected part is taken here. Adding the amount to documenti as well would count it
        // twice.
        if (tipo == QLatin1String("Acconto") || tipo == QLatin1String("Rata") || tipo == QLatin1String("Saldo")) {
            if (pagata)
                t.documentiRiscossi = t.documentiRiscossi + importo;
        } else if (tipo == QLatin1String("Rimborso")) {
            t.rimborsi = t.rimborsi + importo;
            if (pagata)
                t.rimborsiRiscossi = t.rimborsiRiscossi + importo;
        } else if (tipo == QLatin1String("Interesse") || tipo == QLatin1String("Mora")) {
            t.interessi = t.interessi + importo;
            if (pagata)
                t.interessiRiscossi = t.interessiRiscossi + importo;
        } else {
            // Every other type lands here, also one spelled with different capitals, since the
            // comparisons above are exact.
            t.altro = t.altro + importo;
            if (pagata)
                t.altroRiscossi = t.altroRiscossi + importo;
        }
    }
    // Derived only after the loop, when the sums are complete. In the 300.00 example with one
    // instalment of 100.00 paid, documentiRiscossi is 100.00 and documentiResidui 200.00.
    t.documentiResidui = t.documenti - t.documentiRiscossi;
    t.interessiResidui = t.interessi - t.interessiRiscossi;
    t.rimborsiResidui = t.rimborsi - t.rimborsiRiscossi;
    t.altroResidui = t.altro - t.altroRiscossi;
    t.importi = t.documenti + t.rimborsi + t.interessi + t.altro;
    t.riscosso = t.documentiRiscossi + t.rimborsiRiscossi + t.interessiRiscossi + t.altroRiscossi;
    t.residuo = t.importi - t.riscosso;
    return t;
}

QString ordinePredefinito()
{
    // Must list the same columns in the same order as descrizioneOrdinePredefinito, because
    // cambiaOrdine pairs the two by position. Each key has to exist in Campi, or ordina raises
    // 3265.
    return QStringLiteral("MOVIMENTO, CONTO_ID, TIPO, DATA_FATT, FATT_NUM, DATA_SCAD");
}

QString descrizioneOrdinePredefinito()
{
    return QStringLiteral("> Mov. di cassa\r\n> Conto doc.\r\n> Tipo doc.\r\n> Data doc.\r\n> Numero doc.\r\n"
                          "> Data scadenza");
}

QString chiaveColonna(int column)
{
    // The range is tested before the table is indexed, so -1 or a column past the end gives an
    // empty key, as does the status column.
    if (column < 0 || column >= NumeroColonne || !Intestazioni[column].key)
        return {};
    return QLatin1String(Intestazioni[column].key);
}

void cambiaOrdine(int column, QString& ordine, QString& descrizione)
{
    if (column < 0 || column >= NumeroColonne || !Intestazioni[column].key)
        return;
    const QString crlf = QStringLiteral("\r\n");
    // Splitting an empty description would give a list with one empty label and put labels and
    // keys out of step, so an empty list is passed instead.
    core::HeadingSort sort{core::splitKeys(ordine),
                           descrizione.isEmpty() ? QStringList() : descrizione.split(crlf)};
    const core::HeadingSort predefinito{core::splitKeys(ordinePredefinito()),
                                        descrizioneOrdinePredefinito().split(crlf)};
    core::headingClicked(sort, predefinito, QLatin1String(Intestazioni[column].key),
                         QLatin1String(Intestazioni[column].label));
    // Both strings are written back together, and only after headingClicked has returned, so an
    // exception from it leaves the caller's order and description as they were.
    ordine = core::joinKeys(sort.keys);
    descrizione = sort.labels.join(crlf);
}

void ordina(std::vector<RigaPagamento>& righe, const QString& ordine)
{
    // All keys are resolved before any row is touched, so an unknown key raises its error with
    // righe unchanged. Spaces around a key are ignored, as are empty pieces between commas.
    std::vector<Member> chiavi;
    for (const QString& key : ordine.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = key.trimmed();
        const Campo* campo = std::find_if(std::begin(Campi), std::end(Campi), [&](const Campo& c) {
            return name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0;
        });
        if (campo == std::end(Campi))
            throw vb::Error(3265, QStringLiteral("Impossibile trovare l'elemento nell'insieme corrispondente al nome "
                                                 "o al numero richiesto."));
        chiavi.push_back(campo->member);
    }
    if (chiavi.empty())
        return;
    // Each key of each row is read once; the rows are large, so their places
    // are sorted and then each row is moved once.
    const std::size_t larghezza = chiavi.size();
    // One flat table, row after row: with two keys, the values of row 3 stand at places 6 and 7.
    // The comparison below relies on this layout.
    std::vector<Chiave> valori;
    valori.reserve(righe.size() * larghezza);
    for (const RigaPagamento& r : righe)
        for (Member m : chiavi)
            valori.push_back(Chiave::di(r.*m));
    std::vector<std::size_t> posti(righe.size());
    std::iota(posti.begin(), posti.end(), std::size_t{0});
    // Keys are tried from left to right and the first difference decides. Rows equal in all keys
    // keep their earlier order, which stable_sort guarantees and std::sort would not. For mixed or
    // blank pairs the comparison still reads righe, so no row may be moved before the sort has
    // ended.
    std::stable_sort(posti.begin(), posti.end(), [&](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < larghezza; ++k) {
            const Chiave& x = valori[a * larghezza + k];
            const Chiave& y = valori[b * larghezza + k];
            const int c = x.tipo == Chiave::Testo && y.tipo == Chiave::Testo
                              ? QString::compare(x.testo, y.testo, Qt::CaseInsensitive)
                          : x.tipo == Chiave::Numero && y.tipo == Chiave::Numero
                              ? (x.numero < y.numero ? -1 : x.numero > y.numero ? 1 : 0)
                              : confronta(righe[a].*chiavi[k], righe[b].*chiavi[k]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    std::vector<RigaPagamento> ordinate;
    ordinate.reserve(righe.size());
    // posti names each old place exactly once, so no row is moved from twice.
    for (std::size_t posto : posti)
        ordinate.push_back(std::move(righe[posto]));
    righe = std::move(ordinate);
}

} // namespace payments
