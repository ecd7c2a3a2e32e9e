#include "geometry/RowSweep.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace kandilor {

void TRowSweep::Clear() {
    FEdges.clear();
    FActive.clear();
    FNext = 0;
    FOrder = 0;
    FStarted = false;
}

void TRowSweep::AddContour(const TContour& Contour) {
    if (Contour.Points.empty())
        return;
    constexpr double inf = std::numeric_limits<double>::infinity();
    // AddRowCrossings gives nothing for Y < Bottom or Y >= Top; a NaN bound
    // fails neither comparison and so limits nothing.
    const double bottom = std::isnan(Contour.Bounds.Bottom) ? -inf : Contour.Bounds.Bottom;
    const double top = std::isnan(Contour.Bounds.Top) ? inf : Contour.Bounds.Top;

    // Room for every edge, growing geometrically over many counters.
    const std::size_t wanted = FEdges.size() + Contour.Points.size();
    if (wanted > FEdges.capacity())
        FEdges.reserve(std::max(wanted, 2 * FEdges.capacity()));

    const TPointMm* previous = &Contour.Points.back();
    for (const TPointMm& current : Contour.Points) {
        const std::size_t order = FOrder++;
        const TPointMm& p = *previous;
        previous = &current;
        // A NaN end never lies above the row, and a NaN X makes every
        // crossing NaN, which AddRowCrossings drops: such edges give nothing.
        if (std::isnan(p.Y) || std::isnan(current.Y) || std::isnan(p.X) || std::isnan(current.X))
            continue;
        // (p.Y > Y) != (current.Y > Y) holds exactly for min <= Y < max.
        const double low = std::max(std::min(p.Y, current.Y), bottom);
        const double high = std::min(std::max(p.Y, current.Y), top);
        if (!(low < high))
            continue;
        FEdges.push_back(TEdge{low, high, p.X, p.Y, current.X - p.X, current.Y - p.Y, order});
    }
}

void TRowSweep::AddCrossings(double Y, std::vector<double>& Crossings) {
    // No edge lies above or below a NaN row; leave the sweep as it is.
    if (std::isnan(Y))
        return;
    if (!FStarted) {
        // Small keys sort faster than whole edges; the index makes every key
        // distinct, so no outline's order can slow the sort down.
        FStarts.clear();
        for (std::size_t e = 0; e < FEdges.size(); ++e)
            FStarts.push_back(TStart{FEdges[e].Low, e});
        std::sort(FStarts.begin(), FStarts.end(), [](const TStart& A, const TStart& B) {
            return A.Low < B.Low || (A.Low == B.Low && A.Edge < B.Edge);
        });
        FStarted = true;
    }
    const auto byOrder = [](const TEdge& A, const TEdge& B) { return A.Order < B.Order; };

    // Edges whose span the rows have reached; those lying wholly between two
    // rows are passed over.
    FEntering.clear();
    for (; FNext < FStarts.size() && FStarts[FNext].Low <= Y; ++FNext) {
        const TEdge& edge = FEdges[FStarts[FNext].Edge];
        if (Y < edge.High)
            FEntering.push_back(edge);
    }
    if (!FEntering.empty()) {
        std::sort(FEntering.begin(), FEntering.end(), byOrder);
        FMerged.clear();
        std::merge(FActive.begin(), FActive.end(), FEntering.begin(), FEntering.end(),
                   std::back_inserter(FMerged), byOrder);
        FActive.swap(FMerged);
    }

    // Rows only climb: an edge the row has left stays behind for good.
    std::size_t kept = 0;
    for (const TEdge& edge : FActive) {
        if (!(Y < edge.High))
            continue;
        FActive[kept++] = edge;
        // The formula and operand order of AddRowCrossings, so that every
        // crossing is the same double.
        const double x = (Y - edge.PreviousY) * edge.DeltaX / edge.DeltaY + edge.PreviousX;
        if (!std::isnan(x))
            Crossings.push_back(x);
    }
    FActive.resize(kept);
}

} // namespace kandilor
