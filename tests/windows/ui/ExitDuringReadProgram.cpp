// Closes its calculator window while a read is under way and ends, as
// kandilor.exe does when the user closes it. The exit test runs it:
//   reading       the read is still running when the program ends
//   handing-over  the read has ended and its worker waits to hand over to a
//                 main thread that has left its message loop for good
// Either way the program must end at once, with status 0.
#include <windows.h>

#include <string>

#include "tests/windows/ui/FormDriver.h"
#include "tests/windows/ui/ScriptedRead.h"
#include "ui/win32/CalculatorForm.h"

int main(int argc, char** argv) {
    using namespace kandilor;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "reading" && mode != "handing-over")
        return 2;

    test::TScriptedRead script;
    script.Hold();
    script.ReturnSelection(test::SquareLetterSelection("Tabela", 100, 100));
    TCalculatorFormOptions options;
    options.ReadSelection = script.Function();
    {
        TCalculatorForm form(std::move(options));
        form.Show(SW_SHOWNORMAL);
        test::ClickReadButton(form);
        if (!script.WaitStarted(1))
            return 3;
        PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
        MSG message{};
        while (form.Handle() != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (!form.PreTranslateMessage(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        if (mode == "handing-over") {
            script.Release();
            if (!script.WaitFinished(1))
                return 4;
            // Time for the worker to reach its hand-over and wait there.
            Sleep(300);
        }
    }
    return 0;
}
