#include "preview/win32/PreviewPainter.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "preview/PreviewCanvas.h"
#include "preview/win32/GdiColors.h"
#include "win32/Utf16.h"

namespace kandilor {

namespace {

RECT ToRect(const TScreenRect& Rect) {
    return RECT{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
}

// What the plan means, as DrawTextW's flags.
UINT ToDrawTextFlags(const TTextFlags& Flags) {
    UINT flags = DT_LEFT | DT_TOP;
    if (Flags.Center)
        flags |= DT_CENTER;
    if (Flags.VCenter)
        flags |= DT_VCENTER;
    if (Flags.SingleLine)
        flags |= DT_SINGLELINE;
    if (Flags.NoPrefix)
        flags |= DT_NOPREFIX;
    return flags;
}

// Draws each operation with the pen, brush and font it names. The context
// keeps the last ones selected, so a run of operations drawn alike (the
// outlines, the dots) makes each object once.
class TGdiCanvas final : public IPreviewCanvas {
public:
    TGdiCanvas(HDC Dc, int Dpi)
        : FDc(Dc), FDpi(Dpi), FPenSlot(Dc), FBrushSlot(Dc), FFontSlot(Dc),
          FOldTextColor(GetTextColor(Dc)), FOldBkColor(GetBkColor(Dc)), FOldBkMode(GetBkMode(Dc)) {}
    ~TGdiCanvas() override {
        SetTextColor(FDc, FOldTextColor);
        SetBkColor(FDc, FOldBkColor);
        SetBkMode(FDc, FOldBkMode);
    }
    TGdiCanvas(const TGdiCanvas&) = delete;
    TGdiCanvas& operator=(const TGdiCanvas&) = delete;

    void Draw(const TFillRectOp& Op) override {
        const RECT rect = ToRect(Op.Rect);
        FillRect(FDc, &rect, UseBrush(Op.Color));
    }

    void Draw(const TDrawTextOp& Op) override {
        UseFont(Op.Font);
        const std::wstring text = Utf8ToUtf16(Op.Text);
        RECT rect = ToRect(Op.Rect);
        SetTextColor(FDc, ToColorRef(Op.TextColor));
        SetBkMode(FDc, OPAQUE);
        SetBkColor(FDc, ToColorRef(Op.Background));
        DrawTextW(FDc, text.c_str(), static_cast<int>(text.size()), &rect,
                  ToDrawTextFlags(Op.Flags));
    }

    void Draw(const TPolylineOp& Op) override {
        UsePen(Op.Pen);
        FPoints.clear();
        for (const TScreenPoint& point : Op.Points)
            FPoints.push_back(POINT{point.X, point.Y});
        // The plan never holds more points than GDI counts in an int.
        if (FPoints.size() >= 2 && FPoints.size() <= std::numeric_limits<int>::max())
            Polyline(FDc, FPoints.data(), static_cast<int>(FPoints.size()));
    }

    // The dot keeps its centre pixel; its reach to each side grows with the
    // resolution.
    void Draw(const TEllipseOp& Op) override {
        UsePen(Op.Pen);
        UseBrush(Op.Brush);
        const int x = Op.Box.Left + (Op.Box.Right - Op.Box.Left - 1) / 2;
        const int y = Op.Box.Top + (Op.Box.Bottom - Op.Box.Top - 1) / 2;
        Ellipse(FDc, x - ScaleForDpi(x - Op.Box.Left, FDpi), y - ScaleForDpi(y - Op.Box.Top, FDpi),
                x + ScaleForDpi(Op.Box.Right - x, FDpi), y + ScaleForDpi(Op.Box.Bottom - y, FDpi));
    }

private:
    // Pen widths are 96-DPI pixels and grow with the resolution.
    void UsePen(const TPenStyle& Pen) {
        if (FPen == Pen)
            return;
        FPenSlot.Set(CreateSolidPen(Pen.Color, ScaleForDpi(Pen.Width, FDpi)));
        FPen = Pen;
    }

    // The brush selected for Ellipse, also handed to FillRect, which takes
    // its brush directly.
    HBRUSH UseBrush(TColor Color) {
        if (FBrush != Color) {
            TBrush brush = CreateSolidBrushOf(Color);
            FBrushHandle = brush.Get();
            FBrushSlot.Set(std::move(brush));
            FBrush = Color;
        }
        return FBrushHandle;
    }

    // A font of N points is N * Dpi / 72 pixels high.
    void UseFont(const TFontStyle& Font) {
        if (FFont == Font)
            return;
        const std::wstring family = Utf8ToUtf16(Font.Family);
        FFontSlot.Set(CreateFontPixels(family.c_str(), MulDiv(Font.Points, FDpi, 72),
                                       Font.Bold ? FW_BOLD : FW_NORMAL));
        FFont = Font;
    }

    HDC FDc;
    int FDpi;
    TDcSlot<HPEN> FPenSlot;
    TDcSlot<HBRUSH> FBrushSlot;
    TDcSlot<HFONT> FFontSlot;
    // What each slot holds now; empty until an operation first needs it.
    std::optional<TPenStyle> FPen;
    std::optional<TColor> FBrush;
    std::optional<TFontStyle> FFont;
    HBRUSH FBrushHandle = nullptr;
    COLORREF FOldTextColor;
    COLORREF FOldBkColor;
    int FOldBkMode;
    std::vector<POINT> FPoints;
};

} // namespace

void PaintPreviewPlan(HDC Canvas, const TPreviewPlan& Plan, int Dpi) {
    TGdiCanvas canvas(Canvas, Dpi);
    DrawPreviewPlan(Plan, canvas);
}

} // namespace kandilor
