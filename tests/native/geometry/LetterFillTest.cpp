/*
 * Feeds small drawings to BuildLayout and compares the rows, runs, module counts and metres with
 * values worked out by hand. A letter's height is split into rows, each row is cut where it
 * crosses the letter's contours, and in module mode the pieces are filled with modules. The later
 * tests cover the limits that end in ERangeError, the containment test behind nesting, and
 * coordinates that are infinite or not numbers.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/LedGeometry.h"
#include "geometry/LetterFill.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::OpenPath;
using test::Polygon;
using test::Square;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Gives one Y per run, so it equals the list of rows only where each row is a single run, as in a
// plain square.
std::vector<double> RowYs(const TLedLayout& layout) {
    std::vector<double> ys;
    for (const TLedRun& run : layout.Runs)
        ys.push_back(run.Y);
    return ys;
}

// The row count is height over pitch rounded up, and each row lies in the middle of its band. At
// pitch 30, 100 / 30 gives 4 rows of 25 mm, the first at 12.5; a pitch above the height still
// gives one row.
TEST(LetterFill, RowsSplitTheHeightIntoEqualBands) {
    struct Case {
        double rowPitch;
        std::vector<double> ys;
    } const cases[] = {
        {30, {12.5, 37.5, 62.5, 87.5}},
        {20, {10, 30, 50, 70, 90}},
        {25, {12.5, 37.5, 62.5, 87.5}}, // 100 / 25 is 4 rows, not 5
        {500, {50}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowYs(BuildLayout({{Square(0, 0, 100, 100)}}, lmStrip, 0, c.rowPitch)), c.ys)
            << "row pitch " << c.rowPitch;
    }
}

// Width over pitch is rounded up, so 100 / 30 gives 4 modules and a short run still gets one. A
// run must be wider than 0.000001 mm: exactly that width is dropped.
TEST(LetterFill, ModulesPerRun) {
    struct Case {
        double width;
        double modulePitch;
        std::int32_t modules; // 0: no run at all
    } const cases[] = {
        {100, 25, 4}, {100, 30, 4}, {0.5, 100, 1}, {0.000001, 1, 0}, {0.0000011, 1, 1},
    };
    for (const auto& c : cases) {
        // The row pitch of 1000 on a height of 10 leaves one row, so the counts below belong to a
        // single run.
        const TLedLayout layout =
            BuildLayout({{Square(0, 0, c.width, 10)}}, lmModule, c.modulePitch, 1000);
        if (c.modules == 0) {
            EXPECT_TRUE(layout.Runs.empty()) << c.width;
        } else {
            // Must be an ASSERT: it leaves the test before Runs[0] is read from an empty vector.
            ASSERT_EQ(layout.Runs.size(), 1u) << c.width;
            EXPECT_EQ(layout.Runs[0].ModuleCount, c.modules) << c.width;
            EXPECT_EQ(layout.Modules, c.modules);
        }
    }
}

TEST(LetterFill, CounterCutsTheRowsOfItsLetter) {
    const TDrawing o{{Square(0, 0, 100, 100), Square(25, 25, 75, 75)}};
    const std::vector<TLedRun> expected{
        {0, 100, 12.5, 4}, {0, 25, 37.5, 1},   {75, 100, 37.5, 1},
        {0, 25, 62.5, 1},  {75, 100, 62.5, 1}, {0, 100, 87.5, 4},
    };
    const TLedLayout module = BuildLayout(o, lmModule, 30, 30);
    EXPECT_EQ(module.Runs, expected);
    EXPECT_EQ(module.Modules, 12);

    // Strip mode cuts the same runs but leaves every ModuleCount at 0.
    const TLedLayout strip = BuildLayout(o, lmStrip, 30, 30);
    ASSERT_EQ(strip.Runs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        TLedRun run = expected[i];
        run.ModuleCount = 0;
        EXPECT_EQ(strip.Runs[i], run);
    }
    // Two full rows of 100 mm and four pieces of 25 mm make 300 mm.
    EXPECT_DOUBLE_EQ(strip.Meters, 0.3);
    EXPECT_EQ(strip.Modules, 0);
}

// The full square takes 4 rows of 4 modules, 16. As a separate shape the inner square adds 2 rows
// of 2, giving 20. With the counter the ring has 12 and the island 1, giving 13. Twins have the
// same box, so neither is the other's counter: 16 + 16.
TEST(LetterFill, NestingTotals) {
    struct Case {
        const char* name;
        TDrawing drawing;
        std::int64_t modules;
    } const cases[] = {
        {"the O's outlines as two shapes are two letters",
         {{Square(0, 0, 100, 100)}, {Square(25, 25, 75, 75)}},
         20},
        {"an island inside a counter is a letter of its own",
         {{Square(0, 0, 100, 100), Square(20, 20, 80, 80), Square(40, 40, 60, 60)}},
         13},
        {"identical twins are both filled", {{Square(0, 0, 100, 100), Square(0, 0, 100, 100)}}, 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildLayout(c.drawing, lmModule, 30, 30).Modules, c.modules) << c.name;
}

// Runs are grouped by letter, not sorted by height over the shape: the island's row at 50 comes
// last although it lies between the ring's rows at 37.5 and 62.5.
TEST(LetterFill, IslandRunsComeAfterItsLettersRuns) {
    const TShape shape{Square(0, 0, 100, 100), Square(20, 20, 80, 80), Square(40, 40, 60, 60)};
    const TLedLayout layout = BuildLayout({shape}, lmModule, 30, 30);
    const std::vector<TLedRun> expected{
        {0, 100, 12.5, 4},  {0, 20, 37.5, 1},  {80, 100, 37.5, 1}, {0, 20, 62.5, 1},
        {80, 100, 62.5, 1}, {0, 100, 87.5, 4}, {40, 60, 50, 1},
    };
    EXPECT_EQ(layout.Runs, expected);
}

// An edge covers its lower end but not its upper one. The row at 37.5 therefore meets the
// counter's sides, while the row at 62.5 passes just above them and stays whole.
TEST(LetterFill, RowOnACountersLowerEdgeIsCutButNotOnItsUpperEdge) {
    const TShape shape{Square(0, 0, 100, 100), Square(25, 37.5, 75, 62.5)};
    const std::vector<TLedRun> expected{
        {0, 100, 12.5, 0}, {0, 25, 37.5, 0},  {75, 100, 37.5, 0},
        {0, 100, 62.5, 0}, {0, 100, 87.5, 0},
    };
    EXPECT_EQ(BuildLayout({shape}, lmStrip, 0, 30).Runs, expected);
}

// The only row, at 50, runs through the left and right corners. Counting a corner for both its
// edges would pair 0 with 0 and 100 with 100, leaving no run wide enough to keep.
TEST(LetterFill, RowThroughTwoVerticesCrossesEachOnce) {
    const TContour diamond = Polygon({{50, 0}, {100, 50}, {50, 100}, {0, 50}});
    const TLedLayout layout = BuildLayout({{diamond}}, lmStrip, 0, 100);
    EXPECT_EQ(layout.Runs, (std::vector<TLedRun>{{0, 100, 50, 0}}));
}

// The open path crosses the square's rows and reaches far above it, so letting it take part would
// change the run ends or the row count. The skipped count adds up over both shapes.
TEST(LetterFill, OpenContoursAreCountedAndTakeNoPart) {
    const TDrawing drawing{
        {Square(0, 0, 100, 100), OpenPath({{-10, 50}, {110, 50}, {50, 200}})},
        {OpenPath({{0, 0}, {1, 1}})},
    };
    for (TLedMode mode : {lmModule, lmStrip}) {
        const TLedLayout layout = BuildLayout(drawing, mode, 30, 30);
        EXPECT_EQ(layout.SkippedOpenPaths, 2);
        EXPECT_EQ(layout.Runs.size(), 4u);
        for (const TLedRun& run : layout.Runs) {
            EXPECT_EQ(run.Left, 0);
            EXPECT_EQ(run.Right, 100);
        }
    }
}

TEST(LetterFill, FlatClosedContourMakesNoRowAndContainsNothing) {
    const TContour flat = Polygon({{0, 5}, {100, 5}, {50, 5}});
    const TLedLayout layout = BuildLayout({{flat, Square(10, 5, 20, 5.000001)}}, lmModule, 10, 1);
    // The tiny square is a letter of its own: the flat contour is no parent.
    EXPECT_EQ(layout.Runs.size(), 1u);
}

// Passes only when ERangeError is thrown with exactly this text; the message tells the user which
// setting to change, so the wording is part of the check.
void ExpectRangeError(const TDrawing& drawing, TLedMode mode, double modulePitch, double rowPitch,
                      const std::string& message) {
    try {
        BuildLayout(drawing, mode, modulePitch, rowPitch);
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.what(), message);
    }
}

// Exactly 100000 rows are allowed. A height of 100000.01 at pitch 1 rounds up to 100001 and is
// refused.
TEST(LetterFill, RowsLimitPerLetter) {
    const TLedLayout layout = BuildLayout({{Square(0, 0, 1, 100000)}}, lmStrip, 0, 1);
    EXPECT_EQ(layout.Runs.size(), 100000u);
    ExpectRangeError({{Square(0, 0, 1, 100000.01)}}, lmStrip, 0, 1,
                     "Çizim boyutuna göre sıra aralığını artırın.");
    // Tested before any row: the first, valid shape's runs do not matter.
    ExpectRangeError({{Square(0, 0, 1, 1)}, {Square(0, 0, 1, kInf)}}, lmModule, 1, 1,
                     "Çizim boyutuna göre sıra aralığını artırın.");
}

// One row of 1000000 modules is allowed; 1000000.01 rounds up to one module more.
TEST(LetterFill, ModulesLimitPerRun) {
    const TLedLayout layout = BuildLayout({{Square(0, 0, 1000000, 1)}}, lmModule, 1, 10);
    EXPECT_EQ(layout.Modules, 1000000);
    ExpectRangeError({{Square(0, 0, 1000000.01, 1)}}, lmModule, 1, 10,
                     "Çizim boyutuna göre modül aralığını artırın.");
    // Strip mode has no modules and so no such limit.
    EXPECT_NO_THROW(BuildLayout({{Square(0, 0, 1e12, 1)}}, lmStrip, 1, 10));
}

// Each letter has 50000 rows, well under its own limit, so only the total can fail: the third
// shape brings run 100001.
TEST(LetterFill, RunsLimitCountsOverTheWholeDrawing) {
    const TDrawing full{{Square(0, 0, 1, 50000)}, {Square(0, 0, 1, 50000)}};
    EXPECT_EQ(BuildLayout(full, lmStrip, 0, 1).Runs.size(), 100000u);
    TDrawing over = full;
    over.push_back({Square(0, 0, 1, 1)});
    ExpectRangeError(over, lmStrip, 0, 1, "Daha az nesne seçin veya sıra aralığını artırın.");
    ExpectRangeError(over, lmModule, 1, 1, "Daha az nesne seçin veya sıra aralığını artırın.");
}

TEST(LetterFill, ContainsContourRules) {
    // Starts with a leftover value and is reused by every call below, so old contents must not
    // affect an answer.
    std::vector<double> scratch{42};
    const TContour outer = Square(0, 0, 100, 100);
    EXPECT_TRUE(ContainsContour(outer, Square(25, 25, 75, 75), scratch));
    EXPECT_TRUE(
        ContainsContour(outer, Square(0, 0, 100, 50), scratch)); // touching boxes pass the box test
    EXPECT_FALSE(ContainsContour(outer, Square(0, 0, 100, 100), scratch)); // same box
    EXPECT_FALSE(ContainsContour(outer, Square(50, 50, 150, 60), scratch));
    // Box inside, first point outside the L-shaped outer.
    const TContour ell = Polygon({{0, 0}, {100, 0}, {100, 10}, {10, 10}, {10, 100}, {0, 100}});
    EXPECT_FALSE(ContainsContour(ell, Square(50, 50, 60, 60), scratch));
    // Lies wholly in the upright arm, which spans 0..10 in X.
    EXPECT_TRUE(ContainsContour(ell, Square(2, 50, 8, 60), scratch));
}

// Coordinates no real drawing holds must still give a defined result: no
// undefined behaviour (the sanitizers watch), no NaN run, invariants kept.
TEST(LetterFill, NonFiniteCoordinatesStayDefined) {
    const TDrawing drawings[] = {
        {{Polygon({{0, 0}, {kNaN, 10}, {10, 10}, {10, 0}})}},
        {{Polygon({{kNaN, kNaN}, {10, 0}, {10, 10}})}},
        {{Polygon({{0, 0}, {1e308, 0}, {-1e308, 10}, {1e308, 20}, {0, 30}})}},
        {{Square(0, 0, 100, 100), Polygon({{kNaN, 10}, {20, 10}, {20, 20}})}},
        {{Square(-kInf, 0, kInf, 10)}},
    };
    for (const TDrawing& drawing : drawings) {
        for (TLedMode mode : {lmModule, lmStrip}) {
            try {
                const TLedLayout layout = BuildLayout(drawing, mode, 10, 3);
                std::int64_t modules = 0;
                for (const TLedRun& run : layout.Runs) {
                    // Also catches a NaN end, since a comparison with NaN is false.
                    EXPECT_GT(run.Right - run.Left, 0.000001);
                    if (mode == lmModule) {
                        EXPECT_GE(run.ModuleCount, 1);
                    }
                    modules += run.ModuleCount;
                }
                EXPECT_EQ(layout.Modules, modules);
                // Infinite metres are accepted here, as from the square with infinite sides in
                // strip mode; only NaN is not.
                EXPECT_FALSE(std::isnan(layout.Meters));
            } catch (const ERangeError&) {
                // An infinite run counts against the module limit.
            }
        }
    }
}

TEST(LetterFill, InfiniteOverInfiniteCountsAgainstTheLimits) {
    // inf / inf is not a number: no count can be taken, so the limit stands.
    ExpectRangeError({{Square(0, 0, 1, kInf)}}, lmStrip, 0, kInf,
                     "Çizim boyutuna göre sıra aralığını artırın.");
    // The row at 5 meets the slope at 5e307, but 1e308 * 5 on the way there exceeds the largest
    // double, about 1.8e308, and becomes infinite. Divided by the infinite pitch this gives NaN,
    // which a plain "greater than the limit" test would let through.
    const TContour wedge = Polygon({{0, 0}, {1e308, 10}, {0, 10}});
    ExpectRangeError({{wedge}}, lmModule, kInf, 20, "Çizim boyutuna göre modül aralığını artırın.");
}

TEST(LetterFill, OverflowingCrossingCountsAgainstTheModuleLimit) {
    // The sloped edge's crossing overflows to +inf: the run is infinitely long.
    const TContour wedge = Polygon({{0, 0}, {1e308, 10}, {0, 10}});
    // Here the pitch is finite, so the count itself is infinite rather than NaN; both must end in
    // the same error.
    ExpectRangeError({{wedge}}, lmModule, 10, 20, "Çizim boyutuna göre modül aralığını artırın.");
}

} // namespace
} // namespace kandilor
