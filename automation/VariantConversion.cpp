#include "automation/VariantConversion.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "automation/AutomationErrors.h"
#include "base/TextTrim.h"

namespace kandilor {

namespace {

[[noreturn]] void RaiseTypeMismatch() {
    throw EConversionError(kDispETypeMismatch, kTypeMismatchText);
}
[[noreturn]] void RaiseOverflow() {
    throw EConversionError(kDispEOverflow, kOverflowText);
}

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

// Gives 0 when From is already at the end of Text, so ParseNumber can look for digits after a '.'
// or an exponent sign without checking first.
std::size_t CountDigits(std::string_view Text, std::size_t From) {
    std::size_t end = From;
    while (end < Text.size() && IsDigit(Text[end]))
        ++end;
    return end - From;
}

// Decimal exponent of the leading significant digit, for telling an
// underflow (which becomes zero) from an overflow; the exponent saturates so
// that absurdly long exponents cannot overflow the estimate.
long LeadingMagnitude(std::string_view Whole, std::string_view Fraction,
                      std::string_view Exponent) {
    long exponent = 0;
    bool negativeExponent = false;
    std::size_t at = 0;
    if (!Exponent.empty() && (Exponent[0] == '+' || Exponent[0] == '-')) {
        negativeExponent = Exponent[0] == '-';
        at = 1;
    }
    for (; at < Exponent.size(); ++at) {
        // Tested before the multiplication, so the estimate never passes 9,999,999 and fits even a
        // 32-bit long; further digits are dropped.
        if (exponent < 1000000)
            exponent = exponent * 10 + (Exponent[at] - '0');
    }
    if (negativeExponent)
        exponent = -exponent;

    std::size_t firstWhole = Whole.find_first_not_of('0');
    // The first nonzero digit of the whole part decides: "123.4e5" gives 3 - 0 - 1 + 5 = 7, as in
    // 1.234e7.
    if (firstWhole != std::string_view::npos)
        return static_cast<long>(Whole.size() - firstWhole) - 1 + exponent;
    std::size_t firstFraction = Fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos)
        return 0;
    // Zeros after the point push the exponent down: "0.004e-400" has two of them and gives -2 - 1
    // - 400 = -403.
    return -static_cast<long>(firstFraction) - 1 + exponent;
}

std::int32_t CurrencyToInt32(TCurrency Value) {
    std::int64_t whole = Value.Scaled / 10000;
    std::int64_t rest = Value.Scaled % 10000; // same sign as Scaled
    std::int64_t restMagnitude = rest < 0 ? -rest : rest;
    // Rounds half to even on the integers themselves: 2.5 (Scaled 25000) stays 2, 3.5 becomes 4,
    // and -3.5 becomes -4 because the rest carries the sign.
    if (restMagnitude > 5000 || (restMagnitude == 5000 && whole % 2 != 0))
        whole += rest < 0 ? -1 : 1;
    // The range is checked after rounding, since rounding can leave it: 2147483647.5 becomes
    // 2147483648 and overflows.
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max())
        RaiseOverflow();
    return static_cast<std::int32_t>(whole);
}

// Only Text is folded, and only its ASCII letters, so Word must be given in lower case.
bool EqualsIgnoringCase(std::string_view Text, std::string_view Word) {
    if (Text.size() != Word.size())
        return false;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        char c = Text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != Word[i])
            return false;
    }
    return true;
}

std::string DoubleToString(double Value) {
    char buffer[64];
    // Fifteen digits hide binary noise: 0.1 + 0.2 prints as "0.3", not as 0.30000000000000004.
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general, 15);
    if (error != std::errc{})
        RaiseOverflow();
    std::string text(buffer, end);
    if (std::isfinite(Value)) {
        for (char& c : text)
            if (c == 'e')
                c = 'E';
    }
    return text;
}

} // namespace

