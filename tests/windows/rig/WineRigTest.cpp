// The rig the Windows suites stand on: what they are given must hold inside
// Wine, not only on Linux.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Suites open fixtures as KANDILOR_FIXTURES_DIR "/name"; the folder is on the
// Linux side and reached through Wine's drive Z:, whatever the current drive.
TEST(WineRig, FixturesPathReachesTheSourceTreeThroughDriveZ) {
    const std::filesystem::path fixtures{KANDILOR_FIXTURES_DIR};
    EXPECT_EQ(fixtures.root_name().string(), "Z:");

    // The fixtures folder may still be empty, and git keeps no empty folder;
    // this file sits beside it in every checkout.
    const auto neighbour = fixtures.parent_path() / "windows" / "rig" / "WineRigTest.cpp";
    std::ifstream file{neighbour};
    ASSERT_TRUE(file.is_open()) << neighbour.string();
    std::string firstLine;
    std::getline(file, firstLine);
    EXPECT_EQ(firstLine,
              "// The rig the Windows suites stand on: what they are given must hold inside");
}

} // namespace
