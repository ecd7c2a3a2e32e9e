#pragma once
// What a TDrawingServer tells an observer about its calls and objects. The
// server works the same with or without one; an observer can watch every
// call, refuse one with an error of its own choosing or have it answer
// another value, and follow the objects handed out and released.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "automation/Automation.h"

namespace kandilor {

enum class TDrawingCallKind : std::uint8_t {
    Connect,      // IAutomationConnector::Connect; Member is the ProgID
    Get,          // IAutomationObject::Get
    GetIndexed,   // GetIndexed; Args holds the index as one Int32
    Call,         // Call with a result
    CallNoResult, // CallNoResult
    Put,          // Put; Args holds the value
    CurveInfo,    // FetchCurveInfo; Member is "GetCurveInfo"
};

// What kind of CorelDRAW object a call went to.
enum class TDrawingObjectClass : std::uint8_t {
    None, // Connect
    Application,
    Documents,
    Document,          // the user's document
    TemporaryDocument, // made by CreateDocumentFrom
    Page,
    Selection,    // a document's SelectionRange
    GroupMembers, // a shape's Shapes
    PageShapes,   // a page's Shapes
    Shape,
    Curve,
    SubPaths,
    SubPath,
    Segments,
    Segment,
    Node,
};

// How the server itself ended a call it served.
enum class TDrawingCallEnd : std::uint8_t {
    Answered,
    Refused, // a write to the user's document
    Failed,  // any other failure the server raises (see DrawingServer.h)
};

struct TDrawingCall {
    // The object called, named by how it was reached: "Application",
    // "Application.ActiveDocument", "<shape name>.Curve.SubPaths(2)", ...
    // A named shape starts its own chain; empty for Connect.
    std::string_view Object;
    TDrawingObjectClass Class = TDrawingObjectClass::None;
    bool InTemporaryDocument = false;
    std::string_view Member;
    TDrawingCallKind Kind = TDrawingCallKind::Get;
    const std::vector<TAutomationArg>& Args;
};

class IDrawingCallObserver {
public:
    virtual ~IDrawingCallObserver() = default;

    // Before the server serves Call. An exception raised here is the call's
    // failure: nothing is served. A value returned is answered instead of
    // the call's own, which is then not served; calls without a result (Put,
    // CallNoResult) are served all the same and answer nothing, Connect
    // ignores it, and a curve-info fetch comes back empty (as it does when
    // this raises).
    virtual std::optional<TAutomationValue> BeforeCall(const TDrawingCall& Call) = 0;
    // After the server served the call BeforeCall was told of: answered, or
    // failed by the server itself (told before the error is raised).
    virtual void AfterCall(TDrawingCallEnd End) = 0;

    // An object reference handed out, and released; InTemporaryDocument
    // when it belongs to a document made by CreateDocumentFrom.
    virtual void ObjectMade(bool InTemporaryDocument) = 0;
    virtual void ObjectReleased(bool InTemporaryDocument) noexcept = 0;
};

} // namespace kandilor
