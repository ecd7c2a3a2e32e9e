#pragma once
// What one TDrawingServer shares with every object it has handed out. The
// objects keep it alive, so a reference released after the server itself
// is gone is still harmless.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "drawing/DrawingServer.h"

namespace kandilor {

struct TDrawingServer::TState {
    TState(TDrawingModel AModel, std::shared_ptr<IDrawingCallObserver> AObserver)
        : Model(std::move(AModel)), Observer(std::move(AObserver)) {}

    // Never changed once served: the objects point into it.
    const TDrawingModel Model;
    const std::shared_ptr<IDrawingCallObserver> Observer;

    // Per temporary document: its public state, the conversion it serves and
    // which of its page's shapes have been converted to curves.
    std::vector<TDrawingTemporaryDocument> TemporaryDocuments;
    std::vector<const TDrawingConversion*> TemporaryConversions;
    std::vector<std::vector<bool>> TemporaryConverted;
    // Objects handed out that belong to a temporary document: while there
    // are any, the documents' records stay where the objects find them.
    std::int64_t LiveTemporaryObjects = 0;
};

} // namespace kandilor
