#include "ui/win32/Clipboard.h"

#include <cstring>
#include <string>

#include "win32/GlobalLock.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"
#include "win32/Win32Errors.h"

namespace kandilor {

namespace {

// Another program may hold the clipboard for a moment, as clipboard viewers
// and managers do after every change; a few tries spare the user an error
// for that.
constexpr int kOpenTries = 5;
constexpr DWORD kOpenRetryMs = 20;

// The clipboard from OpenClipboard to CloseClipboard.
using TOpenClipboard = TUniqueCall<&CloseClipboard>;

// Opens the clipboard for Owner, tried again while another program holds it.
TOpenClipboard OpenClipboardFor(HWND Owner) {
    for (int attempt = 1; !OpenClipboard(Owner); ++attempt) {
        if (attempt == kOpenTries)
            RaiseLastWin32Error();
        Sleep(kOpenRetryMs);
    }
    return TOpenClipboard();
}

} // namespace

void CopyTextToClipboard(HWND Owner, std::string_view Text) {
    const std::wstring text = Utf8ToUtf16(Text);
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    // Freed unless handed on: the clipboard takes it over once
    // SetClipboardData succeeds.
    TGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory)
        RaiseLastWin32Error();
    {
        const TGlobalLock<wchar_t> lock(memory.Get());
        std::memcpy(lock.Get(), text.c_str(), bytes);
    }
    const TOpenClipboard clipboard = OpenClipboardFor(Owner);
    if (!EmptyClipboard())
        RaiseLastWin32Error();
    if (SetClipboardData(CF_UNICODETEXT, memory.Get()) == nullptr)
        RaiseLastWin32Error();
    static_cast<void>(memory.Release());
}

} // namespace kandilor
