#pragma once
// The C++ object behind a window handle: the object is handed to
// CreateWindowExW, tied to the handle on WM_NCCREATE and untied on
// WM_NCDESTROY; messages reach its HandleMessage. The window procedure is an
// exception barrier: an error from a handler is shown and the message then
// gets the default handling.

#include <windows.h>

#include "ui/win32/ExceptionBarrier.h"

namespace kandilor {

template <class TDerived> class TBaseWindow {
public:
    TBaseWindow(const TBaseWindow&) = delete;
    TBaseWindow& operator=(const TBaseWindow&) = delete;

    // Null before creation and once the window has been destroyed.
    HWND Handle() const noexcept { return FHandle; }

    // The window procedure of the class registered for TDerived.
    static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam,
                                       LPARAM LParam) noexcept {
        TDerived* self = nullptr;
        if (Message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(LParam);
            self = static_cast<TDerived*>(create->lpCreateParams);
            SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->FHandle = Window;
        } else {
            self = reinterpret_cast<TDerived*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
        }
        if (self == nullptr)
            return DefWindowProcW(Window, Message, WParam, LParam);

        LRESULT result = 0;
        const bool handled = RunGuarded(GetAncestor(Window, GA_ROOT), [&] {
            result = self->HandleMessage(Message, WParam, LParam);
        });
        if (!handled)
            result = DefWindowProcW(Window, Message, WParam, LParam);
        if (Message == WM_NCDESTROY) {
            SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
            self->FHandle = nullptr;
        }
        return result;
    }

protected:
    TBaseWindow() = default;
    ~TBaseWindow() = default;

    HWND FHandle = nullptr;
};

} // namespace kandilor
