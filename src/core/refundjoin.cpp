/*
 * Builds an SQL test; rows with NC_ID null or zero pass, and alias goes in unescaped.
 */
#include "core/refundjoin.h"

namespace core {

QString liveRefundsOnly(const QString& alias)
{
    return QStringLiteral("(%1.NC_ID IS NULL OR %1.NC_ID=0 OR %1.NC_ID IN (SELECT FATT_ID FROM FATTURE "
                          "WHERE ELIMINATO=0 AND TIPO='N'))")
        .arg(alias);
}

} // namespace core
