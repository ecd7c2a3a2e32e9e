#include "tests/windows/ui/GuiObjects.h"

#include <windows.h>

namespace kandilor::test {

namespace {

BOOL CALLBACK CountOwnWindows(HWND Window, LPARAM Count) {
    DWORD process = 0;
    GetWindowThreadProcessId(Window, &process);
    if (process == GetCurrentProcessId()) {
        ++*reinterpret_cast<int*>(Count);
        EnumChildWindows(Window, &CountOwnWindows, Count);
    }
    return TRUE;
}

} // namespace

// Wine answers GetGuiResources with 0. It still accepts the 16-bit form of a
// GDI handle, so the live GDI objects are counted by asking each of those
// what it is; windows, the USER objects the window makes, are enumerated.
int GdiObjects() {
    if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<int>(count);
    int count = 0;
    for (ULONG_PTR handle = 1; handle <= 0xFFFF; ++handle)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) != 0)
            ++count;
    return count;
}

int UserObjects() {
    if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))
        return static_cast<int>(count);
    int count = 0;
    EnumWindows(&CountOwnWindows, reinterpret_cast<LPARAM>(&count));
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window != nullptr;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))
        CountOwnWindows(window, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace kandilor::test
