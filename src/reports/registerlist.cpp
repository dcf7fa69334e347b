#include "reports/documentselection.h"

namespace ModStampaDoc {

QString Lista(const DocumentSelection&, const TypeStampaDoc&)
{
    return {};
}

} // namespace ModStampaDoc
