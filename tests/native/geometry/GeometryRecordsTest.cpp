/*
 * Pins down the small geometry records the layout tests build on: points, modes, runs and bounding
 * boxes. Contours measure their own box from their points, and DrawingBounds then joins those
 * stored boxes over a whole drawing. A box is therefore only as fresh as the last MeasureBounds
 * call.
 */
#include <gtest/gtest.h>

#include "geometry/LedGeometry.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::Polygon;
using test::Square;

TEST(GeometryRecords, PointCreateTakesXFirst) {
    const TPointMm p = TPointMm::Create(3, -2);
    EXPECT_EQ(p.X, 3);
    EXPECT_EQ(p.Y, -2);
}

TEST(GeometryRecords, RecordLayoutsMatchTheirUse) {
    // These fail the build, not the run, when a field or the enum changes size or numbering.
    static_assert(sizeof(TLedMode) == 1);
    static_assert(lmModule == 0 && lmStrip == 1 && lmPath == 2);
    static_assert(sizeof(TLedLayout::Modules) == 8);
    static_assert(sizeof(TLedRun::ModuleCount) == 4);
    // Declared without braces on purpose: the comparison holds only if the record zeroes its own
    // fields.
    TBoundsMm zero;
    EXPECT_EQ(zero, (TBoundsMm{0, 0, 0, 0}));
    // Field order Left, Bottom, Right, Top.
    const TBoundsMm b{1, 2, 3, 4};
    EXPECT_EQ(b.Bottom, 2);
    EXPECT_EQ(b.Right, 3);
}

TEST(GeometryRecords, MeasureBoundsOfATriangle) {
    // Left 10 comes from the first point, Right 40 and Bottom 5 from the second, Top 50 from the
    // third.
    const TContour c = Polygon({{10, 20}, {40, 5}, {25, 50}});
    EXPECT_EQ(c.Bounds, (TBoundsMm{10, 5, 40, 50}));
    EXPECT_EQ(c.Bounds.Width(), 30);
    EXPECT_EQ(c.Bounds.Height(), 45);
}

TEST(GeometryRecords, HorizontalContourHasZeroHeight) {
    EXPECT_EQ(Polygon({{0, 7}, {5, 7}, {9, 7}}).Bounds.Height(), 0);
}

TEST(GeometryRecords, MeasureBoundsWithoutPointsKeepsTheZeroBox) {
    TContour c;
    // A leftover box must be reset, not kept, when there is nothing to measure.
    c.Bounds = {1, 2, 3, 4};
    c.MeasureBounds();
    EXPECT_EQ(c.Bounds, TBoundsMm{});
}

TEST(GeometryRecords, IncludeGrowsOnlyWhereNeeded) {
    TBoundsMm b{0, 0, 10, 10};
    b.Include({5, 5});
    EXPECT_EQ(b, (TBoundsMm{0, 0, 10, 10}));
    // Moves Left to -3 and Top to 12; Bottom and Right already cover the point.
    b.Include({-3, 12});
    EXPECT_EQ(b, (TBoundsMm{-3, 0, 10, 12}));
}

TEST(GeometryRecords, ValueSemanticsCopyTheArrays) {
    TDrawing a{{Square(0, 0, 1, 1)}};
    TDrawing b = a;
    b[0][0].Points[0].X = 99;
    EXPECT_EQ(a[0][0].Points[0].X, 0);
}

struct BoundsCase {
    const char* name;
    TDrawing drawing;
    TBoundsMm expected;
};

TEST(GeometryRecords, DrawingBounds) {
    TContour far;
    far.Points = {{-50, -20}, {-10, -5}};
    far.MeasureBounds();
    TContour a;
    a.Points = {{0, 0}, {10, 10}};
    a.MeasureBounds();
    TContour b;
    b.Points = {{20, -5}, {30, 5}};
    b.MeasureBounds();
    // Only the stored boxes count, never the points.
    TContour stale = a;
    stale.Points = {{1000, 1000}, {2000, 2000}};

    // A box grown from the origin would give {-50, -20, 0, 0} for the third case, and an empty
    // shape must not pull the box to 0 either.
    const BoundsCase cases[] = {
        {"empty drawing", {}, {0, 0, 0, 0}},
        {"shapes without contours", {{}, {}}, {0, 0, 0, 0}},
        {"start value replaced, not merged with the origin", {{far}}, {-50, -20, -10, -5}},
        {"two shapes", {{a}, {b}}, {0, -5, 30, 10}},
        {"empty shape first", {{}, {far}}, {-50, -20, -10, -5}},
        {"stored bounds only", {{stale}}, {0, 0, 10, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawingBounds(c.drawing), c.expected) << c.name;
    }
}

} // namespace
} // namespace kandilor
