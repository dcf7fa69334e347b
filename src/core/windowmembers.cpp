/*
 * Raises the error here, so the header needs no vb/error.h.
 */
#include "core/windowmembers.h"

#include "platform/vb/error.h"

namespace windowmembers {

void missing()
{
    vb::raise(vb::ErrNo::ObjectDoesNotSupport);
}

} // namespace windowmembers
