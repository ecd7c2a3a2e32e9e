/*
 * Reduces a letter's area and outline length to one width figure, then lists by index in Letters
 * those with LEDs that fall below the limit.
 */
#include "geometry/HairlineLetters.h"

#include <algorithm>

#include "geometry/ContourMeasures.h"

namespace kandilor {

double LetterStripWidth(const TShape& Shape, const TLedLetter& Letter) {
    const TContour& body = Shape[Letter.Contour];
    double area = ContourArea(body);
    double outline = ContourPerimeter(body);
    for (std::size_t c : Letter.Counters) {
        area -= ContourArea(Shape[c]);
        outline += ContourPerimeter(Shape[c]);
    }
    // A plain 100 by 2 mm strip gives 2 * 200 / 204, about 1.96. Counters larger than the body
    // clamp to 0, and a zero outline gives 0 instead of a division by zero.
    return outline > 0 ? 2 * std::max(area, 0.0) / outline : 0;
}

void FindHairlineLetters(const TDrawing& Drawing, const std::vector<TLedLetter>& Letters,
                         TLetterFindings& Findings) {
    for (std::size_t l = 0; l < Letters.size(); ++l) {
        const TLedLetter& letter = Letters[l];
        if ((letter.Modules > 0 || letter.Meters > 0) &&
            LetterStripWidth(Drawing[letter.Shape], letter) < kHairlineWidthMm)
            Findings.Hairlines.push_back(l);
    }
}

} // namespace kandilor
