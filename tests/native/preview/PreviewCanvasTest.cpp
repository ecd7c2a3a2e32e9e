// The walk over the plan, and the SVG writer read back element by element
// against the operations the walk hands out: each operation one element, in
// the same order, at the same place, in the colours and font it names.
#include <cstdlib>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "preview/PreviewCanvas.h"
#include "preview/PreviewSvg.h"
#include "tests/native/preview/SamplePlan.h"

namespace kandilor {
namespace {

using test::SamplePlan;

// Keeps a copy of each operation the walk hands over. The overloads all append to the same plan,
// so the order across kinds survives and the result compares with the input by plain equality.
class TRecordingCanvas final : public IPreviewCanvas {
public:
    void Draw(const TFillRectOp& Op) override { Ops.emplace_back(Op); }
    void Draw(const TDrawTextOp& Op) override { Ops.emplace_back(Op); }
    void Draw(const TPolylineOp& Op) override { Ops.emplace_back(Op); }
    void Draw(const TEllipseOp& Op) override { Ops.emplace_back(Op); }

    TPreviewPlan Ops;
};

// Each call walks the plan with a fresh canvas, so nothing recorded earlier can get into the
// result.
TPreviewPlan Recorded(const TPreviewPlan& Plan) {
    TRecordingCanvas canvas;
    DrawPreviewPlan(Plan, canvas);
    return canvas.Ops;
}

TEST(PreviewCanvas, HandsEveryOperationOnInThePlansOrder) {
    TPreviewPlan plan = SamplePlan("DejaVu Sans");
    // An operation drawn twice is drawn twice: the canvas keeps no memory
    // that would let it skip one.
    plan.push_back(plan[2]);
    // A rectangle at the end, after the text: a walk that went through the plan kind by kind would
    // move it forward and fail here.
    plan.push_back(TFillRectOp{{5, 5, 9, 9}, {1, 2, 3}});
    EXPECT_EQ(Recorded(plan), plan);
    EXPECT_TRUE(Recorded({}).empty());
}

// An SVG element as the writer puts it: name, attributes and the text up to
// the next tag.
struct TElement {
    std::string Name;
    std::map<std::string, std::string> Attributes;
    std::string Content;

