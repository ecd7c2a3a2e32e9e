#include "ui/win32/CalculatorForm.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "win32/Utf16.h"
#include "estimate/DrawingNotes.h"
#include "estimate/Estimate.h"
#include "estimate/LedProfiles.h"
#include "preview/PreviewPlan.h"
#include "estimate/SupplyPlan.h"
#include "ui/win32/Clipboard.h"
#include "preview/win32/PreviewPainter.h"
#include "win32/RegionalSettings.h"
#include "ui/win32/Resources.h"
#include "ui/win32/ScreenResolution.h"
#include "win32/Win32Errors.h"

namespace kandilor {

namespace {

constexpr const wchar_t* kFormClass = L"TCalculatorForm";
constexpr int kFirstControlId = 1000;
constexpr int kDesignDpi = 96;

// What the summary line says while a read is under way.
constexpr const char* kReadingText = "CorelDRAW seçimi okunuyor…";

// The preview menu's item; the menu hands it back rather than posting it
// (0 means nothing was chosen).
constexpr UINT_PTR kCopyEstimateCommand = 1;

using TControlField = HWND TCalculatorForm::*;

// The named control fields, by the control table's names.
constexpr std::array<std::pair<std::string_view, TControlField>, 33> kControlFields{{
    {"HeaderPanel", &TCalculatorForm::HeaderPanel},
    {"TitleLabel", &TCalculatorForm::TitleLabel},
    {"SubtitleLabel", &TCalculatorForm::SubtitleLabel},
    {"ReadSelectionButton", &TCalculatorForm::ReadSelectionButton},
    {"BodyPanel", &TCalculatorForm::BodyPanel},
    {"SettingsPanel", &TCalculatorForm::SettingsPanel},
    {"SettingsTitleLabel", &TCalculatorForm::SettingsTitleLabel},
    {"LedTypeLabel", &TCalculatorForm::LedTypeLabel},
    {"ModulePitchLabel", &TCalculatorForm::ModulePitchLabel},
    {"RowPitchLabel", &TCalculatorForm::RowPitchLabel},
    {"PitchHelpLabel", &TCalculatorForm::PitchHelpLabel},
    {"PowerTitleLabel", &TCalculatorForm::PowerTitleLabel},
    {"VoltageLabel", &TCalculatorForm::VoltageLabel},
    {"WattsLabel", &TCalculatorForm::WattsLabel},
    {"ReserveLabel", &TCalculatorForm::ReserveLabel},
    {"PowerHelpLabel", &TCalculatorForm::PowerHelpLabel},
    {"ProfileCombo", &TCalculatorForm::ProfileCombo},
    {"ModulePitchEdit", &TCalculatorForm::ModulePitchEdit},
    {"RowPitchEdit", &TCalculatorForm::RowPitchEdit},
    {"VoltageEdit", &TCalculatorForm::VoltageEdit},
    {"WattsEdit", &TCalculatorForm::WattsEdit},
    {"ReserveEdit", &TCalculatorForm::ReserveEdit},
    {"ContentPanel", &TCalculatorForm::ContentPanel},
    {"ResultsPanel", &TCalculatorForm::ResultsPanel},
    {"QuantityTitleLabel", &TCalculatorForm::QuantityTitleLabel},
    {"QuantityLabel", &TCalculatorForm::QuantityLabel},
    {"PowerResultLabel", &TCalculatorForm::PowerResultLabel},
    {"StatusLabel", &TCalculatorForm::StatusLabel},
    {"PreviewPanel", &TCalculatorForm::PreviewPanel},
    {"PreviewTitleLabel", &TCalculatorForm::PreviewTitleLabel},
    {"SelectionLabel", &TCalculatorForm::SelectionLabel},
    {"DrawingPreview", &TCalculatorForm::DrawingPreview},
    {"NotesLabel", &TCalculatorForm::NotesLabel},
}};

std::wstring WindowText(HWND Window) {
    const int length = GetWindowTextLengthW(Window);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int copied = GetWindowTextW(Window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

std::string ControlText(HWND Window) {
    return Utf16ToUtf8(WindowText(Window));
}

void SetControlText(HWND Window, std::string_view Text) {
    const std::wstring text = Utf8ToUtf16(Text);
    if (!SetWindowTextW(Window, text.c_str()))
        RaiseLastWin32Error();
}

void RegisterFormClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TBaseWindow<TCalculatorForm>::WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The program's own icon where its resources carry one.
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(KANDILOR_ICON_ID));
    windowClass.lpszClassName = kFormClass;
    RegisterWindowClassOnce(windowClass);
}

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

TCalculatorForm::TCalculatorForm(TCalculatorFormOptions Options) : FOptions(std::move(Options)) {
    if (!FOptions.DecimalSeparator)
        FOptions.DecimalSeparator = &UserDecimalSeparator;
    InitCommonControlsOnce();
    RegisterFormClass();
    const TWindowSpec& window = CalculatorWindow();
    const std::wstring caption = Utf8ToUtf16(window.Caption);
    CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, caption.c_str(),
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr),
                    this);
    if (FHandle == nullptr) {
        if (FCreateError)
            std::rethrow_exception(FCreateError);
        RaiseLastWin32Error();
    }
    try {
        PlaceAtStart();
    } catch (...) {
        DestroyWindow(FHandle);
        throw;
    }
    // The controls hold their starting values: change events count from now.
    FLoading = false;
    RunGuarded(FHandle, [this] { FormCreate(FHandle); });
}

