// kandilor.exe: starts the one window and runs its message loop until the
// window is closed. No command line is read, nothing is stored.

#include <windows.h>

#include "ui/win32/CalculatorForm.h"
#include "ui/win32/ExceptionBarrier.h"
#include "win32/Win32Errors.h"

namespace {

int RunMessageLoop(kandilor::TCalculatorForm& CalculatorForm) {
    MSG message{};
    // The program ends with its window; a read still under way is not waited
    // for (its worker ends with the process).
    while (CalculatorForm.Handle() != nullptr) {
        const BOOL received = GetMessageW(&message, nullptr, 0, 0);
        if (received == 0)
            return static_cast<int>(message.wParam);
        if (received == -1)
            kandilor::RaiseLastWin32Error();
        if (!CalculatorForm.PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE /*Instance*/, HINSTANCE /*Previous*/, PWSTR /*CommandLine*/,
                    int CmdShow) {
    try {
        // The window is the program's only top-level window, so it carries the
        // task-bar button; its caption, the application title, is "Kandilor",
        // and so is the title of every message box.
        kandilor::TCalculatorForm CalculatorForm;
        CalculatorForm.Show(CmdShow);
        return RunMessageLoop(CalculatorForm);
    } catch (...) {
        kandilor::ShowUnexpectedError(nullptr, kandilor::CurrentExceptionMessage());
        return 1;
    }
}
