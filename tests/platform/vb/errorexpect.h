#pragma once

#include "platform/vb/error.h"

#include <gtest/gtest.h>

// Runs statement and checks it raises the vb::Error with number.
#define EXPECT_VB_ERROR(statement, expectedNumber)                                   \
    do {                                                                             \
        try {                                                                        \
            statement;                                                               \
            ADD_FAILURE() << #statement " raised no error";                          \
        } catch (const vb::Error& error__) {                                         \
            EXPECT_EQ(error__.number, expectedNumber) << #statement;                 \
        }                                                                            \
    } while (false)
