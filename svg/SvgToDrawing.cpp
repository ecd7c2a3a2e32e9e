/*
 * Rebuilds the shapes of an SVG document as drawing shapes and wraps them as the selection of one
 * document. ToDrawing picks the form by shape type and recurses through groups, carrying curve
 * geometry over point by point. A text takes another path: TextShape gives it a box in document
 * units plus a conversion whose copy is scaled to another unit and moved to a fixed place.
 */
#include "svg/SvgToDrawing.h"

#include <utility>

#include "drawing/DrawingBuilder.h"

namespace kandilor {

namespace {

// Where the temporary page holds the copy, in its own unit.
constexpr TSvgPoint kCopyPlace{36, 72};

TDrawingPoint ToDrawing(const TSvgPoint& P) {
    return TDrawingPoint{P.X, P.Y};
}

TDrawingCurve ToDrawing(const TSvgCurve& Curve) {
    TDrawingCurve result;
    for (const TSvgSubPath& svgPath : Curve.SubPaths) {
        TDrawingSubPath path;
        path.Start = ToDrawing(svgPath.Start);
        path.Closed = svgPath.Closed;
        for (const TSvgSegment& s : svgPath.Segments) {
            TDrawingSegment segment;
            // Whatever is not a cubic becomes a line; the control points are copied in either
            // case.
            segment.Type = s.Type == sgCubic ? kCorelSegmentCubic : kCorelSegmentLine;
            segment.StartingControlPoint = ToDrawing(s.StartControl);
            segment.EndingControlPoint = ToDrawing(s.EndControl);
            segment.End = ToDrawing(s.End);
            path.Segments.push_back(segment);
        }
        // Runs once all segments are in place and before Length is set, so the length measured on
        // the SVG path is the one that stays.
        CompleteSubPath(path);
        // The drawing's own arc length, as CorelDRAW reports it for the path.
        path.Length = SvgSubPathLength(svgPath);
        result.SubPaths.push_back(std::move(path));
    }
    return result;
}

// The result differs from the document's unit whatever that is, so a converted copy needs
// rescaling: millimetres give points, points give inches.
std::int32_t TemporaryUnitFor(std::int32_t DocumentUnit) {
    return DocumentUnit == kCorelUnitPoint ? kCorelUnitInch : kCorelUnitPoint;
}

TDrawingShape TextShape(const TSvgShape& Shape, std::int32_t DocumentUnit) {
    const std::optional<TSvgBounds> bounds = SvgShapeBounds(Shape);
    // A text without bounds gets the default box, so its shape is still made.
    const TSvgBounds box = bounds.value_or(TSvgBounds{});
    const std::int32_t copyUnit = TemporaryUnitFor(DocumentUnit);
    // Document units to the temporary document's units.
    const double k = CorelMillimetresPerUnit(DocumentUnit).value_or(0.0) /
                     CorelMillimetresPerUnit(copyUnit).value_or(0.0);
    // Scales by k, then shifts so that the box's lower left corner lands on kCopyPlace. From
    // inches to points k is 72: with Left at 2 the shift is 36 - 144 = -108, and x = 2 goes to 144
    // - 108 = 36.
    const TSvgMatrix toCopy{k, 0, 0, k, kCopyPlace.X - box.Left * k, kCopyPlace.Y - box.Bottom * k};
    const TSvgCurve copyOutlines = TransformSvgCurve(Shape.Text.Outlines, toCopy);

    TDrawingShape copy = DrawingTextCopy(Shape.Name.empty() ? "" : Shape.Name + " (kopya)",
                                         (box.Right - box.Left) * k, kCopyPlace.X, kCopyPlace.Y,
                                         ToDrawing(copyOutlines));
    // Width and corner are in document units here, while the copy states the same box in its own
    // unit; comparing the two yields the scale and offset back to the text.
    return DrawingTextShape(Shape.Name, box.Right - box.Left, box.Left, box.Bottom,
                            DrawingConversion(copyUnit, std::move(copy)));
}

TDrawingShape ToDrawing(const TSvgShape& Shape, std::int32_t DocumentUnit) {
    // What the loader could not read stays a curve without sub-paths: read
    // by the reader like any curve, yielding nothing, counted as skipped.
    if (Shape.Unread)
        return DrawingCurveShape(Shape.Name, TDrawingCurve{});
    switch (Shape.Type) {
    case shGroup: {
        std::vector<TDrawingShape> members;
        // Members keep their order and get the document's unit passed down, which a text at any
        // depth needs.
        for (const TSvgShape& member : Shape.Members)
            members.push_back(ToDrawing(member, DocumentUnit));
        return DrawingGroup(Shape.Name, std::move(members));
    }
    case shCurve:
        return DrawingCurveShape(Shape.Name, ToDrawing(Shape.Curve));
    case shRectangle:
    case shEllipse:
    case shPolygon:
        return DrawingOutlineShape(Shape.Name, Shape.Type, ToDrawing(Shape.Curve));
    case shText:
        return TextShape(Shape, DocumentUnit);
    case shBitmap:
        // Leaves the switch for the plain shape below, which takes a name and a kind but no
        // geometry.
        break;
    }
    return DrawingPlainShape(Shape.Name, kCorelShapeBitmap);
}

} // namespace

TDrawingModel DrawingModelFromSvg(const TSvgDocument& Document) {
    std::vector<TDrawingShape> selection;
    for (const TSvgShape& shape : Document.Shapes)
        selection.push_back(ToDrawing(shape, Document.Unit));
    return DrawingModel(DrawingDocument(Document.Name, Document.Unit, std::move(selection)));
}

} // namespace kandilor
