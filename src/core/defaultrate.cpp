/*
 * Ties the default VAT rate, which the settings hold only as a description text, to rows of
 * ALIQUOTE_IVA by looking that text up again on each call. The presence check and the percentage
 * go by the running program's ModGlobali::IVA, while the identity test and the rename go by the
 * stored settings row. After a rename the two differ until the transaction commits, when the
 * global follows the row.
 */
#include "core/defaultrate.h"

#include "core/datachanges.h"
#include "core/globals.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"

namespace core {

namespace {

// The setting as stored; the running program's when the row cannot tell.
QString impostata()
{
    const vb::Variant stored = valueBound(QStringLiteral("SELECT TOP 1 IVA FROM IMPOSTAZIONI"), std::vector<vb::Variant>{});
    // No row or a Null falls back on the global, which may itself be empty, so callers test for
    // that.
    return stored.isEmpty() || stored.isNull() ? ModGlobali::IVA : vb::CStr(stored);
}

// The ids of the rates described exactly by text (the database compares
// text without regard to case; the lists of rates compare it exactly).
QList<long> descritte(const QString& text)
{
    QList<long> ids;
    for (ado::Recordset rs = queryBound(QStringLiteral("SELECT IVA_ID, DESCRIZIONE FROM ALIQUOTE_IVA WHERE DESCRIZIONE=?"),
                                        {text});
         !rs.eof(); rs.moveNext())
        if (vb::CStr(vb::Nz(rs.fields(1).value(), QString())) == text)
            ids.append(rs.fields(0).value().toLong());
    return ids;
}

} // namespace

bool aliquotaPredefinitaPresente()
{
    return !ModGlobali::IVA.isEmpty() && !descritte(ModGlobali::IVA).isEmpty();
}

std::optional<double> percentualeAliquotaPredefinita()
{
    if (ModGlobali::IVA.isEmpty())
        return std::nullopt;
    const QList<long> ids = descritte(ModGlobali::IVA);
    if (ids.isEmpty())
        return std::nullopt;
    // With several ids the first one read is used, in no set order; a Null rate counts as 0,
    // unlike no default at all.
    return vb::CDbl(vb::Nz(valueBound(QStringLiteral("SELECT IVA FROM ALIQUOTE_IVA WHERE IVA_ID=?"),
                                      std::vector<vb::Variant>{vb::Variant(ids.front())}),
                           0));
}

bool eAliquotaPredefinita(long ivaId)
{
    const QString setting = impostata();
    // Ids 4 and 9 sharing the text make this false for both, since the list must hold ivaId alone.
    return !setting.isEmpty() && descritte(setting) == QList<long>{ivaId};
}

void seguiAliquotaRinominata(long ivaId, const QString& prima, const QString& dopo)
{
    if (prima == dopo || prima.isEmpty() || impostata() != prima)
        return;
    const QList<long> ancora = descritte(prima);
    // For ivaId 3, a list of 7 stops here, while an empty list or 3 alone goes on.
    if (!ancora.isEmpty() && ancora != QList<long>{ivaId})
        return;   // another rate of that description is still named
    {
        const RunningChange running(
            DataChange::writes(QStringLiteral("Aliquota IVA predefinita"), {QStringLiteral("IMPOSTAZIONI")}));
        executeBound(QStringLiteral("UPDATE IMPOSTAZIONI SET IVA=?"), std::vector<vb::Variant>{dopo});
    }
    // The text is captured by copy because the callback can outlive the reference dopo.
    afterCommit([dopo] { ModGlobali::IVA = dopo; });
}

QString rifiutoAliquotaPredefinita()
{
    return QStringLiteral("Impossibile eliminare l'elemento selezionato poichè è quello")
           + QStringLiteral(" specificato nelle impostazioni come l'elemento di default.");
}

QString avvisoAliquotaPredefinitaMancante(const QString& impostata)
{
    return QStringLiteral("L'aliquota IVA predefinita delle impostazioni (\"") + impostata
           + QStringLiteral("\") non corrisponde a nessuna aliquota IVA: le nuove righe non avranno "
                            "un'aliquota predefinita. Sceglierla in Impostazioni.");
}

} // namespace core
