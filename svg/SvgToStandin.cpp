#include "svg/SvgToStandin.h"

#include <utility>

#include "standin/StandinBuilder.h"

namespace kandilor {

namespace {

// Where the temporary page holds the copy, in its own unit.
constexpr TSvgPoint kCopyPlace{36, 72};

TStandinPoint ToStandin(const TSvgPoint& p) { return TStandinPoint{p.X, p.Y}; }

// Sub-paths and segments keep their order and coordinates; no scaling happens here, so a caller
// that needs another unit transforms the curve first, as TextShape does.
TStandinCurve ToStandin(const TSvgCurve& curve) {
    TStandinCurve result;
    for (const TSvgSubPath& svgPath : curve.SubPaths) {
        TStandinSubPath path;
        path.Start = ToStandin(svgPath.Start);
        path.Closed = svgPath.Closed;
        for (const TSvgSegment& s : svgPath.Segments) {
            TStandinSegment segment;
            // Two kinds exist on this side: cubic, and line for everything else.
            segment.Type = s.Type == sgCubic ? kStandinSegmentCubic : kStandinSegmentLine;
            segment.StartingControlPoint = ToStandin(s.StartControl);
            segment.EndingControlPoint = ToStandin(s.EndControl);
            segment.End = ToStandin(s.End);
            path.Segments.push_back(segment);
        }
        // Needs the full segment list, and comes before the length so that the value measured on
        // the SVG path is not replaced.
        CompleteSubPath(path);
        // The drawing's own arc length, as CorelDRAW reports it for the path.
        path.Length = SvgSubPathLength(svgPath);
        result.SubPaths.push_back(std::move(path));
    }
    return result;
}

// Never returns the unit it was given: a document in points gets inches, any other gets points.
std::int32_t TemporaryUnitFor(std::int32_t documentUnit) {
    return documentUnit == kUnitPoint ? kUnitInch : kUnitPoint;
}

TStandinShape TextShape(const TSvgShape& shape, std::int32_t documentUnit) {
    const std::optional<TSvgBounds> bounds = SvgShapeBounds(shape);
    // With no bounds to measure, the default box stands in and the text still yields a shape.
    const TSvgBounds box = bounds.value_or(TSvgBounds{});
    const std::int32_t copyUnit = TemporaryUnitFor(documentUnit);
    // Document units to the temporary document's units.
    const double k = MillimetresPerUnit(documentUnit) / MillimetresPerUnit(copyUnit);
    // Maps the box's lower left corner to kCopyPlace and keeps the proportions, k being used on
    // both axes. For a document in points copied to inches, k is 1/72: Bottom at 144 gives a shift
    // of 72 - 2 = 70, and y = 144 lands on 2 + 70 = 72.
    const TSvgMatrix toCopy{k, 0, 0, k, kCopyPlace.X - box.Left * k,
                            kCopyPlace.Y - box.Bottom * k};
    const TSvgCurve copyOutlines = TransformSvgCurve(shape.Text.Outlines, toCopy);

    // The width is multiplied by k like the outlines, so the copy's measures agree with its
    // curves.
    TStandinShape copy = StandinTextCopy(shape.Name.empty() ? "" : shape.Name + " (kopya)",
                                         (box.Right - box.Left) * k,
                                         kCopyPlace.X, kCopyPlace.Y, ToStandin(copyOutlines));
    // These measures stay in document units; set against the copy's, they give the factor and
    // shift that bring the outlines back.
    return StandinTextShape(shape.Name, box.Right - box.Left, box.Left, box.Bottom,
                            StandinConversion(copyUnit, std::move(copy)));
}

TStandinShape ToStandin(const TSvgShape& shape, std::int32_t documentUnit) {
    // What the loader could not read stays a curve without sub-paths: read
    // by the reader like any curve, yielding nothing, counted as skipped.
    if (shape.Unread)
        return StandinCurveShape(shape.Name, TStandinCurve{});
    switch (shape.Type) {
    case shGroup: {
        std::vector<TStandinShape> members;
        for (const TSvgShape& member : shape.Members)
            members.push_back(ToStandin(member, documentUnit));
        return StandinGroup(shape.Name, std::move(members));
    }
    case shCurve: return StandinCurveShape(shape.Name, ToStandin(shape.Curve));
    case shRectangle:
    case shEllipse:
    case shPolygon: return StandinOutlineShape(shape.Name, shape.Type, ToStandin(shape.Curve));
    case shText: return TextShape(shape, documentUnit);
    // A bitmap carries no outline over and ends as the plain shape after the switch.
    case shBitmap: break;
    }
    return StandinPlainShape(shape.Name, kStandinShapeBitmap);
}

} // namespace

TStandinModel StandinModelFromSvg(const TSvgDocument& Document) {
    std::vector<TStandinShape> selection;
    for (const TSvgShape& shape : Document.Shapes)
        selection.push_back(ToStandin(shape, Document.Unit));
    return StandinModel(StandinDocument(Document.Name, Document.Unit, std::move(selection)));
}

} // namespace kandilor
