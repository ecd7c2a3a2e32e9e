#pragma once
// The usual OLE variant conversions, done in portable code so that every
// binding converts alike. Numbers in strings are read without regard to the
// locale: an optional sign, digits with an optional '.' fraction and an
// optional exponent, blanks around; nothing else. Failures raise
// EConversionError (never EAutomationError):
//   null, an object, or text that is not a number -> kDispETypeMismatch;
//   an integer out of 32-bit range, NaN or infinity as an integer, a number
//   in text too large for a double -> kDispEOverflow.
// Empty converts to 0, false and "". Boolean true is -1 as a number.
// Doubles become integers rounding half to even, as VarI4FromR8 does.

#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Automation.h"

namespace kandilor {

double ToDouble(const TAutomationValue& Value);
std::int32_t ToInt32(const TAutomationValue& Value);
bool ToBoolean(const TAutomationValue& Value);
// Doubles print with up to 15 significant digits and '.', like "2.5" or
// "1E+20"; currency with up to 4 decimals; Boolean as "-1" or "0".
std::string ToString(const TAutomationValue& Value);

// The object a value holds. Anything else, a null reference included, is a
// kDispETypeMismatch conversion error: a member cannot be called on it.
TAutomationObject ToObject(TAutomationValue&& Value);
IAutomationObject& RequireObject(const TAutomationValue& Value);

// Empty, null, or a null object reference: the peer's way of saying "none".
bool IsNothing(const TAutomationValue& Value);

// Currency exactly: the whole part, then up to four decimals ("1", "-0.0001").
std::string CurrencyToString(TCurrency Value);

// Round half to even into 32 bits; NaN, infinities and values outside
// [-2147483648.5, 2147483647.5) raise the kDispEOverflow conversion error.
std::int32_t RoundToInt32(double Value);

// A number written in Text, read as described above.
double ParseNumber(std::string_view Text);

} // namespace kandilor
