#pragma once
// One walk over the preview plan for every surface that draws it. A canvas
// draws each operation as it comes, with the pen, brush and font the
// operation names; it may keep what it last made (a GDI pen, say) only to
// skip making it again.

#include "preview/PreviewPlan.h"

namespace kandilor {

class IPreviewCanvas {
public:
    virtual ~IPreviewCanvas() = default;

    virtual void Draw(const TFillRectOp& Op) = 0;
    virtual void Draw(const TDrawTextOp& Op) = 0;
    virtual void Draw(const TPolylineOp& Op) = 0;
    virtual void Draw(const TEllipseOp& Op) = 0;

protected:
    IPreviewCanvas() = default;
    IPreviewCanvas(const IPreviewCanvas&) = default;
    IPreviewCanvas& operator=(const IPreviewCanvas&) = default;
};

// Hands every operation of Plan to Canvas, in the plan's order: later ones
// are drawn over earlier ones.
void DrawPreviewPlan(const TPreviewPlan& Plan, IPreviewCanvas& Canvas);

} // namespace kandilor
