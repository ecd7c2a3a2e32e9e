/*
 * Looks up the system's text for an error code, trims it and converts it to UTF-8, either for a
 * message or for the exception thrown here. Each lookup that finds nothing yields an empty string,
 * which the callers replace with the code itself or pass on.
 */
#include "win32/Win32Errors.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

namespace kandilor {

namespace {

// FormatMessageW's text for Id, or empty.
std::wstring SystemText(DWORD Id) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer to its own block in buffer, hence the
    // cast. IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are supplied.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
        nullptr, Id, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Owned before the copy below, so the block is freed even if that copy throws.
    const TLocalMemory owned(buffer);
    if (length == 0 || buffer == nullptr)
        return {};
    return std::wstring(buffer, length);
}

std::wstring_view Trim(std::wstring_view Text) {
    constexpr std::wstring_view blanks = L" \t\r\n";
    const std::size_t first = Text.find_first_not_of(blanks);
    if (first == std::wstring_view::npos)
        return {};
    return Text.substr(first, Text.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::string SystemErrorText(HRESULT Code) {
    std::wstring text = SystemText(static_cast<DWORD>(Code));
    // For example, 0x80070005 without a text of its own is looked up again as 5.
    if (Trim(text).empty() && HRESULT_FACILITY(Code) == FACILITY_WIN32)
        text = SystemText(static_cast<DWORD>(HRESULT_CODE(Code)));
    return Utf16ToUtf8(Trim(text));
}

std::string OleErrorText(HRESULT Code) {
    std::string text = SystemErrorText(Code);
    if (!text.empty())
        return text;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "OLE error %.8lX", static_cast<unsigned long>(Code));
    return buffer;
}

std::string SystemErrorReason(DWORD Code) {
    std::wstring reason = SystemText(Code);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L' ' || reason.back() == L'.'))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(Code) : Utf16ToUtf8(reason);
}

void RaiseWin32Error(DWORD Code) {
    throw EWin32Error(Code, OleErrorText(HRESULT_FROM_WIN32(Code)));
}

void RaiseLastWin32Error() {
    // Read first, before another call can overwrite it.
    const DWORD code = GetLastError();
    RaiseWin32Error(code != ERROR_SUCCESS ? code : ERROR_NOT_ENOUGH_MEMORY);
}

} // namespace kandilor
