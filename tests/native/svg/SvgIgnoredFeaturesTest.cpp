// What a drawing asks for that the import does not draw is named, once per
// element, wherever it is set: on the element, on a group around a text, or
// by a style rule.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"

namespace kandilor {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the type, outside the unnamed one below. Without it a failed comparison would print raw bytes.
inline void PrintTo(const TSvgIgnoredFeature& Ignored, std::ostream* Out) {
    *Out << '{' << Ignored.Feature << ", " << Ignored.Element << ", #" << Ignored.Id << ", line "
         << Ignored.Line << '}';
}

namespace {

using test::MillimetreSvg;

// Returns the list alone, in the loader's order. The bodies used here contain no newline, which is
// why the expected lines are all 1.
std::vector<TSvgIgnoredFeature> Ignored(const std::string& Body) {
    return ParseSvgDocument(MillimetreSvg(Body), "a.svg").IgnoredFeatures;
}

// Both fragments begin with a space and end by closing the element, so a case writes the open tag
// with the attributes under test and appends one of them.
const std::string kSquare = " d='M 10 10 H 60 V 60 H 10 Z'/>";
const std::string kText = " x='5' y='50' font-family='DejaVu Sans' font-size='30'>abc</text>";

TEST(SvgIgnoredFeatures, AreNamedWhereverTheyAreSet) {
    // A CSS transform is reported on the element that sets it, even a group. Text properties set
    // on a group are reported on the text that inherits them, and not at all if the group has no
    // text. The plain case shows the contrast: the transform attribute is drawn, and
    // letter-spacing='normal' changes nothing.
    const struct {
        const char* Name;
        std::string Body;
        // Feature, element, id and line. The vectors are compared in order, so a case with several
        // features also fixes their sequence.
        std::vector<TSvgIgnoredFeature> Features;
    } cases[] = {
        {"a CSS transform on a path",
         "<path id='p' style='transform:scale(3)'" + kSquare,
         {{"transform (CSS)", "path", "p", 1}}},
        {"a CSS transform by a class rule",
         "<style>.r{transform:scale(3)}</style><path id='p' class='r'" + kSquare,
         {{"transform (CSS)", "path", "p", 1}}},
        {"a CSS transform on a group",
         "<g id='g' style='transform:scale(3)'><path" + kSquare + "</g>",
         {{"transform (CSS)", "g", "g", 1}}},
        {"a clip path",
         "<path id='p' clip-path='url(#c)'" + kSquare,
         {{"clip-path", "path", "p", 1}}},
        {"spacing on the text",
         "<text id='t' letter-spacing='40'" + kText,
         {{"letter-spacing", "text", "t", 1}}},
        {"spacing on a group around the text",
         "<g letter-spacing='40'><text id='t'" + kText + "</g>",
         {{"letter-spacing", "text", "t", 1}}},
        {"italics by a class rule",
         "<style>.s{font-style:italic}</style><text id='t' class='s'" + kText,
         {{"font-style", "text", "t", 1}}},
        {"upper case, small capitals and an underline",
         "<text id='t' style='text-transform:uppercase;font-variant:small-caps;"
         "text-decoration:underline'" +
             kText,
         {{"text-transform", "text", "t", 1},
          {"font-variant", "text", "t", 1},
          {"text-decoration", "text", "t", 1}}},
        {"vertical writing from the root's group",
         "<g writing-mode='tb'><g><text id='t'" + kText + "</g></g>",
         {{"writing-mode", "text", "t", 1}}},
        // What is drawn as written says nothing.
        {"plain",
         "<path transform='scale(2)'" + kSquare + "<text letter-spacing='normal'" + kText,
         {}},
        {"spacing on a group without text", "<g letter-spacing='40'><path" + kSquare + "</g>", {}},
    };
    for (const auto& c : cases) {
        // The cases share one loop, so the trace is what names the failing one.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Ignored(c.Body), c.Features);
    }
}

TEST(SvgIgnoredFeatures, AnElementPlacedTwiceIsNamedOnce) {
    // Both uses read the same path again, the second 70 units to the right. The entry must name
    // the path and its id, not the use elements, and the second reading must not add another.
    const std::vector<TSvgIgnoredFeature> ignored =
        Ignored("<defs><path id='p' style='transform:scale(2)'" + kSquare +
                "</defs><use href='#p'/><use href='#p' x='70'/>");
    EXPECT_EQ(ignored, (std::vector<TSvgIgnoredFeature>{{"transform (CSS)", "path", "p", 1}}));
}

} // namespace
} // namespace kandilor
