#pragma once
// Drives the calculator window as the keyboard and mouse reach it: through
// the window messages its controls receive. Everything runs on the test's
// thread, which owns the window.

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "estimate/Recalculation.h"
#include "ui/win32/CalculatorForm.h"

namespace kandilor::test {

std::string TextOf(HWND Control);
std::wstring WideTextOf(HWND Control);

// WM_SETTEXT, as pasting a whole new text does; the edit box reports the change.
void SetEditText(HWND Edit, std::string_view Text);

// One WM_CHAR per character (UTF-16 units), as typing sends them.
void TypeText(HWND Edit, std::wstring_view Text);

// The list's item Index chosen, and the change reported to its parent as the
// list does when the user picks an item.
void PickProfile(TCalculatorForm& Form, int Index);

void ClickReadButton(TCalculatorForm& Form);

// The window's current inputs as its recalculation reads them; the
// selection is the window's own.
TRecalcInputs InputsAsShown(const TCalculatorForm& Form, const std::string& DecimalSeparator = ",");

// What the portable recalculation makes of the window's current inputs.
TRecalcResult RecalculateAsShown(const TCalculatorForm& Form,
                                 const std::string& DecimalSeparator = ",");

// Enter pressed while Focus has the focus, as the message loop hands it to
// the dialog navigation. True when the navigation used the key.
bool PressKey(TCalculatorForm& Form, HWND Focus, WPARAM VirtualKey);

// Runs the test thread's messages (with the form's dialog navigation) until
// Done holds or Timeout passes; true when Done held.
bool PumpUntil(TCalculatorForm* Form, const std::function<bool()>& Done,
               std::chrono::milliseconds Timeout = std::chrono::seconds(20));

// Runs the messages already waiting.
void PumpPending(TCalculatorForm* Form = nullptr);

// Runs the test thread's messages for Duration: what the system still has to
// deliver after a change (paints, size and position messages) arrives.
void PumpFor(TCalculatorForm* Form, std::chrono::milliseconds Duration);

// The rectangle of Control relative to its parent's client area.
RECT RectInParent(HWND Control);

SIZE ClientSize(HWND Window);

// Gives Window a client area of Width x Height pixels, frame sized for Dpi,
// as dragging its border does.
void ResizeClient(HWND Window, int Width, int Height, int Dpi);

} // namespace kandilor::test
