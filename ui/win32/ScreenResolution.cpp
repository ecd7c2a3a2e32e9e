#include "ui/win32/ScreenResolution.h"

#include "win32/GdiOwners.h"

namespace kandilor {

namespace {

constexpr int kDefaultDpi = 96;

using TGetDpiForWindow = UINT(WINAPI*)(HWND);
using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
// shcore's GetDpiForMonitor (Windows 8.1), with MDT_EFFECTIVE_DPI as 0.
using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

template <class TFunction> TFunction Lookup(HMODULE Module, const char* Name) noexcept {
    if (Module == nullptr)
        return nullptr;
    // The casts go through a plain function pointer, the one type
    // GetProcAddress's result may be converted from without a warning.
    return reinterpret_cast<TFunction>(reinterpret_cast<void (*)()>(GetProcAddress(Module, Name)));
}

HMODULE User32() noexcept {
    static const HMODULE module = GetModuleHandleW(L"user32.dll");
    return module;
}

// Loaded once and kept for the life of the process; absent before 8.1.
TGetDpiForMonitor GetDpiForMonitorFunction() noexcept {
    static const TGetDpiForMonitor function = [] {
        HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return Lookup<TGetDpiForMonitor>(shcore, "GetDpiForMonitor");
    }();
    return function;
}

int SystemDpi() noexcept {
    const TClientDc screen(nullptr, GetDC(nullptr));
    if (!screen)
        return kDefaultDpi;
    const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    return dpi > 0 ? dpi : kDefaultDpi;
}

} // namespace

int WindowDpi(HWND Window) noexcept {
    static const auto getDpiForWindow = Lookup<TGetDpiForWindow>(User32(), "GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        const UINT dpi = getDpiForWindow(Window);
        if (dpi > 0)
            return static_cast<int>(dpi);
    }
    if (const TGetDpiForMonitor getDpiForMonitor = GetDpiForMonitorFunction()) {
        UINT x = 0, y = 0;
        HMONITOR monitor = MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST);
        if (SUCCEEDED(getDpiForMonitor(monitor, 0, &x, &y)) && y > 0)
            return static_cast<int>(y);
    }
    return SystemDpi();
}

bool AdjustFrameForDpi(RECT& Rect, DWORD Style, DWORD ExStyle, int Dpi) noexcept {
    static const auto adjustForDpi =
        Lookup<TAdjustWindowRectExForDpi>(User32(), "AdjustWindowRectExForDpi");
    if (adjustForDpi != nullptr)
        return adjustForDpi(&Rect, Style, FALSE, ExStyle, static_cast<UINT>(Dpi)) != FALSE;
    // Before per-window resolutions the frame is drawn at the system's.
    return AdjustWindowRectEx(&Rect, Style, FALSE, ExStyle) != FALSE;
}

} // namespace kandilor
