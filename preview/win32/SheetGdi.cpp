#include "preview/win32/SheetGdi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "base/WindowFont.h"
#include "preview/SheetContent.h"
#include "preview/win32/GdiColors.h"
#include "preview/win32/PreviewPainter.h"
#include "win32/Utf16.h"
#include "win32/Win32Errors.h"

namespace kandilor {

namespace {

// The families the sheet may be set in, the first installed one chosen:
// the window's, Segoe UI, is Windows' own, Tahoma is Wine's, Arial is on every Windows
// since the first TrueType one.
constexpr std::array<const wchar_t*, 3> kSheetFamilies = {kWindowFontFamilyWide.data(), L"Tahoma",
                                                          L"Arial"};

// A device coordinate is held within what GDI still draws on every device.
constexpr double kDeviceLimit = 1 << 27;
// Heights and pen widths beyond this are no sheet's; GDI would refuse them
// or draw nothing useful.
constexpr double kPixelLimit = 1 << 14;

// Marks each family of kSheetFamilies that GDI lists with an outline font
// of Turkish letters. Runs inside GDI: nothing here may throw.
int CALLBACK NoteSheetFamily(const LOGFONTW* Font, const TEXTMETRICW*, DWORD Type,
                             LPARAM Found) noexcept {
    // Bitmap fonts do not scale to a printer's resolution.
    if ((Type & TRUETYPE_FONTTYPE) == 0)
        return 1;
    auto& found = *reinterpret_cast<std::array<bool, kSheetFamilies.size()>*>(Found);
    for (std::size_t i = 0; i < kSheetFamilies.size(); ++i)
        if (lstrcmpiW(Font->lfFaceName, kSheetFamilies[i]) == 0)
            found[i] = true;
    return 1;
}

// The first family of kSheetFamilies that is installed with Turkish
// letters; else the family the font mapper picks for a sans-serif font with
// them (Liberation Sans on a Wine without Windows' fonts).
std::wstring FindSheetFamily() {
    const TMemoryDc dc = CreateMemoryDc(nullptr);
    std::array<bool, kSheetFamilies.size()> found{};
    for (const wchar_t* family : kSheetFamilies) {
        LOGFONTW wanted{};
        // Asking for the Turkish character set lists a family only when
        // its fonts have ğ, ı, ş and the other Turkish letters.
        wanted.lfCharSet = TURKISH_CHARSET;
        lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
        EnumFontFamiliesExW(dc.Get(), &wanted, &NoteSheetFamily, reinterpret_cast<LPARAM>(&found),
                            0);
    }
    for (std::size_t i = 0; i < kSheetFamilies.size(); ++i)
        if (found[i])
            return kSheetFamilies[i];

    LOGFONTW wanted{};
    wanted.lfHeight = -12;
    wanted.lfCharSet = TURKISH_CHARSET;
    wanted.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    wanted.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    SetLastError(ERROR_SUCCESS);
    const TFont font(CreateFontIndirectW(&wanted));
    if (!font)
        RaiseLastWin32Error();
    const TSelectedObject selected = SelectInto(dc.Get(), font.Get());
    std::array<wchar_t, LF_FACESIZE> face{};
    const int length = GetTextFaceW(dc.Get(), static_cast<int>(face.size()), face.data());
    if (!selected || length <= 0)
        RaiseLastWin32Error();
    return std::wstring(face.data());
}

void CheckPixelsPerPoint(double PixelsPerPoint) {
    if (!(PixelsPerPoint > 0) || !std::isfinite(PixelsPerPoint))
        throw std::invalid_argument("tahmin sayfası: nokta başına piksel sayısı geçersiz");
}

// A font of Size points at PixelsPerPoint, in whole pixels; empty for a
// size that is not a positive number, which no text is drawn in.
std::optional<int> FontPixels(double Size, double PixelsPerPoint) {
    const double pixels = std::round(Size * PixelsPerPoint);
    if (!(Size > 0) || !std::isfinite(pixels))
        return std::nullopt;
    return static_cast<int>(std::clamp(pixels, 1.0, kPixelLimit));
}

// Pens are at least a device pixel wide, so a hairline rule still shows.
int PenPixels(double Width, double PixelsPerPoint) {
    const double pixels = std::round(Width * PixelsPerPoint);
    if (!std::isfinite(pixels))
        return 1;
    return static_cast<int>(std::clamp(pixels, 1.0, kPixelLimit));
}

// A geometric pen of Width points: flat ends, so a rule ends where it says,
// and mitred corners, so a box's corners are square.
TPen CreateSheetPen(TColor Color, double Width, double PixelsPerPoint) {
    const LOGBRUSH brush{BS_SOLID, ToColorRef(Color), 0};
    SetLastError(ERROR_SUCCESS);
    TPen pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                          static_cast<DWORD>(PenPixels(Width, PixelsPerPoint)), &brush, 0,
                          nullptr));
    if (!pen)
        RaiseLastWin32Error();
    return pen;
}

