/*
 * Builds CorelDRAW-like drawings in memory. A path builder gathers sub-paths, Build completes a
 * copy of them with a length and an encoded curve-info array, and the free functions wrap the
 * curves into shapes, groups, text conversions, a document and a model. MoveTo has to come before
 * any other drawing call. A segment stores only its end, so its start is the previous segment's
 * end or the sub-path's start, and measuring and encoding both walk the segments in that order.
 * Segments and curve-info bytes therefore describe the same outline.
 */
#include "drawing/DrawingBuilder.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace kandilor {

namespace {

double Distance(const TDrawingPoint& A, const TDrawingPoint& B) {
    return std::hypot(B.X - A.X, B.Y - A.Y);
}

// Speed |B'(t)| of the cubic P0..P3.
double CubicSpeed(const TDrawingPoint& P0, const TDrawingPoint& P1, const TDrawingPoint& P2,
                  const TDrawingPoint& P3, double T) {
    const double u = 1 - T;
    // The derivative weighs the three control-polygon edges. With the points at 0, 1, 2 and 3 on
    // one axis, T = 0.5 gives 0.75 + 1.5 + 0.75 = 3, the constant speed of that line.
    const double dx =
        3 * u * u * (P1.X - P0.X) + 6 * u * T * (P2.X - P1.X) + 3 * T * T * (P3.X - P2.X);
    const double dy =
        3 * u * u * (P1.Y - P0.Y) + 6 * u * T * (P2.Y - P1.Y) + 3 * T * T * (P3.Y - P2.Y);
    return std::hypot(dx, dy);
}

// Five-point Gauss-Legendre on 64 equal pieces of the parameter.
double CubicLength(const TDrawingPoint& P0, const TDrawingPoint& P1, const TDrawingPoint& P2,
                   const TDrawingPoint& P3) {
    // Nodes lie on [-1, 1] and the weights sum to 2, so each piece is scaled by half its width. At
    // a constant speed of 10 a piece adds 2 * (0.5 / 64) * 10 = 0.15625, and 64 of them give 10.
    static constexpr double kNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831,
                                         -0.9061798459386640, 0.9061798459386640};
    static constexpr double kWeights[5] = {0.5688888888888889, 0.4786286704993665,
                                           0.4786286704993665, 0.2369268850561891,
                                           0.2369268850561891};
    constexpr int kPieces = 64;
    double length = 0;
    for (int piece = 0; piece < kPieces; ++piece) {
        const double from = static_cast<double>(piece) / kPieces;
        const double half = 0.5 / kPieces;
        const double middle = from + half;
        for (int k = 0; k < 5; ++k)
            length += kWeights[k] * half * CubicSpeed(P0, P1, P2, P3, middle + half * kNodes[k]);
    }
    return length;
}

// The records are little-endian on the wire; on such a host the bytes go as
// they lie in memory.
static_assert(std::endian::native == std::endian::little);

void PutLittleEndian(std::byte* To, const void* From, std::size_t Size) {
    std::memcpy(To, From, Size);
}

} // namespace

// LineTo, CubicTo and Close all act on the newest sub-path; once MoveTo has been called again, an
// earlier one can no longer be extended.
TDrawingSubPath& TDrawingPathBuilder::Current() {
    if (FSubPaths.empty())
        throw std::logic_error("a drawing path starts with MoveTo");
    return FSubPaths.back();
}

// Starts another sub-path without closing the one before. If nothing is drawn after it, the
// sub-path stays in the list without segments.
TDrawingPathBuilder& TDrawingPathBuilder::MoveTo(double X, double Y) {
    TDrawingSubPath subPath;
    subPath.Start = TDrawingPoint{X, Y};
    FSubPaths.push_back(std::move(subPath));
    return *this;
}

TDrawingPathBuilder& TDrawingPathBuilder::LineTo(double X, double Y) {
    TDrawingSegment segment;
    segment.Type = kCorelSegmentLine;
    segment.End = TDrawingPoint{X, Y};
    Current().Segments.push_back(segment);
    return *this;
}

