#pragma once
// TCalculatorForm, Kandilor's one window: the LED profile and the five
// inputs on the left, the results and the preview on the right, the read
// button in the header. Every change of an input recalculates at once; the
// read button reads the CorelDRAW selection on a worker thread while the
// window stays usable. The controls are made from the portable control table
// and kept in place by the control host; this class is what they do.

#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "corel/CorelSelection.h"
#include "estimate/Recalculation.h"
#include "geometry/LedGeometry.h"
#include "ui/win32/BaseWindow.h"
#include "ui/win32/ControlHost.h"
#include "ui/win32/SelectionReader.h"
#include "ui/win32/SheetPrinting.h"
#include "ui/win32/Thread.h"

namespace kandilor {

struct TCalculatorFormOptions {
    // Reads the selection on the worker thread, inside its COM apartment.
    // Empty: the live CorelDRAW selection through COM.
    TSelectionReader::TReadFunction ReadSelection;
    // The decimal separator of the numbers shown, asked for at every
    // recalculation. Empty: the user's regional setting.
    std::function<std::string()> DecimalSeparator;
    // Asks which printer the estimate sheet goes to, in a dialog owned by
    // the window: the printer's context, or nothing when the user
    // cancelled. Empty: the system's print dialog (ChoosePrinter).
    std::function<std::optional<TPrinterDc>(HWND Owner)> ChoosePrinter;
};

class TCalculatorForm : public TBaseWindow<TCalculatorForm> {
public:
    // Creates the window, hidden, with its client area 1050 x 710 at the
    // monitor's resolution and centred on it, and runs FormCreate. Raises
    // when the window or one of its controls cannot be made.
    explicit TCalculatorForm(TCalculatorFormOptions Options = {});
    // Detaches a running worker (it is neither stopped nor waited for) and
    // destroys the window with its controls.
    ~TCalculatorForm();

    void Show(int CmdShow);

    // The keyboard's dialog navigation for a message taken from the queue:
    // Tab and Shift+Tab walk the focus order, Enter presses the read button
    // when it is enabled, the menu key and Shift+F10 open the preview's
    // menu, Ctrl+P prints the estimate sheet from any control. True when
    // the message was used.
    bool PreTranslateMessage(MSG& Message);

    // The controls, by the names the control table gives them.
    const TControlHost& Host() const noexcept { return FHost; }

    // State, for tests and diagnostics.
    TLedMode Mode() const noexcept { return FMode; }
    bool HasLayout() const noexcept { return FResult.HasLayout; }
    const TLedLayout& Layout() const noexcept { return FResult.Layout; }
    const TCorelSelection& Selection() const noexcept { return FSelection; }
    bool ReadUnderWay() const noexcept { return FReader != nullptr; }
    // True while a change of profile rewrites the inputs.
    bool Updating() const noexcept { return FUpdating; }
    int Dpi() const noexcept { return FHost.Dpi(); }
    // How many times Recalculate has run.
    std::int64_t RecalculationCount() const noexcept { return FRecalculationCount; }

    LRESULT HandleMessage(UINT Message, WPARAM WParam, LPARAM LParam);

private:
    // The event handlers and methods of the window.
    void FormCreate(HWND Sender);
    void ReadSelection(HWND Sender);
    void ProfileChanged(HWND Sender);
    void InputsChanged(HWND Sender);
    void PaintDrawing(HDC Canvas, int Width, int Height);
    void ApplyMode();
    void Recalculate();
    void SelectionReaderDone(TThread& Sender);
    void ShowReadReport(WPARAM Kind, LPARAM Value);
    // The worker's reports on how the read goes (TReadReports).
    static constexpr UINT kReadReportMessage = WM_APP + 1;
    void ShowReadError(const std::string& Message);
    bool IsContextMenuKey(const MSG& Message) const noexcept;
    bool IsPrintKey(const MSG& Message) const noexcept;
    bool OpenPreviewMenu(HWND Source, LPARAM Where);
    void CopyEstimate();
    void PrintEstimateSheet();
    TSheetContent SheetContentNow(const TSheetHeading& Heading) const;

    HWND Control(std::string_view Name) const { return FHost.Control(Name); }
    // Writes a label's text when it differs; true when it did.
    bool SetLabelText(HWND Label, const std::string& Text);
    void DetachReader() noexcept;
    void OnCommand(WORD Id, WORD Code, HWND From);

    TCalculatorFormOptions FOptions;

    // The window's state, read and written on the main thread only.
    TCorelSelection FSelection;
    TLedMode FMode = lmModule;
    // The last recalculation: what it read (its selection is FSelection,
    // which never changes without a recalculation following) and what it
    // gave, the layout the preview draws and the letters the estimate
    // copies. No inputs while a recalculation is gathering them.
    std::optional<TRecalcInputs> FInputs;
    TRecalcResult FResult;
    // The LED-type list's index that recalculation read, for the sheet.
    int FProfile = 0;
    bool FUpdating = false;
    // The running worker, which frees itself; null when no read is under way.
    TThread* FReader = nullptr;
    // Set while the controls receive their starting values.
    bool FLoading = true;
    std::int64_t FRecalculationCount = 0;

    TControlHost FHost;
    std::exception_ptr FCreateError;
};

} // namespace kandilor
