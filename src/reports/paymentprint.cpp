#include "reports/printjobs.h"

namespace ModStampaPag {

QString StampaPagamenti(const TypeStampaPag&)
{
    return {};
}

} // namespace ModStampaPag
