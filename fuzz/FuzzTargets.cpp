/*
 * Keeps the one table that ties each target's name to its check and answers lookups in it. Both
 * functions point into that static array, so what they return stays valid for the whole run and
 * nobody frees it.
 */
#include <algorithm>
#include <iterator>

#include "fuzz/FuzzChecks.h"

namespace kandilor::fuzz {

namespace {

constexpr TFuzzTarget kTargets[] = {
    {"number_text", &CheckNumberText}, {"curve_info", &CheckCurveInfo},
    {"svg_loader", &CheckSvgLoader},   {"drawing_model", &CheckDrawingModel},
    {"letter_fill", &CheckLetterFill}, {"whole_road", &CheckWholeRoad},
};

} // namespace

std::span<const TFuzzTarget> FuzzTargets() {
    return kTargets;
}

const TFuzzTarget* FindFuzzTarget(std::string_view Name) {
    const auto found = std::find_if(std::begin(kTargets), std::end(kTargets),
                                    [&](const TFuzzTarget& Target) { return Target.Name == Name; });
    // std::find_if gives a pointer into kTargets, so a match can be returned as it is; the end
    // pointer must become nullptr, which callers test for.
    return found == std::end(kTargets) ? nullptr : found;
}

} // namespace kandilor::fuzz
