/*
 * Reads numbers, flags, unit words and lengths from SVG attribute text. The scanner walks a
 * string_view with one position, and its read methods move that position only past text they
 * accept, so a failed number or flag read leaves it where it was. The Parse functions put a
 * scanner over the text, read what they expect and return nullopt if anything unexpected remains.
 * Character tests compare ASCII ranges directly, so the locale has no influence.
 */
#include "svg/SvgNumbers.h"

#include "base/TextTrim.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace kandilor {

namespace {

bool IsDigit(char Character) {
    return Character >= '0' && Character <= '9';
}

// The percent sign counts as a letter so that ReadWord returns "%" as a unit, just as it returns
// "mm".
bool IsLetter(char Character) {
    return (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z') ||
           Character == '%';
}

// Folds ASCII capitals only. The size check comes first because the loop indexes B with positions
// taken from A.
bool EqualsIgnoringCase(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) {
        return false;
    }
    for (std::size_t i = 0; i < A.size(); ++i) {
        char a = A[i];
        char b = B[i];
        if (a >= 'A' && a <= 'Z') {
            a = static_cast<char>(a - 'A' + 'a');
        }
        if (b >= 'A' && b <= 'Z') {
            b = static_cast<char>(b - 'A' + 'a');
        }
        if (a != b) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsSvgSpace(char Character) {
    return Character == ' ' || Character == '\t' || Character == '\r' || Character == '\n' ||
           Character == '\f';
}

std::string_view TrimSvgSpaces(std::string_view Text) {
    return Trim(Text, " \t\r\n\f");
}

void TSvgScanner::SkipSpaces() {
    while (!AtEnd() && IsSvgSpace(FText[FPosition])) {
        ++FPosition;
    }
}

// Only one comma is consumed, so in "1,,2" the second comma stays in place and the next ReadNumber
// fails on it.
void TSvgScanner::SkipSeparator() {
    SkipSpaces();
    if (Peek() == ',') {
        ++FPosition;
        SkipSpaces();
    }
}

// Looks at one character only: a lone "-" or "." passes here and is still refused by ReadNumber.
bool TSvgScanner::StartsNumber() const {
    const char c = Peek();
    return IsDigit(c) || c == '.' || c == '-' || c == '+';
}

// Finds the end of the number by SVG's grammar first, then converts exactly that range. Value and
// FPosition are written only on success, so a caller may try something else at the same place
// after false. Leading white space is not skipped.
bool TSvgScanner::ReadNumber(double& Value) {
    std::size_t end = FPosition;
    const std::size_t size = FText.size();
    bool negative = false;
    if (end < size && (FText[end] == '+' || FText[end] == '-')) {
        negative = FText[end] == '-';
        ++end;
    }
    const std::size_t mantissa = end;
    std::size_t digits = 0;
    while (end < size && IsDigit(FText[end])) {
        ++end;
        ++digits;
    }
    if (end < size && FText[end] == '.') {
        std::size_t fraction = end + 1;
        std::size_t fractionDigits = 0;
        while (fraction < size && IsDigit(FText[fraction])) {
            ++fraction;
            ++fractionDigits;
        }
        // "5." is a number in SVG 1.1; "." alone is not.
        if (digits + fractionDigits > 0) {
            end = fraction;
            // Fraction digits count too, so ".5" passes the check below with no digit before the
            // point.
            digits += fractionDigits;
        }
    }
    if (digits == 0) {
        return false;
    }
    // An exponent only when digits follow, so "1em" keeps its unit.
    if (end < size && (FText[end] == 'e' || FText[end] == 'E')) {
        // Probes ahead without touching end: "2e-3" moves end past the 3, while "2e-" leaves it
        // after the 2 and the "e-" unread.
        std::size_t exponent = end + 1;
        if (exponent < size && (FText[exponent] == '+' || FText[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < size && IsDigit(FText[exponent])) {
            while (exponent < size && IsDigit(FText[exponent])) {
                ++exponent;
            }
            end = exponent;
        }
    }
    // from_chars takes no '+', so the sign is applied here; values out of
    // the double range (either way) make the value invalid.
    double magnitude = 0;
    const auto [last, error] =
        std::from_chars(FText.data() + mantissa, FText.data() + end, magnitude);
    if (error != std::errc() || last != FText.data() + end || !std::isfinite(magnitude)) {
        return false;
    }
    Value = negative ? -magnitude : magnitude;
    FPosition = end;
    return true;
}

// Consumes a single character, so "01" yields false and then true on two calls. At the end of the
// text Peek gives '\0', which is refused like any other character.
bool TSvgScanner::ReadFlag(bool& Value) {
    const char c = Peek();
    if (c != '0' && c != '1') {
        return false;
    }
    Value = c == '1';
    ++FPosition;
    return true;
}

// May return an empty view, which ParseSvgLengthUnit takes as no unit. The result points into the
// scanned text and must not outlive it.
std::string_view TSvgScanner::ReadWord() {
    const std::size_t start = FPosition;
    while (!AtEnd() && IsLetter(FText[FPosition])) {
        ++FPosition;
    }
    return FText.substr(start, FPosition - start);
}

std::optional<double> ParseSvgNumber(std::string_view Text) {
    TSvgScanner scanner(TrimSvgSpaces(Text));
    double value = 0;
    if (!scanner.ReadNumber(value) || !scanner.AtEnd()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<double>> ParseSvgNumberList(std::string_view Text) {
    TSvgScanner scanner(Text);
    std::vector<double> values;
    scanner.SkipSpaces();
    // Each pass consumes at least one digit or returns, so the loop ends. One bad entry discards
    // the whole list, including the values already read.
    while (!scanner.AtEnd()) {
        double value = 0;
        if (!scanner.ReadNumber(value)) {
            return std::nullopt;
        }
        values.push_back(value);
        scanner.SkipSeparator();
    }
    return values;
}

std::optional<TSvgLengthUnit> ParseSvgLengthUnit(std::string_view Unit) {
    struct TUnitName {
        std::string_view Name;
        TSvgLengthUnit Unit;
    };
    static constexpr TUnitName kUnits[] = {
        {"", TSvgLengthUnit::None}, {"px", TSvgLengthUnit::Px},     {"mm", TSvgLengthUnit::Mm},
        {"cm", TSvgLengthUnit::Cm}, {"in", TSvgLengthUnit::In},     {"pt", TSvgLengthUnit::Pt},
        {"pc", TSvgLengthUnit::Pc}, {"%", TSvgLengthUnit::Percent}, {"em", TSvgLengthUnit::Em},
        {"ex", TSvgLengthUnit::Ex},
    };
    for (const TUnitName& candidate : kUnits) {
        if (EqualsIgnoringCase(Unit, candidate.Name)) {
            return candidate.Unit;
        }
    }
    return std::nullopt;
}

// The unit must follow the number directly: in "10 mm" ReadWord stops at the space and returns an
// empty word, and the AtEnd check then rejects the leftover " mm".
std::optional<TSvgLength> ParseSvgLength(std::string_view Text) {
    TSvgScanner scanner(TrimSvgSpaces(Text));
    TSvgLength length;
    if (!scanner.ReadNumber(length.Value)) {
        return std::nullopt;
    }
    const std::optional<TSvgLengthUnit> unit = ParseSvgLengthUnit(scanner.ReadWord());
    if (!unit || !scanner.AtEnd()) {
        return std::nullopt;
    }
    length.Unit = *unit;
    return length;
}

double SvgLengthUnitMillimetres(TSvgLengthUnit Unit) {
    switch (Unit) {
    case TSvgLengthUnit::None:
    case TSvgLengthUnit::Px:
        // A plain number counts as pixels, 96 to the inch, so 96 of them make 25.4 mm.
        return 25.4 / 96.0;
    case TSvgLengthUnit::Mm:
        return 1.0;
    case TSvgLengthUnit::Cm:
        return 10.0;
    case TSvgLengthUnit::In:
        return 25.4;
    case TSvgLengthUnit::Pt:
        return 25.4 / 72.0;
    case TSvgLengthUnit::Pc:
        return 25.4 / 6.0;
    // Percent, em and ex end up here; a caller must not divide by the result without ruling them
    // out.
    default:
        return 0.0;
    }
}

} // namespace kandilor
