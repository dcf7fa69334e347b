/*
 * Reads the state of a numbering and decides which numbers are free and which dates they may
 * carry; it writes nothing. Most reads go through documentiDi, which fixes type, account and year
 * and leaves columns and extra conditions to its callers. Date windows come from
 * core::numberWindow, once with trashed documents (finestraDate) and once without
 * (dataNuovoNumero). numeriLiberi joins gaps, trashed numbers and the counter into the list on
 * offer, and dataPerNumero then decides the date for a choice from it.
 */
#include "numbering/numberingrules.h"

#include "core/numberwindow.h"
#include "core/errorreport.h"
#include "core/query.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"

namespace {

constexpr long DataNotFound = -2147221503;

// The documents of the numbering with the condition that follows, in number
// order; the values bound are type, account, year, then the given ones. The
// columns and the condition are texts written by the callers below.
ado::Recordset documentiDi(const QString& colonne, const numbering::Chiave& chiave, const QString& condizione,
                           std::initializer_list<vb::Variant> altri = {})
{
    // The order must match the question marks: the three of the key first, then those of the
    // condition.
    std::vector<vb::Variant> valori = {chiave.tipo, chiave.conto, vb::Variant(chiave.anno)};
    valori.insert(valori.end(), altri.begin(), altri.end());
    const QString sql = QStringLiteral("SELECT %1 FROM FATTURE WHERE TIPO=? AND CONTO_ID=? AND ANNO=?").arg(colonne)
                        + condizione;
    // Each call is spelled out because the values are passed as a braced list, whose length is
    // fixed when compiled. At most two extra values fit; a third needs a case of its own.
    switch (valori.size()) {
    case 3:
        return core::queryBound(sql, {valori[0], valori[1], valori[2]});
    case 4:
        return core::queryBound(sql, {valori[0], valori[1], valori[2], valori[3]});
    default:
        return core::queryBound(sql, {valori[0], valori[1], valori[2], valori[3], valori[4]});
    }
}

// Reads the current row without moving on, so the caller must have checked eof(). Columns are
// found by name, and the query must select all three.
numbering::Documento letto(ado::Recordset& rs)
{
    return {rs.fields(QStringLiteral("FATT_ID")).value().toLong(), rs.fields(QStringLiteral("FATT_NUM")).value().toLong(),
            vb::DateValue(rs.fields(QStringLiteral("DATA_FATT")).value().toDate())};
}

std::vector<numbering::Documento> elenco(const numbering::Chiave& chiave, bool cestino)
{
    // FATT_ID as second key gives documents sharing a number a fixed order.
    ado::Recordset rs = documentiDi(QStringLiteral("FATT_ID, FATT_NUM, DATA_FATT"), chiave,
                                    cestino ? QStringLiteral(" AND ELIMINATO ORDER BY FATT_NUM, FATT_ID")
                                            : QStringLiteral(" AND NOT ELIMINATO ORDER BY FATT_NUM, FATT_ID"));
    std::vector<numbering::Documento> documenti;
    for (; !rs.eof(); rs.moveNext())
        documenti.push_back(letto(rs));
    return documenti;
}

vb::Date primoGennaio(long anno) { return vb::DateSerial(int(anno), 1, 1); }

} // namespace

