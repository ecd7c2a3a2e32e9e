/*
 * Collects SVG drawing commands into a curve of straight and cubic segments, turning quadratics
 * and elliptical arcs into cubics on the way. Every segment goes through Add, which charges the
 * segment budget, has a sub-path opened if none is open and moves the current point. A move only
 * records where the next sub-path would begin. ArcTo derives the ellipse from SVG's end point form
 * and hands it to EllipseArc, which splits it into pieces. Finish comes last, since it moves the
 * curve out of the builder.
 */
#include "standin/svg/SvgPathBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kandilor {

namespace {

constexpr double kPi = std::numbers::pi;

// Largest distance between one cubic of the usual construction
// (k = 4/3 tan(angle / 4)) and the unit circle it replaces.
double UnitArcError(double Angle) {
    const double quarter = std::abs(Angle) / 4.0;
    const double s = std::sin(quarter);
    const double c = std::cos(quarter);
    return 4.0 / 27.0 * std::pow(s, 6) / (c * c);
}

// Endpoint snapping for "Z": relative commands can miss the start by a few
// ulps, which would otherwise add a closing segment of no length.
bool NearlyEqual(const TSvgPoint& A, const TSvgPoint& B) {
    const double scale =
        std::max({1.0, std::abs(A.X), std::abs(A.Y), std::abs(B.X), std::abs(B.Y)});
    return std::abs(A.X - B.X) <= 1e-9 * scale && std::abs(A.Y - B.Y) <= 1e-9 * scale;
}

} // namespace

// Starts with pieces of at most a quarter turn and adds one at a time until the error fits the
// stricter of Tolerance and a millionth of the radius. For radius 100, a quarter turn and
// tolerance 0.01 the limit is 0.0001: one piece gives about 0.055, two 0.00085 and three 0.000075,
// so the result is 3.
std::size_t SvgArcPieces(double LargerRadius, double Sweep, double Tolerance) {
    constexpr std::size_t kMaxPieces = 4096;
    if (!(std::abs(Sweep) <= 2 * kPi + 1e-9)) {
        return 1; // only overflowed input gets here; the range check rejects it later
    }
    const double tolerance = std::min(Tolerance, 1e-6 * LargerRadius);
    // Subtracting 1e-12 keeps a quarter turn that rounds slightly high from starting with two
    // pieces.
    auto pieces =
        static_cast<std::size_t>(std::max(1.0, std::ceil(std::abs(Sweep) / (kPi / 2) - 1e-12)));
    while (pieces < kMaxPieces &&
           LargerRadius * UnitArcError(Sweep / static_cast<double>(pieces)) > tolerance) {
        ++pieces;
    }
    return pieces;
}

TSvgSubPath& TSvgPathBuilder::Open() {
    if (!FOpen) {
        // A drawing command after "Z" starts a new sub-path where the closed
        // one began.
        FCurve.SubPaths.push_back(TSvgSubPath{FCurrent, {}, false});
        FStart = FCurrent;
        FOpen = true;
    }
    return FCurve.SubPaths.back();
}

void TSvgPathBuilder::Add(const TSvgSegment& Segment) {
    if (FBudget == 0) {
        throw ESvgLimit(kTooManySegmentsReason);
    }
    --FBudget;
    // Open has to run before FCurrent changes, because a new sub-path takes FCurrent as its start.
    Open().Segments.push_back(Segment);
    FCurrent = Segment.End;
}

void TSvgPathBuilder::MoveTo(const TSvgPoint& Point) {
    FOpen = false;
    FCurrent = Point;
    FStart = Point;
}

void TSvgPathBuilder::LineTo(const TSvgPoint& Point) {
    Add(TSvgSegment{sgLine, {}, {}, Point});
}

void TSvgPathBuilder::CubicTo(const TSvgPoint& Control1, const TSvgPoint& Control2,
                              const TSvgPoint& End) {
    Add(TSvgSegment{sgCubic, Control1, Control2, End});
}

// Raises the degree without changing the shape: each cubic control lies two thirds of the way from
// an end point to Control. From (0,0) with control (3,3) to (6,0) they are (2,2) and (4,2).
void TSvgPathBuilder::QuadTo(const TSvgPoint& Control, const TSvgPoint& End) {
    const TSvgPoint start = FCurrent;
    const TSvgPoint control1{start.X + 2.0 / 3.0 * (Control.X - start.X),
                             start.Y + 2.0 / 3.0 * (Control.Y - start.Y)};
    const TSvgPoint control2{End.X + 2.0 / 3.0 * (Control.X - End.X),
                             End.Y + 2.0 / 3.0 * (Control.Y - End.Y)};
    CubicTo(control1, control2, End);
}

