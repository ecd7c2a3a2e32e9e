#include "preview/SheetText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kandilor {

namespace {

std::uint32_t FontKey(const TSheetFont& Font) {
    // Sizes in hundredths of a point are all the sheet uses.
    const auto size =
        static_cast<std::uint32_t>(std::lround(std::clamp(Font.Size, 0.0, 1e6) * 100));
    return (size << 2) | (Font.Bold ? 1u : 0u) | (Font.Italic ? 2u : 0u);
}

// Words that read wrong at the start of a line: units, and what joins a
// count to its rating.
bool StaysWithWordBefore(std::string_view Word) {
    static constexpr std::array<std::string_view, 8> kUnits{"W",  "V",    "A",  "m",
                                                            "mm", "adet", "DC", "×"};
    // A unit followed by punctuation ("W,", "W)", "W:") is still the unit.
    while (!Word.empty() && std::string_view(",.;:)").find(Word.back()) != std::string_view::npos)
        Word.remove_suffix(1);
    return std::find(kUnits.begin(), kUnits.end(), Word) != kUnits.end();
}

// Where the characters of Text start.
std::vector<std::size_t> CharacterStarts(const std::string& Text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < Text.size(); ++i)
        if ((static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

std::size_t CharacterCount(const std::string& Text) {
    return static_cast<std::size_t>(std::count_if(Text.begin(), Text.end(), [](char C) {
        return (static_cast<unsigned char>(C) & 0xC0) != 0x80;
    }));
}

// Whether Text fits a line: counted first, so that a run of thousands of
// characters is never handed to the backend whole.
bool FitsLine(TSheetMeasureCache& Measure, const std::string& Text, const TSheetFont& Font,
              double Width) {
    return CharacterCount(Text) <= kMaxSheetLineCharacters && Measure.Width(Text, Font) <= Width;
}

// A group too long for a line, cut between characters into lines that fit
// (each at least one character, so a line too narrow for any still ends).
void BreakBetweenCharacters(TSheetMeasureCache& Measure, const std::string& Group,
                            const TSheetFont& Font, double Width, std::vector<std::string>& Lines) {
    const std::vector<std::size_t> starts = CharacterStarts(Group);
    std::size_t from = 0; // index into starts
    while (from < starts.size()) {
        auto end = [&](std::size_t Count) {
            return from + Count < starts.size() ? starts[from + Count] : Group.size();
        };
        // The most characters that fit, by bisection: a cell may hold
        // thousands of characters without a space.
        // No glyph of the sheet is narrower than a tenth of its size, so a
        // line never holds more characters than that allows; the search
        // stays within it even for a name of a hundred thousand.
        const auto most =
            static_cast<std::size_t>(std::max(Width, 0.0) / std::max(Font.Size * 0.1, 0.01)) + 1;
        std::size_t low = 1;
        std::size_t high = std::min({starts.size() - from, most, kMaxSheetLineCharacters});
        while (low < high) {
            const std::size_t middle = low + (high - low + 1) / 2;
            if (Measure.Width(Group.substr(starts[from], end(middle) - starts[from]), Font) <=
                Width)
                low = middle;
            else
                high = middle - 1;
        }
        Lines.push_back(Group.substr(starts[from], end(low) - starts[from]));
        from += low;
    }
}

} // namespace

double TSheetMeasureCache::Width(const std::string& Text, const TSheetFont& Font) {
    const auto key = std::make_pair(Text, FontKey(Font));
    if (const auto found = FWidths.find(key); found != FWidths.end())
        return found->second;
    const double width = FMeasure.TextWidth(Text, Font);
    FWidths.emplace(key, width);
    return width;
}

std::vector<std::string> WrapSheetText(TSheetMeasureCache& Measure, const std::string& Text,
                                       const TSheetFont& Font, double Width) {
    // Words joined into groups that are never broken at their spaces.
    std::vector<std::string> groups;
    std::string previous;
    for (std::size_t start = 0; start <= Text.size();) {
        std::size_t end = Text.find(' ', start);
        if (end == std::string::npos)
            end = Text.size();
        const std::string word = Text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) {
            // A run of spaces inside a text is kept ("74,88 W   ·   Trafo"
            // as the window spaces it).
            if (!groups.empty() && start <= Text.size())
                groups.back() += ' ';
            continue;
        }
        if (!groups.empty() && (StaysWithWordBefore(word) || previous == "×"))
            groups.back() += ' ' + word;
        else
            groups.push_back(word);
        previous = word;
    }
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& group : groups) {
        const std::string candidate = line.empty() ? group : line + ' ' + group;
        if (FitsLine(Measure, candidate, Font, Width)) {
            line = candidate;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        if (FitsLine(Measure, group, Font, Width)) {
            line = group;
        } else {
            BreakBetweenCharacters(Measure, group, Font, Width, lines);
            // The last piece may take more words after it.
            line = lines.back();
            lines.pop_back();
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace kandilor
