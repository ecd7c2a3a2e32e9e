#include "tests/windows/ui/PopupMenuWatcher.h"

#include <algorithm>

#include "win32/Utf16.h"

namespace kandilor::test {

namespace {

using namespace std::chrono_literals;

// The system's class of popup menu windows.
constexpr const wchar_t* kMenuClass = L"#32768";

struct TSearch {
    HWND Found = nullptr;
};

BOOL CALLBACK FindVisibleMenu(HWND Window, LPARAM Search) {
    wchar_t name[16] = {};
    GetClassNameW(Window, name, 16);
    if (std::wstring(name) == kMenuClass && IsWindowVisible(Window)) {
        reinterpret_cast<TSearch*>(Search)->Found = Window;
        return FALSE;
    }
    return TRUE;
}

// Each key struck and let go, one after the other.
void Strike(const std::vector<WORD>& Keys) {
    std::vector<INPUT> inputs;
    for (WORD key : Keys) {
        for (DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

TMenuSeen Describe(HWND MenuWindow, int& Highlighted) {
    TMenuSeen seen;
    Highlighted = -1;
    GetWindowRect(MenuWindow, &seen.Rect);
    // Sent to the menu's thread, which answers inside the menu's loop.
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(MenuWindow, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer))
        return seen;
    const auto menu = reinterpret_cast<HMENU>(answer);
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        seen.Items.push_back(Utf16ToUtf8(text));
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        seen.Enabled.push_back((state & (MF_GRAYED | MF_DISABLED)) == 0);
        if ((state & MF_HILITE) != 0)
            Highlighted = i;
    }
    return seen;
}

} // namespace

TPopupMenuWatcher::TPopupMenuWatcher(TAnswer Answer)
    : FThread(GetCurrentThreadId()), FAnswer(Answer), FWatcher([this] { Watch(); }) {}

TPopupMenuWatcher::~TPopupMenuWatcher() {
    FStop = true;
    FWatcher.join();
}

std::vector<TMenuSeen> TPopupMenuWatcher::Menus() const {
    const std::scoped_lock guard(FLock);
    return FMenus;
}

HWND TPopupMenuWatcher::FindOpenMenu() const {
    TSearch search;
    EnumThreadWindows(FThread, &FindVisibleMenu, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

void TPopupMenuWatcher::Watch() {
    // A key that opened some other modal loop (the window menu's keyboard
    // mode shows no popup) would hold the test's thread for good: Escape
    // ends such a loop once the wait has been long enough.
    auto idleSince = std::chrono::steady_clock::now();
    while (!FStop) {
        HWND menu = FindOpenMenu();
        if (menu == nullptr) {
            if (std::chrono::steady_clock::now() - idleSince > 20s) {
                PostThreadMessageW(FThread, WM_KEYDOWN, VK_ESCAPE, 0);
                idleSince = std::chrono::steady_clock::now();
            }
            Sleep(10);
            continue;
        }
        int highlighted = -1;
        TMenuSeen seen = Describe(menu, highlighted);
        if (FAnswer == TAnswer::Close) {
            Strike({VK_ESCAPE});
        } else {
            // Down from the item the pointer may have lit as the menu
            // opened under it, or from none: as many as reach the item.
            const int wanted = FAnswer == TAnswer::ChooseFirst ? 0 : 1;
            const int count = std::max(static_cast<int>(seen.Items.size()), wanted + 1);
            const int downs = highlighted < 0 ? wanted + 1 : (wanted - highlighted + count) % count;
            std::vector<WORD> keys(static_cast<std::size_t>(downs), VK_DOWN);
            keys.push_back(VK_RETURN);
            Strike(keys);
        }
        // Counted once it has closed, so that a test that waits for it
        // finds the menu's work done. Should the keys never arrive, Escape
        // goes to the menu's loop directly: the test fails, it does not hang.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!FStop && IsWindow(menu) && IsWindowVisible(menu)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                seen.Answered = false;
                PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            }
            Sleep(10);
        }
        idleSince = std::chrono::steady_clock::now();
        const std::scoped_lock guard(FLock);
        FMenus.push_back(std::move(seen));
    }
}

} // namespace kandilor::test
