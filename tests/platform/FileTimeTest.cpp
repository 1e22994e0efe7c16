/*
 * Checks conversion from Unix seconds and nanoseconds to a count of 100-nanosecond ticks and back:
 * one second adds 10000000, 999 ns truncates to 9, and an earlier time clamps to 0.
 */
#include "platform/FileTime.h"

#include <gtest/gtest.h>

TEST(FileTimeTest, CountsHundredNanosecondsSince1601) {
    EXPECT_EQ(Platform::FileTimeFromUnix(0, 0), 116444736000000000ULL);
    EXPECT_EQ(Platform::FileTimeFromUnix(1, 999), 116444736010000009ULL);
    EXPECT_EQ(Platform::FileTimeToDateTime(116444736000000000ULL).toMSecsSinceEpoch(), 0);
    EXPECT_EQ(Platform::FileTimeFromUnix(-Platform::kSecondsFrom1601To1970 - 1, 0), 0u);
}
