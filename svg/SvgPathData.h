#pragma once
// The d attribute of a path: every command of SVG 1.1, absolute and relative.

#include <cstddef>
#include <optional>
#include <string_view>

#include "svg/SvgPathBuilder.h"

namespace kandilor {

// Feeds the path data to Builder, arcs within Tolerance. Returns the offset
// of the first character that breaks the grammar, nothing when the whole
// data is valid. Empty data is valid and draws nothing.
std::optional<std::size_t> ParseSvgPathData(std::string_view Data, TSvgPathBuilder& Builder,
                                            double Tolerance);

} // namespace kandilor
