// The layout letter by letter on drawings small enough to count by hand.

#include <vector>

#include <gtest/gtest.h>

#include "geometry/LedLetters.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::OpenPath;
using test::Square;

TEST(LedLetters, AnIslandInACounterIsALetterOfItsOwn) {
    // A ring (body 0..100 with the counter 20..80) holding a dot (40..60),
    // and a second shape with one square: three letters.
    const TDrawing drawing{{Square(0, 0, 100, 100), Square(20, 20, 80, 80), Square(40, 40, 60, 60)},
                           {Square(200, 0, 210, 10)}};
    std::vector<TLedLetter> letters;
    const TLedLayout layout = BuildLayout(drawing, lmModule, 10, 10, letters);

    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters[0].Shape, 0u);
    EXPECT_EQ(letters[0].Contour, 0u);
    EXPECT_EQ(letters[1].Shape, 0u);
    EXPECT_EQ(letters[1].Contour, 2u); // the island, not the counter
    EXPECT_EQ(letters[2].Shape, 1u);
    EXPECT_EQ(letters[2].Bounds, (TBoundsMm{200, 0, 210, 10}));

    // Ring: 10 rows; rows 2..7 cross the counter and have two runs of 20 mm
    // (2 modules each), the others one run of 100 mm (10 modules).
    EXPECT_EQ(letters[0].RunCount, 4u + 6u * 2u);
    EXPECT_EQ(letters[0].Modules, 4 * 10 + 12 * 2);
    // Island: 20 mm high, 2 rows of 2 modules; the square: one module.
    EXPECT_EQ(letters[1].FirstRun, letters[0].RunCount);
    EXPECT_EQ(letters[1].RunCount, 2u);
    EXPECT_EQ(letters[1].Modules, 4);
    EXPECT_EQ(letters[2].Modules, 1);
    EXPECT_EQ(letters[0].Modules + letters[1].Modules + letters[2].Modules, layout.Modules);
}

TEST(LedLetters, StripMetresArePerLetter) {
    const TDrawing drawing{{Square(0, 0, 1000, 10)}, {Square(0, 100, 500, 120)}};
    std::vector<TLedLetter> letters;
    const TLedLayout layout = BuildLayout(drawing, lmStrip, 0, 10, letters);
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_DOUBLE_EQ(letters[0].Meters, 1.0);
    EXPECT_DOUBLE_EQ(letters[1].Meters, 1.0); // two rows of 0.5 m
    EXPECT_EQ(letters[0].Modules, 0);
    EXPECT_DOUBLE_EQ(layout.Meters, 2.0);
}

TEST(LedLetters, PathModeHasOneItemPerPath) {
    const TDrawing drawing{{OpenPath({{0, 0}, {10, 0}}, 1500), Square(0, 0, 5, 5)},
                           {OpenPath({{0, 0}, {0, 10}}, 250)}};
    std::vector<TLedLetter> letters;
    const TLedLayout layout = BuildLayout(drawing, lmPath, 0, 0, letters);
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_DOUBLE_EQ(letters[0].Meters, 1.5);
    EXPECT_EQ(letters[1].Contour, 1u);
    EXPECT_DOUBLE_EQ(letters[1].Meters, 0.02);
    EXPECT_EQ(letters[2].Shape, 1u);
    EXPECT_DOUBLE_EQ(letters[2].Meters, 0.25);
    EXPECT_EQ(letters[0].Meters + letters[1].Meters + letters[2].Meters, layout.Meters);
}

TEST(LedLetters, NoLettersWithoutClosedBodies) {
    const TDrawing cases[] = {
        {}, {{OpenPath({{0, 0}, {10, 10}})}}, {{Square(0, 5, 10, 5)}}, // no height
    };
    for (const TDrawing& drawing : cases) {
        std::vector<TLedLetter> letters(2);
        const TLedLayout layout = BuildLayout(drawing, lmModule, 10, 10, letters);
        EXPECT_TRUE(letters.empty());
        EXPECT_EQ(layout.Modules, 0);
    }
}

} // namespace
} // namespace kandilor
