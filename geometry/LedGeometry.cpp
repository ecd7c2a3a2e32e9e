/*
 * Keeps the boxes of contours and drawings, and turns a drawing into LED totals and runs. Both
 * BuildLayout forms go through Build, which sums path lengths itself in path mode and otherwise
 * hands each shape in turn to FillShape, all of them adding to one run list and one layout.
 */
#include "geometry/LedGeometry.h"
#include "geometry/LedLetters.h"
#include "geometry/LetterFill.h"

#include <ostream>
#include <utility>

namespace kandilor {

// Each side is tested on its own, so a single point can move several; a NaN coordinate fails its
// comparisons and moves none.
void TBoundsMm::Include(const TPointMm& Point) {
    if (Point.X < Left)
        Left = Point.X;
    if (Point.X > Right)
        Right = Point.X;
    if (Point.Y < Bottom)
        Bottom = Point.Y;
    if (Point.Y > Top)
        Top = Point.Y;
}

void TContour::MeasureBounds() {
    if (Points.empty()) {
        Bounds = TBoundsMm{};
        return;
    }
    const TPointMm& first = Points.front();
    // Seeding from the first point keeps the origin out: (5, 5) and (8, 9) give 5, 5, 8, 9, where
    // a default box would stretch to 0, 0, 8, 9.
    Bounds = TBoundsMm{first.X, first.Y, first.X, first.Y};
    for (const TPointMm& point : Points)
        Bounds.Include(point);
}

TBoundsMm DrawingBounds(const TDrawing& Drawing) {
    TBoundsMm result;
    bool met = false;
    for (const TShape& shape : Drawing) {
        for (const TContour& contour : shape) {
            if (!met) {
                result = contour.Bounds;
                met = true;
            } else {
                // Two opposite corners are enough to cover a box. The points are not looked at, so
                // Bounds must be up to date before this call.
                result.Include(TPointMm{contour.Bounds.Left, contour.Bounds.Bottom});
                result.Include(TPointMm{contour.Bounds.Right, contour.Bounds.Top});
            }
        }
    }
    return result;
}

namespace {

TLedLayout Build(const TDrawing& Drawing, TLedMode Mode, double ModulePitch, double RowPitch,
                 std::vector<TLedLetter>* Letters) {
    TLedLayout layout;
    // Path mode returns before the spacing check, so it accepts any pitch. Open and closed
    // contours both count, and a LengthMm of 2500 adds 2.5 m.
    if (Mode == lmPath) {
        for (std::size_t s = 0; s < Drawing.size(); ++s) {
            for (std::size_t c = 0; c < Drawing[s].size(); ++c) {
                const TContour& contour = Drawing[s][c];
                layout.Meters = contour.LengthMm / 1000 + layout.Meters;
                if (Letters) {
                    TLedLetter item;
                    item.Shape = s;
                    item.Contour = c;
                    item.Bounds = contour.Bounds;
                    item.Meters = contour.LengthMm / 1000;
                    Letters->push_back(item);
                }
            }
        }
        return layout;
    }
    // "Not greater than zero" rather than "at most zero", so that a NaN
    // spacing is refused here instead of reaching the row and module counts.
    if (!(RowPitch > 0) || (Mode == lmModule && !(ModulePitch > 0)))
        throw EArgumentException(kPitchesNotPositiveMessage);

    std::vector<TLedRun> runs;
    // The one list spans all shapes, so kMaxRuns limits the whole drawing and each letter's
    // FirstRun still holds once the list is moved into the layout.
    for (std::size_t s = 0; s < Drawing.size(); ++s)
        FillShape(Drawing[s], s, Mode, ModulePitch, RowPitch, runs, layout, Letters);
    layout.Runs = std::move(runs);
    return layout;
}

} // namespace

TLedLayout BuildLayout(const TDrawing& Drawing, TLedMode Mode, double ModulePitch,
                       double RowPitch) {
    return Build(Drawing, Mode, ModulePitch, RowPitch, nullptr);
}

TLedLayout BuildLayout(const TDrawing& Drawing, TLedMode Mode, double ModulePitch, double RowPitch,
                       std::vector<TLedLetter>& Letters) {
    // Nothing of a failed layout is kept, the letters neither.
    std::vector<TLedLetter> letters;
    TLedLayout layout = Build(Drawing, Mode, ModulePitch, RowPitch, &letters);
    // Reached only if Build did not throw: a failure leaves the caller's list as it was, a success
    // replaces it rather than appending.
    Letters = std::move(letters);
    return layout;
}

std::ostream& operator<<(std::ostream& Out, const TPointMm& Point) {
    return Out << '(' << Point.X << ", " << Point.Y << ')';
}

std::ostream& operator<<(std::ostream& Out, const TBoundsMm& Bounds) {
    return Out << "[L " << Bounds.Left << ", B " << Bounds.Bottom << ", R " << Bounds.Right
               << ", T " << Bounds.Top << ']';
}

// The last number is 0 for strip runs, since only module mode counts modules.
std::ostream& operator<<(std::ostream& Out, const TLedRun& Run) {
    return Out << "run(" << Run.Left << ".." << Run.Right << " @ " << Run.Y << ", "
               << Run.ModuleCount << ')';
}

} // namespace kandilor
