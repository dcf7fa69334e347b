#pragma once

#include <QString>

// The program's INI file, read and written with the rules of the old private
// profile functions:
// - "[section]" lines open sections and "key=value" lines hold values; section
//   and key names are compared without regard to letter case, and the first
//   section and the first key of a name win when a file repeats them;
// - blanks and tabs around section names, keys and values are trimmed; the
//   value is everything after the first "=", so a value may contain "=";
//   values are kept as they are, with no quoting or escaping;
// - a missing file, section or key reads as an empty text;
// - a value read back is cut to 1023 characters, the size of the old buffer.
//
// The file is UTF-8 text; a value that is not valid UTF-8 (a file written by
// the old platform in its 8-bit code page) is read as Latin-1 instead of
// being mangled. Writing keeps every other line byte for byte and the file's
// line ends (CR LF or LF); a new file gets CR LF, like the files of the old
// platform, so that the same file reads alike on both.
namespace os {

constexpr int IniValueMaxLength = 1023;

QString readIniValue(const QString& file, const QString& section, const QString& key);

// Writes key=value into section, creating the file and the section when they
// are missing. The file is replaced in one step (a complete new file renamed
// over the old one), so a crash never leaves half a file; the file written is
// readable and writable by its owner only (0600). Returns false when
// the file cannot be written, and also, without touching the file, when the
// section or key is empty or when a name or the value holds a line break, a
// key holds "=" or starts with "[", or a section holds "]": such text would
// change the file's structure, adding lines or sections the program never
// wrote. Names are trimmed of blanks and tabs only, as the reader trims them.
bool writeIniValue(const QString& file, const QString& section, const QString& key, const QString& value);

} // namespace os
