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

FieldCheck checkCodiceFiscale(const QString& text)
{
    if (text.size() > CodiceFiscaleLength)
        return FieldCheck::TooLong;
    for (int i = 0; i < text.size(); ++i) {
        const bool letterWanted = codiceFiscaleWantsLetter(i + 1);
        if (letterWanted ? !isLetter(text[i]) : !isDigit(text[i]))
            return FieldCheck::WrongChar;
    }
    return FieldCheck::Passed;
}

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
