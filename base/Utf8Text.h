#pragma once
// Text from a peer, a drawing file or a file name may hold any bytes; what
// Kandilor writes as text (JSON, model files, the estimate sheet) is UTF-8.
// Well-formed means strict UTF-8: no overlong forms, no surrogates, nothing
// past U+10FFFF.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kandilor {

// The length of the well-formed UTF-8 sequence at the start of Text, or 0.
std::size_t Utf8SequenceLength(std::string_view Text);

// The code point of the well-formed sequence Sequence (of the length
// Utf8SequenceLength gave it).
char32_t Utf8CodePoint(std::string_view Sequence);

// Text with every byte that starts no well-formed sequence made U+FFFD.
std::string ValidUtf8(std::string_view Text);

// The code points of Text, or nothing when any byte of it is not part of a
// well-formed sequence.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view Text);

// The UTF-8 sequence of Code, a Unicode scalar value.
std::string EncodeUtf8(char32_t Code);

} // namespace kandilor
