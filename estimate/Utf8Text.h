#pragma once
// Text from a peer or a file name may hold any bytes; what kandilor-cli
// writes as text (JSON, the estimate sheet) is UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace kandilor {

// The length of the well-formed UTF-8 sequence at the start of Text, or 0.
std::size_t Utf8SequenceLength(std::string_view Text);

// The code point of the well-formed sequence Sequence (of the length
// Utf8SequenceLength gave it).
char32_t Utf8CodePoint(std::string_view Sequence);

// Text with every byte that starts no well-formed sequence made U+FFFD.
std::string ValidUtf8(std::string_view Text);

} // namespace kandilor
