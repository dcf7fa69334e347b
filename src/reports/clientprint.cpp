#include "reports/printjobs.h"

namespace ModStampaClienti {

QString StampaClienti(const TypeStampaClienti&)
{
    return {};
}

} // namespace ModStampaClienti
