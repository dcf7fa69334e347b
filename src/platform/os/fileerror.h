#pragma once

#include <QString>

namespace os {

// The old run-time error number for a failed file operation on path, from the
// errno the system gave: a missing file is 53 when its folder exists and 76
// when it does not, access refused or a file in use 70, a folder that already
// exists or any other refusal 75.
long fileErrorNumber(int errnoValue, const QString& path);

// Raises vb::Error with the number of fileErrorNumber and its standard text.
[[noreturn]] void raiseFileError(int errnoValue, const QString& path);

} // namespace os