// Selects Object into Dc until the owner goes; raises when the context
// refuses it (a context that is no longer valid).
TSelectedObject Select(HDC Dc, HGDIOBJ Object) {
    TSelectedObject selected = SelectInto(Dc, Object);
    if (!selected)
        RaiseWin32Error(ERROR_INVALID_HANDLE);
    return selected;
}

// SaveDC to RestoreDC: the context's objects, modes, clipping and
// transformation come back as they were saved, on every path.
using TSavedDc = TUniqueHandleWith<int, HDC, &RestoreDC>;

TSavedDc SaveDcState(HDC Dc) {
    TSavedDc saved(Dc, SaveDC(Dc));
    if (!saved)
        RaiseLastWin32Error();
    return saved;
}

// A length or coordinate in half pixels; held to the plan's own limit
// first, which the plan keeps anyway, so that doubling cannot overflow.
std::int32_t Twice(std::int32_t Pixels) {
    return 2 * std::clamp(Pixels, -kPreviewCoordinateLimit, kPreviewCoordinateLimit);
}

void ToHalfPixels(TScreenRect& Rect) {
    Rect = TScreenRect{Twice(Rect.Left), Twice(Rect.Top), Twice(Rect.Right), Twice(Rect.Bottom)};
}

void ToHalfPixels(TPenStyle& Pen) {
    Pen.Width = Twice(Pen.Width);
}

void ToHalfPixels(TFillRectOp& Op) {
    ToHalfPixels(Op.Rect);
}

void ToHalfPixels(TDrawTextOp& Op) {
    ToHalfPixels(Op.Rect);
    Op.Font.Points = Twice(Op.Font.Points);
}

void ToHalfPixels(TPolylineOp& Op) {
    ToHalfPixels(Op.Pen);
    for (TScreenPoint& point : Op.Points)
        point = TScreenPoint{Twice(point.X) + 1, Twice(point.Y) + 1};
}

void ToHalfPixels(TEllipseOp& Op) {
    ToHalfPixels(Op.Pen);
    ToHalfPixels(Op.Box);
    Op.Box = TScreenRect{Op.Box.Left + 1, Op.Box.Top + 1, Op.Box.Right - 1, Op.Box.Bottom - 1};
}

// The plan in half pixels, for drawing under a world transformation that
// scales it. At the window's own scale GDI draws a one-pixel line in the
// pixels right of and below its points, and an ellipse's outline inside
// its box; scaled, a pen runs along its points and an ellipse touches its
// box. In half pixels a point can be moved to the middle of its pixel
// (2x + 1), so lines and outlines stay where the window shows them, as
// the cairo backend's half-pixel shift keeps them.
TPreviewPlan InHalfPixels(TPreviewPlan Plan) {
    for (TDrawOp& op : Plan)
        std::visit([](auto& Op) { ToHalfPixels(Op); }, op);
    return Plan;
}

void Check(BOOL Succeeded) {
    if (!Succeeded)
        RaiseLastWin32Error();
}

// Draws the operations of one page; each selects what it draws with and
// puts the context's own objects back before the next one.
class TSheetPainter {
public:
    TSheetPainter(HDC Dc, const TSheetDocument& Document, double PixelsPerPoint, int OriginX,
                  int OriginY)
        : FDc(Dc), FDocument(Document), FPixelsPerPoint(PixelsPerPoint), FOriginX(OriginX),
          FOriginY(OriginY), FFonts(PixelsPerPoint) {}

