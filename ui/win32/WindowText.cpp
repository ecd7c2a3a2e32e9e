/*
 * Reads and writes window text, converting to and from UTF-8 for controls; a failed read gives an
 * empty string, a failed write raises.
 */
#include "ui/win32/WindowText.h"

#include <algorithm>

#include "win32/Utf16.h"
#include "win32/Win32Errors.h"

namespace kandilor {

std::wstring WindowText(HWND Window) {
    const int length = GetWindowTextLengthW(Window);
    // Room for the terminator: length 5 makes 6, and the resize below keeps the characters copied.
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int copied = GetWindowTextW(Window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

std::string ControlText(HWND Window) {
    return Utf16ToUtf8(WindowText(Window));
}

void SetControlText(HWND Window, std::string_view Text) {
    const std::wstring text = Utf8ToUtf16(Text);
    if (!SetWindowTextW(Window, text.c_str()))
        RaiseLastWin32Error();
}

} // namespace kandilor
