#include "reports/printjobs.h"

namespace ModStampaTab {

QString StampaTabelle(const TypeStampaTab&)
{
    return {};
}

} // namespace ModStampaTab
