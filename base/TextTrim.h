#pragma once
// Trimming of ASCII white space around a text. Which bytes count as white
// space is the reader's rule, not the text's: a number typed into a cell
// ends at a line break, a style sheet also at a form feed as CSS has it.

#include <string_view>

namespace kandilor {

// Space, tab, carriage return and line feed.
inline constexpr std::string_view kBlankCharacters = " \t\r\n";

// Text without the leading and trailing bytes found in Characters. The
// result is a view into Text, empty at its end when nothing else is left.
std::string_view Trim(std::string_view Text, std::string_view Characters = kBlankCharacters);

} // namespace kandilor
