#pragma once
// An SVG drawing as the in-memory drawing serves it: the document with its
// unit and name, every top-level shape selected, curves as CorelDRAW keeps
// them, and texts that convert on a temporary document of another unit.

#include "drawing/DrawingModel.h"
#include "svg/SvgModel.h"

namespace kandilor {

// One open, active document holding the drawing with all its top-level
// shapes selected. A text's temporary document uses points (inches when the
// drawing itself is in points) and places the copy elsewhere on its page,
// as CorelDRAW's would: the reader must scale and move the converted copy
// back onto the text to get the outlines where the text stands.
TDrawingModel DrawingModelFromSvg(const TSvgDocument& Document);

} // namespace kandilor
