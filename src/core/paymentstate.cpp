#include "core/paymentstate.h"

#include "core/amounts.h"
#include "core/centsums.h"
#include "core/datachanges.h"
#include "core/documentwrites.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"

#include <array>

using core::guarded;

namespace {

constexpr long DataNotFound = -2147221503;   // 0x80040001, the first application-defined number

// The instalment types counted towards the document's total, as the text of
// condition that follows "(TIPO_DESCR=" and closes the bracket.
const QString CountedTypes = QStringLiteral("\"Rata\" OR TIPO_DESCR=\"Acconto\" OR TIPO_DESCR=\"Saldo\")");

// " AND FATT_ID=? AND MOV_CASSA=?": the instalments of one document, whose
// id and movement letter are bound last, in this order.
const QString DocumentFilter = QStringLiteral(" AND FATT_ID=? AND MOV_CASSA=?");

// Every "Saldo" of the document becomes "Rata" again.
void clearSaldo(long docId, ModPagamenti::MovCassa movement)
{
    core::executeBound(QStringLiteral("UPDATE PAGAMENTI SET TIPO_DESCR=\"Rata\" WHERE TIPO_DESCR=\"Saldo\"")
                           + DocumentFilter,
                       {docId, ModPagamenti::letterOf(movement)});
}

void markSaldo(long pagId, long docId, ModPagamenti::MovCassa movement)
{
    core::executeBound(QStringLiteral("UPDATE PAGAMENTI SET TIPO_DESCR=\"Saldo\" WHERE (TIPO_DESCR=\"Rata\" OR "
                                      "TIPO_DESCR=\"Acconto\") AND PAG_ID=?")
                           + DocumentFilter,
                       {pagId, docId, ModPagamenti::letterOf(movement)});
}

// Every counted instalment of the document, paid or not, is locked.
void lockCounted(long docId, ModPagamenti::MovCassa movement)
{
    core::executeBound(QStringLiteral("UPDATE PAGAMENTI SET BLOCCATO=TRUE WHERE (TIPO_DESCR=") + CountedTypes
                           + DocumentFilter,
                       {docId, ModPagamenti::letterOf(movement)});
}

// The exact sum of the amounts of the document's instalments that condition
// (a text starting with " AND") picks; nothing when none has an amount.
std::optional<vb::Currency> instalmentSum(const QString& condition, long docId, ModPagamenti::MovCassa movement)
{
    return core::centSum(QStringLiteral("SELECT IMPORTO_SCAD FROM PAGAMENTI WHERE FATT_ID=? AND MOV_CASSA=?")
                             + condition,
                         {docId, ModPagamenti::letterOf(movement)});
}

// The paid sum of the counted instalments but "Saldo" (which step one has
// just turned into "Rata"), or of every other type.
std::optional<vb::Currency> paidSum(long docId, ModPagamenti::MovCassa movement, bool counted)
{
    const QString types = counted ? QStringLiteral(" AND (TIPO_DESCR=\"Rata\" OR TIPO_DESCR=\"Acconto\")")
                                  : QStringLiteral(" AND NOT (TIPO_DESCR=") + CountedTypes;
    return instalmentSum(QStringLiteral(" AND PAGATO") + types, docId, movement);
}

QString setState(long docId, ModPagamenti::MovCassa movement, const QString& state)
{
    const QString table = movement == ModPagamenti::MovCassa::Entrate ? QStringLiteral("FATTURE")
                                                                        : QStringLiteral("DOC_ENTRATA");
    core::executeBound(QStringLiteral("UPDATE %1 SET STATO_PAG=? WHERE FATT_ID=?").arg(table), {state, docId});
    return state;
}

// The counted instalment with the latest due date; among equal dates the
// first written. From the paid state "Rata" and "Acconto" take part, and an
// undated one when none is dated; from the plan all counted types, and only
// dated ones. 0 when there is none.
enum class Walk { Paid, Planned };
long latestCounted(long docId, ModPagamenti::MovCassa movement, Walk walk)
{
    const QString types = walk == Walk::Planned
                              ? QStringLiteral(" AND NOT DATA_SCAD IS NULL AND (TIPO_DESCR=") + CountedTypes
                              : QStringLiteral(" AND (TIPO_DESCR=\"Rata\" OR TIPO_DESCR=\"Acconto\")");
    const vb::Variant pagId =
        core::valueBound(QStringLiteral("SELECT TOP 1 PAG_ID FROM PAGAMENTI WHERE PAG_ID>0") + DocumentFilter + types
                             + QStringLiteral(" ORDER BY DATA_SCAD DESC, PAG_ID"),
                         {docId, ModPagamenti::letterOf(movement)});
    return pagId.isNull() || pagId.isEmpty() ? 0 : pagId.toLong();
}

} // namespace

