/*
 * Writes numbers as text with the caller's decimal separator, independent of the locale.
 * FormatFixed and FormatGeneral reduce the magnitude to decimal digits and an exponent, round in
 * two steps, and then place sign, separator and padding zeros themselves. FormatText walks a
 * pattern and hands its arguments to these functions in order; a mismatch between pattern and
 * arguments throws std::invalid_argument. Infinite and not-a-number values become words instead of
 * errors.
 */
#include <charconv>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <variant>

#include "estimate/NumberFormat.h"

namespace kandilor {

namespace {

// The first step is fine enough to keep the binary value's side of a half: 1.005 is stored
// slightly low, reads 1.00499999999999989 at 18 digits, and so gives 1.00 with two decimals. An
// exact half such as 0.125 goes up to 0.13.
constexpr int kWorkingDigits = 18;
constexpr int kGeneralDigits = 15;
constexpr int kMaxDecimals = 30;

// A finite non-zero magnitude as 0.<Digits> x 10^Exponent, Digits without
// trailing zeros. Zero has no digits.
struct TDigits {
    std::string Digits;
    // 12.5 is "125" with exponent 2, and 0.05 is "5" with exponent -1.
    int Exponent = 0;
};

// The first rounding: to 18 significant digits, nearest (ties to even, as
// to_chars rounds the exact binary value).
TDigits WorkingDigits(double Magnitude) {
    TDigits result;
    if (Magnitude == 0)
        return result;
    // The longest text is 24 characters (18 digits, the point and an exponent like e-308), so
    // to_chars cannot run out of room and its error code needs no test.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, Magnitude,
                                       std::chars_format::scientific, kWorkingDigits - 1);
    const std::string text(buffer, written.ptr); // d.ddd...e[+-]xx
    const std::size_t ePos = text.find('e');
    result.Digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    // One more than the printed exponent, because the point moves from behind the first digit to
    // before it.
    result.Exponent = std::stoi(text.substr(ePos + 1)) + 1;
    result.Digits.erase(result.Digits.find_last_not_of('0') + 1);
    return result;
}

// The second rounding: keep Count significant digits, halves away from zero.
// Count may be zero or negative for fixed-point numbers far below the last
// shown decimal.
TDigits RoundToDigits(TDigits Number, long Count) {
    if (Number.Digits.empty() || Count >= static_cast<long>(Number.Digits.size()))
        return Number;
    // The value is then below a tenth of the last shown place and cannot round up: 0.004 with one
    // decimal has exponent -2, so Count is -1.
    if (Count < 0)
        return TDigits{};
    // Count 0 tests the first digit: 0.07 with one decimal keeps no digits, but the 7 rounds up
    // and the carry below makes it 0.1.
    const bool up = Number.Digits[static_cast<std::size_t>(Count)] >= '5';
    Number.Digits.resize(static_cast<std::size_t>(Count));
    if (up) {
        std::size_t i = Number.Digits.size();
        // Nines at the end turn to zeros under the carry, and this form keeps no trailing zeros,
        // so they are dropped rather than rewritten.
        while (i > 0 && Number.Digits[i - 1] == '9')
            --i;
        if (i == 0) {
            // GCC 12 at -O3 inlines std::string's assignment here and raises a
            // false -Wrestrict alarm about the copy inside it; a literal never
            // overlaps the string's own buffer.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
            // Nothing but nines was left, or no digit at all, so the carry opens a new leading
            // place: 9.96 to two digits becomes "1" with exponent 2, which is 10.
            Number.Digits = "1";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
            ++Number.Exponent;
        } else {
            Number.Digits.resize(i);
            ++Number.Digits[i - 1];
        }
    }
    // On an empty string the search returns npos, and npos + 1 wraps to 0, so the erase is
    // harmless.
    Number.Digits.erase(Number.Digits.find_last_not_of('0') + 1);
    return Number;
}

// The digit standing at 10^(Exponent - Position) for Position from 1.
char DigitAt(const TDigits& Number, long Position) {
    // Positions outside the digits are zeros on both sides: those between the point and a small
    // number's first digit, and the padding after the last.
    if (Position < 1 || Position > static_cast<long>(Number.Digits.size()))
        return '0';
    return Number.Digits[static_cast<std::size_t>(Position - 1)];
}

// Shown for values the formats have no digits for; such values come only
// from inconsistent input and must not end the program.
const char* NonFiniteText(double Value) {
    if (std::isnan(Value))
        return "NAN";
    return Value < 0 ? "-INF" : "INF";
}

std::string ExponentText(int Exponent) {
    std::string digits = std::to_string(Exponent < 0 ? -Exponent : Exponent);
    // At least three exponent digits and no plus sign: 1e15 is written 1E015 and 0.00001 is
    // written 1E-005.
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return (Exponent < 0 ? "-" : "") + digits;
}

} // namespace

std::string FormatInteger(std::int64_t Value) {
    return std::to_string(Value);
}

