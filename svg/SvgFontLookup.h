#pragma once
// The installed face a text's font-family list stands for, found as the
// system finds it: fontconfig asked with the weight and slant, its own
// substitution rules applied, for each family by its name, by the
// PostScript name of one face (Illustrator and other programs write
// "ArialMT", "Arial-BoldMT") and through the families its rules bind to the
// name as the same font: the metric-compatible faces (Liberation Sans for
// Arial, Nimbus Sans for Helvetica) that set every line at the same width.

#include <compare>
#include <string>

namespace kandilor {

inline constexpr const char* kFallbackFontFamily = "DejaVu Sans";

struct TSvgFontFile {
    std::string Path;
    int Index = 0;
    std::string Family; // as fontconfig names the face
    friend auto operator<=>(const TSvgFontFile&, const TSvgFontFile&) = default;
};

// The face a family list is measured in. Substituted when the list's first
// family is a named one (not a generic family such as sans-serif) and the
// face is neither of that family nor the face it names by PostScript name:
// a metric-compatible alias of it (MetricCompatible: widths kept, only the
// letters' drawing differs), a later family of the list or DejaVu Sans.
struct TSvgResolvedFont {
    TSvgFontFile File;
    bool Substituted = false;
    bool MetricCompatible = false;
    std::string Requested; // the list's first family, when Substituted
};

// Bold is CSS weight 600 and above. Throws ESvgError with the conversion's
// message when not even DejaVu Sans is installed.
TSvgResolvedFont ResolveSvgFont(const std::string& FamilyList, bool Bold);

} // namespace kandilor
