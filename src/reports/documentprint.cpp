#include "reports/printjobs.h"

namespace ModStampaDoc {

QString StampaDocumenti(const TypeStampaDoc&)
{
    return {};
}

} // namespace ModStampaDoc
