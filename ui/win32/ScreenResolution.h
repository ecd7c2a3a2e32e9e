#pragma once
// The resolution a window is shown at, and the frame around a client area at
// a resolution. Windows 10 (1607) and later answer both per window; older
// systems have no such calls, so they are looked up when the program runs
// and the system's one resolution stands in where they are missing.

#include <windows.h>

namespace kandilor {

// Dots per inch of the monitor Window is on; 96 when nothing answers.
int WindowDpi(HWND Window) noexcept;

// Grows Rect from a client area to the whole window of the given styles
// (no menu) at Dpi. False, with the last error set, when the system refuses.
bool AdjustFrameForDpi(RECT& Rect, DWORD Style, DWORD ExStyle, int Dpi) noexcept;

} // namespace kandilor
