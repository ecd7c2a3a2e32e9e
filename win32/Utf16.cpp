/*
 * Converts between UTF-8 and UTF-16 by decoding one code point at a time and appending it in the
 * other encoding. Ill-formed input never stops a conversion: a replacement character goes out and
 * reading continues behind the bad part. No state is kept between calls.
 */
#include "win32/Utf16.h"

#include <cstdint>

namespace kandilor {

static_assert(sizeof(wchar_t) == 2, "COM strings are UTF-16");

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::wstring& Out, char32_t Code) {
    if (Code < 0x10000) {
        Out += static_cast<wchar_t>(Code);
        return;
    }
    // U+1F600 leaves offset 0xF600: its top ten bits, 0x3D, give 0xD83D and its low ten, 0x200,
    // give 0xDE00.
    const char32_t offset = Code - 0x10000;
    Out += static_cast<wchar_t>(0xD800 + (offset >> 10));
    Out += static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
}

void AppendUtf8(std::string& Out, char32_t Code) {
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | (Code >> 6));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        // U+20AC becomes E2 82 AC: four bits in the lead byte, then six in each continuation byte.
        Out += static_cast<char>(0xE0 | (Code >> 12));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Code >> 18));
        Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

bool IsHighSurrogate(wchar_t C) {
    return C >= 0xD800 && C <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t C) {
    return C >= 0xDC00 && C <= 0xDFFF;
}

} // namespace

std::wstring Utf8ToUtf16(std::string_view Text) {
    std::wstring out;
    // Enough for the whole result, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(Text.size());
    std::size_t at = 0;
    while (at < Text.size()) {
        const auto lead = static_cast<unsigned char>(Text[at]);
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            ++at;
            continue;
        }
        // The lead byte fixes the length, the code point's first bits and
        // the range the second byte must fall in (which rules out overlong
        // forms, surrogates and code points above U+10FFFF).
        std::size_t length = 0;
        char32_t code = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            // After 0xE0 a second byte below 0xA0 would encode less than 0x800; after 0xED one
            // above 0x9F would encode a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            // After 0xF0 a second byte below 0x90 would encode less than 0x10000; after 0xF4 one
            // above 0x8F would pass U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            out += static_cast<wchar_t>(kReplacement);
            ++at;
            continue;
        }
        std::size_t taken = 1;
        bool complete = true;
        for (; taken < length; ++taken) {
            if (at + taken >= Text.size()) {
                complete = false;
                break;
            }
            const auto next = static_cast<unsigned char>(Text[at + taken]);
            const unsigned char from = taken == 1 ? low : 0x80;
            const unsigned char to = taken == 1 ? high : 0xBF;
            if (next < from || next > to) {
                complete = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // An ill-formed sequence is replaced once, and reading resumes at
        // the first byte that did not belong to it.
        AppendUtf16(out, complete ? code : kReplacement);
        // Counts the lead byte, so the loop always advances. E2 82 41 takes two bytes for one
        // U+FFFD, and 41 is then read as a letter.
        at += taken;
    }
    return out;
}

std::string Utf16ToUtf8(std::wstring_view Text) {
    std::string out;
    // Only a starting size: a single unit can need three bytes, so the string may still grow.
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const wchar_t c = Text[i];
        if (IsHighSurrogate(c) && i + 1 < Text.size() && IsLowSurrogate(Text[i + 1])) {
            // Reverses the split in AppendUtf16: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200,
            // which is U+1F600.
            const char32_t code = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                                  (static_cast<char32_t>(Text[i + 1]) - 0xDC00);
            AppendUtf8(out, code);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            // Only this unit is consumed; the next one is judged on its own and may start a valid
            // pair.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, static_cast<char32_t>(c));
        }
    }
    return out;
}

} // namespace kandilor
