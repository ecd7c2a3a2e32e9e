#pragma once
// Lines of the estimate sheet: text broken to a width as the backend's font
// measures it, never wider than the width given.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "preview/SheetDocument.h"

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

// Text broken into lines of at most Width points: at spaces, except where
// a unit or a multiplication sign would be left alone at the start of a
// line ("100 W", "2 × 150 W" stay whole while they fit); a word wider than
// a line is broken between characters. An empty text gives no line.
std::vector<std::string> WrapSheetText(TSheetMeasureCache& Measure, const std::string& Text,
                                       const TSheetFont& Font, double Width);

} // namespace kandilor
