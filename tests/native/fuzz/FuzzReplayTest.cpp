// Every input a fuzz target ever broke on, and its starting corpus, run
// again through the target's own check: a finding stays fixed once fixed.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzChecks.h"

namespace kandilor {
namespace {

namespace fs = std::filesystem;

const fs::path kFindings = fs::path(KANDILOR_FIXTURES_DIR) / "fuzz";
const fs::path kCorpus = KANDILOR_FUZZ_CORPUS_DIR;

std::vector<std::uint8_t> Bytes(const fs::path& File) {
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> FilesIn(const fs::path& Folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(Folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder))
            if (entry.is_regular_file() && entry.path().filename() != ".gitkeep")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs every file of Folder through the target's check; answers how many.
std::size_t Replay(const fuzz::TFuzzTarget& Target, const fs::path& Folder) {
    const std::vector<fs::path> files = FilesIn(Folder);
    for (const fs::path& file : files) {
        const std::vector<std::uint8_t> bytes = Bytes(file);
        EXPECT_EQ(Target.Check(bytes), "") << file;
    }
    return files.size();
}

// A folder of findings must belong to a target, or its files would never run.
TEST(FuzzReplay, EveryFindingFolderNamesATarget) {
    if (!fs::is_directory(kFindings))
        return;
    for (const fs::directory_entry& entry : fs::directory_iterator(kFindings)) {
        if (entry.is_directory())
            EXPECT_NE(fuzz::FindFuzzTarget(entry.path().filename().string()), nullptr)
                << entry.path();
        else
            EXPECT_EQ(entry.path().filename(), ".gitkeep") << "a finding outside a target folder";
    }
}

TEST(FuzzReplay, StoredFindingsHoldEveryInvariant) {
    for (const fuzz::TFuzzTarget& target : fuzz::FuzzTargets()) {
        SCOPED_TRACE(std::string(target.Name));
        Replay(target, kFindings / target.Name);
    }
}

// The starting corpus passes the checks too, and is not empty: a target
// without one would start from nothing and this test would prove nothing.
TEST(FuzzReplay, StartingCorpusHoldsEveryInvariant) {
    for (const fuzz::TFuzzTarget& target : fuzz::FuzzTargets()) {
        SCOPED_TRACE(std::string(target.Name));
        EXPECT_GE(Replay(target, kCorpus / target.Name), 3u);
    }
}

} // namespace
} // namespace kandilor
