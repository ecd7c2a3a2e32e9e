#include "base/ProgramMessage.h"

#include <ostream>

#include "base/Utf8Text.h"

namespace kandilor {

namespace {

void AppendHexByte(std::string& Out, unsigned char Byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    Out += "\\x";
    Out += kHex[Byte >> 4];
    Out += kHex[Byte & 0xF];
}

} // namespace

std::string TerminalText(std::string_view Text) {
    std::string safe;
    safe.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        const std::size_t length = Utf8SequenceLength(Text.substr(i));
        const auto lead = static_cast<unsigned char>(Text[i]);
        if (length == 0) {
            // A stray byte from 0x80 up may be an 8-bit C1 control to the
            // terminal (0x9B starts an escape sequence).
            AppendHexByte(safe, lead);
            ++i;
            continue;
        }
        const bool c1 =
            length == 2 && lead == 0xC2 && static_cast<unsigned char>(Text[i + 1]) < 0xA0;
        // Direction marks, embeddings, overrides and isolates reorder what
        // the terminal shows after them: a name could print backwards. Line
        // and paragraph separators break one message into two lines in a
        // log, and characters without width make two names look alike.
        const std::u32string_view unseen = U"\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E"
                                           U"\u2066\u2067\u2068\u2069"
                                           U"\u2028\u2029"
                                           U"\u00AD\u180E\u200B\u2060\uFEFF";
        const char32_t code = length >= 2 ? Utf8CodePoint(Text.substr(i, length)) : 0;
        if (length >= 2 && unseen.find(code) != std::u32string_view::npos) {
            static constexpr char kHex[] = "0123456789abcdef";
            safe += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                safe += kHex[(code >> shift) & 0xF];
            i += length;
            continue;
        }
        if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
            switch (lead) {
            case '\n':
                safe += "\\n";
                break;
            case '\r':
                safe += "\\r";
                break;
            case '\t':
                safe += "\\t";
                break;
            default:
                AppendHexByte(safe, lead);
            }
        } else if (c1) {
            AppendHexByte(safe, lead);
            AppendHexByte(safe, static_cast<unsigned char>(Text[i + 1]));
        } else {
            safe.append(Text.substr(i, length));
        }
        i += length;
    }
    return safe;
}

void WriteProgramLine(std::ostream& Err, std::string_view Program, std::string_view Message) {
    Err << Program << ": " << TerminalText(Message) << '\n';
}

} // namespace kandilor