TCalculatorForm::~TCalculatorForm() {
    DetachReader();
    if (FHandle != nullptr)
        DestroyWindow(FHandle);
}

void TCalculatorForm::Show(int CmdShow) {
    // The focus shows from the start, not only once the keyboard has been
    // used: the window is meant to be worked without a mouse.
    SendMessageW(FHandle, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    ShowWindow(FHandle, CmdShow);
    UpdateWindow(FHandle);
    const std::vector<std::string_view> order = FocusOrder();
    if (!order.empty())
        SetFocus(Control(order.front()));
}

bool TCalculatorForm::PreTranslateMessage(MSG& Message) {
    if (FHandle == nullptr)
        return false;
    if (IsContextMenuKey(Message)) {
        // The menu key opens on its release, as the system's own menus do;
        // its press goes nowhere, so no control acts on it as well.
        if (Message.message != WM_KEYDOWN)
            SendMessageW(FHandle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Message.hwnd),
                         MAKELPARAM(-1, -1));
        return true;
    }
    return IsDialogMessageW(FHandle, &Message);
}

// The menu key and Shift+F10 ask for a context menu. Not every platform's
// default handling turns them into WM_CONTEXTMENU (Wine's takes F10 for the
// window menu), so the window does it itself, for every control but the
// edit boxes, which keep their own menu.
bool TCalculatorForm::IsContextMenuKey(const MSG& Message) const noexcept {
    const bool menuKey =
        Message.wParam == VK_APPS && (Message.message == WM_KEYDOWN || Message.message == WM_KEYUP);
    const bool shiftF10 = Message.message == WM_SYSKEYDOWN && Message.wParam == VK_F10 &&
                          GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_MENU) >= 0;
    if (!menuKey && !shiftF10)
        return false;
    if (Message.hwnd != FHandle && !IsChild(FHandle, Message.hwnd))
        return false;
    const TControlSpec* entry = EntryOf(Message.hwnd);
    return entry == nullptr || entry->Kind != TControlKind::Edit;
}

HWND TCalculatorForm::Control(std::string_view Name) const noexcept {
    const std::vector<TControlSpec>& controls = CalculatorControls();
    for (std::size_t i = 0; i < controls.size() && i < FControls.size(); ++i)
        if (controls[i].Name == Name)
            return FControls[i];
    return nullptr;
}

const TControlSpec* TCalculatorForm::EntryOf(HWND Control) const noexcept {
    if (Control == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < FControls.size(); ++i)
        if (FControls[i] == Control)
            return &CalculatorControls()[i];
    return nullptr;
}

// --- Creation and placement ----------------------------------------------

