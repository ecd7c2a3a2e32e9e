#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

#include "base/TextTrim.h"
#include "estimate/NumberRead.h"

namespace kandilor {

namespace {

bool IsDigit(char Ch) {
    return Ch >= '0' && Ch <= '9';
}

// The parts of a number that passed the grammar.
struct TNumberParts {
    bool Negative = false;
    std::string IntDigits;
    std::string FracDigits;
    bool ExponentNegative = false;
    std::string ExponentDigits;
};

bool SplitNumber(std::string_view Text, TNumberParts& Parts) {
    std::size_t pos = 0;
    if (pos < Text.size() && (Text[pos] == '+' || Text[pos] == '-')) {
        Parts.Negative = Text[pos] == '-';
        ++pos;
    }
    while (pos < Text.size() && IsDigit(Text[pos]))
        Parts.IntDigits += Text[pos++];
    if (pos < Text.size() && Text[pos] == '.') {
        ++pos;
        while (pos < Text.size() && IsDigit(Text[pos]))
            Parts.FracDigits += Text[pos++];
    }
    if (Parts.IntDigits.empty() && Parts.FracDigits.empty())
        return false;
    if (pos < Text.size() && (Text[pos] == 'e' || Text[pos] == 'E')) {
        ++pos;
        if (pos < Text.size() && (Text[pos] == '+' || Text[pos] == '-')) {
            Parts.ExponentNegative = Text[pos] == '-';
            ++pos;
        }
        while (pos < Text.size() && IsDigit(Text[pos]))
            Parts.ExponentDigits += Text[pos++];
        if (Parts.ExponentDigits.empty())
            return false;
    }
    return pos == Text.size();
}

// The significant digits without leading or trailing zeros, and the decimal
// order: the number's magnitude is 0.<Digits> x 10^Order. Exponents too long
// for any double saturate, which keeps the order's sign right.
struct TDecimal {
    std::string Digits;
    long long Order = 0;
};

TDecimal Normalise(const TNumberParts& Parts) {
    constexpr long long kSaturated = 1'000'000'000;
    long long exponent = 0;
    for (char ch : Parts.ExponentDigits)
        exponent = std::min(kSaturated, exponent * 10 + (ch - '0'));
    if (Parts.ExponentNegative)
        exponent = -exponent;

    TDecimal result;
    std::string all = Parts.IntDigits + Parts.FracDigits;
    const std::size_t leading = std::min(all.find_first_not_of('0'), all.size());
    const std::size_t last = all.find_last_not_of('0');
    if (leading == all.size())
        return result;
    result.Digits = all.substr(leading, last + 1 - leading);
    result.Order =
        static_cast<long long>(Parts.IntDigits.size()) - static_cast<long long>(leading) + exponent;
    return result;
}

// The exact decimal expansion of the largest double, 309 digits.
TDecimal LargestDouble() {
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::numeric_limits<double>::max(),
                      std::chars_format::fixed, 0);
    TNumberParts parts;
    parts.IntDigits.assign(buffer, written.ptr);
    return Normalise(parts);
}

// A text that rounds to the largest double may still stand for a larger
// number; such numbers are beyond the range and must fail.
bool AboveLargestDouble(const TDecimal& Number) {
    static const TDecimal largest = LargestDouble();
    if (Number.Order != largest.Order)
        return Number.Order > largest.Order;
    return Number.Digits > largest.Digits;
}

} // namespace

bool TryReadNumber(std::string_view Text, double& Value) {
    std::string text(Trim(Text, kControlCharactersAndSpace));
    std::replace(text.begin(), text.end(), ',', '.');

    // The words NAN and INF would be read as non-finite numbers and refused
    // anyway, so the grammar below need not accept them first.
    TNumberParts parts;
    if (!SplitNumber(text, parts))
        return false;

    std::string canonical = parts.IntDigits.empty() ? "0" : parts.IntDigits;
    if (!parts.FracDigits.empty())
        canonical += "." + parts.FracDigits;
    if (!parts.ExponentDigits.empty())
        canonical += (parts.ExponentNegative ? "e-" : "e") + parts.ExponentDigits;

    double magnitude = 0;
    const auto parsed =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), magnitude);
    if (parsed.ptr != canonical.data() + canonical.size())
        return false;
    const TDecimal decimal = Normalise(parts);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Out of range both ways: too large fails, too small is zero.
        if (decimal.Order > 0)
            return false;
        magnitude = 0;
    } else if (parsed.ec != std::errc{}) {
        return false;
    }
    if (!std::isfinite(magnitude))
        return false;
    if (magnitude == std::numeric_limits<double>::max() && AboveLargestDouble(decimal))
        return false;
    Value = parts.Negative ? -magnitude : magnitude;
    return true;
}

} // namespace kandilor
