#pragma once

#include <QString>

// The two procedures through which the whole program reads and writes its
// INI file, and the name of that file.
namespace IniFileModule {

// The value of key in section of file; an empty text when the file, the
// section or the key is missing.
QString GetIniValue(const QString& section, const QString& key, const QString& file);

// Writes key=value into section of file (nothing when section or key is
// empty). A file that cannot be written is told to the user; the value then
// holds only for this run.
void PutNewValueToINIFile(const QString& section, const QString& key, const QString& value,
                          const QString& file);

} // namespace IniFileModule

namespace ModIni {

// "<program folder>/<exe name>.ini".
QString NomeFileIni();

} // namespace ModIni
