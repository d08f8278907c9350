/*
 * Checks that the tests run with the headless back-end already selected.
 */
#include "platform/backend.h"

#include <gtest/gtest.h>

TEST(Backend, TestsRunHeadlessFromTheEnvironment) { EXPECT_TRUE(platform::IsHeadless()); }
