#pragma once
// An in-memory drawing served through the automation seam with CorelDRAW's
// object model, so the reader walks a drawing file exactly as it walks
// CorelDRAW's selection. It answers exactly the members listed in
// DrawingModel.h and never lets the user's document be changed: the only
// writes it accepts are Dirty and Close on temporary documents and
// ConvertToCurves on their shapes.
//
// Failures it raises by itself, all EAutomationError:
//   a member the object does not have          kDispEUnknownName  "Unknown name."
//   a member called with the wrong call kind   kDispEMemberNotFound "Member not found."
//   wrong argument count / argument type       kDispEBadParamCount / kDispETypeMismatch
//   Item outside 1..Count                      kDispEBadIndex "Invalid index."
//   an unknown unit code in ConvertUnits       kEInvalidArg "The parameter is incorrect."
//   CreateDocumentFrom on a shape without a Conversion          kEFail
//   a write to the user's document or shapes   kEAccessDenied "Access is denied."
//   any call on a temporary document, or on what was reached through it,
//   after its Close                            kRpcEDisconnected
//   Connect for another ProgID than "CorelDRAW.Application"     kCoEClassString

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "automation/Automation.h"
#include "drawing/DrawingCallObserver.h"
#include "drawing/DrawingModel.h"

namespace kandilor {

// A document made by CreateDocumentFrom, as it stands now.
struct TDrawingTemporaryDocument {
    std::string Object; // the path of the object that stands for it
    bool Dirty = true;  // a fresh document from a shape counts as changed
    bool Closed = false;
    bool ClosedWhileDirty = false;
};

class TDrawingServer final : public IAutomationConnector {
public:
    // Observer, when given, sees every call and every object; the objects
    // handed out keep it (and the drawing) alive, so they may outlive the
    // server.
    explicit TDrawingServer(TDrawingModel Model,
                            std::shared_ptr<IDrawingCallObserver> Observer = nullptr);
    ~TDrawingServer() override;
    TDrawingServer(const TDrawingServer&) = delete;
    TDrawingServer& operator=(const TDrawingServer&) = delete;

    // The application object, for "CorelDRAW.Application" only.
    TAutomationObject Connect(std::string_view ProgId) override;

    const TDrawingModel& Model() const;
    const std::vector<TDrawingTemporaryDocument>& TemporaryDocuments() const;
    // A long-lived server makes a temporary document on every read of a
    // text; this forgets them all once no object handed out belongs to one
    // (and does nothing while any does).
    void ForgetTemporaryDocuments();

    struct TState;

private:
    std::shared_ptr<TState> FState;
};

} // namespace kandilor
