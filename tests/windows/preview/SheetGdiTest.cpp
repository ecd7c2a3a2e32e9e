// The sheet's GDI backend on a memory bitmap: each operation of a page
// built by hand lands where it says, in its colours; text is measured in
// the font it is drawn in; the context comes back as it was given.
#include <windows.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "preview/win32/GdiColors.h"
#include "preview/win32/SheetGdi.h"
#include "tests/native/preview/SamplePlan.h"
#include "tests/windows/preview/MemoryPicture.h"
#include "win32/Utf16.h"

namespace kandilor {
namespace {

using test::TMemoryPicture;

constexpr TColor kWhite{0xFF, 0xFF, 0xFF};
constexpr TColor kBoxFill{0xE0, 0xF0, 0x20};
constexpr TColor kBoxStroke{0x20, 0x40, 0xC0};
constexpr TColor kLine{0xC0, 0x10, 0x60};
constexpr TColor kDiscFill{0x30, 0xC0, 0x90};
constexpr TColor kDiscStroke{0x60, 0x20, 0x10};
constexpr TColor kInk{0x10, 0x10, 0x10};
// What the preview's plan paints beyond its own box, which the clip cuts.
constexpr TColor kOverspill{0xFF, 0x00, 0xFF};

// A point is 1.5 device pixels, and the page starts off the bitmap's corner,
// so that a backend ignoring either misses every probe.
constexpr double kPixelsPerPoint = 1.5;
constexpr int kOriginX = 7;
constexpr int kOriginY = 11;

int DeviceX(double Points) {
    return kOriginX + static_cast<int>(std::lround(Points * kPixelsPerPoint));
}
int DeviceY(double Points) {
    return kOriginY + static_cast<int>(std::lround(Points * kPixelsPerPoint));
}

bool IsInk(TColor Color) {
    return Color.R < 0xF0 || Color.G < 0xF0 || Color.B < 0xF0;
}

TSheetDocument DocumentOf(std::vector<TSheetOp> Ops) {
    TSheetDocument document;
    document.Title = "Deneme";
    document.Pages.push_back(TSheetPage{std::move(Ops)});
    return document;
}

// The preview's box in points: the sample plan (160 x 100 pixels) fits it
// at 1.5 points a pixel.
constexpr TSheetPreviewOp kPreviewBox{250, 100, 240, 150};

// One page with an operation of each kind, the preview's plan painting far
// beyond its box before the sample is painted over the box itself.
TSheetDocument EveryKindOfOperation() {
    const TSheetBoxOp filledAndOutlined{20, 20, 100, 40, kBoxFill, kBoxStroke, 2};
    const TSheetBoxOp outlinedOnly{150, 20, 60, 40, std::nullopt, kBoxStroke, 2};
    const TSheetBoxOp filledOnly{20, 180, 60, 30, kBoxFill, std::nullopt, 2};
    const TSheetLineOp line{20, 90, 200, 90, 4, kLine};
    const TSheetDiscOp disc{300, 50, 20, kDiscFill, kDiscStroke, 2};
    TSheetDocument document =
        DocumentOf({filledAndOutlined, outlinedOnly, filledOnly, line, disc, kPreviewBox});
    document.Preview = test::SamplePlan("DejaVu Sans");
    document.Preview.insert(document.Preview.begin(),
                            TFillRectOp{{-500, -500, 900, 900}, kOverspill});
    document.PreviewWidth = test::kSampleWidth;
    document.PreviewHeight = test::kSampleHeight;
    return document;
}

struct TProbe {
    double X = 0; // points
    double Y = 0;
    TColor Color;
    const char* What = "";
};

TEST(SheetGdi, DrawsEachOperationWhereItSays) {
    TMemoryPicture picture(760, 420);
    ASSERT_TRUE(picture.Valid());
    picture.Fill(kWhite);
    DrawSheetPageWithGdi(picture.Dc(), EveryKindOfOperation(), 0, kPixelsPerPoint, kOriginX,
                         kOriginY);

    const TProbe probes[] = {
        {70, 40, kBoxFill, "the filled box's inside"},
        {70, 20, kBoxStroke, "the filled box's top edge"},
        {20, 40, kBoxStroke, "the filled box's left edge"},
        {120, 40, kBoxStroke, "the filled box's right edge"},
        {70, 60, kBoxStroke, "the filled box's bottom edge"},
        {20, 20, kBoxStroke, "the filled box's top-left corner, joined"},
        {70, 16, kWhite, "above the filled box"},
        {124, 40, kWhite, "right of the filled box"},
        {180, 40, kWhite, "the outlined box's inside, not filled"},
        {150, 40, kBoxStroke, "the outlined box's left edge"},
        {210, 40, kBoxStroke, "the outlined box's right edge"},
        {50, 195, kBoxFill, "the box that is only filled"},
        {21, 195, kBoxFill, "the box that is only filled, by its left edge"},
        {17, 195, kWhite, "left of the box that is only filled"},
        {110, 90, kLine, "the middle of the line"},
        {110, 89, kLine, "the line's upper half"},
        {110, 85, kWhite, "above the line"},
        {21, 90, kLine, "the line's start"},
        {18.5, 90, kWhite, "before the line's start: its end is flat"},
        {201.5, 90, kWhite, "beyond the line's end: its end is flat"},
        {300, 50, kDiscFill, "the disc's centre"},
        {320, 50, kDiscStroke, "the disc's right edge"},
        {300, 30, kDiscStroke, "the disc's top edge"},
        {280, 50, kDiscStroke, "the disc's left edge"},
        {325, 50, kWhite, "right of the disc"},
        {316, 34, kWhite, "the corner of the disc's square"},
        {248, 175, kWhite, "left of the preview's box, where its plan painted too"},
        {492, 175, kWhite, "right of the preview's box"},
        {370, 98, kWhite, "above the preview's box"},
        {370, 252, kWhite, "below the preview's box"},
    };
    for (const TProbe& probe : probes) {
        const TColor seen = picture.At(DeviceX(probe.X), DeviceY(probe.Y));
        EXPECT_EQ(seen, probe.Color)
            << probe.What << " at (" << probe.X << ", " << probe.Y << ") points";
    }

    // The sample's own probes, a plan pixel being 1.5 points: its centre is
    // where the probe looks.
    const double scale = kPreviewBox.Width / test::kSampleWidth;
    test::ExpectSampleDrawn(
        [&](int X, int Y) {
            return picture.At(DeviceX(kPreviewBox.Left + (X + 0.5) * scale),
                              DeviceY(kPreviewBox.Top + (Y + 0.5) * scale));
        },
        24);
}

// The ink of each text lies between its Left and Left + Width, and fills
// most of that span: a measure taken in another font than the one drawn
// would end short of the ink or past it.
TEST(SheetGdi, TextInkStaysWithinItsMeasuredWidth) {
    struct TTextCase {
        const char* Text;
        bool ReachesBelowBaseline; // descenders, cedillas, commas
    };
    const TTextCase texts[] = {
        {"WAW Ölçü · 1 × 2 — toplam WAW", true}, {"İŞIĞIN GÖLGESİ ÇİZGİSİ", true},
        {"12 V · 60 W · 5,00 A", true},          {"HIZLI 100 LED MODÜL", false},
        {"mmmmmmmmmmmmmmmmmmmm", false},
    };
    const TSheetFont fonts[] = {{9, false, false},
                                {9, true, false},
                                {14, false, false},
                                {14, true, false},
                                {22, true, false}};
    for (const TTextCase& text : texts) {
        for (const TSheetFont& font : fonts) {
            TMemoryPicture picture(1000, 80);
            ASSERT_TRUE(picture.Valid());
            picture.Fill(kWhite);
            TGdiSheetMeasure measure(picture.Dc(), kPixelsPerPoint);
            const double width = measure.TextWidth(text.Text, font);
            ASSERT_GT(width, 0) << text.Text;
            const TSheetTextOp op{text.Text, 10, 30, width, font, kInk};
            DrawSheetPageWithGdi(picture.Dc(), DocumentOf({op}), 0, kPixelsPerPoint, kOriginX,
                                 kOriginY);
            const auto [first, end] = picture.ColumnsWhere(IsInk);
            const int left = DeviceX(op.Left);
            const int right = DeviceX(op.Left + width);
            const std::string what = std::string(text.Text) + " at " + std::to_string(font.Size) +
                                     (font.Bold ? " points, bold" : " points");
            ASSERT_LT(first, end) << what << ": no ink";
            EXPECT_GE(first, left - 1) << what;
            EXPECT_LE(end, right + 1) << what;
            EXPECT_GE(end - first, 0.85 * (right - left)) << what;
            // The text stands on its baseline: ink well above it, and none
            // below it but what letters hang there.
            const int baseline = DeviceY(op.Baseline);
            const int halfSize = static_cast<int>(font.Size * kPixelsPerPoint / 2);
            const auto [aboveFirst, aboveEnd] = picture.ColumnsWhere(IsInk, 0, baseline - halfSize);
            EXPECT_LT(aboveFirst, aboveEnd) << what << ": no ink half a size above the baseline";
            if (!text.ReachesBelowBaseline) {
                const auto [belowFirst, belowEnd] = picture.ColumnsWhere(IsInk, baseline + 2);
                EXPECT_GE(belowFirst, belowEnd) << what << ": ink below the baseline";
            }
        }
    }
}

TEST(SheetGdi, MeasureGrowsWithSizeAndWeight) {
    const TMemoryDc dc = CreateMemoryDc(nullptr);
    TGdiSheetMeasure measure(dc.Get(), 150.0 / 72.0);
    const std::string text = "Modül aralığı: 100 mm · toplam 1.234 modül";
    double previous = 0;
    for (const double size : {6.0, 8.0, 9.0, 11.0, 14.0, 20.0, 28.0}) {
        const double regular = measure.TextWidth(text, TSheetFont{size, false, false});
        const double bold = measure.TextWidth(text, TSheetFont{size, true, false});
        EXPECT_GT(regular, previous) << size << " points";
        EXPECT_GT(bold, regular) << size << " points";
        // Hinting at whole pixels bends the widths a little, never much.
        EXPECT_NEAR(regular / size, measure.TextWidth(text, TSheetFont{10, false, false}) / 10,
                    0.1 * regular / size)
            << size << " points";
        previous = regular;
    }
    // A text twice as long is twice as wide, up to the rounding of pixels.
    const double once = measure.TextWidth("Işık ", TSheetFont{10, false, false});
    EXPECT_NEAR(measure.TextWidth("Işık Işık ", TSheetFont{10, false, false}), 2 * once, 1.0);
}

TEST(SheetGdi, MeasuresNothingForNothing) {
    const TMemoryDc dc = CreateMemoryDc(nullptr);
    TGdiSheetMeasure measure(dc.Get(), 2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(measure.TextWidth("", TSheetFont{10, false, false}), 0);
    for (const double size : {0.0, -4.0, nan, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(measure.TextWidth("Ölçü", TSheetFont{size, false, false}), 0) << size;
    // A text that is not UTF-8 is measured as its repaired form.
    EXPECT_GT(measure.TextWidth("\xFF\xFE bozuk", TSheetFont{10, false, false}), 0);
}

// The sheet's family has every Turkish letter and the typographic signs of
// the sheet's texts, so none of them is drawn as an empty box.
TEST(SheetGdi, FontHasTheSheetsLetters) {
    const TMemoryDc dc = CreateMemoryDc(nullptr);
    // The first of the preferred families this machine has with Turkish
    // letters; any other family the mapper found where it has none.
    std::wstring preferred;
    for (const wchar_t* family : {L"Segoe UI", L"Tahoma", L"Arial"}) {
        LOGFONTW wanted{};
        wanted.lfCharSet = TURKISH_CHARSET;
        lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
        bool installed = false;
        EnumFontFamiliesExW(
            dc.Get(), &wanted,
            [](const LOGFONTW*, const TEXTMETRICW*, DWORD Type, LPARAM Installed) -> int {
                *reinterpret_cast<bool*>(Installed) |= (Type & TRUETYPE_FONTTYPE) != 0;
                return 1;
            },
            reinterpret_cast<LPARAM>(&installed), 0);
        if (installed && preferred.empty())
            preferred = family;
    }
    const std::wstring& family = SheetGdiFontFamily();
    if (!preferred.empty())
        EXPECT_EQ(Utf16ToUtf8(family), Utf16ToUtf8(preferred));
    else
        EXPECT_FALSE(family.empty());
    TSheetGdiFonts fonts(2);
    for (const bool bold : {false, true}) {
        const TSelectedObject selected =
            SelectInto(dc.Get(), fonts.FontFor(TSheetFont{10, bold, false}));
        const std::wstring letters = L"ÇçĞğİıÖöŞşÜüÂâÎîÛû’“”…·×—";
        std::vector<WORD> glyphs(letters.size());
        ASSERT_EQ(GetGlyphIndicesW(dc.Get(), letters.c_str(), static_cast<int>(letters.size()),
                                   glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS),
                  letters.size());
        for (std::size_t i = 0; i < letters.size(); ++i)
            EXPECT_NE(glyphs[i], 0xFFFF)
                << "no glyph for " << Utf16ToUtf8(letters.substr(i, 1)) << (bold ? " in bold" : "");
    }
}

// Hebrew is set right to left: the word's first letter is its rightmost.
// Where the machine has no Hebrew letters (Wine without such a font), the
// letters cannot be told apart and only the drawing's and the measure's
// agreement is checked.
TEST(SheetGdi, SetsRightToLeftTextFromTheRight) {
    const TSheetFont font{24, false, false};
    const std::string word = "שלט";
    const std::string first = "ש";
    const std::string last = "ט";
    struct TInk {
        std::vector<std::vector<bool>> Columns; // ink per column, rows top-down
        double Width = 0;
    };
    auto inkOf = [&](const std::string& Text) {
        TMemoryPicture picture(400, 80);
        picture.Fill(kWhite);
        TGdiSheetMeasure measure(picture.Dc(), 1);
        TInk ink;
        ink.Width = measure.TextWidth(Text, font);
        const TSheetTextOp op{Text, 10, 50, ink.Width, font, kInk};
        DrawSheetPageWithGdi(picture.Dc(), DocumentOf({op}), 0, 1, 0, 0);
        for (int x = 0; x < picture.Width(); ++x) {
            std::vector<bool> column;
            for (int y = 0; y < picture.Height(); ++y)
                column.push_back(IsInk(picture.At(x, y)));
            ink.Columns.push_back(std::move(column));
        }
        return ink;
    };
    const TInk whole = inkOf(word);
    const TInk firstAlone = inkOf(first);
    const TInk lastAlone = inkOf(last);
    ASSERT_GT(whole.Width, firstAlone.Width);
    const auto sameColumns = [](const TInk& A, int FromA, const TInk& B, int FromB, int Count) {
        for (int i = 0; i < Count; ++i)
            if (A.Columns[FromA + i] != B.Columns[FromB + i])
                return false;
        return true;
    };
    const int firstWidth = static_cast<int>(std::lround(firstAlone.Width));
    const int wholeWidth = static_cast<int>(std::lround(whole.Width));
    if (sameColumns(firstAlone, 10, lastAlone, 10, firstWidth))
        GTEST_SKIP() << "no Hebrew letters on this machine: the letters look alike";
    EXPECT_TRUE(sameColumns(whole, 10 + wholeWidth - firstWidth, firstAlone, 10, firstWidth))
        << "the first letter is not at the word's right end";
}

TEST(SheetGdi, HandsTheContextBackAsItCame) {
    TMemoryPicture picture(760, 420);
    ASSERT_TRUE(picture.Valid());
    const HDC dc = picture.Dc();
    const TPen pen = CreateSolidPen(TColor{1, 2, 3}, 1);
    const TBrush brush = CreateSolidBrushOf(TColor{4, 5, 6});
    const TFont font = CreateFontPixels(L"Tahoma", 13, FW_NORMAL);
    const TSelectedObject selectedPen = SelectInto(dc, pen.Get());
    const TSelectedObject selectedBrush = SelectInto(dc, brush.Get());
    const TSelectedObject selectedFont = SelectInto(dc, font.Get());
    SetTextColor(dc, RGB(7, 8, 9));
    SetBkColor(dc, RGB(10, 11, 12));
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);

    TSheetDocument document = EveryKindOfOperation();
    document.Pages[0].Ops.push_back(TSheetTextOp{"Toplam", 20, 300, 40, {10, true, false}, kInk});
    TGdiSheetMeasure measure(dc, kPixelsPerPoint);
    EXPECT_GT(measure.TextWidth("Toplam", TSheetFont{10, true, false}), 0);
    DrawSheetPageWithGdi(dc, document, 0, kPixelsPerPoint, kOriginX, kOriginY);

    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen.Get());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush.Get());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font.Get());
    EXPECT_EQ(GetTextColor(dc), RGB(7, 8, 9));
    EXPECT_EQ(GetBkColor(dc), RGB(10, 11, 12));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_RIGHT | TA_BOTTOM));
    EXPECT_EQ(GetGraphicsMode(dc), GM_COMPATIBLE);
    XFORM transform{};
    ASSERT_TRUE(GetWorldTransform(dc, &transform));
    EXPECT_EQ(transform.eM11, 1);
    EXPECT_EQ(transform.eM22, 1);
    EXPECT_EQ(transform.eDx, 0);
    EXPECT_EQ(transform.eDy, 0);
    const TGdiObject<HRGN> clip(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetClipRgn(dc, clip.Get()), 0) << "a clip region was left behind";
}

