/*
 * A thread timer drives everything here: each tick lists the thread's windows, and a matching box
 * has its texts gathered and its OK posted. The lists sit at file scope because the system's
 * callbacks are plain functions, so a new watcher clears what the last one kept, and watchers
 * cannot overlap.
 */
#include "tests/windows/ui/MessageBoxWatcher.h"

#include <windows.h>

#include <algorithm>

#include "tests/windows/ui/FormDriver.h"
#include "win32/Utf16.h"

namespace kandilor::test {

namespace {

std::vector<std::string> gBoxes;
std::vector<HWND> gAnswered;
UINT_PTR gTimer = 0;

std::wstring ClassOf(HWND Window) {
    wchar_t name[64] = {};
    GetClassNameW(Window, name, 64);
    return name;
}

BOOL CALLBACK CollectStaticText(HWND Child, LPARAM Texts) {
    if (_wcsicmp(ClassOf(Child).c_str(), L"Static") == 0) {
        const std::string text = TextOf(Child);
        if (!text.empty()) {
            auto& joined = *reinterpret_cast<std::string*>(Texts);
            joined += joined.empty() ? text : "\n" + text;
        }
    }
    return TRUE;
}

BOOL CALLBACK AnswerBox(HWND Window, LPARAM) {
    if (ClassOf(Window) == L"#32770" && WideTextOf(Window) == L"Kandilor" &&
        IsWindowVisible(Window) &&
        std::find(gAnswered.begin(), gAnswered.end(), Window) == gAnswered.end()) {
        // Noted before OK is posted, since the box may still be visible at the next tick and would
        // otherwise be recorded twice.
        gAnswered.push_back(Window);
        std::string texts;
        EnumChildWindows(Window, &CollectStaticText, reinterpret_cast<LPARAM>(&texts));
        gBoxes.push_back(texts);
        PostMessageW(Window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), &AnswerBox, 0);
}

} // namespace

TMessageBoxWatcher::TMessageBoxWatcher() {
    gBoxes.clear();
    gAnswered.clear();
    // Without a window the system picks the timer's id, which KillTimer needs later.
    gTimer = SetTimer(nullptr, 0, 50, &OnTimer);
}

TMessageBoxWatcher::~TMessageBoxWatcher() {
    KillTimer(nullptr, gTimer);
}

const std::vector<std::string>& TMessageBoxWatcher::Boxes() const {
    return gBoxes;
}

} // namespace kandilor::test
