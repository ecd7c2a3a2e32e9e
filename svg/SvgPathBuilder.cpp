#include "svg/SvgPathBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// Value times Ratio; zero stays zero also against an infinite ratio.
double Times(double Value, double Ratio) {
    return Value == 0 ? 0 : Value * Ratio;
}

// SVG's centre construction squares radii and coordinates, and once the
// radius dwarfs the chord the arc drowns in the rounding of its centre.
// Within these bounds it stays exact to far below a millionth of the chord,
// and arcs there keep the curve they always had.
constexpr double kCentreFormRange = 0x1p200;
constexpr double kCentreFormRadiusToChord = 0x1p20;

bool CentreFormIsExact(double RadiusX, double RadiusY, double HalfChord) {
    auto inRange = [](double Value) {
        return Value >= 1 / kCentreFormRange && Value <= kCentreFormRange;
    };
    return inRange(RadiusX) && inRange(RadiusY) && inRange(HalfChord) &&
           std::max(RadiusX, RadiusY) <= kCentreFormRadiusToChord * HalfChord;
}

// Below this half chord in the unit-circle frame a small arc differs from a
// parabola by less than a double can tell (s^2 / 6 < 2^-53).
constexpr double kParabolaBelow = 0x1p-26;

} // namespace

std::size_t SvgArcPieces(double LargerRadius, double Sweep, double Tolerance) {
    constexpr std::size_t kMaxPieces = 4096;
    if (!(std::abs(Sweep) <= 2 * kPi + 1e-9)) {
        return 1; // only overflowed input gets here; the range check rejects it later
    }
    const double tolerance = std::min(Tolerance, 1e-6 * LargerRadius);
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

void TSvgPathBuilder::QuadTo(const TSvgPoint& Control, const TSvgPoint& End) {
    const TSvgPoint start = FCurrent;
    const TSvgPoint control1{start.X + 2.0 / 3.0 * (Control.X - start.X),
                             start.Y + 2.0 / 3.0 * (Control.Y - start.Y)};
    const TSvgPoint control2{End.X + 2.0 / 3.0 * (Control.X - End.X),
                             End.Y + 2.0 / 3.0 * (Control.Y - End.Y)};
    CubicTo(control1, control2, End);
}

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
    const double rx = std::abs(RadiusX);
    const double ry = std::abs(RadiusY);
    if (rx == 0 || ry == 0) {
        LineTo(End);
        return;
    }
    const double phi = std::fmod(RotationDegrees, 360.0) * kPi / 180.0;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double halfDx = (start.X - End.X) / 2.0;
    const double halfDy = (start.Y - End.Y) / 2.0;
    // The half chord in the ellipse's own axes.
    const double x1 = cosPhi * halfDx + sinPhi * halfDy;
    const double y1 = -sinPhi * halfDx + cosPhi * halfDy;
    const TArcChord chord{start, End, cosPhi, sinPhi, x1, y1};
    if (CentreFormIsExact(rx, ry, std::max(std::abs(x1), std::abs(y1)))) {
        const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
        if (lambda <= 1) {
            CentreArc(chord, rx, ry, phi, LargeArc, Sweep, Tolerance);
            return;
        }
    }
    ChordArc(chord, rx, ry, LargeArc, Sweep, Tolerance);
}

// SVG's centre construction, for radii that reach the end points and are
// neither tiny nor huge beside the chord.
void TSvgPathBuilder::CentreArc(const TArcChord& Chord, double RadiusX, double RadiusY,
                                double Rotation, bool LargeArc, bool Sweep, double Tolerance) {
    const double rx = RadiusX;
    const double ry = RadiusY;
    const double x1 = Chord.X1;
    const double y1 = Chord.Y1;
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    const double denominator = rx2 * y1 * y1 + ry2 * x1 * x1;
    const double numerator = rx2 * ry2 - denominator;
    double coefficient = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
    if (LargeArc == Sweep) {
        coefficient = -coefficient;
    }
    const double cxPrime = coefficient * rx * y1 / ry;
    const double cyPrime = -coefficient * ry * x1 / rx;
    const TSvgPoint centre{
        Chord.CosPhi * cxPrime - Chord.SinPhi * cyPrime + (Chord.Start.X + Chord.End.X) / 2.0,
        Chord.SinPhi * cxPrime + Chord.CosPhi * cyPrime + (Chord.Start.Y + Chord.End.Y) / 2.0};
    const double ux = (x1 - cxPrime) / rx;
    const double uy = (y1 - cyPrime) / ry;
    const double vx = (-x1 - cxPrime) / rx;
    const double vy = (-y1 - cyPrime) / ry;
    const double startAngle = std::atan2(uy, ux);
    double sweep = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (!Sweep && sweep > 0) {
        sweep -= 2 * kPi;
    } else if (Sweep && sweep < 0) {
        sweep += 2 * kPi;
    }
    EllipseArc(centre, rx, ry, Rotation, startAngle, sweep, Chord.End, Tolerance);
}

