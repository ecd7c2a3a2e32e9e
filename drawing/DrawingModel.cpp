/*
 * Maps a drawing unit code to its length in millimetres through one switch; a code outside the
 * listed ones yields nothing, which callers must handle.
 */
#include "drawing/DrawingModel.h"

namespace kandilor {

std::optional<double> DrawingMillimetresPerUnit(std::int32_t Unit) {
    switch (Unit) {
    case kDrawingUnitInch:
        return 25.4;
    case kDrawingUnitFoot:
        return 304.8;
    case kDrawingUnitMillimetre:
        return 1.0;
    case kDrawingUnitCentimetre:
        return 10.0;
    case kDrawingUnitMetre:
        return 1000.0;
    case kDrawingUnitPoint:
        return 25.4 / 72.0;
    default:
        return std::nullopt;
    }
}

} // namespace kandilor
