#pragma once
// A window's or control's text, read and written as UTF-8.

#include <windows.h>

#include <string>
#include <string_view>

namespace kandilor {

std::wstring WindowText(HWND Window);
std::string ControlText(HWND Window);
// Raises EWin32Error when the control refuses the text.
void SetControlText(HWND Window, std::string_view Text);

} // namespace kandilor
