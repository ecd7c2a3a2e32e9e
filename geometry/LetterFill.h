#pragma once
// The letter fill: which closed contours of a shape are letter bodies and
// which are counters, and the rows and runs laid inside the bodies.
// BuildLayout fills shape after shape; the rest is exposed for tests and
// benchmarks.

#include <cstddef>
#include <vector>

#include "geometry/LedGeometry.h"
#include "geometry/LedLetters.h"

namespace kandilor {

void AddRowCrossings(const TContour& Contour, std::vector<double>& Crossings, double Y);
bool ContainsContour(const TContour& Outer, const TContour& Inner, std::vector<double>& Crossings);
void FillShape(const TShape& Shape, TLedMode Mode, double ModulePitch, double RowPitch,
               std::vector<TLedRun>& Runs, TLedLayout& Layout);

// The fill of one shape with its letters; ShapeIndex is recorded in them.
void FillShape(const TShape& Shape, std::size_t ShapeIndex, TLedMode Mode, double ModulePitch,
               double RowPitch, std::vector<TLedRun>& Runs, TLedLayout& Layout,
               std::vector<TLedLetter>* Letters);

} // namespace kandilor