double ParseNumber(std::string_view Text) {
    std::string_view text = Trim(Text);
    bool negative = false;
    // The sign is taken off here because from_chars accepts no leading '+'. Only one is removed,
    // so "+-5" finds no digits and is a type mismatch.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Check the whole grammar first: from_chars alone would also take "inf"
    // and "nan" and stop silently at trailing text.
    std::size_t at = 0;
    const std::size_t wholeDigits = CountDigits(text, at);
    std::string_view whole = text.substr(at, wholeDigits);
    at += wholeDigits;
    std::string_view fraction;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t fractionDigits = CountDigits(text, at);
        fraction = text.substr(at, fractionDigits);
        at += fractionDigits;
    }
    // One side of the point may be missing, so "5." and ".5" are numbers, but "." alone is not.
    if (whole.empty() && fraction.empty())
        RaiseTypeMismatch();
    std::string_view exponent;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponentStart = at + 1;
        std::size_t digitsStart = exponentStart;
        if (digitsStart < text.size() && (text[digitsStart] == '+' || text[digitsStart] == '-'))
            ++digitsStart;
        const std::size_t exponentDigits = CountDigits(text, digitsStart);
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are type mismatches,
        // not 1.
        if (exponentDigits == 0)
            RaiseTypeMismatch();
        // The slice keeps its sign, which LeadingMagnitude reads to tell the direction.
        exponent = text.substr(exponentStart, digitsStart + exponentDigits - exponentStart);
        at = digitsStart + exponentDigits;
    }
    if (at != text.size())
        RaiseTypeMismatch();

    double value = 0;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars reports the same error for too large and too small, so the magnitude decides:
    // "1e400" gives 400 and raises overflow, "1e-400" gives -400 and becomes zero.
    if (error == std::errc::result_out_of_range) {
        if (LeadingMagnitude(whole, fraction, exponent) >= 0)
            RaiseOverflow();
        value = 0; // too small for a double: zero, as OLE reads it
    } else if (error != std::errc{} || end != text.data() + text.size()) {
        RaiseTypeMismatch();
    }
    return negative ? -value : value;
}

std::int32_t RoundToInt32(double Value) {
    // NaN fails both comparisons, so test for the range rather than against it.
    if (!(Value >= -2147483648.5 && Value < 2147483647.5))
        RaiseOverflow();
    double floorPart = std::floor(Value);
    double rest = Value - floorPart; // exact in this range
    double rounded = floorPart;
    // The rest is measured up from the floor, so negatives need no case of their own: 2.5 stays 2,
    // 3.5 becomes 4, and -2.5 (floor -3, odd) becomes -2. The lowest accepted value,
    // -2147483648.5, has an odd floor and so rounds up into range.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floorPart, 2.0) != 0))
        rounded = floorPart + 1;
    return static_cast<std::int32_t>(rounded);
}

std::string CurrencyToString(TCurrency Value) {
    const bool negative = Value.Scaled < 0;
    // Unsigned negation keeps the most negative value exact.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(Value.Scaled)
                                             : static_cast<std::uint64_t>(Value.Scaled);
    // GCC 12 at -O3 inlines std::string's insert here and raises a false
    // -Wrestrict alarm about the copy inside it; the two strings never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // The sign is written separately because the whole part may be 0: -0.0001 would otherwise lose
    // it.
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10000);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    const std::uint64_t fraction = magnitude % 10000;
    if (fraction == 0)
        return text;
    // Adding 10000 and dropping the leading 1 keeps the zeros after the point: a fraction of 500
    // becomes "10500", then "0500", and ends as "05". The trimming loop must stop, since the
    // fraction is not zero here.
    std::string digits = std::to_string(fraction + 10000).substr(1);
    while (digits.back() == '0')
        digits.pop_back();
    return text + "." + digits;
}

