#include "format.h"

namespace vb {

QString Format(const Variant& value, const QString& pattern)
{
    Q_UNUSED(pattern);
    return value.isNull() ? QString() : value.toString();
}

} // namespace vb
