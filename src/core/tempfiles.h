#pragma once

#include <QString>

// The program's temporary folder and files, and the texts of system errors.
namespace ModFileRes {

// The program's private temporary folder with a trailing "/"; an empty text
// after the standard error report when it cannot be made.
QString TempDir();

// Makes a new, empty, owner-only file named from the first three characters
// of prefix, a hexadecimal number and ".TMP" in folder (the temporary folder
// when empty) and returns its path; an empty text after the standard error
// report when it cannot be made.
QString TempFileName(const QString& prefix, const QString& folder = {});

// Deletes a file; failures are ignored.
void DeleteTempFile(const QString& path);

// The system's text for an error code; empty when the system has none.
QString WinAPIError(long code);

} // namespace ModFileRes
