/*
 * Appends JSON to one growing string as calls arrive, using a single comma flag instead of a
 * nesting stack. Values, keys and opening brackets pass through BeforeValue, which places the
 * comma; Key then clears the flag so its value follows the colon directly. Callers must pair each
 * Begin with its End and precede every object value with a Key.
 */
#include "app/cli/JsonWriter.h"
#include "base/Utf8Text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kandilor {

void TJsonWriter::BeforeValue() {
    if (FNeedComma)
        FText += ',';
    FNeedComma = true;
}

void TJsonWriter::Open(char Bracket) {
    BeforeValue();
    FText += Bracket;
    FNeedComma = false;
}

// A closed container counts as a value of its parent, even when empty: in [[],1] this flag yields
// the comma before 1.
void TJsonWriter::Close(char Bracket) {
    FText += Bracket;
    FNeedComma = true;
}

void TJsonWriter::Key(std::string_view Name) {
    String(Name);
    FText += ':';
    FNeedComma = false;
}

// JSON text must be UTF-8: a byte that starts no well-formed sequence (a
// document name from a peer may hold anything) becomes U+FFFD.
void TJsonWriter::String(std::string_view Text) {
    BeforeValue();
    FText += '"';
    for (std::size_t i = 0; i < Text.size();) {
        const std::size_t length = Utf8SequenceLength(Text.substr(i));
        if (length == 0) {
            FText += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (length > 1) {
            FText.append(Text.substr(i, length));
            i += length;
            continue;
        }
        const char c = Text[i++];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            FText += '\\';
            FText += c;
        } else if (byte < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            FText += "\\u00";
            FText += kHex[byte >> 4];
            FText += kHex[byte & 0xF];
        } else {
            FText += c;
        }
    }
    FText += '"';
}

void TJsonWriter::Number(double Value) {
    BeforeValue();
    if (!std::isfinite(Value)) {
        FText += "null";
        return;
    }
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // 32 suffice. to_chars adds no terminator; result.ptr marks the end.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), Value);
    FText.append(buffer.data(), result.ptr);
}

void TJsonWriter::Integer(std::int64_t Value) {
    BeforeValue();
    FText += std::to_string(Value);
}

void TJsonWriter::Boolean(bool Value) {
    BeforeValue();
    FText += Value ? "true" : "false";
}

} // namespace kandilor