void TCalculatorForm::CreateControls() {
    FDpi = WindowDpi(FHandle);
    CreateFonts();

    const std::vector<TControlSpec>& controls = CalculatorControls();
    const std::string_view windowName = CalculatorWindow().Name;
    FControls.assign(controls.size(), nullptr);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TControlSpec& entry = controls[i];
        HWND parent = entry.Parent == windowName ? FHandle : Control(entry.Parent);
        if (parent == nullptr)
            throw std::logic_error("control table: parent listed after its child");
        FControls[i] = CreateControl(entry, parent, kFirstControlId + static_cast<int>(i));
    }
    for (const auto& [name, field] : kControlFields) {
        this->*field = Control(name);
        if (this->*field == nullptr)
            throw std::logic_error("control table: a named control is missing");
    }
    OrderTabStops();
    ApplyFonts();
}

HWND TCalculatorForm::CreateControl(const TControlSpec& Entry, HWND Parent, int Id) {
    if (Entry.Kind == TControlKind::Panel) {
        FPanels.push_back(std::make_unique<TPanel>(Parent, Id, Entry.Background));
        HWND panel = FPanels.back()->Handle();
        ShowWindow(panel, SW_SHOWNA);
        return panel;
    }
    if (Entry.Kind == TControlKind::PaintBox) {
        FPaintBox =
            std::make_unique<TPaintBox>(Parent, Id, [this](HDC Canvas, int Width, int Height) {
                PaintDrawing(Canvas, Width, Height);
            });
        ShowWindow(FPaintBox->Handle(), SW_SHOWNA);
        return FPaintBox->Handle();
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
void TCalculatorForm::OrderTabStops() {
    const std::vector<TControlSpec>& controls = CalculatorControls();
    std::vector<std::size_t> ordered;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].TabOrder >= 0)
            ordered.push_back(i);
    std::stable_sort(ordered.begin(), ordered.end(), [&](std::size_t A, std::size_t B) {
        return controls[A].TabOrder < controls[B].TabOrder;
    });
    for (std::size_t i : ordered)
        SetWindowPos(FControls[i], HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);

    // Each label stands directly before the control it names: the system's
    // accessibility takes an input's name from the label just before it, so
    // a screen reader says "Modül aralığı (mm)" rather than "edit". Labels
    // take no focus, so the Tab order stays as above.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].FocusControl.empty())
            continue;
        HWND label = FControls[i];
        HWND named = Control(controls[i].FocusControl);
        if (named == nullptr || GetParent(named) != GetParent(label))
            continue;
        HWND before = GetWindow(named, GW_HWNDPREV);
        if (before == label)
            continue;
        SetWindowPos(label, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

// Client area of the starting size at the window's resolution, frame added,
// centred on the work area of its monitor.
void TCalculatorForm::PlaceAtStart() {
    const TWindowSpec& window = CalculatorWindow();
    RECT frame{0, 0, ScaleForDpi(window.ClientWidth, FDpi), ScaleForDpi(window.ClientHeight, FDpi)};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_EXSTYLE));
    if (!AdjustFrameForDpi(frame, style, exStyle, FDpi))
        RaiseLastWin32Error();
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(FHandle, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    // On a screen smaller than the window the caption stays reachable.
    const int left = std::max(work.left, work.left + ((work.right - work.left) - width) / 2);
    const int top = std::max(work.top, work.top + ((work.bottom - work.top) - height) / 2);
    if (!SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE))
        RaiseLastWin32Error();
    ApplyLayout();
}

