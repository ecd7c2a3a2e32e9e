#pragma once
// What the preview box draws, as a list of operations in pixels. The window
// draws the list with GDI, the command line writes it as an SVG picture, the
// estimate sheet draws it with cairo (each through PreviewCanvas.h), and
// tests check its coordinates.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "corel/CorelSelection.h"
#include "geometry/LedGeometry.h"

namespace kandilor {

struct TColor {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const TColor&, const TColor&) = default;
};

// x to the right, y downwards, origin at the box's top-left corner.
struct TScreenPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TScreenPoint&, const TScreenPoint&) = default;
};

// A 96-DPI length at Dpi, rounded half away from zero as MulDiv does; a
// Dpi below 1 counts as 96.
std::int32_t ScaleForDpi(std::int32_t Value, std::int32_t Dpi);

// Right and bottom edges excluded, as in GDI.
struct TScreenRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TScreenRect&, const TScreenRect&) = default;
};

// The pen a line or an outline is drawn with; Width in pixels at 96 DPI.
struct TPenStyle {
    TColor Color;
    std::int32_t Width = 1;
    friend bool operator==(const TPenStyle&, const TPenStyle&) = default;
};

// A font by family name, in points; where the family is missing the system
// draws with its nearest match.
struct TFontStyle {
    std::string Family;
    std::int32_t Points = 10;
    bool Bold = false;
    friend bool operator==(const TFontStyle&, const TFontStyle&) = default;
};

// Each operation carries everything it draws with, so a backend draws it
// alone, in any order it is handed; none depends on one before it.

// Fills Rect with Color.
struct TFillRectOp {
    TScreenRect Rect;
    TColor Color;
    friend bool operator==(const TFillRectOp&, const TFillRectOp&) = default;
};

// How a text operation sets its text in its rectangle; each backend says it
// in its own terms (GDI's are DrawTextW's flags).
struct TTextFlags {
    bool Center = false;     // centred across the rectangle, else from its left edge
    bool VCenter = false;    // centred top to bottom (one line only), else from its top
    bool SingleLine = false; // one line: line breaks do not break it
    bool NoPrefix = false;   // an ampersand shows as itself, not as the next letter's underline
    friend bool operator==(const TTextFlags&, const TTextFlags&) = default;
};

// Draws Text (UTF-8) in Font and TextColor into Rect; the text's own extent
// is filled with Background first, as GDI's opaque background mode does.
struct TDrawTextOp {
    std::string Text;
    TScreenRect Rect;
    TFontStyle Font;
    TColor TextColor;
    TColor Background;
    TTextFlags Flags;
    friend bool operator==(const TDrawTextOp&, const TDrawTextOp&) = default;
};

// An outline through Points with Pen; nothing is filled.
struct TPolylineOp {
    std::vector<TScreenPoint> Points;
    TPenStyle Pen;
    friend bool operator==(const TPolylineOp&, const TPolylineOp&) = default;
};

// An ellipse in Box, outlined with Pen and filled with Brush.
struct TEllipseOp {
    TScreenRect Box;
    TPenStyle Pen;
    TColor Brush;
    friend bool operator==(const TEllipseOp&, const TEllipseOp&) = default;
};

using TDrawOp = std::variant<TFillRectOp, TDrawTextOp, TPolylineOp, TEllipseOp>;
using TPreviewPlan = std::vector<TDrawOp>;

inline constexpr TColor kPreviewBackground{0xEF, 0xF3, 0xF6};
inline constexpr TColor kPlaceholderColor{0x4B, 0x58, 0x66};
inline constexpr TColor kOutlineColor{0x6A, 0x8C, 0xAA};
inline constexpr TColor kLedColor{0x00, 0x6D, 0x71};

// How one paint fits the drawing into the box: Scale pixels per millimetre,
// the drawing's true extent centred.
struct TPreviewFit {
    TBoundsMm Bounds;
    double Scale = 0;
    double OffsetX = 0;
    double OffsetY = 0;

    // Millimetres (y up) to pixels (y down), halves rounded to even. Empty
    // when a coordinate is not a number or infinite, so the point cannot be
    // drawn; finite coordinates far outside the box are held to
    // +-kPreviewCoordinateLimit, which GDI still draws and the dot boxes
    // cannot overflow.
    std::optional<TScreenPoint> MapPoint(double X, double Y) const;
};

inline constexpr std::int32_t kPreviewCoordinateLimit = 1 << 27;

// The fit for a box of Width x Height pixels: 18 pixels of margin, a drawing
// under 1 mm scaled as if 1 mm, centred by its true extent.
TPreviewFit FitPreview(const TBoundsMm& Bounds, std::int32_t Width, std::int32_t Height);

// Modules between two drawn dots: at most 30000 dots over the layout, plus
// one per run.
std::int32_t DotStep(std::int64_t Modules);

// The whole paint of the preview box of Width x Height pixels. Contours with
// an undrawable point, and dots whose centre is undrawable, are left out.
TPreviewPlan PlanPreview(const TCorelSelection& Selection, const TLedLayout& Layout, bool HasLayout,
                         TLedMode Mode, std::int32_t Width, std::int32_t Height,
                         const std::string& FontFamily);

// Readable forms for test failures and diagnostics.
std::ostream& operator<<(std::ostream& Out, const TColor& Color);
std::ostream& operator<<(std::ostream& Out, const TScreenPoint& Point);
std::ostream& operator<<(std::ostream& Out, const TScreenRect& Rect);
std::ostream& operator<<(std::ostream& Out, const TPenStyle& Pen);
std::ostream& operator<<(std::ostream& Out, const TFontStyle& Font);
std::ostream& operator<<(std::ostream& Out, const TFillRectOp& Op);
std::ostream& operator<<(std::ostream& Out, const TDrawTextOp& Op);
std::ostream& operator<<(std::ostream& Out, const TPolylineOp& Op);
std::ostream& operator<<(std::ostream& Out, const TEllipseOp& Op);

inline constexpr const char* kPreviewPlaceholder = "Seçim okunduğunda çizim burada görünür.";

} // namespace kandilor
