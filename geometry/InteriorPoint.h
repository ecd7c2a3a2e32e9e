#pragma once
// Where a letter's number goes: a point of the letter's own area, well
// inside it. The centre of a letter's box often is not (the hole of an O,
// the gap of a C, the inside of a frame with the sign's letters on it).

#include <vector>

#include "geometry/LedGeometry.h"

namespace kandilor {

// A point inside Body and outside every contour of Holes (the letter's
// counters, other letters lying on it), chosen for room around it: of the
// runs where horizontal lines across the body meet its area, the one whose
// width and height at its middle leave the most room, taken at the middle
// of both. A body without area (a hairline, too few points, coordinates
// that are not numbers) gives the middle of its box. In path mode, where a
// letter is a path, use PathMidpoint instead.
TPointMm InteriorPoint(const TContour& Body, const std::vector<const TContour*>& Holes);

// The point halfway along a path's points (by length); the first point of
// a path without length.
TPointMm PathMidpoint(const TContour& Path);

} // namespace kandilor
