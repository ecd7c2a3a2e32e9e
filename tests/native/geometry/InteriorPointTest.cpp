// Where a letter's number goes: inside the letter's own area, never in a
// counter or on another letter lying on it.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/InteriorPoint.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::OpenPath;
using test::Polygon;
using test::Square;

bool Inside(const TContour& Contour, const TPointMm& P) {
    bool inside = false;
    const auto& p = Contour.Points;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].Y > P.Y) != (p[j].Y > P.Y) &&
            P.X < (p[j].X - p[i].X) * (P.Y - p[i].Y) / (p[j].Y - p[i].Y) + p[i].X)
            inside = !inside;
    return inside;
}

TEST(InteriorPoint, LiesInTheLettersOwnAreaAwayFromItsEdges) {
    // A C: a ring open to the right, so its box's middle is in the gap.
    const TContour c =
        Polygon({{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 80}, {100, 80}, {100, 100}, {0, 100}});
    // A frame with the sign's letters lying on it, and an O.
    const TContour frame = Square(0, 0, 300, 100);
    const TContour letterA = Square(20, 10, 140, 90);
    const TContour letterB = Square(160, 10, 280, 90);
    const TContour ring = Square(0, 0, 100, 100);
    const TContour counter = Square(25, 25, 75, 75);
    struct TCase {
        std::string Name;
        const TContour* Body;
        std::vector<const TContour*> Holes;
        double MinRoom; // distance to every edge at least this
    } const cases[] = {
        {"C", &c, {}, 9},
        {"frame under letters", &frame, {&letterA, &letterB}, 4},
        {"O", &ring, {&counter}, 9},
        {"plain square", &ring, {}, 45},
    };
    for (const TCase& t : cases) {
        const TPointMm p = InteriorPoint(*t.Body, t.Holes);
        EXPECT_TRUE(Inside(*t.Body, p)) << t.Name << " " << p.X << "," << p.Y;
        for (const TContour* hole : t.Holes)
            EXPECT_FALSE(Inside(*hole, p)) << t.Name << " " << p.X << "," << p.Y;
        // Room around it: a disc of MinRoom stays in the area.
        for (int a = 0; a < 16; ++a) {
            const double angle = a * std::acos(-1.0) / 8;
            const TPointMm q{p.X + t.MinRoom * std::cos(angle), p.Y + t.MinRoom * std::sin(angle)};
            EXPECT_TRUE(Inside(*t.Body, q)) << t.Name;
            for (const TContour* hole : t.Holes)
                EXPECT_FALSE(Inside(*hole, q)) << t.Name;
        }
    }
}

TEST(InteriorPoint, ShapesWithoutAreaGiveTheirBoxsMiddle) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        std::string Name;
        TContour Body;
        TPointMm Expected;
    } const cases[] = {
        {"hairline", Square(0, 0, 100, 0.0), {50, 0}},
        {"two points", Polygon({{0, 0}, {10, 10}}), {5, 5}},
    };
    for (const TCase& t : cases) {
        const TPointMm p = InteriorPoint(t.Body, {});
        EXPECT_DOUBLE_EQ(p.X, t.Expected.X) << t.Name;
        EXPECT_DOUBLE_EQ(p.Y, t.Expected.Y) << t.Name;
    }
    // Coordinates that are not numbers give a finite point, not a crash.
    TContour broken = Polygon({{0, 0}, {nan, 10}, {10, 10}});
    const TPointMm p = InteriorPoint(broken, {});
    EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
}

TEST(PathMidpoint, IsHalfwayAlongThePath) {
    const TPointMm p = PathMidpoint(OpenPath({{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_DOUBLE_EQ(p.X, 100);
    EXPECT_DOUBLE_EQ(p.Y, 0);
    const TPointMm q = PathMidpoint(OpenPath({{0, 0}, {30, 0}, {30, 10}}));
    EXPECT_DOUBLE_EQ(q.X, 20);
    EXPECT_DOUBLE_EQ(q.Y, 0);
    const TPointMm still = PathMidpoint(OpenPath({{5, 5}, {5, 5}}));
    EXPECT_DOUBLE_EQ(still.X, 5);
}

} // namespace
} // namespace kandilor
