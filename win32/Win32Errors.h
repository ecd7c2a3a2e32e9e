#pragma once
// The system's own words for a failed call: the texts of error codes, and a
// failed Win32 call as an exception carrying them.

#include <windows.h>

#include <stdexcept>
#include <string>

namespace kandilor {

// The system's description of Code (FormatMessageW, in the user's language),
// without trailing line breaks and blanks; empty when the system has none.
// A Win32 HRESULT without its own entry is looked up as its Win32 code.
std::string SystemErrorText(HRESULT Code);

// SystemErrorText, or "OLE error 800401F3" (the code in eight upper-case
// hexadecimal digits) when the system has no text for it.
std::string OleErrorText(HRESULT Code);

// The system's description of a Win32 error code as the reason at the end
// of a longer message ("<file>: <reason>"): trailing line breaks, blanks
// and full stops cut; "error 5" (the code in decimal) when the system has
// no text for it.
std::string SystemErrorReason(DWORD Code);

class EWin32Error : public std::runtime_error {
public:
    EWin32Error(DWORD Code, const std::string& Message)
        : std::runtime_error(Message), FCode(Code) {}
    DWORD Code() const noexcept { return FCode; }

private:
    DWORD FCode;
};

// Raises EWin32Error for Code with the system's description of it.
[[noreturn]] void RaiseWin32Error(DWORD Code);

// The same for GetLastError(). GDI's creation calls often fail without
// setting it; callers clear it first, and a failure that left it clear
// counts as GDI having run out of room, the one way those calls fail.
[[noreturn]] void RaiseLastWin32Error();

} // namespace kandilor
