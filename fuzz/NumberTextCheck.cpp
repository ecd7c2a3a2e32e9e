// Number texts: what the user types is read by TryReadNumber, and this file
// reads the same grammar again its own way to compare; what the window shows
// is read back and must lie within half a unit of its last shown digit.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "estimate/NumberFormat.h"
#include "estimate/NumberRead.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzInput.h"

namespace kandilor::fuzz {

namespace {

// The largest double written out in full: any longer or larger magnitude is
// beyond the range and must fail, even where it would round to this double.
constexpr std::string_view kLargestDoubleDigits =
    "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558"
    "632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245"
    "490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168"
    "738177180919299881250404026184124858368";

bool Digit(char C) {
    return C >= '0' && C <= '9';
}

// Whole-text match of: sign? (digits (. digits?)? | . digits) ([eE] sign? digits)?
// written as a state machine, apart from the product's scanner.
bool MatchesGrammar(std::string_view Text) {
    enum TState { Begin, Signed, Whole, Point, Fraction, Exp, ExpSigned, ExpDigits };
    TState state = Begin;
    for (char c : Text) {
        switch (state) {
        case Begin:
            if (c == '+' || c == '-')
                state = Signed;
            else if (Digit(c))
                state = Whole;
            else if (c == '.')
                state = Point;
            else
                return false;
            break;
        case Signed:
            if (Digit(c))
                state = Whole;
            else if (c == '.')
                state = Point;
            else
                return false;
            break;
        case Whole:
            if (Digit(c))
                state = Whole;
            else if (c == '.')
                state = Fraction; // "5." has its digit already
            else if (c == 'e' || c == 'E')
                state = Exp;
            else
                return false;
            break;
        case Point: // a point with no digit before it yet
            if (Digit(c))
                state = Fraction;
            else
                return false;
            break;
        case Fraction:
            if (Digit(c))
                state = Fraction;
            else if (c == 'e' || c == 'E')
                state = Exp;
            else
                return false;
            break;
        case Exp:
            if (c == '+' || c == '-')
                state = ExpSigned;
            else if (Digit(c))
                state = ExpDigits;
            else
                return false;
            break;
        case ExpSigned:
        case ExpDigits:
            if (Digit(c))
                state = ExpDigits;
            else
                return false;
            break;
        }
    }
    return state == Whole || state == Fraction || state == ExpDigits;
}

// The significant digits of an accepted text and where its decimal point
// falls: the magnitude is 0.<Digits> x 10^Order. Exponents saturate far
// beyond any double.
struct TMagnitude {
    std::string Digits;
    long long Order = 0;
};

TMagnitude MagnitudeOf(std::string_view Accepted) {
    TMagnitude result;
    long long pointAt = -1;
    long long digitsSeen = 0;
    long long firstSignificant = -1;
    std::size_t at = 0;
    if (at < Accepted.size() && (Accepted[at] == '+' || Accepted[at] == '-'))
        ++at;
    for (; at < Accepted.size() && Accepted[at] != 'e' && Accepted[at] != 'E'; ++at) {
        const char c = Accepted[at];
        if (c == '.') {
            pointAt = digitsSeen;
            continue;
        }
        if (firstSignificant < 0 && c != '0')
            firstSignificant = digitsSeen;
        if (firstSignificant >= 0)
            result.Digits += c;
        ++digitsSeen;
    }
    if (pointAt < 0)
        pointAt = digitsSeen;
    long long exponent = 0;
    bool negative = false;
    if (at < Accepted.size()) {
        ++at;
        if (Accepted[at] == '+' || Accepted[at] == '-')
            negative = Accepted[at++] == '-';
        for (; at < Accepted.size(); ++at)
            exponent = std::min(exponent * 10 + (Accepted[at] - '0'), 4'000'000'000'000LL);
    }
    result.Digits.erase(result.Digits.find_last_not_of('0') + 1);
    if (result.Digits.empty())
        return TMagnitude{};
    result.Order = pointAt - firstSignificant + (negative ? -exponent : exponent);
    return result;
}

bool BeyondLargestDouble(const TMagnitude& Magnitude) {
    const long long largestOrder = static_cast<long long>(kLargestDoubleDigits.size());
    if (Magnitude.Order != largestOrder)
        return Magnitude.Order > largestOrder;
    std::string largest(kLargestDoubleDigits);
    largest.erase(largest.find_last_not_of('0') + 1);
    return Magnitude.Digits > largest;
}

// The reading the window must make of Text, or nothing when it must fail.
std::optional<double> IndependentReading(std::string_view Text) {
    const auto trimmed = [](char C) { return static_cast<unsigned char>(C) <= 0x20; };
    while (!Text.empty() && trimmed(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && trimmed(Text.back()))
        Text.remove_suffix(1);
    std::string text(Text);
    for (char& c : text)
        if (c == ',')
            c = '.';
    if (!MatchesGrammar(text))
        return std::nullopt;

    // from_chars takes no "+" and wants a digit next to the point.
    std::string accepted = text;
    if (!accepted.empty() && accepted[0] == '+')
        accepted.erase(0, 1);
    const std::size_t point = accepted.find('.');
    if (point != std::string::npos) {
        if (point + 1 >= accepted.size() || !Digit(accepted[point + 1]))
            accepted.insert(point + 1, "0");
        if (point == 0 || !Digit(accepted[point - 1]))
            accepted.insert(point, "0");
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(accepted.data(), accepted.data() + accepted.size(), value);
    if (end != accepted.data() + accepted.size())
        return std::nullopt;
    const TMagnitude magnitude = MagnitudeOf(accepted);
    const bool negative = accepted[0] == '-';
    if (error == std::errc::result_out_of_range) {
        if (magnitude.Order > 0)
            return std::nullopt; // overflow
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc{} || !std::isfinite(value))
        return std::nullopt;
    if (std::fabs(value) == std::numeric_limits<double>::max() && BeyondLargestDouble(magnitude))
        return std::nullopt;
    return value;
}

std::string Quoted(std::string_view Text) {
    std::ostringstream out;
    out << '"';
    for (char c : Text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
            constexpr char hex[] = "0123456789ABCDEF";
            out << "\\x" << hex[byte >> 4] << hex[byte & 15];
        } else {
            out << c;
        }
    }
    out << (Text.size() > 200 ? "\"..." : "\"");
    return out.str();
}

std::string Shown(double Value) {
    std::ostringstream out;
    out.precision(17);
    out << Value << " (0x" << std::hex << std::bit_cast<std::uint64_t>(Value) << ')';
    return out.str();
}

std::string CheckReading(std::string_view Text) {
    constexpr double kUntouched = -12345.678;
    double value = kUntouched;
    const bool read = TryReadNumber(Text, value);
    const std::optional<double> expected = IndependentReading(Text);
    if (read != expected.has_value())
        return "TryReadNumber(" + Quoted(Text) + ") answered " + (read ? "true" : "false") +
               ", the grammar says " + (expected ? "a number" : "no number");
    if (!read) {
        if (std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(kUntouched))
            return "TryReadNumber(" + Quoted(Text) + ") failed but changed Value to " +
                   Shown(value);
        return {};
    }
    if (std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(*expected))
        return "TryReadNumber(" + Quoted(Text) + ") read " + Shown(value) + ", expected " +
               Shown(*expected);
    return {};
}

// The decimal exponent E of |Value| written 0.d x 10^E, d not zero.
int DecimalExponent(long double Magnitude) {
    int e = static_cast<int>(std::floor(std::log10(Magnitude))) + 1;
    if (std::pow(10.0L, e) <= Magnitude)
        ++e;
    if (std::pow(10.0L, e - 1) > Magnitude)
        --e;
    return e;
}

// The shown text with the separator turned into a point, read exactly
// enough (64-bit mantissa, wider range) to measure how far it lies.
std::optional<long double> ReadShown(std::string Text, std::string_view Separator) {
    const std::size_t at = Text.find(Separator);
    if (at != std::string::npos) {
        // GCC 12 at -O3 inlines std::string's replace here and raises a false
        // -Wrestrict alarm about the copy inside it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        Text.replace(at, Separator.size(), ".");
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    }
    long double value = 0;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    if (error != std::errc{} || end != Text.data() + Text.size())
        return std::nullopt;
    return value;
}

// Allowed distance: half a unit of the shown rounding, plus the first
// rounding to 18 significant digits, plus a hair for the arithmetic here.
bool Within(long double Shown, double Value, long double HalfUnit) {
    const long double v = Value;
    const long double magnitude = std::fabs(v);
    long double allowed = HalfUnit;
    if (magnitude > 0)
        allowed += 0.5L * std::pow(10.0L, DecimalExponent(magnitude) - 18);
    allowed = allowed * (1 + 1e-15L) + std::max(magnitude, std::fabs(Shown)) * 1e-18L;
    return std::fabs(Shown - v) <= allowed;
}

std::string CheckFixed(double Value, int Decimals, std::string_view Separator) {
    const std::string text = FormatFixed(Value, Decimals, Separator);
    const std::string what = "FormatFixed(" + Shown(Value) + ", " + std::to_string(Decimals) +
                             ", " + Quoted(Separator) + ") gave " + Quoted(text);
    if (!std::isfinite(Value)) {
        const char* expected = std::isnan(Value) ? "NAN" : (Value < 0 ? "-INF" : "INF");
        return text == expected ? std::string{} : what + ", expected " + expected;
    }
    // Form: an optional minus, integer digits without a leading zero, and
    // exactly Decimals digits after the separator.
    std::string_view rest = text;
    const bool minus = rest.starts_with('-');
    if (minus)
        rest.remove_prefix(1);
    const auto integerDigits =
        static_cast<std::size_t>(std::find_if_not(rest.begin(), rest.end(), Digit) - rest.begin());
    if (integerDigits == 0 || (integerDigits > 1 && rest[0] == '0'))
        return what + ": malformed integer part";
    rest.remove_prefix(integerDigits);
    if (Decimals > 0) {
        if (!rest.starts_with(Separator))
            return what + ": separator missing";
        rest.remove_prefix(Separator.size());
        if (rest.size() != static_cast<std::size_t>(Decimals) ||
            !std::all_of(rest.begin(), rest.end(), Digit))
            return what + ": wrong decimals";
    } else if (!rest.empty()) {
        return what + ": text after the integer";
    }
    const std::optional<long double> shown = ReadShown(minus ? text.substr(1) : text, Separator);
    if (!shown)
        return what + ": cannot be read back";
    if (minus && *shown == 0)
        return what + ": minus sign on zero";
    const long double signedShown = minus ? -*shown : *shown;
    if (!Within(signedShown, Value, 0.5L * std::pow(10.0L, -Decimals)))
        return what + ": more than half a unit of the last decimal away";
    return {};
}

std::string CheckGeneral(double Value, std::string_view Separator) {
    const std::string text = FormatGeneral(Value, Separator);
    const std::string what =
        "FormatGeneral(" + Shown(Value) + ", " + Quoted(Separator) + ") gave " + Quoted(text);
    if (!std::isfinite(Value)) {
        const char* expected = std::isnan(Value) ? "NAN" : (Value < 0 ? "-INF" : "INF");
        return text == expected ? std::string{} : what + ", expected " + expected;
    }
    if (Value == 0)
        return text == "0" ? std::string{} : what + ", expected \"0\"";

    std::string_view rest = text;
    const bool minus = rest.starts_with('-');
    if (minus != std::signbit(Value))
        return what + ": wrong sign";
    if (minus)
        rest.remove_prefix(1);
    const std::size_t e = rest.find('E');
    std::string_view mantissa = rest.substr(0, e);
    std::string exponentText;
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view exp = rest.substr(e + 1);
        const bool expMinus = exp.starts_with('-');
        if (expMinus)
            exp.remove_prefix(1);
        if (exp.size() < 3 || exp.size() > 6 || !std::all_of(exp.begin(), exp.end(), Digit))
            return what + ": malformed exponent";
        exponent = std::stoi(std::string(exp)) * (expMinus ? -1 : 1);
    }
    // Mantissa: digits, then the separator and more digits if any, never a
    // trailing zero after the separator.
    std::string digits;
    long long lastPlace = 0; // the power of ten of the last shown digit
    const std::size_t sep = mantissa.find(Separator);
    const std::string_view whole = mantissa.substr(0, sep);
    const std::string_view fraction = sep == std::string_view::npos
                                          ? std::string_view{}
                                          : mantissa.substr(sep + Separator.size());
    if (whole.empty() || !std::all_of(whole.begin(), whole.end(), Digit) ||
        !std::all_of(fraction.begin(), fraction.end(), Digit) ||
        (sep != std::string_view::npos && (fraction.empty() || fraction.back() == '0')))
        return what + ": malformed digits";
    if (e != std::string_view::npos && (whole.size() != 1 || whole[0] == '0'))
        return what + ": scientific form must start with one non-zero digit";
    digits = std::string(whole) + std::string(fraction);
    lastPlace = exponent - static_cast<long long>(fraction.size());
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty() || digits.size() > 15)
        return what + ": " + std::to_string(digits.size()) + " significant digits";

