#pragma once
// Answers the dialogs that the test's own thread shows, message boxes
// titled "Kandilor" aside (TMessageBoxWatcher answers those): while the
// watcher lives, a thread timer looks for each new dialog, keeps what it
// shows and hands it to the test's answer, which presses its keys or
// buttons. The timer runs inside the dialog's own message loop, so a test
// can run code that shows one modally.

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kandilor::test {

struct TDialogControl {
    std::string Class; // as GetClassNameW gives it ("Edit", "Button", …)
    int Id = 0;
    std::string Text;
    RECT Rect{}; // in the dialog's client area
    bool Enabled = true;
    bool DefaultButton = false;
};

struct TDialogSeen {
    std::string Title;
    HWND Owner = nullptr;
    // In the order the dialog holds them, which is its tab order.
    std::vector<TDialogControl> Controls;
    RECT Rect{};     // the dialog on the screen
    int FocusId = 0; // the control with the keyboard's focus as it showed
    UINT Dpi = 0;    // the dialog's resolution
};

class TDialogWatcher {
public:
    using TAnswer = std::function<void(HWND Dialog, const TDialogSeen& Seen)>;

    explicit TDialogWatcher(TAnswer Answer);
    ~TDialogWatcher();
    TDialogWatcher(const TDialogWatcher&) = delete;
    TDialogWatcher& operator=(const TDialogWatcher&) = delete;

    // The dialogs answered so far, in the order they showed.
    const std::vector<TDialogSeen>& Dialogs() const;
};

// Keys struck one after the other, through the system's input queue.
void StrikeKeys(std::initializer_list<WORD> Keys);
// Text typed as a keyboard layout types it: one Unicode keystroke per
// UTF-16 unit.
void TypeKeys(std::wstring_view Text);

} // namespace kandilor::test
