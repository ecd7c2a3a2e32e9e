// SVG drawings on systems with the SVG loader's libraries (pugixml,
// FreeType, fontconfig).

#include "app/cli/DrawingReader.h"

#include "svg/SvgLoader.h"
#include "svg/SvgToDrawing.h"

namespace kandilor {

// The drawing model and the three report lists come from one parsed document, so the content is
// parsed only once. The second parser argument is just the last component of File: "dir/a.svg"
// gives "a.svg". The path conversions keep names in UTF-8 on both sides.
TDrawingFile SvgAsDrawingFile(const std::string& Content, const std::string& File) {
    const TSvgDocument document =
        ParseSvgDocument(Content, Utf8FromPath(PathFromUtf8(File).filename()), File);
    // The braces start the remaining members empty; the loops below append to them in the parser's
    // order.
    TDrawingFile drawing{DrawingModelFromSvg(document), {}, {}};
    for (const TSvgSkippedElement& skipped : document.Skipped)
        drawing.SkippedParts.push_back(TSkippedPart{skipped.Element, skipped.Id, skipped.Line,
                                                    skipped.Reason, skipped.Counted});
    for (const TSvgFontSubstitution& font : document.FontSubstitutions)
        drawing.Import.Fonts.push_back(TFontSubstitution{
            font.Requested, font.Used, font.Element, font.Id, font.Line, font.MetricCompatible});
    for (const TSvgIgnoredFeature& ignored : document.IgnoredFeatures)
        drawing.Import.Ignored.push_back(
            TIgnoredFeature{ignored.Feature, ignored.Element, ignored.Id, ignored.Line});
    return drawing;
}

} // namespace kandilor