    void Draw(const TSheetTextOp& Op) {
        const std::optional<int> x = DeviceX(Op.Left);
        const std::optional<int> y = DeviceY(Op.Baseline);
        if (Op.Text.empty() || !x || !y || !FontPixels(Op.Font.Size, FPixelsPerPoint))
            return;
        const std::wstring text = Utf8ToUtf16(Op.Text);
        if (text.size() > std::numeric_limits<int>::max())
            throw std::length_error("tahmin sayfası: metin çizilemeyecek kadar uzun");
        const TSelectedObject font = Select(FDc, FFonts.FontFor(Op.Font));
        SetTextColor(FDc, ToColorRef(Op.Color));
        // Right-to-left runs are put in their order by the system's text
        // layout, as GetTextExtentPoint32W measured them.
        Check(ExtTextOutW(FDc, *x, *y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()),
                          nullptr));
    }

    void Draw(const TSheetLineOp& Op) {
        const std::optional<int> x0 = DeviceX(Op.X0), y0 = DeviceY(Op.Y0);
        const std::optional<int> x1 = DeviceX(Op.X1), y1 = DeviceY(Op.Y1);
        if (!x0 || !y0 || !x1 || !y1)
            return;
        const TPen pen = CreateSheetPen(Op.Color, Op.Width, FPixelsPerPoint);
        const TSelectedObject selected = Select(FDc, pen.Get());
        const POINT points[] = {{*x0, *y0}, {*x1, *y1}};
        Check(Polyline(FDc, points, 2));
    }

    void Draw(const TSheetBoxOp& Op) {
        const std::optional<RECT> box = DeviceRect(Op.Left, Op.Top, Op.Width, Op.Height);
        if (!box)
            return;
        if (Op.Fill) {
            const TBrush brush = CreateSolidBrushOf(*Op.Fill);
            Check(FillRect(FDc, &*box, brush.Get()));
        }
        if (Op.Stroke) {
            const TPen pen = CreateSheetPen(*Op.Stroke, Op.StrokeWidth, FPixelsPerPoint);
            const TSelectedObject selectedPen = Select(FDc, pen.Get());
            const TSelectedObject noFill = Select(FDc, GetStockObject(NULL_BRUSH));
            // A closed figure, so that every corner is joined, the first too.
            const POINT corners[] = {{box->left, box->top},
                                     {box->right, box->top},
                                     {box->right, box->bottom},
                                     {box->left, box->bottom}};
            Check(Polygon(FDc, corners, 4));
        }
    }

    void Draw(const TSheetDiscOp& Op) {
        if (!(Op.Radius > 0))
            return;
        const std::optional<RECT> box =
            DeviceRect(Op.X - Op.Radius, Op.Y - Op.Radius, 2 * Op.Radius, 2 * Op.Radius);
        if (!box)
            return;
        const TPen pen = CreateSheetPen(Op.Stroke, Op.StrokeWidth, FPixelsPerPoint);
        const TBrush brush = CreateSolidBrushOf(Op.Fill);
        const TSelectedObject selectedPen = Select(FDc, pen.Get());
        const TSelectedObject selectedBrush = Select(FDc, brush.Get());
        Check(Ellipse(FDc, box->left, box->top, box->right, box->bottom));
    }

    // The plan keeps its own pixels: the world transformation scales them
    // into the box, pens, dots and fonts alike, on a printer's page as on a
    // bitmap, and the clip keeps whatever the plan draws past its edges
    // inside the box.
    void Draw(const TSheetPreviewOp& Op) {
        const double planWidth = FDocument.PreviewWidth;
        const double planHeight = FDocument.PreviewHeight;
        if (FDocument.Preview.empty() || planWidth <= 0 || planHeight <= 0 || !(Op.Width > 0) ||
            !(Op.Height > 0))
            return;
        // The same scale both ways, from the box's top-left corner.
        const double scale = std::min(Op.Width / planWidth, Op.Height / planHeight);
        const std::optional<RECT> box = DeviceRect(Op.Left, Op.Top, Op.Width, Op.Height);
        // Device pixels per half pixel of the plan.
        const double pixels = scale * FPixelsPerPoint / 2;
        const double dx = FOriginX + Op.Left * FPixelsPerPoint;
        const double dy = FOriginY + Op.Top * FPixelsPerPoint;
        if (!box || !std::isfinite(pixels) || std::abs(dx) > kDeviceLimit ||
            std::abs(dy) > kDeviceLimit || !std::isfinite(dx) || !std::isfinite(dy))
            return;

        const TSavedDc saved = SaveDcState(FDc);
        // The clip is set while the context still maps pixels one to one.
        if (IntersectClipRect(FDc, box->left, box->top, box->right, box->bottom) == ERROR)
            RaiseLastWin32Error();
        if (SetGraphicsMode(FDc, GM_ADVANCED) == 0)
            RaiseLastWin32Error();
        const XFORM transform{
            static_cast<FLOAT>(pixels), 0, 0, static_cast<FLOAT>(pixels), static_cast<FLOAT>(dx),
            static_cast<FLOAT>(dy)};
        Check(SetWorldTransform(FDc, &transform));
        // The painter's texts are centred in their rectangles by DrawTextW,
        // which expects the context's usual alignment.
        if (SetTextAlign(FDc, TA_LEFT | TA_TOP | TA_NOUPDATECP) == GDI_ERROR)
            RaiseLastWin32Error();
        // The plan is in pixels of a 96-DPI window, here in half pixels; its
        // own texts are in the window's font, as the window's preview sets them.
        PaintPreviewPlan(FDc, InHalfPixels(InSheetFont(FDocument.Preview, kWindowFontFamily)), 96);
    }

