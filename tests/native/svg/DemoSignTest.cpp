/*
 * Checks the demo sign from both ends: the committed fixture must equal the generator's output,
 * and the loader must read that fixture as the expected sign. The second test goes from the page
 * to the list of shapes and then into single shapes, which it finds by their position in that
 * list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "svg/SvgLoader.h"
#include "svg/tools/DemoSign.h"
#include "tests/native/svg/SvgTestSupport.h"

namespace kandilor {
namespace {

TEST(DemoSign, CommittedFileIsWhatTheGeneratorWrites) {
    // Binary mode keeps line endings as they are, so the comparison is byte for byte.
    std::ifstream in(test::FixturePath("demo-sign.svg"), std::ios::binary);
    std::ostringstream committed;
    committed << in.rdbuf();
    EXPECT_EQ(committed.str(), MakeDemoSignSvg())
        << "run kandilor-make-demo-sign tests/fixtures/demo-sign.svg";
}

TEST(DemoSign, LoadsAsAShopSign) {
    const TSvgDocument document = LoadSvgDocument(test::FixturePath("demo-sign.svg"));
    EXPECT_EQ(document.Name, "demo-sign.svg");
    EXPECT_EQ(document.Unit, kCorelUnitMillimetre);
    EXPECT_EQ(document.PageWidth, 1200);
    EXPECT_EQ(document.PageHeight, 400);
    // Only the bitmap, which the reader counts as skipped, is named.
    ASSERT_EQ(document.Skipped.size(), 1u);
    EXPECT_EQ(document.Skipped[0].Element, "image");
    EXPECT_EQ(document.Skipped[0].Line, 7u);
    EXPECT_TRUE(document.Skipped[0].Counted);

    std::vector<TSvgShapeType> types;
    for (const TSvgShape& shape : document.Shapes) {
        types.push_back(shape.Type);
    }
    // The order matters as well as the types, since the checks below pick shapes by index: 0 is
    // the frame, 2 the group of letters, 3 the neon path and 4 the text.
    EXPECT_EQ(types, (std::vector<TSvgShapeType>{shCurve, shBitmap, shGroup, shCurve, shText}));
    // The frame is a band: its outer outline and the inner one as its counter.
    EXPECT_EQ(document.Shapes[0].Curve.SubPaths.size(), 2u);

    const TSvgShape& letters = document.Shapes[2];
    std::vector<std::pair<std::string, std::size_t>> contours;
    for (const TSvgShape& letter : letters.Members) {
        EXPECT_EQ(letter.Type, shCurve);
        for (const TSvgSubPath& subPath : letter.Curve.SubPaths) {
            EXPECT_TRUE(subPath.Closed) << letter.Name;
        }
        contours.emplace_back(letter.Name, letter.Curve.SubPaths.size());
    }
    // Each count is the outline plus its counters, so harf-B has 3; a lost counter would lower it.
    EXPECT_EQ(contours,
              (std::vector<std::pair<std::string, std::size_t>>{
                  {"harf-Ç", 2}, {"harf-O", 2}, {"harf-R", 2}, {"harf-B", 3}, {"harf-A", 2}}));
    // The word sits inside the frame, which sits inside the page.
    const TSvgBounds word = *SvgShapeBounds(letters);
    const TSvgBounds frame = *SvgShapeBounds(document.Shapes[0]);
    // The frame lies 10 inside each edge of the 1200 by 400 page.
    EXPECT_EQ(frame, (TSvgBounds{10, 10, 1190, 390}));
    EXPECT_GT(word.Left, frame.Left);
    EXPECT_LT(word.Right, frame.Right);
    EXPECT_GT(word.Bottom, frame.Bottom);
    EXPECT_LT(word.Top, frame.Top);
    // The word must span more than two thirds of the page's width.
    EXPECT_GT(word.Right - word.Left, 800);

    const TSvgSubPath& neon = document.Shapes[3].Curve.SubPaths.at(0);
    EXPECT_FALSE(neon.Closed);
    EXPECT_GT(SvgSubPathLength(neon), 720);
    EXPECT_EQ(document.Shapes[4].Text.Outlines.SubPaths.empty(), false);
}

} // namespace
} // namespace kandilor