void TCalculatorForm::CreateFonts() {
    std::map<std::pair<std::int32_t, std::int32_t>, TFont> fonts;
    for (const TControlSpec& entry : CalculatorControls()) {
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

HFONT TCalculatorForm::FontFor(const TControlSpec& Entry) const {
    const auto found = FFonts.find(std::make_pair(Entry.Font.PixelHeight, Entry.Font.Weight));
    return found == FFonts.end() ? nullptr : found->second.Get();
}

void TCalculatorForm::ApplyFonts() {
    const std::vector<TControlSpec>& controls = CalculatorControls();
    for (std::size_t i = 0; i < controls.size() && i < FControls.size(); ++i)
        SendMessageW(FControls[i], WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(controls[i])),
                     TRUE);
}

// A pick-only list is as high as its font makes it; once it stands at its
// place, its selection field is raised or lowered to the table's height. The
// field's height is read and set through one message, which Wine answers
// with two pixels more than it was given, so the fit is checked and redone.
void TCalculatorForm::FitComboHeight() {
    const TControlSpec* entry = EntryOf(ProfileCombo);
    if (entry == nullptr)
        return;
    const int wanted = ScaleForDpi(entry->Rect.Height, FDpi);
    int request = static_cast<int>(SendMessageW(ProfileCombo, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    for (int attempt = 0; attempt < 3 && request > 0; ++attempt) {
        RECT closed;
        GetWindowRect(ProfileCombo, &closed);
        const int miss = wanted - (closed.bottom - closed.top);
        if (miss == 0 || request + miss <= 0)
            return;
        request += miss;
        SendMessageW(ProfileCombo, CB_SETITEMHEIGHT, WPARAM(-1), request);
    }
}

TPixelSize TCalculatorForm::MeasureLabel(const TControlSpec& Entry) {
    const std::size_t index = static_cast<std::size_t>(&Entry - CalculatorControls().data());
    if (index >= FControls.size() || FControls[index] == nullptr)
        return TPixelSize{ScaleForDpi(Entry.Rect.Width, FDpi),
                          ScaleForDpi(Entry.Rect.Height, FDpi)};
    HWND label = FControls[index];
    const std::wstring text = WindowText(label);
    const TClientDc dc(label);
    const TSelectedObject font(dc.Get(), FontFor(Entry));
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

void TCalculatorForm::ApplyLayout() {
    if (FControls.empty())
        return;
    RECT client;
    GetClientRect(FHandle, &client);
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
        RECT now;
        GetWindowRect(FControls[i], &now);
        HWND parent = GetParent(FControls[i]);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&now), 2);
        // A pick-only list's height is its own (see FitComboHeight).
        const bool sameHeight =
            FControls[i] == ProfileCombo || now.bottom - now.top == rect.Bottom - rect.Top;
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
            if (FControls[i] == ProfileCombo) {
                const auto item =
                    static_cast<int>(SendMessageW(ProfileCombo, CB_GETITEMHEIGHT, 0, 0));
                const auto count = static_cast<int>(SendMessageW(ProfileCombo, CB_GETCOUNT, 0, 0));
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
    const std::vector<TControlSpec>& controls = CalculatorControls();
    for (std::size_t i : resized) {
        const UINT erase = controls[i].Kind == TControlKind::Panel ? RDW_ERASE : 0;
        RedrawWindow(FControls[i], nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | erase);
    }
    FitComboHeight();
}

HBRUSH TCalculatorForm::BrushFor(TColor Color) {
    const COLORREF key = ToColorRef(Color);
    auto found = FBrushes.find(key);
    if (found == FBrushes.end())
        found = FBrushes.emplace(key, CreateSolidBrushOf(Color)).first;
    return found->second.Get();
}

bool TCalculatorForm::SetLabelText(HWND Label, const std::string& Text) {
    if (ControlText(Label) == Text)
        return false;
    SetControlText(Label, Text);
    return true;
}

void TCalculatorForm::DetachReader() noexcept {
    if (FReader != nullptr) {
        FReader->SetOnTerminate(nullptr);
        FReader = nullptr;
    }
}

// --- Messages ----------------------------------------------------------------

LRESULT TCalculatorForm::HandleMessage(UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    case WM_CREATE:
        try {
            CreateControls();
            return 0;
        } catch (...) {
            FCreateError = std::current_exception();
            return -1;
        }
    case WM_SIZE:
        if (WParam != SIZE_MINIMIZED)
            ApplyLayout();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(LParam);
        const TWindowSpec& window = CalculatorWindow();
        info->ptMinTrackSize.x = ScaleForDpi(window.MinWidth, FDpi);
        info->ptMinTrackSize.y = ScaleForDpi(window.MinHeight, FDpi);
        return 0;
    }
    case WM_DPICHANGED:
        OnDpiChanged(LOWORD(WParam), *reinterpret_cast<const RECT*>(LParam));
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(FHandle, &client);
        FillRect(reinterpret_cast<HDC>(WParam), &client, BrushFor(CalculatorWindow().Background));
        return 1;
    }
    // A right-click or the keyboard's menu key, passed up by the panels.
    case WM_CONTEXTMENU:
        if (OpenPreviewMenu(reinterpret_cast<HWND>(WParam), LParam))
            return 0;
        return DefWindowProcW(FHandle, Message, WParam, LParam);
    case WM_COMMAND:
        OnCommand(LOWORD(WParam), HIWORD(WParam), reinterpret_cast<HWND>(LParam));
        return 0;
    // Enter in the dialog navigation asks which button is the default.
    case DM_GETDEFID:
        return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        return ColorControl(Message, reinterpret_cast<HDC>(WParam), reinterpret_cast<HWND>(LParam));
    case WM_ACTIVATE:
        if (LOWORD(WParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(FHandle, focus))
                FFocusBeforeDeactivation = focus;
        } else if (FFocusBeforeDeactivation != nullptr && IsWindow(FFocusBeforeDeactivation) &&
                   IsWindowEnabled(FFocusBeforeDeactivation)) {
            SetFocus(FFocusBeforeDeactivation);
            return 0;
        }
        return DefWindowProcW(FHandle, Message, WParam, LParam);
    case WM_DESTROY:
        // The window is going: a worker ending later must find nothing to call.
        DetachReader();
        return 0;
    default:
        return DefWindowProcW(FHandle, Message, WParam, LParam);
    }
}

