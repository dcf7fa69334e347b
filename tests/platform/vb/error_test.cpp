/*
 * Checks that raising a type mismatch yields a vb::Error with number 13, its standard Italian text
 * and the source given by the caller.
 */
#include "platform/vb/error.h"

#include "support/errorexpect.h"

#include <gtest/gtest.h>

TEST(Error, RaiseCarriesNumberAndStandardText)
{
    const std::optional<vb::Error> e = vbErrorOf([] { vb::raise(vb::ErrNo::TypeMismatch, QStringLiteral("Modulo")); });
    ASSERT_TRUE(e) << "no error raised";
    EXPECT_EQ(e->number, 13);
    EXPECT_EQ(e->description, QStringLiteral("Tipo non corrispondente"));
    EXPECT_EQ(e->source, QStringLiteral("Modulo"));
}
