#pragma once
// Numbers as the window shows them, independent of the C locale: the decimal
// separator shown is an explicit input (the one of the user's regional
// settings). Numbers as typed are read by TryReadNumber (NumberRead.h).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace kandilor {

// "%d": the integer in decimal digits, a minus sign for negatives.
std::string FormatInteger(std::int64_t Value);

// An integer with its digits grouped by three as Turkish writes them,
// "12.345", for texts beyond the window's own (which never group). The group
// mark is the point, or the comma where the decimal separator is a point, so
// that a grouped number never reads as a fraction.
std::string FormatGroupedInteger(std::int64_t Value, std::string_view DecimalSeparator);

// "%.1f", "%.2f", "%.3f" (any Decimals from 0 to 30): fixed point with exactly
// Decimals digits after the separator. The number is first taken to 18
// significant digits (nearest), then the shown digits are rounded half away
// from zero, so 0.125 with two decimals reads "0,13". A result that shows
// only zeros carries no minus sign. Non-finite values read "INF", "-INF",
// "NAN".
std::string FormatFixed(double Value, int Decimals, std::string_view DecimalSeparator);

// "%g": at most 15 significant digits, trailing zeros dropped; plain form for
// magnitudes from 0.0001 up to below 1e15, otherwise "1E-005" / "1E016"
// style with at least three exponent digits. Zero reads "0".
std::string FormatGeneral(double Value, std::string_view DecimalSeparator);

// One value for a placeholder of FormatText: text for "%s", an integer for
// "%d", a double for "%f" / "%g".
using TFormatArg = std::variant<std::string_view, std::int64_t, double>;

// Fills "%s", "%d", "%.Nf", "%g" and "%%" in Pattern from Args in order.
// A placeholder without a matching argument, an argument of the wrong kind,
// an unknown placeholder or an unused argument is a programming error and
// raises std::invalid_argument.
std::string FormatText(std::string_view Pattern, std::initializer_list<TFormatArg> Args,
                       std::string_view DecimalSeparator);

} // namespace kandilor
