// The SVG loader's doors: entity references resolved within a budget or
// refused with the line, unread parts kept in place as placeholders and
// listed with their line, text converting every character it has a glyph
// for, and names from the file cut to a sane size.

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "svg/SvgEntities.h"
#include "svg/SvgErrors.h"
#include "svg/SvgLoader.h"

namespace kandilor {
namespace {

using test::MillimetreSvg;
using test::ReadShapes;

// Wraps the shared helper under a short name. The messages compared below contain "a.svg", so they
// hold just as long as the helper loads the text under that name.
std::string LoadFailure(const std::string& Xml) {
    return test::SvgLoadFailure(Xml);
}

// A closed 10 x 10 path that the loader can read. Where it stands beside other content, the shape
// counts show what became of that content.
const std::string kSquare = "<path d='M0 0 H10 V10 H0 Z'/>";

TEST(SvgEntityReferences, DeclaredOnesAreReplacedAsXmlSays) {
    // Illustrator names the namespaces through entities of its document type.
    const std::string xml =
        "<?xml version='1.0'?>\n"
        "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'http://www.w3.org/svg11.dtd' [\n"
        "  <!ENTITY ns_svg 'http://www.w3.org/2000/svg'>\n"
        "  <!ENTITY % unused 'x'>\n"
        "  <!-- <!ENTITY ns_svg 'urn:wrong'> -->\n"
        "  <!ENTITY side \"&ten;\">\n"
        "  <!ENTITY ten '10'>\n"
        "  <!ENTITY ns_svg 'urn:second-declaration-loses'>\n"
        "]>\n"
        "<svg xmlns='&ns_svg;' width='&side;mm' height='10mm'>" +
        kSquare + "</svg>";
    // The width takes two steps: &side; gives &ten;, which gives 10, so the root reads
    // width='10mm'. side is declared before ten, so references inside a value must be resolved on
    // use and not at the declaration. For ns_svg the first declaration binds, as XML rules; the
    // one in the comment is no declaration at all.
    const TSvgDocument document = ParseSvgDocument(xml, "a.svg");
    ASSERT_EQ(document.Shapes.size(), 1u);
    EXPECT_EQ(document.PageWidth, 10);
}

TEST(SvgEntityReferences, UndefinedRecursiveExternalAndExplodingOnesAreRefusedWithTheLine) {
    const std::string head = "<!DOCTYPE svg [<!ENTITY a '&b;'><!ENTITY b '&a;'>"
                             "<!ENTITY ext SYSTEM 'file:///etc/passwd'>]>\n";
    std::string laughs = "<!DOCTYPE svg [<!ENTITY l0 'lol'>";
    // Ten references per level over nine levels: &l9; stands for 10^9 copies of 'lol', about 3 GB
    // of text, from a declaration of well under 1 KB. The loader has to stop on the number of
    // references long before that text exists.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k)
            laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "'>";
    }
    laughs += "]>\n";
    struct TCase {
        std::string Xml;
        std::string Message;
    } const cases[] = {
        {MillimetreSvg("\n<text>&foo;</text>"),
         "SVG dosyası okunamadı: a.svg: XML hatası, satır 2: tanımsız varlık &foo;"},
        {MillimetreSvg("<path id='&nope;' d='M0 0 L1 1'/>"),
         "SVG dosyası okunamadı: a.svg: XML hatası, satır 1: tanımsız varlık &nope;"},
        {head + MillimetreSvg("<text>&a;</text>"),
         "SVG dosyası okunamadı: a.svg: XML hatası, satır 2: varlık kendine başvuruyor: &a;"},
        {head + MillimetreSvg("<text>&ext;</text>"),
         "SVG dosyası okunamadı: a.svg: XML hatası, satır 2: dış varlık desteklenmiyor: &ext;"},
        {laughs + MillimetreSvg("<text>&l9;</text>"),
         "SVG dosyası okunamadı: a.svg: XML hatası, satır 2: çok fazla varlık başvurusu"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LoadFailure(c.Xml), c.Message);
    // References in comments and CDATA are text, not references.
    EXPECT_EQ(ParseSvgDocument(MillimetreSvg("<!-- &foo; --><![CDATA[&bar;]]>" + kSquare), "a.svg")
                  .Shapes.size(),
              1u);
}

TEST(SvgEntityReferences, ExpansionPastItsSizeIsRefused) {
    // Few replacements, each large: the size budget, not the count, stops it.
    const std::string big(1 << 20, 'x');
    std::string xml = "<!DOCTYPE svg [<!ENTITY big '" + big + "'><!ENTITY b2 '";
    // 80 references to a 1 MiB value make 80 MiB out of just 81 replacements, counting &b2;
    // itself. The limit on size must therefore lie below 80 MiB, and the limit on count above what
    // is used up by then.
    for (int i = 0; i < 80; ++i)
        xml += "&big;";
    // No newline follows the document type here, so the expected line is 1.
    xml += "'>]>" + MillimetreSvg("<text>&b2;</text>");
    EXPECT_EQ(LoadFailure(xml),
              "SVG dosyası okunamadı: a.svg: XML hatası, satır 1: varlıkların açılımı çok büyük");
}

TEST(SvgEntityReferences, LinesAfterAReplacementAreTheFilesOwn) {
    // The value of n holds two newlines of its own. They are already in the source once, inside
    // the declaration, and the replacement repeats them in the expanded text.
    const TSvgExpandedXml expanded =
        *ExpandSvgEntities("<!DOCTYPE s [<!ENTITY n 'a\nb\nc'>]>\n<s>&n;</s>\n<t/>");
    const std::size_t t = expanded.Text.find("<t/>");
    EXPECT_EQ(SvgLineAt("<!DOCTYPE s [<!ENTITY n 'a\nb\nc'>]>\n<s>&n;</s>\n<t/>",
                        expanded.OriginalOffset(t)),
              5u);
    // Predefined entities, a character reference and a bare ampersand call for no replacement, so
    // the result is empty and must not be dereferenced as above.
    EXPECT_FALSE(ExpandSvgEntities("<s a='&lt;&amp;&#38;'>AT&T</s>"));
}

TEST(SvgUnreadParts, StayInPlaceAsPlaceholdersAndAreListedWithTheirLines) {
    const TSvgDocument document = ParseSvgDocument(
        MillimetreSvg("\n" + kSquare + "\n<path id='bad' d='M0 0 Q'/>\n<g id='g'>" + kSquare +
                      "\n<foo:x xmlns:foo='urn:f'/><image/></g>"),
        "a.svg");
    // The square, the placeholder for the path with incomplete data, and the group. The
    // placeholder keeps its position between the two others, so the stacking order survives.
    ASSERT_EQ(document.Shapes.size(), 3u);
    EXPECT_FALSE(document.Shapes[0].Unread);
    EXPECT_TRUE(document.Shapes[1].Unread);
    EXPECT_EQ(document.Shapes[1].Name, "bad");
    EXPECT_TRUE(document.Shapes[1].Curve.SubPaths.empty());
    // The square and the placeholder for the image. The element from the foreign namespace leaves
    // neither a member nor an entry in Skipped.
    ASSERT_EQ(document.Shapes[2].Members.size(), 2u);
    EXPECT_TRUE(document.Shapes[2].Members[1].Unread);
    ASSERT_EQ(document.Skipped.size(), 2u);
    EXPECT_EQ(document.Skipped[0].Line, 3u);
    EXPECT_EQ(document.Skipped[1].Element, "image");
    EXPECT_EQ(document.Skipped[1].Line, 5u);
}

TEST(SvgUnreadParts, TextKeepsEveryCharacterThatHasAGlyph) {
    const TSvgDocument whole =
        ParseSvgDocument(MillimetreSvg("<text font-size='20'>ÇORBA</text>"), "a.svg");
    const TSvgDocument partial = ParseSvgDocument(
        MillimetreSvg("<text id='t' font-size='20'>ÇO中RBA中\u4E01</text>"), "a.svg");
    // One shape for the characters that were drawn and, after it, a placeholder for those that
    // were not.
    ASSERT_EQ(partial.Shapes.size(), 2u);
    ASSERT_EQ(whole.Shapes.size(), 1u);
    // The same outlines as without the missing ones (they advance the pen,
    // so compare the count of outlines, not their places).
    EXPECT_EQ(partial.Shapes[0].Text.Outlines.SubPaths.size(),
              whole.Shapes[0].Text.Outlines.SubPaths.size());
    EXPECT_TRUE(partial.Shapes[1].Unread);
    ASSERT_EQ(partial.Skipped.size(), 1u);
    // 中 occurs twice in the text but is named once, and the characters come in the order they
    // first appear.
    EXPECT_EQ(partial.Skipped[0].Reason,
              "yazı tipinde glifi olmayan karakterler çizilmedi: “中” (U+4E2D), “丁” (U+4E01)");

    // Nothing drawable at all: the text is one unread part.
    const TSvgDocument none =
        ParseSvgDocument(MillimetreSvg("<text font-size='20'>中&#x1;</text>"), "a.svg");
    ASSERT_EQ(none.Shapes.size(), 1u);
    EXPECT_TRUE(none.Shapes[0].Unread);
    // A control character is given by its code point alone, without the quoted character that 中
    // gets.
    EXPECT_EQ(none.Skipped.at(0).Reason,
              "yazı tipinde glifi olmayan karakterler çizilmedi: “中” (U+4E2D), U+0001");
}

TEST(SvgUnreadParts, NamesFromTheFileAreCut) {
    const std::string longId(1 << 20, 'i');
    const TSvgDocument document =
        ParseSvgDocument(MillimetreSvg("<path id='" + longId + "' d='M0 0 H1 V1 Z'/><path id='ğ" +
                                       longId + "' d='Q'/>"),
                         "a.svg");
    ASSERT_EQ(document.Shapes.size(), 2u);
    // The cut comes after 200 bytes, and the ellipsis marks that something is gone.
    EXPECT_EQ(document.Shapes[0].Name, std::string(200, 'i') + "…");
    // 203 is 200 bytes of name plus the three bytes of the ellipsis in UTF-8. The ğ takes two
    // bytes, so a limit counted in characters would give 204 and fail here.
    EXPECT_LE(document.Skipped.at(0).Id.size(), 203u);
    // Searching backwards from position 0 can match just at the start, so this checks that the id
    // still begins with a whole ğ.
    EXPECT_EQ(document.Skipped.at(0).Id.rfind("ğ", 0), 0u);
}

} // namespace
} // namespace kandilor