void TCalculatorForm::OnCommand(WORD Id, WORD Code, HWND From) {
    // The button's click and Enter in the dialog navigation both arrive as
    // the default button's command; a disabled button presses nothing.
    if (Id == IDOK && Code == BN_CLICKED && (From == nullptr || From == ReadSelectionButton)) {
        if (IsWindowEnabled(ReadSelectionButton))
            ReadSelection(ReadSelectionButton);
        return;
    }
    const TControlSpec* entry = EntryOf(From);
    if (entry == nullptr)
        return;
    switch (entry->Event) {
    case TControlEvent::ProfileChanged:
        if (Code == CBN_SELCHANGE)
            ProfileChanged(From);
        break;
    case TControlEvent::InputsChanged:
        if (Code == EN_CHANGE)
            InputsChanged(From);
        break;
    case TControlEvent::None:
    case TControlEvent::ReadSelection:
    case TControlEvent::PaintDrawing:
        break;
    }
}

LRESULT TCalculatorForm::ColorControl(UINT Message, HDC Dc, HWND Control) {
    const TControlSpec* entry = EntryOf(Control);
    if (entry == nullptr)
        return DefWindowProcW(FHandle, Message, reinterpret_cast<WPARAM>(Dc),
                              reinterpret_cast<LPARAM>(Control));
    switch (entry->Kind) {
    case TControlKind::Label: {
        // A disabled label is drawn greyed, whatever its own colour.
        const COLORREF text =
            IsWindowEnabled(Control) ? ToColorRef(entry->Font.Color) : GetSysColor(COLOR_GRAYTEXT);
        SetTextColor(Dc, text);
        SetBkColor(Dc, ToColorRef(entry->Background));
        SetBkMode(Dc, OPAQUE);
        return reinterpret_cast<LRESULT>(BrushFor(entry->Background));
    }
    case TControlKind::Edit:
    case TControlKind::ComboBox:
        // Enabled edit boxes and the list take the window's text colour on
        // the system's field colour; disabled ones keep the system's look.
        if (Message == WM_CTLCOLOREDIT || Message == WM_CTLCOLORLISTBOX) {
            SetTextColor(Dc, ToColorRef(entry->Font.Color));
            SetBkColor(Dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case TControlKind::Button:
        // The corners around the button show the header behind it.
        if (const TControlSpec* parent = EntryOf(GetParent(Control)))
            return reinterpret_cast<LRESULT>(BrushFor(parent->Background));
        break;
    case TControlKind::Panel:
    case TControlKind::PaintBox:
        break;
    }
    return DefWindowProcW(FHandle, Message, reinterpret_cast<WPARAM>(Dc),
                          reinterpret_cast<LPARAM>(Control));
}

void TCalculatorForm::OnDpiChanged(int NewDpi, const RECT& Suggested) {
    FDpi = NewDpi > 0 ? NewDpi : kDesignDpi;
    CreateFonts();
    SetWindowPos(FHandle, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
                 Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The size may not have changed, and the new resolution places anew.
    ApplyLayout();
    RedrawWindow(FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// --- Event handlers ----------------------------------------------------------

void TCalculatorForm::FormCreate(HWND /*Sender*/) {
    ApplyMode();
    Recalculate();
}

void TCalculatorForm::ApplyMode() {
    const auto index = static_cast<int>(SendMessageW(ProfileCombo, CB_GETCURSEL, 0, 0));
    FMode = ModeForProfileIndex(index);
    const TModeInputs inputs = InputsForMode(FMode);
    EnableWindow(ModulePitchEdit, inputs.ModulePitchEnabled);
    EnableWindow(RowPitchEdit, inputs.RowPitchEnabled);
    EnableWindow(ModulePitchLabel, IsWindowEnabled(ModulePitchEdit));
    EnableWindow(RowPitchLabel, IsWindowEnabled(RowPitchEdit));
    if (SetLabelText(WattsLabel, std::string(inputs.WattsCaption)))
        ApplyLayout();
}

void TCalculatorForm::ProfileChanged(HWND /*Sender*/) {
    if (FLoading)
        return;
    FUpdating = true;
    try {
        ApplyMode();
        const auto index = static_cast<int>(SendMessageW(ProfileCombo, CB_GETCURSEL, 0, 0));
        for (const TInputWrite& write : ProfileChangeWrites(index)) {
            HWND edit = nullptr;
            switch (write.Edit) {
            case TInputEdit::ModulePitch:
                edit = ModulePitchEdit;
                break;
            case TInputEdit::RowPitch:
                edit = RowPitchEdit;
                break;
            case TInputEdit::Voltage:
                edit = VoltageEdit;
                break;
            case TInputEdit::Watts:
                edit = WattsEdit;
                break;
            case TInputEdit::Reserve:
                edit = ReserveEdit;
                break;
            }
            SetControlText(edit, write.Text);
        }
    } catch (...) {
        // Later edits must recalculate again; the failed change does not.
        FUpdating = false;
        throw;
    }
    FUpdating = false;
    Recalculate();
}

void TCalculatorForm::InputsChanged(HWND /*Sender*/) {
    if (FUpdating || FLoading)
        return;
    Recalculate();
}

void TCalculatorForm::Recalculate() {
    ++FRecalculationCount;
    // The reset comes first, so that a failing run leaves no stale layout
    // and nothing to copy that the window does not show.
    FInputs.reset();
    FResult = TRecalcResult{};
    InvalidateRect(DrawingPreview, nullptr, FALSE);

    TRecalcInputs inputs(FMode, FSelection);
    inputs.ModulePitchText = ControlText(ModulePitchEdit);
    inputs.RowPitchText = ControlText(RowPitchEdit);
    inputs.VoltageText = ControlText(VoltageEdit);
    inputs.WattsText = ControlText(WattsEdit);
    inputs.ReserveText = ControlText(ReserveEdit);
    inputs.ReadUnderWay = !IsWindowEnabled(ReadSelectionButton);
    inputs.DecimalSeparator = FOptions.DecimalSeparator();

    TRecalcResult result;
    // Only the layout's range error is turned into a text; any other error
    // leaves with the texts as far as the run got.
    const auto writeResult = [&] {
        FResult = std::move(result);
        FInputs.emplace(inputs);
        bool resized = SetLabelText(PreviewTitleLabel, FResult.PreviewTitle);
        SetLabelText(SelectionLabel, FResult.SelectionText);
        resized = SetLabelText(QuantityLabel, FResult.QuantityText) || resized;
        SetLabelText(StatusLabel, FResult.StatusText);
        SetLabelText(PowerResultLabel, FResult.PowerText);
        std::string notes;
        for (const std::string& note :
             DrawingNoteTexts(FResult, inputs.Mode, TImportNotes{}, inputs.DecimalSeparator))
            notes += (notes.empty() ? "" : "\n") + note;
        SetLabelText(NotesLabel, notes);
        if (resized)
            ApplyLayout();
    };
    try {
        RecalculateResults(inputs, result);
    } catch (...) {
        result.Layout = TLedLayout{};
        result.HasLayout = false;
        result.Letters.clear();
        writeResult();
        throw;
    }
    writeResult();
}

void TCalculatorForm::ReadSelection(HWND /*Sender*/) {
    FSelection = TCorelSelection{};
    Recalculate();
    SetLabelText(SelectionLabel, kReadingText);
    // The focus leaves the button before it is disabled, so the keyboard
    // keeps working in the window.
    if (GetFocus() == ReadSelectionButton)
        SetFocus(GetNextDlgTabItem(FHandle, ReadSelectionButton, FALSE));
    EnableWindow(ReadSelectionButton, FALSE);

    auto reader = std::make_unique<TSelectionReader>(FOptions.ReadSelection);
    reader->SetOnTerminate([this](TThread& Sender) { SelectionReaderDone(Sender); });
    FReader = reader.get();
    try {
        TThread::Start(std::move(reader));
    } catch (const std::exception& error) {
        // No worker: the read ends here, told like any failed read.
        FReader = nullptr;
        EnableWindow(ReadSelectionButton, TRUE);
        Recalculate();
        ShowReadError(error.what());
    }
}

void TCalculatorForm::SelectionReaderDone(TThread& Sender) {
    auto& reader = static_cast<TSelectionReader&>(Sender);
    FReader = nullptr;
    EnableWindow(ReadSelectionButton, TRUE);
    FSelection = reader.Selection;
    Recalculate();
    if (!reader.ErrorMessage.empty())
        ShowReadError(reader.ErrorMessage);
}

// A failed read's message takes the status line's place after the
// recalculation; the copied estimate carries what the window shows.
void TCalculatorForm::ShowReadError(const std::string& Message) {
    FResult.StatusText = Message;
    SetLabelText(StatusLabel, Message);
}

// The preview's menu opens where the mouse right-clicked the preview. From
// the keyboard (the menu key or Shift+F10, which give no position) it opens
// at the preview's top left corner from whichever control has the focus,
// as the preview itself takes none; the edit boxes keep their own menu.
bool TCalculatorForm::OpenPreviewMenu(HWND Source, LPARAM Where) {
    POINT at{GET_X_LPARAM(Where), GET_Y_LPARAM(Where)};
    if (at.x == -1 && at.y == -1) {
        RECT preview;
        if (!GetWindowRect(DrawingPreview, &preview))
            RaiseLastWin32Error();
        at = POINT{preview.left, preview.top};
    } else if (Source != DrawingPreview) {
        return false;
    }
    const TMenu menu(CreatePopupMenu());
    if (!menu)
        RaiseLastWin32Error();
    const std::wstring text = Utf8ToUtf16(kCopyEstimateMenuText);
    // Only a failed recalculation leaves nothing to copy.
    const UINT state = FInputs ? MF_ENABLED : MF_GRAYED;
    if (!AppendMenuW(menu.Get(), MF_STRING | state, kCopyEstimateCommand, text.c_str()))
        RaiseLastWin32Error();
    const BOOL chosen =
        TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       at.x, at.y, 0, FHandle, nullptr);
    if (static_cast<UINT_PTR>(chosen) == kCopyEstimateCommand)
        RunGuarded(FHandle, [this] { CopyEstimate(); });
    return true;
}

// The estimate of the last recalculation, its inputs and results as the
// window shows them, in the decimal separator it used.
void TCalculatorForm::CopyEstimate() {
    if (!FInputs) {
        // A recalculation failed while the menu was open; its error was shown.
        const std::string message = kCopyEstimateFailedMessage;
        throw std::runtime_error(message.substr(0, message.find_last_not_of(' ') + 1));
    }
    const std::string text =
        EstimateClipboardText(BuildEstimate(*FInputs, FResult, kDefaultSupplyRatings), FResult,
                              FInputs->DecimalSeparator);
    try {
        CopyTextToClipboard(FHandle, text);
    } catch (const EWin32Error& error) {
        throw EWin32Error(error.Code(), kCopyEstimateFailedMessage + std::string(error.what()));
    }
}

void TCalculatorForm::PaintDrawing(HDC Canvas, int Width, int Height) {
    const TPreviewPlan plan =
        PlanPreview(FSelection, FResult.Layout, FResult.HasLayout, FMode, Width, Height,
                    std::string(CalculatorWindow().DefaultFont.Family));
    PaintPreviewPlan(Canvas, plan, FDpi);
}

} // namespace kandilor
