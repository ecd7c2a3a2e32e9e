#pragma once
// One CorelDRAW curve to contours in millimetres. Each sub-path is read
// through its whole curve-info array first and member by member only when
// that yields no points.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "automation/Automation.h"
#include "corel/CorelCodes.h"
#include "corel/PointBudget.h"
#include "geometry/LedGeometry.h"

namespace kandilor {

// One element of the array GetCurveInfo answers. The array's memory is
// copied into these byte for byte, so the layout is a wire format.
struct TCorelCurveElement {
    double X;                 // CorelDRAW units
    double Y;                 // CorelDRAW units
    std::int32_t ElementType; // 0 start, 1 line end, 3 control point, 2 cubic end
    std::int32_t NodeType;    // carried, never read
    std::uint8_t Flags;       // carried, never read
    std::uint8_t Padding[7];
};

static_assert(sizeof(TCorelCurveElement) == 32);
static_assert(offsetof(TCorelCurveElement, X) == 0);
static_assert(offsetof(TCorelCurveElement, Y) == 8);
static_assert(offsetof(TCorelCurveElement, ElementType) == 16);
static_assert(offsetof(TCorelCurveElement, NodeType) == 20);
static_assert(offsetof(TCorelCurveElement, Flags) == 24);
static_assert(sizeof(TCorelCurveElement) == kCurveInfoRecordSize);
// The records arrive little-endian; a copy is only a decode on such a host.
static_assert(std::endian::native == std::endian::little);

// Appends one contour per usable sub-path of Curve, in sub-path order,
// mapping every position (x, y) to (x * Scale + OffsetX, y * Scale + OffsetY)
// before flattening. Curve may be empty, null or a null object: nothing is
// appended and nothing read. Automation errors pass through; contours
// appended before one stay. With a Budget, every kept contour's points are
// spent from it, and a sub-path that would pass it ends the read
// (ECorelReadLimitError) before its points outgrow the budget.
void AppendCurveContours(const TAutomationValue& Curve, std::vector<TContour>& Contours,
                         double Scale, double OffsetX, double OffsetY,
                         TPointBudget* Budget = nullptr);

// The sub-path's curve-info array, or empty on any failure; never raises.
std::vector<TCorelCurveElement> ReadCurveInfo(IAutomationObject& SubPath) noexcept;

// The mapped start point and every point its pieces give, or empty when the
// elements do not form a start followed by lines and 3, 3, 2 cubic triples.
// With a Budget, raises ECorelReadLimitError as soon as the points collected
// pass what is left of it (nothing is spent here).
std::vector<TPointMm> CurveInfoToPoints(const std::vector<TCorelCurveElement>& Elements,
                                        double Scale, double OffsetX, double OffsetY,
                                        const TPointBudget* Budget = nullptr);

// The start node and every segment walked member by member; empty when the
// sub-path has no segments.
std::vector<TPointMm> SegmentsToPoints(IAutomationObject& SubPath, double Scale, double OffsetX,
                                       double OffsetY, const TPointBudget* Budget = nullptr);

} // namespace kandilor
