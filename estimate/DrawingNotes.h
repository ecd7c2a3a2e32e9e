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

#include "geometry/LetterFindings.h"
#include "estimate/Recalculation.h"

namespace kandilor {

// A text of the drawing measured in a font it did not ask for: none of the
// families it names is installed (only the command line's SVG import can
// tell; CorelDRAW converts text with its own fonts).
struct TFontSubstitution {
    std::string Requested; // the family list as written
    std::string Used;      // the family the text was measured in
    std::string Element;   // the SVG element
    std::string Id;
    std::size_t Line = 0;
    friend bool operator==(const TFontSubstitution&, const TFontSubstitution&) = default;
};

// One sentence per kind of finding, in the order copies, holes drawn twice,
// crossing letters, hairlines, the search stopped short, fonts. Items are
// numbered as the letter table numbers them. Empty without a layout.
std::vector<std::string> DrawingNoteTexts(const TRecalcResult& Result, TLedMode Mode,
                                          const std::vector<TFontSubstitution>& Fonts,
                                          std::string_view DecimalSeparator);

// Items named in one note at most; the rest are counted ("… ve 12 tane daha").
inline constexpr std::size_t kMaxNamedInNote = 10;

} // namespace kandilor
