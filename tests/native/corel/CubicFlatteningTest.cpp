/*
 * Pins how a cubic Bézier becomes a polyline: the distance measure first, then the flattening that
 * relies on halving. FlattenCubic appends to the caller's list, gives a flat piece as its end
 * point alone and halves any other until the depth limit. The start point is never appended, so a
 * caller who needs it puts it in first.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "corel/CubicFlattening.h"

namespace kandilor {
namespace {

using P = TPointMm;

TEST(MidPointTest, HalvesBothCoordinates) {
    EXPECT_EQ(MidPoint(P{1, 2}, P{3, -4}), (P{2, -1}));
}

TEST(SegmentDistanceSqTest, MeasuresToTheNearestPointOfTheSegment) {
    struct TCase {
        const char* Name;
        P Point, A, B;
        double Expected;
    };
    // Distances are squared. Before A, the point (-3, 4) is measured to (0, 0): 9 + 16 = 25. On
    // the slanted chord the nearest point is (1, 1), which gives 1 + 1 = 2.
    const std::vector<TCase> cases = {
        {"above the middle", {5, 3}, {0, 0}, {10, 0}, 9},
        {"on the segment", {4, 0}, {0, 0}, {10, 0}, 0},
        {"before A clamps to A", {-3, 4}, {0, 0}, {10, 0}, 25},
        {"beyond B clamps to B", {13, 4}, {0, 0}, {10, 0}, 25},
        {"slanted chord", {0, 2}, {0, 0}, {2, 2}, 2},
        {"A and B coincide: distance to A", {3, 4}, {0, 0}, {0, 0}, 25},
    };
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(SegmentDistanceSq(c.Point, c.A, c.B), c.Expected) << c.Name;
}

std::vector<P> Flatten(P P0, P P1, P P2, P P3, std::int32_t Depth = 0) {
    std::vector<P> points;
    FlattenCubic(P0, P1, P2, P3, Depth, points);
    return points;
}

TEST(FlattenCubicTest, FlatPiecesGiveOnlyTheirEndPoint) {
    struct TCase {
        const char* Name;
        P P1, P2;
    };
    const std::vector<TCase> cases = {
        {"control points on the chord", {3, 0}, {7, 0}},
        {"control points 0.1 mm off the chord", {3, 0.1}, {7, -0.1}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Flatten({0, 0}, c.P1, c.P2, {10, 0}), (std::vector<P>{{10, 0}})) << c.Name;
}

TEST(FlattenCubicTest, ExactlyTheThresholdCountsAsFlat) {
    // 0.12² + 0.16² is exactly 0.04 in doubles; the chord is a single point.
    EXPECT_EQ(Flatten({0, 0}, {0.12, 0.16}, {0.16, 0.12}, {0, 0}).size(), 1u);
    // The smallest step past the limit must split; 0.04 is a distance of 0.2 mm squared.
    EXPECT_GT(Flatten({0, 0}, {0.12, 0.1600001}, {0.16, 0.12}, {0, 0}).size(), 1u);
    EXPECT_GT(Flatten({0, 0}, {0.12, 0.16}, {0.16, 0.1200001}, {0, 0}).size(), 1u)
        << "the second control point is checked too";
}

TEST(FlattenCubicTest, CurvedPieceIsSplitInOrderAndEndsOnP3) {
    // 0.3 mm off the chord is 0.09 squared, above 0.04, so this piece is halved at least once.
    const std::vector<P> points = Flatten({0, 0}, {3, 0.3}, {7, 0.3}, {10, 0});
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.back(), (P{10, 0}));
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_GT(points[i].X, points[i - 1].X);
    // Halving at t = 1/2 puts the curve's own midpoint (5, 0.225) on the list.
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](const P& Point) {
        return std::abs(Point.X - 5) < 1e-12 && std::abs(Point.Y - 0.225) < 1e-12;
    }));
}

TEST(FlattenCubicTest, StaysWithinTheToleranceOfTheCurve) {
    // A quarter circle of 100 mm: every chord midpoint lies near the arc.
    const double k = 0.5522847498 * 100;
    // Seeded with the start, or the first chord would be missing from the loop below.
    std::vector<P> points = {{100, 0}};
    FlattenCubic({100, 0}, {100, k}, {k, 100}, {0, 100}, 0, points);
    ASSERT_GT(points.size(), 10u);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const P mid = MidPoint(points[i - 1], points[i]);
        EXPECT_NEAR(std::hypot(mid.X, mid.Y), 100, 0.25) << i;
    }
}

TEST(FlattenCubicTest, DegenerateCubicRepeatsItsPoint) {
    // The end point is appended even where it equals the start, so the list may hold repeated
    // points.
    EXPECT_EQ(Flatten({4, 4}, {4, 4}, {4, 4}, {4, 4}), (std::vector<P>{{4, 4}}));
}

TEST(FlattenCubicTest, DepthLimitStopsAtOnce) {
    EXPECT_EQ(Flatten({0, 0}, {0, 50}, {10, 50}, {10, 0}, kFlattenMaxDepth),
              (std::vector<P>{{10, 0}}));
    // One level below the limit allows a single halving, hence two end points.
    EXPECT_EQ(Flatten({0, 0}, {0, 50}, {10, 50}, {10, 0}, kFlattenMaxDepth - 1).size(), 2u);
}

TEST(FlattenCubicTest, HostilePointsStayBounded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN never compares as flat, so only the depth limit ends the halving.
    const std::vector<P> withNaN = Flatten({0, 0}, {nan, 0}, {1, 1}, {2, 0});
    // Sixteen halvings give 2^16 = 65536 pieces with one end point each. This is the most a call
    // from depth 0 can append, so the cases below stay within it too.
    EXPECT_EQ(withNaN.size(), 65536u);
    EXPECT_EQ(withNaN.back(), (P{2, 0}));
    EXPECT_LE(Flatten({0, 0}, {inf, -inf}, {1e308, 1e308}, {2, 0}).size(), 65536u);
    EXPECT_LE(Flatten({0, 0}, {0, 1e300}, {1, -1e300}, {2, 0}).size(), 65536u);
}

} // namespace
} // namespace kandilor
