#pragma once
// Building in-memory drawings in code. Curves come from path commands (the
// way an SVG path reads) and are completed with a measured Length and a
// curve-info array, so they answer both the curve-info and the segment walk
// alike; shapes and documents come from small factories. Every field stays
// a plain value that can be changed afterwards to build broken cases.
//
//   TDrawingCurve square = TDrawingPathBuilder()
//                              .MoveTo(0, 0).LineTo(10, 0).LineTo(10, 10).LineTo(0, 10)
//                              .Close()
//                              .Build();
//   TDrawingModel model = DrawingModel(DrawingDocument(
//       "Tabela.cdr", kCorelUnitMillimetre, {DrawingCurveShape("A", square)}));

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/DrawingModel.h"

namespace kandilor {

class TDrawingPathBuilder {
public:
    // Starts a new sub-path at (X, Y).
    TDrawingPathBuilder& MoveTo(double X, double Y);
    // A straight segment (Type 0) to (X, Y).
    TDrawingPathBuilder& LineTo(double X, double Y);
    // A cubic segment (Type 1) with control points C1, C2 ending at (X, Y).
    TDrawingPathBuilder& CubicTo(double C1X, double C1Y, double C2X, double C2Y, double X,
                                 double Y);
    // Marks the sub-path closed, adding a straight segment back to its start
    // when it does not end there already: a closed sub-path ends on its start.
    TDrawingPathBuilder& Close();

    // Every sub-path completed (CompleteSubPath). A sub-path without
    // segments is kept as it is: Length 0, no curve-info array.
    TDrawingCurve Build() const;

private:
    TDrawingSubPath& Current();
    std::vector<TDrawingSubPath> FSubPaths;
};

// Measures Length from the segments and encodes the curve-info array that
// lists them. Leaves a sub-path without segments untouched.
void CompleteSubPath(TDrawingSubPath& SubPath);

// The elements GetCurveInfo lists for the segments: the start (0), then per
// cubic its two control points (3, 3) and its end (2), per any other
// segment its end (1). Empty for a sub-path without segments.
std::vector<TDrawingCurveElement> CurveElementsOf(const TDrawingSubPath& SubPath);

// The 32-byte little-endian records: X at 0, Y at 8, ElementType at 16,
// NodeType at 20, Flags at 24, zero padding to 32.
std::vector<std::byte> EncodeCurveInfo(const std::vector<TDrawingCurveElement>& Elements);

// Arc length along the segments: straight for lines, the cubic's own arc
// length (integrated numerically, far finer than a millimetre) for Type 1.
double MeasureSubPathLength(const TDrawingSubPath& SubPath);

// Type 3: Curve and DisplayCurve both answer the curve.
TDrawingShape DrawingCurveShape(std::string Name, TDrawingCurve Curve);
// A rectangle, ellipse, polygon or any other type read through its
// DisplayCurve; Curve answers a null object.
TDrawingShape DrawingOutlineShape(std::string Name, std::int32_t Type, TDrawingCurve DisplayCurve);
// Type 7 with its members in collection order.
TDrawingShape DrawingGroup(std::string Name, std::vector<TDrawingShape> Members);
// A shape with no curve at all: a bitmap (5), a guideline (9), ...
TDrawingShape DrawingPlainShape(std::string Name, std::int32_t Type);
// Type 6: its own size and place, and the temporary document its
// CreateDocumentFrom makes.
TDrawingShape DrawingTextShape(std::string Name, double SizeWidth, double LeftX, double BottomY,
                               TDrawingConversion Conversion);
// The copy on a temporary page: size and place in the temporary document's
// unit, and the curve it has once converted. Type 6; Curve is a null object
// until ConvertToCurves.
TDrawingShape DrawingTextCopy(std::string Name, double SizeWidth, double LeftX, double BottomY,
                              TDrawingCurve ConvertedCurve);
// A temporary document of the unit whose page holds exactly the copy.
TDrawingConversion DrawingConversion(std::int32_t Unit, TDrawingShape Copy);

TDrawingDocument DrawingDocument(std::string Name, std::int32_t Unit,
                                 std::vector<TDrawingShape> Selection);
// One open document, active.
TDrawingModel DrawingModel(TDrawingDocument Document);

} // namespace kandilor
