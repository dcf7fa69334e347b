#include "platform/vb/error.h"

#include <gtest/gtest.h>

TEST(Error, RaiseCarriesNumberAndStandardText)
{
    try {
        vb::raise(vb::ErrNo::TypeMismatch, QStringLiteral("Modulo"));
        FAIL() << "no error raised";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 13);
        EXPECT_EQ(e.description, QStringLiteral("Tipo non corrispondente"));
        EXPECT_EQ(e.source, QStringLiteral("Modulo"));
    }
}
