#pragma once

#include <QString>

namespace jet {

// Raises the old engine's syntax error. The description says what is wrong
// and at which character, never the statement text itself: a literal may
// hold a password or other private data that the error log must not see.
[[noreturn]] void raiseSyntaxError(const QString& what, int position);

} // namespace jet