TDrawingPathBuilder& TDrawingPathBuilder::CubicTo(double C1X, double C1Y, double C2X, double C2Y,
                                                  double X, double Y) {
    TDrawingSegment segment;
    segment.Type = kCorelSegmentCubic;
    segment.StartingControlPoint = TDrawingPoint{C1X, C1Y};
    segment.EndingControlPoint = TDrawingPoint{C2X, C2Y};
    segment.End = TDrawingPoint{X, Y};
    Current().Segments.push_back(segment);
    return *this;
}

TDrawingPathBuilder& TDrawingPathBuilder::Close() {
    TDrawingSubPath& subPath = Current();
    // With no segments the last point is the start itself, so no line is added and only the flag
    // is set.
    const TDrawingPoint last =
        subPath.Segments.empty() ? subPath.Start : subPath.Segments.back().End;
    // The closing edge becomes a real segment, so it is measured and encoded like the others.
    // (0,0), (10,0), (10,10) gains a line back to (0,0); a path already drawn back to its exact
    // start gains none.
    if (!(last == subPath.Start))
        LineTo(subPath.Start.X, subPath.Start.Y);
    subPath.Closed = true;
    return *this;
}

// Completes the copy, not the builder's own sub-paths, so more can be drawn afterwards and Build
// called again.
TDrawingCurve TDrawingPathBuilder::Build() const {
    TDrawingCurve curve;
    curve.SubPaths = FSubPaths;
    for (TDrawingSubPath& subPath : curve.SubPaths)
        CompleteSubPath(subPath);
    return curve;
}

// Length and curve info are both derived from the segments, so this has to run again after the
// segments change. Without segments both keep the values they had.
void CompleteSubPath(TDrawingSubPath& SubPath) {
    if (SubPath.Segments.empty())
        return;
    SubPath.Length = MeasureSubPathLength(SubPath);
    SubPath.CurveInfo = EncodeCurveInfo(CurveElementsOf(SubPath));
}

std::vector<TDrawingCurveElement> CurveElementsOf(const TDrawingSubPath& SubPath) {
    std::vector<TDrawingCurveElement> elements;
    if (SubPath.Segments.empty())
        return elements;
    // One record for the start, one per line and three per cubic: a line followed by a cubic gives
    // 1 + 1 + 3 = 5 records, 160 bytes once encoded.
    elements.push_back({SubPath.Start.X, SubPath.Start.Y, kCurveElementStart, 0, 0});
    for (const TDrawingSegment& segment : SubPath.Segments) {
        if (segment.Type == kCorelSegmentCubic) {
            // CurveInfoToPoints accepts a cubic only as control, control, end in this order; any
            // other sequence makes it return no points.
            elements.push_back({segment.StartingControlPoint.X, segment.StartingControlPoint.Y,
                                kCurveElementControl, 0, 0});
            elements.push_back({segment.EndingControlPoint.X, segment.EndingControlPoint.Y,
                                kCurveElementControl, 0, 0});
            elements.push_back({segment.End.X, segment.End.Y, kCurveElementCubicEnd, 0, 0});
        } else {
            // Any type other than cubic counts as a line, as it does in MeasureSubPathLength and
            // SegmentsToPoints.
            elements.push_back({segment.End.X, segment.End.Y, kCurveElementLineEnd, 0, 0});
        }
    }
    return elements;
}

std::vector<std::byte> EncodeCurveInfo(const std::vector<TDrawingCurveElement>& Elements) {
    constexpr std::size_t kRecordSize = 32;
    // The vector starts zeroed, so bytes 25 to 31 of each record, which nothing below writes, stay
    // zero.
    std::vector<std::byte> bytes(Elements.size() * kRecordSize);
    for (std::size_t i = 0; i < Elements.size(); ++i) {
        // Field offsets must match those asserted for TCorelCurveElement, since ReadCurveInfo
        // copies the bytes straight into it. Record 2 starts at byte 64 and its element type at
        // 80.
        std::byte* record = bytes.data() + i * kRecordSize;
        PutLittleEndian(record + 0, &Elements[i].X, 8);
        PutLittleEndian(record + 8, &Elements[i].Y, 8);
        PutLittleEndian(record + 16, &Elements[i].ElementType, 4);
        PutLittleEndian(record + 20, &Elements[i].NodeType, 4);
        PutLittleEndian(record + 24, &Elements[i].Flags, 1);
    }
    return bytes;
}