std::string FormatFixed(double Value, int Decimals, std::string_view DecimalSeparator) {
    if (Decimals < 0 || Decimals > kMaxDecimals)
        throw std::invalid_argument("FormatFixed: decimals out of range");
    if (!std::isfinite(Value))
        return NonFiniteText(Value);

    const TDigits working = WorkingDigits(std::fabs(Value));
    // Digits before the point plus decimals: 12.345 with two decimals keeps 2 + 2 = 4 digits.
    const TDigits number = RoundToDigits(working, static_cast<long>(working.Exponent) + Decimals);
    // The sign depends on the rounded digits, so -0.004 with two decimals gives 0.00 without a
    // minus.
    std::string result = (Value < 0 && !number.Digits.empty()) ? "-" : "";
    if (number.Digits.empty() || number.Exponent <= 0) {
        result += '0';
    } else {
        for (long position = 1; position <= number.Exponent; ++position)
            result += DigitAt(number, position);
    }
    if (Decimals > 0) {
        result += DecimalSeparator;
        // With exponent -1, as for 0.05, place 1 asks for position 0 and gets a zero, and place 2
        // gets the 5.
        for (long place = 1; place <= Decimals; ++place)
            result += DigitAt(number, number.Exponent + place);
    }
    return result;
}

std::string FormatGeneral(double Value, std::string_view DecimalSeparator) {
    if (!std::isfinite(Value))
        return NonFiniteText(Value);
    const TDigits number = RoundToDigits(WorkingDigits(std::fabs(Value)), kGeneralDigits);
    if (number.Digits.empty())
        return "0";

    std::string result = Value < 0 ? "-" : "";
    const long digitCount = static_cast<long>(number.Digits.size());
    const int exponent = number.Exponent;
    // Plain notation runs from 0.0001 (exponent -3) up to 15 digits before the point; beyond that
    // the number is written with an exponent.
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            result += '0';
            result += DecimalSeparator;
            result.append(static_cast<std::size_t>(-exponent), '0');
            result += number.Digits;
        } else {
            // Digits has lost its trailing zeros, which are put back here: 1500 is "15" with
            // exponent 4.
            for (long position = 1; position <= exponent; ++position)
                result += DigitAt(number, position);
            if (digitCount > exponent) {
                result += DecimalSeparator;
                result += number.Digits.substr(static_cast<std::size_t>(exponent));
            }
        }
    } else {
        result += number.Digits[0];
        if (digitCount > 1) {
            result += DecimalSeparator;
            result += number.Digits.substr(1);
        }
        result += 'E';
        result += ExponentText(exponent - 1);
    }
    return result;
}

std::string FormatText(std::string_view Pattern, std::initializer_list<TFormatArg> Args,
                       std::string_view DecimalSeparator) {
    std::string result;
    const TFormatArg* next = Args.begin();
    auto take = [&](std::string_view Placeholder) -> const TFormatArg& {
        if (next == Args.end())
            throw std::invalid_argument("FormatText: no argument for " + std::string(Placeholder));
        return *next++;
    };
    // get_if gives a null pointer when the argument holds another type, so an integer passed for
    // %g throws instead of being converted.
    auto expect = [](const auto* Held, std::string_view Placeholder) {
        if (Held == nullptr)
            throw std::invalid_argument("FormatText: wrong argument kind for " +
                                        std::string(Placeholder));
        return *Held;
    };

    std::size_t pos = 0;
    while (pos < Pattern.size()) {
        const std::size_t percent = Pattern.find('%', pos);
        if (percent == std::string_view::npos) {
            result += Pattern.substr(pos);
            break;
        }
        result += Pattern.substr(pos, percent - pos);
        const std::string_view rest = Pattern.substr(percent);
        if (rest.starts_with("%%")) {
            result += '%';
            pos = percent + 2;
        } else if (rest.starts_with("%s")) {
            const TFormatArg& arg = take("%s");
            result += expect(std::get_if<std::string_view>(&arg), "%s");
            pos = percent + 2;
        } else if (rest.starts_with("%d")) {
            const TFormatArg& arg = take("%d");
            result += FormatInteger(expect(std::get_if<std::int64_t>(&arg), "%d"));
            pos = percent + 2;
        } else if (rest.starts_with("%g")) {
            const TFormatArg& arg = take("%g");
            result += FormatGeneral(expect(std::get_if<double>(&arg), "%g"), DecimalSeparator);
            pos = percent + 2;
        } else if (rest.size() >= 4 && rest[1] == '.' && rest[2] >= '0' && rest[2] <= '9' &&
                   rest[3] == 'f') {
            const std::string_view placeholder = rest.substr(0, 4);
            const TFormatArg& arg = take(placeholder);
            result += FormatFixed(expect(std::get_if<double>(&arg), placeholder), rest[2] - '0',
                                  DecimalSeparator);
            pos = percent + 4;
        } else {
            throw std::invalid_argument("FormatText: unknown placeholder in " +
                                        std::string(Pattern));
        }
    }
    // Leftover arguments are an error too, so a pattern that lost a placeholder does not go
    // unnoticed.
    if (next != Args.end())
        throw std::invalid_argument("FormatText: unused argument for " + std::string(Pattern));
    return result;
}

std::string FormatGroupedInteger(std::int64_t Value, std::string_view DecimalSeparator) {
    const std::string digits = FormatInteger(Value);
    const std::size_t sign = Value < 0 ? 1 : 0;
    // The grouping mark is the opposite of the decimal separator: 1234567 becomes 1.234.567 beside
    // a comma and 1,234,567 beside a point.
    const char mark = DecimalSeparator == "." ? ',' : '.';
    std::string grouped = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        // The test against the sign's position keeps a mark from coming first, as in -123456,
        // where six digits remain right after the minus.
        if (i > sign && (digits.size() - i) % 3 == 0)
            grouped += mark;
        grouped += digits[i];
    }
    return grouped;
}

} // namespace kandilor
