#include "reports/printjobs.h"

namespace ModStampaRiep {

QString StampaRiep(const TypeStampaRiep&)
{
    return {};
}

} // namespace ModStampaRiep
