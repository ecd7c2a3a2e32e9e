#pragma once
// The lines Kandilor's programs write on standard error. A file name, an id
// or a tag from a drawing may hold line breaks or terminal escapes; printed
// as they are, one message would become several lines, or clear and
// recolour the user's terminal. Every such text goes out through
// TerminalText, and every error line through WriteProgramLine.

#include <iosfwd>
#include <string>
#include <string_view>

namespace kandilor {

// Text safe to print as part of one line: a line feed, carriage return or
// tab reads "\n", "\r", "\t"; every other control character (C0, DEL, and
// C1 in its UTF-8 form) and every byte that starts no well-formed UTF-8
// sequence reads "\xHH" per byte, in lowercase hex. Everything else, such
// as Turkish letters and "·", is kept as it is.
std::string TerminalText(std::string_view Text);

// The one printer of every error line the programs write:
// "<Program>: <Message>" on one line, the message made terminal-safe. Each
// program names itself once; no line types its prefix.
void WriteProgramLine(std::ostream& Err, std::string_view Program, std::string_view Message);

} // namespace kandilor
