#include "payments/instalments.h"

#include "core/amounts.h"
#include "core/centsums.h"
#include "core/datachanges.h"
#include "core/documentlists.h"
#include "core/documentwindow.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/italiannumbers.h"
#include "core/levelgate.h"
#include "core/listwindow.h"
#include "core/messageboxes.h"
#include "core/paymentstate.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace payments {

namespace {

// Runs body, which returns false after a failure it reported itself, in one
// transaction for a user who may change data; commits only a completed body.
// The windows that hold the document change names are brought to a safe
// state before the transaction opens, so that a save of theirs never lands
// in it, and show the document as stored after it.
template <class Body>
bool inTransazione(const QString& routine, const core::DataChange& change, Body&& body)
{
    if (!levelgate::allowChange())
        return false;
    if (!core::prepareChange(change))
        return false;
    bool committed = false;
    core::guarded(routine, [&] {
        const core::RunningChange running(change);
        core::TransactionScope scope(ModGlobali::Connessione);
        if (!body())
            return;
        scope.commit();
        committed = true;
    });
    core::changeDone(change);
    return committed;
}

// The change to the document of instalment pagId; nothing, after the
// message, when the instalment or its document is gone.
std::optional<core::DataChange> cambioDellaRata(long pagId, const QString& routine, const QString& operazione)
{
    std::optional<core::DataChange> change;
    core::guarded(routine, [&] {
        if (const std::optional<DatiRata> rata = rataEsistente(pagId))
            change = cambioPagamenti(rata->fattId, rata->movimento, operazione);
    });
    return change;
}

// Body, given instalment pagId as stored, runs in one transaction on the
// change to its document; the instalment and its document are checked to
// exist before the windows are asked, and again inside the transaction.
template <class Body>
bool sullaRata(long pagId, const QString& routine, const QString& operazione, Body&& body)
{
    const std::optional<core::DataChange> change = cambioDellaRata(pagId, routine, operazione);
    if (!change)
        return false;
    return inTransazione(routine, *change, [&] {
        const std::optional<DatiRata> rata = rataEsistente(pagId);
        return rata && body(*rata);
    });
}

// The "Saldo" mark and the locks that the planned instalments give, for the
// operations that change the plan as the user sees it (the editor, a
// delete). The payment state and lock of the document follow from the
// instalments written before the transaction commits, as for every change
// that writes them (core/documentwrites.h).
bool tipoDaPiano(long fattId, const QString& movimento)
{
    return ModPagamenti::ImpostaTipoPag(fattId, ModPagamenti::movCassaOf(movimento),
                                        totaleDocumento(fattId, movimento));
}

vb::Variant testo(const QString& text)
{
    return vb::Variant(text);
}

} // namespace

std::optional<DatiRata> leggiRata(long pagId)
{
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT PAG_ID, FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, "
                                                        "TIPO_DESCR, PAGATO, BLOCCATO, NC_ID FROM PAGAMENTI WHERE "
                                                        "PAG_ID=?"),
                                         {vb::Variant(pagId)});
    if (rs.eof())
        return std::nullopt;
    const auto v = [&](int i) { return rs.fields(i).value(); };
    const auto flag = [&](int i) { return !v(i).isNull() && v(i).toBool(); };
    DatiRata d;
    d.pagId = pagId;
    d.fattId = v(1).isNull() ? 0 : v(1).toLong();
    d.movimento = v(2).isNull() ? QString() : v(2).toString();
    if (!v(3).isNull())
        d.dataScad = v(3).toDate();
    d.importo = core::roundToCents(v(4));
    d.tipo = v(5).isNull() ? QString() : v(5).toString();
    d.pagata = flag(6);
    d.bloccata = flag(7);
    d.ncId = v(8).isNull() ? 0 : v(8).toLong();
    return d;
}

