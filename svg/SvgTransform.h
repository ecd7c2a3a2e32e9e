#pragma once
// The transform attribute: a list of matrix, translate, scale, rotate, skewX
// and skewY, applied right to left as SVG composes them.

#include <optional>
#include <string_view>

#include "svg/SvgModel.h"

namespace kandilor {

// Nothing when the list is malformed or produces a non-finite entry; empty
// text is the identity.
std::optional<TSvgMatrix> ParseSvgTransform(std::string_view Text);

TSvgMatrix SvgTranslate(double X, double Y);
TSvgMatrix SvgScale(double X, double Y);
// Degrees, counter-clockwise in y-up terms (clockwise on an SVG screen).
TSvgMatrix SvgRotate(double Degrees);

// The largest factor by which the matrix stretches any length.
double SvgMaxStretch(const TSvgMatrix& Matrix);

} // namespace kandilor
