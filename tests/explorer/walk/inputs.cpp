/*
 * Holds one fixed table of labelled texts, handed out read-only, so every caller meets the same
 * inputs in the same order.
 */
#include "explorer/walk/inputs.h"

namespace explorer {

// The table is built on the first call and shared by later ones; the reference stays good until
// static objects are destroyed at exit, so callers need no copy.
const std::vector<HostileInput>& hostileInputs()
{
    // Some entries are valid on purpose, next to their faulty neighbours: 29/02/2012 exists,
    // 31/02/2011 does not. 12/13/2011 has a month 13 only when read day first; read month first it
    // is 13 December. The line breaks entry mixes CR LF with a bare LF, so both endings are tried
    // in one text.
    static const std::vector<HostileInput> inputs{
        {"empty", QString()},
        {"blank", QStringLiteral("   ")},
        {"zero", QStringLiteral("0")},
        {"thousands", QStringLiteral("1.000")},
        {"decimal comma", QStringLiteral("1,5")},
        {"keypad point", QStringLiteral("1.5")},
        {"grouped amount", QStringLiteral("1.234,56")},
        {"negative", QStringLiteral("-3")},
        {"half cent", QStringLiteral("0,005")},
        {"exponent", QStringLiteral("1e5")},
        {"huge", QStringLiteral("99999999999999")},
        {"two commas", QStringLiteral("1,2,3")},
        {"euro sign", QStringLiteral("€ 10")},
        {"letters", QStringLiteral("abc")},
        {"31 February", QStringLiteral("31/02/2011")},
        {"29 February of a leap year", QStringLiteral("29/02/2012")},
        {"month 13", QStringLiteral("12/13/2011")},
        {"zero date", QStringLiteral("00/00/0000")},
        {"year only", QStringLiteral("2012")},
        {"account code", QStringLiteral("002")},
        {"existing party code", QStringLiteral("ROSSI")},
        {"existing town", QStringLiteral("Mil")},
        {"quote", QStringLiteral("'")},
        {"double quote", QStringLiteral("\"")},
        {"quoted name", QStringLiteral("D'Angelo \"Ditta\" & C.")},
        {"SQL", QStringLiteral("x'; DELETE FROM FATTURE; --")},
        {"wildcards", QStringLiteral("%_*?[")},
        {"path", QStringLiteral("../../etc/passwd")},
        {"long text", QString(300, QLatin1Char('W'))},
        {"line breaks", QStringLiteral("prima riga\r\nseconda riga\nterza")},
        {"tab", QStringLiteral("a\tb")},
        {"outside the print fonts", QStringLiteral("Ștefan Țară 北京")},
        {"emoji", QStringLiteral("Caffè ☕ 😀")},
        {"spaces around", QStringLiteral("  ROSSI  ")},
    };
    return inputs;
}

} // namespace explorer
