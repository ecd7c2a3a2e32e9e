/*
 * Reads the aspect ratio and view box attributes and builds the matrix that fits a view box into a
 * rectangle. Both parsers give nothing for malformed text. SvgViewBoxTransform divides by the
 * box's size, so it relies on the positive width and height that ParseSvgViewBox insists on.
 */
#include "svg/SvgViewport.h"

#include <algorithm>

#include "svg/SvgNumbers.h"

namespace kandilor {

std::optional<TSvgAspect> ParseSvgAspect(std::string_view Text) {
    TSvgAspect aspect;
    TSvgScanner scanner(Text);
    scanner.SkipSpaces();
    std::string_view word = scanner.ReadWord();
    // Accepted and skipped; it leaves no trace in the result.
    if (word == "defer") {
        scanner.SkipSpaces();
        word = scanner.ReadWord();
    }
    auto align = [](std::string_view Part) -> std::optional<double> {
        if (Part == "Min") {
            return 0.0;
        }
        if (Part == "Mid") {
            return 0.5;
        }
        if (Part == "Max") {
            return 1.0;
        }
        return std::nullopt;
    };
    if (word == "none") {
        aspect.None = true;
    } else if (word.size() == 8 && word[0] == 'x' && word[4] == 'Y') {
        // In "xMidYMax", characters 1 to 3 give 0.5 and characters 5 to 7 give 1.
        const std::optional<double> x = align(word.substr(1, 3));
        const std::optional<double> y = align(word.substr(5, 3));
        if (!x || !y) {
            return std::nullopt;
        }
        aspect.AlignX = *x;
        aspect.AlignY = *y;
    } else if (!word.empty()) {
        return std::nullopt;
    }
    scanner.SkipSpaces();
    const std::string_view mode = scanner.ReadWord();
    scanner.SkipSpaces();
    // An absent mode counts as meet; anything left after it voids the value.
    if ((mode != "" && mode != "meet" && mode != "slice") || !scanner.AtEnd()) {
        return std::nullopt;
    }
    aspect.Slice = mode == "slice";
    return aspect;
}

std::optional<TSvgViewBox> ParseSvgViewBox(std::string_view Text) {
    const std::optional<std::vector<double>> numbers = ParseSvgNumberList(Text);
    // Written as "not greater than zero" so that NaN is refused along with zero and negative
    // sizes.
    if (!numbers || numbers->size() != 4 || !((*numbers)[2] > 0) || !((*numbers)[3] > 0)) {
        return std::nullopt;
    }
    return TSvgViewBox{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
}

TSvgMatrix SvgViewBoxTransform(const TSvgViewBox& Box, const TSvgAspect& Aspect, double X, double Y,
                               double Width, double Height) {
    double scaleX = Width / Box.Width;
    double scaleY = Height / Box.Height;
    if (!Aspect.None) {
        // One scale for both axes keeps the proportions. A 100 by 50 box in a 200 by 200 area has
        // scales 2 and 4: meet takes 2 and fits inside, slice takes 4 and covers it.
        scaleX = scaleY = Aspect.Slice ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
    }
    // The alignment shares out the leftover room. In that example with Mid, meet leaves 100 in
    // height and shifts by 50; slice has -200 in width and shifts by -100, overlapping both sides
    // equally.
    return TSvgMatrix{scaleX,
                      0,
                      0,
                      scaleY,
                      X - Box.X * scaleX + (Width - Box.Width * scaleX) * Aspect.AlignX,
                      Y - Box.Y * scaleY + (Height - Box.Height * scaleY) * Aspect.AlignY};
}

} // namespace kandilor
