// The letter fill: which closed contours of a shape are letter bodies and
// which are counters, and the rows and runs laid inside the bodies. The work
// follows what the layout holds: each edge is visited only by the rows within
// its height, and the parent search meets only plausible candidates.

#include "geometry/LetterFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "geometry/ParentSearch.h"
#include "geometry/RowSweep.h"

namespace kandilor {

namespace {

// Rows per letter and modules per run: a quotient that exceeds a whole number
// by no more than 1e-9 counts as that number, and there is always at least
// one. Callers have checked the quotient against its limit, so it is finite,
// not negative and well inside the 32-bit range: the limit tests are written
// so that a quotient that is not a number (an infinite letter or run at an
// infinite pitch) fails them, as an infinite one does.
std::int32_t CountFor(double Quotient) {
    const double up = std::ceil(Quotient - 0.000000001);
    return up < 1 ? 1 : static_cast<std::int32_t>(up);
}

// The number of parent steps from a contour up to one without parent. Parent
// links cannot form a cycle for finite boxes; the walk is still bounded so
// that degenerate infinite boxes cannot loop.
std::size_t Depth(const std::vector<std::int32_t>& Parents, std::size_t I) {
    std::size_t depth = 0;
    for (std::int32_t p = Parents[I]; p >= 0 && depth <= Parents.size();
         p = Parents[static_cast<std::size_t>(p)])
        ++depth;
    return depth;
}

// Depth for every contour, each parent step taken once, so that deep nesting
// (rings within rings) costs no more than shallow. A walk that runs into a
// cycle, which the parent rules rule out, falls back to the bounded walk for
// every contour that leads into it.
std::vector<std::size_t> Depths(const std::vector<std::int32_t>& Parents) {
    const std::size_t count = Parents.size();
    constexpr std::size_t unknown = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> depths(count, unknown);
    std::vector<bool> bounded(count, false);
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < count; ++i) {
        path.clear();
        std::size_t k = i;
        while (depths[k] == unknown && Parents[k] >= 0 && path.size() <= count) {
            path.push_back(k);
            k = static_cast<std::size_t>(Parents[k]);
        }
        if (path.size() > count || (depths[k] != unknown && bounded[k])) {
            depths[i] = Depth(Parents, i);
            bounded[i] = true;
            continue;
        }
        if (depths[k] == unknown)
            depths[k] = 0; // a contour without parent
        std::size_t depth = depths[k];
        for (auto step = path.rbegin(); step != path.rend(); ++step)
            depths[*step] = ++depth;
    }
    return depths;
}

// The direct counters of every contour, each list in contour order.
struct TCounters {
    std::vector<std::size_t> Start; // counters of i: Index[Start[i] .. Start[i + 1])
    std::vector<std::size_t> Index;

    explicit TCounters(const std::vector<std::int32_t>& Parents)
        : Start(Parents.size() + 1, 0), Index(Parents.size()) {
        for (std::int32_t p : Parents)
            if (p >= 0)
                ++Start[static_cast<std::size_t>(p) + 1];
        for (std::size_t i = 0; i < Parents.size(); ++i)
            Start[i + 1] += Start[i];
        std::vector<std::size_t> fill(Start.begin(), Start.end() - 1);
        for (std::size_t k = 0; k < Parents.size(); ++k)
            if (Parents[k] >= 0)
                Index[fill[static_cast<std::size_t>(Parents[k])]++] = k;
    }
};

// Pairs the sorted crossings of one row into runs and counts them.
// The letter's own counts are kept beside the layout's, added in the same
// order.
void LayRuns(const std::vector<double>& Crossings, double Y, TLedMode Mode, double ModulePitch,
             std::vector<TLedRun>& Runs, TLedLayout& Layout, TLedLetter& Letter) {
    for (std::size_t c = 0; c + 1 < Crossings.size(); c += 2) {
        const double len = Crossings[c + 1] - Crossings[c];
        if (!(len > 0.000001))
            continue;
        TLedRun run{Crossings[c], Crossings[c + 1], Y, 0};
        if (Mode == lmModule) {
            if (!(len / ModulePitch <= kMaxModulesPerRun))
                throw ERangeError(kTooManyModulesMessage);
            run.ModuleCount = CountFor(len / ModulePitch);
            Layout.Modules += run.ModuleCount;
            Letter.Modules += run.ModuleCount;
        } else {
            Layout.Meters = len / 1000 + Layout.Meters;
            Letter.Meters = len / 1000 + Letter.Meters;
        }
        if (Runs.size() >= kMaxRuns)
            throw ERangeError(kTooManyRunsMessage);
        Runs.push_back(run);
    }
}

} // namespace

