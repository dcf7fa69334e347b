// The checks of the VAT number and of the tax code, by the text left in the
// field and by the key typed.

#include "registry/partychecks.h"

#include <gtest/gtest.h>

using registry::FieldCheck;

namespace {

struct CheckCase {
    const char* text;
    FieldCheck expected;
};

TEST(PartyChecks, PartitaIva)
{
    const CheckCase cases[] = {
        {"", FieldCheck::Passed},          {"123", FieldCheck::Passed},
        {"01234567890", FieldCheck::Passed}, {"012345678901", FieldCheck::TooLong},
        {"0123456789A", FieldCheck::WrongChar}, {"A1", FieldCheck::WrongChar},
        {"123 45", FieldCheck::WrongChar}, {"١٢٣", FieldCheck::WrongChar},   // digits of another script
        {"12'; --", FieldCheck::WrongChar},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(registry::checkPartitaIva(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(PartyChecks, CodiceFiscale)
{
    const CheckCase cases[] = {
        {"", FieldCheck::Passed},
        {"RSSMRA80A01H501U", FieldCheck::Passed},
        {"rssmra80a01h501u", FieldCheck::Passed},       // lower case passes
        {"RSSMRA", FieldCheck::Passed},                  // no minimum length
        {"RSSMRA80A01H501UX", FieldCheck::TooLong},
        {"12345678901", FieldCheck::Passed},             // a company's code: its 11-digit number
        {"01234", FieldCheck::Passed},
        {"123456789012", FieldCheck::WrongChar},         // digits only, but more than 11
        {"12345A78901", FieldCheck::WrongChar},          // neither form
        {"RSSMR180A01H501U", FieldCheck::WrongChar},     // a digit at 6
        {"RSSMRAB0A01H501U", FieldCheck::WrongChar},     // a letter at 7
        {"RSSMRA8001H501U", FieldCheck::WrongChar},      // a digit at 9
        {"RSSMRA80A01H501", FieldCheck::Passed},
        {"RSSMRA80A01H5011", FieldCheck::WrongChar},     // a digit at 16
        {"ŁÓDŹAA", FieldCheck::WrongChar},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(registry::checkCodiceFiscale(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(PartyChecks, CodiceFiscaleKeyFilter)
{
    struct KeyCase {
        int key;
        const char* before;
        int expected;
    } cases[] = {
        {'r', "", 'R'},                 {'1', "", '1'},            // either form may start
        {'1', "0123456789", '1'},       {'1', "01234567890", 0},   // the numeric form stops at 11
        {'A', "012", 0},                                            // a letter after digits fits neither form
        {'1', "RSS", 0},                {'m', "RSS", 'M'},
        {'8', "RSSMRA", '8'},           {'a', "RSSMRA80", 'A'},     {'x', "RSSMRA8", 0},
        {'-', "", 0},                   {0x00E8, "", 0},            // "è"
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(registry::filterCodiceFiscaleKey(c.key, QString::fromUtf8(c.before)), c.expected)
            << c.key << " after " << c.before;
}

TEST(PartyChecks, PartitaIvaKeyFilter)
{
    struct KeyCase {
        int key;
        int length;
        bool checkOn;
        int expected;
    } cases[] = {
        {'7', 0, true, '7'},  {'A', 0, true, 0},   {'A', 0, false, 'A'}, {'7', 11, true, 0},
        {'7', 11, false, 0},  {8, 11, true, 8},     {8, 20, false, 8},    {'-', 3, true, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(registry::filterPartitaIvaKey(c.key, c.length, c.checkOn), c.expected)
            << c.key << " " << c.length << " " << c.checkOn;
}

} // namespace
