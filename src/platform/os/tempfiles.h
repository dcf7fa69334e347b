#pragma once

#include <QString>

// The program's private temporary folder and the unique files made in it.
namespace os {

// A folder of this user only, <system temporary folder>/<executable name>-<uid>,
// created owner-only (0700) when missing. Because the system temporary folder
// is shared, an existing entry of that name is used only when it is a real
// folder (not a link) owned by this user and closed to others; otherwise
// vb::Error 75 is raised. Returned without a trailing separator.
QString tempDir();

// Creates a new, empty, owner-only (0600) file with a unique name, the first
// three characters of prefix followed by hexadecimal digits and the given
// extension (as the old "LRP" + number + ".TMP"), in folder or, when folder is
// empty, in tempDir(), and returns its full path. The file is created
// exclusively, so no other process's file is ever reused. Raises vb::Error
// when the folder is missing (76) or cannot be written.
QString tempFileName(const QString& prefix, const QString& folder = {},
                     const QString& extension = QStringLiteral("TMP"));

} // namespace os
