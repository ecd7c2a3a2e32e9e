// Any bytes as an SVG file: the loader answers its own error or a document
// that keeps the limits it promises, and the stand-in drawing made from that
// document survives its model file unchanged.

#include <cmath>
#include <exception>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/StandinRoundTrip.h"
#include "svg/SvgErrors.h"
#include "svg/SvgLoader.h"
#include "svg/SvgModel.h"
#include "svg/SvgToDrawing.h"

namespace kandilor::fuzz {

namespace {

// Given to the loader as the file's name and expected back in two places: the error message and
// the document's Name.
constexpr const char* kName = "fuzz.svg";

bool Finite(const TSvgPoint& P) {
    return std::isfinite(P.X) && std::isfinite(P.Y);
}

// A coordinate exactly on the limit passes. NaN fails without a test of its own, because a
// comparison with NaN is false.
bool InRange(const TSvgPoint& P) {
    return std::fabs(P.X) <= kMaxSvgCoordinate && std::fabs(P.Y) <= kMaxSvgCoordinate;
}

// Walks the shape tree and returns the first broken rule as text, or an empty string. The counters
// add up across calls, so one object must see all top-level shapes before its totals are compared
// with the document's.
struct TDocumentCheck {
    std::size_t Shapes = 0;
    std::size_t Segments = 0;
    std::size_t Unread = 0;
    std::size_t Bitmaps = 0;

    // Curves of shapes keep the coordinate limit; glyph outlines need only
    // be finite. Every sub-path has a segment and a closed one ends on its
    // start.
    std::string Curve(const TSvgCurve& Curve, bool Limited, const std::string& Where) {
        for (const TSvgSubPath& subPath : Curve.SubPaths) {
            // Must come before the closing test below, which calls back() on the segments.
            if (subPath.Segments.empty())
                return Where + ": a sub-path without segments";
            // Text outlines come through here too, so their segments count towards the document's
            // total.
            Segments += subPath.Segments.size();
            const auto ok = [&](const TSvgPoint& P) { return Limited ? InRange(P) : Finite(P); };
            if (!ok(subPath.Start))
                return Where + ": a start point off limits";
            for (const TSvgSegment& segment : subPath.Segments) {
                if (segment.Type != sgLine && segment.Type != sgCubic)
                    return Where + ": segment type " + std::to_string(segment.Type);
                // Control points are tested for cubic segments only; what a line holds in them
                // does not matter here.
                if (!ok(segment.End) || (segment.Type == sgCubic &&
                                         (!ok(segment.StartControl) || !ok(segment.EndControl))))
                    return Where + ": a segment point off limits";
            }
            if (subPath.Closed && !(subPath.Segments.back().End == subPath.Start))
                return Where + ": a closed sub-path that does not end on its start";
        }
        return {};
    }