// Sums the segments alone; Closed adds nothing. (0,0), (3,0), (3,4) measures 7, and 12 once Close
// has added the edge of 5.
double MeasureSubPathLength(const TDrawingSubPath& SubPath) {
    double length = 0;
    TDrawingPoint current = SubPath.Start;
    for (const TDrawingSegment& segment : SubPath.Segments) {
        if (segment.Type == kCorelSegmentCubic)
            length += CubicLength(current, segment.StartingControlPoint, segment.EndingControlPoint,
                                  segment.End);
        else
            length += Distance(current, segment.End);
        current = segment.End;
    }
    return length;
}

TDrawingShape DrawingCurveShape(std::string Name, TDrawingCurve Curve) {
    TDrawingShape shape;
    shape.Type = kCorelShapeCurve;
    shape.Name = std::move(Name);
    // Copied before the move below; in the other order DisplayCurve would be taken from a
    // moved-from curve.
    shape.DisplayCurve = Curve;
    shape.Curve = std::move(Curve);
    return shape;
}

// Fills only DisplayCurve, which is what WalkShape reads for leaves that are neither curve nor
// text.
TDrawingShape DrawingOutlineShape(std::string Name, std::int32_t Type, TDrawingCurve DisplayCurve) {
    TDrawingShape shape;
    shape.Type = Type;
    shape.Name = std::move(Name);
    shape.DisplayCurve = std::move(DisplayCurve);
    return shape;
}

TDrawingShape DrawingGroup(std::string Name, std::vector<TDrawingShape> Members) {
    TDrawingShape shape;
    shape.Type = kCorelShapeGroup;
    shape.Name = std::move(Name);
    shape.Shapes = std::move(Members);
    return shape;
}

TDrawingShape DrawingPlainShape(std::string Name, std::int32_t Type) {
    TDrawingShape shape;
    shape.Type = Type;
    shape.Name = std::move(Name);
    return shape;
}

// Width, left and bottom place the converted copy: ReadConvertedCopy scales by the ratio of the
// widths, so a text 50 wide whose copy is 25 wide doubles the copy's curves at a document scale of
// 1.
TDrawingShape DrawingTextShape(std::string Name, double SizeWidth, double LeftX, double BottomY,
                               TDrawingConversion Conversion) {
    TDrawingShape shape;
    shape.Type = kCorelShapeText;
    shape.Name = std::move(Name);
    shape.SizeWidth = SizeWidth;
    shape.LeftX = LeftX;
    shape.BottomY = BottomY;
    shape.Conversion = std::move(Conversion);
    return shape;
}

TDrawingShape DrawingTextCopy(std::string Name, double SizeWidth, double LeftX, double BottomY,
                              TDrawingCurve ConvertedCurve) {
    TDrawingShape shape;
    shape.Type = kCorelShapeText;
    shape.Name = std::move(Name);
    shape.SizeWidth = SizeWidth;
    shape.LeftX = LeftX;
    shape.BottomY = BottomY;
    // Kept apart from Curve, which the reader asks for only after calling ConvertToCurves.
    shape.ConvertedCurve = std::move(ConvertedCurve);
    return shape;
}

TDrawingConversion DrawingConversion(std::int32_t Unit, TDrawingShape Copy) {
    TDrawingConversion conversion;
    conversion.Unit = Unit;
    // Exactly one page shape, because ReadConvertedCopy gives up on a page with any other count.
    conversion.PageShapes.push_back(std::move(Copy));
    return conversion;
}

TDrawingDocument DrawingDocument(std::string Name, std::int32_t Unit,
                                 std::vector<TDrawingShape> Selection) {
    TDrawingDocument document;
    document.Name = std::move(Name);
    document.Unit = Unit;
    document.Selection = std::move(Selection);
    return document;
}

TDrawingModel DrawingModel(TDrawingDocument Document) {
    TDrawingModel model;
    model.Documents.push_back(std::move(Document));
    // Index of the document just added, the only one in the model.
    model.ActiveDocument = 0;
    return model;
}

} // namespace kandilor
