/*
 * Walks a contour's points once, pairing each with the one before it, to sum cross products into
 * an area and edge lengths into a perimeter.
 */
#include "geometry/ContourMeasures.h"

#include <cmath>

namespace kandilor {

double ContourArea(const TContour& Contour) {
    long double twice = 0;
    // Starting at the last point takes the closing edge first; back() requires at least one point.
    const TPointMm* previous = &Contour.Points.back();
    for (const TPointMm& current : Contour.Points) {
        twice += static_cast<long double>(previous->X) * current.Y -
                 static_cast<long double>(current.X) * previous->Y;
        previous = &current;
    }
    // The sum's sign follows the direction of travel, so fabs drops it.
    return static_cast<double>(std::fabs(twice) / 2);
}

double ContourPerimeter(const TContour& Contour) {
    double length = 0;
    const TPointMm* previous = &Contour.Points.back();
    for (const TPointMm& current : Contour.Points) {
        length += std::hypot(current.X - previous->X, current.Y - previous->Y);
        previous = &current;
    }
    return length;
}

} // namespace kandilor
