#pragma once
// Text onto the clipboard as the system's Unicode text, which every program
// pastes: a spreadsheet, a mail, a quote.

#include <windows.h>

#include <string_view>

namespace kandilor {

// Replaces the clipboard's content with Text (UTF-8) as CF_UNICODETEXT,
// Owner holding the clipboard while it is written. Raises EWin32Error with
// the system's text when the clipboard cannot be opened or written; the
// clipboard is closed and no memory is left behind on every path.
void CopyTextToClipboard(HWND Owner, std::string_view Text);

} // namespace kandilor
