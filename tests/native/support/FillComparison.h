#pragma once
// The product's fill against the reference fill: each outcome is a layout or
// the error it raised, and the two must agree to the bit.

#include <optional>
#include <string>

#include "geometry/LedGeometry.h"

namespace kandilor::test {

struct TFillOutcome {
    std::optional<TLedLayout> Layout;
    std::string Error; // "EArgumentException: ..." or "ERangeError: ..."
};

TFillOutcome ProductFill(const TDrawing& Drawing, TLedMode Mode, double ModulePitch,
                         double RowPitch);
TFillOutcome ReferenceFill(const TDrawing& Drawing, TLedMode Mode, double ModulePitch,
                           double RowPitch);

// Empty when both agree to the bit (errors by type and message), otherwise
// the first difference.
std::string FillDifference(const TFillOutcome& Product, const TFillOutcome& Reference);

} // namespace kandilor::test
