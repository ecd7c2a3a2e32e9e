#pragma once
// Notes beside the results: what the estimate counted although the sign
// maker would not want it counted (stacked copies, crossing letters,
// hairlines), and text measured in another font than the drawing asks for.
// Additive: a drawing without any of these has no note, and no result text
// changes because of one.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "estimate/Recalculation.h"
#include "geometry/LetterFindings.h"

namespace kandilor {

// A text of the drawing measured in a font it did not ask for: the first
// family it names is not installed (only the command line's SVG import can
// tell; CorelDRAW converts text with its own fonts). MetricCompatible: the
// font used is one of the same widths (Liberation Sans for Arial), so the
// measures hold and only the letters' drawing differs.
struct TFontSubstitution {
    std::string Requested; // the family the text names first
    std::string Used;      // the family the text was measured in
    std::string Element;   // the SVG element
    std::string Id;
    std::size_t Line = 0;
    bool MetricCompatible = false;
    friend bool operator==(const TFontSubstitution&, const TFontSubstitution&) = default;
};

// Something of a drawing file the import measured without (a clip-path, a
// text's letter spacing, a style rule for text it could not read).
struct TIgnoredFeature {
    std::string Feature;
    std::string Element;
    std::string Id;
    std::size_t Line = 0;
    friend bool operator==(const TIgnoredFeature&, const TIgnoredFeature&) = default;
};

// What a drawing file's import measured otherwise than the file asks; none
// for a CorelDRAW selection.
struct TImportNotes {
    std::vector<TFontSubstitution> Fonts;
    std::vector<TIgnoredFeature> Ignored;
};

// One sentence per kind of finding, in the order copies, holes drawn twice,
// letters over each other, hairlines, the search stopped short, fonts,
// ignored features. Items are numbered as the letter table numbers them.
// Findings need a layout; the import's notes stand without one.
std::vector<std::string> DrawingNoteTexts(const TRecalcResult& Result, TLedMode Mode,
                                          const TImportNotes& Import,
                                          std::string_view DecimalSeparator);

// Items named in one note at most; the rest are counted ("… ve 12 tane daha").
inline constexpr std::size_t kMaxNamedInNote = 10;

} // namespace kandilor
