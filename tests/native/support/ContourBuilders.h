#pragma once
// Small builders for contours in tests: squares, polygons, open paths.

#include <initializer_list>

#include "geometry/LedGeometry.h"

namespace kandilor::test {

inline TContour Polygon(std::initializer_list<TPointMm> points, bool closed = true,
                        double lengthMm = 1) {
    TContour c;
    c.Points.assign(points);
    c.Closed = closed;
    c.LengthMm = lengthMm;
    c.MeasureBounds();
    return c;
}

// The closed square (a, b)-(c, d): points (a, b), (c, b), (c, d), (a, d).
inline TContour Square(double a, double b, double c, double d) {
    return Polygon({{a, b}, {c, b}, {c, d}, {a, d}}, true, 2 * ((c - a) + (d - b)));
}

inline TContour OpenPath(std::initializer_list<TPointMm> points, double lengthMm = 1) {
    return Polygon(points, false, lengthMm);
}

} // namespace kandilor::test
