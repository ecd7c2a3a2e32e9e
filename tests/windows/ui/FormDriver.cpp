/*
 * Drives the calculator form from a test on the form's own thread. Some helpers send messages
 * straight to the controls, which are handled before the helper returns; the pump helpers run the
 * message loop for whatever arrives through the queue. InputsAsShown reads the controls back, so
 * that a test can recalculate from the same inputs and compare the result with the window.
 */
#include "tests/windows/ui/FormDriver.h"

#include "win32/Utf16.h"

namespace kandilor::test {

std::wstring WideTextOf(HWND Control) {
    const int length = GetWindowTextLengthW(Control);
    // One unit more than the length, for the terminating null; the resize then cuts the text to
    // what was really copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(Control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::string TextOf(HWND Control) {
    return Utf16ToUtf8(WideTextOf(Control));
}

void SetEditText(HWND Edit, std::string_view Text) {
    const std::wstring text = Utf8ToUtf16(Text);
    SendMessageW(Edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TypeText(HWND Edit, std::wstring_view Text) {
    // Puts the caret after the existing text with nothing selected, so the characters are
    // appended.
    SendMessageW(Edit, EM_SETSEL, static_cast<WPARAM>(GetWindowTextLengthW(Edit)), -1);
    for (wchar_t character : Text)
        SendMessageW(Edit, WM_CHAR, static_cast<WPARAM>(character), 1);
}

void PickProfile(TCalculatorForm& Form, int Index) {
    HWND combo = Form.Host().Control("ProfileCombo");
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(Index), 0);
    // CB_SETCURSEL doesn't notify the parent, so the selection change that a user's pick would
    // cause is sent by hand.
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

void ClickReadButton(TCalculatorForm& Form) {
    SendMessageW(Form.Host().Control("ReadSelectionButton"), BM_CLICK, 0, 0);
}

TRecalcInputs InputsAsShown(const TCalculatorForm& Form, const std::string& DecimalSeparator) {
    TRecalcInputs inputs(Form.Mode(), Form.Selection());
    inputs.ModulePitchText = TextOf(Form.Host().Control("ModulePitchEdit"));
    inputs.RowPitchText = TextOf(Form.Host().Control("RowPitchEdit"));
    inputs.VoltageText = TextOf(Form.Host().Control("VoltageEdit"));
    inputs.WattsText = TextOf(Form.Host().Control("WattsEdit"));
    inputs.ReserveText = TextOf(Form.Host().Control("ReserveEdit"));
    // A disabled read button is taken as the sign of a read under way.
    inputs.ReadUnderWay = !IsWindowEnabled(Form.Host().Control("ReadSelectionButton"));
    inputs.DecimalSeparator = DecimalSeparator;
    return inputs;
}

TRecalcResult RecalculateAsShown(const TCalculatorForm& Form, const std::string& DecimalSeparator) {
    return RecalculateResults(InputsAsShown(Form, DecimalSeparator));
}

// Returns true when the form takes the key itself. Otherwise the key goes to the focused control,
// and any character it makes is only posted, so it arrives at the next pump. The system's key
// state is untouched.
bool PressKey(TCalculatorForm& Form, HWND Focus, WPARAM VirtualKey) {
    SetFocus(Focus);
    MSG message{};
    message.hwnd = Focus;
    message.message = WM_KEYDOWN;
    message.wParam = VirtualKey;
    message.lParam = 1;
    message.time = GetMessageTime();
    if (Form.PreTranslateMessage(message))
        return true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return false;
}

void PumpPending(TCalculatorForm* Form) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The handle is checked for each message, since an earlier one may have closed the window.
        // Form may be null.
        if (Form != nullptr && Form->Handle() != nullptr && Form->PreTranslateMessage(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Pumps and tests Done before looking at the clock, so even a zero timeout gives one full pass.
bool PumpUntil(TCalculatorForm* Form, const std::function<bool()>& Done,
               std::chrono::milliseconds Timeout) {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    for (;;) {
        PumpPending(Form);
        if (Done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Wakes for posted and for sent messages, the workers' hand-over included.
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void PumpFor(TCalculatorForm* Form, std::chrono::milliseconds Duration) {
    PumpUntil(
        Form, [] { return false; }, Duration);
}

RECT RectInParent(HWND Control) {
    RECT rect;
    GetWindowRect(Control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(Control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE ClientSize(HWND Window) {
    RECT client;
    GetClientRect(Window, &client);
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    return SIZE{client.right, client.bottom};
}

void ResizeClient(HWND Window, int Width, int Height, int Dpi) {
    // The frame grows outwards from the wanted client area, so its left and top can turn negative:
    // with 8-pixel borders a width of 400 becomes -8 to 408, and the window is set 416 wide.
    RECT frame{0, 0, Width, Height};
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_STYLE)),
                             FALSE, static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_EXSTYLE)),
                             static_cast<UINT>(Dpi));
    SetWindowPos(Window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace kandilor::test
