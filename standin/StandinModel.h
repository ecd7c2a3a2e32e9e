#pragma once
// The drawing a stand-in CorelDRAW serves: plain values, built in code by
// tests and by loaders, and never changed once served. Coordinates and
// lengths are in the owning document's unit, y up, as CorelDRAW keeps them.
//
// What each member of the served object model answers comes from here:
//   Application   Documents, ActiveDocument, ConvertUnits(value, from, to)
//   Documents     Count
//   Document      Name, Unit, SelectionRange
//   Shapes        Count, Item(1..Count)   (selection range, group members, a page's shapes)
//   Shape         Type, Shapes, Curve, DisplayCurve, SizeWidth, LeftX, BottomY,
//                 CreateDocumentFrom(true), ConvertToCurves (temporary copies only)
//   Temporary document  ActivePage, Unit, Dirty (put), Close
//   Page          Shapes
//   Curve         SubPaths
//   SubPaths      Count, Item
//   SubPath       Length, Closed, GetCurveInfo, Segments, StartNode
//   Segments      Count, Item
//   Segment       EndNode, Type, StartingControlPointX/Y, EndingControlPointX/Y
//   Node          PositionX, PositionY

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kandilor {

// CorelDRAW unit codes (Document.Unit, ConvertUnits).
inline constexpr std::int32_t kStandinUnitInch = 1;
inline constexpr std::int32_t kStandinUnitFoot = 2;
inline constexpr std::int32_t kStandinUnitMillimetre = 3;
inline constexpr std::int32_t kStandinUnitCentimetre = 4;
inline constexpr std::int32_t kStandinUnitMetre = 7;
inline constexpr std::int32_t kStandinUnitPoint = 14;

// Millimetres in one unit of the code (1 in = 25.4 mm, 1 pt = 1/72 in);
// nothing for a code CorelDRAW's conversion would refuse.
std::optional<double> StandinMillimetresPerUnit(std::int32_t Unit);

// Shape Type codes.
inline constexpr std::int32_t kStandinShapeRectangle = 1;
inline constexpr std::int32_t kStandinShapeEllipse = 2;
inline constexpr std::int32_t kStandinShapeCurve = 3;
inline constexpr std::int32_t kStandinShapePolygon = 4;
inline constexpr std::int32_t kStandinShapeBitmap = 5;
inline constexpr std::int32_t kStandinShapeText = 6;
inline constexpr std::int32_t kStandinShapeGroup = 7;
inline constexpr std::int32_t kStandinShapeGuideline = 9;
inline constexpr std::int32_t kStandinShapeOleObject = 12;

// Segment Type codes.
inline constexpr std::int32_t kStandinSegmentLine = 0;
inline constexpr std::int32_t kStandinSegmentCubic = 1;

// Curve-info element types.
inline constexpr std::int32_t kStandinElementStart = 0;
inline constexpr std::int32_t kStandinElementLineEnd = 1;
inline constexpr std::int32_t kStandinElementCubicEnd = 2;
inline constexpr std::int32_t kStandinElementControl = 3;

struct TStandinPoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TStandinPoint&, const TStandinPoint&) = default;
};

// One segment; it starts where the previous one ends (the sub-path's Start
// for the first). Type is answered as given, so a line may carry control
// points to show that the reader ignores them.
struct TStandinSegment {
    std::int32_t Type = kStandinSegmentLine;
    TStandinPoint StartingControlPoint;
    TStandinPoint EndingControlPoint;
    TStandinPoint End; // the EndNode's position
    friend bool operator==(const TStandinSegment&, const TStandinSegment&) = default;
};

// One 32-byte curve-info record before encoding.
struct TStandinCurveElement {
    double X = 0;
    double Y = 0;
    std::int32_t ElementType = kStandinElementStart;
    std::int32_t NodeType = 0;
    std::uint8_t Flags = 0;
    friend bool operator==(const TStandinCurveElement&, const TStandinCurveElement&) = default;
};

struct TStandinSubPath {
    TStandinPoint Start; // the StartNode's position
    std::vector<TStandinSegment> Segments;
    bool Closed = false;
    // What Length answers; CompleteSubPath measures it from the segments.
    double Length = 0;
    // What GetCurveInfo answers, byte for byte (see EncodeCurveInfo); empty
    // makes the fetch come back with nothing, as when the member is missing.
    std::vector<std::byte> CurveInfo;
    friend bool operator==(const TStandinSubPath&, const TStandinSubPath&) = default;
};

struct TStandinCurve {
    std::vector<TStandinSubPath> SubPaths;
    friend bool operator==(const TStandinCurve&, const TStandinCurve&) = default;
};

struct TStandinShape;

// What CreateDocumentFrom(true) makes of a shape: a temporary document with
// its own unit whose active page holds PageShapes (normally one copy).
struct TStandinConversion {
    std::int32_t Unit = kStandinUnitMillimetre;
    std::vector<TStandinShape> PageShapes;
};

struct TStandinShape {
    std::int32_t Type = kStandinShapeCurve;
    // Names the shape in the call record; without one it is named by the
    // way it was reached ("Application.ActiveDocument.SelectionRange(2)").
    std::string Name;
    // What Curve and DisplayCurve answer; nothing answers a null object.
    std::optional<TStandinCurve> Curve;
    std::optional<TStandinCurve> DisplayCurve;
    // A group's members, answered by Shapes (empty for other shapes).
    std::vector<TStandinShape> Shapes;
    // Size and place in the document's unit.
    double SizeWidth = 0;
    double LeftX = 0;
    double BottomY = 0;
    // Only for a shape on a temporary page: what Curve answers once
    // ConvertToCurves has run (before that, Curve as above).
    std::optional<TStandinCurve> ConvertedCurve;
    // The temporary document CreateDocumentFrom makes; nothing makes the
    // call fail with an automation error.
    std::optional<TStandinConversion> Conversion;
};

struct TStandinDocument {
    std::string Name;
    std::int32_t Unit = kStandinUnitMillimetre;
    // SelectionRange's shapes in selection order; empty: nothing selected.
    std::vector<TStandinShape> Selection;
};

struct TStandinModel {
    // Documents.Count is their number.
    std::vector<TStandinDocument> Documents;
    // Index into Documents; nothing (or out of range) answers ActiveDocument
    // with a null object.
    std::optional<std::size_t> ActiveDocument;
};

} // namespace kandilor