TEST(SheetGdi, RefusesWhatItCannotDraw) {
    TMemoryPicture picture(40, 40);
    ASSERT_TRUE(picture.Valid());
    const TSheetDocument document = DocumentOf({});
    EXPECT_THROW(DrawSheetPageWithGdi(picture.Dc(), document, 1, 1, 0, 0), std::out_of_range);
    EXPECT_THROW(DrawSheetPageWithGdi(picture.Dc(), TSheetDocument{}, 0, 1, 0, 0),
                 std::out_of_range);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const double pixelsPerPoint : {0.0, -1.0, nan, infinity}) {
        EXPECT_THROW(DrawSheetPageWithGdi(picture.Dc(), document, 0, pixelsPerPoint, 0, 0),
                     std::invalid_argument)
            << pixelsPerPoint;
        EXPECT_THROW(TGdiSheetMeasure(picture.Dc(), pixelsPerPoint), std::invalid_argument)
            << pixelsPerPoint;
    }
}

// Operations whose numbers are not numbers draw nothing, and draw nothing
// wrong: the page stays white.
TEST(SheetGdi, LeavesOutOperationsThatCannotBePlaced) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<TSheetOp> ops = {
        TSheetTextOp{"Ölçü", nan, 20, 10, {10, false, false}, kInk},
        TSheetTextOp{"Ölçü", 5, infinity, 10, {10, false, false}, kInk},
        TSheetTextOp{"Ölçü", 5, 20, 10, {nan, false, false}, kInk},
        TSheetTextOp{"Ölçü", 5, 20, 10, {-3, false, false}, kInk},
        TSheetLineOp{0, nan, 30, 30, 1, kLine},
        TSheetBoxOp{0, 0, infinity, 10, kBoxFill, kBoxStroke, 1},
        TSheetBoxOp{nan, 0, 10, 10, kBoxFill, kBoxStroke, 1},
        TSheetDiscOp{10, 10, nan, kDiscFill, kDiscStroke, 1},
        TSheetDiscOp{10, 10, 0, kDiscFill, kDiscStroke, 1},
        TSheetDiscOp{10, 10, -5, kDiscFill, kDiscStroke, 1},
        TSheetPreviewOp{0, 0, nan, 20},
        TSheetPreviewOp{0, 0, 20, 0},
    };
    for (const TSheetOp& op : ops) {
        TMemoryPicture picture(60, 60);
        ASSERT_TRUE(picture.Valid());
        picture.Fill(kWhite);
        TSheetDocument document = DocumentOf({op});
        document.Preview = test::SamplePlan("DejaVu Sans");
        document.PreviewWidth = test::kSampleWidth;
        document.PreviewHeight = test::kSampleHeight;
        EXPECT_NO_THROW(DrawSheetPageWithGdi(picture.Dc(), document, 0, 1, 0, 0)) << op.index();
        const auto [first, end] = picture.ColumnsWhere([](TColor Seen) { return Seen != kWhite; });
        EXPECT_GE(first, end) << "operation " << op.index() << " drew something";
    }
}

} // namespace
} // namespace kandilor
