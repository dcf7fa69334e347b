#include "reports/printjobs.h"

namespace ModStampaAnag {

QString StampaAnagrafica(const TypeStampaAnag&)
{
    return {};
}

} // namespace ModStampaAnag
