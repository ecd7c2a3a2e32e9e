#pragma once
// The calculator window's controls as data, and their placement for a client
// size and a screen resolution. The Win32 side creates one control per entry
// and applies the rectangles on every size change; nothing here knows about
// windows.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "preview/PreviewPlan.h"

namespace kandilor {

enum class TControlKind { Panel, Label, Button, ComboBox, Edit, PaintBox };

// Docking inside the parent's client area less its padding, in the order
// Top, Bottom, Left, Client; None places the control by its rectangle and
// anchors.
enum class TAlign { None, Top, Bottom, Left, Client };

// The handler a control's event calls.
enum class TControlEvent { None, ReadSelection, ProfileChanged, InputsChanged, PaintDrawing };

struct TEdges {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TEdges&, const TEdges&) = default;
};

// Edges of the parent whose distance the control keeps when the parent
// changes size; with both of a pair the control stretches.
struct TAnchors {
    bool Left = true;
    bool Top = true;
    bool Right = false;
    bool Bottom = false;
};

inline constexpr std::int32_t kFontRegular = 400;
inline constexpr std::int32_t kFontBold = 700;

// A font by its character height in pixels at 96 DPI (the stored height is
// its negative), weight 400 or 700, and text colour.
struct TFontSpec {
    std::string_view Family;
    std::int32_t PixelHeight = 0;
    std::int32_t Weight = kFontRegular;
    TColor Color;
    friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

struct TDesignRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

struct TControlSpec {
    std::string_view Name;
    TControlKind Kind;
    std::string_view Parent; // the window's Name for top-level controls
    // Relative to the parent's client area, at 96 DPI and the window's
    // starting client size; aligned controls keep only the size their
    // alignment does not take from the parent.
    TDesignRect Rect;
    TAlign Align = TAlign::None;
    TEdges Margins;
    TEdges Padding; // panels: inner space kept free of aligned children
    TAnchors Anchors;
    TFontSpec Font; // resolved: inherited fonts are the window's
    bool InheritsFont = false;
    // Panels paint their own colour, labels the one of their parent; edit
    // boxes, the list and the button keep the system's.
    bool HasBackground = false;
    TColor Background;
    std::string_view Text;               // starting text or caption
    std::vector<std::string_view> Items; // the list's items
    std::int32_t ItemIndex = -1;         // the list's starting selection
    std::string_view TextHint;           // grey hint of an empty edit box
    std::string_view FocusControl;       // the edit box a label names
    std::int32_t TabOrder = -1;          // among the parent's windowed children
    bool TabStop = false;
    bool AutoSize = false; // a label sized to its text
    bool WordWrap = false;
    bool EndEllipsis = false;
    bool NoPrefix = false; // an ampersand shows as itself
    bool Enabled = true;
    bool DefaultButton = false; // Enter presses it
    bool DropDownList = false;  // pick-only, no free text
    TControlEvent Event = TControlEvent::None;
};

struct TWindowSpec {
    std::string_view Name;
    std::string_view Caption;
    std::int32_t ClientWidth;
    std::int32_t ClientHeight;
    // The outer window, frame included, at 96 DPI.
    std::int32_t MinWidth;
    std::int32_t MinHeight;
    TColor Background;
    TFontSpec DefaultFont;
    bool DoubleBuffered;
    bool CentredOnScreen;
};

const TWindowSpec& CalculatorWindow();

// The preview's context menu, opened by a right-click on the preview or by
// the keyboard's menu key: its first item copies the estimate for a
// spreadsheet. The failure message is followed directly by the system's own
// words.
inline constexpr const char* kCopyEstimateMenuText = "Tahmini kopyala";
inline constexpr const char* kCopyEstimateFailedMessage = "Tahmin panoya kopyalanamadı. ";

// The menu's second item, also Ctrl+P anywhere in the window: the estimate
// sheet for the customer, printed on a printer the system's dialog offers.
// The failure message is followed directly by the system's own words.
inline constexpr const char* kPrintSheetMenuText = "Tahmin sayfasını yazdır…";
inline constexpr const char* kPrintSheetFailedMessage = "Tahmin sayfası yazdırılamadı: ";

// The small dialog asking, before every print, for the sheet's optional
// heading: the shop's name, the customer's and the job's. Nothing of it is
// kept; it opens empty each time.
inline constexpr const char* kSheetHeadingTitle = "Tahmin sayfası";
inline constexpr const char* kSheetHeadingFirmLabel = "Firma";
inline constexpr const char* kSheetHeadingCustomerLabel = "Müşteri";
inline constexpr const char* kSheetHeadingJobLabel = "İş";
inline constexpr const char* kSheetHeadingPrintButton = "Yazdır…";
inline constexpr const char* kSheetHeadingCancelButton = "Vazgeç";

// Every control, parents before their children.
const std::vector<TControlSpec>& CalculatorControls();

// The control named Name, or nullptr.
const TControlSpec* FindControl(std::string_view Name);

// The order in which Tab moves through the focusable controls: depth first
// through the containers by tab order.
std::vector<std::string_view> FocusOrder();

struct TPixelSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// Measures a self-sizing label's current text in its font at the given
// pixel height.
using TMeasureLabel =
    std::function<TPixelSize(const TControlSpec& Label, std::int32_t FontPixelHeight)>;

struct TControlPlacement {
    const TControlSpec* Control = nullptr;
    TScreenRect Rect; // relative to the parent's client area
    std::int32_t FontPixelHeight = 0;
};

// Places every control, in table order, for a client area of ClientWidth x
// ClientHeight pixels at Dpi. Every length of the table scales with Dpi / 96;
// anchors keep their distances as laid out at the starting client size
// scaled to Dpi. Self-sizing labels take the size Measure gives, or their
// table size without it. No rectangle has a negative width or height.
std::vector<TControlPlacement> LayoutControls(std::int32_t ClientWidth, std::int32_t ClientHeight,
                                              std::int32_t Dpi, const TMeasureLabel& Measure = {});

} // namespace kandilor
