/*
 * Turns the basic shape and path elements into curves in user space and an image's attributes into
 * its four corners. BuildSvgGeometry picks a builder by element name. The builder reads its
 * attributes in user units, feeds a TSvgPathBuilder and returns through Finish, which refuses an
 * empty curve. What is malformed or draws nothing leaves as ESvgSkip, so the caller gets a whole
 * shape or none. Context.Transform is not applied here, so the results are still in the element's
 * own coordinates. Context.SegmentBudget is dereferenced for each curve and must be set before the
 * call.
 */
#include <cmath>
#include <numbers>

#include "svg/SvgElementParts.h"
#include "svg/SvgLoader.h"
#include "svg/SvgPathData.h"

namespace kandilor {

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

double Length(const pugi::xml_node& Element, const char* Name, TSvgAxis Axis,
              const TSvgElementContext& Context, double Default = 0) {
    return SvgLengthAttribute(Element, Name, Axis, Context.Viewport, Default);
}

// A size that must not be negative; zero disables drawing.
double Size(const pugi::xml_node& Element, const char* Name, TSvgAxis Axis,
            const TSvgElementContext& Context) {
    const double size = Length(Element, Name, Axis, Context);
    if (size < 0) {
        throw ESvgSkip(SvgInvalidValueReason(Name));
    }
    return size;
}

// rx and ry of rect and ellipse: "auto" or missing borrows the other one.
std::optional<double> Radius(const pugi::xml_node& Element, const char* Name, TSvgAxis Axis,
                             const TSvgElementContext& Context) {
    // No value means "borrow the other radius" and is kept apart from a written 0, which RectCurve
    // takes as square corners and EllipseCurve as nothing to draw.
    const pugi::xml_attribute attribute = Element.attribute(Name);
    if (!attribute || TrimSvgSpaces(attribute.value()) == "auto") {
        return std::nullopt;
    }
    return Size(Element, Name, Axis, Context);
}

// The common exit of the curve builders: a curve returned from here has at least one sub-path.
TSvgCurve Finish(TSvgPathBuilder& Builder) {
    TSvgCurve curve = Builder.Finish();
    if (curve.SubPaths.empty()) {
        throw ESvgSkip(kSvgSkipNothingToDraw);
    }
    return curve;
}

TSvgCurve PathCurve(const pugi::xml_node& Element, const TSvgElementContext& Context) {
    TSvgPathBuilder builder(*Context.SegmentBudget);
    const std::optional<std::size_t> error =
        ParseSvgPathData(Element.attribute("d").value(), builder, Context.Tolerance);
    // One bad spot drops the whole path, including the segments already built before it. The
    // parser's offset counts from 0 and the message from 1, so an error at offset 0 is reported as
    // 1.
    if (error) {
        throw ESvgSkip(kSvgSkipBadPathPrefix + std::to_string(*error + 1));
    }
    return Finish(builder);
}

// Missing coordinates count as 0: with only x2="10" the line runs from (0,0) to (10,0).
TSvgCurve LineCurve(const pugi::xml_node& Element, const TSvgElementContext& Context) {
    TSvgPathBuilder builder(*Context.SegmentBudget);
    builder.MoveTo({Length(Element, "x1", TSvgAxis::Horizontal, Context),
                    Length(Element, "y1", TSvgAxis::Vertical, Context)});
    builder.LineTo({Length(Element, "x2", TSvgAxis::Horizontal, Context),
                    Length(Element, "y2", TSvgAxis::Vertical, Context)});
    return Finish(builder);
}

// Serves polyline and polygon, which differ only in Closed. The list "0,0 10,0 10,5" gives six
// numbers: a MoveTo for the first pair and a LineTo for each of the other two.
TSvgCurve PolyCurve(const pugi::xml_node& Element, const TSvgElementContext& Context, bool Closed) {
    const std::optional<std::vector<double>> numbers =
        ParseSvgNumberList(Element.attribute("points").value());
    if (!numbers || numbers->size() % 2 != 0) {
        throw ESvgSkip(SvgInvalidValueReason("points"));
    }
    // Four numbers are two points, the least that makes a segment. The check also guards the fixed
    // indexes 0 and 1 below.
    if (numbers->size() < 4) {
        throw ESvgSkip(kSvgSkipNothingToDraw);
    }
    TSvgPathBuilder builder(*Context.SegmentBudget);
    builder.MoveTo({(*numbers)[0], (*numbers)[1]});
    for (std::size_t i = 2; i < numbers->size(); i += 2) {
        builder.LineTo({(*numbers)[i], (*numbers)[i + 1]});
    }
    if (Closed) {
        builder.Close();
    }
    return Finish(builder);
}

TSvgCurve RectCurve(const pugi::xml_node& Element, const TSvgElementContext& Context) {
    const double x = Length(Element, "x", TSvgAxis::Horizontal, Context);
    const double y = Length(Element, "y", TSvgAxis::Vertical, Context);
    const double width = Size(Element, "width", TSvgAxis::Horizontal, Context);
    const double height = Size(Element, "height", TSvgAxis::Vertical, Context);
    if (width == 0 || height == 0) {
        throw ESvgSkip(kSvgSkipNothingToDraw);
    }
    std::optional<double> rx = Radius(Element, "rx", TSvgAxis::Horizontal, Context);
    std::optional<double> ry = Radius(Element, "ry", TSvgAxis::Vertical, Context);
    // Borrowing comes before the clamping, so that each radius is cut by its own side only. In a
    // 20 by 100 rect with rx="30" and no ry, both start at 30 and end as 10 and 30; clamping first
    // would have made ry 10 as well.
    double radiusX = rx ? *rx : ry ? *ry : 0;
    double radiusY = ry ? *ry : rx ? *rx : 0;
    radiusX = std::min(radiusX, width / 2);
    radiusY = std::min(radiusY, height / 2);
    TSvgPathBuilder builder(*Context.SegmentBudget);
    // One zero radius is enough to make all the corners square, even when the other is positive.
    if (radiusX == 0 || radiusY == 0) {
        builder.MoveTo({x, y});
        builder.LineTo({x + width, y});
        builder.LineTo({x + width, y + height});
        builder.LineTo({x, y + height});
        builder.Close();
        return Finish(builder);
    }
    // Sides between the corner arcs; a side the corners use up entirely is left out.
    const double right = x + width;
    const double bottom = y + height;
    // Compares with the builder's current point exactly. With x 0, width 10 and a radius cut to 5,
    // the top side would run from 5 to 10 - 5 = 5 and is not added.
    auto side = [&](const TSvgPoint& End) {
        if (!(builder.Current() == End)) {
            builder.LineTo(End);
        }
    };
    // A quarter turn in the direction of growing angles, which is clockwise on the page since y
    // points down. End is passed as well as the angles, so the next side is measured from the same
    // expression the corner was given.
    auto corner = [&](double CentreX, double CentreY, double StartAngle, const TSvgPoint& End) {
        builder.EllipseArc({CentreX, CentreY}, radiusX, radiusY, 0, StartAngle, kHalfPi, End,
                           Context.Tolerance);
    };
    // Starts after the top left corner and goes clockwise: top, right, bottom, left. Each corner
    // starts a quarter turn later than the one before, from -kHalfPi at the top right, and the
    // last ends on this starting point.
    builder.MoveTo({x + radiusX, y});
    side({right - radiusX, y});
    corner(right - radiusX, y + radiusY, -kHalfPi, {right, y + radiusY});
    side({right, bottom - radiusY});
    corner(right - radiusX, bottom - radiusY, 0, {right - radiusX, bottom});
    side({x + radiusX, bottom});
    corner(x + radiusX, bottom - radiusY, kHalfPi, {x, bottom - radiusY});
    side({x, y + radiusY});
    corner(x + radiusX, y + radiusY, 2 * kHalfPi, {x + radiusX, y});
    builder.Close();
    return Finish(builder);
}

TSvgCurve EllipseCurve(double CentreX, double CentreY, double RadiusX, double RadiusY,
                       const TSvgElementContext& Context) {
    if (RadiusX == 0 || RadiusY == 0) {
        throw ESvgSkip(kSvgSkipNothingToDraw);
    }
    // Four quarters from the rightmost point, through the bottom of the
    // SVG picture first, as SVG draws a circle.
    const TSvgPoint quarters[] = {{CentreX, CentreY + RadiusY},
                                  {CentreX - RadiusX, CentreY},
                                  {CentreX, CentreY - RadiusY},
                                  {CentreX + RadiusX, CentreY}};
    TSvgPathBuilder builder(*Context.SegmentBudget);
    builder.MoveTo(quarters[3]);
    // Arc i starts at angle i * kHalfPi and ends at quarters[i], so the array holds end points.
    // The start of arc 0 is therefore the last entry, which is also where arc 3 closes the ring.
    for (int i = 0; i < 4; ++i) {
        builder.EllipseArc({CentreX, CentreY}, RadiusX, RadiusY, 0, kHalfPi * i, kHalfPi,
                           quarters[i], Context.Tolerance);
    }
    builder.Close();
    return Finish(builder);
}

} // namespace

