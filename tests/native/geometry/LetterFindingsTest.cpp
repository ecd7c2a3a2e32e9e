// Stacked copies, crossing letters and hairlines, on drawings small enough to
// see by eye, and piles of outlines that must not make the search run long.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/HairlineLetters.h"
#include "geometry/LetterFindings.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::OpenPath;
using test::Polygon;
using test::Square;

TLetterFindings Findings(const TDrawing& drawing, TLedMode mode = lmModule) {
    std::vector<TLedLetter> letters;
    const TLedLayout layout = BuildLayout(drawing, mode, 10, 10, letters);
    return FindLetterFindings(drawing, mode, layout, letters);
}

// The square (0, 0)-(100, 100) walked from another corner, the other way round.
TContour SquareFromTopRightBackwards() {
    return Polygon({{100, 100}, {100, 0}, {0, 0}, {0, 100}, {100, 100}}, true, 400);
}

// A circle of radius 20 round (50, 50) flattened into Points corners.
TContour Circle(int Points) {
    TContour c;
    for (int i = 0; i < Points; ++i) {
        const double a = 2 * 3.14159265358979323846 * i / Points;
        c.Points.push_back({50 + 20 * std::cos(a), 50 + 20 * std::sin(a)});
    }
    c.Closed = true;
    c.LengthMm = 2 * 3.14159265358979323846 * 20;
    c.MeasureBounds();
    return c;
}

