#pragma once

#include <QString>

namespace jet {

// Text order of the old engine: letter case does not count ("città" equals
// "CITTÀ"); an accented letter sorts right after its plain letter. This is
// the JETNOCASE collation; the data layer may use it for Sort and Find.
int compareText(const QString& a, const QString& b);

// The collation over UTF-8 bytes, with a fast path for plain ASCII.
int compareUtf8(const char* a, int aLength, const char* b, int bLength);

// LIKE as the old engine answered it through its OLE DB provider: "%" any
// run of characters, "_" one character, "[...]" one character of a class
// ([abc], [a-z], [!abc]; "[%]" is a literal %), letter case ignored; every
// other character stands for itself. escape, when not null, makes the next
// character literal.
bool likeMatch(const QString& text, const QString& pattern, QChar escape = QChar());

} // namespace jet
