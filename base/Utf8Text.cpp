/*
 * Checks, decodes and encodes UTF-8. Utf8SequenceLength holds the rules of well-formedness;
 * ValidUtf8 and DecodeUtf8 step through a text by its answer and differ in what they do at a bad
 * byte: one replaces it, the other gives up on the whole text. Utf8CodePoint relies on that check
 * and makes none of its own.
 */
#include "base/Utf8Text.h"

namespace kandilor {

std::size_t Utf8SequenceLength(std::string_view Text) {
    if (Text.empty())
        return 0;
    const auto b = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
    // Tests the bound first, so a sequence cut off by the end of Text is refused without reading
    // past it.
    const auto continuation = [&](std::size_t I) {
        return I < Text.size() && (b(I) & 0xC0) == 0x80;
    };
    const unsigned char lead = b(0);
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // E0 9F BF would spell U+07FF, which fits in two bytes.
        if (lead == 0xE0 && b(1) < 0xA0)
            return 0; // overlong
        // ED A0 80 would be U+D800.
        if (lead == 0xED && b(1) >= 0xA0)
            return 0; // a surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if (lead == 0xF0 && b(1) < 0x90)
            return 0; // overlong
        // F4 90 80 80 would be U+110000.
        if (lead == 0xF4 && b(1) >= 0x90)
            return 0; // beyond U+10FFFF
        return 4;
    }
    return 0;
}

std::string ValidUtf8(std::string_view Text) {
    std::string text;
    text.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        const std::size_t length = Utf8SequenceLength(Text.substr(i));
        if (length == 0) {
            // Goes forward one byte only, so a cut-off E2 82 becomes two replacement characters.
            text += "\xEF\xBF\xBD";
            ++i;
        } else {
            text.append(Text.substr(i, length));
            i += length;
        }
    }
    return text;
}

char32_t Utf8CodePoint(std::string_view Sequence) {
    if (Sequence.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(Sequence[0]);
    const std::size_t length = Sequence.size();
    // The lead byte gives its low bits and each later byte six more: E2 82 AC goes 0x2, 0x82,
    // 0x20AC.
    char32_t code = length == 1   ? lead
                    : length == 2 ? lead & 0x1Fu
                    : length == 3 ? lead & 0x0Fu
                                  : lead & 0x07u;
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(Sequence[k]) & 0x3Fu);
    return code;
}

std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view Text) {
    std::vector<char32_t> codes;
    // Enough for any text, as each code point takes at least one byte.
    codes.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        const std::size_t length = Utf8SequenceLength(Text.substr(i));
        if (length == 0)
            return std::nullopt;
        codes.push_back(Utf8CodePoint(Text.substr(i, length)));
        i += length;
    }
    return codes;
}

// The range of Code is not checked, so a surrogate would come out as ill-formed bytes. U+00E7
// takes the two-byte branch and gives C3 A7.
std::string EncodeUtf8(char32_t Code) {
    std::string text;
    if (Code < 0x80) {
        text += static_cast<char>(Code);
    } else if (Code < 0x800) {
        text += static_cast<char>(0xC0 | (Code >> 6));
        text += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        text += static_cast<char>(0xE0 | (Code >> 12));
        text += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (Code >> 18));
        text += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (Code & 0x3F));
    }
    return text;
}

} // namespace kandilor