std::optional<DatiRata> rataEsistente(long pagId)
{
    std::optional<DatiRata> rata = leggiRata(pagId);
    if (!rata) {
        ModDocumenti::MsgErrore(QStringLiteral("La scadenza selezionata non esiste più."));
        return std::nullopt;
    }
    if (!documentoEsistente(rata->fattId, rata->movimento))
        return std::nullopt;
    return rata;
}

bool documentoEsistente(long docId, const QString& movimento)
{
    const std::optional<core::StoredDocument> documento =
        core::storedDocument(ModPagamenti::documentOf(docId, ModPagamenti::movCassaOf(movimento)));
    if (documento && documento->live())
        return true;
    ModDocumenti::MsgErrore(QStringLiteral("Il documento selezionato non esiste più."));
    return false;
}

vb::Currency totaleDocumento(long docId, const QString& movimento)
{
    const QString table = movimento == QLatin1String("E") ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA");
    return core::roundToCents(core::valueBound(
        QStringLiteral("SELECT TOT_FATT FROM ") + table + QStringLiteral(" WHERE FATT_ID=?"), {vb::Variant(docId)}));
}

core::DataChange cambioPagamenti(long docId, const QString& movimento, const QString& operazione)
{
    // Instalments of movement "E" belong to outgoing documents (FATTURE),
    // those of "U" to incoming ones.
    // They write the instalments and the payment state and lock of their
    // document.
    const bool outgoing = movimento == QLatin1String("E");
    return core::DataChange::document(outgoing ? QStringLiteral("U") : QStringLiteral("E"), docId, operazione)
        .writing({QStringLiteral("PAGAMENTI"), outgoing ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA")});
}

bool pagaRata(long pagId, std::optional<vb::Date> giorno, const QString& routine)
{
    return sullaRata(pagId, routine, QStringLiteral("Pagamento"), [&](const DatiRata&) {
        core::executeBound(QStringLiteral("UPDATE PAGAMENTI SET PAGATO=?, DATA_PAG=? WHERE PAG_ID=?"),
                           {vb::Variant(giorno.has_value()),
                            giorno ? vb::Variant(vb::DateValue(*giorno)) : vb::Variant::null(), vb::Variant(pagId)});
        return true;
    });
}

bool eliminaRata(long pagId, const QString& routine)
{
    return sullaRata(pagId, routine, QStringLiteral("Elimina scadenza"), [&](const DatiRata& rata) {
        core::executeBound(QStringLiteral("DELETE FROM PAGAMENTI WHERE PAG_ID=?"), {vb::Variant(pagId)});
        return tipoDaPiano(rata.fattId, rata.movimento);
    });
}

bool rateizza(const RataSelezionata& rata, const std::vector<NuovaRata>& righe, const QString& routine)
{
    return inTransazione(routine, cambioPagamenti(rata.docId, rata.movimento, QStringLiteral("Rateizza")), [&] {
        const std::optional<DatiRata> stored = rataEsistente(rata.pagId);
        if (!stored)
            return false;
        for (const NuovaRata& r : righe) {
            core::executeBound(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, DATA_SCAD, IMPORTO_SCAD, PAGATO, "
                                              "DATA_PAG, TIPO_DESCR, MEZ_PAG, CONTO_BANCARIO, MOV_CASSA, NOTE) "
                                              "VALUES (?, ?, ?, 0, NULL, ?, ?, ?, ?, ?)"),
                               {vb::Variant(stored->fattId), vb::Variant(vb::DateValue(r.dataScad)),
                                vb::Variant(r.importo.toDouble()), testo(r.tipo), testo(rata.mezPag),
                                testo(rata.contoBancario), testo(stored->movimento), testo(rata.note)});
        }
        // The split instalment goes only with its replacements written.
        core::executeBound(QStringLiteral("DELETE FROM PAGAMENTI WHERE PAG_ID=?"), {vb::Variant(rata.pagId)});
        return true;
    });
}

bool unifica(long sourceId, long targetId, vb::Currency importo, const QString& routine)
{
    return sullaRata(targetId, routine, QStringLiteral("Unifica scadenze"), [&](const DatiRata& target) {
        if (!rataEsistente(sourceId))
            return false;
        core::executeBound(QStringLiteral("UPDATE PAGAMENTI SET IMPORTO_SCAD=? WHERE PAG_ID=?"),
                           {vb::Variant((target.importo + importo).toDouble()), vb::Variant(targetId)});
        core::executeBound(QStringLiteral("DELETE FROM PAGAMENTI WHERE PAG_ID=?"), {vb::Variant(sourceId)});
        return true;
    });
}

namespace {

// The number of instalments the text starts with, held to 1..MassimoRate.
double numeroRateTenuto(const QString& text)
{
    return std::clamp(vb::Val(text), 1.0, double(MassimoRate));
}

} // namespace

QString numeroRateDigitato(const QString& text)
{
    const double typed = vb::Val(text);
    if (typed < 1 || typed > MassimoRate)
        return vb::CStr(vb::Variant(numeroRateTenuto(text)));
    return text;
}

QString numeroRateLasciato(const QString& text)
{
    return vb::CStr(vb::Variant(numeroRateTenuto(text)));
}

std::optional<double> numeroRateMostrato(const QString& text)
{
    const std::optional<double> shown = core::parseItalianNumber(text);
    if (!shown || !std::isfinite(*shown))
        return std::nullopt;
    return shown;
}

std::optional<long> numeroRate(const QString& text)
{
    const std::optional<double> shown = numeroRateMostrato(text);
    if (!shown)
        return std::nullopt;
    // The box holds no count past the highest, nor below none.
    return long(std::clamp(vb::Round(*shown), 0.0, double(MassimoRate)));
}

QString tipoRateizzazione(const QString& tipo)
{
    return QStringLiteral("Acconto,Rata,Saldo").contains(tipo) && !tipo.isEmpty() ? QStringLiteral("Rata") : tipo;
}

CalcoloRate calcolaRate(vb::Currency daRateizzare, vb::Currency giaInseriti, vb::Currency importoRata,
                        long numeroRate, bool perImporto, vb::Date primaScadenza, const QString& tipo)
{
    CalcoloRate calcolo;
    const std::int64_t cent = vb::Currency::Scale / 100;
    long count = 0;
    vb::Currency ciascuna;
    if (perImporto) {
        if (importoRata <= vb::Currency())
            return {{}, QStringLiteral("Inserire un importo maggiore di 0.")};
        if (importoRata > daRateizzare)
            return {{}, QStringLiteral("Inserire un importo minore o uguale a quello da raggiungere.")};
        // Whole instalments on exact cents; an instalment below a cent
        // divides by nothing.
        const std::int64_t rataCents = importoRata.raw() / cent;
        if (rataCents == 0)
            vb::raise(vb::ErrNo::DivisionByZero);
        // As many as the whole amount holds, the rows already entered
        // counted by the last row; when that would leave the last row below
        // zero, as many as the amount still to place holds.
        count = long((daRateizzare.raw() / cent) / rataCents);
        if (giaInseriti + importoRata * double(count - 1) > daRateizzare)
            count = long(((daRateizzare - giaInseriti).raw() / cent) / rataCents);
        ciascuna = core::roundToCents(importoRata);
        // A split by amount makes no more instalments than a split by number.
        if (count > MassimoRate)
            return {{}, QStringLiteral("Inserire un importo più alto: le rate possono essere al massimo ")
                            + QString::number(MassimoRate) + QStringLiteral(".")};
    }
    if (!perImporto || count == 0) {
        if (numeroRate <= 0)
            return {{}, QStringLiteral("Inserire un numero di rate maggiore di zero.")};
        count = numeroRate;
        ciascuna = core::shareToCents(importoRata, count);
    }
    // Each row its share, the last what is left for the rows to reach the
    // amount to split.
    const std::int64_t daPorre = core::roundToCents(daRateizzare - giaInseriti).raw() / cent;
    std::vector<std::int64_t> centesimi(std::size_t(count), ciascuna.raw() / cent);
    if (count > 0)
        centesimi.back() = daPorre - (ciascuna.raw() / cent) * (count - 1);
    // Where the last would fall below zero the whole cents are spread from
    // the first row on, so that the rows still reach the amount.
    if (count > 0 && centesimi.back() < 0 && daPorre >= 0) {
        for (long i = 0; i < count; ++i)
            centesimi[std::size_t(i)] = daPorre / count + (i < daPorre % count ? 1 : 0);
    }
    vb::Date scadenza = vb::DateValue(primaScadenza);
    for (long i = 0; i < count; ++i) {
        calcolo.righe.push_back({scadenza, vb::Currency::fromRaw(centesimi[std::size_t(i)] * cent), tipo});
        scadenza = vb::DateAdd(QStringLiteral("m"), 1, scadenza);
    }
    return calcolo;
}

} // namespace payments