namespace ModPagamenti {

QString letterOf(MovCassa movement)
{
    return movement == MovCassa::Entrate ? QStringLiteral("E") : QStringLiteral("U");
}

MovCassa movCassaOf(const QString& letter)
{
    if (letter.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0)
        return MovCassa::Entrate;
    if (letter.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0)
        return MovCassa::Uscite;
    vb::raise(vb::ErrNo::InvalidProcedureCall);
}

core::DocumentRef documentOf(long docId, MovCassa movement)
{
    return {movement == MovCassa::Entrate ? QStringLiteral("U") : QStringLiteral("E"), docId};
}

bool ImpostaStatoPag(long docId, MovCassa movement, vb::Currency docTotal)
{
    // The state of a document's payments: its instalments, and the state
    // and lock of its row. What it writes follows from the instalments.
    const core::documentwrites::Following following;
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Stato pagamenti"),
        {QStringLiteral("PAGAMENTI"), QStringLiteral("FATTURE"), QStringLiteral("DOC_ENTRATA")}));
    return guarded(QStringLiteral("ModPagamenti_ImpostaStatoPag"), [&] {
        clearSaldo(docId, movement);
        const std::optional<vb::Currency> paid = paidSum(docId, movement, true);
        if (paid && docTotal <= *paid) {
            const long pagId = latestCounted(docId, movement, Walk::Paid);
            if (pagId > 0)
                markSaldo(pagId, docId, movement);
            lockCounted(docId, movement);
            BloccoDoc(docId, movement, true);
            setState(docId, movement, QStringLiteral("S"));
        } else if (paid || paidSum(docId, movement, false)) {
            BloccoDoc(docId, movement, true);
            setState(docId, movement, QStringLiteral("P"));
        } else {
            setState(docId, movement, QStringLiteral("N"));
        }
    });
}

bool AggiornaStatoPag(long docId, MovCassa movement)
{
    std::optional<vb::Currency> total;
    const bool read = guarded(QStringLiteral("ModPagamenti_ImpostaStatoPag"), [&] {
        const QString table = movement == MovCassa::Entrate ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA");
        ado::Recordset rs =
            core::queryBound(QStringLiteral("SELECT TOT_FATT FROM %1 WHERE FATT_ID=?").arg(table), {docId});
        if (!rs.eof())
            total = core::roundToCents(rs.fields(0).value());
    });
    if (!read)
        return false;
    return !total || ImpostaStatoPag(docId, movement, *total);
}

bool ImpostaTipoPag(long docId, MovCassa movement, vb::Currency docTotal)
{
    const core::documentwrites::Following following;
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Stato pagamenti"),
        {QStringLiteral("PAGAMENTI"), QStringLiteral("FATTURE"), QStringLiteral("DOC_ENTRATA")}));
    return guarded(QStringLiteral("ModPagamenti_ImpostaTipoPag"), [&] {
        const std::optional<vb::Currency> planned =
            instalmentSum(QStringLiteral(" AND (TIPO_DESCR=") + CountedTypes, docId, movement);
        if (!planned || docTotal > *planned) {
            clearSaldo(docId, movement);
            return;
        }
        const long pagId = latestCounted(docId, movement, Walk::Planned);
        clearSaldo(docId, movement);
        if (pagId > 0)
            markSaldo(pagId, docId, movement);
        lockCounted(docId, movement);
    });
}

void BloccoDoc(long docId, MovCassa movement, bool lock)
{
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Blocca documento"), {QStringLiteral("FATTURE")}));
    guarded(QStringLiteral("ModPagamenti_BloccoDoc"), [&] {
        if (movement == MovCassa::Uscite)
            return;
        ado::Recordset rs = core::queryBound(QStringLiteral("SELECT FATT_ID, BLOCCATA FROM FATTURE WHERE FATT_ID=?"),
                                             {docId}, ado::adLockOptimistic);
        if (rs.eof())
            throw vb::Error(DataNotFound, QStringLiteral("Impossibile trovare il valore dati"));
        rs.fields(QStringLiteral("BLOCCATA")).setValue(lock);
        rs.update();
        rs.close();
    });
}

QString DecodeMovCassa(const QString& value)
{
    if (value.isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Non c'è il movimento di cassa..."));
        return {};
    }
    if (value.size() == 1)
        return value == QLatin1String("E") ? QStringLiteral("Entrate") : QStringLiteral("Uscite");
    return value == QLatin1String("Entrate") ? QStringLiteral("E") : QStringLiteral("U");
}

QString DecodeMonthName(long month)
{
    static const std::array<const char*, 12> names{"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
                                                   "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre",
                                                   "Dicembre"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[std::size_t(month - 1)]);
}

} // namespace ModPagamenti
