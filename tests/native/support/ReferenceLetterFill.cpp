// The letter fill exactly as the rules read, one step after the other.

#include "tests/native/support/ReferenceLetterFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace kandilor::test {

namespace {

// Rounds up, but takes off a billionth first, so that a rounding error does not add a whole row or
// module: 3.0000000001 gives 3, 3.2 gives 4 and 0.4 gives 1. Callers check the quotient against a
// limit first, which also keeps NaN away from the cast.
std::int32_t CountFor(double quotient) {
    const double up = std::ceil(quotient - 0.000000001);
    return up < 1 ? 1 : static_cast<std::int32_t>(up);
}

// Bounded so that degenerate infinite boxes cannot loop.
std::size_t Depth(const std::vector<std::int32_t>& parents, std::size_t i) {
    // Counts the ancestors: 0 for an outer outline, 1 for a counter in it, 2 for an island in that
    // counter.
    std::size_t depth = 0;
    for (std::int32_t p = parents[i]; p >= 0 && depth <= parents.size();
         p = parents[static_cast<std::size_t>(p)])
        ++depth;
    return depth;
}

} // namespace

void ReferenceAddRowCrossings(const TContour& Contour, std::vector<double>& Crossings, double Y) {
    const TBoundsMm& box = Contour.Bounds;
    if (Y < box.Bottom || Y >= box.Top || Contour.Points.empty())
        return;
    // Starting from the last point makes the closing edge an edge like the others.
    const TPointMm* previous = &Contour.Points.back();
    for (const TPointMm& current : Contour.Points) {
        // A point on the row counts as below it, so an outline passing through a vertex there
        // crosses once, not twice. Level edges never pass this test, which keeps the divisor from
        // being zero.
        if ((previous->Y > Y) != (current.Y > Y)) {
            const double x =
                (Y - previous->Y) * (current.X - previous->X) / (current.Y - previous->Y) +
                previous->X;
            // A NaN would break the ordering that std::sort needs later.
            if (!std::isnan(x))
                Crossings.push_back(x);
        }
        previous = &current;
    }
}

bool ReferenceContainsContour(const TContour& Outer, const TContour& Inner,
                              std::vector<double>& Crossings) {
    const TBoundsMm& o = Outer.Bounds;
    const TBoundsMm& i = Inner.Bounds;
    if (!(o.Left <= i.Left && i.Right <= o.Right && o.Bottom <= i.Bottom && i.Top <= o.Top))
        return false;
    // Boxes of equal size are refused, so two identical contours cannot become each other's
    // parent.
    if (o.Width() == i.Width() && o.Height() == i.Height())
        return false;
    if (Inner.Points.empty())
        return false;

    // Only the first inner point is tested, by counting crossings to its right. For a square from
    // 0 to 10 and the point (3, 5) the crossings are 0 and 10; one lies to the right, which is
    // odd, so the point is inside.
    const TPointMm& p = Inner.Points.front();
    Crossings.clear();
    ReferenceAddRowCrossings(Outer, Crossings, p.Y);
    const auto right =
        std::count_if(Crossings.begin(), Crossings.end(), [&](double x) { return x > p.X; });
    return right % 2 == 1;
}

void ReferenceFillShape(const TShape& Shape, TLedMode Mode, double ModulePitch, double RowPitch,
                        std::vector<TLedRun>& Runs, TLedLayout& Layout) {
    const std::size_t count = Shape.size();
    std::vector<std::int32_t> parents(count, -1);
    std::vector<double> crossings;

    for (std::size_t i = 0; i < count; ++i) {
        if (!Shape[i].Closed) {
            ++Layout.SkippedOpenPaths;
            continue;
        }
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t j = 0; j < count; ++j) {
            if (j == i || !Shape[j].Closed)
                continue;
            const double area = Shape[j].Bounds.Width() * Shape[j].Bounds.Height();
            // The smallest container wins, which makes it the direct parent; of equal areas the
            // first stays.
            if (area < best && ReferenceContainsContour(Shape[j], Shape[i], crossings)) {
                parents[i] = static_cast<std::int32_t>(j);
                best = area;
            }
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        const TContour& body = Shape[i];
        if (!body.Closed)
            continue;
        const double h = body.Bounds.Height();
        if (!(h > 0))
            continue;
        // An odd depth is a counter: it has no rows of its own and only cuts those of its parent.
        if (Depth(parents, i) % 2 == 1)
            continue;

        if (!(h / RowPitch <= kMaxRowsPerLetter))
            throw ERangeError(kTooManyRowsMessage);
        const std::int32_t rows = CountFor(h / RowPitch);

        for (std::int32_t r = 0; r < rows; ++r) {
            // Rows sit in the middle of equal bands. A height of 100 with a pitch of 40 gives 2.5,
            // so 3 rows, at about 16.7, 50 and 83.3 above the bottom.
            const double y = h * (r + 0.5) / rows + body.Bounds.Bottom;
            crossings.clear();
            ReferenceAddRowCrossings(body, crossings, y);
            // Only direct children cut the row; an island deeper inside gets rows of its own.
            for (std::size_t k = 0; k < count; ++k)
                if (parents[k] == static_cast<std::int32_t>(i))
                    ReferenceAddRowCrossings(Shape[k], crossings, y);
            std::sort(crossings.begin(), crossings.end());

            // Sorted crossings pair up as entry and exit. An outline from 0 to 100 with a counter
            // from 30 to 70 gives 0, 30, 70, 100, so the runs are 0 to 30 and 70 to 100.
            for (std::size_t c = 0; c + 1 < crossings.size(); c += 2) {
                const double len = crossings[c + 1] - crossings[c];
                if (!(len > 0.000001))
                    continue;
                TLedRun run{crossings[c], crossings[c + 1], y, 0};
                if (Mode == lmModule) {
                    if (!(len / ModulePitch <= kMaxModulesPerRun))
                        throw ERangeError(kTooManyModulesMessage);
                    run.ModuleCount = CountFor(len / ModulePitch);
                    Layout.Modules += run.ModuleCount;
                } else {
                    Layout.Meters = len / 1000 + Layout.Meters;
                }
                // Runs collects the whole drawing's runs, so the limit holds across shapes, not
                // for each one.
                if (Runs.size() >= kMaxRuns)
                    throw ERangeError(kTooManyRunsMessage);
                Runs.push_back(run);
            }
        }
    }
}

TLedLayout ReferenceBuildLayout(const TDrawing& Drawing, TLedMode Mode, double ModulePitch,
                                double RowPitch) {
    TLedLayout layout;
    // Path mode returns before the pitches are checked and counts open contours too.
    if (Mode == lmPath) {
        for (const TShape& shape : Drawing)
            for (const TContour& contour : shape)
                layout.Meters = contour.LengthMm / 1000 + layout.Meters;
        return layout;
    }
    // ModulePitch matters in module mode only. The negated comparisons also reject NaN.
    if (!(RowPitch > 0) || (Mode == lmModule && !(ModulePitch > 0)))
        throw EArgumentException(kPitchesNotPositiveMessage);

    std::vector<TLedRun> runs;
    for (const TShape& shape : Drawing)
        ReferenceFillShape(shape, Mode, ModulePitch, RowPitch, runs, layout);
    layout.Runs = std::move(runs);
    return layout;
}

} // namespace kandilor::test
