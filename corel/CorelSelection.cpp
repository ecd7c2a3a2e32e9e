#include "corel/CorelSelection.h"

#include <exception>
#include <utility>

#include "automation/AutomationErrors.h"
#include "automation/MemberAccess.h"
#include "corel/CorelCurves.h"
#include "corel/PointBudget.h"

namespace kandilor {

namespace {

// Millimetres per document unit, by CorelDRAW's own conversion of the
// value 1 (a currency). The caller chooses how the unit travels: by
// reference for the user's document, by value for a temporary one.
double ConvertToMillimetres(IAutomationObject& Application, const TAutomationArg& Unit) {
    return ToDouble(
        Application.Call("ConvertUnits", {TAutomationArg::Currency(TCurrency::FromWhole(1)), Unit,
                                          TAutomationArg::Int32(kCorelUnitMillimetre)}));
}

// The copy is scaled to the shape's own width in millimetres and moved so
// that its left and bottom edges land on the shape's.
void ReadConvertedCopy(IAutomationObject& Application, IAutomationObject& Shape,
                       IAutomationObject& TemporaryDocument, std::vector<TContour>& Contours,
                       double Scale, TPointBudget* Budget) {
    TAutomationObject page = GetObjectMember(TemporaryDocument, "ActivePage");
    TAutomationObject pageShapes = GetObjectMember(*page, "Shapes");
    if (GetInt32(*pageShapes, "Count") != 1)
        return;
    TAutomationObject copy = GetItem(*pageShapes, 1);

    const std::int32_t unit = GetInt32(TemporaryDocument, "Unit");
    double copyScale = ConvertToMillimetres(Application, TAutomationArg::Int32(unit));
    const double copyWidth = GetDouble(*copy, "SizeWidth");
    if (copyWidth > 0)
        copyScale = GetDouble(Shape, "SizeWidth") * Scale / copyWidth;

    // Read one by one: the peer sees the calls in this order.
    const double shapeLeft = GetDouble(Shape, "LeftX");
    const double copyLeft = GetDouble(*copy, "LeftX");
    const double offsetX = shapeLeft * Scale - copyLeft * copyScale;
    const double shapeBottom = GetDouble(Shape, "BottomY");
    const double copyBottom = GetDouble(*copy, "BottomY");
    const double offsetY = shapeBottom * Scale - copyBottom * copyScale;

    copy->CallNoResult("ConvertToCurves", {});
    const TAutomationValue curve = copy->Get("Curve");
    AppendCurveContours(curve, Contours, copyScale, offsetX, offsetY, Budget);
}

} // namespace

void AppendConvertedCopy(IAutomationObject& Application, IAutomationObject& Shape,
                         std::vector<TContour>& Contours, double Scale, TPointBudget* Budget) {
    TAutomationObject temporaryDocument =
        ToObject(Shape.Call("CreateDocumentFrom", {TAutomationArg::Boolean(true)}));

    // The temporary document must go on every path, not dirty first so that
    // closing it never asks to save. Close is tried even when clearing Dirty
    // failed: a document left open in the user's CorelDRAW is the worse
    // outcome. The first failure is the one reported; later ones are only
    // its consequences.
    std::exception_ptr firstError;
    try {
        ReadConvertedCopy(Application, Shape, *temporaryDocument, Contours, Scale, Budget);
    } catch (...) {
        firstError = std::current_exception();
    }
    try {
        temporaryDocument->Put("Dirty", TAutomationArg::Boolean(false));
    } catch (...) {
        if (!firstError)
            firstError = std::current_exception();
    }
    try {
        temporaryDocument->CallNoResult("Close", {});
    } catch (...) {
        if (!firstError)
            firstError = std::current_exception();
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

void WalkShape(IAutomationObject& Application, IAutomationObject& Shape, TDrawing& Drawing,
               double Scale, std::int32_t& SkippedShapes, TPointBudget* Budget) {
    const std::int32_t type = GetInt32(Shape, "Type");
    if (type == kCorelShapeGroup) {
        TAutomationObject members = GetObjectMember(Shape, "Shapes");
        const std::int32_t count = GetInt32(*members, "Count");
        for (std::int64_t j = 1; j <= count; ++j) {
            TAutomationObject member = GetItem(*members, static_cast<std::int32_t>(j));
            WalkShape(Application, *member, Drawing, Scale, SkippedShapes, Budget);
        }
        return;
    }
    if (type == kCorelShapeBitmap || type == kCorelShapeGuideline) {
        ++SkippedShapes;
        return;
    }

    TShape contours;
    try {
        if (type == kCorelShapeCurve)
            AppendCurveContours(Shape.Get("Curve"), contours, Scale, 0, 0, Budget);
        else if (type == kCorelShapeText)
            AppendConvertedCopy(Application, Shape, contours, Scale, Budget);
        else
            AppendCurveContours(Shape.Get("DisplayCurve"), contours, Scale, 0, 0, Budget);
    } catch (const EAutomationError&) {
        // A leaf whose geometry the peer fails to deliver costs only that
        // leaf; what it gave before failing is partial and goes too.
        contours.clear();
    }
    if (contours.empty())
        ++SkippedShapes;
    else
        Drawing.push_back(std::move(contours));
}

TCorelSelection ReadCorelSelection(IAutomationConnector& Connector) {
    return ReadCorelSelection(Connector, nullptr);
}

TCorelSelection ReadCorelSelection(IAutomationConnector& Connector,
                                   ISelectionReadProgress* Progress) {
    TCorelSelection result;
    TAutomationObject application;
    try {
        application = Connector.Connect(kCorelProgId);
    } catch (const EAutomationError& error) {
        throw ECorelSelectionError(std::string(kCorelConnectFailedMessage) + error.what());
    }
    if (!application)
        throw std::logic_error("the automation connector returned no object");

    {
        TAutomationObject documents = GetObjectMember(*application, "Documents");
        if (GetInt32(*documents, "Count") == 0)
            throw ECorelSelectionError(kCorelNoDocumentMessage);
    }
    TAutomationObject document = GetObjectMember(*application, "ActiveDocument");
    TAutomationObject selection = GetObjectMember(*document, "SelectionRange");
    if (GetInt32(*selection, "Count") == 0)
        throw ECorelSelectionError(kCorelNothingSelectedMessage);

    result.DocumentName = GetString(*document, "Name");
    const std::int32_t unit = GetInt32(*document, "Unit");
    const double scale = ConvertToMillimetres(*application, TAutomationArg::Int32ByRef(unit));

    // Counted again: the walk goes by what the range says now.
    const std::int32_t count = GetInt32(*selection, "Count");
    TDrawing drawing;
    TPointBudget budget;
    if (Progress != nullptr)
        Progress->ShapesRead(0, count);
    for (std::int64_t i = 1; i <= count; ++i) {
        TAutomationObject shape = GetItem(*selection, static_cast<std::int32_t>(i));
        WalkShape(*application, *shape, drawing, scale, result.SkippedShapes, &budget);
        if (Progress != nullptr)
            Progress->ShapesRead(static_cast<std::int32_t>(i), count);
    }
    if (drawing.empty())
        throw ECorelSelectionError(kCorelNoVectorPathMessage);
    result.Drawing = std::move(drawing);
    return result;
}

} // namespace kandilor
