#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Utf8Text.h"
#include "svg/SvgTextRuns.h"

namespace kandilor {

void PrintTo(const TSvgTextRun& Run, std::ostream* Out) {
    char script[5] = {};
    hb_tag_to_string(static_cast<hb_tag_t>(Run.Script), script);
    *Out << '[' << Run.Begin << ", " << Run.End << ") face " << Run.Face << ' ' << script
         << (Run.RightToLeft ? " rtl" : " ltr");
}

namespace {

struct TRunsCase {
    const char* Name;
    std::string Text;
    std::vector<std::size_t> Faces; // empty: all from face 0
    std::vector<TSvgTextRun> Runs;  // left to right on the line
};

void PrintTo(const TRunsCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class TextRuns : public testing::TestWithParam<TRunsCase> {};

TEST_P(TextRuns, InTheOrderTheLineShowsThem) {
    const std::vector<char32_t> codes = *DecodeUtf8(GetParam().Text);
    std::vector<std::size_t> faces = GetParam().Faces;
    faces.resize(codes.size(), 0);
    EXPECT_EQ(SvgTextRuns(codes, faces), GetParam().Runs);
}

const std::string kShalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"; // four Hebrew letters
const std::string kOlam = "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";   // four more
const std::string kSalam = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";  // four Arabic letters

constexpr hb_script_t kLatin = HB_SCRIPT_LATIN;
constexpr hb_script_t kHebrew = HB_SCRIPT_HEBREW;

INSTANTIATE_TEST_SUITE_P(
    Texts, TextRuns,
    testing::Values(
        TRunsCase{"Latin", "Tavuk 12.", {}, {{0, 9, 0, kLatin, false}}},
        TRunsCase{"Hebrew", kShalom, {}, {{0, 4, 0, kHebrew, true}}},
        TRunsCase{"Arabic", kSalam, {}, {{0, 4, 0, HB_SCRIPT_ARABIC, true}}},
        // A space between two right-to-left words belongs to them; between
        // right-to-left and left-to-right text, to the line.
        TRunsCase{"two Hebrew words", kShalom + " " + kOlam, {}, {{0, 9, 0, kHebrew, true}}},
        TRunsCase{"Hebrew in Latin",
                  "ab " + kShalom + " cd",
                  {},
                  {{0, 3, 0, kLatin, false}, {3, 7, 0, kHebrew, true}, {7, 10, 0, kLatin, false}}},
        // A number inside right-to-left text reads left to right, and the
        // words around it from the right.
        TRunsCase{"number in Hebrew",
                  kShalom + " 12 " + kOlam,
                  {},
                  {{7, 12, 0, kHebrew, true},
                   {5, 7, 0, HB_SCRIPT_COMMON, false},
                   {0, 5, 0, kHebrew, true}}},
        // Right-to-left runs of two faces turn round together.
        TRunsCase{"Hebrew in two faces",
                  kShalom,
                  {0, 0, 1, 1},
                  {{2, 4, 1, kHebrew, true}, {0, 2, 0, kHebrew, true}}},
        TRunsCase{"Latin in two faces",
                  "aXb",
                  {0, 1, 0},
                  {{0, 1, 0, kLatin, false}, {1, 2, 1, kLatin, false}, {2, 3, 0, kLatin, false}}},
        // A combining mark stays with its letter; leading punctuation takes
        // the script after it.
        TRunsCase{"mark", "\"e\xCC\x81", {}, {{0, 3, 0, kLatin, false}}},
        TRunsCase{"nothing", "", {}, {}}));

} // namespace
} // namespace kandilor