// Name must be one of the seven shapes handled here: whatever is not matched by the tests is read
// as an ellipse.
std::pair<TSvgShapeType, TSvgCurve> BuildSvgGeometry(std::string_view Name,
                                                     const pugi::xml_node& Element,
                                                     const TSvgElementContext& Context) {
    if (Name == "path") {
        return {shCurve, PathCurve(Element, Context)};
    }
    if (Name == "line") {
        return {shCurve, LineCurve(Element, Context)};
    }
    if (Name == "polyline") {
        return {shCurve, PolyCurve(Element, Context, false)};
    }
    if (Name == "polygon") {
        return {shPolygon, PolyCurve(Element, Context, true)};
    }
    if (Name == "rect") {
        return {shRectangle, RectCurve(Element, Context)};
    }
    const double cx = Length(Element, "cx", TSvgAxis::Horizontal, Context);
    const double cy = Length(Element, "cy", TSvgAxis::Vertical, Context);
    if (Name == "circle") {
        // A missing r reads as 0 and is skipped in EllipseCurve as nothing to draw.
        const double r = Size(Element, "r", TSvgAxis::Other, Context);
        return {shEllipse, EllipseCurve(cx, cy, r, r, Context)};
    }
    // ellipse
    const std::optional<double> rx = Radius(Element, "rx", TSvgAxis::Horizontal, Context);
    // The radii borrow from each other as in a rect but are not clamped; with both missing they
    // are 0 and the element is skipped.
    const std::optional<double> ry = Radius(Element, "ry", TSvgAxis::Vertical, Context);
    return {shEllipse, EllipseCurve(cx, cy,
                                    rx   ? *rx
                                    : ry ? *ry
                                         : 0,
                                    ry   ? *ry
                                    : rx ? *rx
                                         : 0,
                                    Context)};
}