void AddRowCrossings(const TContour& Contour, std::vector<double>& Crossings, double Y) {
    const TBoundsMm& box = Contour.Bounds;
    if (Y < box.Bottom || Y >= box.Top || Contour.Points.empty())
        return;
    // The closing edge from the last point to the first is walked first.
    const TPointMm* previous = &Contour.Points.back();
    for (const TPointMm& current : Contour.Points) {
        // An end exactly on the line counts as below; an edge along the line
        // never crosses, and a vertex on the line is crossed once.
        if ((previous->Y > Y) != (current.Y > Y)) {
            const double x =
                (Y - previous->Y) * (current.X - previous->X) / (current.Y - previous->Y) +
                previous->X;
            // Only overflowing coordinates produce a NaN here; it has no place
            // on the row and would break the ordering of the crossings.
            if (!std::isnan(x))
                Crossings.push_back(x);
        }
        previous = &current;
    }
}

bool ContainsContour(const TContour& Outer, const TContour& Inner, std::vector<double>& Crossings) {
    const TBoundsMm& o = Outer.Bounds;
    const TBoundsMm& i = Inner.Bounds;
    if (!(o.Left <= i.Left && i.Right <= o.Right && o.Bottom <= i.Bottom && i.Top <= o.Top))
        return false;
    // No contour lies inside another with exactly the same box; this also
    // keeps parent links free of cycles.
    if (o.Width() == i.Width() && o.Height() == i.Height())
        return false;
    if (Inner.Points.empty())
        return false;

    const TPointMm& p = Inner.Points.front();
    Crossings.clear();
    AddRowCrossings(Outer, Crossings, p.Y);
    const auto right =
        std::count_if(Crossings.begin(), Crossings.end(), [&](double X) { return X > p.X; });
    return right % 2 == 1;
}

void FillShape(const TShape& Shape, TLedMode Mode, double ModulePitch, double RowPitch,
               std::vector<TLedRun>& Runs, TLedLayout& Layout) {
    FillShape(Shape, 0, Mode, ModulePitch, RowPitch, Runs, Layout, nullptr);
}

void FillShape(const TShape& Shape, std::size_t ShapeIndex, TLedMode Mode, double ModulePitch,
               double RowPitch, std::vector<TLedRun>& Runs, TLedLayout& Layout,
               std::vector<TLedLetter>* Letters) {
    for (const TContour& contour : Shape)
        if (!contour.Closed)
            ++Layout.SkippedOpenPaths;

    std::vector<double> crossings;
    const std::vector<std::int32_t> parents = FindParents(Shape, crossings);
    const TCounters counters(parents);
    const std::vector<std::size_t> depths = Depths(parents);
    TRowSweep sweep;

    for (std::size_t i = 0; i < Shape.size(); ++i) {
        const TContour& body = Shape[i];
        if (!body.Closed)
            continue;
        const double h = body.Bounds.Height();
        // Also skips a NaN height, which can make no row.
        if (!(h > 0))
            continue;
        if (depths[i] % 2 == 1)
            continue; // a counter

        if (!(h / RowPitch <= kMaxRowsPerLetter))
            throw ERangeError(kTooManyRowsMessage);
        const std::int32_t rows = CountFor(h / RowPitch);

        // Room for a run per row at least, growing geometrically and never
        // beyond the runs limit, which the list cannot pass.
        const std::size_t wanted = std::min(Runs.size() + static_cast<std::size_t>(rows), kMaxRuns);
        if (wanted > Runs.capacity())
            Runs.reserve(std::min(std::max(wanted, 2 * Runs.capacity()), kMaxRuns));

        // The body first, then its direct counters in contour order: the
        // order in which the crossings reach the sort.
        TLedLetter letter;
        letter.Shape = ShapeIndex;
        letter.Contour = i;
        letter.Bounds = body.Bounds;
        letter.FirstRun = Runs.size();

        sweep.Clear();
        sweep.AddContour(body);
        for (std::size_t c = counters.Start[i]; c < counters.Start[i + 1]; ++c) {
            sweep.AddContour(Shape[counters.Index[c]]);
            if (Letters)
                letter.Counters.push_back(counters.Index[c]);
        }

        for (std::int32_t r = 0; r < rows; ++r) {
            const double y = h * (r + 0.5) / rows + body.Bounds.Bottom;
            crossings.clear();
            sweep.AddCrossings(y, crossings);
            std::sort(crossings.begin(), crossings.end());
            LayRuns(crossings, y, Mode, ModulePitch, Runs, Layout, letter);
        }
        letter.RunCount = Runs.size() - letter.FirstRun;
        if (Letters)
            Letters->push_back(std::move(letter));
    }
}

} // namespace kandilor
