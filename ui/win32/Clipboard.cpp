#include "ui/win32/Clipboard.h"

#include <cstring>
#include <string>
#include <utility>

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

// OpenClipboard to CloseClipboard.
class TOpenClipboard {
public:
    explicit TOpenClipboard(HWND Owner) {
        for (int attempt = 1; !OpenClipboard(Owner); ++attempt) {
            if (attempt == kOpenTries)
                RaiseLastWin32Error();
            Sleep(kOpenRetryMs);
        }
    }
    ~TOpenClipboard() { CloseClipboard(); }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
};

// GlobalLock to GlobalUnlock.
class TGlobalLock {
public:
    explicit TGlobalLock(HGLOBAL Memory) : FMemory(Memory), FData(GlobalLock(Memory)) {
        if (FData == nullptr)
            RaiseLastWin32Error();
    }
    ~TGlobalLock() { GlobalUnlock(FMemory); }
    TGlobalLock(const TGlobalLock&) = delete;
    TGlobalLock& operator=(const TGlobalLock&) = delete;

    void* Data() const noexcept { return FData; }

private:
    HGLOBAL FMemory;
    void* FData;
};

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
        const TGlobalLock lock(memory.Get());
        std::memcpy(lock.Data(), text.c_str(), bytes);
    }
    const TOpenClipboard clipboard(Owner);
    if (!EmptyClipboard())
        RaiseLastWin32Error();
    if (SetClipboardData(CF_UNICODETEXT, memory.Get()) == nullptr)
        RaiseLastWin32Error();
    static_cast<void>(memory.Release());
}

} // namespace kandilor
