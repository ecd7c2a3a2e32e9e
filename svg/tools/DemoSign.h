#pragma once
// The demo shop sign in tests/fixtures/demo-sign.svg, generated so that it
// can be reproduced: the word's letters are real glyph outlines of DejaVu
// Sans Bold, written as paths.

#include <string>

#include "svg/SvgModel.h"

namespace kandilor {

// The whole SVG file, 1200 x 400 mm.
std::string MakeDemoSignSvg();

// SVG path data for a curve given in SVG user space (y down), coordinates
// rounded to a thousandth; a closed sub-path ends with Z.
std::string SvgPathDataFor(const TSvgCurve& Curve);

} // namespace kandilor
