// The hand-written manual page kandilor-cli.1 must offer exactly the options
// that kandilor-cli --help lists, and name every LED profile's number.

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/cli/Cli.h"
#include "estimate/LedProfiles.h"

namespace kandilor {
namespace {

std::set<std::string> LongOptions(const std::string& text) {
    const std::regex option(R"(--[a-z][a-z-]*[a-z])");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

std::string HelpText() {
    TCliPlatform platform;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCli({"--help"}, out, err, platform), kCliOk);
    return out.str();
}

// The page as groff reads it, with the escaped minus signs of option names
// turned back into hyphens and comment lines dropped.
std::string ManualPageText() {
    std::ifstream in(KANDILOR_MANUAL_PAGE, std::ios::binary);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".\\\"", 0) == 0)
            continue;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line.compare(i, 2, "\\-") == 0)
                ++i;
            text += line[i];
        }
        text += '\n';
    }
    return text;
}

TEST(ManualPage, OffersExactlyTheOptionsOfHelp) {
    const std::set<std::string> help = LongOptions(HelpText());
    ASSERT_GE(help.size(), 10u);
    const std::string page = ManualPageText();
    ASSERT_FALSE(page.empty()) << KANDILOR_MANUAL_PAGE;
    EXPECT_EQ(LongOptions(page), help);

    // Each option is documented in its own tagged paragraph.
    for (const std::string& option : help) {
        const std::regex tag("\\.TP\\n\\.B[IR]? " + option + "( |\\n)");
        EXPECT_TRUE(std::regex_search(page, tag)) << option << " has no paragraph of its own";
    }
}

TEST(ManualPage, NamesTheProgramAndItsProfileRange) {
    const std::string page = ManualPageText();
    EXPECT_NE(page.find(".TH KANDILOR-CLI 1"), std::string::npos);
    const std::string range = "0\\(en" + std::to_string(kLedProfiles.size() - 1);
    EXPECT_NE(page.find(range), std::string::npos) << "the page gives another profile range";
}

} // namespace
} // namespace kandilor
