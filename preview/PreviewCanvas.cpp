/*
 * Passes a plan's operations, in order, to the canvas overload matching each type.
 */
#include "preview/PreviewCanvas.h"

#include <variant>

namespace kandilor {

void DrawPreviewPlan(const TPreviewPlan& Plan, IPreviewCanvas& Canvas) {
    for (const TDrawOp& op : Plan)
        std::visit([&Canvas](const auto& Op) { Canvas.Draw(Op); }, op);
}

} // namespace kandilor
