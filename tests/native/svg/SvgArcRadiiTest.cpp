#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include "svg/SvgLoader.h"
#include "svg/SvgPathData.h"
#include "tests/native/svg/SvgTestSupport.h"

namespace kandilor {
namespace {

constexpr double kTolerance = 0.01;

std::string Number(double Value) {
    std::ostringstream out;
    out << std::setprecision(17) << Value;
    return out.str();
}

std::string ArcData(const TSvgPoint& Start, double RadiusX, double RadiusY, double Rotation,
                    bool Large, bool Sweep, const TSvgPoint& End) {
    return "M" + Number(Start.X) + " " + Number(Start.Y) + " A" + Number(RadiusX) + " " +
           Number(RadiusY) + " " + Number(Rotation) + " " + (Large ? "1 " : "0 ") +
           (Sweep ? "1 " : "0 ") + Number(End.X) + " " + Number(End.Y);
}

TSvgCurve ParseArc(const std::string& Data) {
    std::size_t budget = kMaxSvgSegments;
    TSvgPathBuilder builder(budget);
    EXPECT_FALSE(ParseSvgPathData(Data, builder, kTolerance)) << Data;
    return builder.Finish();
}

TSvgPoint CubicAt(const TSvgPoint& P0, const TSvgSegment& Segment, double T) {
    const double u = 1 - T;
    auto at = [&](double A, double B, double C, double D) {
        return u * u * u * A + 3 * u * u * T * B + 3 * u * T * T * C + T * T * T * D;
    };
    return {at(P0.X, Segment.StartControl.X, Segment.EndControl.X, Segment.End.X),
            at(P0.Y, Segment.StartControl.Y, Segment.EndControl.Y, Segment.End.Y)};
}

// An arc on an axis-parallel chord of an ellipse whose axes run along and
// across it (any circle qualifies): the true arc is symmetric about the
// chord's bisector, so its box and its distance to a point follow from the
// half chord, the two semi-axes and the sagitta, all taken without
// cancellation for semi-axes of any size.
struct TArcShape {
    const char* Name;
    double RatioYX;  // RadiusY / RadiusX
    double Rotation; // degrees
    bool Vertical;   // chord along y
    bool RadiusXAlongChord;
};

struct TArcRadiusCase {
    double Radius; // RadiusX
    TArcShape Shape;
};

void PrintTo(const TArcRadiusCase& Case, std::ostream* Out) {
    *Out << Case.Shape.Name << " radius " << Case.Radius;
}

class ArcRadii : public testing::TestWithParam<TArcRadiusCase> {};

// Every radius from 1e-300 to 1e300, both flags: the curve runs exactly
// from end point to end point, stays within the tolerance of the true
// (SVG-corrected) ellipse and its box is the true arc's box.
TEST_P(ArcRadii, FollowTheTrueArc) {
    const TArcRadiusCase& arc = GetParam();
    const double rx = arc.Radius;
    const double ry = arc.Radius * arc.Shape.RatioYX;
    const double c = 400; // half chord
    const TSvgPoint mid{500, 500};
    const TSvgPoint direction = arc.Shape.Vertical ? TSvgPoint{0, 1} : TSvgPoint{1, 0};
    const TSvgPoint start{mid.X - c * direction.X, mid.Y - c * direction.Y};
    const TSvgPoint end{mid.X + c * direction.X, mid.Y + c * direction.Y};
    const double along = arc.Shape.RadiusXAlongChord ? rx : ry;
    const double across = arc.Shape.RadiusXAlongChord ? ry : rx;
    // Radii too small for the chord grow uniformly until it is a diameter.
    const double grow = std::max(1.0, c / along);
    const double p = along * grow;
    const double q = across * grow;
    const double t = std::min(1.0, c / p); // p may round below c
    const double rootOneMinusT2 = std::sqrt((1 - t) * (1 + t));
    const double smallSagitta = q * t * t / (1 + rootOneMinusT2);

    for (const bool large : {false, true}) {
        for (const bool sweep : {false, true}) {
            const std::string data = ArcData(start, rx, ry, arc.Shape.Rotation, large, sweep, end);
            SCOPED_TRACE(data);
            const TSvgCurve curve = ParseArc(data);
            ASSERT_EQ(curve.SubPaths.size(), 1u);
            const TSvgSubPath& subPath = curve.SubPaths[0];
            EXPECT_EQ(subPath.Start, start);
            ASSERT_FALSE(subPath.Segments.empty());
            EXPECT_EQ(subPath.Segments.back().End, end);

            // SVG's y points down: the sweep flag bulges to the right of the way.
            const TSvgPoint bulge =
                sweep ? TSvgPoint{direction.Y, -direction.X} : TSvgPoint{-direction.Y, direction.X};
            const double sagitta = large ? 2 * q - smallSagitta : smallSagitta;
            const double reach = large ? p : c; // half extent along the chord
            const TSvgPoint tip{mid.X + sagitta * bulge.X, mid.Y + sagitta * bulge.Y};
            const TSvgBounds expected{std::min({mid.X - reach * direction.X, mid.X, tip.X}),
                                      std::min({mid.Y - reach * direction.Y, mid.Y, tip.Y}),
                                      std::max({mid.X + reach * direction.X, mid.X, tip.X}),
                                      std::max({mid.Y + reach * direction.Y, mid.Y, tip.Y})};
            const double extent = std::max({std::abs(expected.Left), std::abs(expected.Right),
                                            std::abs(expected.Bottom), std::abs(expected.Top)});
            const double slack = kTolerance + 1e-12 * extent;
            const TSvgBounds box = *SvgCurveBounds(curve);
            EXPECT_NEAR(box.Left, expected.Left, slack);
            EXPECT_NEAR(box.Bottom, expected.Bottom, slack);
            EXPECT_NEAR(box.Right, expected.Right, slack);
            EXPECT_NEAR(box.Top, expected.Top, slack);

            if (large && std::max(p, q) > kMaxSvgCoordinate) {
                continue; // beyond what a drawing may hold; the loader skips it
            }
            // Distance to the ellipse, measured on the circle of radius p the
            // ellipse becomes when the across direction is scaled by p / q;
            // scaled back by the larger semi-axis it bounds the true distance.
            const double centre = (large ? 1 : -1) * p * rootOneMinusT2;
            double worst = 0;
            TSvgPoint p0 = subPath.Start;
            for (const TSvgSegment& segment : subPath.Segments) {
                ASSERT_EQ(segment.Type, sgCubic);
                for (int i = 0; i <= 32; ++i) {
                    const TSvgPoint point = CubicAt(p0, segment, i / 32.0);
                    const double u =
                        (point.X - mid.X) * direction.X + (point.Y - mid.Y) * direction.Y;
                    const double v =
                        ((point.X - mid.X) * bulge.X + (point.Y - mid.Y) * bulge.Y) * (p / q);
                    const double off = ((u - c) * (u + c) + v * (v - 2 * centre)) /
                                       (std::hypot(u, v - centre) + p);
                    worst = std::max(worst, std::abs(off) * std::max(1.0, q / p));
                }
                p0 = segment.End;
            }
            EXPECT_LE(worst, kTolerance);
        }
    }
}

std::vector<TArcRadiusCase> RadiusTable() {
    const TArcShape shapes[] = {
        {"CircleAcross", 1, 0, false, true},           {"CircleTurned30", 1, 30, false, true},
        {"CircleTurned30Upright", 1, -30, true, true}, {"FlatEllipse", 0.5, 0, false, true},
        {"TallEllipseUpright", 3, 0, true, false},     {"EllipseTurned90", 3, 90, false, false},
    };
    const double radii[] = {1e-300,   1e-200, 1e-160,   1e-100, 1e-10, 1,    133,
                            399.9999, 400,    400.0001, 1000,   1e6,   4e8,  5e8,
                            1e10,     1e18,   1e21,     1e100,  1e200, 1e300};
    std::vector<TArcRadiusCase> cases;
    for (const TArcShape& shape : shapes) {
        for (const double radius : radii) {
            cases.push_back({radius, shape});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FromTinyToHuge, ArcRadii, testing::ValuesIn(RadiusTable()),
                         [](const testing::TestParamInfo<TArcRadiusCase>& Info) {
                             return std::string(Info.param.Shape.Name) + "_" +
                                    std::to_string(Info.index);
                         });

// Radii of any size too small for the chord all give one half ellipse, bit
// for bit, and it is the arc of the radius that just reaches; negative
// radii count by their size.
TEST(ArcRadiiTooSmall, AllGiveTheHalfEllipse) {
    const TSvgPoint start{100, 500};
    const TSvgPoint end{900, 500};
    for (const double rotation : {0.0, 30.0}) {
        for (const bool large : {false, true}) {
            for (const bool sweep : {false, true}) {
                const TSvgCurve reference =
                    ParseArc(ArcData(start, 1e-300, 2e-300, rotation, large, sweep, end));
                for (const double radius : {1e-200, 1e-160, 1e-100, 1e-3, 1.0, 100.0}) {
                    const std::string data =
                        ArcData(start, radius, 2 * radius, rotation, large, sweep, end);
                    EXPECT_EQ(ParseArc(data), reference) << data;
                    const std::string negative =
                        ArcData(start, -radius, -2 * radius, rotation, large, sweep, end);
                    EXPECT_EQ(ParseArc(negative), reference) << negative;
                }
                // The ellipse of axis ratio 2 through both end points whose
                // centre is their midpoint.
                const double phi = rotation * std::numbers::pi / 180;
                const double x1 = -400 * std::cos(phi);
                const double y1 = 400 * std::sin(phi);
                const double reach = std::hypot(x1, y1 / 2);
                const std::string justReaching =
                    ArcData(start, reach, 2 * reach, rotation, large, sweep, end);
                const TSvgCurve exact = ParseArc(justReaching);
                const TSvgBounds a = *SvgCurveBounds(exact);
                const TSvgBounds b = *SvgCurveBounds(reference);
                EXPECT_NEAR(a.Left, b.Left, 1e-6) << justReaching;
                EXPECT_NEAR(a.Bottom, b.Bottom, 1e-6) << justReaching;
                EXPECT_NEAR(a.Right, b.Right, 1e-6) << justReaching;
                EXPECT_NEAR(a.Top, b.Top, 1e-6) << justReaching;
                EXPECT_NEAR(SvgSubPathLength(exact.SubPaths.at(0)),
                            SvgSubPathLength(reference.SubPaths.at(0)), 1e-6)
                    << justReaching;
            }
        }
    }
}

// The drawing that showed the fault: an 800 x 400 mm shape whose top edge
// is an arc of some radius. Enormous radii draw the straight top edge,
// tiny ones the half circle over it; nothing is skipped.
TEST(ArcRadiiInADrawing, ShapeKeepsItsSize) {
    struct TCase {
        const char* Radius;
        double Height;
    };
    for (const TCase& c :
         {TCase{"1e18", 400}, TCase{"1e21", 400}, TCase{"1e100", 400}, TCase{"1e300", 400},
          TCase{"1e-100", 800}, TCase{"1e-160", 800}, TCase{"1e-200", 800}, TCase{"1e-300", 800}}) {
        const std::string path = std::string("<path d='M 100 500 A ") + c.Radius + " " + c.Radius +
                                 " 0 0 1 900 500 L 900 900 L 100 900 Z'/>";
        const TSvgDocument document =
            ParseSvgDocument(test::MillimetreSvg(path, 1000, 1000), "arc.svg");
        SCOPED_TRACE(c.Radius);
        EXPECT_TRUE(document.Skipped.empty());
        ASSERT_EQ(document.Shapes.size(), 1u);
        const TSvgBounds box = *SvgShapeBounds(document.Shapes[0]);
        EXPECT_NEAR(box.Right - box.Left, 800, 1e-9);
        EXPECT_NEAR(box.Top - box.Bottom, c.Height, 1e-2);
        EXPECT_NEAR(box.Bottom, 100, 1e-9);
    }
}

} // namespace
} // namespace kandilor
