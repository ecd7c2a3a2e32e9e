#pragma once
// What one reading of the CorelDRAW selection delivers.

#include <cstdint>
#include <string>

#include "geometry/LedGeometry.h"

namespace kandilor {

struct TCorelSelection {
    // One entry per leaf shape that yielded at least one contour, in walk
    // order (selection order, group members depth first). Empty means
    // nothing has been read.
    TDrawing Drawing;
    // The active document's Name, UTF-8.
    std::string DocumentName;
    // Leaf shapes (never groups) that yielded no contour, failed reads included.
    std::int32_t SkippedShapes = 0;
    friend bool operator==(const TCorelSelection&, const TCorelSelection&) = default;
};

} // namespace kandilor
