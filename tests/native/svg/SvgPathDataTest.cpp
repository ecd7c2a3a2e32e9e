/*
 * Checks the path data parser and the length and bounds functions on their own, without a page, so
 * coordinates stay as written and y is not flipped. Parse runs the data through a TSvgPathBuilder
 * and returns the error position together with the finished curve. The command tests compare whole
 * curves, while arcs and lengths are checked against closed formulas or the true ellipse, so the
 * expected values do not come from the code under test. Grammar errors come back as a position,
 * but an exhausted segment budget is thrown as ESvgLimit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "svg/SvgPathData.h"

namespace kandilor {
namespace {

using std::numbers::pi;

// An empty Error means the data was read to its end; otherwise it holds the offset at which
// parsing stopped.
struct TParsed {
    std::optional<std::size_t> Error;
    TSvgCurve Curve;
};

TParsed Parse(std::string_view Data, double Tolerance = 0.01) {
    // Each call starts with a full budget, so one case cannot use up the segments of the next.
    std::size_t budget = kMaxSvgSegments;
    TSvgPathBuilder builder(budget);
    TParsed parsed;
    parsed.Error = ParseSvgPathData(Data, builder, Tolerance);
    parsed.Curve = builder.Finish();
    return parsed;
}

TSvgSegment Line(double X, double Y) {
    return TSvgSegment{sgLine, {}, {}, {X, Y}};
}
TSvgSegment Cubic(double X1, double Y1, double X2, double Y2, double X, double Y) {
    return TSvgSegment{sgCubic, {X1, Y1}, {X2, Y2}, {X, Y}};
}

// Name becomes part of the test's name through the lambda at the end of the table, so it must be
// unique and made of letters, digits or underscores.
struct TPathCase {
    const char* Name;
    const char* Data;
    TSvgCurve Expected;
};

class PathDataCommands : public testing::TestWithParam<TPathCase> {};

// The curves are compared for equality, with no tolerance given. In the rounding case 0.4 - 0.3 is
// not quite 0.1 in doubles, so it passes only if the last point is snapped onto the start and no
// tiny closing line is added.
TEST_P(PathDataCommands, BuildCorelDrawSubPaths) {
    const TParsed parsed = Parse(GetParam().Data);
    // The streamed part is evaluated only when the assertion fails, which is exactly when Error
    // holds a value to dereference.
    ASSERT_FALSE(parsed.Error) << "error at " << *parsed.Error;
    EXPECT_EQ(parsed.Curve, GetParam().Expected);
}

// Each sub-path reads start, segments, closed. A quadratic is raised by going two thirds of the
// way to its control point: from (0, 0) towards (3, 6) gives (2, 4), from (6, 0) gives (4, 4). T
// mirrors the quadratic's control (3, 6), not the raised one, about (6, 0) to (9, -6), which
// raises to (8, -4) and (10, -4). S mirrors (3, 2) about (4, 0) to (5, -2). After a close the
// current point is the closed start, so m5 5 from (1, 1) leads to (6, 6).
INSTANTIATE_TEST_SUITE_P(
    Commands, PathDataCommands,
    testing::Values(
        TPathCase{"ClosingLineAdded",
                  "M0 0 L10 0 L10 10 Z",
                  {{{{0, 0}, {Line(10, 0), Line(10, 10), Line(0, 0)}, true}}}},
        TPathCase{"NoClosingLineWhenBackOnStart",
                  "M0 0 L10 0 L10 10 L0 0 Z",
                  {{{{0, 0}, {Line(10, 0), Line(10, 10), Line(0, 0)}, true}}}},
        TPathCase{"RoundingDustSnapsOntoStart",
                  "m0.1 0.2 l0.1 0 l0.2 0.3 l-0.3 -0.3 z",
                  {{{{0.1, 0.2}, {Line(0.2, 0.2), Line(0.4, 0.5), Line(0.1, 0.2)}, true}}}},
        TPathCase{"ImplicitLinetoAfterMoveto",
                  "M0 0 10 0 10 10",
                  {{{{0, 0}, {Line(10, 0), Line(10, 10)}, false}}}},
        TPathCase{"RelativeMovetoAfterClose",
                  "m1 1 2 0 0 2z m5 5 1 0",
                  {{{{1, 1}, {Line(3, 1), Line(3, 3), Line(1, 1)}, true},
                    {{6, 6}, {Line(7, 6)}, false}}}},
        TPathCase{"DrawingAfterCloseStartsAtTheClosedStart",
                  "M2 3 L5 3 Z L 9 9",
                  {{{{2, 3}, {Line(5, 3), Line(2, 3)}, true}, {{2, 3}, {Line(9, 9)}, false}}}},
        TPathCase{"MovetoOnlySubPathsVanish",
                  "M1 1 M2 2 Z M3 3 L4 4 M5 5",
                  {{{{3, 3}, {Line(4, 4)}, false}}}},
        TPathCase{"HorizontalAndVertical",
                  "M1 2 H5 V7 h-1 v-2",
                  {{{{1, 2}, {Line(5, 2), Line(5, 7), Line(4, 7), Line(4, 5)}, false}}}},
        TPathCase{"SmoothCubicReflectsTheLastControl",
                  "M0 0 C1 2 3 2 4 0 S7 -2 8 0",
                  {{{{0, 0}, {Cubic(1, 2, 3, 2, 4, 0), Cubic(5, -2, 7, -2, 8, 0)}, false}}}},
        TPathCase{"SmoothCubicWithoutCubicBeforeStartsOnThePoint",
                  "M0 0 L1 0 s2 2 3 0",
                  {{{{0, 0}, {Line(1, 0), Cubic(1, 0, 3, 2, 4, 0)}, false}}}},
        TPathCase{"QuadraticRaisedToCubic",
                  "M0 0 Q3 6 6 0",
                  {{{{0, 0}, {Cubic(2, 4, 4, 4, 6, 0)}, false}}}},
        TPathCase{"SmoothQuadraticReflects",
                  "M0 0 Q3 6 6 0 T12 0",
                  {{{{0, 0}, {Cubic(2, 4, 4, 4, 6, 0), Cubic(8, -4, 10, -4, 12, 0)}, false}}}},
        TPathCase{
            "RelativeCubic", "M1 1 c1 1 2 1 3 0", {{{{1, 1}, {Cubic(2, 2, 3, 2, 4, 1)}, false}}}},
        TPathCase{"CompactNumbers",
                  "M.5.5L1e1-2l-.5e1+1",
                  {{{{0.5, 0.5}, {Line(10, -2), Line(5, -1)}, false}}}},
        TPathCase{
            "ArcWithZeroRadiusIsALine", "M0 0 A0 5 0 0 1 10 0", {{{{0, 0}, {Line(10, 0)}, false}}}},
        TPathCase{"ArcToItsOwnStartIsLeftOut",
                  "M3 3 A5 5 0 0 1 3 3 L4 4",
                  {{{{3, 3}, {Line(4, 4)}, false}}}},
        TPathCase{"EmptyData", "", {}}),
    [](const testing::TestParamInfo<TPathCase>& Info) { return Info.param.Name; });

struct TErrorCase {
    const char* Data;
    std::size_t Position;
};

void PrintTo(const TErrorCase& Case, std::ostream* Out) {
    *Out << '"' << Case.Data << '"';
}

class PathDataErrors : public testing::TestWithParam<TErrorCase> {};

TEST_P(PathDataErrors, ReportWhereTheGrammarBreaks) {
    const TParsed parsed = Parse(GetParam().Data);
    ASSERT_TRUE(parsed.Error);
    EXPECT_EQ(*parsed.Error, GetParam().Position);
}

// Offsets count from 0 and point at the token that does not fit. "M 0 0 L 1" lacks a coordinate,
// so the position is the length of the data, 9. After Z a number has no command to belong to. The
// arc's 2 at offset 14 stands where a flag must be 0 or 1.
INSTANTIATE_TEST_SUITE_P(Grammar, PathDataErrors,
                         testing::Values(TErrorCase{"L 0 0", 0}, TErrorCase{"M 0 0 L 1", 9},
                                         TErrorCase{"M 0 0 Z 5", 8}, TErrorCase{"M 1 1 X", 6},
                                         TErrorCase{"M 0 0 L 1e999 0", 8},
                                         TErrorCase{"M 0 0 A 5 5 0 2 0 9 9", 14}));

// The run 1010 reads as the flags 1 and 0 followed by x = 10, since a flag is always a single
// digit.
TEST(PathArcs, CompactFlagsNeedNoSeparators) {
    const TParsed parsed = Parse("M0 0a5 5 0 1010 0");
    ASSERT_FALSE(parsed.Error);
    ASSERT_EQ(parsed.Curve.SubPaths.size(), 1u);
    EXPECT_EQ(parsed.Curve.SubPaths[0].Segments.back().End, (TSvgPoint{10, 0}));
}

// Arc from (0, 0) to (10, 0) with radius 10, user space (y down): the flags
// choose one of four arcs; the radius is wide enough for both centres.
struct TArcCase {
    bool Large;
    bool Sweep;
    double Length;
    double MinY;
    double MaxY;
};

void PrintTo(const TArcCase& Case, std::ostream* Out) {
    *Out << "large " << Case.Large << ", sweep " << Case.Sweep;
}

class PathArcFlags : public testing::TestWithParam<TArcCase> {};

TEST_P(PathArcFlags, PickTheArcSvgMeans) {
    const TArcCase& arc = GetParam();
    const std::string data = std::string("M0 0 A10 10 0 ") + (arc.Large ? "1" : "0") + " " +
                             (arc.Sweep ? "1" : "0") + " 10 0";
    const TParsed parsed = Parse(data);
    ASSERT_FALSE(parsed.Error);
    const TSvgSubPath& subPath = parsed.Curve.SubPaths.at(0);
    EXPECT_NEAR(SvgSubPathLength(subPath), arc.Length, 1e-6 * arc.Length);
    const TSvgBounds bounds = *SvgCurveBounds(parsed.Curve);
    // Nothing is flipped here, so Bottom is simply the smallest y, which in user space is the
    // upper edge.
    EXPECT_NEAR(bounds.Bottom, arc.MinY, 1e-4);
    EXPECT_NEAR(bounds.Top, arc.MaxY, 1e-4);
    EXPECT_EQ(subPath.Segments.back().End, (TSvgPoint{10, 0}));
}

// The chord of 10 equals the radius, so chord and centre form an equilateral triangle: the small
// arc covers 60 degrees, 10 * pi / 3, and the large one 300. The centre lies sqrt(75) = 8.66 from
// the chord, so the arcs reach 1.34 or 18.66 away from it. With sweep set the arc bulges towards
// negative y.
INSTANTIATE_TEST_SUITE_P(
    Flags, PathArcFlags,
    testing::Values(TArcCase{false, false, 10 * pi / 3, 0, 10 - std::sqrt(75.0)},
                    TArcCase{false, true, 10 * pi / 3, -(10 - std::sqrt(75.0)), 0},
                    TArcCase{true, false, 50 * pi / 3, 0, 10 + std::sqrt(75.0)},
                    TArcCase{true, true, 50 * pi / 3, -(10 + std::sqrt(75.0)), 0}));

// No circle of radius 1 spans a chord of 10, so the radius is scaled up to 5, just enough, which
// makes the arc a half circle of length 5 * pi.
TEST(PathArcs, RadiiTooSmallGrowToAHalfCircle) {
    const TParsed parsed = Parse("M0 0 A1 1 0 0 1 10 0");
    ASSERT_FALSE(parsed.Error);
    EXPECT_NEAR(SvgSubPathLength(parsed.Curve.SubPaths.at(0)), 5 * pi, 1e-6 * 5 * pi);
}

// Every point of the approximation lies within the tolerance of the true
// rotated ellipse, also when the ellipse is large.
TEST(PathArcs, StayWithinToleranceOfTheEllipse) {
    // These radii and the rotation are written out again as "A2000 700 30" in the path data below,
    // so both places have to change together.
    const double rx = 2000;
    const double ry = 700;
    const double rotation = 30 * pi / 180;
    const double tolerance = 0.01;
    const TSvgPoint centre{0, 0};
    auto onEllipse = [&](double Angle) {
        const double x = rx * std::cos(Angle);
        const double y = ry * std::sin(Angle);
        return TSvgPoint{centre.X + std::cos(rotation) * x - std::sin(rotation) * y,
                         centre.Y + std::sin(rotation) * x + std::cos(rotation) * y};
    };
    const TSvgPoint start = onEllipse(0.3);
    // The arc covers 4.5 radians. That is more than pi and runs in the direction of growing
    // angles, hence both flags are 1 in the data.
    const TSvgPoint end = onEllipse(0.3 + 4.5);
    // GCC 12 at -O3 inlines std::string's insert behind "..." + std::string and
    // raises a false -Wrestrict alarm about the copy inside it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // to_string keeps six decimals, so the end points are off by at most about 5e-7, far less than
    // the tolerance of 0.01.
    const std::string data = "M" + std::to_string(start.X) + " " + std::to_string(start.Y) +
                             " A2000 700 30 1 1 " + std::to_string(end.X) + " " +
                             std::to_string(end.Y);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    const TParsed parsed = Parse(data, tolerance);
    ASSERT_FALSE(parsed.Error);
    const TSvgSubPath& subPath = parsed.Curve.SubPaths.at(0);
    EXPECT_GT(subPath.Segments.size(), 3u);
    double worst = 0;
    TSvgPoint p0 = subPath.Start;
    for (const TSvgSegment& segment : subPath.Segments) {
        ASSERT_EQ(segment.Type, sgCubic);
        // Samples 65 points of each cubic, both ends included, using the Bernstein form of the
        // curve. The End of one segment is the start of the next, which is why p0 moves along
        // after the loop.
        for (int i = 0; i <= 64; ++i) {
            const double t = i / 64.0;
            const double u = 1 - t;
            const double x = u * u * u * p0.X + 3 * u * u * t * segment.StartControl.X +
                             3 * u * t * t * segment.EndControl.X + t * t * t * segment.End.X;
            const double y = u * u * u * p0.Y + 3 * u * u * t * segment.StartControl.Y +
                             3 * u * t * t * segment.EndControl.Y + t * t * t * segment.End.Y;
            // In the ellipse's own frame the radial deviation, scaled by the
            // larger radius, bounds the distance to the curve.
            const double ex =
                std::cos(rotation) * (x - centre.X) + std::sin(rotation) * (y - centre.Y);
            const double ey =
                -std::sin(rotation) * (x - centre.X) + std::cos(rotation) * (y - centre.Y);
            const double radial = std::hypot(ex / rx, ey / ry);
            worst = std::max(worst, std::abs(radial - 1) * rx);
        }
        p0 = segment.End;
    }
    EXPECT_LE(worst, tolerance);
}

// Closed form of a quadratic Bezier's length, to check the raised cubic and
// the cubic length integration together.
double QuadraticLength(TSvgPoint P0, TSvgPoint P1, TSvgPoint P2) {
    // The derivative of the curve is 2 * (A * t + B) with A = (ax, ay) and B = (bx, by), so the
    // speed is 2 * sqrt(a*t*t + b*t + c); the 2 is applied in the return. For (0, 0), (50, 100),
    // (100, 0) this gives a = 40000, b = -40000, c = 12500 and a speed of 100 at t = 0.5. The
    // primitive divides by a, so the control point must not be the midpoint of the ends.
    const double ax = P0.X - 2 * P1.X + P2.X;
    const double ay = P0.Y - 2 * P1.Y + P2.Y;
    const double bx = P1.X - P0.X;
    const double by = P1.Y - P0.Y;
    const double a = ax * ax + ay * ay;
    const double b = 2 * (ax * bx + ay * by);
    const double c = bx * bx + by * by;
    auto primitive = [&](double T) {
        const double q = std::sqrt(a * T * T + b * T + c);
        return (2 * a * T + b) * q / (4 * a) + (4 * a * c - b * b) / (8 * a * std::sqrt(a)) *
                                                   std::log(2 * std::sqrt(a) * q + 2 * a * T + b);
    };
    return 2 * (primitive(1) - primitive(0));
}

TEST(PathLengths, QuadraticMatchesItsClosedForm) {
    // The coordinates are whole numbers, so writing them with to_string loses nothing and the
    // relative tolerance of 1e-9 tests only the length itself.
    for (const auto& [p0, p1, p2] : {std::array<TSvgPoint, 3>{{{0, 0}, {50, 100}, {100, 0}}},
                                     std::array<TSvgPoint, 3>{{{0, 0}, {100, 3}, {7, 1}}},
                                     std::array<TSvgPoint, 3>{{{-5, 2}, {40, -80}, {60, 90}}}}) {
        // GCC 12 at -O3 inlines std::string's insert behind "..." + std::string and
        // raises a false -Wrestrict alarm about the copy inside it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        const std::string data = "M" + std::to_string(p0.X) + " " + std::to_string(p0.Y) + " Q" +
                                 std::to_string(p1.X) + " " + std::to_string(p1.Y) + " " +
                                 std::to_string(p2.X) + " " + std::to_string(p2.Y);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        const TParsed parsed = Parse(data);
        ASSERT_FALSE(parsed.Error);
        const double expected = QuadraticLength(p0, p1, p2);
        EXPECT_NEAR(SvgSubPathLength(parsed.Curve.SubPaths.at(0)), expected, 1e-9 * expected)
            << data;
    }
}

TEST(PathLengths, CubicWithACuspAndDegenerateOnes) {
    // Control points crossed over: the curve runs along x there and back
    // again, stopping twice, so its speed has two kinks.
    EXPECT_NEAR(
        SvgCubicLength({0, 0}, {20, 0}, {-10, 0}, {10, 0}),
        [] {
            // x(t) = 60t - 150t^2 + 100t^3; |x'| integrated exactly.
            auto x = [](double T) { return 60 * T - 150 * T * T + 100 * T * T * T; };
            // The derivative 60 - 300t + 300t^2 is zero at t1 = 0.276 and t2 = 0.724, where the
            // point turns round.
            const double t1 = (300 - std::sqrt(300.0 * 300 - 4 * 300 * 60)) / 600;
            const double t2 = (300 + std::sqrt(300.0 * 300 - 4 * 300 * 60)) / 600;
            // Out to x = 7.236, back to 2.764 and out again to 10, which adds up to 18.944,
            // although the ends are only 10 apart.
            return x(t1) + (x(t1) - x(t2)) + (x(1) - x(t2));
        }(),
        1e-8);
    // Four equal points have no speed anywhere, and the result must be exactly 0. The next curve
    // is a straight line with evenly spaced controls, so its length is the distance between its
    // ends.
    EXPECT_EQ(SvgCubicLength({3, 4}, {3, 4}, {3, 4}, {3, 4}), 0);
    EXPECT_NEAR(SvgCubicLength({0, 0}, {1, 1}, {2, 2}, {3, 3}), std::sqrt(18.0), 1e-12);
}

TEST(PathBudget, RunningOutOfSegmentsIsALimitError) {
    // Two segments are allowed and the data draws three lines, so the third one must throw. The
    // message names the general limit and not this smaller budget.
    std::size_t budget = 2;
    TSvgPathBuilder builder(budget);
    try {
        ParseSvgPathData("M0 0 L1 0 L1 1 L0 1", builder, 0.01);
        FAIL() << "no limit error";
    } catch (const ESvgLimit& Error) {
        EXPECT_STREQ(Error.what(), "çizim çok büyük (en fazla 1000000 eğri parçası)");
    }
}

} // namespace
} // namespace kandilor
