#include "core/defaultplace.h"

#include "core/datachanges.h"
#include "core/globals.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/jet/textcompare.h"

namespace core {

namespace {

const char* const Colonne[] = {"ID_PAESE", "ID_REGIONE", "ID_PROVINCIA", "NOME"};

// " WHERE ..." naming the towns that lie under key, with a ? for each part.
QString condizioneSotto(const ChiaveLuogo& chiave)
{
    QStringList parts;
    for (qsizetype i = 0; i < chiave.size(); ++i)
        parts << QLatin1String(Colonne[i]) + QStringLiteral("=?");
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

std::vector<vb::Variant> valori(const ChiaveLuogo& chiave)
{
    return {chiave.cbegin(), chiave.cend()};
}

// Whether place lies under key: the parts key has are place's, compared as
// the database compares text.
bool sotto(const ChiaveLuogo& luogo, const ChiaveLuogo& chiave)
{
    for (qsizetype i = 0; i < chiave.size(); ++i)
        if (jet::compareText(luogo.value(i), chiave[i]) != 0)
            return false;
    return true;
}

} // namespace

ChiaveLuogo luogoPredefinito()
{
    return {ModGlobali::PAESE, ModGlobali::REGIONE, ModGlobali::PROVINCIA, ModGlobali::COMUNE};
}

bool comprendeComunePredefinito(const QString& condition, const std::vector<vb::Variant>& values)
{
    std::vector<vb::Variant> all = values;
    for (const QString& part : luogoPredefinito())
        all.emplace_back(part);
    return !valueBound(QStringLiteral("SELECT TOP 1 NOME FROM COMUNE") + condition
                           + QStringLiteral(" AND ID_PAESE=? AND ID_REGIONE=? AND ID_PROVINCIA=? AND NOME=?"),
                       all)
                .isEmpty();
}

void seguiChiaveCambiata(const ChiaveLuogo& prima, const ChiaveLuogo& dopo)
{
    const ChiaveLuogo predefinito = luogoPredefinito();
    // The settings stay where their town is still stored under the old key:
    // only its postal code changed, or another town of its name is left.
    if (!sotto(predefinito, prima) || comprendeComunePredefinito(condizioneSotto(prima), valori(prima)))
        return;
    // Only the parts that changed: the others stay as the user typed them.
    ChiaveLuogo nuovo = predefinito;
    for (qsizetype i = 0; i < dopo.size(); ++i)
        if (jet::compareText(prima[i], dopo[i]) != 0)
            nuovo[i] = dopo[i];
    {
        const RunningChange running(
            DataChange::writes(QStringLiteral("Luogo predefinito"), {QStringLiteral("IMPOSTAZIONI")}));
        executeBound(QStringLiteral("UPDATE IMPOSTAZIONI SET PAESE=?, REGIONE=?, PROVINCIA=?, COMUNE=?"),
                     valori(nuovo));
    }
    afterCommit([nuovo] {
        ModGlobali::PAESE = nuovo[0];
        ModGlobali::REGIONE = nuovo[1];
        ModGlobali::PROVINCIA = nuovo[2];
        ModGlobali::COMUNE = nuovo[3];
    });
}

} // namespace core
