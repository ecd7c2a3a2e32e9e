/*
 * Polls for dialogs: a 50 ms thread timer enumerates the thread's top-level windows, records each
 * visible dialog not met before, control by control, and hands the record to the test's answer.
 * The state is global because the timer callback gets no pointer to the watcher, so one watcher
 * may live at a time. Its records stay until the next watcher clears them. The key helpers queue
 * input for whichever window has the focus.
 */
#include "tests/windows/ui/DialogWatcher.h"

#include <algorithm>

#include "tests/windows/ui/FormDriver.h"

namespace kandilor::test {

namespace {

TDialogWatcher::TAnswer gAnswer;
std::vector<TDialogSeen> gDialogs;
std::vector<HWND> gAnswered;
UINT_PTR gTimer = 0;

std::string ClassOf(HWND Window) {
    wchar_t name[64] = {};
    GetClassNameW(Window, name, 64);
    std::string text;
    for (const wchar_t* c = name; *c != 0; ++c)
        text += static_cast<char>(*c < 128 ? *c : '?');
    return text;
}

BOOL CALLBACK CollectControl(HWND Child, LPARAM Seen) {
    auto& seen = *reinterpret_cast<TDialogSeen*>(Seen);
    TDialogControl control;
    control.Class = ClassOf(Child);
    control.Id = GetDlgCtrlID(Child);
    control.Text = TextOf(Child);
    GetWindowRect(Child, &control.Rect);
    // MapWindowPoints takes the rectangle as two points, hence the count of 2.
    MapWindowPoints(HWND_DESKTOP, GetParent(Child), reinterpret_cast<POINT*>(&control.Rect), 2);
    control.Enabled = IsWindowEnabled(Child) != FALSE;
    // The low style bits mean a button type only on a button: a centred edit (ES_CENTER) also has
    // the value 1 there, so the class is checked too.
    control.DefaultButton =
        (GetWindowLongPtrW(Child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
        _stricmp(control.Class.c_str(), "Button") == 0;
    seen.Controls.push_back(std::move(control));
    return TRUE;
}

BOOL CALLBACK AnswerDialog(HWND Window, LPARAM) {
    if (ClassOf(Window) != "#32770" || !IsWindowVisible(Window) || TextOf(Window) == "Kandilor" ||
        std::find(gAnswered.begin(), gAnswered.end(), Window) != gAnswered.end())
        return TRUE;
    // Marked before the answer runs: the answer may pump messages, and a timer tick inside it
    // would otherwise answer the same dialog again.
    gAnswered.push_back(Window);
    TDialogSeen seen;
    seen.Title = TextOf(Window);
    seen.Owner = GetWindow(Window, GW_OWNER);
    GetWindowRect(Window, &seen.Rect);
    seen.FocusId = GetDlgCtrlID(GetFocus());
    seen.Dpi = GetDpiForWindow(Window);
    EnumChildWindows(Window, &CollectControl, reinterpret_cast<LPARAM>(&seen));
    gDialogs.push_back(seen);
    if (gAnswer)
        gAnswer(Window, seen);
    return TRUE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), &AnswerDialog, 0);
}

void Send(std::vector<INPUT>& Inputs) {
    SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
}

} // namespace

// With no window, SetTimer picks the id itself; the destructor needs it and must run on the same
// thread.
TDialogWatcher::TDialogWatcher(TAnswer Answer) {
    gAnswer = std::move(Answer);
    gDialogs.clear();
    gAnswered.clear();
    gTimer = SetTimer(nullptr, 0, 50, &OnTimer);
}

TDialogWatcher::~TDialogWatcher() {
    KillTimer(nullptr, gTimer);
    gAnswer = nullptr;
}

const std::vector<TDialogSeen>& TDialogWatcher::Dialogs() const {
    return gDialogs;
}

// Each key is released before the next goes down, so a modifier can't be held here.
void StrikeKeys(std::initializer_list<WORD> Keys) {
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
    Send(inputs);
}

void TypeKeys(std::wstring_view Text) {
    std::vector<INPUT> inputs;
    for (wchar_t character : Text) {
        for (DWORD flags : {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = character;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    Send(inputs);
}

} // namespace kandilor::test
