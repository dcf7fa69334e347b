#pragma once

#include "platform/vb/error.h"

#include <functional>
#include <gtest/gtest.h>

// Runs statement and checks it raises the vb::Error with number.
#define EXPECT_VB_ERROR(statement, expectedNumber)                                        \
    do {                                                                                  \
        try {                                                                             \
            statement;                                                                    \
            ADD_FAILURE() << #statement " raised no error, expected " << (expectedNumber); \
        } catch (const vb::Error& error__) {                                              \
            EXPECT_EQ(error__.number, (expectedNumber))                                   \
                << #statement ": " << error__.description.toStdString();                  \
        }                                                                                 \
    } while (false)

// The number of the vb::Error that action raises, 0 when it raises none; for
// tables of cases, where one line per case reads better than a macro.
inline long errorNumberOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const vb::Error& error) {
        return error.number;
    }
    return 0;
}