    const std::optional<long double> shown = ReadShown(
        std::string(mantissa) + (e == std::string_view::npos ? "" : "e" + std::to_string(exponent)),
        Separator);
    if (!shown || *shown == 0)
        return what + ": cannot be read back";
    const bool plain = *shown >= 0.0001L && *shown < 1e15L;
    if (plain != (e == std::string_view::npos))
        return what + ": plain and scientific forms mixed up";
    const long double magnitude = std::fabs(static_cast<long double>(Value));
    const long double halfUnit =
        std::min(0.5L * std::pow(10.0L, static_cast<long double>(lastPlace)),
                 0.5L * std::pow(10.0L, DecimalExponent(magnitude) - 15));
    if (!Within(minus ? -*shown : *shown, Value, std::max(halfUnit, 0.0L)))
        return what + ": more than half a unit of the 15th digit away";
    return {};
}

// What the window shows under a point or comma separator must read back,
// through TryReadNumber, as the value it shows.
std::string CheckTypedBack(double Value, int Decimals, std::string_view Separator) {
    for (const std::string& text :
         {FormatFixed(Value, Decimals, Separator), FormatGeneral(Value, Separator)}) {
        double typed = 0;
        const bool read = TryReadNumber(text, typed);
        std::string dotted = text;
        std::replace(dotted.begin(), dotted.end(), ',', '.');
        const std::optional<double> expected = IndependentReading(dotted);
        if (read != expected.has_value() || (read && std::bit_cast<std::uint64_t>(typed) !=
                                                         std::bit_cast<std::uint64_t>(*expected)))
            return "shown " + Quoted(text) + " for " + Shown(Value) + " does not read back alike";
    }
    return {};
}

} // namespace

