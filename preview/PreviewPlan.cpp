/*
 * Turns a drawing and its LED layout into a list of pixel operations. PlanPreview puts the
 * background first, then the placeholder text or the contours, and the LED rows or dots last, so
 * that the LEDs lie on top. One fit, worked out from the drawing's bounds, maps contours and LEDs
 * alike and so keeps them aligned. Nothing is drawn here, and no state outlives a call.
 */
#include "preview/PreviewPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kandilor {

namespace {

constexpr std::int32_t kMinBox = 40;
constexpr std::int32_t kMargin = 18;
constexpr std::int64_t kMaxDots = 30000;
constexpr std::int32_t kPlaceholderPoints = 10;
// Letters' outlines; LED rows, dots and paths are drawn in the LEDs' colour.
constexpr TPenStyle kOutlinePen{kOutlineColor, 1};
constexpr TPenStyle kLedPen{kLedColor, 2};

// Nearest integer, halves to the even neighbour, independent of the
// floating-point environment's rounding mode.
double RoundHalfEven(double Value) {
    // A tie is halved, rounded and doubled: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
    // round(1.75) = 4.
    if (std::fabs(Value - std::trunc(Value)) == 0.5)
        return 2 * std::round(Value / 2);
    return std::round(Value);
}

std::optional<std::int32_t> ToPixel(double Value) {
    if (!std::isfinite(Value))
        return std::nullopt;
    const double limit = kPreviewCoordinateLimit;
    const double rounded = RoundHalfEven(Value);
    // The limits are applied before the cast, because converting a double beyond the int32 range
    // is undefined behaviour.
    if (rounded > limit)
        return kPreviewCoordinateLimit;
    if (rounded < -limit)
        return -kPreviewCoordinateLimit;
    return static_cast<std::int32_t>(rounded);
}

void PlanContours(const TDrawing& Drawing, const TPreviewFit& Fit, const TPenStyle& Pen,
                  TPreviewPlan& Plan) {
    for (const TShape& shape : Drawing) {
        for (const TContour& contour : shape) {
            // An empty contour has no front() to close on.
            if (contour.Points.empty())
                continue;
            TPolylineOp line;
            line.Pen = Pen;
            line.Points.reserve(contour.Points.size() + 1);
            // The break below leaves only the point loop, so this flag carries the failure out to
            // drop the whole contour.
            bool drawable = true;
            for (const TPointMm& point : contour.Points) {
                const std::optional<TScreenPoint> mapped = Fit.MapPoint(point.X, point.Y);
                if (!mapped) {
                    drawable = false;
                    break;
                }
                line.Points.push_back(*mapped);
            }
            if (!drawable)
                continue;
            // A polyline ends at its last point, so a closed contour repeats its first pixel.
            if (contour.Closed)
                line.Points.push_back(line.Points.front());
            Plan.emplace_back(std::move(line));
        }
    }
}

void PlanStripRows(const TLedLayout& Layout, const TPreviewFit& Fit, TPreviewPlan& Plan) {
    for (const TLedRun& run : Layout.Runs) {
        const std::optional<TScreenPoint> from = Fit.MapPoint(run.Left, run.Y);
        const std::optional<TScreenPoint> to = Fit.MapPoint(run.Right, run.Y);
        if (from && to)
            Plan.emplace_back(TPolylineOp{{*from, *to}, kLedPen});
    }
}

// Dots at the centres of ModuleCount equal cells, the first of every run and
// then every Step-th.
void PlanModuleDots(const TLedLayout& Layout, const TPreviewFit& Fit, TPreviewPlan& Plan) {
    const std::int32_t step = DotStep(Layout.Modules);
    for (const TLedRun& run : Layout.Runs) {
        // A run without modules never enters the loop, so the division by ModuleCount cannot meet
        // zero.
        for (std::int64_t k = 0; k < run.ModuleCount; k += step) {
            // For a run from 0 to 30 with 3 modules the centres fall at 5, 15 and 25.
            const double x = run.Left + (static_cast<double>(k) + 0.5) * (run.Right - run.Left) /
                                            run.ModuleCount;
            const std::optional<TScreenPoint> centre = Fit.MapPoint(x, run.Y);
            if (!centre)
                continue;
            // Right and bottom are excluded, so a centre at 10 gives 8 to 13: five pixels with the
            // centre in the middle.
            Plan.emplace_back(TEllipseOp{
                {centre->X - 2, centre->Y - 2, centre->X + 3, centre->Y + 3}, kLedPen, kLedColor});
        }
    }
}

} // namespace

