/*
 * Measures and transforms the geometry of an already loaded drawing: points through matrices,
 * sub-paths as node or element lists, arc lengths and bounding boxes. Lengths build up from cubic
 * to segment to sub-path, and only the cubic needs numerical integration. Boxes build up the same
 * way from curve to shape to group, an empty part adding nothing. The functions keep no state
 * between calls and leave their arguments unchanged, so they can be called in any order.
 */
#include "svg/SvgModel.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kandilor {

TSvgPoint TSvgMatrix::Apply(const TSvgPoint& Point) const {
    return TSvgPoint{A * Point.X + C * Point.Y + E, B * Point.X + D * Point.Y + F};
}

TSvgMatrix TSvgMatrix::Compose(const TSvgMatrix& Outer, const TSvgMatrix& Inner) {
    // The order matters. With Outer scaling by 2 and Inner moving x by 10, E becomes 2 * 10 + 0 =
    // 20; swapped, it would be 10.
    return TSvgMatrix{Outer.A * Inner.A + Outer.C * Inner.B,
                      Outer.B * Inner.A + Outer.D * Inner.B,
                      Outer.A * Inner.C + Outer.C * Inner.D,
                      Outer.B * Inner.C + Outer.D * Inner.D,
                      Outer.A * Inner.E + Outer.C * Inner.F + Outer.E,
                      Outer.B * Inner.E + Outer.D * Inner.F + Outer.F};
}

// Spans are joined with nothing between them, and hidden ones (Visible false) are included.
std::string SvgTextContent(const TSvgText& Text) {
    std::string content;
    for (const TSvgTextSpan& span : Text.Spans) {
        content += span.Content;
    }
    return content;
}

// Index 0 never touches Segments, so it also works on an empty list. Index may go up to
// Segments.size(), which gives the end of the last segment.
TSvgPoint SvgSegmentStart(const TSvgSubPath& SubPath, std::size_t Index) {
    return Index == 0 ? SubPath.Start : SubPath.Segments[Index - 1].End;
}

// On a closed sub-path the first node comes back as the last one, because its final segment ends
// on Start.
std::vector<TSvgPoint> SvgSubPathNodes(const TSvgSubPath& SubPath) {
    std::vector<TSvgPoint> nodes;
    nodes.reserve(SubPath.Segments.size() + 1);
    nodes.push_back(SubPath.Start);
    for (const TSvgSegment& segment : SubPath.Segments) {
        nodes.push_back(segment.End);
    }
    return nodes;
}

std::vector<TSvgCurveElement> SvgCurveInfo(const TSvgSubPath& SubPath) {
    std::vector<TSvgCurveElement> elements;
    // Room for the worst case, all cubics at three elements each, plus the start.
    elements.reserve(SubPath.Segments.size() * 3 + 1);
    elements.push_back({SubPath.Start.X, SubPath.Start.Y, ceStart});
    for (const TSvgSegment& segment : SubPath.Segments) {
        if (segment.Type == sgCubic) {
            elements.push_back({segment.StartControl.X, segment.StartControl.Y, ceControl});
            elements.push_back({segment.EndControl.X, segment.EndControl.Y, ceControl});
            elements.push_back({segment.End.X, segment.End.Y, ceCurveEnd});
        } else {
            elements.push_back({segment.End.X, segment.End.Y, ceLineEnd});
        }
    }
    return elements;
}

namespace {

double Distance(const TSvgPoint& A, const TSvgPoint& B) {
    return std::hypot(B.X - A.X, B.Y - A.Y);
}

// Eight-point Gauss-Legendre on [-1, 1].
constexpr std::array<double, 4> kNodes = {0.1834346424956498, 0.5255324099163290,
                                          0.7966664774136267, 0.9602898564975363};
// The nodes are symmetric, so each weight serves both signs. The four sum to 1, and used twice
// they give 2, the length of [-1, 1].
constexpr std::array<double, 4> kWeights = {0.3626837833783620, 0.3137066458778873,
                                            0.2223810344533745, 0.1012285362903763};

// Speed of the cubic at parameter T; its integral over an interval is the arc length there. Qa, Qb
// and Qc are the legs of the control polygon. With three equal legs of length 1 in one direction
// the speed is 3 throughout, which is the full length.
struct TCubicSpeed {
    // B'(t) / 3 = Qa (1 - t)^2 + 2 Qb (1 - t) t + Qc t^2
    TSvgPoint Qa, Qb, Qc;

    double operator()(double T) const {
        const double u = 1.0 - T;
        const double x = u * u * Qa.X + 2.0 * u * T * Qb.X + T * T * Qc.X;
        const double y = u * u * Qa.Y + 2.0 * u * T * Qb.Y + T * T * Qc.Y;
        return 3.0 * std::hypot(x, y);
    }
};

// Maps the nodes from [-1, 1] onto [A, B]; the factor half at the end is the scale of that
// mapping.
double GaussLegendre(const TCubicSpeed& Speed, double A, double B) {
    const double half = 0.5 * (B - A);
    const double mid = 0.5 * (A + B);
    double sum = 0;
    for (std::size_t i = 0; i < kNodes.size(); ++i) {
        sum += kWeights[i] * (Speed(mid - half * kNodes[i]) + Speed(mid + half * kNodes[i]));
    }
    return sum * half;
}

} // namespace

