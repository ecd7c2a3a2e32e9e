#pragma once
// The two kinds of child window the calculator window needs beyond the
// system's controls: a panel that paints its own colour and passes its
// children's notifications up to the top-level window, and the preview's
// paint box, which paints through an off-screen bitmap.

#include <windows.h>

#include <functional>

#include "preview/PreviewPlan.h"
#include "ui/win32/BaseWindow.h"
#include "win32/GdiOwners.h"

namespace kandilor {

// Registers a window class once per process; raises EWin32Error when the
// system refuses it.
void RegisterWindowClassOnce(const WNDCLASSEXW& Class);

class TPanel : public TBaseWindow<TPanel> {
public:
    // Creates the panel as child Id of Parent, hidden until placed. Raises
    // EWin32Error when the window cannot be made.
    TPanel(HWND Parent, int Id, TColor Background);
    ~TPanel();

    HBRUSH Background() const noexcept { return FBackground.Get(); }
    LRESULT HandleMessage(UINT Message, WPARAM WParam, LPARAM LParam);

private:
    friend class TBaseWindow<TPanel>;
    TBrush FBackground;
};

class TPaintBox : public TBaseWindow<TPaintBox> {
public:
    // Draws the whole box of Width x Height pixels on Canvas.
    using TPaintHandler = std::function<void(HDC Canvas, int Width, int Height)>;

    TPaintBox(HWND Parent, int Id, TPaintHandler OnPaint);
    ~TPaintBox();

    LRESULT HandleMessage(UINT Message, WPARAM WParam, LPARAM LParam);

private:
    friend class TBaseWindow<TPaintBox>;
    void PaintBuffered();

    TPaintHandler FOnPaint;
};

} // namespace kandilor
