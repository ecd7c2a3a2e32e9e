#pragma once
// One reference to one object of a served drawing.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/DrawingServerState.h"

namespace kandilor {

// Which part of the model an object stands for; only the fields its Class
// needs are set.
struct TDrawingNodeRef {
    TDrawingObjectClass Class = TDrawingObjectClass::Application;
    const TDrawingDocument* Document = nullptr;
    const std::vector<TDrawingShape>* Shapes = nullptr;
    const TDrawingShape* Shape = nullptr;
    // A shape straight on a temporary page: its place there.
    std::optional<std::size_t> PageIndex;
    const TDrawingCurve* Curve = nullptr;
    const TDrawingSubPath* SubPath = nullptr;
    const TDrawingSegment* Segment = nullptr;
    TDrawingPoint Position;
    // The temporary document this object belongs to, if any.
    std::optional<std::size_t> Temporary;
};

// Path names the object by how it was reached ("Application.Documents").
TAutomationObject MakeDrawingObject(std::shared_ptr<TDrawingServer::TState> State,
                                    TDrawingNodeRef Node, std::string Path);

} // namespace kandilor