double ToDouble(const TAutomationValue& Value) {
    switch (Value.Kind()) {
    case TValueKind::Empty:
        return 0;
    case TValueKind::Boolean:
        return Value.BooleanValue() ? -1 : 0;
    case TValueKind::Int32:
        return Value.Int32Value();
    case TValueKind::Double:
        return Value.DoubleValue();
    case TValueKind::Currency:
        return static_cast<double>(Value.CurrencyValue().Scaled) / 10000.0;
    case TValueKind::String:
        return ParseNumber(Value.StringValue());
    case TValueKind::Null:
    case TValueKind::Object:
        break;
    }
    RaiseTypeMismatch();
}

std::int32_t ToInt32(const TAutomationValue& Value) {
    switch (Value.Kind()) {
    case TValueKind::Empty:
        return 0;
    case TValueKind::Boolean:
        return Value.BooleanValue() ? -1 : 0;
    case TValueKind::Int32:
        return Value.Int32Value();
    case TValueKind::Double:
        return RoundToInt32(Value.DoubleValue());
    case TValueKind::Currency:
        // Currency is rounded without passing through a double, by the same half-to-even rule as
        // the Double case.
        return CurrencyToInt32(Value.CurrencyValue());
    case TValueKind::String:
        return RoundToInt32(ParseNumber(Value.StringValue()));
    case TValueKind::Null:
    case TValueKind::Object:
        break;
    }
    RaiseTypeMismatch();
}

bool ToBoolean(const TAutomationValue& Value) {
    switch (Value.Kind()) {
    case TValueKind::Empty:
        return false;
    case TValueKind::Boolean:
        return Value.BooleanValue();
    case TValueKind::Int32:
        return Value.Int32Value() != 0;
    case TValueKind::Double:
        return Value.DoubleValue() != 0; // NaN is not zero: true, as OLE has it
    case TValueKind::Currency:
        return Value.CurrencyValue().Scaled != 0;
    case TValueKind::String: {
        // The two words are tried first, in any letter case; other text must be a number, so "0.0"
        // is false, "-1" is true and "yes" raises a type mismatch.
        std::string_view text = Trim(Value.StringValue());
        if (EqualsIgnoringCase(text, "true"))
            return true;
        if (EqualsIgnoringCase(text, "false"))
            return false;
        return ParseNumber(text) != 0;
    }
    case TValueKind::Null:
    case TValueKind::Object:
        break;
    }
    RaiseTypeMismatch();
}

std::string ToString(const TAutomationValue& Value) {
    switch (Value.Kind()) {
    case TValueKind::Empty:
        return {};
    case TValueKind::Boolean:
        // Text gets the number rather than a word, and ToBoolean reads both forms back correctly.
        return Value.BooleanValue() ? "-1" : "0";
    case TValueKind::Int32:
        return std::to_string(Value.Int32Value());
    case TValueKind::Double:
        return DoubleToString(Value.DoubleValue());
    case TValueKind::Currency:
        return CurrencyToString(Value.CurrencyValue());
    case TValueKind::String:
        return Value.StringValue();
    case TValueKind::Null:
    case TValueKind::Object:
        break;
    }
    RaiseTypeMismatch();
}

TAutomationObject ToObject(TAutomationValue&& Value) {
    // The check comes before TakeObject, so a failed conversion has not taken anything out of
    // Value.
    if (Value.Kind() != TValueKind::Object || Value.ObjectValue() == nullptr)
        RaiseTypeMismatch();
    return Value.TakeObject();
}

// Unlike ToObject this only borrows: the object stays with Value, which must outlive the use of
// the reference.
IAutomationObject& RequireObject(const TAutomationValue& Value) {
    if (Value.Kind() != TValueKind::Object || Value.ObjectValue() == nullptr)
        RaiseTypeMismatch();
    return *Value.ObjectValue();
}

// Never raises for a kind, so callers can test an optional member here before ToObject, which
// rejects all three forms.
bool IsNothing(const TAutomationValue& Value) {
    return Value.Kind() == TValueKind::Empty || Value.Kind() == TValueKind::Null ||
           (Value.Kind() == TValueKind::Object && Value.ObjectValue() == nullptr);
}

} // namespace kandilor
