#pragma once

#include <QByteArray>
#include <QString>

namespace os {

// Appends bytes to the end of a file, creating it (owner-only) when missing;
// the file is open only for the length of the call. A symbolic link or a
// file that is not a plain file at path is refused, never followed. Raises vb::Error with the
// old file error numbers when the file cannot be opened or written.
void appendToFile(const QString& path, const QByteArray& bytes);

} // namespace os