TEST(LetterFindings, AShapeDrawnTwiceIsACopyWhateverItsStartAndDirection) {
    // In one curve, and across two selected shapes, with the closing point
    // repeated or not: each time the later square is the copy.
    const struct {
        const char* Name;
        TDrawing Drawing;
    } cases[] = {
        {"one curve", {{Square(0, 0, 100, 100), Square(0, 0, 100, 100)}}},
        {"two shapes", {{Square(0, 0, 100, 100)}, {SquareFromTopRightBackwards()}}},
        {"within the tolerance", {{Square(0, 0, 100, 100)}, {Square(0.04, -0.04, 100.03, 100)}}},
        // The same line with other nodes.
        {"an extra node on an edge",
         {{Square(0, 0, 100, 100)},
          {Polygon({{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}}, true, 400)}}},
        {"a circle flattened otherwise", {{Circle(64)}, {Circle(97)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TLetterFindings findings = Findings(c.Drawing);
        ASSERT_EQ(findings.Copies.size(), 1u);
        EXPECT_EQ(findings.Copies[0], (TStackedCopy{1, 0, false}));
        EXPECT_TRUE(findings.Overlaps.empty()); // a copy is named once
        EXPECT_FALSE(findings.Incomplete);
    }
}

TEST(LetterFindings, NearlyTheSameIsNoCopy) {
    // Moved by a tenth of a millimetre, or with a notch: two outlines.
    EXPECT_TRUE(Findings({{Square(0, 0, 100, 100)}, {Square(0.1, 0, 100.1, 100)}}).Copies.empty());
    EXPECT_TRUE(Findings({{Square(0, 0, 100, 100)},
                          {Polygon({{0, 0}, {50, 2}, {100, 0}, {100, 100}, {0, 100}}, true, 400)}})
                    .Copies.empty());
    // A counter exactly where another letter stands cuts a hole there.
    EXPECT_TRUE(Findings({{Square(0, 0, 300, 300), Square(100, 100, 200, 200)},
                          {Square(100, 100, 200, 200)}})
                    .Copies.empty());
}

TEST(LetterFindings, CountersDrawnTwiceAreNamedByTheirLetter) {
    // A ring whose hole was pasted twice: the hole's copy belongs to letter 0.
    const TLetterFindings findings =
        Findings({{Square(0, 0, 100, 100), Square(20, 20, 80, 80), Square(20, 20, 80, 80)}});
    ASSERT_EQ(findings.Copies.size(), 1u);
    EXPECT_EQ(findings.Copies[0], (TStackedCopy{0, 0, true}));

    // A ring pasted twice is the ring's copy; its hole goes with it.
    const TLetterFindings ring = Findings({{Square(0, 0, 100, 100), Square(20, 20, 80, 80)},
                                           {Square(0, 0, 100, 100), Square(20, 20, 80, 80)}});
    EXPECT_EQ(ring.Copies, (std::vector<TStackedCopy>{{1, 0, false}}));
}

TEST(LetterFindings, PathsDrawnTwiceAreCopiesInPathMode) {
    // Backwards, and traced again with a node more on the way.
    const TDrawing drawing{{OpenPath({{0, 0}, {50, 10}, {100, 0}}, 120)},
                           {OpenPath({{100, 0}, {50, 10}, {0, 0}}, 120)},
                           {OpenPath({{0, 0}, {25, 5}, {50, 10}, {100, 0}}, 120)},
                           {Square(0, 0, 100, 0.001)}};
    const TLetterFindings findings = Findings(drawing, lmPath);
    EXPECT_EQ(findings.Copies, (std::vector<TStackedCopy>{{1, 0, false}, {2, 0, false}}));
    EXPECT_TRUE(findings.Hairlines.empty()); // paths are measured, not filled
}

TEST(LetterFindings, LettersLaidOverEachOtherOverlap) {
    const struct {
        const char* Name;
        TDrawing Drawing;
        std::vector<TLetterOverlap> Overlaps;
    } cases[] = {
        {"two shapes", {{Square(0, 0, 100, 100)}, {Square(50, 50, 150, 150)}}, {{0, 1}}},
        // Unwelded script: both are bodies of one curve, neither holds the
        // other's first point.
        {"one curve", {{Square(0, 0, 100, 100), Square(60, -10, 160, 90)}}, {{0, 1}}},
        // A bar through the stroke of an O: it crosses body and counter.
        {"through a ring",
         {{Square(0, 0, 100, 100), Square(20, 20, 80, 80)}, {Square(-10, 40, 50, 60)}},
         {{0, 1}}},
        // Edges on one line, nothing crossing: a copy moved by a millimetre,
        // two squares of one curve sharing edges.
        {"moved by a millimetre", {{Square(0, 0, 200, 200)}, {Square(1, 0, 201, 200)}}, {{0, 1}}},
        {"sharing edges in one curve",
         {{Square(100, 100, 300, 300), Square(200, 100, 400, 300)}},
         {{0, 1}}},
        {"touching", {{Square(0, 0, 100, 100)}, {Square(100, 0, 200, 100)}}, {}},
        // A cedilla hanging into its letter where no row of either passes:
        // nothing is counted twice.
        {"a tail no row passes", {{Square(0, 10, 100, 100)}, {Square(40, 0, 60, 12)}}, {}},
        {"inside a ring's hole",
         {{Square(0, 0, 100, 100), Square(20, 20, 80, 80)}, {Square(30, 30, 70, 70)}},
         {}},
        {"a hair's overlap", {{Square(0, 0, 100, 100)}, {Square(99.9, 0, 200, 100)}}, {}},
        {"boxes only",
         {{Polygon({{0, 0}, {100, 0}, {0, 100}})}, {Polygon({{100, 100}, {100, 10}, {10, 100}})}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TLetterFindings findings = Findings(c.Drawing);
        EXPECT_EQ(findings.Overlaps, c.Overlaps);
        EXPECT_TRUE(findings.Copies.empty());
    }
}

TEST(LetterFindings, ALetterWholeOnAnothersFillIsNested) {
    const struct {
        const char* Name;
        TDrawing Drawing;
        std::vector<TNestedLetter> Nested;
    } cases[] = {
        // An inner outline pasted as a shape of its own: a hole CorelDRAW
        // never made one, so both squares are filled.
        {"a hole drawn apart", {{Square(0, 0, 100, 100)}, {Square(20, 20, 80, 80)}}, {{1, 0}}},
        {"the larger drawn later", {{Square(20, 20, 80, 80)}, {Square(0, 0, 100, 100)}}, {{0, 1}}},
        {"an offset left behind",
         {{Square(10, 10, 290, 290)}, {Square(20, 20, 280, 280)}},
         {{1, 0}}},
        // In the hole of a ring nothing is filled twice.
        {"in a ring's hole",
         {{Square(0, 0, 100, 100), Square(20, 20, 80, 80)}, {Square(30, 30, 70, 70)}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TLetterFindings findings = Findings(c.Drawing);
        EXPECT_EQ(findings.Nested, c.Nested);
        EXPECT_TRUE(findings.Overlaps.empty());
        EXPECT_TRUE(findings.Copies.empty());
    }
}

TEST(LetterFindings, HairlinesAreLettersNoLedFitsIn) {
    // 100 x 0.001 mm gets ten modules at a pitch of 10; a frame drawn as a
    // ring 2 mm wide gets rows too. A bar 20 mm wide is a letter.
    const TDrawing drawing{{Square(0, 0, 100, 0.001)},
                           {Square(0, 0, 500, 200), Square(2, 2, 498, 198)},
                           {Square(0, 300, 100, 320)}};
    std::vector<TLedLetter> letters;
    const TLedLayout layout = BuildLayout(drawing, lmModule, 10, 10, letters);
    ASSERT_EQ(letters.size(), 3u);
    ASSERT_EQ(letters[0].Modules, 10);
    const TLetterFindings findings = FindLetterFindings(drawing, lmModule, layout, letters);
    EXPECT_EQ(findings.Hairlines, (std::vector<std::size_t>{0, 1}));
    EXPECT_NEAR(LetterStripWidth(drawing[1], letters[1]), 2, 0.05);
    EXPECT_NEAR(LetterStripWidth(drawing[2], letters[2]), 2 * 2000.0 / 240, 1e-9);
}

TEST(LetterFindings, AnOrdinaryDrawingHasNone) {
    const TLetterFindings findings = Findings({{Square(0, 0, 100, 100), Square(20, 20, 80, 80)},
                                               {Square(200, 0, 300, 100)},
                                               {Square(400, 0, 500, 100)}});
    EXPECT_TRUE(findings.Empty());
    EXPECT_FALSE(findings.Incomplete);
}

TEST(LetterFindings, PilesOfOutlinesEndWithinTheBudget) {
    // Twenty thousand copies of one square are each a copy of the first.
    TDrawing copies;
    for (int i = 0; i < 20000; ++i)
        copies.push_back({Square(0, 0, 100, 100)});
    std::vector<TLedLetter> letters;
    TLetterFindings findings = FindLetterFindings(
        copies, lmModule, BuildLayout(copies, lmModule, 50, 50, letters), letters);
    EXPECT_EQ(findings.Copies.size(), 19999u);
    EXPECT_TRUE(findings.Overlaps.empty());
    EXPECT_FALSE(findings.Incomplete);

    // Three thousand different outlines in one box, each a square with a
    // notch of its own: the copy search compares each with a bounded number,
    // and says it stopped short.
    TDrawing fan;
    for (int i = 0; i < 3000; ++i)
        fan.push_back(
            {Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {10.0 + i % 60, 20.0 + i / 60}})});
    findings =
        FindLetterFindings(fan, lmModule, BuildLayout(fan, lmModule, 50, 50, letters), letters);
    EXPECT_TRUE(findings.Copies.empty());
    EXPECT_TRUE(findings.Incomplete);
}

} // namespace
} // namespace kandilor