namespace numbering {

const QString TestoNuovo = QStringLiteral("Nuovo...");

bool Finestra::contiene(vb::Date data) const
{
    // The time of day is dropped first, so a document dated 18:00 on the last day still fits.
    const vb::Date giorno = vb::DateValue(data);
    return dal <= giorno && giorno <= al;
}

const std::vector<QString>& tipiDocumento()
{
    // Each code is also the name of a counter column in NUMERAZIONE, so a new code needs its
    // column there.
    static const std::vector<QString> tipi = {QStringLiteral("F"), QStringLiteral("N"), QStringLiteral("R"),
                                              QStringLiteral("B"), QStringLiteral("P"), QStringLiteral("O")};
    return tipi;
}

Finestra finestraDate(const Chiave& chiave, long numero, long escluso)
{
    // Here true lets trashed documents count as neighbours; dataNuovoNumero passes false and looks
    // at live ones only.
    const core::NumberWindow window = core::numberWindow(chiave.tipo, chiave.conto, chiave.anno, numero, true, escluso);
    return {window.first, window.last};
}

vb::Date dataNuovoNumero(const Chiave& chiave, long numero, vb::Date data, long escluso)
{
    return core::numberWindow(chiave.tipo, chiave.conto, chiave.anno, numero, false, escluso).fit(data);
}

std::vector<Documento> documentiValidi(const Chiave& chiave) { return elenco(chiave, false); }
std::vector<Documento> documentiCestino(const Chiave& chiave) { return elenco(chiave, true); }

namespace {

// The numbers da up to (not including) a of a gap, each dated in finestra:
// at most NumeriLiberiPerLacuna of them, the lowest. A counter set far ahead
// (a next number of a million) leaves a gap of a million numbers, which no
// list can offer one by one.
void offriLacuna(std::vector<NumeroLibero>& liberi, long da, long a, const Finestra& finestra)
{
    // With da 1 and a 1000001, fine is 1001 and the numbers 1 to 1000 are offered. All share one
    // window, since no document stands between them.
    const long fine = a - da > NumeriLiberiPerLacuna ? da + NumeriLiberiPerLacuna : a;
    for (long k = da; k < fine; ++k)
        liberi.push_back({k, finestra, false});
}

} // namespace

// With 1 live, 2 trashed, 4 live and the counter at 7, the list is 2, 3, 5, 6 and then the
// "Nuovo..." line.
std::vector<NumeroLibero> numeriLiberi(const Chiave& chiave)
{
    struct Riga {
        long id;
        long numero;
        bool cestino;
    };
    std::vector<Riga> righe;
    {
        // The rows are copied out and the recordset ends with this block, before finestraDate runs
        // queries of its own for each gap.
        ado::Recordset rs = documentiDi(QStringLiteral("FATT_ID, FATT_NUM, ELIMINATO"), chiave,
                                        QStringLiteral(" ORDER BY FATT_NUM, FATT_ID"));
        for (; !rs.eof(); rs.moveNext())
            righe.push_back({rs.fields(0).value().toLong(), rs.fields(1).value().toLong(),
                             rs.fields(2).value().toLong() != 0});
    }
    std::vector<NumeroLibero> liberi;
    long precedente = 0;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const long n = righe[i].numero;
        if (n != precedente + 1) {
            // A gap, each of its numbers dated between its neighbours; a
            // repeated number adds nothing.
            if (n > precedente + 1)
                offriLacuna(liberi, precedente + 1, n, finestraDate(chiave, n));
        } else if (righe[i].cestino) {
            // A number held by this trashed document alone is free.
            bool condiviso = (i > 0 && righe[i - 1].numero == n) || (i + 1 < righe.size() && righe[i + 1].numero == n);
            // Rows are in number order, so another holder of n can only be next to this one: a
            // number that is both live and trashed is not offered.
            if (!condiviso)
                liberi.push_back({n, finestraDate(chiave, n), false});
        }
        // Keeps the highest number seen, starting from 0, so that a row numbered below 1 cannot
        // pull the start of a gap under 1.
        precedente = std::max(precedente, n);
    }
    const std::optional<long> prossimo = contatore(chiave);
    // A counter at or below the highest number, trashed ones included, leaves nothing to offer
    // between them.
    if (prossimo && *prossimo > precedente) {
        offriLacuna(liberi, precedente + 1, *prossimo, finestraDate(chiave, *prossimo));
    }
    // The counter's own number is the line "Nuovo...": it may move past
    // numbers in use when it is given, and gaps stay offered beside it.
    liberi.push_back({0, prossimo ? finestraDate(chiave, *prossimo) : Finestra{}, true});
    return liberi;
}

