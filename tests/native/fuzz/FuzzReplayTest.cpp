// Every input a fuzz target ever broke on, and its starting corpus, run
// again through the target's own check, one test per file: a finding stays
// fixed once fixed. Findings listed in open-findings.txt are still awaiting
// their fix; they are skipped with their reason, never silently.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzChecks.h"

namespace kandilor {
namespace {

namespace fs = std::filesystem;

const fs::path kFindings = fs::path(KANDILOR_FIXTURES_DIR) / "fuzz";
const fs::path kOpenFindings = kFindings / "open-findings.txt";
const fs::path kCorpus = KANDILOR_FUZZ_CORPUS_DIR;

struct TReplayCase {
    std::string Target;
    fs::path File;
};

std::ostream& operator<<(std::ostream& Out, const TReplayCase& Case) {
    return Out << Case.Target << '/' << Case.File.filename().string();
}

// "<target>/<file>" to the reason it is still open.
std::map<std::string, std::string> OpenFindings() {
    std::map<std::string, std::string> open;
    std::ifstream in(kOpenFindings);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        open[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    return open;
}

std::vector<TReplayCase> CasesIn(const fs::path& Root) {
    std::vector<TReplayCase> cases;
    for (const fuzz::TFuzzTarget& target : fuzz::FuzzTargets()) {
        const fs::path folder = Root / target.Name;
        if (!fs::is_directory(folder))
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                cases.push_back({std::string(target.Name), entry.path()});
    }
    std::sort(cases.begin(), cases.end(),
              [](const TReplayCase& A, const TReplayCase& B) { return A.File < B.File; });
    return cases;
}

std::vector<std::uint8_t> Bytes(const fs::path& File) {
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string CaseName(const testing::TestParamInfo<TReplayCase>& Info) {
    std::string name = Info.param.Target + "_" + Info.param.File.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](unsigned char C) { return !std::isalnum(C); }, '_');
    return name;
}

class FuzzReplay : public testing::TestWithParam<TReplayCase> {};

TEST_P(FuzzReplay, HoldsEveryInvariant) {
    const TReplayCase& replay = GetParam();
    const std::string key = replay.Target + "/" + replay.File.filename().string();
    const std::map<std::string, std::string> open = OpenFindings();
    if (const auto found = open.find(key); found != open.end())
        GTEST_SKIP() << "open finding: " << found->second;
    const fuzz::TFuzzTarget* target = fuzz::FindFuzzTarget(replay.Target);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Check(Bytes(replay.File)), "") << replay.File;
}

INSTANTIATE_TEST_SUITE_P(Finding, FuzzReplay, testing::ValuesIn(CasesIn(kFindings)), CaseName);
INSTANTIATE_TEST_SUITE_P(StartingCorpus, FuzzReplay, testing::ValuesIn(CasesIn(kCorpus)), CaseName);

// Everything stored beside the findings must be replayed or listed: a
// folder named after no target, or an open finding without its file, would
// drop out of sight.
TEST(FuzzFindings, EveryStoredFileIsReplayed) {
    for (const fs::directory_entry& entry : fs::directory_iterator(kFindings)) {
        if (entry.is_directory())
            EXPECT_NE(fuzz::FindFuzzTarget(entry.path().filename().string()), nullptr)
                << entry.path();
        else
            EXPECT_EQ(entry.path(), kOpenFindings) << "a finding outside a target folder";
    }
    for (const auto& [key, reason] : OpenFindings())
        EXPECT_TRUE(fs::is_regular_file(kFindings / key)) << key << " is listed as open";
}

// A target without a starting corpus would start from nothing.
TEST(FuzzFindings, EveryTargetHasAStartingCorpus) {
    for (const fuzz::TFuzzTarget& target : fuzz::FuzzTargets()) {
        const std::vector<TReplayCase> all = CasesIn(kCorpus);
        EXPECT_GE(std::count_if(all.begin(), all.end(),
                                [&](const TReplayCase& C) { return C.Target == target.Name; }),
                  3)
            << target.Name;
    }
}

} // namespace
} // namespace kandilor
