#pragma once
// The layout letter by letter. A letter is one body of the fill: a closed
// contour at even depth with its direct counters, inside one shape (an
// island inside a counter is a letter of its own). In path mode every
// contour is an item of its own. The letters come out of the same fill as
// the layout's totals, so they cannot disagree with them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/LedGeometry.h"

namespace kandilor {

struct TLedLetter {
    std::size_t Shape = 0;   // index of the shape in the drawing
    std::size_t Contour = 0; // the body's (or the path's) index in its shape
    // The body's direct counters, their indices in the shape in contour
    // order; none in path mode.
    std::vector<std::size_t> Counters;
    TBoundsMm Bounds; // the body's box
    // The letter's runs are Layout.Runs[FirstRun .. FirstRun + RunCount),
    // one row after the other from the bottom up; none in path mode.
    std::size_t FirstRun = 0;
    std::size_t RunCount = 0;
    std::int64_t Modules = 0; // module mode
    double Meters = 0;        // strip mode: its runs; path mode: the path's length
    friend bool operator==(const TLedLetter&, const TLedLetter&) = default;
};

// BuildLayout, and the letters of the same fill in the layout's order.
// The letters' modules add up to Layout.Modules; their runs, taken in
// order, are Layout.Runs. Metres are summed per letter, so their total can
// differ from Layout.Meters in the last bits only.
TLedLayout BuildLayout(const TDrawing& Drawing, TLedMode Mode, double ModulePitch, double RowPitch,
                       std::vector<TLedLetter>& Letters);

} // namespace kandilor
