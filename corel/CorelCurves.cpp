#include "corel/CorelCurves.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "automation/MemberAccess.h"
#include "corel/CubicFlattening.h"

namespace kandilor {

namespace {

struct TMapping {
    double Scale;
    double OffsetX;
    double OffsetY;

    TPointMm Map(double X, double Y) const {
        return TPointMm::Create(X * Scale + OffsetX, Y * Scale + OffsetY);
    }
};

TPointMm ReadNodePosition(IAutomationObject& Node, const TMapping& Mapping) {
    const double x = GetDouble(Node, "PositionX");
    const double y = GetDouble(Node, "PositionY");
    return Mapping.Map(x, y);
}

bool AllFinite(const std::vector<TPointMm>& Points) {
    for (const TPointMm& point : Points)
        if (!std::isfinite(point.X) || !std::isfinite(point.Y))
            return false;
    return true;
}

} // namespace

std::vector<TCorelCurveElement> ReadCurveInfo(IAutomationObject& SubPath) noexcept {
    const std::vector<std::byte> bytes = SubPath.FetchCurveInfo();
    // The binding already refuses other shapes of array; checked again here
    // because the copy below trusts the size.
    if (bytes.size() % kCurveInfoRecordSize != 0)
        return {};
    const std::size_t count = bytes.size() / kCurveInfoRecordSize;
    if (count < 2 || count > kCurveInfoMaxRecords)
        return {};
    try {
        std::vector<TCorelCurveElement> elements(count);
        std::memcpy(elements.data(), bytes.data(), bytes.size());
        return elements;
    } catch (const std::bad_alloc&) {
        // Too large to hold twice: the segment walk reads the sub-path instead.
        return {};
    }
}

std::vector<TPointMm> CurveInfoToPoints(const std::vector<TCorelCurveElement>& Elements,
                                        double Scale, double OffsetX, double OffsetY,
                                        const TPointBudget* Budget) {
    const TMapping mapping{Scale, OffsetX, OffsetY};
    if (Elements.size() < 2 || Elements[0].ElementType != kCurveElementStart)
        return {};
    std::vector<TPointMm> points;
    TPointMm current = mapping.Map(Elements[0].X, Elements[0].Y);
    points.push_back(current);
    std::size_t i = 1;
    while (i < Elements.size()) {
        const TCorelCurveElement& element = Elements[i];
        if (element.ElementType == kCurveElementLineEnd) {
            current = mapping.Map(element.X, element.Y);
            points.push_back(current);
            i += 1;
        } else if (element.ElementType == kCurveElementControl && i + 2 < Elements.size() &&
                   Elements[i + 1].ElementType == kCurveElementControl &&
                   Elements[i + 2].ElementType == kCurveElementCubicEnd) {
            const TPointMm c1 = mapping.Map(element.X, element.Y);
            const TPointMm c2 = mapping.Map(Elements[i + 1].X, Elements[i + 1].Y);
            const TPointMm end = mapping.Map(Elements[i + 2].X, Elements[i + 2].Y);
            FlattenCubic(current, c1, c2, end, 0, points);
            current = end;
            i += 3;
        } else {
            // A misplaced start, a lone cubic end, a broken triple or an
            // unknown code: none of it is trusted, the segments are read instead.
            return {};
        }
        if (Budget)
            Budget->Check(points.size());
    }
    return points;
}

std::vector<TPointMm> SegmentsToPoints(IAutomationObject& SubPath, double Scale, double OffsetX,
                                       double OffsetY, const TPointBudget* Budget) {
    const TMapping mapping{Scale, OffsetX, OffsetY};
    TAutomationObject segments = GetObjectMember(SubPath, "Segments");
    const std::int32_t count = GetInt32(*segments, "Count");
    if (count == 0)
        return {};

    std::vector<TPointMm> points;
    TPointMm current;
    {
        TAutomationObject startNode = GetObjectMember(SubPath, "StartNode");
        current = ReadNodePosition(*startNode, mapping);
    }
    points.push_back(current);
    // 64-bit counter: a peer answering Count 2147483647 must not overflow it.
    for (std::int64_t i = 1; i <= count; ++i) {
        TAutomationObject segment = GetItem(*segments, static_cast<std::int32_t>(i));
        TPointMm end;
        {
            TAutomationObject endNode = GetObjectMember(*segment, "EndNode");
            end = ReadNodePosition(*endNode, mapping);
        }
        if (GetInt32(*segment, "Type") == kCorelSegmentCubic) {
            const double c1x = GetDouble(*segment, "StartingControlPointX");
            const double c1y = GetDouble(*segment, "StartingControlPointY");
            const double c2x = GetDouble(*segment, "EndingControlPointX");
            const double c2y = GetDouble(*segment, "EndingControlPointY");
            FlattenCubic(current, mapping.Map(c1x, c1y), mapping.Map(c2x, c2y), end, 0, points);
        } else {
            points.push_back(end);
        }
        current = end;
        if (Budget)
            Budget->Check(points.size());
    }
    return points;
}

void AppendCurveContours(const TAutomationValue& Curve, std::vector<TContour>& Contours,
                         double Scale, double OffsetX, double OffsetY, TPointBudget* Budget) {
    if (IsNothing(Curve))
        return;
    IAutomationObject& curve = RequireObject(Curve);
    TAutomationObject subPaths = GetObjectMember(curve, "SubPaths");
    const std::int32_t count = GetInt32(*subPaths, "Count");
    for (std::int64_t i = 1; i <= count; ++i) {
        TAutomationObject subPath = GetItem(*subPaths, static_cast<std::int32_t>(i));
        TContour contour;
        contour.LengthMm = GetDouble(*subPath, "Length") * Scale;
        // NaN and infinite lengths go with the non-positive ones: the layout
        // needs a real length greater than zero.
        if (!(std::isfinite(contour.LengthMm) && contour.LengthMm > 0))
            continue;
        contour.Closed = GetBoolean(*subPath, "Closed");
        std::vector<TPointMm> points =
            CurveInfoToPoints(ReadCurveInfo(*subPath), Scale, OffsetX, OffsetY, Budget);
        if (points.empty())
            points = SegmentsToPoints(*subPath, Scale, OffsetX, OffsetY, Budget);
        // A point off the number line (a NaN or infinite position, scale or
        // offset from the peer) would poison bounds and rows; the sub-path
        // is as unusable as one with too few points.
        if (points.size() < 2 || !AllFinite(points))
            continue;
        if (Budget)
            Budget->Spend(points.size());
        contour.Points = std::move(points);
        contour.MeasureBounds();
        Contours.push_back(std::move(contour));
    }
}

} // namespace kandilor
