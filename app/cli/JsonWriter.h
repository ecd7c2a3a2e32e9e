#pragma once
// A small JSON writer: UTF-8 strings escaped, doubles in their shortest
// round-trip form, non-finite numbers as null.

#include <cstdint>
#include <string>
#include <string_view>

namespace kandilor {

class TJsonWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(std::string_view Name);
    void String(std::string_view Text);
    void Number(double Value);
    void Integer(std::int64_t Value);
    void Boolean(bool Value);

    const std::string& Text() const { return FText; }

private:
    void Open(char Bracket);
    void Close(char Bracket);
    void BeforeValue();

    std::string FText;
    bool FNeedComma = false;
};

} // namespace kandilor
