/*
 * Reads, checks and stores the six next numbers of one account and year in NUMERAZIONE, and
 * creates a new year. A change of the numbers takes two calls: rifiutoProssimi returns the message
 * for the first number it refuses, and once that is empty salvaProssimi reads the same texts by
 * the same nextNumberRule and writes them. Position ties everything together: the order F, N, R,
 * B, P, O indexes the texts, the messages, the type names and the columns of both SQL statements.
 * creaAnno stands apart and turns a typed answer into an outcome, a year and a message.
 */
#include "numbering/years.h"

#include "core/datachanges.h"
#include "core/globals.h"
#include "core/numberingsetup.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "numbering/numberingrules.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

namespace {

// The texts hold accented letters as UTF-8 bytes, so they must be turned into a QString with
// fromUtf8, as the code below does.
struct Messaggi {
    const char* nonNumero;
    const char* sottoUno;
    const char* occupato;
};

// In the order F, N, R, B, P, O.
const Messaggi PerTipo[6] = {
    {"Inserire un numero nella fattura.", "Il numero della fattura deve essere maggiore di 0.",
     "Il numero della fattura inserita già esiste."},
    {"Inserire un numero nella nota di credito.", "Il numero della nota di credito deve essere maggiore di 0.",
     "Il numero della nota di credito inserita già esiste."},
    {"Inserire un numero nella ricevuta fiscale.", "Il numero della ricevuta fiscale deve essere maggiore di 0.",
     "Il numero della ricevuta fiscale inserita già esiste."},
    {"Inserire un numero nel documento di trasporto.", "Il numero del documento di trasporto deve essere maggiore di 0.",
     "Il numero del documento di trasporto inserito già esiste."},
    {"Inserire un numero nel preventivo.", "Il numero del preventivo deve essere maggiore di 0.",
     "Il numero del preventivo inserito già esiste."},
    {"Inserire un numero nell'ordine.", "Il numero dell'ordine deve essere maggiore di 0.",
     "Il numero dell'ordine inserito già esiste."},
};

// Indexed like PerTipo; the two tables have to be reordered together.
const char* const NomiTipi[6] = {"Fattura", "Nota di credito", "Ricevuta fiscale", "Documento di trasporto",
                                 "Preventivo", "Ordine"};

// The highest next number a counter takes.
constexpr double NumeroMassimo = 999999999;

// Digits only, as a year is typed; nothing for any other text.
std::optional<long> numero(const QString& testo)
{
    // Nine digits give at most 999999999, which fits even a 32-bit long, so toLong cannot
    // overflow; ten digits could.
    if (testo.isEmpty() || testo.size() > 9)
        return std::nullopt;
    // A sign, a space or a separator is refused too, so "-123" and "1.000" give nothing.
    for (const QChar c : testo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return testo.toLong();
}

} // namespace

namespace numbering {

ProssimiNumeri prossimiNumeri(long anno, const QString& conto)
{
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT TOP 1 F, N, R, B, P, O FROM NUMERAZIONE WHERE ANNO=? AND CONTO_ID=?"),
        {vb::Variant(anno), conto});
    if (rs.eof())
        throw vb::Error(-2147221503, QStringLiteral("Impossibile trovare il valore dati"));
    ProssimiNumeri numeri;
    // i is the column's position in the SELECT above, so that list has to keep the order of
    // ProssimiNumeri.
    for (int i = 0; i < 6; ++i)
        numeri[std::size_t(i)] = rs.fields(i).value().toString();
    return numeri;
}

// The index must be 0 to 5, as it picks straight from both tables.
core::NumberRule nextNumberRule(std::size_t index)
{
    // The counter's own words for a text that is no number and for one
    // below 1; a part or a figure past the counter is told by the rule. Its
    // keys are the digits and Backspace.
    core::NumberWords words;
    words.blank = words.notANumber = QString::fromUtf8(PerTipo[index].nonNumero);
    words.belowMinimum = QString::fromUtf8(PerTipo[index].sottoUno);
    return core::NumberRule::wholeNumber(QString::fromUtf8(NomiTipi[index]), 1, NumeroMassimo, false)
        .saying(words)
        .typedWithDigitsOnly();
}

QString rifiutoProssimi(long anno, const QString& conto, const ProssimiNumeri& numeri)
{
    // The number is looked up among the documents only after its text was read without refusal,
    // because the look-up needs the value. The first refusal ends the loop, so the user gets one
    // message at a time.
    for (std::size_t i = 0; i < 6; ++i) {
        const core::NumberReading letto = core::readNumber(nextNumberRule(i), numeri[i]);
        if (letto.refused())
            return letto.refusal;
        if (numeroOccupato({tipiDocumento()[i], conto, anno}, long(*letto.value)))
            return QString::fromUtf8(PerTipo[i].occupato);
    }
    return {};
}

void salvaProssimi(long anno, const QString& conto, const ProssimiNumeri& numeri)
{
    // All six texts are read before anything is written: one that gives no number raises here,
    // with the row still untouched.
    std::array<long, 6> n{};
    for (std::size_t i = 0; i < 6; ++i) {
        const core::NumberReading letto = core::readNumber(nextNumberRule(i), numeri[i]);
        if (!letto.value)
            vb::raise(vb::ErrNo::TypeMismatch);   // checked before by rifiutoProssimi
        n[i] = long(*letto.value);
    }
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Numerazione"), {QStringLiteral("NUMERAZIONE")}));
    // The parameters are bound by position: the six numbers as in SET, then year and account.
    core::executeBound(QStringLiteral("UPDATE NUMERAZIONE SET F=?, N=?, R=?, B=?, P=?, O=? WHERE ANNO=? AND CONTO_ID=?"),
                       {vb::Variant(n[0]), vb::Variant(n[1]), vb::Variant(n[2]), vb::Variant(n[3]), vb::Variant(n[4]),
                        vb::Variant(n[5]), vb::Variant(anno), conto});
}

CreazioneAnno creaAnno(const QString& risposta)
{
    const QString testo = risposta.trimmed();
    // A blank answer is no refusal: the default result carries Nessuno and no message.
    if (testo.isEmpty())
        return {};
    if (!vb::IsNumeric(vb::Variant(testo)))
        return {EsitoAnno::Rifiutato, 0, QStringLiteral("Inserire 4 cifre per indicare l'anno da creare")};
    // A numeric text can still be no year: "12345" fails on its length, "-123" has four characters
    // but numero refuses the sign, and "0000" reads as 0. These get the second message, while
    // "abcd" already got the first.
    const std::optional<long> cifre = numero(testo);
    if (testo.size() != 4 || !cifre || *cifre <= 0)
        return {EsitoAnno::Rifiutato, 0, QStringLiteral("Inserire un anno corretto.")};
    const long anno = *cifre;
    // An empty answer means that no row has the year yet.
    if (!core::valueBound(QStringLiteral("SELECT TOP 1 ANNO FROM NUMERAZIONE WHERE ANNO=?"), {vb::Variant(anno)})
             .isEmpty())
        return {EsitoAnno::Rifiutato, anno, QStringLiteral("L'anno inserito già esiste.")};
    // The accounts and their counters together: stopped between the two, the
    // year would be left with accounts that have no counters.
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Nuovo anno"), {QStringLiteral("CONTI_FATTURAZIONE"), QStringLiteral("NUMERAZIONE")}));
    core::TransactionScope scope(ModGlobali::Connessione);
    ModApertura::InsertConti(anno);
    ModApertura::InsertNuovoAnnoNumerazione(anno);
    // Reached only when both inserts have returned; an error in either leaves the scope without a
    // commit.
    scope.commit();
    return {EsitoAnno::Creato, anno, {}};
}

} // namespace numbering
