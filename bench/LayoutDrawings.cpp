/*
 * Builds closed test polygons purely from the arguments, so equal arguments give equal drawings.
 * Each function computes corner points in millimetres and passes them to Closed, directly or
 * through Ellipse, to get a finished contour. TallLetter returns a whole drawing, while the others
 * return one shape for the caller to wrap.
 */
#include "bench/LayoutDrawings.h"

#include <cmath>
#include <vector>

namespace kandilor::bench {

namespace {

constexpr double kPi = 3.141592653589793;

// The points go in before MeasureBounds, which needs them. The length is a nominal 1, not the
// perimeter.
TContour Closed(std::vector<TPointMm> points) {
    TContour contour;
    contour.Points = std::move(points);
    contour.Closed = true;
    contour.LengthMm = 1;
    contour.MeasureBounds();
    return contour;
}

// An ellipse as a polygon of `sides` points, counter-clockwise.
TContour Ellipse(double cx, double cy, double rx, double ry, int sides) {
    std::vector<TPointMm> points;
    for (int k = 0; k < sides; ++k) {
        const double a = 2 * kPi * k / sides;
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return Closed(std::move(points));
}

} // namespace

// Both sides step in and out together, so the body is 1000 mm wide at every height. Top and bottom
// edges count too: 20000 edges are 10000 points a side. Pass at least 4 edges, as perSide - 1 is a
// divisor.
TDrawing TallLetter(double height, int edges) {
    const int perSide = edges / 2;
    std::vector<TPointMm> points;
    for (int k = 0; k < perSide; ++k) // right side, upwards
        points.push_back({1000 + 5.0 * (k % 2), height * k / (perSide - 1)});
    for (int k = perSide - 1; k >= 0; --k) // left side, downwards
        points.push_back({5.0 * (k % 2), height * k / (perSide - 1)});
    return {{Closed(std::move(points))}};
}

TShape Paragraph(int subPaths) {
    TShape shape;
    constexpr int sides = 32;
    constexpr int perLine = 40;
    for (int letter = 0; static_cast<int>(shape.size()) < subPaths; ++letter) {
        const double cx = 35 + 70.0 * (letter % perLine);
        const double cy = 50 + 130.0 * (letter / perLine);
        // Checks the limit at each contour, so the last letter may stay incomplete.
        const auto add = [&](const TContour& contour) {
            if (static_cast<int>(shape.size()) < subPaths)
                shape.push_back(contour);
        };
        add(Ellipse(cx, cy, 30, 50, sides));
        switch (letter % 4) {
        case 0: // I: no counter
            break;
        case 1: // O: one counter
            add(Ellipse(cx, cy, 18, 36, sides));
            break;
        case 2: // B: two counters
            add(Ellipse(cx, cy - 22, 16, 18, sides));
            add(Ellipse(cx, cy + 22, 16, 18, sides));
            break;
        default: // a ring with an island holding a counter of its own
            add(Ellipse(cx, cy, 24, 42, sides));
            add(Ellipse(cx, cy, 16, 30, sides));
            add(Ellipse(cx, cy, 6, 12, sides));
        }
    }
    return shape;
}

TShape ConcentricRings(int rings) {
    TShape shape;
    for (int k = rings; k >= 1; --k)
        shape.push_back(Ellipse(0, 0, k, k, 8));
    return shape;
}

TShape Bars(int letters, double height) {
    TShape shape;
    for (int k = 0; k < letters; ++k) {
        // The 2 mm step leaves 1 mm between bars, keeping their runs separate.
        const double x = 2.0 * k;
        shape.push_back(Closed({{x, 0}, {x + 1, 0}, {x + 1, height}, {x, height}}));
    }
    return shape;
}

} // namespace kandilor::bench
