#pragma once

#include <QString>

// The search boxes of the lists (the next or previous row holding the text
// typed): what the user types is a pattern with the wildcards * ? # and
// [list]; a text that is no pattern (an unclosed "[") is looked for as it
// stands. Letter case does not count.
namespace core {

bool holdsSearch(const QString& text, const QString& searched);

} // namespace core
