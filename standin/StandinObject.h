#pragma once
// One reference to one object of the stand-in's model.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin/StandinState.h"

namespace kandilor {

// Which part of the model an object stands for; only the fields its Class
// needs are set.
struct TStandinNodeRef {
    TStandinObjectClass Class = TStandinObjectClass::Application;
    const TStandinDocument* Document = nullptr;
    const std::vector<TStandinShape>* Shapes = nullptr;
    const TStandinShape* Shape = nullptr;
    // A shape straight on a temporary page: its place there.
    std::optional<std::size_t> PageIndex;
    const TStandinCurve* Curve = nullptr;
    const TStandinSubPath* SubPath = nullptr;
    const TStandinSegment* Segment = nullptr;
    TStandinPoint Position;
    // The temporary document this object belongs to, if any.
    std::optional<std::size_t> Temporary;
};

TAutomationObject MakeStandinObject(std::shared_ptr<TStandinCorel::TState> State,
                                    TStandinNodeRef Node, std::string Label);

} // namespace kandilor
