#include "ui/win32/ControlHost.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "preview/win32/GdiColors.h"
#include "ui/win32/ScreenResolution.h"
#include "ui/win32/WindowText.h"
#include "win32/Utf16.h"
#include "win32/Win32Errors.h"

namespace kandilor {

namespace {

constexpr int kFirstControlId = 1000;
constexpr int kDesignDpi = 96;

// The system's edit, button, list and label classes in their visual-styles
// version (the manifest asks for it); cue banners need it. Should it fail,
// the classes still work in their older look, without the grey hint.
void InitCommonControlsOnce() {
    static const bool visualStyles = [] {
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&init) != FALSE;
    }();
    static_cast<void>(visualStyles);
}

} // namespace

TControlHost::TControlHost(const TWindowSpec& Window, const std::vector<TControlSpec>& Controls,
                           TPaintHandler OnPaint)
    : FWindowSpec(Window), FTable(Controls), FOnPaint(std::move(OnPaint)) {
    InitCommonControlsOnce();
}

HWND TControlHost::Control(std::string_view Name) const {
    for (std::size_t i = 0; i < FTable.size(); ++i)
        if (FTable[i].Name == Name)
            return i < FControls.size() ? FControls[i] : nullptr;
    throw std::invalid_argument("control table: no control named " + std::string(Name));
}

const TControlSpec* TControlHost::EntryOf(HWND Control) const noexcept {
    if (Control == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < FControls.size(); ++i)
        if (FControls[i] == Control)
            return &FTable[i];
    return nullptr;
}

// --- Creation ----------------------------------------------------------------

void TControlHost::CreateControls(HWND Window) {
    FWindow = Window;
    FDpi = WindowDpi(FWindow);
    CreateFonts();

    FControls.assign(FTable.size(), nullptr);
    for (std::size_t i = 0; i < FTable.size(); ++i) {
        const TControlSpec& entry = FTable[i];
        HWND parent = entry.Parent == FWindowSpec.Name ? FWindow : Control(entry.Parent);
        if (parent == nullptr)
            throw std::logic_error("control table: parent listed after its child");
        FControls[i] = CreateControl(entry, parent, kFirstControlId + static_cast<int>(i));
    }
    OrderTabStops();
    ApplyFonts();
}

HWND TControlHost::CreateControl(const TControlSpec& Entry, HWND Parent, int Id) {
    if (Entry.Kind == TControlKind::Panel) {
        FPanels.push_back(std::make_unique<TPanel>(Parent, Id, Entry.Background));
        HWND panel = FPanels.back()->Handle();
        ShowWindow(panel, SW_SHOWNA);
        return panel;
    }
    if (Entry.Kind == TControlKind::PaintBox) {
        FPaintBoxes.push_back(
            std::make_unique<TPaintBox>(Parent, Id, [this](HDC Canvas, int Width, int Height) {
                FOnPaint(Canvas, Width, Height);
            }));
        HWND box = FPaintBoxes.back()->Handle();
        ShowWindow(box, SW_SHOWNA);
        return box;
    }

    const wchar_t* className = L"";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    switch (Entry.Kind) {
    case TControlKind::Label:
        className = L"STATIC";
        style |= Entry.WordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
        if (Entry.NoPrefix)
            style |= SS_NOPREFIX;
        if (Entry.EndEllipsis)
            style |= SS_ENDELLIPSIS;
        break;
    case TControlKind::Button:
        className = L"BUTTON";
        style |= Entry.DefaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // Enter in the dialog navigation presses the button with this id.
        if (Entry.DefaultButton)
            Id = IDOK;
        break;
    case TControlKind::ComboBox:
        className = L"COMBOBOX";
        style |= WS_VSCROLL | (Entry.DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
        break;
    case TControlKind::Edit:
        className = L"EDIT";
        style |= ES_AUTOHSCROLL | ES_LEFT;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
    case TControlKind::Panel:
    case TControlKind::PaintBox:
        break;
    }
    if (Entry.TabStop)
        style |= WS_TABSTOP;
    if (!Entry.Enabled)
        style |= WS_DISABLED;

    const std::wstring text = Utf8ToUtf16(Entry.Text);
    HWND control = CreateWindowExW(exStyle, className, text.c_str(), style, 0, 0, 0, 0, Parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control == nullptr)
        RaiseLastWin32Error();

    if (Entry.Kind == TControlKind::ComboBox) {
        for (std::string_view item : Entry.Items) {
            const std::wstring itemText = Utf8ToUtf16(item);
            const LRESULT added =
                SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(itemText.c_str()));
            if (added == CB_ERR || added == CB_ERRSPACE)
                RaiseWin32Error(ERROR_NOT_ENOUGH_MEMORY);
        }
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(Entry.ItemIndex), 0);
    }
    if (Entry.Kind == TControlKind::Edit && !Entry.TextHint.empty()) {
        const std::wstring hint = Utf8ToUtf16(Entry.TextHint);
        // Shown while the box is empty, focused or not.
        SendMessageW(control, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(hint.c_str()));
    }
    return control;
}

