#pragma once
// Numbers as the user types them, independent of the C locale: reading
// accepts a comma or a point whatever the regional settings say. Numbers
// are shown by the functions of NumberFormat.h.

#include <string_view>

namespace kandilor {

// Reads a number typed into an edit box. Characters up to U+0020 are trimmed
// from both ends and commas count as points; then the text must be an
// optional sign, digits with at most one point (at least one digit in all)
// and an optional exponent ("e"/"E", optional sign, digits). No grouping, no
// hexadecimal. Infinities, NaN and magnitudes beyond the largest double fail;
// a magnitude below the smallest double reads as zero. On false, Value is
// left unchanged and means nothing.
bool TryReadNumber(std::string_view Text, double& Value);

} // namespace kandilor
