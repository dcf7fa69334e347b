#pragma once

#include "platform/vb/date.h"
#include "platform/vb/variant.h"

#include <QString>
#include <cstdint>

// Builders of the pieces of SQL text the program concatenates (quoted text,
// dates, Yes/No words, numbers with a decimal point) and the small text
// helpers used around them. Procedures taking a QString& change the caller's
// text as well as returning it.

namespace ModGenerale {

// "text" between double quotes, each double quote inside doubled, so that no
// typed text can end its literal early.
QString InQuotes(const QString& text);
// #month/day/year#, no leading zeros, the time dropped: #3/7/2011#.
QString DateToSqlString(vb::Date date);
// "Vero" / "Falso" (any letter case) become "True" / "False"; anything else stays.
QString ItaToIngl(QString& text);
// Commas and points swapped (1.234,56 -> 1,234.56); a "#" also becomes ".".
QString SwitchCommaDot(QString& text);
// Each character equal to find (one character) overwritten by the first
// character of replacement; the length never changes.
QString SwitchString(QString& text, const QString& find, const QString& replacement);
bool CheckBoxToBoolean(std::int16_t value);   // only 1 (checked) is True
std::int16_t BooleanToCheckBox(bool flag);
// Every occurrence of chars (one character) removed: "20%" -> "20".
QString StripString(QString& text, const QString& chars);
// First character upper case, the rest lower case: "PROVINCIA" -> "Provincia".
QString StringaComeNome(const QString& text);
// Occurrences of part, overlapping ones included, without regard to case.
long ContaString(const QString& text, const QString& part);
// The text between the first openDelimiter and the next closeDelimiter:
// "Roma (RM)" -> "RM"; the text before closeDelimiter when only that occurs.
QString EstraiStringa(const QString& text, const QString& openDelimiter, const QString& closeDelimiter);
// Null, Empty, or only blanks.
bool IsBlank(const vb::Variant& value);
// The text reads as a currency amount under the Italian settings ("12,50").
bool IsCurrency(const QString& text);

} // namespace ModGenerale

namespace ModDocumenti {

// Every occurrence of find replaced by replacement, left to right, never
// looking again at inserted text: doubling "&" turns "a&b&" into "a&&b&&".
QString SwitchString2(QString& text, const QString& find, const QString& replacement);

} // namespace ModDocumenti