// Tab follows the children's z-order; the table's tab order puts the
// focusable ones in line, each parent's after its labels.
void TControlHost::OrderTabStops() {
    std::vector<std::size_t> ordered;
    for (std::size_t i = 0; i < FTable.size(); ++i)
        if (FTable[i].TabOrder >= 0)
            ordered.push_back(i);
    std::stable_sort(ordered.begin(), ordered.end(), [&](std::size_t A, std::size_t B) {
        return FTable[A].TabOrder < FTable[B].TabOrder;
    });
    for (std::size_t i : ordered)
        SetWindowPos(FControls[i], HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);

    // Each label stands directly before the control it names: the system's
    // accessibility takes an input's name from the label just before it, so
    // a screen reader says "Modül aralığı (mm)" rather than "edit". Labels
    // take no focus, so the Tab order stays as above.
    for (std::size_t i = 0; i < FTable.size(); ++i) {
        if (FTable[i].FocusControl.empty())
            continue;
        HWND label = FControls[i];
        HWND named = Control(FTable[i].FocusControl);
        if (named == nullptr || GetParent(named) != GetParent(label))
            continue;
        HWND before = GetWindow(named, GW_HWNDPREV);
        if (before == label)
            continue;
        SetWindowPos(label, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

void TControlHost::CreateFonts() {
    std::map<std::pair<std::int32_t, std::int32_t>, TFont> fonts;
    for (const TControlSpec& entry : FTable) {
        const auto key = std::make_pair(entry.Font.PixelHeight, entry.Font.Weight);
        if (fonts.count(key) != 0)
            continue;
        const std::wstring family = Utf8ToUtf16(entry.Font.Family);
        fonts.emplace(key,
                      CreateFontPixels(family.c_str(), ScaleForDpi(entry.Font.PixelHeight, FDpi),
                                       entry.Font.Weight));
    }
    // The old fonts live on in `fonts` until the controls have the new ones.
    FFonts.swap(fonts);
    if (!FControls.empty())
        ApplyFonts();
}

HFONT TControlHost::FontFor(const TControlSpec& Entry) const {
    const auto found = FFonts.find(std::make_pair(Entry.Font.PixelHeight, Entry.Font.Weight));
    return found == FFonts.end() ? nullptr : found->second.Get();
}

void TControlHost::ApplyFonts() {
    for (std::size_t i = 0; i < FTable.size() && i < FControls.size(); ++i)
        SendMessageW(FControls[i], WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(FTable[i])), TRUE);
}

HBRUSH TControlHost::BrushFor(TColor Color) {
    const COLORREF key = ToColorRef(Color);
    auto found = FBrushes.find(key);
    if (found == FBrushes.end())
        found = FBrushes.emplace(key, CreateSolidBrushOf(Color)).first;
    return found->second.Get();
}

// --- Placement ---------------------------------------------------------------

// Client area of the starting size at the window's resolution, frame added,
// centred on the work area of its monitor.
void TControlHost::PlaceAtStart() {
    RECT frame{0, 0, ScaleForDpi(FWindowSpec.ClientWidth, FDpi),
               ScaleForDpi(FWindowSpec.ClientHeight, FDpi)};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(FWindow, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(FWindow, GWL_EXSTYLE));
    if (!AdjustFrameForDpi(frame, style, exStyle, FDpi))
        RaiseLastWin32Error();
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(FWindow, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    // On a screen smaller than the window the caption stays reachable.
    const int left = std::max(work.left, work.left + ((work.right - work.left) - width) / 2);
    const int top = std::max(work.top, work.top + ((work.bottom - work.top) - height) / 2);
    if (!SetWindowPos(FWindow, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE))
        RaiseLastWin32Error();
    ApplyLayout();
}

// A pick-only list is as high as its font makes it; once it stands at its
// place, its selection field is raised or lowered to the table's height. The
// field's height is read and set through one message, which Wine answers
// with two pixels more than it was given, so the fit is checked and redone.
void TControlHost::FitComboHeights() {
    for (std::size_t i = 0; i < FTable.size() && i < FControls.size(); ++i) {
        if (FTable[i].Kind != TControlKind::ComboBox)
            continue;
        HWND combo = FControls[i];
        const int wanted = ScaleForDpi(FTable[i].Rect.Height, FDpi);
        int request = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0));
        for (int attempt = 0; attempt < 3 && request > 0; ++attempt) {
            RECT closed;
            GetWindowRect(combo, &closed);
            const int miss = wanted - (closed.bottom - closed.top);
            if (miss == 0 || request + miss <= 0)
                break;
            request += miss;
            SendMessageW(combo, CB_SETITEMHEIGHT, WPARAM(-1), request);
        }
    }
}

TPixelSize TControlHost::MeasureLabel(const TControlSpec& Entry) {
    const std::size_t index = static_cast<std::size_t>(&Entry - FTable.data());
    if (index >= FControls.size() || FControls[index] == nullptr)
        return TPixelSize{ScaleForDpi(Entry.Rect.Width, FDpi),
                          ScaleForDpi(Entry.Rect.Height, FDpi)};
    HWND label = FControls[index];
    const std::wstring text = WindowText(label);
    const TClientDc dc = ClientDcOf(label);
    const TSelectedObject font = SelectInto(dc.Get(), FontFor(Entry));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    RECT extent{0, 0, 0, 0};
    if (!text.empty())
        DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // Glyphs placed at rounded positions can reach a pixel past the measured
    // advance; a label keeps room for that rather than cut its last letter.
    const int slack = text.empty() ? 0 : ScaleForDpi(1, FDpi);
    return TPixelSize{extent.right - extent.left + slack, metrics.tmHeight};
}

void TControlHost::ApplyLayout() {
    if (FControls.empty())
        return;
    RECT client;
    GetClientRect(FWindow, &client);
    const std::vector<TControlPlacement> placements = LayoutControls(
        client.right, client.bottom, FDpi,
        [this](const TControlSpec& Entry, std::int32_t) { return MeasureLabel(Entry); });

    // Only controls whose place changes are moved: moving a list that is
    // open would close it. One deferred move per parent: the system wants
    // the windows of one batch to share their parent.
    std::vector<std::pair<HWND, std::vector<std::size_t>>> batches;
    std::vector<std::size_t> resized;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const TScreenRect& rect = placements[i].Rect;
        const bool isCombo = FTable[i].Kind == TControlKind::ComboBox;
        RECT now;
        GetWindowRect(FControls[i], &now);
        HWND parent = GetParent(FControls[i]);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&now), 2);
        // A pick-only list's height is its own (see FitComboHeights).
        const bool sameHeight = isCombo || now.bottom - now.top == rect.Bottom - rect.Top;
        const bool sameSize = now.right - now.left == rect.Right - rect.Left && sameHeight;
        if (sameSize && now.left == rect.Left && now.top == rect.Top)
            continue;
        if (!sameSize)
            resized.push_back(i);
        auto batch = std::find_if(batches.begin(), batches.end(),
                                  [&](const auto& Entry) { return Entry.first == parent; });
        if (batch == batches.end())
            batch = batches.insert(batches.end(), {parent, {}});
        batch->second.push_back(i);
    }
    for (const auto& [parent, members] : batches) {
        HDWP defer = BeginDeferWindowPos(static_cast<int>(members.size()));
        for (std::size_t i : members) {
            if (defer == nullptr)
                break;
            const TScreenRect& rect = placements[i].Rect;
            int height = rect.Bottom - rect.Top;
            // A pick-only list's height includes its drop-down part.
            if (FTable[i].Kind == TControlKind::ComboBox) {
                HWND combo = FControls[i];
                const auto item = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
                const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
                height += std::max(item, 1) * std::max(count, 1) + 2;
            }
            defer = DeferWindowPos(defer, FControls[i], nullptr, rect.Left, rect.Top,
                                   rect.Right - rect.Left, height,
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }
        if (defer == nullptr || !EndDeferWindowPos(defer))
            RaiseLastWin32Error();
    }
    // A control whose size changed draws anew as a whole: the system keeps
    // the pixels that were there and asks only for the strips uncovered, so
    // the preview would keep its old fit, a label its old ellipsis or line
    // breaks. Nothing flickers: the preview and the labels paint over their
    // whole area in one go (no erasing first), and a panel's erasing, its
    // only painting, leaves out its children.
    for (std::size_t i : resized) {
        const UINT erase = FTable[i].Kind == TControlKind::Panel ? RDW_ERASE : 0;
        RedrawWindow(FControls[i], nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | erase);
    }
    FitComboHeights();
}