namespace payments {

bool salvaRata(const RataEditor& r, const QString& routine)
{
    const core::DataChange change = cambioPagamenti(r.fattId, r.movimento, QStringLiteral("Salva pagamento"))
                                        .writing({QStringLiteral("TIPO"), QStringLiteral("MEZZI_PAGAMENTO")});
    return inTransazione(routine, change, [&] {
        if (r.pagId != 0 ? !rataEsistente(r.pagId) : !documentoEsistente(r.fattId, r.movimento))
            return false;
        const std::initializer_list<vb::Variant> values = {
            vb::Variant(r.fattId),          vb::Variant(r.bloccata),       vb::Variant(vb::DateValue(r.dataScad)),
            vb::Variant(r.importo.toDouble()), vb::Variant(r.pagata),
            r.pagata ? vb::Variant(vb::DateValue(r.dataPag)) : vb::Variant::null(),
            testo(r.tipo),                  testo(r.mezPag),               testo(r.contoBancario),
            testo(r.movimento),             testo(r.note),                 vb::Variant(r.pagId)};
        if (!r.nuovoTipo.isEmpty())
            core::executeBound(QStringLiteral("INSERT INTO TIPO (DESCRIZIONE, TABELLA, MODIFICABILE) VALUES (?, ?, ?)"),
                               {testo(r.nuovoTipo), testo(QStringLiteral("PAGAMENTI")), vb::Variant(true)});
        if (!r.nuovoMezzo.isEmpty())
            core::executeBound(QStringLiteral("INSERT INTO MEZZI_PAGAMENTO (DESCRIZIONE) VALUES (?)"),
                               {testo(r.nuovoMezzo)});
        if (r.pagId == 0) {
            core::executeBound(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, BLOCCATO, DATA_SCAD, IMPORTO_SCAD, "
                                              "PAGATO, DATA_PAG, TIPO_DESCR, MEZ_PAG, CONTO_BANCARIO, MOV_CASSA, NOTE) "
                                              "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? WHERE ?=0"),
                               values);
        } else {
            core::executeBound(QStringLiteral("UPDATE PAGAMENTI SET FATT_ID=?, BLOCCATO=?, DATA_SCAD=?, IMPORTO_SCAD=?, "
                                              "PAGATO=?, DATA_PAG=?, TIPO_DESCR=?, MEZ_PAG=?, CONTO_BANCARIO=?, "
                                              "MOV_CASSA=?, NOTE=? WHERE PAG_ID=?"),
                               values);
        }
        return tipoDaPiano(r.fattId, r.movimento);
    });
}

vb::Currency saldoDocumento(long docId, const QString& movimento, long pagId)
{
    const std::optional<vb::Currency> rate = core::centSum(
        QStringLiteral("SELECT IMPORTO_SCAD FROM PAGAMENTI WHERE FATT_ID=? AND NOT PAG_ID=? AND MOV_CASSA=? "
                       "AND TIPO_DESCR IN ('Rata', 'Acconto', 'Saldo')"),
        {vb::Variant(docId), vb::Variant(pagId), vb::Variant(movimento)});
    return totaleDocumento(docId, movimento) - rate.value_or(vb::Currency());
}

} // namespace payments