// Draws no line to the arc's beginning, so the current point must already lie at StartAngle.
// Angles are in radians, and a negative Sweep also makes k negative, which turns the control
// points the other way.
void TSvgPathBuilder::EllipseArc(const TSvgPoint& Centre, double RadiusX, double RadiusY,
                                 double Rotation, double StartAngle, double Sweep,
                                 const TSvgPoint& End, double Tolerance) {
    const std::size_t pieces = SvgArcPieces(std::max(RadiusX, RadiusY), Sweep, Tolerance);
    const double step = Sweep / static_cast<double>(pieces);
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    const double cosRotation = std::cos(Rotation);
    const double sinRotation = std::sin(Rotation);
    auto map = [&](double X, double Y) {
        const double x = RadiusX * X;
        const double y = RadiusY * Y;
        return TSvgPoint{Centre.X + cosRotation * x - sinRotation * y,
                         Centre.Y + sinRotation * x + cosRotation * y};
    };
    for (std::size_t i = 0; i < pieces; ++i) {
        const double a = StartAngle + step * static_cast<double>(i);
        const double b = a + step;
        const double cosA = std::cos(a);
        const double sinA = std::sin(a);
        const double cosB = std::cos(b);
        const double sinB = std::sin(b);
        // The last piece ends on the given End, so rounding in the trigonometry cannot shift the
        // point the next command starts from.
        const TSvgPoint end = i + 1 == pieces ? End : map(cosB, sinB);
        CubicTo(map(cosA - k * sinA, sinA + k * cosA), map(cosB + k * sinB, sinB - k * cosB), end);
    }
}

void TSvgPathBuilder::ArcTo(double RadiusX, double RadiusY, double RotationDegrees, bool LargeArc,
                            bool Sweep, const TSvgPoint& End, double Tolerance) {
    const TSvgPoint start = FCurrent;
    if (start == End) {
        return; // SVG omits an arc that ends where it starts
    }
    double rx = std::abs(RadiusX);
    double ry = std::abs(RadiusY);
    if (rx == 0 || ry == 0) {
        LineTo(End);
        return;
    }
    const double phi = std::fmod(RotationDegrees, 360.0) * kPi / 180.0;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double halfDx = (start.X - End.X) / 2.0;
    const double halfDy = (start.Y - End.Y) / 2.0;
    const double x1 = cosPhi * halfDx + sinPhi * halfDy;
    const double y1 = -sinPhi * halfDx + cosPhi * halfDy;
    // Radii too small to reach the end point grow until they just do.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // For radii of 1 and a chord from (0,0) to (4,0), lambda is 4, so both radii double to 2 and
    // the centre falls on the middle of the chord.
    if (lambda > 1) {
        const double grow = std::sqrt(lambda);
        rx *= grow;
        ry *= grow;
    }
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    const double denominator = rx2 * y1 * y1 + ry2 * x1 * x1;
    const double numerator = rx2 * ry2 - denominator;
    // After the radii have grown the numerator should be zero, but rounding can make it slightly
    // negative; the clamp keeps the square root from giving NaN.
    double coefficient = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
    // Two ellipses pass through both points, and the sign picks the centre. From (1,0) to (0,1)
    // with radius 1, a small arc with Sweep set keeps the plus sign and gets the centre (0,0).
    if (LargeArc == Sweep) {
        coefficient = -coefficient;
    }
    const double cxPrime = coefficient * rx * y1 / ry;
    const double cyPrime = -coefficient * ry * x1 / rx;
    const TSvgPoint centre{cosPhi * cxPrime - sinPhi * cyPrime + (start.X + End.X) / 2.0,
                           sinPhi * cxPrime + cosPhi * cyPrime + (start.Y + End.Y) / 2.0};
    const double ux = (x1 - cxPrime) / rx;
    const double uy = (y1 - cyPrime) / ry;
    const double vx = (-x1 - cxPrime) / rx;
    const double vy = (-y1 - cyPrime) / ry;
    const double startAngle = std::atan2(uy, ux);
    double sweep = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    // atan2 yields a turn between -pi and pi; the flag decides its direction. With Sweep set,
    // -pi/2 becomes 3pi/2.
    if (!Sweep && sweep > 0) {
        sweep -= 2 * kPi;
    } else if (Sweep && sweep < 0) {
        sweep += 2 * kPi;
    }
    EllipseArc(centre, rx, ry, phi, startAngle, sweep, End, Tolerance);
}

void TSvgPathBuilder::Close() {
    if (!FOpen) {
        FCurrent = FStart;
        return;
    }
    TSvgSubPath& subPath = FCurve.SubPaths.back();
    if (!subPath.Segments.empty()) {
        TSvgSegment& last = subPath.Segments.back();
        // The start is copied exactly because ReadCurve refuses a closed sub-path whose last end
        // differs from it at all.
        if (NearlyEqual(last.End, subPath.Start)) {
            last.End = subPath.Start;
        } else {
            // FOpen is still set here, so Add appends to this same sub-path and the reference
            // stays valid. The closing line also costs budget.
            Add(TSvgSegment{sgLine, {}, {}, subPath.Start});
        }
        subPath.Closed = true;
    }
    FOpen = false;
    FCurrent = FStart;
}

TSvgCurve TSvgPathBuilder::Finish() {
    std::erase_if(FCurve.SubPaths,
                  [](const TSvgSubPath& SubPath) { return SubPath.Segments.empty(); });
    FOpen = false;
    return std::move(FCurve);
}

} // namespace kandilor
