/*
 * Tests a VAT number or tax code as a whole and filters single keys while it is typed, keeping no
 * state. Both tax code functions take their letter and digit positions from
 * codiceFiscaleWantsLetter, so typing and leaving the field follow one pattern.
 */
#include "registry/partychecks.h"

namespace registry {

namespace {

constexpr int Backspace = 8;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool digitsOnly(const QString& text)
{
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

} // namespace

bool codiceFiscaleWantsLetter(int position)
{
    return position <= 6 || position == 9 || position == 12 || position == 16;
}

FieldCheck checkPartitaIva(const QString& text)
{
    if (text.size() > PartitaIvaLength)
        return FieldCheck::TooLong;
    for (QChar c : text)
        if (!isDigit(c))
            return FieldCheck::WrongChar;
    return FieldCheck::Passed;
}

// Length is tested first, then the all-digit form, then each position. Unfinished or empty text
// passes, while "AB1" fails because position 3 wants a letter, and 12 digits give WrongChar, not
// TooLong.
FieldCheck checkCodiceFiscale(const QString& text)
{
    if (text.size() > CodiceFiscaleLength)
        return FieldCheck::TooLong;
    if (!text.isEmpty() && digitsOnly(text))
        return text.size() <= PartitaIvaLength ? FieldCheck::Passed : FieldCheck::WrongChar;
    for (int i = 0; i < text.size(); ++i) {
        const bool letterWanted = codiceFiscaleWantsLetter(i + 1);
        if (letterWanted ? !isLetter(text[i]) : !isDigit(text[i]))
            return FieldCheck::WrongChar;
    }
    return FieldCheck::Passed;
}

// The text is judged with the new key already added. After "12" the key 3 passes as a numeric
// code, but A is refused because position 1 then wants a letter.
int filterCodiceFiscaleKey(int keyAscii, const QString& before)
{
    const QChar typed = QChar(char16_t(keyAscii)).toUpper();
    const QString next = before + typed;
    if (digitsOnly(next))
        return next.size() <= PartitaIvaLength ? keyAscii : 0;
    // The personal code: every character so far in its place.
    for (int i = 0; i < next.size(); ++i) {
        const bool letterWanted = codiceFiscaleWantsLetter(i + 1);
        if (letterWanted ? !isLetter(next[i]) : !isDigit(next[i]))
            return 0;
    }
    return typed.unicode();
}

// Backspace is tested first so that a full field can still be shortened.
int filterPartitaIvaKey(int keyAscii, int textLength, bool checkOn)
{
    if (keyAscii == Backspace)
        return keyAscii;
    if (textLength >= PartitaIvaLength)
        return 0;
    if (checkOn && !isDigit(QChar(char16_t(keyAscii))))
        return 0;
    return keyAscii;
}

} // namespace registry