private:
    std::optional<int> Device(double Points, int Origin) const {
        const double pixels = Origin + Points * FPixelsPerPoint;
        if (!std::isfinite(pixels))
            return std::nullopt;
        return static_cast<int>(std::lround(std::clamp(pixels, -kDeviceLimit, kDeviceLimit)));
    }
    std::optional<int> DeviceX(double Points) const { return Device(Points, FOriginX); }
    std::optional<int> DeviceY(double Points) const { return Device(Points, FOriginY); }

    // The rectangle's edges rounded one by one, so that boxes that share an
    // edge in points share it in pixels too.
    std::optional<RECT> DeviceRect(double Left, double Top, double Width, double Height) const {
        const std::optional<int> left = DeviceX(std::min(Left, Left + Width));
        const std::optional<int> right = DeviceX(std::max(Left, Left + Width));
        const std::optional<int> top = DeviceY(std::min(Top, Top + Height));
        const std::optional<int> bottom = DeviceY(std::max(Top, Top + Height));
        if (!left || !right || !top || !bottom)
            return std::nullopt;
        return RECT{*left, *top, *right, *bottom};
    }

    HDC FDc;
    const TSheetDocument& FDocument;
    double FPixelsPerPoint;
    int FOriginX;
    int FOriginY;
    TSheetGdiFonts FFonts;
};

} // namespace

const std::wstring& SheetGdiFontFamily() {
    static const std::wstring family = FindSheetFamily();
    return family;
}

TSheetGdiFonts::TSheetGdiFonts(double PixelsPerPoint) : FPixelsPerPoint(PixelsPerPoint) {
    CheckPixelsPerPoint(PixelsPerPoint);
}

HFONT TSheetGdiFonts::FontFor(const TSheetFont& Font) {
    for (const auto& [font, made] : FFonts)
        if (font == Font)
            return made.Get();
    const std::optional<int> pixels = FontPixels(Font.Size, FPixelsPerPoint);
    if (!pixels)
        throw std::invalid_argument("tahmin sayfası: yazı boyu geçersiz");
    const std::wstring& family = SheetGdiFontFamily();
    LOGFONTW wanted{};
    // A negative height asks for the character height, as points measure it.
    wanted.lfHeight = -*pixels;
    wanted.lfWeight = Font.Bold ? FW_BOLD : FW_NORMAL;
    wanted.lfItalic = Font.Italic ? TRUE : FALSE;
    wanted.lfCharSet = DEFAULT_CHARSET;
    wanted.lfOutPrecision = OUT_TT_PRECIS;
    // Grey edges, not ClearType's coloured ones: the page becomes a picture
    // that is printed or shown on other screens.
    wanted.lfQuality = ANTIALIASED_QUALITY;
    wanted.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpynW(wanted.lfFaceName, family.c_str(), LF_FACESIZE);
    SetLastError(ERROR_SUCCESS);
    TFont made(CreateFontIndirectW(&wanted));
    if (!made)
        RaiseLastWin32Error();
    const HFONT handle = made.Get();
    FFonts.emplace_back(Font, std::move(made));
    return handle;
}

TGdiSheetMeasure::TGdiSheetMeasure(HDC Dc, double PixelsPerPoint)
    : FDc(Dc), FPixelsPerPoint(PixelsPerPoint), FFonts(PixelsPerPoint) {}

double TGdiSheetMeasure::TextWidth(std::string_view Text, const TSheetFont& Font) {
    if (Text.empty() || !FontPixels(Font.Size, FPixelsPerPoint))
        return 0;
    const std::wstring text = Utf8ToUtf16(Text);
    if (text.size() > std::numeric_limits<int>::max())
        throw std::length_error("tahmin sayfası: metin ölçülemeyecek kadar uzun");
    const TSelectedObject font = Select(FDc, FFonts.FontFor(Font));
    SIZE size{};
    Check(GetTextExtentPoint32W(FDc, text.c_str(), static_cast<int>(text.size()), &size));
    return size.cx / FPixelsPerPoint;
}

void DrawSheetPageWithGdi(HDC Dc, const TSheetDocument& Document, std::size_t Page,
                          double PixelsPerPoint, int OriginX, int OriginY) {
    CheckPixelsPerPoint(PixelsPerPoint);
    if (Page >= Document.Pages.size())
        throw std::out_of_range("tahmin sayfası: böyle bir sayfa yok");
    // Declared first, so that the painter's fonts are gone before the
    // context's own state is back.
    const TSavedDc saved = SaveDcState(Dc);
    if (SetTextAlign(Dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP) == GDI_ERROR)
        RaiseLastWin32Error();
    SetBkMode(Dc, TRANSPARENT);
    TSheetPainter painter(Dc, Document, PixelsPerPoint, OriginX, OriginY);
    for (const TSheetOp& op : Document.Pages[Page].Ops)
        std::visit([&painter](const auto& Op) { painter.Draw(Op); }, op);
}

} // namespace kandilor
