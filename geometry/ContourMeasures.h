#pragma once
// Measures of one closed contour, its closing edge from the last point to
// the first included.

#include "geometry/LedGeometry.h"

namespace kandilor {

// The area enclosed, whichever way the contour runs.
double ContourArea(const TContour& Contour);

// The length all the way round.
double ContourPerimeter(const TContour& Contour);

} // namespace kandilor
