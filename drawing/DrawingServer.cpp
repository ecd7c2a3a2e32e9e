/*
 * Serves the application object of an in-memory drawing and manages the records of its temporary
 * documents. The constructor puts model and observer into one shared state, and Connect passes
 * that state on to the object it returns. Calls that make temporary documents later write into the
 * same state, which is where TemporaryDocuments reads them.
 */
#include "drawing/DrawingServer.h"

#include <optional>
#include <utility>

#include "automation/AutomationErrors.h"
#include "drawing/DrawingObject.h"
#include "drawing/DrawingServerState.h"

namespace kandilor {

TDrawingServer::TDrawingServer(TDrawingModel Model, std::shared_ptr<IDrawingCallObserver> Observer)
    : FState(std::make_shared<TState>(std::move(Model), std::move(Observer))) {}

TDrawingServer::~TDrawingServer() = default;

TAutomationObject TDrawingServer::Connect(std::string_view ProgId) {
    if (FState->Observer) {
        // A value put in place of the application means nothing here.
        const std::vector<TAutomationArg> none;
        // Each BeforeCall is answered by one AfterCall, Failed or Answered, on both ways out
        // below; an observer can rely on the pair to match calls with their ends.
        FState->Observer->BeforeCall(TDrawingCall{"", TDrawingObjectClass::None, false, ProgId,
                                                  TDrawingCallKind::Connect, none});
    }
    // The comparison is exact, so other letter case or an added version suffix is refused too.
    if (ProgId != "CorelDRAW.Application") {
        if (FState->Observer)
            FState->Observer->AfterCall(TDrawingCallEnd::Failed);
        throw EAutomationError(kCoEClassString, "Invalid class string");
    }
    TDrawingNodeRef application;
    application.Class = TDrawingObjectClass::Application;
    TAutomationObject object = MakeDrawingObject(FState, application, "Application");
    if (FState->Observer)
        FState->Observer->AfterCall(TDrawingCallEnd::Answered);
    return object;
}

const TDrawingModel& TDrawingServer::Model() const {
    return FState->Model;
}

const std::vector<TDrawingTemporaryDocument>& TDrawingServer::TemporaryDocuments() const {
    return FState->TemporaryDocuments;
}

void TDrawingServer::ForgetTemporaryDocuments() {
    if (FState->LiveTemporaryObjects != 0)
        return;
    // The three vectors run in parallel, one entry per temporary document. They must be emptied
    // together, or the next document's index would point at different documents in each.
    FState->TemporaryDocuments.clear();
    FState->TemporaryConversions.clear();
    FState->TemporaryConverted.clear();
}

} // namespace kandilor