std::optional<long> contatore(const Chiave& chiave)
{
    if (std::find(tipiDocumento().begin(), tipiDocumento().end(), chiave.tipo) == tipiDocumento().end())
        throw vb::Error(DataNotFound, QStringLiteral("Impossibile trovare il valore dati"));
    // The type names the column; it is one of the six codes checked above.
    const vb::Variant valore = core::valueBound(
        QStringLiteral("SELECT TOP 1 %1 FROM NUMERAZIONE WHERE ANNO=? AND CONTO_ID=?").arg(chiave.tipo),
        {vb::Variant(chiave.anno), chiave.conto});
    // Empty means there is no counters row; null means the row exists but this type has no number
    // yet, so counting starts at 1.
    if (valore.isEmpty())
        return std::nullopt;
    return valore.isNull() ? 1L : long(valore.toLong());
}

bool numeroOccupato(const Chiave& chiave, long numero, long escluso)
{
    // Trashed documents do not hold their number, so it can be given again while they are in the
    // trash.
    ado::Recordset rs = documentiDi(QStringLiteral("TOP 1 FATT_ID"), chiave,
                                    QStringLiteral(" AND FATT_NUM=? AND NOT ELIMINATO AND NOT (FATT_ID=?)"),
                                    {vb::Variant(numero), vb::Variant(escluso)});
    return !rs.eof();
}

long primoNumeroLibero(const Chiave& chiave, long da)
{
    long numero = std::max(da, 1L);
    // One query per number tried, so a counter set far back behind a long unbroken run of live
    // numbers costs as many queries.
    while (numeroOccupato(chiave, numero))
        ++numero;
    return numero;
}

vb::Date dataUltimoValido(const Chiave& chiave)
{
    // The highest number decides, not the latest date; among equal numbers the highest id wins.
    ado::Recordset rs = documentiDi(QStringLiteral("TOP 1 DATA_FATT"), chiave,
                                    QStringLiteral(" AND NOT ELIMINATO ORDER BY FATT_NUM DESC, FATT_ID DESC"));
    return rs.eof() ? primoGennaio(chiave.anno) : vb::DateValue(rs.fields(0).value().toDate());
}

std::optional<Documento> documento(long id)
{
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT TOP 1 FATT_ID, FATT_NUM, DATA_FATT FROM FATTURE WHERE FATT_ID=?"), {vb::Variant(id)});
    if (rs.eof())
        return std::nullopt;
    return letto(rs);
}

std::optional<Chiave> chiaveDi(long id)
{
    // No condition on ELIMINATO, so a trashed document also yields its numbering.
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT TOP 1 TIPO, CONTO_ID, ANNO FROM FATTURE WHERE FATT_ID=?"), {vb::Variant(id)});
    if (rs.eof())
        return std::nullopt;
    return Chiave{rs.fields(0).value().toString(), rs.fields(1).value().toString(), long(rs.fields(2).value().toLong())};
}

std::optional<vb::Date> dataPerNumero(vb::Date data, const NumeroLibero& destinazione, const Chiave& target,
                                      bool risolvi)
{
    // The document's own date and risolvi play no part here. When the number is really given,
    // dataNuovoNumero may still change this date to fit the live neighbours.
    if (destinazione.nuovo)
        return dataUltimoValido(target);
    if (destinazione.finestra.contiene(data))
        return vb::DateValue(data);
    // For a window from 1 January to 3 May, a document dated 10 June becomes 1 January with
    // risolvi and is refused without it.
    if (risolvi)
        return destinazione.finestra.dal;
    return std::nullopt;
}

Ripristino modoRipristino(const Chiave& chiave, long numero, bool risolvi)
{
    // No document needs excluding: the one being restored is trashed, and only live ones count as
    // holders.
    if (!numeroOccupato(chiave, numero))
        return Ripristino::StessoNumero;
    return risolvi ? Ripristino::NuovoNumero : Ripristino::Rifiutato;
}

QString rigaDocumento(const Documento& documento)
{
    return QStringLiteral("Numero %1 del %2").arg(documento.numero).arg(vb::dateText(documento.data));
}

QString rigaNumero(const NumeroLibero& numero)
{
    if (numero.nuovo)
        return TestoNuovo;
    // The first arg() fills %1 with the number; the second fills %2 and %3 with the dates in one
    // step.
    return QStringLiteral("Numero %1 dal %2 al %3")
        .arg(numero.numero)
        .arg(vb::dateText(numero.finestra.dal), vb::dateText(numero.finestra.al));
}

} // namespace numbering
