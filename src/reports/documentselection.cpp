#include "reports/documentselection.h"

namespace ModStampaDoc {

DocumentSelection CreaStringaSelezioneDoc(const TypeStampaDoc&)
{
    return {};
}

} // namespace ModStampaDoc
