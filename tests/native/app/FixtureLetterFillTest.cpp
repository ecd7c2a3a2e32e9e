// Every drawing among the fixtures, read as the command line reads it, filled
// by the product and by the straightforward reference fill: the same layout
// to the last bit, or the same error.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli/DrawingReader.h"
#include "geometry/LedGeometry.h"
#include "tests/native/support/FillComparison.h"
#include "tests/native/support/LetterChecks.h"

namespace kandilor {
namespace {

const std::filesystem::path kFixtures = KANDILOR_FIXTURES_DIR;

// Fixtures that are no drawing at all: their reading must fail.
const std::set<std::string> kUnreadable{"svg-broken.svg"};

std::vector<std::filesystem::path> SvgFixtures() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FixtureLetterFill, EveryFixtureFillsAsTheReferenceDoes) {
    // Row pitches from a keystroke's way to 10 mm and on to the finest the
    // demo sign is benchmarked at.
    const double rowPitches[] = {100, 10, 1, 0.1};
    const double modulePitches[] = {10, 1};
    std::set<std::string> compared;
    for (const std::filesystem::path& file : SvgFixtures()) {
        const std::string name = file.filename().string();
        if (kUnreadable.count(name) != 0) {
            EXPECT_ANY_THROW(ReadDrawingSelection(file.string())) << name;
            continue;
        }
        const TCorelSelection selection = ReadDrawingSelection(file.string());
        ASSERT_FALSE(selection.Drawing.empty()) << name;
        for (TLedMode mode : {lmModule, lmStrip})
            for (double modulePitch : modulePitches)
                for (double rowPitch : rowPitches) {
                    const TDrawing& drawing = selection.Drawing;
                    EXPECT_EQ(test::FillDifference(
                                  test::ProductFill(drawing, mode, modulePitch, rowPitch),
                                  test::ReferenceFill(drawing, mode, modulePitch, rowPitch)),
                              "")
                        << name << ", mode " << int(mode) << ", pitches " << modulePitch << " / "
                        << rowPitch;
                    EXPECT_EQ(test::LetterDifference(drawing, mode, modulePitch, rowPitch), "")
                        << name << ", mode " << int(mode) << ", pitches " << modulePitch << " / "
                        << rowPitch;
                }
        EXPECT_EQ(test::LetterDifference(selection.Drawing, lmPath, 0, 0), "") << name;
        compared.insert(name);
    }
    // The loop must have met the drawings this suite is about.
    for (const char* name : {"demo-sign.svg", "Tabela.svg", "svg-shapes.svg", "svg-text.svg"})
        EXPECT_EQ(compared.count(name), 1u) << name;
}

} // namespace
} // namespace kandilor