    std::string Shape(const TSvgShape& Shape, int Depth) {
        // Top-level shapes have depth 1, so a shape at depth kMaxSvgNesting still passes, while a
        // member of a group at that depth fails. The test comes before the descent and so bounds
        // the recursion.
        if (Depth > kMaxSvgNesting)
            return "groups nested deeper than the limit";
        // The count runs over the whole document and includes groups and placeholders, not just
        // shapes with geometry.
        if (++Shapes > kMaxSvgShapes)
            return "more shapes than the limit";
        const std::string where = "shape \"" + Shape.Name + "\"";
        // Placeholders leave before the switch, where their empty curve would be reported as a
        // curve shape without sub-paths.
        if (Shape.Unread) {
            ++Unread;
            if (Shape.Type != shCurve || !Shape.Curve.SubPaths.empty())
                return where + ": a placeholder of a skipped part with geometry";
            return {};
        }
        switch (Shape.Type) {
        case shRectangle:
        case shEllipse:
        case shCurve:
        case shPolygon:
            if (Shape.Curve.SubPaths.empty())
                return where + ": a curve shape without sub-paths";
            return Curve(Shape.Curve, true, where);
        case shText:
            for (const TSvgTextSpan& span : Shape.Text.Spans)
                if (!std::isfinite(span.FontSize) || !(span.FontSize >= 0))
                    return where + ": font size " + std::to_string(span.FontSize);
            // Outlines without any sub-path pass here, unlike the curve shapes above, which need
            // at least one.
            return Curve(Shape.Text.Outlines, false, where + " outlines");
        case shBitmap:
            ++Bitmaps;
            for (const TSvgPoint& corner : Shape.Bitmap.Corners)
                if (!Finite(corner))
                    return where + ": a bitmap corner off the number line";
            return {};
        case shGroup:
            // The parameter named Shape hides the method of that name, hence the this-> in the
            // recursive call.
            for (const TSvgShape& member : Shape.Members)
                if (std::string failure = this->Shape(member, Depth + 1); !failure.empty())
                    return failure;
            return {};
        }
        // Reached only by a Type that matches no case, since each case above returns.
        return where + ": unknown type " + std::to_string(Shape.Type);
    }
};

} // namespace

// An input passes in one of two ways: the loader throws an ESvgError with a well-formed message,
// or its document passes the limits, the counts and the round trip. The first failure is returned
// as text.
std::string CheckSvgLoader(std::span<const std::uint8_t> Input) {
    TSvgDocument document;
    try {
        document = ParseSvgDocument(AsText(Input), kName);
    } catch (const ESvgError& error) {
        const std::string expected = std::string(kSvgReadFailedPrefix) + kName + ": ";
        const std::string message = error.what();
        // The prefix must stand at position 0, and something must follow it, so an error that
        // names the file but gives no reason is a failure.
        if (message.rfind(expected, 0) != 0 || message.size() == expected.size())
            return "an SVG error without the file and a reason: " + message;
        return {};
    }

    if (document.Name != kName)
        return "the document is named \"" + document.Name + "\"";
    // The root width's units: inch, millimetre, centimetre or point.
    if (document.Unit != kCorelUnitInch && document.Unit != kCorelUnitMillimetre &&
        document.Unit != kCorelUnitCentimetre && document.Unit != kCorelUnitPoint)
        return "unit code " + std::to_string(document.Unit);
    // Written as a negated whole so that a NaN width or height is caught as well; testing for <= 0
    // or too large would let it through.
    if (!(document.PageWidth > 0 && document.PageWidth <= kMaxSvgCoordinate &&
          document.PageHeight > 0 && document.PageHeight <= kMaxSvgCoordinate))
        return "page " + std::to_string(document.PageWidth) + " x " +
               std::to_string(document.PageHeight);
    if (document.Skipped.size() > kMaxSvgSkipped)
        return "more skipped elements than the limit";
    TDocumentCheck check;
    for (const TSvgShape& shape : document.Shapes)
        if (std::string failure = check.Shape(shape, 1); !failure.empty())
            return failure;
    // Two placeholders and one bitmap in the shapes need exactly three skipped elements marked
    // Counted. Elements without that mark may be listed with no shape to stand for them.
    std::size_t counted = 0;
    for (const TSvgSkippedElement& skipped : document.Skipped)
        counted += skipped.Counted ? 1 : 0;
    if (check.Unread + check.Bitmaps != counted)
        return std::to_string(counted) + " skipped parts counted but " +
               std::to_string(check.Unread) + " placeholders and " + std::to_string(check.Bitmaps) +
               " bitmaps in the selection";
    if (check.Segments > kMaxSvgSegments)
        return std::to_string(check.Segments) + " segments, more than the limit";

    // Runs last, so only a document that kept its limits is converted. The try block above has
    // ended, so an exception from the conversion is not taken for a loader error.
    if (std::string failure = StandinRoundTripDifference(DrawingModelFromSvg(document));
        !failure.empty())
        return "stand-in model of the document: " + failure;
    return {};
}

} // namespace kandilor::fuzz