double SvgCubicLength(const TSvgPoint& P0, const TSvgPoint& P1, const TSvgPoint& P2,
                      const TSvgPoint& P3) {
    const double polygon = Distance(P0, P1) + Distance(P1, P2) + Distance(P2, P3);
    // Zero only when all four points coincide.
    if (polygon == 0) {
        return 0;
    }
    const TCubicSpeed speed{
        {P1.X - P0.X, P1.Y - P0.Y}, {P2.X - P1.X, P2.Y - P1.Y}, {P3.X - P2.X, P3.Y - P2.Y}};
    // Adaptive halving: an interval is accepted when its two halves agree
    // with it. Smooth pieces stop at once; only cusps go deep, and the
    // depth and interval limits bound the work for any input.
    struct TInterval {
        double A, B, Estimate, Tolerance;
        int Depth;
    };
    constexpr int kMaxDepth = 40;
    constexpr int kMaxIntervals = 20000;
    std::vector<TInterval> pending;
    // The polygon is never shorter than the curve, so the tolerance is relative to the curve's
    // size: a polygon of 300 allows 3e-10 over the whole range.
    pending.push_back({0.0, 1.0, GaussLegendre(speed, 0.0, 1.0), 1e-12 * polygon, 0});
    double total = 0;
    int intervals = 0;
    while (!pending.empty()) {
        // Taking the newest piece first goes depth first, which keeps the pending list about as
        // short as the depth.
        const TInterval piece = pending.back();
        pending.pop_back();
        const double mid = 0.5 * (piece.A + piece.B);
        const double left = GaussLegendre(speed, piece.A, mid);
        const double right = GaussLegendre(speed, mid, piece.B);
        ++intervals;
        // Once a limit is hit, pieces are accepted as they are, so the rest of the list is still
        // summed and the total covers the whole curve. A NaN never passes the first test; the
        // limits end the loop then.
        if (std::abs(left + right - piece.Estimate) <= piece.Tolerance ||
            piece.Depth >= kMaxDepth || intervals >= kMaxIntervals) {
            total += left + right;
            continue;
        }
        // Each half gets half the tolerance, so the two together stay within the parent's, and its
        // sum is passed on as the estimate to beat.
        pending.push_back({piece.A, mid, left, 0.5 * piece.Tolerance, piece.Depth + 1});
        pending.push_back({mid, piece.B, right, 0.5 * piece.Tolerance, piece.Depth + 1});
    }
    return total;
}

double SvgSegmentLength(const TSvgPoint& Start, const TSvgSegment& Segment) {
    if (Segment.Type == sgCubic) {
        return SvgCubicLength(Start, Segment.StartControl, Segment.EndControl, Segment.End);
    }
    return Distance(Start, Segment.End);
}

// The closing line of a closed sub-path is a stored segment, so Closed needs no extra term here.
double SvgSubPathLength(const TSvgSubPath& SubPath) {
    double length = 0;
    TSvgPoint start = SubPath.Start;
    for (const TSvgSegment& segment : SubPath.Segments) {
        length += SvgSegmentLength(start, segment);
        start = segment.End;
    }
    return length;
}

namespace {

// Grows a box point by point. Any tells an empty box from one lying at the origin, so Result can
// answer nothing.
struct TBoxBuilder {
    bool Any = false;
    TSvgBounds Box;

    void Include(const TSvgPoint& Point) {
        if (!Any) {
            Box = TSvgBounds{Point.X, Point.Y, Point.X, Point.Y};
            Any = true;
            return;
        }
        Box.Left = std::min(Box.Left, Point.X);
        Box.Right = std::max(Box.Right, Point.X);
        Box.Bottom = std::min(Box.Bottom, Point.Y);
        Box.Top = std::max(Box.Top, Point.Y);
    }

    // Two opposite corners carry the whole box; an empty one leaves the result as it was.
    void Include(const std::optional<TSvgBounds>& Other) {
        if (Other) {
            Include(TSvgPoint{Other->Left, Other->Bottom});
            Include(TSvgPoint{Other->Right, Other->Top});
        }
    }

