// The GDI painter drawing the plan into a memory bitmap: the sample's probes
// the other backends answer too, a text's background as wide as the text in
// the family the plan names, and the context handed back as it came.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "preview/win32/PreviewPainter.h"
#include "tests/native/preview/SamplePlan.h"
#include "tests/windows/preview/MemoryPicture.h"
#include "win32/GdiOwners.h"
#include "win32/Utf16.h"

namespace kandilor {
namespace {

using test::TMemoryPicture;

TEST(PreviewPainter, DrawsTheSampleAtItsProbes) {
    TMemoryPicture picture(test::kSampleWidth, test::kSampleHeight);
    ASSERT_TRUE(picture.Valid());
    PaintPreviewPlan(picture.Dc(), test::SamplePlan("DejaVu Sans"), 96);
    test::ExpectSampleDrawn([&](int X, int Y) { return picture.At(X, Y); }, 24);
}

// The width of Text in a font of Family at Points, as GDI lays it out at 96 DPI.
int TextWidth(const std::string& Family, int Points, const std::string& Text) {
    const TMemoryDc dc = CreateMemoryDc(nullptr);
    const std::wstring family = Utf8ToUtf16(Family);
    const TFont font = CreateFontPixels(family.c_str(), MulDiv(Points, 96, 72), FW_NORMAL);
    const TSelectedObject selected = SelectInto(dc.Get(), font.Get());
    const std::wstring text = Utf8ToUtf16(Text);
    SIZE size{};
    EXPECT_TRUE(
        GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size));
    return size.cx;
}

// The background spans the text's extent in the named family, centred: a
// painter that drew every text in one font would miss one of the widths.
TEST(PreviewPainter, FillsTheTextsExtentInTheFamilyThePlanNames) {
    const std::string text = "Ölçü · 1 × 2 — WWW iii";
    const std::string families[] = {"DejaVu Sans Mono", "DejaVu Serif"};
    std::vector<int> widths;
    for (const std::string& family : families) {
        TMemoryPicture picture(400, 60);
        ASSERT_TRUE(picture.Valid());
        const TPreviewPlan plan = {
            TFillRectOp{{0, 0, 400, 60}, test::kSampleFill},
            TDrawTextOp{text,
                        {0, 0, 400, 60},
                        TFontStyle{family, 12, false},
                        test::kSampleInk,
                        test::kSampleTextBackground,
                        TTextFlags{true, true, true, true}},
        };
        PaintPreviewPlan(picture.Dc(), plan, 96);
        const auto [first, end] = picture.ColumnsOf(test::kSampleTextBackground);
        const int expected = TextWidth(family, 12, text);
        EXPECT_EQ(end - first, expected) << family;
        EXPECT_NEAR((first + end) / 2.0, 200, 1) << family;
        widths.push_back(expected);
    }
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_NE(widths[0], widths[1]) << "the two families lay the text out alike";
}

TEST(PreviewPainter, HandsTheContextBackAsItCame) {
    TMemoryPicture picture(test::kSampleWidth, test::kSampleHeight);
    ASSERT_TRUE(picture.Valid());
    const HDC dc = picture.Dc();
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);

    TPreviewPlan plan = test::SamplePlan("DejaVu Sans");
    // A second pen, brush and font after the first ones, so that objects
    // replaced in the middle of the paint are given back too.
    const TEllipseOp dot{{5, 5, 12, 12}, TPenStyle{{9, 9, 9}, 1}, TColor{8, 8, 8}};
    const TDrawTextOp text{"x",       {0, 0, 20, 20}, TFontStyle{"DejaVu Serif", 8, true},
                           {7, 7, 7}, {6, 6, 6},      TTextFlags{}};
    plan.push_back(dot);
    plan.push_back(text);
    PaintPreviewPlan(dc, plan, 96);

    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

} // namespace
} // namespace kandilor
