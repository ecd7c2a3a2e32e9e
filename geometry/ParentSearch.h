#pragma once
// Which closed contour of a shape is the parent of which.

#include <cstdint>
#include <vector>

#include "geometry/LedGeometry.h"

namespace kandilor {

// The parent of every contour of the shape: among the other closed contours
// with a box area below infinity that ContainsContour accepts, the one with
// the smallest area, the lowest index among equal areas; -1 for none and for
// open contours. Crossings is scratch for ContainsContour.
std::vector<std::int32_t> FindParents(const TShape& Shape, std::vector<double>& Crossings);

} // namespace kandilor
