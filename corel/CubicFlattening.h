#pragma once
// Cubic Bezier pieces to polylines by halving, in millimetres.

#include <cstdint>
#include <vector>

#include "geometry/LedGeometry.h"

namespace kandilor {

// Halving stops here whatever the control points are, so one cubic gives at
// most 2^16 points, also for NaN or wildly distant control points.
inline constexpr std::int32_t kFlattenMaxDepth = 16;
// A piece is flat when both control points lie within 0.2 mm of its chord.
inline constexpr double kFlatnessSq = 0.04;

TPointMm MidPoint(const TPointMm& A, const TPointMm& B);

// Squared distance from P to the segment A-B; to A itself when A and B coincide.
double SegmentDistanceSq(const TPointMm& P, const TPointMm& A, const TPointMm& B);

// Appends points approximating the cubic P0..P3 (P1, P2 the control points):
// never P0, which the caller has already appended, and always P3 last.
// Depth is 0 at the outermost call.
void FlattenCubic(const TPointMm& P0, const TPointMm& P1, const TPointMm& P2, const TPointMm& P3,
                  std::int32_t Depth, std::vector<TPointMm>& Points);

} // namespace kandilor
