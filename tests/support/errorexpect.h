#pragma once

#include "platform/vb/error.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// The vb::Error that action raises, nothing when it raises none; for checks
// of what a failure's description says beside its number.
inline std::optional<vb::Error> vbErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const vb::Error& error) {
        return error;
    }
    return std::nullopt;
}

// The number of the vb::Error that action raises, 0 when it raises none; for
// tables of cases, where one line per case reads better than a macro.
inline long errorNumberOf(const std::function<void()>& action)
{
    const std::optional<vb::Error> error = vbErrorOf(action);
    return error ? error->number : 0;
}

// Runs statement and checks it raises the vb::Error with number and, when a
// third argument is given, exactly that description.
#define EXPECT_VB_ERROR(statement, ...) EXPECT_VB_ERROR_IMPL_(statement, __VA_ARGS__, std::nullopt)
#define EXPECT_VB_ERROR_IMPL_(statement, expectedNumber, expectedDescription, ...)                          \
    do {                                                                                                   \
        const std::optional<vb::Error> error__ = vbErrorOf([&] { statement; });                            \
        if (!error__) {                                                                                    \
            ADD_FAILURE() << #statement " raised no error, expected " << (expectedNumber);                 \
            break;                                                                                         \
        }                                                                                                  \
        EXPECT_EQ(error__->number, (expectedNumber)) << #statement ": " << error__->description.toStdString(); \
        const std::optional<QString> description__ = (expectedDescription);                                \
        if (description__) {                                                                               \
            EXPECT_EQ(error__->description, *description__) << #statement;                                 \
        }                                                                                                  \
    } while (false)
