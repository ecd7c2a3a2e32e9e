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

// Every control character and the space (bytes 0 to 0x20), as a number typed
// into a box is trimmed: whatever a paste brings around it is not the number.
inline constexpr std::string_view kControlCharactersAndSpace{
    "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x20",
    33};

} // namespace kandilor
