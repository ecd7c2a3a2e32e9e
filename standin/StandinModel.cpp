/*
 * Gives each listed unit code its length in millimetres, so two factors convert between them: 2
 * feet are 2 * 304.8 / 25.4 = 24 inches.
 */
#include "standin/StandinModel.h"

namespace kandilor {

std::optional<double> StandinMillimetresPerUnit(std::int32_t Unit) {
    switch (Unit) {
    case kStandinUnitInch:
        return 25.4;
    case kStandinUnitFoot:
        return 304.8;
    case kStandinUnitMillimetre:
        return 1.0;
    case kStandinUnitCentimetre:
        return 10.0;
    case kStandinUnitMetre:
        return 1000.0;
    case kStandinUnitPoint:
        return 25.4 / 72.0;
    default:
        return std::nullopt;
    }
}

} // namespace kandilor
