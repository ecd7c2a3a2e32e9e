#pragma once
// The checks behind the fuzz targets. Each takes one input as the fuzzer
// hands it, runs it through the product and answers an empty text when every
// invariant held, otherwise what broke. The libFuzzer targets abort on a
// non-empty answer; the native replay test runs every stored finding and the
// starting corpus through the same functions.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kandilor::fuzz {

using TFuzzCheck = std::string (*)(std::span<const std::uint8_t> Input);

// TryReadNumber against an independent reading of the same grammar, and
// FormatFixed / FormatGeneral read back within half a unit of the last digit.
std::string CheckNumberText(std::span<const std::uint8_t> Input);

// Curve-info element arrays through CurveInfoToPoints: abandoned arrays give
// nothing, kept ones give the mapped start, line ends and flattened cubics of
// at most 2^16 points each.
std::string CheckCurveInfo(std::span<const std::uint8_t> Input);

// Any bytes through ParseSvgDocument: an ESvgError or a document within the
// loader's limits, which the stand-in model file carries unchanged.
std::string CheckSvgLoader(std::span<const std::uint8_t> Input);

// Any bytes through ReadDrawingModel: an EDrawingModelError or a model that
// writes and reads back equal, and that the selection reader reads through
// the stand-in to a selection or one of its errors, releasing everything.
std::string CheckDrawingModel(std::span<const std::uint8_t> Input);

// Drawings built from the input through BuildLayout and the reference fill:
// the same layout to the bit or the same error, and the run invariants.
std::string CheckLetterFill(std::span<const std::uint8_t> Input);

// Any bytes as an SVG drawing through the loader, the stand-in, the reader
// and the recalculation in every mode: only the program's own messages, the
// read's point budget kept, every part left out counted as skipped.
std::string CheckWholeRoad(std::span<const std::uint8_t> Input);

struct TFuzzTarget {
    std::string_view Name; // also the folder of its corpus and of its findings
    TFuzzCheck Check;
};

std::span<const TFuzzTarget> FuzzTargets();
// Nothing when no target has that name.
const TFuzzTarget* FindFuzzTarget(std::string_view Name);

} // namespace kandilor::fuzz
