#pragma once
// UTF-8, the core's strings, to and from UTF-16, what COM and the W
// functions speak. Neither direction fails: what cannot be carried over
// becomes U+FFFD, the replacement character.

#include <string>
#include <string_view>

namespace kandilor {

// Each maximal ill-formed subsequence of the UTF-8 (a stray continuation
// byte, a truncated sequence, an overlong form, an encoded surrogate, a code
// point above U+10FFFF) becomes one U+FFFD; characters outside the BMP
// become surrogate pairs.
std::wstring Utf8ToUtf16(std::string_view Text);

// Surrogate pairs become the character they encode; an unpaired surrogate
// becomes U+FFFD. Embedded NULs are kept.
std::string Utf16ToUtf8(std::wstring_view Text);

} // namespace kandilor