std::string CheckNumberText(std::span<const std::uint8_t> Input) {
    // The whole input is a text typed into an edit box.
    if (std::string failure = CheckReading(AsText(Input)); !failure.empty())
        return failure;

    // The same bytes as a value to show: a double read from the front (or
    // parsed from the text, so the corpus' numbers are shown as well), a
    // count of decimals and a separator.
    TFuzzInput input(Input);
    const std::uint8_t how = input.Byte();
    double value = input.RawDouble();
    if (how % 2 == 0) {
        double typed = 0;
        if (TryReadNumber(AsText(Input), typed))
            value = typed;
    }
    const int decimals = static_cast<int>(input.Choice(31));
    static constexpr std::string_view kSeparators[] = {",", ".", "\xD9\xAB", " "};
    const std::string_view separator = kSeparators[input.Choice(std::size(kSeparators))];
    if (std::string failure = CheckFixed(value, decimals, separator); !failure.empty())
        return failure;
    for (int common : {1, 2, 3})
        if (std::string failure = CheckFixed(value, common, separator); !failure.empty())
            return failure;
    if (std::string failure = CheckGeneral(value, separator); !failure.empty())
        return failure;
    if (std::isfinite(value) && (separator == "," || separator == "."))
        return CheckTypedBack(value, decimals, separator);
    return {};
}

} // namespace kandilor::fuzz
