#pragma once
// The in-memory drawing a TDrawingServer serves as CorelDRAW's object model:
// plain values, built by loaders and in code, and never changed once served. Coordinates and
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

#include "corel/CorelCodes.h"

namespace kandilor {

struct TDrawingPoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TDrawingPoint&, const TDrawingPoint&) = default;
};

// One segment; it starts where the previous one ends (the sub-path's Start
// for the first). Type is answered as given, so a line may carry control
// points to show that the reader ignores them.
struct TDrawingSegment {
    std::int32_t Type = kCorelSegmentLine;
    TDrawingPoint StartingControlPoint;
    TDrawingPoint EndingControlPoint;
    TDrawingPoint End; // the EndNode's position
    friend bool operator==(const TDrawingSegment&, const TDrawingSegment&) = default;
};

// One 32-byte curve-info record before encoding.
struct TDrawingCurveElement {
    double X = 0;
    double Y = 0;
    std::int32_t ElementType = kCurveElementStart;
    std::int32_t NodeType = 0;
    std::uint8_t Flags = 0;
    friend bool operator==(const TDrawingCurveElement&, const TDrawingCurveElement&) = default;
};

struct TDrawingSubPath {
    TDrawingPoint Start; // the StartNode's position
    std::vector<TDrawingSegment> Segments;
    bool Closed = false;
    // What Length answers; CompleteSubPath measures it from the segments.
    double Length = 0;
    // What GetCurveInfo answers, byte for byte (see EncodeCurveInfo); empty
    // makes the fetch come back with nothing, as when the member is missing.
    std::vector<std::byte> CurveInfo;
    friend bool operator==(const TDrawingSubPath&, const TDrawingSubPath&) = default;
};

struct TDrawingCurve {
    std::vector<TDrawingSubPath> SubPaths;
    friend bool operator==(const TDrawingCurve&, const TDrawingCurve&) = default;
};

struct TDrawingShape;

// What CreateDocumentFrom(true) makes of a shape: a temporary document with
// its own unit whose active page holds PageShapes (normally one copy).
struct TDrawingConversion {
    std::int32_t Unit = kCorelUnitMillimetre;
    std::vector<TDrawingShape> PageShapes;
};

struct TDrawingShape {
    std::int32_t Type = kCorelShapeCurve;
    // Names the shape in the call record; without one it is named by the
    // way it was reached ("Application.ActiveDocument.SelectionRange(2)").
    std::string Name;
    // What Curve and DisplayCurve answer; nothing answers a null object.
    std::optional<TDrawingCurve> Curve;
    std::optional<TDrawingCurve> DisplayCurve;
    // A group's members, answered by Shapes (empty for other shapes).
    std::vector<TDrawingShape> Shapes;
    // Size and place in the document's unit.
    double SizeWidth = 0;
    double LeftX = 0;
    double BottomY = 0;
    // Only for a shape on a temporary page: what Curve answers once
    // ConvertToCurves has run (before that, Curve as above).
    std::optional<TDrawingCurve> ConvertedCurve;
    // The temporary document CreateDocumentFrom makes; nothing makes the
    // call fail with an automation error.
    std::optional<TDrawingConversion> Conversion;
};

struct TDrawingDocument {
    std::string Name;
    std::int32_t Unit = kCorelUnitMillimetre;
    // SelectionRange's shapes in selection order; empty: nothing selected.
    std::vector<TDrawingShape> Selection;
};

struct TDrawingModel {
    // Documents.Count is their number.
    std::vector<TDrawingDocument> Documents;
    // Index into Documents; nothing (or out of range) answers ActiveDocument
    // with a null object.
    std::optional<std::size_t> ActiveDocument;
};

} // namespace kandilor
