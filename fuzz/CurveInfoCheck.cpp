// Curve-info arrays as GetCurveInfo might hand them over, decoded by
// CurveInfoToPoints. The array is kept only when its element types read as a
// start followed by line ends and 3, 3, 2 cubic triples; anything else is
// abandoned whole so that the segment walk takes over.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "corel/CorelCurves.h"
#include "corel/CubicFlattening.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzInput.h"

namespace kandilor::fuzz {

namespace {

// Enough for twenty cubics of 2^16 points: every limit is reached while one
// input stays well below the fuzzer's memory bound.
constexpr std::size_t kMaxElements = 64;
constexpr std::size_t kMaxPointsPerCubic = std::size_t{1} << 16;

double Special(TFuzzInput& Input) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    switch (Input.Choice(10)) {
    case 0:
    case 1:
        return static_cast<double>(static_cast<int>(Input.Byte()) - 128);
    case 2:
        return static_cast<double>(Input.Int32()) / 65536.0;
    case 3:
        return Input.RawDouble();
    case 4:
        return std::numeric_limits<double>::quiet_NaN();
    case 5:
        return Input.Byte() % 2 ? inf : -inf;
    case 6:
        return (Input.Byte() % 2 ? 1 : -1) * std::numeric_limits<double>::max();
    case 7:
        return static_cast<double>(static_cast<int>(Input.Byte()) - 128) * 1e12;
    case 8:
        return std::numeric_limits<double>::denorm_min();
    default:
        return 0;
    }
}

std::int32_t ElementType(TFuzzInput& Input) {
    static constexpr std::int32_t kTypes[] = {0, 1, 2, 3, 1, 3, 3, 2};
    const std::size_t pick = Input.Choice(9);
    return pick < std::size(kTypes) ? kTypes[pick] : Input.Int32();
}

// Either records built field by field, or the raw bytes laid over the
// 32-byte wire format as the binding would copy them.
std::vector<TCorelCurveElement> Elements(TFuzzInput& Input, bool Raw) {
    std::vector<TCorelCurveElement> elements;
    const std::size_t count = Input.Choice(kMaxElements + 1);
    for (std::size_t i = 0; i < count && !Input.Exhausted(); ++i) {
        TCorelCurveElement element{};
        if (Raw) {
            std::uint8_t bytes[sizeof(TCorelCurveElement)];
            for (std::uint8_t& b : bytes)
                b = Input.Byte();
            std::memcpy(&element, bytes, sizeof element);
        } else {
            element.ElementType = ElementType(Input);
            element.X = Special(Input);
            element.Y = Special(Input);
            element.NodeType = static_cast<std::int32_t>(Input.Byte()) - 100;
            element.Flags = Input.Byte();
            for (std::uint8_t& b : element.Padding)
                b = Input.Byte();
        }
        elements.push_back(element);
    }
    return elements;
}

bool SameBits(const TPointMm& A, const TPointMm& B) {
    return std::bit_cast<std::uint64_t>(A.X) == std::bit_cast<std::uint64_t>(B.X) &&
           std::bit_cast<std::uint64_t>(A.Y) == std::bit_cast<std::uint64_t>(B.Y);
}

std::string Describe(const std::vector<TCorelCurveElement>& Elements, double Scale, double OffsetX,
                     double OffsetY) {
    std::ostringstream out;
    out.precision(17);
    out << "scale " << Scale << ", offsets " << OffsetX << ", " << OffsetY << "; elements";
    for (const TCorelCurveElement& e : Elements)
        out << " [" << e.ElementType << ' ' << e.X << ' ' << e.Y << ']';
    return out.str();
}

} // namespace

std::string CheckCurveInfo(std::span<const std::uint8_t> Input) {
    TFuzzInput input(Input);
    const bool raw = input.Choice(4) == 0;
    static constexpr double kScales[] = {1, 25.4, 0.001, 2, -1, 0, 1e300};
    const std::size_t scalePick = input.Choice(std::size(kScales) + 1);
    const double scale = scalePick < std::size(kScales) ? kScales[scalePick] : Special(input);
    const double offsetX = input.Choice(3) == 0 ? Special(input) : 0;
    const double offsetY = input.Choice(3) == 0 ? Special(input) : 0;
    const std::vector<TCorelCurveElement> elements = Elements(input, raw);

    const std::vector<TPointMm> points = CurveInfoToPoints(elements, scale, offsetX, offsetY);
    const auto fail = [&](const std::string& What) {
        return What + " (" + std::to_string(points.size()) + " points; " +
               Describe(elements, scale, offsetX, offsetY) + ")";
    };

    // The kept arrays as a language over the element types: a start, then at
    // least one piece, each a line end or a control, control, cubic end.
    std::string types;
    for (const TCorelCurveElement& e : elements)
        types +=
            e.ElementType >= 0 && e.ElementType <= 3 ? static_cast<char>('0' + e.ElementType) : 'x';
    static const std::regex kKept("0(1|332)+");
    if (!std::regex_match(types, kKept)) {
        return points.empty() ? std::string{} : fail("an abandoned array gave points");
    }

    // Walk the pieces: the mapped start, each line end as it stands, each
    // cubic as FlattenCubic alone makes it (never P0, P3 last, 2^16 at most).
    const auto map = [&](const TCorelCurveElement& E) {
        return TPointMm{E.X * scale + offsetX, E.Y * scale + offsetY};
    };
    std::size_t at = 0;
    if (points.empty() || !SameBits(points[0], map(elements[0])))
        return fail("the first point is not the mapped start");
    at = 1;
    TPointMm current = map(elements[0]);
    std::size_t lines = 0;
    std::size_t cubics = 0;
    std::vector<TPointMm> cubic;
    for (std::size_t i = 1; i < elements.size();) {
        if (elements[i].ElementType == kCurveElementLineEnd) {
            current = map(elements[i]);
            if (at >= points.size() || !SameBits(points[at], current))
                return fail("line end " + std::to_string(i) + " is not the next point");
            ++at;
            ++lines;
            i += 1;
            continue;
        }
        cubic.clear();
        const TPointMm end = map(elements[i + 2]);
        FlattenCubic(current, map(elements[i]), map(elements[i + 1]), end, 0, cubic);
        if (cubic.empty() || cubic.size() > kMaxPointsPerCubic)
            return fail("a cubic flattened to " + std::to_string(cubic.size()) + " points");
        if (!SameBits(cubic.back(), end))
            return fail("a flattened cubic does not end on its end point");
        if (points.size() - at < cubic.size() ||
            !std::equal(cubic.begin(), cubic.end(),
                        points.begin() + static_cast<std::ptrdiff_t>(at), SameBits))
            return fail("cubic at element " + std::to_string(i) + " differs from its flattening");
        at += cubic.size();
        current = end;
        ++cubics;
        i += 3;
    }
    if (at != points.size())
        return fail("points beyond the last piece");
    if (points.size() > 1 + lines + kMaxPointsPerCubic * cubics)
        return fail("more points than 1 + lines + 2^16 per cubic");

    // NodeType, Flags and the padding are carried, never read.
    std::vector<TCorelCurveElement> plain = elements;
    for (TCorelCurveElement& e : plain) {
        e.NodeType = 0;
        e.Flags = 0;
        std::fill(std::begin(e.Padding), std::end(e.Padding), std::uint8_t{0});
    }
    const std::vector<TPointMm> again = CurveInfoToPoints(plain, scale, offsetX, offsetY);
    if (!std::equal(points.begin(), points.end(), again.begin(), again.end(), SameBits))
        return fail("NodeType, Flags or padding changed the points");
    return {};
}

} // namespace kandilor::fuzz