    std::optional<TSvgBounds> Result() const {
        return Any ? std::optional<TSvgBounds>(Box) : std::nullopt;
    }
};

double CubicAt(double P0, double P1, double P2, double P3, double T) {
    const double u = 1.0 - T;
    return u * u * u * P0 + 3.0 * u * u * T * P1 + 3.0 * u * T * T * P2 + T * T * T * P3;
}

// Parameters in (0, 1) where one coordinate of the cubic turns.
std::vector<double> Extrema(double P0, double P1, double P2, double P3) {
    // The derivative divided by 3 is a t^2 + b t + c. For 0, 1, 1, 0 this gives a = 0, b = -2, c =
    // 1 and the root 0.5, where the cubic reaches 0.75, not the control value 1.
    const double a = -P0 + 3.0 * P1 - 3.0 * P2 + P3;
    const double b = 2.0 * (P0 - 2.0 * P1 + P2);
    const double c = P1 - P0;
    std::vector<double> roots;
    const double scale = std::abs(a) + std::abs(b) + std::abs(c);
    if (scale == 0) {
        return roots;
    }
    // With a negligible against the others the equation is linear, and dividing by a would blow
    // up. If b is zero too, the coordinate never turns.
    if (std::abs(a) <= 1e-12 * scale) {
        if (b != 0) {
            roots.push_back(-c / b);
        }
    } else {
        const double discriminant = b * b - 4.0 * a * c;
        if (discriminant >= 0) {
            // The stable pair of roots: no cancellation in either.
            const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
            roots.push_back(q / a);
            // q is zero when b and the discriminant both are; the double root 0 has then been
            // added already.
            if (q != 0) {
                roots.push_back(c / q);
            }
        }
    }
    // The ends are left out because the caller includes them itself. The negated test also drops
    // NaN.
    std::erase_if(roots, [](double T) { return !(T > 0 && T < 1); });
    return roots;
}

} // namespace

std::optional<TSvgBounds> SvgCurveBounds(const TSvgCurve& Curve) {
    TBoxBuilder box;
    for (const TSvgSubPath& subPath : Curve.SubPaths) {
        // A sub-path's start alone already gives a box, of zero size.
        box.Include(subPath.Start);
        TSvgPoint start = subPath.Start;
        for (const TSvgSegment& segment : subPath.Segments) {
            box.Include(segment.End);
            if (segment.Type == sgCubic) {
                const TSvgPoint& c1 = segment.StartControl;
                const TSvgPoint& c2 = segment.EndControl;
                const TSvgPoint& end = segment.End;
                // Each coordinate turns at its own parameters, so x and y are solved separately.
                // The full point is included each time, which is harmless as it lies on the curve.
                for (double t : Extrema(start.X, c1.X, c2.X, end.X)) {
                    box.Include(TSvgPoint{CubicAt(start.X, c1.X, c2.X, end.X, t),
                                          CubicAt(start.Y, c1.Y, c2.Y, end.Y, t)});
                }
                for (double t : Extrema(start.Y, c1.Y, c2.Y, end.Y)) {
                    box.Include(TSvgPoint{CubicAt(start.X, c1.X, c2.X, end.X, t),
                                          CubicAt(start.Y, c1.Y, c2.Y, end.Y, t)});
                }
            }
            start = segment.End;
        }
    }
    return box.Result();
}

std::optional<TSvgBounds> SvgShapeBounds(const TSvgShape& Shape) {
    TBoxBuilder box;
    switch (Shape.Type) {
    case shGroup:
        // Members recurse, so the stack depth follows the group nesting. A group whose members all
        // have no box has none either.
        for (const TSvgShape& member : Shape.Members) {
            box.Include(SvgShapeBounds(member));
        }
        break;
    case shText:
        box.Include(SvgCurveBounds(Shape.Text.Outlines));
        break;
    case shBitmap:
        for (const TSvgPoint& corner : Shape.Bitmap.Corners) {
            box.Include(corner);
        }
        break;
    default:
        // Rectangles, ellipses and polygons keep their outline in Curve as well. An unread shape
        // has no sub-paths and so yields no box.
        box.Include(SvgCurveBounds(Shape.Curve));
        break;
    }
    return box.Result();
}

TSvgCurve TransformSvgCurve(const TSvgCurve& Curve, const TSvgMatrix& Matrix) {
    TSvgCurve result = Curve;
    for (TSvgSubPath& subPath : result.SubPaths) {
        subPath.Start = Matrix.Apply(subPath.Start);
        for (TSvgSegment& segment : subPath.Segments) {
            // Lines must keep their control points at (0, 0). Mapping them would move them by E
            // and F, and equal lines would no longer compare equal.
            if (segment.Type == sgCubic) {
                segment.StartControl = Matrix.Apply(segment.StartControl);
                segment.EndControl = Matrix.Apply(segment.EndControl);
            }
            // Equal points map to equal results, so a closed sub-path still ends exactly on its
            // Start.
            segment.End = Matrix.Apply(segment.End);
        }
    }
    return result;
}

std::ostream& operator<<(std::ostream& Out, const TSvgPoint& Point) {
    return Out << '(' << Point.X << ", " << Point.Y << ')';
}

// Prints left, bottom, right, top, the order of the fields.
std::ostream& operator<<(std::ostream& Out, const TSvgBounds& Bounds) {
    return Out << '[' << Bounds.Left << ", " << Bounds.Bottom << ", " << Bounds.Right << ", "
               << Bounds.Top << ']';
}

} // namespace kandilor