    // A missing attribute reads as "(none)" instead of being inserted or throwing. That text is no
    // number, so Number fails on it, and the font-weight check compares with it to prove the
    // attribute absent.
    std::string operator[](const std::string& Key) const {
        const auto found = Attributes.find(Key);
        return found == Attributes.end() ? "(none)" : found->second;
    }
};

// One pass from left to right that never looks at its own output again, so an escaped ampersand
// followed by "lt;" does not turn into a bracket. An ampersand that starts none of the four
// entities is copied as it stands.
std::string Unescaped(const std::string& Text) {
    static const std::pair<std::string, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string out;
    for (std::size_t i = 0; i < Text.size();) {
        bool replaced = false;
        for (const auto& [entity, c] : entities)
            if (Text.compare(i, entity.size(), entity) == 0) {
                out += c;
                i += entity.size();
                replaced = true;
                break;
            }
        if (!replaced)
            out += Text[i++];
    }
    return out;
}

// Attribute values and contents with XML's entities read back.
std::vector<TElement> ParseElements(const std::string& Svg) {
    // The result is flat, in the order of the opening tags, so a child follows its parent. The
    // first closing bracket is taken as the tag's end, which needs brackets inside attribute
    // values to be escaped.
    std::vector<TElement> elements;
    std::size_t at = 0;
    while ((at = Svg.find('<', at)) != std::string::npos) {
        const std::size_t end = Svg.find('>', at);
        if (end == std::string::npos)
            break;
        if (Svg[at + 1] == '/') {
            at = end + 1;
            continue;
        }
        TElement element;
        std::size_t i = at + 1;
        while (i < end && Svg[i] != ' ' && Svg[i] != '/')
            element.Name += Svg[i++];
        while (i < end) {
            const std::size_t equals = Svg.find("=\"", i);
            // The pair found lies in a later tag, so this one has no more attributes.
            if (equals == std::string::npos || equals > end)
                break;
            // The name starts after the last space before the equals sign, so attributes have to
            // be set apart by spaces. Spaces within an earlier value do no harm, as the separator
            // comes after them.
            const std::size_t nameStart = Svg.find_last_of(' ', equals) + 1;
            // The end is sought in the raw text and entities are read back afterwards; a quote
            // decoded first would cut the value short.
            const std::size_t valueEnd = Svg.find('"', equals + 2);
            element.Attributes[Svg.substr(nameStart, equals - nameStart)] =
                Unescaped(Svg.substr(equals + 2, valueEnd - equals - 2));
            i = valueEnd + 1;
        }
        // When no further tag follows, the count comes out far too large and substr stops at the
        // end of the text.
        element.Content = Unescaped(Svg.substr(end + 1, Svg.find('<', end) - end - 1));
        elements.push_back(element);
        at = end + 1;
    }
    return elements;
}

// The whole text has to be a number: "12px" stops the conversion at the p and fails, as does an
// empty text. The failure does not end the test; the value read so far is still returned.
double Number(const std::string& Text) {
    char* end = nullptr;
    const double value = std::strtod(Text.c_str(), &end);
    EXPECT_TRUE(end != Text.c_str() && *end == '\0') << "not a number: " << Text;
    return value;
}

std::string Hex(TColor Color) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex = "#";
    for (const std::uint8_t c : {Color.R, Color.G, Color.B}) {
        // The high four bits give the first digit and the low four the second, so 0x4B becomes
        // "4B" and small values keep their leading zero.
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// What one drawn element must say of the operation it was written for.
struct TSvgCheck {
    // Both members are references, so the parsed elements and the filter map must outlive the
    // check.
    const TElement& Element;
    const std::map<std::string, TElement>& Filters;

    // std::visit picks the overload by the kind of operation held. A failed ASSERT leaves this
    // call alone, and the caller's loop goes on to the next operation.
    void operator()(const TFillRectOp& Op) const {
        ASSERT_EQ(Element.Name, "rect") << Op;
        EXPECT_EQ(Number(Element["x"]), Op.Rect.Left) << Op;
        EXPECT_EQ(Number(Element["y"]), Op.Rect.Top) << Op;
        EXPECT_EQ(Number(Element["width"]), Op.Rect.Right - Op.Rect.Left) << Op;
        EXPECT_EQ(Number(Element["height"]), Op.Rect.Bottom - Op.Rect.Top) << Op;
        EXPECT_EQ(Element["fill"], Hex(Op.Color)) << Op;
    }

    void operator()(const TDrawTextOp& Op) const {
        ASSERT_EQ(Element.Name, "text") << Op;
        // The text hangs on the centre of its box: Left 10 and Right 150 give x = 80. Dividing by
        // 2.0 keeps the half when the sum is odd.
        EXPECT_EQ(Number(Element["x"]), (Op.Rect.Left + Op.Rect.Right) / 2.0) << Op;
        EXPECT_EQ(Number(Element["y"]), (Op.Rect.Top + Op.Rect.Bottom) / 2.0) << Op;
        EXPECT_EQ(Element["text-anchor"], "middle") << Op;
        EXPECT_EQ(Element["dominant-baseline"], "central") << Op;
        EXPECT_EQ(Element["font-family"], Op.Font.Family) << Op;
        EXPECT_EQ(Element["font-size"], std::to_string(Op.Font.Points) + "pt") << Op;
        EXPECT_EQ(Element["font-weight"], Op.Font.Bold ? "bold" : "(none)") << Op;
        EXPECT_EQ(Element["fill"], Hex(Op.TextColor)) << Op;
        EXPECT_EQ(Element.Content, Op.Text) << Op;

        // The background floods the text's own box, under the letters.
        const std::string reference = Element["filter"];
        ASSERT_TRUE(reference.starts_with("url(#") && reference.ends_with(")")) << reference;
        // The prefix "url(#" takes five characters and the closing bracket one, hence the start at
        // 5 and the length less 6.
        const auto filter = Filters.find(reference.substr(5, reference.size() - 6));
        ASSERT_NE(filter, Filters.end()) << reference;
        // The whole map is compared, so an extra attribute fails too. By SVG's default units these
        // numbers are fractions of the text's bounding box, so the flood covers exactly that box.
        EXPECT_EQ(
            filter->second.Attributes,
            (std::map<std::string, std::string>{
                {"id", filter->first}, {"x", "0"}, {"y", "0"}, {"width", "1"}, {"height", "1"}}));
        EXPECT_EQ(filter->second.Content, Hex(Op.Background)) << Op;
    }

    void operator()(const TPolylineOp& Op) const {
        ASSERT_EQ(Element.Name, "polyline") << Op;
        std::string points;
        for (const TScreenPoint& point : Op.Points) {
            if (!points.empty())
                points += ' ';
            // Half a pixel is added because a whole SVG coordinate lies on the border between
            // pixels: the point (18, 22) is written "18.5,22.5", the middle of its pixel.
            points += std::to_string(point.X) + ".5," + std::to_string(point.Y) + ".5";
        }
        EXPECT_EQ(Element["points"], points) << Op;
        // SVG fills shapes black unless told otherwise, which would turn outlines into solid
        // areas.
        EXPECT_EQ(Element["fill"], "none") << Op;
        EXPECT_EQ(Element["stroke"], Hex(Op.Pen.Color)) << Op;
        EXPECT_EQ(Number(Element["stroke-width"]), Op.Pen.Width) << Op;
    }

    void operator()(const TEllipseOp& Op) const {
        ASSERT_EQ(Element.Name, "ellipse") << Op;
        // Centre and radii come from the box's edges: from 116 to 121 gives a centre of 118.5 and
        // a radius of 2.5.
        EXPECT_EQ(Number(Element["cx"]), (Op.Box.Left + Op.Box.Right) / 2.0) << Op;
        EXPECT_EQ(Number(Element["cy"]), (Op.Box.Top + Op.Box.Bottom) / 2.0) << Op;
        EXPECT_EQ(Number(Element["rx"]), (Op.Box.Right - Op.Box.Left) / 2.0) << Op;
        EXPECT_EQ(Number(Element["ry"]), (Op.Box.Bottom - Op.Box.Top) / 2.0) << Op;
        EXPECT_EQ(Element["fill"], Hex(Op.Brush)) << Op;
        EXPECT_EQ(Element["stroke"], Hex(Op.Pen.Color)) << Op;
        EXPECT_EQ(Number(Element["stroke-width"]), Op.Pen.Width) << Op;
    }
};

TEST(PreviewSvg, WritesEachOperationWithItsOwnColoursFontAndTextBackground) {
    TPreviewPlan plan = SamplePlan("DejaVu Serif");
    // A second text in another font on another background, and one whose
    // characters XML reserves.
    const TDrawTextOp reserved{
        "Çizim & <ölçü> \"1\"", {10, 60, 150, 90},  TFontStyle{"Segoe \"UI\"", 9, true},
        {0x4B, 0x58, 0x66},     {0xEF, 0xF3, 0xF6}, TTextFlags{true, true, true, true}};
    plan.push_back(reserved);
    const std::string svg = PreviewPlanToSvg(plan, test::kSampleWidth, test::kSampleHeight);
    const std::vector<TElement> elements = ParseElements(svg);
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements.front().Name, "svg");
    EXPECT_EQ(elements.front()["viewBox"], "0 0 160 100");

    // A filter's flood colour as its content, to be found by the text.
    std::map<std::string, TElement> filters;
    // The pointers lead into elements, which must not grow or move while they are in use.
    std::vector<const TElement*> drawn;
    for (std::size_t i = 1; i < elements.size(); ++i) {
        if (elements[i].Name == "filter") {
            ASSERT_LT(i + 2, elements.size());
            ASSERT_EQ(elements[i + 1].Name, "feFlood");
            ASSERT_EQ(elements[i + 2].Name, "feComposite");
            EXPECT_EQ(elements[i + 2]["in"], "SourceGraphic");
            EXPECT_EQ(elements[i + 2]["operator"], "over");
            TElement filter = elements[i];
            filter.Content = elements[i + 1]["flood-color"];
            EXPECT_TRUE(filters.emplace(filter["id"], filter).second) << "id used twice";
            // Steps over the flood and the composite just read; the loop's own increment passes
            // the filter itself.
            i += 2;
        } else {
            drawn.push_back(&elements[i]);
        }
    }

    const TPreviewPlan ops = Recorded(plan);
    // Has to hold before the loop below, which uses one index for both lists.
    ASSERT_EQ(drawn.size(), ops.size()) << svg;
    for (std::size_t i = 0; i < ops.size(); ++i)
        std::visit(TSvgCheck{*drawn[i], filters}, ops[i]);
    EXPECT_EQ(filters.size(), 2u);

    // Searched in the raw text, because Unescaped lets a bare quote or ampersand through and the
    // parsed comparison would not notice a missing escape.
    EXPECT_NE(svg.find(">Çizim &amp; &lt;ölçü&gt; &quot;1&quot;</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("font-family=\"Segoe &quot;UI&quot;\""), std::string::npos) << svg;
}

} // namespace
} // namespace kandilor
