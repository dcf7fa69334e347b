#pragma once

#include "variant.h"

#include <QString>

namespace vb {

// The line end of the program's texts: carriage return and line feed.
inline const QString vbCrLf = QStringLiteral("\r\n");

// The string functions of the old runtime over QString: positions are
// 1-based, a length or position out of range raises error 5 where the old
// runtime did, and CompareMethod::Text compares without regard to case.

QString Mid(const QString& text, int start);                    // from start to the end
QString Mid(const QString& text, int start, int length);
QString Left(const QString& text, int length);
QString Right(const QString& text, int length);
int Len(const QString& text);

// Position of what in text from start (1-based), 0 when absent; an empty
// what is found at start.
int InStr(const QString& text, const QString& what, CompareMethod method = CompareMethod::Binary);
int InStr(int start, const QString& text, const QString& what, CompareMethod method = CompareMethod::Binary);
// The last position of what in text that begins at or before start (-1: the end).
int InStrRev(const QString& text, const QString& what, int start = -1,
             CompareMethod method = CompareMethod::Binary);
int StrComp(const QString& a, const QString& b, CompareMethod method = CompareMethod::Binary);  // -1, 0, 1

// Replace as the old runtime: the result begins at start (the text before it
// is dropped), count -1 replaces every occurrence.
QString Replace(const QString& text, const QString& find, const QString& replacement, int start = 1,
                int count = -1, CompareMethod method = CompareMethod::Binary);

QString Trim(const QString& text);    // blanks only, not tabs or line breaks
QString LTrim(const QString& text);
QString RTrim(const QString& text);
QString UCase(const QString& text);
QString LCase(const QString& text);
QString Space(int count);
QString String(int count, QChar character);
QString String(int count, const QString& character);          // its first character

// text Like pattern, case-sensitive: "*" any run, "?" any one character,
// "#" one digit, "[abc]" / "[a-z]" one of a list, "[!abc]" one not in it.
// A "[" without its "]" raises error 93.
bool Like(const QString& text, const QString& pattern);

} // namespace vb
