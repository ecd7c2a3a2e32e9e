#include "ui/win32/CalculatorForm.h"

#include <windowsx.h>

#include <stdexcept>
#include <utility>

#include "estimate/DrawingNotes.h"
#include "estimate/Estimate.h"
#include "estimate/InputTexts.h"
#include "estimate/LedProfiles.h"
#include "estimate/SupplyPlan.h"
#include "preview/PreviewPlan.h"
#include "preview/SheetContent.h"
#include "preview/win32/PreviewPainter.h"
#include "ui/ControlTable.h"
#include "ui/ReadProgressTexts.h"
#include "ui/win32/Clipboard.h"
#include "ui/win32/Resources.h"
#include "ui/win32/SheetHeadingDialog.h"
#include "ui/win32/WindowText.h"
#include "win32/RegionalSettings.h"
#include "win32/Utf16.h"
#include "win32/Win32Errors.h"

namespace kandilor {

namespace {

constexpr const wchar_t* kFormClass = L"TCalculatorForm";

// What the summary line says while a read is under way.
constexpr const char* kReadingText = "CorelDRAW seçimi okunuyor…";

// The preview menu's items; the menu hands them back rather than posting
// them (0 means nothing was chosen).
constexpr UINT_PTR kCopyEstimateCommand = 1;
constexpr UINT_PTR kPrintSheetCommand = 2;

// Why a sheet asked for cannot be printed when a recalculation failed
// while its dialogs were open (the failure itself has been shown).
constexpr const char* kNoRecalculationText = "Son hesaplama tamamlanamadı.";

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

} // namespace

TCalculatorForm::TCalculatorForm(TCalculatorFormOptions Options)
    : FOptions(std::move(Options)),
      FHost(CalculatorWindow(), CalculatorControls(),
            [this](HDC Canvas, int Width, int Height) { PaintDrawing(Canvas, Width, Height); }) {
    if (!FOptions.DecimalSeparator)
        FOptions.DecimalSeparator = &UserDecimalSeparator;
    if (!FOptions.ChoosePrinter)
        FOptions.ChoosePrinter = &ChoosePrinter;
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
        FHost.PlaceAtStart();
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
    if (IsPrintKey(Message)) {
        // The key goes to no control: an edit box would take Ctrl+P as a
        // character.
        RunGuarded(FHandle, [this] { PrintEstimateSheet(); });
        return true;
    }
    return IsDialogMessageW(FHandle, &Message);
}

// Ctrl+P, as the system's programs print, from whichever control of the
// window has the focus, the edit boxes included; with Shift or Alt it is
// some other key.
bool TCalculatorForm::IsPrintKey(const MSG& Message) const noexcept {
    if (Message.message != WM_KEYDOWN || Message.wParam != 'P')
        return false;
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    return Message.hwnd == FHandle || IsChild(FHandle, Message.hwnd);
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
    const TControlSpec* entry = FHost.EntryOf(Message.hwnd);
    return entry == nullptr || entry->Kind != TControlKind::Edit;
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
            FHost.CreateControls(FHandle);
            return 0;
        } catch (...) {
            FCreateError = std::current_exception();
            return -1;
        }
    // A right-click or the keyboard's menu key, passed up by the panels.
    case WM_CONTEXTMENU:
        if (OpenPreviewMenu(reinterpret_cast<HWND>(WParam), LParam))
            return 0;
        break;
    case WM_COMMAND:
        OnCommand(LOWORD(WParam), HIWORD(WParam), reinterpret_cast<HWND>(LParam));
        return 0;
    case WM_DESTROY:
        // The window is going: a worker ending later must find nothing to call.
        DetachReader();
        return 0;
    case kReadReportMessage:
        ShowReadReport(WParam, LParam);
        return 0;
    default: {
        // Sizes, colours, the background and the focus are the table's.
        LRESULT result = 0;
        if (FHost.HandleMessage(Message, WParam, LParam, result))
            return result;
        break;
    }
    }
    return DefWindowProcW(FHandle, Message, WParam, LParam);
}