std::optional<TScreenPoint> TPreviewFit::MapPoint(double X, double Y) const {
    const std::optional<std::int32_t> x = ToPixel((X - Bounds.Left) * Scale + OffsetX);
    // Subtracting from Top turns y around: the drawing's top edge lands on OffsetY.
    const std::optional<std::int32_t> y = ToPixel((Bounds.Top - Y) * Scale + OffsetY);
    if (!x || !y)
        return std::nullopt;
    return TScreenPoint{*x, *y};
}

TPreviewFit FitPreview(const TBoundsMm& Bounds, std::int32_t Width, std::int32_t Height) {
    TPreviewFit fit;
    fit.Bounds = Bounds;
    const double availableWidth = static_cast<double>(Width) - 2 * kMargin;
    const double availableHeight = static_cast<double>(Height) - 2 * kMargin;
    // Written as "greater than 1" so that a NaN extent is floored too.
    const double scaledWidth = Bounds.Width() > 1 ? Bounds.Width() : 1;
    const double scaledHeight = Bounds.Height() > 1 ? Bounds.Height() : 1;
    const double byWidth = availableWidth / scaledWidth;
    const double byHeight = availableHeight / scaledHeight;
    // The tighter direction decides. A 100 x 100 mm drawing in a 236 x 136 box has 200 x 100
    // pixels free, so the scale is min(2, 1) = 1 and the offsets are 68 and 18.
    fit.Scale = byWidth < byHeight ? byWidth : byHeight;
    fit.OffsetX = (Width - Bounds.Width() * fit.Scale) / 2;
    fit.OffsetY = (Height - Bounds.Height() * fit.Scale) / 2;
    return fit;
}

std::int32_t DotStep(std::int64_t Modules) {
    // Rounded-up division without forming Modules + 29999, which could
    // overflow; a step beyond 32 bits is held at the largest one, which shows
    // the first module of every run as any larger step would.
    std::int64_t step = Modules / kMaxDots + (Modules % kMaxDots > 0 ? 1 : 0);
    // A step of 0, as no modules would give, could never advance the dot loop.
    if (step < 1)
        step = 1;
    if (step > std::numeric_limits<std::int32_t>::max())
        step = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(step);
}

TPreviewPlan PlanPreview(const TCorelSelection& Selection, const TLedLayout& Layout, bool HasLayout,
                         TLedMode Mode, std::int32_t Width, std::int32_t Height,
                         const std::string& FontFamily) {
    TPreviewPlan plan;
    const TScreenRect client{0, 0, Width, Height};
    plan.emplace_back(TFillRectOp{client, kPreviewBackground});

    if (Selection.Drawing.empty()) {
        plan.emplace_back(TDrawTextOp{
            kPreviewPlaceholder, client, TFontStyle{FontFamily, kPlaceholderPoints, false},
            kPlaceholderColor, kPreviewBackground, TTextFlags{true, true, true, true}});
        return plan;
    }
    // The margins take 36 pixels, so from 40 up some room is left and the scale stays positive.
    if (Width < kMinBox || Height < kMinBox)
        return plan;

    const TPreviewFit fit = FitPreview(DrawingBounds(Selection.Drawing), Width, Height);
    PlanContours(Selection.Drawing, fit, Mode == lmPath ? kLedPen : kOutlinePen, plan);

    // In path mode the contours, already planned with the LED pen, stand for the LEDs.
    if (!HasLayout || Mode == lmPath)
        return plan;
    if (Mode == lmStrip)
        PlanStripRows(Layout, fit, plan);
    else
        PlanModuleDots(Layout, fit, plan);
    return plan;
}

std::int32_t ScaleForDpi(std::int32_t Value, std::int32_t Dpi) {
    constexpr std::int64_t kDesignDpi = 96;
    const std::int64_t dpi = Dpi < 1 ? kDesignDpi : Dpi;
    const std::int64_t product = std::int64_t{Value} * dpi;
    const std::int64_t magnitude = (product < 0 ? -product : product);
    // Half the divisor is added to the magnitude and the sign put back after: 5 at 144 DPI is (720
    // + 48) / 96 = 8, and -5 gives -8.
    const std::int64_t rounded = (magnitude + kDesignDpi / 2) / kDesignDpi;
    const std::int64_t scaled = product < 0 ? -rounded : rounded;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(scaled, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

} // namespace kandilor
