#pragma once
// Drawings and helpers shared by the reader's tests: stand-in models, and a
// read reduced to what came out of it (a selection or which error with
// which message) so that outcomes compare as values.

#include <ostream>
#include <string>
#include <string_view>

#include "automation/AutomationErrors.h"
#include "corel/CorelSelection.h"
#include "drawing/DrawingBuilder.h"
#include "standin/StandinCorel.h"

namespace kandilor::test {

struct TReadOutcome {
    enum class TKind { Selection, ReaderError, AutomationError, ConversionError, OtherError };
    TKind Kind = TKind::Selection;
    TCorelSelection Selection;
    std::string Message;
    friend bool operator==(const TReadOutcome&, const TReadOutcome&) = default;
};

inline TReadOutcome ReadOutcome(IAutomationConnector& Connector) {
    using TKind = TReadOutcome::TKind;
    try {
        return {TKind::Selection, ReadCorelSelection(Connector), {}};
    } catch (const ECorelSelectionError& error) {
        return {TKind::ReaderError, {}, error.what()};
    } catch (const EAutomationError& error) {
        return {TKind::AutomationError, {}, error.what()};
    } catch (const EConversionError& error) {
        return {TKind::ConversionError, {}, error.what()};
    } catch (const std::exception& error) {
        return {TKind::OtherError, {}, error.what()};
    }
}

inline TReadOutcome ReaderError(std::string Message) {
    return {TReadOutcome::TKind::ReaderError, {}, std::move(Message)};
}

inline std::ostream& operator<<(std::ostream& Out, const TReadOutcome& Outcome) {
    static constexpr const char* kKinds[] = {"selection", "reader error", "automation error",
                                             "conversion error", "other error"};
    Out << kKinds[static_cast<int>(Outcome.Kind)];
    if (Outcome.Kind != TReadOutcome::TKind::Selection)
        return Out << " \"" << Outcome.Message << '"';
    Out << " \"" << Outcome.Selection.DocumentName << "\", " << Outcome.Selection.Drawing.size()
        << " shapes (";
    for (const TShape& shape : Outcome.Selection.Drawing)
        Out << shape.size() << ' ';
    return Out << "contours), " << Outcome.Selection.SkippedShapes << " skipped";
}

// Axis-aligned closed square with its lower left corner at (X, Y).
inline TDrawingCurve SquareCurve(double X, double Y, double Size) {
    return TDrawingPathBuilder()
        .MoveTo(X, Y)
        .LineTo(X + Size, Y)
        .LineTo(X + Size, Y + Size)
        .LineTo(X, Y + Size)
        .Close()
        .Build();
}

inline TDrawingCurve LineCurve(double X0, double Y0, double X1, double Y1) {
    return TDrawingPathBuilder().MoveTo(X0, Y0).LineTo(X1, Y1).Build();
}

// A drawing in centimetres that takes every road of the reader once:
//   K  a curve: a closed sub-path with a cubic read through its curve-info
//      array, an open one without an array (segment walk, a cubic and a
//      line), and one of length 0;
//   G  a group of a bitmap B and a rectangle R read through its DisplayCurve;
//   T  a text converted on a temporary document (millimetres) whose copy TK
//      is 80 wide at (10, 20) while T is 4 wide at (1, 2).
inline TDrawingModel RepresentativeModel() {
    TDrawingCurve k = TDrawingPathBuilder()
                          .MoveTo(0, 0)
                          .LineTo(2, 0)
                          .CubicTo(3, 0, 3, 1, 2, 1)
                          .Close()
                          .MoveTo(5, 5)
                          .CubicTo(5, 6, 6, 6, 6, 5)
                          .LineTo(7, 5)
                          .MoveTo(9, 9)
                          .LineTo(9, 9)
                          .Build();
    k.SubPaths[1].CurveInfo.clear();
    k.SubPaths[2].Length = 0;

    TDrawingShape copy = DrawingTextCopy(
        "TK", 80, 10, 20,
        TDrawingPathBuilder().MoveTo(10, 20).LineTo(90, 20).LineTo(50, 60).Close().Build());
    return DrawingModel(DrawingDocument(
        "Tabela.cdr", kCorelUnitCentimetre,
        {DrawingCurveShape("K", k),
         DrawingGroup("G", {DrawingPlainShape("B", kCorelShapeBitmap),
                            DrawingOutlineShape("R", kCorelShapeRectangle, SquareCurve(20, 0, 3))}),
         DrawingTextShape("T", 4, 1, 2, DrawingConversion(kCorelUnitMillimetre, copy))}));
}

// Every leaf of RepresentativeModel named, plus a trailing curve after the
// text so that a failure in the text is seen not to stop the walk. The leaf
// named Skipped becomes a bitmap: what the reader must deliver when that
// leaf's geometry fails with an automation error.
inline TDrawingModel SweepModel(std::string_view Skipped = {}) {
    TDrawingModel model = RepresentativeModel();
    model.Documents[0].Selection.push_back(DrawingCurveShape("L", LineCurve(0, 30, 10, 30)));
    auto skip = [&](auto& self, std::vector<TDrawingShape>& shapes) -> void {
        for (TDrawingShape& shape : shapes) {
            if (shape.Name == Skipped)
                shape.Type = kCorelShapeBitmap;
            self(self, shape.Shapes);
        }
    };
    skip(skip, model.Documents[0].Selection);
    return model;
}

} // namespace kandilor::test
