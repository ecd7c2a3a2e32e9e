#pragma once
// The rows of one letter body met bottom-up: each edge of the body and of its
// direct counters is looked at only while a row lies within its height,
// instead of every edge on every row.

#include <cstddef>
#include <vector>

#include "geometry/LedGeometry.h"

namespace kandilor {

class TRowSweep {
public:
    // Starts a new letter: forgets every contour added before.
    void Clear();
    // Adds a contour's edges. The body comes first, then its counters in
    // contour order: the crossings of a row come out in that order, so the
    // sort that follows sees exactly what AddRowCrossings would have given.
    void AddContour(const TContour& Contour);
    // Appends the crossings of the row at Y, unsorted, as AddRowCrossings
    // over the added contours in the order added would. Y must not decrease
    // from one call to the next after a Clear.
    void AddCrossings(double Y, std::vector<double>& Crossings);

private:
    // An edge from its previous to its current point, in the walk order of
    // AddRowCrossings; it is crossed by the rows in [Low, High).
    struct TEdge {
        double Low;
        double High;
        double PreviousX;
        double PreviousY;
        double DeltaX;     // current.X - previous.X
        double DeltaY;     // current.Y - previous.Y
        std::size_t Order; // position in the crossings AddRowCrossings gives
    };

    // Where an edge's span starts; sorted by Low once the rows start.
    struct TStart {
        double Low;
        std::size_t Edge; // index into FEdges
    };

    std::vector<TEdge> FEdges; // in Order
    std::vector<TStart> FStarts;
    std::vector<TEdge> FActive; // crossed by the current row, sorted by Order
    std::vector<TEdge> FEntering;
    std::vector<TEdge> FMerged;
    std::size_t FNext = 0; // first of FStarts not yet entered
    std::size_t FOrder = 0;
    bool FStarted = false;
};

} // namespace kandilor
