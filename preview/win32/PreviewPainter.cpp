#include "preview/win32/PreviewPainter.h"

#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

#include "win32/Utf16.h"
#include "preview/win32/GdiOwners.h"

namespace kandilor {

namespace {

RECT ToRect(const TScreenRect& Rect) {
    return RECT{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
}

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

class TPlanCanvas {
public:
    TPlanCanvas(HDC Dc, int Dpi)
        : FDc(Dc), FDpi(Dpi), FPen(Dc), FBrush(Dc), FFont(Dc), FOldTextColor(GetTextColor(Dc)),
          FOldBkColor(GetBkColor(Dc)), FOldBkMode(GetBkMode(Dc)) {}
    ~TPlanCanvas() {
        SetTextColor(FDc, FOldTextColor);
        SetBkColor(FDc, FOldBkColor);
        SetBkMode(FDc, FOldBkMode);
    }
    TPlanCanvas(const TPlanCanvas&) = delete;
    TPlanCanvas& operator=(const TPlanCanvas&) = delete;

    void operator()(const TFillRectOp& Op) {
        const RECT rect = ToRect(Op.Rect);
        FillRect(FDc, &rect, FCurrentBrush);
    }
    void operator()(const TSetPenOp& Op) {
        FPen.Set(CreateSolidPen(Op.Color, ScaleForDpi(Op.Width, FDpi)));
    }
    void operator()(const TSetBrushOp& Op) {
        TBrush brush = CreateSolidBrushOf(Op.Color);
        FCurrentBrush = brush.Get();
        FBrush.Set(std::move(brush));
    }
    void operator()(const TSetFontOp& Op) {
        const std::wstring family = Utf8ToUtf16(Op.Family);
        FFont.Set(CreateFontPixels(family.c_str(), MulDiv(Op.Points, FDpi, 72),
                                   Op.Bold ? FW_BOLD : FW_NORMAL));
        SetTextColor(FDc, ToColorRef(Op.Color));
    }
    void operator()(const TDrawTextOp& Op) {
        const std::wstring text = Utf8ToUtf16(Op.Text);
        RECT rect = ToRect(Op.Rect);
        SetBkMode(FDc, OPAQUE);
        SetBkColor(FDc, ToColorRef(Op.Background));
        DrawTextW(FDc, text.c_str(), static_cast<int>(text.size()), &rect,
                  ToDrawTextFlags(Op.Flags));
    }
    void operator()(const TPolylineOp& Op) {
        FPoints.clear();
        for (const TScreenPoint& point : Op.Points)
            FPoints.push_back(POINT{point.X, point.Y});
        // The plan never holds more points than GDI counts in an int.
        if (FPoints.size() >= 2 && FPoints.size() <= std::numeric_limits<int>::max())
            Polyline(FDc, FPoints.data(), static_cast<int>(FPoints.size()));
    }
    // The dot keeps its centre pixel; its reach to each side grows with the
    // resolution.
    void operator()(const TEllipseOp& Op) {
        const int x = Op.Box.Left + (Op.Box.Right - Op.Box.Left - 1) / 2;
        const int y = Op.Box.Top + (Op.Box.Bottom - Op.Box.Top - 1) / 2;
        Ellipse(FDc, x - ScaleForDpi(x - Op.Box.Left, FDpi), y - ScaleForDpi(y - Op.Box.Top, FDpi),
                x + ScaleForDpi(Op.Box.Right - x, FDpi), y + ScaleForDpi(Op.Box.Bottom - y, FDpi));
    }

private:
    HDC FDc;
    int FDpi;
    TDcSlot<HPEN> FPen;
    TDcSlot<HBRUSH> FBrush;
    TDcSlot<HFONT> FFont;
    // FillRect takes its brush directly; the slot's one is the same object.
    HBRUSH FCurrentBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    COLORREF FOldTextColor;
    COLORREF FOldBkColor;
    int FOldBkMode;
    std::vector<POINT> FPoints;
};

} // namespace

void PaintPreviewPlan(HDC Canvas, const TPreviewPlan& Plan, int Dpi) {
    TPlanCanvas canvas(Canvas, Dpi);
    for (const TDrawOp& op : Plan)
        std::visit(canvas, op);
}

} // namespace kandilor
