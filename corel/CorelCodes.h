#pragma once
// CorelDRAW's codes as its object model answers them, written once for the
// reader that asks CorelDRAW and for the in-memory drawing that answers as
// CorelDRAW does. The public type libraries of X4 and 2020 agree on them.

#include <cstdint>
#include <optional>

namespace kandilor {

// Document.Unit, and the units of Application.ConvertUnits.
inline constexpr std::int32_t kCorelUnitInch = 1;
inline constexpr std::int32_t kCorelUnitFoot = 2;
inline constexpr std::int32_t kCorelUnitMillimetre = 3;
inline constexpr std::int32_t kCorelUnitCentimetre = 4;
inline constexpr std::int32_t kCorelUnitMetre = 7;
inline constexpr std::int32_t kCorelUnitPoint = 14;

// Millimetres in one unit of the code (1 in = 25.4 mm, 1 pt = 1/72 in);
// nothing for a code CorelDRAW's conversion would refuse.
constexpr std::optional<double> CorelMillimetresPerUnit(std::int32_t Unit) {
    switch (Unit) {
    case kCorelUnitInch:
        return 25.4;
    case kCorelUnitFoot:
        return 304.8;
    case kCorelUnitMillimetre:
        return 1.0;
    case kCorelUnitCentimetre:
        return 10.0;
    case kCorelUnitMetre:
        return 1000.0;
    case kCorelUnitPoint:
        return 25.4 / 72.0;
    default:
        return std::nullopt;
    }
}

// Shape.Type; the further types (blend, extrude, contour, …) are "any other".
inline constexpr std::int32_t kCorelShapeRectangle = 1;
inline constexpr std::int32_t kCorelShapeEllipse = 2;
inline constexpr std::int32_t kCorelShapeCurve = 3;
inline constexpr std::int32_t kCorelShapePolygon = 4;
inline constexpr std::int32_t kCorelShapeBitmap = 5;
inline constexpr std::int32_t kCorelShapeText = 6;
inline constexpr std::int32_t kCorelShapeGroup = 7;
inline constexpr std::int32_t kCorelShapeGuideline = 9;
inline constexpr std::int32_t kCorelShapeOleObject = 12;

// Segment.Type: 1 is a cubic; the reader takes every other value as a
// straight piece.
inline constexpr std::int32_t kCorelSegmentLine = 0;
inline constexpr std::int32_t kCorelSegmentCubic = 1;

// The element types of GetCurveInfo's records.
inline constexpr std::int32_t kCurveElementStart = 0;
inline constexpr std::int32_t kCurveElementLineEnd = 1;
inline constexpr std::int32_t kCurveElementCubicEnd = 2;
inline constexpr std::int32_t kCurveElementControl = 3;

} // namespace kandilor
