/*
 * Halves a cubic at its parameter midpoint until a piece is flat or the depth limit is reached;
 * the pieces come out in curve order, each adding only its end point.
 */
#include "corel/CubicFlattening.h"

namespace kandilor {

TPointMm MidPoint(const TPointMm& A, const TPointMm& B) {
    return TPointMm::Create((A.X + B.X) * 0.5, (A.Y + B.Y) * 0.5);
}

double SegmentDistanceSq(const TPointMm& P, const TPointMm& A, const TPointMm& B) {
    const double dx = B.X - A.X;
    const double dy = B.Y - A.Y;
    const double lengthSq = dx * dx + dy * dy;
    double t = 0;
    // Coinciding ends would divide by zero here; t then stays 0.
    if (lengthSq > 0) {
        t = ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / lengthSq;
        // Clamping keeps overshoot from passing as flat: chord (0,0)-(1,0) with a control point at
        // (3,0) gives t = 3, cut to 1, and a squared distance of 4.
        if (t < 0)
            t = 0;
        if (t > 1)
            t = 1;
    }
    const double ex = P.X - A.X - t * dx;
    const double ey = P.Y - A.Y - t * dy;
    return ex * ex + ey * ey;
}

void FlattenCubic(const TPointMm& P0, const TPointMm& P1, const TPointMm& P2, const TPointMm& P3,
                  std::int32_t Depth, std::vector<TPointMm>& Points) {
    // The second distance is only worth computing once the first passes.
    if (Depth >= kFlattenMaxDepth || (SegmentDistanceSq(P1, P0, P3) <= kFlatnessSq &&
                                      SegmentDistanceSq(P2, P0, P3) <= kFlatnessSq)) {
        Points.push_back(P3);
        return;
    }
    const TPointMm m01 = MidPoint(P0, P1);
    const TPointMm m12 = MidPoint(P1, P2);
    const TPointMm m23 = MidPoint(P2, P3);
    const TPointMm m012 = MidPoint(m01, m12);
    const TPointMm m123 = MidPoint(m12, m23);
    const TPointMm m = MidPoint(m012, m123);
    // The first half must run first: its last point m is the start that the second call leaves
    // out.
    FlattenCubic(P0, m01, m012, m, Depth + 1, Points);
    FlattenCubic(m, m123, m23, P3, Depth + 1, Points);
}

} // namespace kandilor
