#pragma once

namespace ado {

// How long a connection opened from now on waits for a lock that another
// program holds on its file before its statement fails as "locked"; tests
// shorten it.
constexpr int DefaultBusyTimeoutMs = 5000;
void setBusyTimeout(int milliseconds);

} // namespace ado
