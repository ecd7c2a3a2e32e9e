#pragma once
// The two ways a late-bound conversation with the peer goes wrong. A failed
// call is an automation error; a value that cannot become the type asked for
// is a conversion error. They are unrelated types on purpose: the reader
// absorbs the first inside one shape and never the second.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kandilor {

// An OLE status code (HRESULT) as its 32-bit signed value.
using THResult = std::int32_t;

constexpr THResult HResultFromBits(std::uint32_t Bits) {
    return static_cast<THResult>(Bits);
}

inline constexpr THResult kEFail = HResultFromBits(0x80004005u);
inline constexpr THResult kEAccessDenied = HResultFromBits(0x80070005u);
inline constexpr THResult kEInvalidArg = HResultFromBits(0x80070057u);
inline constexpr THResult kDispEMemberNotFound = HResultFromBits(0x80020003u);
inline constexpr THResult kDispETypeMismatch = HResultFromBits(0x80020005u);
inline constexpr THResult kDispEUnknownName = HResultFromBits(0x80020006u);
inline constexpr THResult kDispEOverflow = HResultFromBits(0x8002000Au);
inline constexpr THResult kDispEBadIndex = HResultFromBits(0x8002000Bu);
inline constexpr THResult kDispEBadParamCount = HResultFromBits(0x8002000Eu);
inline constexpr THResult kRpcEDisconnected = HResultFromBits(0x80010108u);
inline constexpr THResult kCoEClassString = HResultFromBits(0x800401F3u);

// The system's descriptions of the two conversion failures, as OLE gives them.
inline constexpr const char* kTypeMismatchText = "Type mismatch.";
inline constexpr const char* kOverflowText = "Out of present range.";

// A late-bound call failed. Message is the description the peer or the
// system supplied (UTF-8), shown to the user unchanged.
class EAutomationError : public std::runtime_error {
public:
    EAutomationError(THResult Code, const std::string& Message);
    THResult Code() const noexcept { return FCode; }

private:
    THResult FCode;
};

// A value could not be converted to the number, integer, Boolean, string or
// object it was read as. Code is kDispETypeMismatch or kDispEOverflow.
class EConversionError : public std::runtime_error {
public:
    EConversionError(THResult Code, const std::string& Message);
    THResult Code() const noexcept { return FCode; }

private:
    THResult FCode;
};

} // namespace kandilor
