#pragma once
// Lines of the estimate sheet: text broken to a width as the backend's font
// measures it, never wider than the width given.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "preview/SheetLayout.h"

namespace kandilor {

// The backend's measure, each text and font measured once: a table of
// thousands of rows measures the same cells again for every layout tried.
class TSheetMeasureCache {
public:
    explicit TSheetMeasureCache(ISheetTextMeasure& Measure) : FMeasure(Measure) {}
    double Width(const std::string& Text, const TSheetFont& Font);

private:
    ISheetTextMeasure& FMeasure;
    std::map<std::pair<std::string, std::uint32_t>, double> FWidths;
};

// Characters (code points) on one line at most, whatever their width: no
// line of the sheet's texts holds nearly so many that can be seen, but a
// run of code points without width (a letter under sixty thousand
// accents) would otherwise stay one line, and shaping it takes minutes.
inline constexpr std::size_t kMaxSheetLineCharacters = 1000;

// Text broken into lines of at most Width points and kMaxSheetLineCharacters
// characters: at spaces, except where a unit or a multiplication sign would
// be left alone at the start of a line ("100 W", "2 × 150 W" stay whole
// while they fit); a word too long for a line is broken between characters.
// An empty text gives no line.
std::vector<std::string> WrapSheetText(TSheetMeasureCache& Measure, const std::string& Text,
                                       const TSheetFont& Font, double Width);

} // namespace kandilor
