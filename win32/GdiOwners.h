#pragma once
// The owners of the GDI and USER resources the window, the preview and the
// sheet use, each the one owner shape of win32/UniqueHandle.h. A selection
// into a device context remembers that context, so the original object goes
// back in before the owned one is deleted.

#include <windows.h>

#include <utility>

#include "win32/UniqueHandle.h"

namespace kandilor {

// A pen, brush, font or bitmap, deleted with DeleteObject. It must no longer
// be selected into any device context when its owner goes.
template <class THandle> using TGdiObject = TUniqueHandle<THandle, &DeleteObject>;

using TFont = TGdiObject<HFONT>;
using TPen = TGdiObject<HPEN>;
using TBrush = TGdiObject<HBRUSH>;
using TBitmap = TGdiObject<HBITMAP>;

// Creation that fails only when GDI has run out of room; raises
// EWin32Error with the system's text then.
TFont CreateFontPixels(const wchar_t* Family, int PixelHeight, int Weight);

// The object a selection displaced, selected back into its context when the
// owner goes.
using TSelectedObject = TUniqueHandleWith<HGDIOBJ, HDC, &SelectObject>;

// Selects Object into Dc for the owner's lifetime. A failed selection
// displaced nothing, so there is nothing to put back.
TSelectedObject SelectInto(HDC Dc, HGDIOBJ Object) noexcept;

// A slot of a context (its pen, brush or font) that takes a series of owned
// objects: each new one is selected before the one it replaces is deleted,
// and the context's original object is back in before the last one goes.
template <class THandle> class TDcSlot {
public:
    explicit TDcSlot(HDC Dc) noexcept : FDc(Dc) {}

    void Set(TGdiObject<THandle> Object) noexcept {
        TSelectedObject displaced = SelectInto(FDc, Object.Get());
        // Only the first selection displaced the context's own object; the
        // later ones displace the owned object they replace, deleted below.
        if (!FOriginal)
            FOriginal = std::move(displaced);
        else
            static_cast<void>(displaced.Release());
        FOwned = std::move(Object);
    }

private:
    HDC FDc;
    // Declared before FOriginal so that it is deleted after the original
    // object is back in the context.
    TGdiObject<THandle> FOwned;
    TSelectedObject FOriginal;
};

// A memory context compatible with another, deleted with DeleteDC.
using TMemoryDc = TUniqueHandle<HDC, &DeleteDC>;
// Raises EWin32Error when GDI has no room for it.
TMemoryDc CreateMemoryDc(HDC Compatible);

// A window's client-area context, released with ReleaseDC to its window.
using TClientDc = TUniqueHandleWith<HDC, HWND, &ReleaseDC>;
// Raises EWin32Error when no context is available.
TClientDc ClientDcOf(HWND Window);

// A menu made with CreatePopupMenu, destroyed with DestroyMenu together with
// its items.
using TMenu = TUniqueHandle<HMENU, &DestroyMenu>;

// BeginPaint to EndPaint: the update region is validated on every path, so a
// paint that fails does not come straight back.
class TPaintScope {
public:
    explicit TPaintScope(HWND Window) noexcept : FWindow(Window) { BeginPaint(FWindow, &FPaint); }
    ~TPaintScope() { EndPaint(FWindow, &FPaint); }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;

    HDC Dc() const noexcept { return FPaint.hdc; }

private:
    HWND FWindow;
    PAINTSTRUCT FPaint{};
};

} // namespace kandilor
