#include "svg/SvgToDrawing.h"

#include <utility>

#include "drawing/DrawingBuilder.h"

namespace kandilor {

namespace {

// Where the temporary page holds the copy, in its own unit.
constexpr TSvgPoint kCopyPlace{36, 72};

TDrawingPoint ToDrawing(const TSvgPoint& p) { return TDrawingPoint{p.X, p.Y}; }

TDrawingCurve ToDrawing(const TSvgCurve& curve) {
    TDrawingCurve result;
    for (const TSvgSubPath& svgPath : curve.SubPaths) {
        TDrawingSubPath path;
        path.Start = ToDrawing(svgPath.Start);
        path.Closed = svgPath.Closed;
        for (const TSvgSegment& s : svgPath.Segments) {
            TDrawingSegment segment;
            segment.Type = s.Type == sgCubic ? kCorelSegmentCubic : kCorelSegmentLine;
            segment.StartingControlPoint = ToDrawing(s.StartControl);
            segment.EndingControlPoint = ToDrawing(s.EndControl);
            segment.End = ToDrawing(s.End);
            path.Segments.push_back(segment);
        }
        CompleteSubPath(path);
        // The drawing's own arc length, as CorelDRAW reports it for the path.
        path.Length = SvgSubPathLength(svgPath);
        result.SubPaths.push_back(std::move(path));
    }
    return result;
}

std::int32_t TemporaryUnitFor(std::int32_t documentUnit) {
    return documentUnit == kCorelUnitPoint ? kCorelUnitInch : kCorelUnitPoint;
}

TDrawingShape TextShape(const TSvgShape& shape, std::int32_t documentUnit) {
    const std::optional<TSvgBounds> bounds = SvgShapeBounds(shape);
    const TSvgBounds box = bounds.value_or(TSvgBounds{});
    const std::int32_t copyUnit = TemporaryUnitFor(documentUnit);
    // Document units to the temporary document's units.
    const double k = CorelMillimetresPerUnit(documentUnit).value_or(0.0) /
                     CorelMillimetresPerUnit(copyUnit).value_or(0.0);
    const TSvgMatrix toCopy{k, 0, 0, k, kCopyPlace.X - box.Left * k,
                            kCopyPlace.Y - box.Bottom * k};
    const TSvgCurve copyOutlines = TransformSvgCurve(shape.Text.Outlines, toCopy);

    TDrawingShape copy = DrawingTextCopy(shape.Name.empty() ? "" : shape.Name + " (kopya)",
                                         (box.Right - box.Left) * k,
                                         kCopyPlace.X, kCopyPlace.Y, ToDrawing(copyOutlines));
    return DrawingTextShape(shape.Name, box.Right - box.Left, box.Left, box.Bottom,
                            DrawingConversion(copyUnit, std::move(copy)));
}

TDrawingShape ToDrawing(const TSvgShape& shape, std::int32_t documentUnit) {
    // What the loader could not read stays a curve without sub-paths: read
    // by the reader like any curve, yielding nothing, counted as skipped.
    if (shape.Unread)
        return DrawingCurveShape(shape.Name, TDrawingCurve{});
    switch (shape.Type) {
    case shGroup: {
        std::vector<TDrawingShape> members;
        for (const TSvgShape& member : shape.Members)
            members.push_back(ToDrawing(member, documentUnit));
        return DrawingGroup(shape.Name, std::move(members));
    }
    case shCurve: return DrawingCurveShape(shape.Name, ToDrawing(shape.Curve));
    case shRectangle:
    case shEllipse:
    case shPolygon: return DrawingOutlineShape(shape.Name, shape.Type, ToDrawing(shape.Curve));
    case shText: return TextShape(shape, documentUnit);
    case shBitmap: break;
    }
    return DrawingPlainShape(shape.Name, kCorelShapeBitmap);
}

} // namespace

TDrawingModel DrawingModelFromSvg(const TSvgDocument& Document) {
    std::vector<TDrawingShape> selection;
    for (const TSvgShape& shape : Document.Shapes)
        selection.push_back(ToDrawing(shape, Document.Unit));
    return DrawingModel(DrawingDocument(Document.Name, Document.Unit, std::move(selection)));
}

} // namespace kandilor
