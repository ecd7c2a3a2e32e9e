#pragma once
// SVG's number, length and list grammar, read without the C locale.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kandilor {

bool IsSvgSpace(char Character);
std::string_view TrimSvgSpaces(std::string_view Text);

// Walks one attribute value. Numbers follow SVG's grammar, so "1.5.5" is two
// numbers and "10-5" two more; a value that does not fit a finite double is
// no number.
class TSvgScanner {
public:
    explicit TSvgScanner(std::string_view Text) : FText(Text) {}

    bool AtEnd() const { return FPosition >= FText.size(); }
    char Peek() const { return AtEnd() ? '\0' : FText[FPosition]; }
    std::size_t Position() const { return FPosition; }
    void Advance() { ++FPosition; }
    void SkipSpaces();
    // White space, at most one comma, white space.
    void SkipSeparator();
    bool StartsNumber() const;
    bool ReadNumber(double& Value);
    // An arc flag: one '0' or '1', which need not be followed by a separator.
    bool ReadFlag(bool& Value);
    // ASCII letters, for units and keywords.
    std::string_view ReadWord();

private:
    std::string_view FText;
    std::size_t FPosition = 0;
};

// The whole value is one number (surrounding white space allowed).
std::optional<double> ParseSvgNumber(std::string_view Text);
// Numbers separated by white space and/or commas; empty text gives an empty list.
std::optional<std::vector<double>> ParseSvgNumberList(std::string_view Text);

enum class TSvgLengthUnit { None, Px, Mm, Cm, In, Pt, Pc, Percent, Em, Ex };

struct TSvgLength {
    double Value = 0;
    TSvgLengthUnit Unit = TSvgLengthUnit::None;
};

std::optional<TSvgLength> ParseSvgLength(std::string_view Text);
// A unit as written after a number ("" for none).
std::optional<TSvgLengthUnit> ParseSvgLengthUnit(std::string_view Unit);

// Millimetres per unit for the absolute units; 0 for relative ones.
double SvgLengthUnitMillimetres(TSvgLengthUnit Unit);

} // namespace kandilor
