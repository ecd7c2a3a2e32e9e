#pragma once
// What the letters of a layout promise, checked against the layout itself.

#include <string>

#include "geometry/LedGeometry.h"

namespace kandilor::test {

// Empty when BuildLayout with letters gives the same layout as without, or
// the same error, and the letters add up to it: their runs, in order, are the
// layout's runs; each letter's modules and metres are those of its runs
// (path mode: one item per contour with its length); modules sum to the
// layout's exactly and metres to within the rounding of the sum's order;
// every letter is a closed contour of its shape with that contour's box and
// its runs inside the box. Otherwise the first broken promise.
std::string LetterDifference(const TDrawing& Drawing, TLedMode Mode, double ModulePitch,
                             double RowPitch);

} // namespace kandilor::test
