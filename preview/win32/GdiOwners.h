#pragma once
// One move-only owner per GDI and USER resource the window uses. A selection
// into a device context remembers that context, so the original object goes
// back in before the owned one is deleted.

#include <windows.h>

#include <utility>

#include "preview/PreviewPlan.h"

namespace kandilor {

// A pen, brush, font or bitmap, deleted with DeleteObject. It must no longer
// be selected into any device context when its owner goes.
template <class THandle> class TGdiObject {
public:
    TGdiObject() noexcept = default;
    explicit TGdiObject(THandle Handle) noexcept : FHandle(Handle) {}
    ~TGdiObject() { Reset(); }
    TGdiObject(TGdiObject&& Other) noexcept : FHandle(std::exchange(Other.FHandle, nullptr)) {}
    TGdiObject& operator=(TGdiObject&& Other) noexcept {
        if (this != &Other) {
            Reset();
            FHandle = std::exchange(Other.FHandle, nullptr);
        }
        return *this;
    }
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;

    THandle Get() const noexcept { return FHandle; }
    explicit operator bool() const noexcept { return FHandle != nullptr; }

private:
    void Reset() noexcept {
        if (FHandle != nullptr)
            DeleteObject(FHandle);
        FHandle = nullptr;
    }

    THandle FHandle = nullptr;
};

using TFont = TGdiObject<HFONT>;
using TPen = TGdiObject<HPEN>;
using TBrush = TGdiObject<HBRUSH>;
using TBitmap = TGdiObject<HBITMAP>;

// Creation that fails only when GDI has run out of room; each raises
// EWin32Error with the system's text then.
TFont CreateFontPixels(const wchar_t* Family, int PixelHeight, int Weight);
TPen CreateSolidPen(TColor Color, int Width);
TBrush CreateSolidBrushOf(TColor Color);

constexpr COLORREF ToColorRef(TColor Color) noexcept {
    return RGB(Color.R, Color.G, Color.B);
}

// One object selected into a context for the owner's lifetime; the object
// that was there before goes back in at the end.
class TSelectedObject {
public:
    TSelectedObject(HDC Dc, HGDIOBJ Object) noexcept
        : FDc(Dc), FPrevious(SelectObject(Dc, Object)) {}
    ~TSelectedObject() {
        if (FPrevious != nullptr && FPrevious != HGDI_ERROR)
            SelectObject(FDc, FPrevious);
    }
    TSelectedObject(const TSelectedObject&) = delete;
    TSelectedObject& operator=(const TSelectedObject&) = delete;

private:
    HDC FDc;
    HGDIOBJ FPrevious;
};

// A slot of a context (its pen, brush or font) that takes a series of owned
// objects: each new one is selected before the one it replaces is deleted,
// and the context's original object is back in before the last one goes.
template <class THandle> class TDcSlot {
public:
    explicit TDcSlot(HDC Dc) noexcept : FDc(Dc) {}
    ~TDcSlot() {
        if (FOriginal != nullptr && FOriginal != HGDI_ERROR)
            SelectObject(FDc, FOriginal);
    }
    TDcSlot(const TDcSlot&) = delete;
    TDcSlot& operator=(const TDcSlot&) = delete;

    void Set(TGdiObject<THandle> Object) noexcept {
        HGDIOBJ previous = SelectObject(FDc, Object.Get());
        if (FOriginal == nullptr)
            FOriginal = previous;
        FOwned = std::move(Object);
    }

private:
    HDC FDc;
    HGDIOBJ FOriginal = nullptr;
    TGdiObject<THandle> FOwned;
};

// A memory context compatible with another, deleted with DeleteDC.
class TMemoryDc {
public:
    // Raises EWin32Error when GDI has no room for it.
    explicit TMemoryDc(HDC Compatible);
    ~TMemoryDc() { DeleteDC(FDc); }
    TMemoryDc(const TMemoryDc&) = delete;
    TMemoryDc& operator=(const TMemoryDc&) = delete;

    HDC Get() const noexcept { return FDc; }

private:
    HDC FDc;
};

// A window's client-area context, released with ReleaseDC to its window.
class TClientDc {
public:
    // Raises EWin32Error when no context is available.
    explicit TClientDc(HWND Window);
    ~TClientDc() { ReleaseDC(FWindow, FDc); }
    TClientDc(const TClientDc&) = delete;
    TClientDc& operator=(const TClientDc&) = delete;

    HDC Get() const noexcept { return FDc; }

private:
    HWND FWindow;
    HDC FDc;
};

// A menu made with CreatePopupMenu, destroyed with DestroyMenu together with
// its items.
class TMenu {
public:
    explicit TMenu(HMENU Menu) noexcept : FMenu(Menu) {}
    ~TMenu() {
        if (FMenu != nullptr)
            DestroyMenu(FMenu);
    }
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    HMENU Get() const noexcept { return FMenu; }
    explicit operator bool() const noexcept { return FMenu != nullptr; }

private:
    HMENU FMenu;
};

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
