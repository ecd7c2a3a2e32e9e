#pragma once
// A synthetic CorelDRAW for tests: the in-memory drawing server
// (drawing/DrawingServer.h) serving a TDrawingModel, watched so that every call
// is recorded, the object references handed out and not yet released are
// counted, chosen calls can be made to fail, and every refused write is
// kept. What it answers and the failures it raises by itself are the
// server's; see DrawingServer.h.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Automation.h"
#include "automation/AutomationErrors.h"
#include "drawing/DrawingModel.h"
#include "drawing/DrawingServer.h"

namespace kandilor {

using TStandinCallKind = TDrawingCallKind;
using TStandinObjectClass = TDrawingObjectClass;

enum class TStandinOutcome : std::uint8_t {
    Answered, // served normally (a CurveInfo with no array included)
    Injected, // a fault set up by the test took its place
    Refused,  // a write the stand-in does not allow
    Failed,   // any other failure the server raises by itself (DrawingServer.h)
};

struct TStandinCall {
    std::size_t Ordinal = 0; // 1 for the first call, Connect included
    // The object called, named by how it was reached: "Application",
    // "Application.ActiveDocument", "<shape name>.Curve.SubPaths(2)", ...
    // A named shape starts its own chain.
    std::string Object;
    TStandinObjectClass Class = TStandinObjectClass::None;
    bool InTemporaryDocument = false;
    std::string Member;
    TStandinCallKind Kind = TStandinCallKind::Get;
    std::vector<TAutomationArg> Args;
    TStandinOutcome Outcome = TStandinOutcome::Answered;

    // One line: "Application Get Documents",
    // "Application Call ConvertUnits(cy 1, i4& 3, i4 3)",
    // "Application.ActiveDocument.SelectionRange GetIndexed Item(1)",
    // "T.CreateDocumentFrom Put Dirty = bool false",
    // "A.Curve.SubPaths(1) CurveInfo GetCurveInfo", "Connect CorelDRAW.Application".
    std::string Text() const;
};

// What happens to a call a fault rule picks.
class TStandinFault {
public:
    enum class TKind : std::uint8_t { AutomationError, ConversionError, WrongValue };

    // The call raises EAutomationError(Code, Message).
    static TStandinFault Automation(std::string Message, THResult Code = kEFail);
    // The call raises EConversionError(Code, Message), as a binding would
    // when it cannot convert what the peer answered.
    static TStandinFault Conversion(std::string Message, THResult Code = kDispETypeMismatch);
    // The call answers Make() instead of its value. Calls without a result
    // (Put, CallNoResult) still take effect and discard it; Connect ignores
    // it; a curve-info fetch comes back empty.
    static TStandinFault Returning(std::function<TAutomationValue()> Make);

    TKind Kind() const { return FKind; }
    THResult Code() const { return FCode; }
    const std::string& Message() const { return FMessage; }
    TAutomationValue MakeValue() const { return FMake(); }

private:
    TKind FKind = TKind::AutomationError;
    THResult FCode = kEFail;
    std::string FMessage;
    std::function<TAutomationValue()> FMake;
};

// A document made by CreateDocumentFrom, as it stands now; Object is its
// name in the call record.
using TStandinTemporaryDocument = TDrawingTemporaryDocument;

class TStandinCorel : public IAutomationConnector {
public:
    explicit TStandinCorel(TDrawingModel Model);
    ~TStandinCorel() override;
    TStandinCorel(const TStandinCorel&) = delete;
    TStandinCorel& operator=(const TStandinCorel&) = delete;

    // The application object, for "CorelDRAW.Application" only. Counts as
    // call 1 (or the next ordinal) and can be failed like any other call.
    TAutomationObject Connect(std::string_view ProgId) override;

    // Rules are checked in the order they were added; the first that
    // matches a call decides its fault.
    void FailCall(std::size_t Ordinal, TStandinFault Fault);
    // Every call to Member, or only its Occurrence-th call (counted from 1).
    void FailMember(std::string Member, TStandinFault Fault, std::size_t Occurrence = 0);
    void FailWhen(std::function<bool(const TStandinCall&)> Matches, TStandinFault Fault);
    void ClearFaults();

    const std::vector<TStandinCall>& Calls() const;
    std::vector<std::string> CallTexts() const;
    // A read of a large drawing makes millions of calls; without the record
    // only the call under way is kept (Calls holds at most the last one),
    // and ordinals still count every call. Kept by default.
    void KeepCallRecord(bool Keep);
    // Forgets the record; ordinals start from 1 again. The temporary
    // documents are forgotten too unless an object still refers to one.
    void ClearCalls();

    // References handed out and not yet released; 0 once a client is done.
    std::int64_t LiveReferences() const;
    const std::vector<TStandinTemporaryDocument>& TemporaryDocuments() const;
    // Call texts of every write that was refused.
    const std::vector<std::string>& RefusedWrites() const;
    const TDrawingModel& Model() const;

    class TRecorder;

private:
    std::shared_ptr<TRecorder> FRecorder;
    TDrawingServer FServer;
};

} // namespace kandilor