void TControlHost::OnDpiChanged(int NewDpi, const RECT& Suggested) {
    FDpi = NewDpi > 0 ? NewDpi : kDesignDpi;
    CreateFonts();
    SetWindowPos(FWindow, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
                 Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The size may not have changed, and the new resolution places anew.
    ApplyLayout();
    RedrawWindow(FWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// --- Messages ----------------------------------------------------------------

bool TControlHost::HandleMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
    Result = 0;
    switch (Message) {
    case WM_SIZE:
        if (WParam != SIZE_MINIMIZED)
            ApplyLayout();
        return true;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(LParam);
        info->ptMinTrackSize.x = ScaleForDpi(FWindowSpec.MinWidth, FDpi);
        info->ptMinTrackSize.y = ScaleForDpi(FWindowSpec.MinHeight, FDpi);
        return true;
    }
    case WM_DPICHANGED:
        OnDpiChanged(LOWORD(WParam), *reinterpret_cast<const RECT*>(LParam));
        return true;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(FWindow, &client);
        FillRect(reinterpret_cast<HDC>(WParam), &client, BrushFor(FWindowSpec.Background));
        Result = 1;
        return true;
    }
    // Enter in the dialog navigation asks which button is the default.
    case DM_GETDEFID:
        if (std::none_of(FTable.begin(), FTable.end(),
                         [](const TControlSpec& Entry) { return Entry.DefaultButton; }))
            return false;
        Result = MAKELRESULT(IDOK, DC_HASDEFID);
        return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        return ColorControl(Message, reinterpret_cast<HDC>(WParam), reinterpret_cast<HWND>(LParam),
                            Result);
    case WM_ACTIVATE:
        if (LOWORD(WParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(FWindow, focus))
                FFocusBeforeDeactivation = focus;
        } else if (FFocusBeforeDeactivation != nullptr && IsWindow(FFocusBeforeDeactivation) &&
                   IsWindowEnabled(FFocusBeforeDeactivation)) {
            SetFocus(FFocusBeforeDeactivation);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TControlHost::ColorControl(UINT Message, HDC Dc, HWND Control, LRESULT& Result) {
    const TControlSpec* entry = EntryOf(Control);
    if (entry == nullptr)
        return false;
    switch (entry->Kind) {
    case TControlKind::Label: {
        // A disabled label is drawn greyed, whatever its own colour.
        const COLORREF text =
            IsWindowEnabled(Control) ? ToColorRef(entry->Font.Color) : GetSysColor(COLOR_GRAYTEXT);
        SetTextColor(Dc, text);
        SetBkColor(Dc, ToColorRef(entry->Background));
        SetBkMode(Dc, OPAQUE);
        Result = reinterpret_cast<LRESULT>(BrushFor(entry->Background));
        return true;
    }
    case TControlKind::Edit:
    case TControlKind::ComboBox:
        // Enabled edit boxes and the list take the window's text colour on
        // the system's field colour; disabled ones keep the system's look.
        if (Message == WM_CTLCOLOREDIT || Message == WM_CTLCOLORLISTBOX) {
            SetTextColor(Dc, ToColorRef(entry->Font.Color));
            SetBkColor(Dc, GetSysColor(COLOR_WINDOW));
            Result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            return true;
        }
        break;
    case TControlKind::Button:
        // The corners around the button show the header behind it.
        if (const TControlSpec* parent = EntryOf(GetParent(Control))) {
            Result = reinterpret_cast<LRESULT>(BrushFor(parent->Background));
            return true;
        }
        break;
    case TControlKind::Panel:
    case TControlKind::PaintBox:
        break;
    }
    return false;
}

} // namespace kandilor