void TCalculatorForm::OnCommand(WORD Id, WORD Code, HWND From) {
    // The button's click and Enter in the dialog navigation both arrive as
    // the default button's command; a disabled button presses nothing.
    HWND readButton = Control("ReadSelectionButton");
    if (Id == IDOK && Code == BN_CLICKED && (From == nullptr || From == readButton)) {
        if (IsWindowEnabled(readButton))
            ReadSelection(readButton);
        return;
    }
    const TControlSpec* entry = FHost.EntryOf(From);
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

// --- Event handlers ----------------------------------------------------------

void TCalculatorForm::FormCreate(HWND /*Sender*/) {
    ApplyMode();
    Recalculate();
}

void TCalculatorForm::ApplyMode() {
    const auto index = static_cast<int>(SendMessageW(Control("ProfileCombo"), CB_GETCURSEL, 0, 0));
    FMode = ModeForProfileIndex(index);
    const TModeInputs inputs = InputsForMode(FMode);
    HWND modulePitch = Control("ModulePitchEdit");
    HWND rowPitch = Control("RowPitchEdit");
    EnableWindow(modulePitch, inputs.ModulePitchEnabled);
    EnableWindow(rowPitch, inputs.RowPitchEnabled);
    EnableWindow(Control("ModulePitchLabel"), IsWindowEnabled(modulePitch));
    EnableWindow(Control("RowPitchLabel"), IsWindowEnabled(rowPitch));
    if (SetLabelText(Control("WattsLabel"), std::string(inputs.WattsCaption)))
        FHost.ApplyLayout();
}

void TCalculatorForm::ProfileChanged(HWND /*Sender*/) {
    if (FLoading)
        return;
    FUpdating = true;
    try {
        ApplyMode();
        const auto index =
            static_cast<int>(SendMessageW(Control("ProfileCombo"), CB_GETCURSEL, 0, 0));
        for (const TInputWrite& write : ProfileChangeWrites(index)) {
            HWND edit = nullptr;
            switch (write.Edit) {
            case TInputEdit::ModulePitch:
                edit = Control("ModulePitchEdit");
                break;
            case TInputEdit::RowPitch:
                edit = Control("RowPitchEdit");
                break;
            case TInputEdit::Voltage:
                edit = Control("VoltageEdit");
                break;
            case TInputEdit::Watts:
                edit = Control("WattsEdit");
                break;
            case TInputEdit::Reserve:
                edit = Control("ReserveEdit");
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
    InvalidateRect(Control("DrawingPreview"), nullptr, FALSE);

    const auto profile =
        static_cast<int>(SendMessageW(Control("ProfileCombo"), CB_GETCURSEL, 0, 0));
    TRecalcInputs inputs(FMode, FSelection);
    inputs.ModulePitchText = ControlText(Control("ModulePitchEdit"));
    inputs.RowPitchText = ControlText(Control("RowPitchEdit"));
    inputs.VoltageText = ControlText(Control("VoltageEdit"));
    inputs.WattsText = ControlText(Control("WattsEdit"));
    inputs.ReserveText = ControlText(Control("ReserveEdit"));
    inputs.ReadUnderWay = !IsWindowEnabled(Control("ReadSelectionButton"));
    inputs.DecimalSeparator = FOptions.DecimalSeparator();

    TRecalcResult result;
    // Only the layout's range error is turned into a text; any other error
    // leaves with the texts as far as the run got.
    const auto writeResult = [&] {
        FResult = std::move(result);
        FInputs.emplace(inputs);
        FProfile = profile;
        bool resized = SetLabelText(Control("PreviewTitleLabel"), FResult.PreviewTitle);
        SetLabelText(Control("SelectionLabel"), FResult.SelectionText);
        resized = SetLabelText(Control("QuantityLabel"), FResult.QuantityText) || resized;
        SetLabelText(Control("StatusLabel"), FResult.StatusText);
        SetLabelText(Control("PowerResultLabel"), FResult.PowerText);
        std::string notes;
        for (const std::string& note :
             DrawingNoteTexts(FResult, inputs.Mode, TImportNotes{}, inputs.DecimalSeparator))
            notes += (notes.empty() ? "" : "\n") + note;
        SetLabelText(Control("NotesLabel"), notes);
        if (resized)
            FHost.ApplyLayout();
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
    SetLabelText(Control("SelectionLabel"), kReadingText);
    // The focus leaves the button before it is disabled, so the keyboard
    // keeps working in the window.
    HWND readButton = Control("ReadSelectionButton");
    if (GetFocus() == readButton)
        SetFocus(GetNextDlgTabItem(FHandle, readButton, FALSE));
    EnableWindow(readButton, FALSE);

    auto reader =
        std::make_unique<TSelectionReader>(FOptions.ReadSelection, FHandle, kReadReportMessage);
    reader->SetOnTerminate([this](TThread& Sender) { SelectionReaderDone(Sender); });
    FReader = reader.get();
    try {
        TThread::Start(std::move(reader));
    } catch (const std::exception& error) {
        // No worker: the read ends here, told like any failed read.
        FReader = nullptr;
        EnableWindow(readButton, TRUE);
        Recalculate();
        ShowReadError(error.what());
    }
}

void TCalculatorForm::SelectionReaderDone(TThread& Sender) {
    auto& reader = static_cast<TSelectionReader&>(Sender);
    FReader = nullptr;
    EnableWindow(Control("ReadSelectionButton"), TRUE);
    FSelection = reader.Selection;
    Recalculate();
    if (!reader.ErrorMessage.empty())
        ShowReadError(reader.ErrorMessage);
}

// How the read goes, in the notes' place, which stays empty until the
// read's results arrive. A report posted before the read ended and handled
// after it changes nothing.
void TCalculatorForm::ShowReadReport(WPARAM Kind, LPARAM Value) {
    if (FReader == nullptr)
        return;
    if (Kind == rrShapesRead)
        SetLabelText(Control("NotesLabel"),
                     ReadProgressText(ReadReportDone(Value), ReadReportTotal(Value),
                                      FOptions.DecimalSeparator()));
    else if (Kind == rrPeerBusy)
        SetLabelText(Control("NotesLabel"), PeerBusyText(static_cast<std::uint32_t>(Value)));
}

// A failed read's message takes the status line's place after the
// recalculation; the copied estimate carries what the window shows.
void TCalculatorForm::ShowReadError(const std::string& Message) {
    FResult.StatusText = Message;
    SetLabelText(Control("StatusLabel"), Message);
}

// The preview's menu opens where the mouse right-clicked the preview. From
// the keyboard (the menu key or Shift+F10, which give no position) it opens
// at the preview's top left corner from whichever control has the focus,
// as the preview itself takes none; the edit boxes keep their own menu.
bool TCalculatorForm::OpenPreviewMenu(HWND Source, LPARAM Where) {
    HWND drawing = Control("DrawingPreview");
    POINT at{GET_X_LPARAM(Where), GET_Y_LPARAM(Where)};
    if (at.x == -1 && at.y == -1) {
        RECT preview;
        if (!GetWindowRect(drawing, &preview))
            RaiseLastWin32Error();
        at = POINT{preview.left, preview.top};
    } else if (Source != drawing) {
        return false;
    }
    const TMenu menu(CreatePopupMenu());
    if (!menu)
        RaiseLastWin32Error();
    // Only a failed recalculation leaves nothing to copy or print; a sheet
    // without letters still shows the inputs and says why it has none.
    const UINT state = FInputs ? MF_ENABLED : MF_GRAYED;
    const std::pair<UINT_PTR, const char*> items[] = {
        {kCopyEstimateCommand, kCopyEstimateMenuText},
        {kPrintSheetCommand, kPrintSheetMenuText},
    };
    for (const auto& [command, caption] : items) {
        const std::wstring text = Utf8ToUtf16(caption);
        if (!AppendMenuW(menu.Get(), MF_STRING | state, command, text.c_str()))
            RaiseLastWin32Error();
    }
    const BOOL chosen =
        TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       at.x, at.y, 0, FHandle, nullptr);
    if (static_cast<UINT_PTR>(chosen) == kCopyEstimateCommand)
        RunGuarded(FHandle, [this] { CopyEstimate(); });
    else if (static_cast<UINT_PTR>(chosen) == kPrintSheetCommand)
        RunGuarded(FHandle, [this] { PrintEstimateSheet(); });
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

// The sheet of the last recalculation for the customer: the heading asked
// for first, then the printer; either closed without an answer prints
// nothing. Every failure on the way is told in the window's error box
// after the same lead-in.
void TCalculatorForm::PrintEstimateSheet() {
    // Nothing to print; the menu's item is greyed then, and Ctrl+P does
    // nothing either.
    if (!FInputs)
        return;
    try {
        const std::optional<TSheetHeading> heading = AskSheetHeading(FHandle);
        if (!heading)
            return;
        // The sheet is what the window shows now: a read may have ended
        // while the dialog was open, and its recalculation may have failed.
        if (!FInputs)
            throw std::runtime_error(kNoRecalculationText);
        const TSheetContent content = SheetContentNow(*heading);
        const std::optional<TPrinterDc> printer = FOptions.ChoosePrinter(FHandle);
        if (!printer)
            return;
        // Printed, or cancelled at the printer's own question: nothing
        // more to tell either way.
        static_cast<void>(PrintSheet(printer->Get(), content));
    } catch (const EWin32Error& error) {
        throw EWin32Error(error.Code(), kPrintSheetFailedMessage + std::string(error.what()));
    } catch (const std::exception& error) {
        throw std::runtime_error(kPrintSheetFailedMessage + std::string(error.what()));
    }
}

// The sheet's content from the last recalculation, as the copied estimate
// is made, dated today by the local clock.
TSheetContent TCalculatorForm::SheetContentNow(const TSheetHeading& Heading) const {
    SYSTEMTIME today{};
    GetLocalTime(&today);
    return SheetContentOf(FSelection, InputTextsOf(*FInputs, FProfile), FResult,
                          BuildEstimate(*FInputs, FResult, kDefaultSupplyRatings),
                          FInputs->DecimalSeparator,
                          DateText(today.wDay, today.wMonth, today.wYear), Heading);
}

void TCalculatorForm::PaintDrawing(HDC Canvas, int Width, int Height) {
    const TPreviewPlan plan =
        PlanPreview(FSelection, FResult.Layout, FResult.HasLayout, FMode, Width, Height,
                    std::string(CalculatorWindow().DefaultFont.Family));
    PaintPreviewPlan(Canvas, plan, FHost.Dpi());
}

} // namespace kandilor
