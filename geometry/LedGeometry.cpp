#include "geometry/LedGeometry.h"

#include <ostream>
#include <utility>

namespace kandilor {

void TBoundsMm::Include(const TPointMm& Point) {
    if (Point.X < Left) Left = Point.X;
    if (Point.X > Right) Right = Point.X;
    if (Point.Y < Bottom) Bottom = Point.Y;
    if (Point.Y > Top) Top = Point.Y;
}

void TContour::MeasureBounds() {
    if (Points.empty()) {
        Bounds = TBoundsMm{};
        return;
    }
    const TPointMm& first = Points.front();
    Bounds = TBoundsMm{first.X, first.Y, first.X, first.Y};
    for (const TPointMm& point : Points) Bounds.Include(point);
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
                result.Include(TPointMm{contour.Bounds.Left, contour.Bounds.Bottom});
                result.Include(TPointMm{contour.Bounds.Right, contour.Bounds.Top});
            }
        }
    }
    return result;
}

TLedLayout BuildLayout(const TDrawing& Drawing, TLedMode Mode, double ModulePitch,
                       double RowPitch) {
    TLedLayout layout;
    if (Mode == lmPath) {
        for (const TShape& shape : Drawing)
            for (const TContour& contour : shape) layout.Meters = contour.LengthMm / 1000 + layout.Meters;
        return layout;
    }
    // "Not greater than zero" rather than "at most zero", so that a NaN
    // spacing is refused here instead of reaching the row and module counts.
    if (!(RowPitch > 0) || (Mode == lmModule && !(ModulePitch > 0)))
        throw EArgumentException(kPitchesNotPositiveMessage);

    std::vector<TLedRun> runs;
    for (const TShape& shape : Drawing) FillShape(shape, Mode, ModulePitch, RowPitch, runs, layout);
    layout.Runs = std::move(runs);
    return layout;
}

std::ostream& operator<<(std::ostream& Out, const TPointMm& Point) {
    return Out << '(' << Point.X << ", " << Point.Y << ')';
}

std::ostream& operator<<(std::ostream& Out, const TBoundsMm& Bounds) {
    return Out << "[L " << Bounds.Left << ", B " << Bounds.Bottom << ", R " << Bounds.Right
               << ", T " << Bounds.Top << ']';
}

std::ostream& operator<<(std::ostream& Out, const TLedRun& Run) {
    return Out << "run(" << Run.Left << ".." << Run.Right << " @ " << Run.Y << ", "
               << Run.ModuleCount << ')';
}

} // namespace kandilor
