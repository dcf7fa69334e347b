#pragma once

#include <QString>

// The checks of a party's VAT number (partita IVA) and tax code (codice
// fiscale): the key filters that run while the user types and the tests run
// when the field is left. Both are switched on by the settings CTR_PIVA and
// CTR_COD_FISC; neither tests a minimum length nor a check digit.
namespace registry {

// What a field's text is, for the test run when the field is left.
enum class FieldCheck {
    Passed,      // nothing to say
    TooLong,     // longer than the field allows: the message, the focus goes on
    WrongChar,   // a character out of place: the message, the focus comes back
};

inline constexpr int PartitaIvaLength = 11;
inline constexpr int CodiceFiscaleLength = 16;

// The VAT number: at most 11 characters, each a digit 0 to 9.
FieldCheck checkPartitaIva(const QString& text);
// The tax code: at most 16 characters; letters at positions 1 to 6, 9, 12
// and 16, digits elsewhere (lower-case letters pass). A company's tax code
// is its number of 11 digits: a text of digits only passes up to 11.
FieldCheck checkCodiceFiscale(const QString& text);

// Whether the tax code wants a letter (true) or a digit at position (from 1).
bool codiceFiscaleWantsLetter(int position);

// The key filter of the tax code with the check on: the key to type (a
// letter in upper case), or 0 to cancel it. before is the text in front of
// the cursor: digits only, it may go on as a company's numeric code, so a
// digit passes up to the 11th position; otherwise the personal code's
// letters and digits by position.
int filterCodiceFiscaleKey(int keyAscii, const QString& before);

// The key filter of the VAT number: the key to type, or 0 to cancel it.
// Backspace always passes; nothing more once the text holds 11 characters;
// with the check on only digits.
int filterPartitaIvaKey(int keyAscii, int textLength, bool checkOn);

} // namespace registry
