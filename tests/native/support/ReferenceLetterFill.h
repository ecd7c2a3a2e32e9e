#pragma once
// The straightforward letter fill: every row tests every edge of its letter
// and every contour is tried as the parent of every other. Slow but plainly
// right; the product's fill must give bit-identical layouts and the same
// errors. Used by the property test and the benchmarks, never by the product.

#include <vector>

#include "geometry/LedGeometry.h"

namespace kandilor::test {

void ReferenceAddRowCrossings(const TContour& Contour, std::vector<double>& Crossings, double Y);
bool ReferenceContainsContour(const TContour& Outer, const TContour& Inner,
                              std::vector<double>& Crossings);
void ReferenceFillShape(const TShape& Shape, TLedMode Mode, double ModulePitch, double RowPitch,
                        std::vector<TLedRun>& Runs, TLedLayout& Layout);
// BuildLayout with the reference fill: the same validation, the same errors.
TLedLayout ReferenceBuildLayout(const TDrawing& Drawing, TLedMode Mode, double ModulePitch,
                                double RowPitch);

} // namespace kandilor::test
