#include "reports/printjobs.h"

namespace ModStampaArc {

QString StampaArchivi(const TypeStampaArc&)
{
    return {};
}

} // namespace ModStampaArc
