#include "ui/win32/ChildWindows.h"

#include <mutex>

#include "preview/win32/GdiColors.h"
#include "win32/Win32Errors.h"

namespace kandilor {

namespace {

constexpr const wchar_t* kPanelClass = L"KandilorPanel";
constexpr const wchar_t* kPaintBoxClass = L"KandilorPaintBox";

void RegisterChildClass(const wchar_t* Name, WNDPROC Procedure, UINT Style = 0) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = Style;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = Name;
    RegisterWindowClassOnce(windowClass);
}

template <class TWindow>
HWND CreateChild(TWindow* Self, const wchar_t* ClassName, HWND Parent, int Id, DWORD Style,
                 DWORD ExStyle) {
    HWND window = CreateWindowExW(ExStyle, ClassName, L"", WS_CHILD | Style, 0, 0, 0, 0, Parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)),
                                  GetModuleHandleW(nullptr), Self);
    if (window == nullptr)
        RaiseLastWin32Error();
    return window;
}

// Notifications go to a control's parent, and so does a context-menu
// request the control does not answer itself; the panels hand them to the
// window that owns every handler.
bool IsChildNotification(UINT Message) {
    switch (Message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CONTEXTMENU:
        return true;
    default:
        return false;
    }
}

} // namespace

void RegisterWindowClassOnce(const WNDCLASSEXW& Class) {
    static std::mutex lock;
    const std::scoped_lock guard(lock);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(Class.hInstance, Class.lpszClassName, &existing))
        return;
    if (RegisterClassExW(&Class) == 0)
        RaiseLastWin32Error();
}

TPanel::TPanel(HWND Parent, int Id, TColor Background)
    : FBackground(CreateSolidBrushOf(Background)) {
    RegisterChildClass(kPanelClass, &TBaseWindow<TPanel>::WindowProc);
    // Tab walks into the panel's children; clipping them keeps the panel's
    // fill from flashing over them.
    CreateChild(this, kPanelClass, Parent, Id, WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                WS_EX_CONTROLPARENT);
}

TPanel::~TPanel() {
    if (FHandle != nullptr)
        DestroyWindow(FHandle);
}

LRESULT TPanel::HandleMessage(UINT Message, WPARAM WParam, LPARAM LParam) {
    if (IsChildNotification(Message))
        return SendMessageW(GetAncestor(FHandle, GA_ROOT), Message, WParam, LParam);
    switch (Message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(FHandle, &client);
        FillRect(reinterpret_cast<HDC>(WParam), &client, FBackground.Get());
        return 1;
    }
    // Themed controls ask their parent for the background behind their
    // rounded corners.
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(FHandle, &client);
        FillRect(reinterpret_cast<HDC>(WParam), &client, FBackground.Get());
        return 0;
    }
    case WM_PAINT: {
        const TPaintScope paint(FHandle);
        return 0;
    }
    default:
        return DefWindowProcW(FHandle, Message, WParam, LParam);
    }
}

TPaintBox::TPaintBox(HWND Parent, int Id, TPaintHandler OnPaint) : FOnPaint(std::move(OnPaint)) {
    // The picture is fitted to the box: every change of its size, from
    // whichever side, repaints all of it.
    RegisterChildClass(kPaintBoxClass, &TBaseWindow<TPaintBox>::WindowProc,
                       CS_HREDRAW | CS_VREDRAW);
    CreateChild(this, kPaintBoxClass, Parent, Id, WS_CLIPSIBLINGS, 0);
}

TPaintBox::~TPaintBox() {
    if (FHandle != nullptr)
        DestroyWindow(FHandle);
}

LRESULT TPaintBox::HandleMessage(UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    // Every paint covers the whole box; erasing first would only flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintBuffered();
        return 0;
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(FHandle, &client);
        FOnPaint(reinterpret_cast<HDC>(WParam), client.right, client.bottom);
        return 0;
    }
    default:
        return DefWindowProcW(FHandle, Message, WParam, LParam);
    }
}

// Drawn into a bitmap first and copied in one go, so the screen never shows
// a half-drawn preview.
void TPaintBox::PaintBuffered() {
    const TPaintScope paint(FHandle);
    RECT client;
    GetClientRect(FHandle, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    const TMemoryDc buffer = CreateMemoryDc(paint.Dc());
    SetLastError(ERROR_SUCCESS);
    TBitmap bitmap(CreateCompatibleBitmap(paint.Dc(), client.right, client.bottom));
    if (!bitmap)
        RaiseLastWin32Error();
    {
        const TSelectedObject selected = SelectInto(buffer.Get(), bitmap.Get());
        FOnPaint(buffer.Get(), client.right, client.bottom);
        BitBlt(paint.Dc(), 0, 0, client.right, client.bottom, buffer.Get(), 0, 0, SRCCOPY);
    }
}

} // namespace kandilor
