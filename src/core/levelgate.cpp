/*
 * Compares the global user level with a fixed minimum at each call; the may functions answer
 * silently, while the allow functions also show the error box before they return false.
 */
#include "core/levelgate.h"

#include "core/globals.h"
#include "core/messageboxes.h"

namespace levelgate {

namespace {
constexpr long ChangesData = 2;
constexpr long ManagesUsers = 3;

bool allowLevel(long level)
{
    if (ModGlobali::LivelloUtente >= level)
        return true;
    ModDocumenti::MsgErrore(QStringLiteral("Utente non autorizzato"));
    return false;
}
} // namespace

bool mayChangeData()
{
    return ModGlobali::LivelloUtente >= ChangesData;
}

bool mayManageUsers()
{
    return ModGlobali::LivelloUtente >= ManagesUsers;
}

bool allowChange()
{
    return allowLevel(ChangesData);
}

bool allowUserManagement()
{
    return allowLevel(ManagesUsers);
}

} // namespace levelgate
