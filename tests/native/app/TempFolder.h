/*
 * Builds one folder per test from process id, suite and test name, so that tests running side by
 * side get different folders.
 */
#pragma once
// A fresh folder of the test's own, removed afterwards.

#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace kandilor::test {

class TTempFolderTest : public testing::Test {
protected:
    void SetUp() override {
        FFolder = std::filesystem::temp_directory_path() /
                  ("kandilor-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left files under a reused process id.
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }

    std::filesystem::path FFolder;
};

} // namespace kandilor::test
