#pragma once
// The controls of a top-level window made from a control table and kept in
// place: one child window per entry, in table order, with the table's text,
// style, font at the window's resolution and tab order; the layout
// function's rectangles applied on every size change; the table's colours
// given to the controls as they paint. Controls are handed out by the name
// the table gives them, so a name is written once, in the table. The window
// that hosts them keeps only its own behaviour and passes its messages here
// first.

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/ControlTable.h"
#include "ui/win32/ChildWindows.h"
#include "win32/GdiOwners.h"

namespace kandilor {

class TControlHost {
public:
    // Paints a paint box of the table: its whole area of Width x Height pixels.
    using TPaintHandler = TPaintBox::TPaintHandler;

    // Window and Controls are the table's, which outlive the host.
    TControlHost(const TWindowSpec& Window, const std::vector<TControlSpec>& Controls,
                 TPaintHandler OnPaint);
    TControlHost(const TControlHost&) = delete;
    TControlHost& operator=(const TControlHost&) = delete;

    // Makes every control of the table inside Window, at Window's
    // resolution; called once, while Window is being created. Raises when a
    // control cannot be made or the table lists a parent after its child.
    void CreateControls(HWND Window);

    // The control the table names Name; null before CreateControls. Raises
    // std::invalid_argument for a name the table does not list.
    HWND Control(std::string_view Name) const;
    // The table's entry of a control the host made, or null.
    const TControlSpec* EntryOf(HWND Control) const noexcept;
    int Dpi() const noexcept { return FDpi; }

    // Sizes the window to the table's client area at its resolution, frame
    // added, centred on the work area of its monitor, and lays it out.
    void PlaceAtStart();
    // Places every control for the window's client area as it is now.
    void ApplyLayout();

    // The window's messages the table answers: a change of size or
    // resolution, the smallest size, the background, the controls' colours,
    // the default button, and the focus kept while the window is inactive.
    // True, with Result, when the message was answered; false when the
    // window's default handling is still due.
    bool HandleMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result);

private:
    HWND CreateControl(const TControlSpec& Entry, HWND Parent, int Id);
    void OrderTabStops();
    void CreateFonts();
    void ApplyFonts();
    void FitComboHeights();
    TPixelSize MeasureLabel(const TControlSpec& Entry);
    HFONT FontFor(const TControlSpec& Entry) const;
    HBRUSH BrushFor(TColor Color);
    bool ColorControl(UINT Message, HDC Dc, HWND Control, LRESULT& Result);
    void OnDpiChanged(int NewDpi, const RECT& Suggested);

    const TWindowSpec& FWindowSpec;
    const std::vector<TControlSpec>& FTable;
    TPaintHandler FOnPaint;

    HWND FWindow = nullptr;
    int FDpi = 96;
    // One handle per entry of the table, in table order.
    std::vector<HWND> FControls;
    std::vector<std::unique_ptr<TPanel>> FPanels;
    std::vector<std::unique_ptr<TPaintBox>> FPaintBoxes;
    // Fonts by the table's pixel height at 96 DPI and weight, made for FDpi.
    std::map<std::pair<std::int32_t, std::int32_t>, TFont> FFonts;
    // Background brushes by RGB value.
    std::map<COLORREF, TBrush> FBrushes;
    // The control that had the focus when the window was last deactivated.
    HWND FFocusBeforeDeactivation = nullptr;
};

} // namespace kandilor
