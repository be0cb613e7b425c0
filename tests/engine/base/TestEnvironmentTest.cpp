#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "support/TestSupport.h"

// Every test program runs with the source and build trees and the pinned time zone it relies on.
TEST(TestEnvironmentTest, TreesAndTimeZoneArrive) {
    EXPECT_TRUE(std::filesystem::exists(testing_support::SourceDir() / "CMakeLists.txt"));
    EXPECT_TRUE(std::filesystem::exists(testing_support::BuildDir() / "CMakeCache.txt"));
    const char* zone = std::getenv("TZ");
    ASSERT_NE(zone, nullptr);
    EXPECT_STREQ(zone, "Asia/Tokyo");
}
