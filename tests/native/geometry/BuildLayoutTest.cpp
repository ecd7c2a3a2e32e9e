/*
 * Runs BuildLayout over small hand-made drawings and checks the layout it returns in path, module
 * and strip mode. Path mode adds up stored contour lengths, while the other two cut each shape
 * into horizontal runs and report a module count or metres of strip. Bad spacings and an oversized
 * shape must end in an exception with an exact message.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "geometry/LedGeometry.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::OpenPath;
using test::Square;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(BuildLayout, PathModeSumsEveryLengthAndIgnoresSpacings) {
    TContour closed = Square(0, 0, 10, 10);
    // Differs from the 40 mm outline on purpose, so the total shows that the stored length is
    // used: 1500 + 500 mm gives 2 m. The open path counts here and is not reported as skipped.
    closed.LengthMm = 1500;
    const TDrawing drawing{{closed}, {OpenPath({{0, 0}, {5, 5}}, 500)}};
    for (double pitch : {0.0, -1.0, kNaN}) {
        const TLedLayout layout = BuildLayout(drawing, lmPath, pitch, pitch);
        EXPECT_EQ(layout.Meters, 2.0);
        EXPECT_TRUE(layout.Runs.empty());
        EXPECT_EQ(layout.Modules, 0);
        EXPECT_EQ(layout.SkippedOpenPaths, 0);
    }
}

struct SpacingCase {
    const char* name;
    bool emptyDrawing;
    TLedMode mode;
    double modulePitch;
    double rowPitch;
    bool raises;
};

TEST(BuildLayout, SpacingsAreValidatedBeforeTheDrawing) {
    // NaN compares false with everything, so a plain "pitch <= 0" test would let it through; the
    // last two cases guard against that.
    const SpacingCase cases[] = {
        {"strip ignores the module pitch", false, lmStrip, 0, 100, false},
        {"module pitch 0", false, lmModule, 0, 100, true},
        {"negative row pitch in strip", false, lmStrip, 5, -1, true},
        {"row pitch 0 with an empty drawing", true, lmModule, 10, 0, true},
        {"valid spacings with an empty drawing", true, lmModule, 10, 10, false},
        {"NaN row pitch", false, lmStrip, 10, kNaN, true},
        {"NaN module pitch", false, lmModule, kNaN, 10, true},
    };
    for (const auto& c : cases) {
        const TDrawing drawing = c.emptyDrawing ? TDrawing{} : TDrawing{{Square(0, 0, 100, 100)}};
        if (c.raises) {
            try {
                BuildLayout(drawing, c.mode, c.modulePitch, c.rowPitch);
                // Non-fatal, so the remaining cases still run.
                ADD_FAILURE() << c.name << ": no exception";
            } catch (const EArgumentException& e) {
                EXPECT_STREQ(e.what(), "Yerleşim aralıkları sıfırdan büyük olmalı.") << c.name;
            }
        } else {
            EXPECT_NO_THROW(BuildLayout(drawing, c.mode, c.modulePitch, c.rowPitch)) << c.name;
        }
    }
}

TEST(BuildLayout, EmptyDrawingGivesTheEmptyLayout) {
    EXPECT_EQ(BuildLayout({}, lmModule, 10, 10), TLedLayout{});
}

TEST(BuildLayout, SquareInModuleAndStripMode) {
    const TDrawing drawing{{Square(0, 0, 100, 100)}};
    const TLedLayout module = BuildLayout(drawing, lmModule, 30, 30);
    // Fatal on a mismatch, because the loop below indexes four runs.
    ASSERT_EQ(module.Runs.size(), 4u);
    // 100 mm at a pitch of 30 needs 3.33 rows, rounded up to 4. They sit 25 mm apart, the first
    // half a step from the edge; modules along a row are counted likewise, 4 x 4 = 16.
    const double ys[] = {12.5, 37.5, 62.5, 87.5};
    for (std::size_t r = 0; r < 4; ++r)
        EXPECT_EQ(module.Runs[r], (TLedRun{0, 100, ys[r], 4}));
    EXPECT_EQ(module.Modules, 16);
    EXPECT_EQ(module.Meters, 0);

    const TLedLayout strip = BuildLayout(drawing, lmStrip, 0, 30);
    ASSERT_EQ(strip.Runs.size(), 4u);
    for (std::size_t r = 0; r < 4; ++r)
        EXPECT_EQ(strip.Runs[r], (TLedRun{0, 100, ys[r], 0}));
    EXPECT_EQ(strip.Modules, 0);
    // Four runs of 100 mm, converted to metres.
    EXPECT_DOUBLE_EQ(strip.Meters, 0.4);
}

TEST(BuildLayout, RangeErrorLeavesWithTheFillsMessage) {
    // The second shape is too high for the row pitch; the first one's runs
    // must not reach the caller.
    const TDrawing drawing{{Square(0, 0, 10, 10)}, {Square(0, 0, 10, 100001)}};
    try {
        BuildLayout(drawing, lmStrip, 0, 1);
        FAIL() << "no exception";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "Çizim boyutuna göre sıra aralığını artırın.");
    }
}

} // namespace
} // namespace kandilor