// The same arc without squares and without the centre: in the frame where
// the ellipse is the unit circle the half chord has length s = sqrt(lambda),
// and the arc is drawn around the chord's midpoint from the half chord and
// its conjugate half-diameter, so radii of any size beside the chord stay
// exact. Radii too small (s >= 1) grow uniformly to the half ellipse.
void TSvgPathBuilder::ChordArc(const TArcChord& Chord, double RadiusX, double RadiusY,
                               bool LargeArc, bool Sweep, double Tolerance) {
    const double x1 = Chord.X1;
    const double y1 = Chord.Y1;
    if (x1 == 0 && y1 == 0) {
        // End points so close that half their distance rounds away: the chord is all there is.
        LineTo(Chord.End);
        return;
    }
    const double rx = RadiusX;
    const double ry = RadiusY;
    auto rotate = [&](double X, double Y) {
        return TSvgPoint{Chord.CosPhi * X - Chord.SinPhi * Y, Chord.SinPhi * X + Chord.CosPhi * Y};
    };
    const TSvgPoint mid{(Chord.Start.X + Chord.End.X) / 2.0, (Chord.Start.Y + Chord.End.Y) / 2.0};
    const TSvgPoint half{(Chord.Start.X - Chord.End.X) / 2.0, (Chord.Start.Y - Chord.End.Y) / 2.0};
    // The arc bulges to the right of its way with the sweep flag, to the
    // left without, in SVG's y-down sense; the large-arc flag only decides how far.
    const double side = Sweep ? -1.0 : 1.0;
    // The half-diameter conjugate to the half chord, on the bulging side,
    // for the ellipse that has the chord as a diameter.
    const TSvgPoint conjugate = rotate(side * Times(y1, rx / ry), -side * Times(x1, ry / rx));
    const double s = std::hypot(x1 / rx, y1 / ry);
    if (!(s < 1)) {
        const double larger =
            std::max(std::hypot(x1, Times(y1, rx / ry)), std::hypot(Times(x1, ry / rx), y1));
        ConjugateArc(mid, half, conjugate, kPi / 2, larger, Chord.End, Tolerance);
        return;
    }
    if (!LargeArc && s < kParabolaBelow) {
        // So flat an arc is a parabola to the last bit: apex s/2 of the
        // conjugate off the chord, drawn exactly as a raised quadratic.
        QuadTo(TSvgPoint{mid.X + s * conjugate.X, mid.Y + s * conjugate.Y}, Chord.End);
        return;
    }
    // The half chord and its conjugate scaled onto the ellipse itself, from
    // the direction of the half chord in the unit-circle frame. Below the
    // smallest normal s its parts have lost their digits; the same direction
    // then comes from them multiplied by rx ry / larger.
    const double larger = std::max(rx, ry);
    double wx = 0;
    double wy = 0;
    if (s >= std::numeric_limits<double>::min()) {
        wx = x1 / rx / s;
        wy = y1 / ry / s;
    } else {
        const double ax = Times(x1, ry / larger);
        const double ay = Times(y1, rx / larger);
        const double length = std::hypot(ax, ay);
        wx = ax / length;
        wy = ay / length;
    }
    const TSvgPoint along = rotate(rx * wx, ry * wy);
    const TSvgPoint across = rotate(side * rx * wy, -side * ry * wx);
    const double halfAngle = std::atan2(s, std::sqrt((1 - s) * (1 + s)));
    ConjugateArc(mid, along, across, LargeArc ? kPi - halfAngle : halfAngle, larger, Chord.End,
                 Tolerance);
}

// The arc Mid - sin(a) Along + (cos(a) - cos(Half)) Across for a from -Half
// to Half: Along and Across conjugate half-diameters, Along pointing back to
// the start. The offset from the chord is taken as a product of sines, which
// keeps it exact however flat the arc.
void TSvgPathBuilder::ConjugateArc(const TSvgPoint& Mid, const TSvgPoint& Along,
                                   const TSvgPoint& Across, double Half, double LargerRadius,
                                   const TSvgPoint& End, double Tolerance) {
    const std::size_t pieces = SvgArcPieces(LargerRadius, 2 * Half, Tolerance);
    const double count = static_cast<double>(pieces);
    const double step = 2 * Half / count;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    auto at = [&](double AlongPart, double AcrossPart) {
        return TSvgPoint{Mid.X + AlongPart * Along.X + AcrossPart * Across.X,
                         Mid.Y + AlongPart * Along.Y + AcrossPart * Across.Y};
    };
    // cos(a) - cos(Half) at the I-th division.
    auto offset = [&](std::size_t I) {
        const double i = static_cast<double>(I);
        return 2 * std::sin(step * i / 2) * std::sin(step * (count - i) / 2);
    };
    for (std::size_t i = 0; i < pieces; ++i) {
        const double a = -Half + step * static_cast<double>(i);
        const double b = i + 1 == pieces ? Half : a + step;
        const double sinA = std::sin(a);
        const double cosA = std::cos(a);
        const double sinB = std::sin(b);
        const double cosB = std::cos(b);
        const double offsetA = offset(i);
        const double offsetB = offset(i + 1);
        const TSvgPoint end = i + 1 == pieces ? End : at(-sinB, offsetB);
        CubicTo(at(-sinA - k * cosA, offsetA - k * sinA), at(-sinB + k * cosB, offsetB + k * sinB),
                end);
    }
}

void TSvgPathBuilder::Close() {
    if (!FOpen) {
        FCurrent = FStart;
        return;
    }
    TSvgSubPath& subPath = FCurve.SubPaths.back();
    if (!subPath.Segments.empty()) {
        TSvgSegment& last = subPath.Segments.back();
        if (NearlyEqual(last.End, subPath.Start)) {
            last.End = subPath.Start;
        } else {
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
