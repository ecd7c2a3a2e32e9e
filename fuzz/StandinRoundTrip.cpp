/*
 * Compares two drawing models member by member and uses that comparison to check that a model
 * survives being written and read back. The comparison descends from documents through selections
 * and shapes to curves, sub-paths and segments, and stops at the first difference. Each level
 * lengthens the Where text on its way down, so the answer names the place, such as
 * Documents(1).Selection(2).Curve.SubPaths(1), and an empty string means alike. The round trip
 * compares the members first and the two written texts after that.
 */
#include "fuzz/StandinRoundTrip.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "drawing/DrawingModelFile.h"

namespace kandilor::fuzz {

namespace {

// Compares bit patterns because == would take 0.0 and -0.0 for the same number, and a lost minus
// sign would pass unnoticed.
bool SameNumber(double A, double B) {
    // NaN is unequal to itself under ==, and its payload bits may change on the way, so two NaNs
    // match on their sign alone. A NaN against a number is a difference.
    if (std::isnan(A) || std::isnan(B))
        return std::isnan(A) && std::isnan(B) && std::signbit(A) == std::signbit(B);
    return std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B);
}

bool SamePoint(const TDrawingPoint& A, const TDrawingPoint& B) {
    return SameNumber(A.X, B.X) && SameNumber(A.Y, B.Y);
}

std::string CurveDifference(const TDrawingCurve& A, const TDrawingCurve& B,
                            const std::string& Where) {
    // Equal counts must be established before the loop, since one index then runs through both
    // vectors. The segment counts below are compared first for the same reason.
    if (A.SubPaths.size() != B.SubPaths.size())
        return Where + ": sub-path count";
    for (std::size_t i = 0; i < A.SubPaths.size(); ++i) {
        const TDrawingSubPath& a = A.SubPaths[i];
        const TDrawingSubPath& b = B.SubPaths[i];
        // Places in the messages count from one, so i = 0 is reported as SubPaths(1).
        const std::string at = Where + ".SubPaths(" + std::to_string(i + 1) + ")";
        if (a.Closed != b.Closed || !SameNumber(a.Length, b.Length) || !SamePoint(a.Start, b.Start))
            return at + ": Closed, Length or Start";
        if (a.CurveInfo != b.CurveInfo)
            return at + ": curve info";
        if (a.Segments.size() != b.Segments.size())
            return at + ": segment count";
        for (std::size_t k = 0; k < a.Segments.size(); ++k) {
            const TDrawingSegment& s = a.Segments[k];
            const TDrawingSegment& t = b.Segments[k];
            // The control points are compared whatever the segment's Type, so even a segment that
            // is not a curve must bring back the values stored there.
            if (s.Type != t.Type || !SamePoint(s.StartingControlPoint, t.StartingControlPoint) ||
                !SamePoint(s.EndingControlPoint, t.EndingControlPoint) || !SamePoint(s.End, t.End))
                return at + ": segment " + std::to_string(k + 1);
        }
    }
    return {};
}

std::string OptionalCurveDifference(const std::optional<TDrawingCurve>& A,
                                    const std::optional<TDrawingCurve>& B,
                                    const std::string& Where) {
    if (A.has_value() != B.has_value())
        return Where + ": present on one side only";
    // Both sides agree on presence by now, so testing A is enough before dereferencing both. Two
    // absent curves are alike.
    return A ? CurveDifference(*A, *B, Where) : std::string{};
}

// Calls itself for the page shapes of a conversion and for the member shapes, so a difference deep
// inside a group comes back with its whole path.
std::string ShapeDifference(const TDrawingShape& A, const TDrawingShape& B,
                            const std::string& Where) {
    if (A.Type != B.Type || A.Name != B.Name || !SameNumber(A.SizeWidth, B.SizeWidth) ||
        !SameNumber(A.LeftX, B.LeftX) || !SameNumber(A.BottomY, B.BottomY))
        return Where + ": Type, Name, SizeWidth, LeftX or BottomY";
    // The list is built before the loop begins, so all three comparisons run even when the first
    // one differs. The answer is then the first difference in list order.
    for (const std::string& d :
         {OptionalCurveDifference(A.Curve, B.Curve, Where + ".Curve"),
          OptionalCurveDifference(A.DisplayCurve, B.DisplayCurve, Where + ".DisplayCurve"),
          OptionalCurveDifference(A.ConvertedCurve, B.ConvertedCurve, Where + ".ConvertedCurve")})
        if (!d.empty())
            return d;
    if (A.Conversion.has_value() != B.Conversion.has_value())
        return Where + ": conversion present on one side only";
    if (A.Conversion) {
        if (A.Conversion->Unit != B.Conversion->Unit ||
            A.Conversion->PageShapes.size() != B.Conversion->PageShapes.size())
            return Where + ": conversion unit or page shapes";
        for (std::size_t i = 0; i < A.Conversion->PageShapes.size(); ++i)
            if (std::string d =
                    ShapeDifference(A.Conversion->PageShapes[i], B.Conversion->PageShapes[i],
                                    Where + ".Page(" + std::to_string(i + 1) + ")");
                !d.empty())
                return d;
    }
    if (A.Shapes.size() != B.Shapes.size())
        return Where + ": member count";
    for (std::size_t i = 0; i < A.Shapes.size(); ++i)
        if (std::string d = ShapeDifference(A.Shapes[i], B.Shapes[i],
                                            Where + ".Shapes(" + std::to_string(i + 1) + ")");
            !d.empty())
            return d;
    return {};
}

} // namespace

// The order of documents and of selected shapes counts: entries are matched by index, so the same
// shapes in another order are a difference.
std::string StandinModelDifference(const TDrawingModel& A, const TDrawingModel& B) {
    if (A.ActiveDocument != B.ActiveDocument || A.Documents.size() != B.Documents.size())
        return "active document or document count";
    for (std::size_t i = 0; i < A.Documents.size(); ++i) {
        const TDrawingDocument& a = A.Documents[i];
        const TDrawingDocument& b = B.Documents[i];
        const std::string where = "Documents(" + std::to_string(i + 1) + ")";
        if (a.Name != b.Name || a.Unit != b.Unit || a.Selection.size() != b.Selection.size())
            return where + ": Name, Unit or selection count";
        for (std::size_t k = 0; k < a.Selection.size(); ++k)
            if (std::string d =
                    ShapeDifference(a.Selection[k], b.Selection[k],
                                    where + ".Selection(" + std::to_string(k + 1) + ")");
                !d.empty())
                return d;
    }
    return {};
}

std::string StandinRoundTripDifference(const TDrawingModel& Model) {
    const std::string written = WriteDrawingModel(Model);
    TDrawingModel back;
    // Only the reader's own error becomes a finding with its message. Another type of exception
    // leaves this function and reaches the caller.
    try {
        back = ReadDrawingModel(written, "round trip");
    } catch (const EDrawingModelError& error) {
        return std::string("a written model does not read back: ") + error.what();
    }
    if (std::string d = StandinModelDifference(Model, back); !d.empty())
        return "the model read back differs at " + d;
    // Equal text is a further demand, as it also covers output that the member comparison does not
    // look at.
    if (WriteDrawingModel(back) != written)
        return "the model read back writes another text";
    return {};
}

} // namespace kandilor::fuzz
