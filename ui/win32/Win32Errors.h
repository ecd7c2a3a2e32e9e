#pragma once
// A failed Win32 call as an exception carrying the system's own text.

#include <windows.h>

#include <stdexcept>
#include <string>

namespace kandilor {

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