TSvgBitmap BuildSvgBitmap(const pugi::xml_node& Element, const TSvgViewport& Viewport) {
    // Presence is tested first because a missing size would otherwise read as 0 and be reported as
    // nothing to draw instead of as a missing image size.
    if (!Element.attribute("width") || !Element.attribute("height")) {
        throw ESvgSkip(kSvgSkipImageSize);
    }
    const double x = SvgLengthAttribute(Element, "x", TSvgAxis::Horizontal, Viewport, 0);
    const double y = SvgLengthAttribute(Element, "y", TSvgAxis::Vertical, Viewport, 0);
    const double width = SvgLengthAttribute(Element, "width", TSvgAxis::Horizontal, Viewport, 0);
    const double height = SvgLengthAttribute(Element, "height", TSvgAxis::Vertical, Viewport, 0);
    if (width < 0) {
        throw ESvgSkip(SvgInvalidValueReason("width"));
    }
    if (height < 0) {
        throw ESvgSkip(SvgInvalidValueReason("height"));
    }
    if (width == 0 || height == 0) {
        throw ESvgSkip(kSvgSkipNothingToDraw);
    }
    // Corners run from (x, y) along the width, then down the height and back, the same order as
    // the corners of a square-cornered rect.
    return TSvgBitmap{{TSvgPoint{x, y}, TSvgPoint{x + width, y}, TSvgPoint{x + width, y + height},
                       TSvgPoint{x, y + height}}};
}

} // namespace kandilor
