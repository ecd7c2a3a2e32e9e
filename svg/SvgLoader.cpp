/*
 * Turns SVG text into a TSvgDocument. Parse replaces entities, bounds the tag and attribute
 * counts, lets pugixml build the tree, reads the page and hands the root's children to TSvgWalker.
 * Children and Child go down the tree with a context of the transform, style, viewport and
 * namespaces in force, and append shapes. An ESvgSkip costs one element, which is listed and
 * leaves an unread placeholder; ESvgLimit and ESvgReadFailure end the load as an ESvgError
 * carrying the label. Shape count, visit count and segment budget are shared by the whole walk.
 */
#include "svg/SvgLoader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "drawing/InputFile.h"
#include "svg/SvgElementParts.h"
#include "svg/SvgEntities.h"
#include "svg/SvgErrors.h"
#include "svg/SvgPage.h"
#include "svg/SvgPathBuilder.h"
#include "svg/SvgText.h"
#include "svg/SvgTransform.h"
#include "svg/SvgWalker.h"

namespace kandilor {

namespace {

// Being noreturn, it lets Parse end in its catch blocks without a value to return.
[[noreturn]] void FailRead(const std::string& Label, const std::string& Reason) {
    throw ESvgError(kSvgReadFailedPrefix + Label + ": " + Reason);
}

// The file statuses of pugixml cannot come up, since it is given a buffer and opens nothing
// itself; they would fall to the default.
const char* XmlStatusText(pugi::xml_parse_status Status) {
    switch (Status) {
    case pugi::status_out_of_memory:
        return "bellek yetmedi";
    case pugi::status_unrecognized_tag:
        return "tanınmayan etiket";
    case pugi::status_bad_pi:
        return "geçersiz işleme talimatı";
    case pugi::status_bad_comment:
        return "geçersiz yorum";
    case pugi::status_bad_cdata:
        return "geçersiz CDATA bölümü";
    case pugi::status_bad_doctype:
        return "geçersiz belge türü bildirimi";
    case pugi::status_bad_pcdata:
        return "geçersiz metin içeriği";
    case pugi::status_bad_start_element:
        return "geçersiz başlangıç etiketi";
    case pugi::status_bad_attribute:
        return "geçersiz öznitelik";
    case pugi::status_bad_end_element:
        return "geçersiz bitiş etiketi";
    case pugi::status_end_element_mismatch:
        return "bitiş etiketi açılan etiketle eşleşmiyor";
    case pugi::status_no_document_element:
        return "belge öğesi yok";
    default:
        return "okunamadı";
    }
}

bool IsGeometry(std::string_view Name) {
    return Name == "path" || Name == "line" || Name == "polyline" || Name == "polygon" ||
           Name == "rect" || Name == "circle" || Name == "ellipse";
}

bool InRange(const TSvgPoint& Point) {
    return std::abs(Point.X) <= kMaxSvgCoordinate && std::abs(Point.Y) <= kMaxSvgCoordinate;
}

// Also rejects NaN, which fails every comparison.
void CheckRange(const TSvgCurve& Curve) {
    // A curve with no sub-paths passes, so callers need the HasLength or emptiness test that
    // follows.
    for (const TSvgSubPath& subPath : Curve.SubPaths) {
        bool inRange = InRange(subPath.Start);
        for (const TSvgSegment& segment : subPath.Segments) {
            // Control points are looked at for cubic segments only; other segments are judged by
            // their end alone.
            inRange = inRange && InRange(segment.End) &&
                      (segment.Type != sgCubic ||
                       (InRange(segment.StartControl) && InRange(segment.EndControl)));
        }
        if (!inRange) {
            throw ESvgSkip(kSvgSkipOutOfRange);
        }
    }
}

std::size_t SegmentCount(const TSvgCurve& Curve) {
    std::size_t count = 0;
    for (const TSvgSubPath& subPath : Curve.SubPaths) {
        count += subPath.Segments.size();
    }
    return count;
}

// Whether the reader finds a line to measure in the curve: a sub-path of
// positive, finite length in millimetres, the reader's own test. A shape
// without one is named as skipped here, since the reader will count it.
bool HasLength(const TSvgCurve& Curve, double MillimetresPerUnit) {
    for (const TSvgSubPath& subPath : Curve.SubPaths) {
        const double length = SvgSubPathLength(subPath) * MillimetresPerUnit;
        // One measurable sub-path is enough. The finite test comes along because an overflowed
        // length would also be greater than 0.
        if (std::isfinite(length) && length > 0) {
            return true;
        }
    }
    return false;
}

bool IsContainer(std::string_view Name) {
    return Name == "g" || Name == "a" || Name == "switch" || Name == "svg" || Name == "use";
}

// At most this many missing characters are named; the rest are counted.
constexpr std::size_t kMaxNamedCharacters = 8;

// With ten missing characters the text names the first eight and ends in "ve 2 karakter daha";
// with eight or fewer it has no such ending.
std::string MissingCharactersReason(const std::vector<char32_t>& Missing) {
    std::string reason = "yazı tipinde glifi olmayan karakterler çizilmedi: ";
    for (std::size_t i = 0; i < Missing.size() && i < kMaxNamedCharacters; ++i) {
        reason += (i ? ", " : "") + SvgCharacterName(Missing[i]);
    }
    if (Missing.size() > kMaxNamedCharacters) {
        reason += " ve " + std::to_string(Missing.size() - kMaxNamedCharacters) + " karakter daha";
    }
    return reason;
}

// What the walk cannot read at all, whatever the element holds: nesting
// past the limit, or an element kind the import does not draw.
void CheckReadable(std::string_view Name, int Depth) {
    // The root's children are at depth 1, so the deepest element read is at kMaxSvgNesting - 1. A
    // group refused here becomes a single placeholder, whatever it holds.
    if (Depth >= kMaxSvgNesting) {
        throw ESvgSkip(kSvgSkipTooDeep);
    }
    if (!IsContainer(Name) && !IsGeometry(Name) && Name != "image" && Name != "text") {
        throw ESvgSkip(kSvgSkipUnsupported);
    }
}

// How an element the designer hid is listed: by its visibility.
std::string HiddenReason(const TSvgProperties& Properties) {
    // This asks the element's own property. Where the hiding comes down from a group and the
    // element says nothing itself, the reason reads "hidden".
    const std::optional<std::string_view> visibility = Properties.Get("visibility");
    return kSvgHiddenPrefix +
           (visibility && SvgLowerAscii(*visibility) == "collapse" ? std::string("collapse")
                                                                   : std::string("hidden")) +
           ")";
}

} // namespace

// Elements named here are passed over in silence, while other unknown ones reach CheckReadable and
// are listed as unsupported. A name added here therefore vanishes from the user's report. The
// comparison minds case, as XML names do: "clipPath" matches, "clippath" does not.
bool IsIgnoredSvgElement(std::string_view Name) {
    // Definitions, resources, metadata and animation: nothing CorelDRAW
    // would place on the page.
    static constexpr std::string_view kIgnored[] = {"defs",
                                                    "title",
                                                    "desc",
                                                    "metadata",
                                                    "style",
                                                    "script",
                                                    "symbol",
                                                    "clipPath",
                                                    "mask",
                                                    "pattern",
                                                    "marker",
                                                    "linearGradient",
                                                    "radialGradient",
                                                    "meshgradient",
                                                    "filter",
                                                    "font",
                                                    "font-face",
                                                    "glyph",
                                                    "missing-glyph",
                                                    "color-profile",
                                                    "cursor",
                                                    "view",
                                                    "animate",
                                                    "animateColor",
                                                    "animateMotion",
                                                    "animateTransform",
                                                    "set",
                                                    "mpath",
                                                    "stop",
                                                    "hatch",
                                                    "solidcolor"};
    return std::find(std::begin(kIgnored), std::end(kIgnored), Name) != std::end(kIgnored);
}

// Ids and tag names travel into the call record and the messages; a name of
// megabytes must not, so they are cut (at a character boundary).
std::string BoundedSvgName(std::string_view Name) {
    constexpr std::size_t kMaxNameBytes = 200;
    if (Name.size() <= kMaxNameBytes) {
        return std::string(Name);
    }
    // Name[end] is the first byte to be dropped. If it is a UTF-8 continuation byte (10xxxxxx),
    // the cut would split a character, so it moves back to that character's first byte. With a
    // two-byte character at offsets 199 and 200, end goes from 200 to 199 and the whole character
    // is left out. The ellipsis is added on top of the limit.
    std::size_t end = kMaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(Name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(Name.substr(0, end)) + "…";
}

// Groups and placeholders count here as well as drawn shapes, and the count never goes down again,
// even when a shape is later folded into another.
void TSvgWalker::Add(std::vector<TSvgShape>& Shapes, TSvgShape&& Shape) {
    if (++FShapeCount > kMaxSvgShapes) {
        throw ESvgLimit(kSvgTooManyShapes);
    }
    Shapes.push_back(std::move(Shape));
}

void TSvgWalker::Children(const pugi::xml_node& Parent, const TSvgWalkContext& Context,
                          std::vector<TSvgShape>& Shapes, int Depth) {
    for (const pugi::xml_node& element : Parent.children()) {
        if (element.type() != pugi::node_element) {
            continue;
        }
        Scan(16);
        const std::string_view name = Context.Namespaces->SvgName(element);
        if (name.empty() || IsIgnoredSvgElement(name)) {
            continue; // editor data, definitions, metadata
        }
        // The catch sits inside the loop so that a failing element costs only itself and its
        // siblings are still read. Failures deeper down are caught by the nearest enclosing
        // Children call, so a group usually survives a bad member.
        try {
            Child(element, name, Context, Shapes, Depth);
        } catch (const ESvgSkip& Reason) {
            Skip(element, Reason.what(), Shapes);
        }
    }
}

// Unlike Hide, this also leaves a shape behind, so that the element keeps its place among the
// shapes. The limit is tested before anything is stored.
void TSvgWalker::Skip(const pugi::xml_node& Element, const std::string& Reason,
                      std::vector<TSvgShape>& Shapes) {
    if (FDocument.Skipped.size() >= kMaxSvgSkipped) {
        throw ESvgLimit(kSvgTooManyTags);
    }
    TSvgSkippedElement skipped{BoundedSvgName(Element.name()),
                               BoundedSvgName(Element.attribute("id").value()), Reason,
                               FLineOf(Element)};
    TSvgShape placeholder;
    placeholder.Type = shCurve;
    // The id has to be copied before skipped is moved into the list below.
    placeholder.Name = skipped.Id;
    placeholder.Unread = true;
    FDocument.Skipped.push_back(std::move(skipped));
    Add(Shapes, std::move(placeholder));
}

// Lists an element without adding a shape, for what is left out on purpose or needs only a remark.
// ReadStyleSheets and ShowsText use it for such remarks too.
void TSvgWalker::Hide(const pugi::xml_node& Element, const std::string& Reason) {
    if (FDocument.Skipped.size() >= kMaxSvgSkipped) {
        throw ESvgLimit(kSvgTooManyTags);
    }
    FDocument.Skipped.push_back(TSvgSkippedElement{BoundedSvgName(Element.name()),
                                                   BoundedSvgName(Element.attribute("id").value()),
                                                   Reason, FLineOf(Element), false});
}

void TSvgWalker::ReadStyleSheets(const pugi::xml_node& Root) {
    // Sheets anywhere in the file apply to the whole of it, in file order.
    ForEachSvgElement(Root, [&](const pugi::xml_node& Node) {
        std::string_view name(Node.name());
        // Only the prefix is cut off, with no look at namespaces: both "style" and "svg:style"
        // give "style".
        name = name.substr(name.find(':') == std::string_view::npos ? 0 : name.find(':') + 1);
        // A missing type attribute reads as an empty string and counts as CSS.
        const std::string_view type = TrimSvgSpaces(Node.attribute("type").value());
        if (name != "style" || !(type.empty() || SvgLowerAscii(type) == "text/css")) {
            return;
        }
        std::string css;
        // A sheet may be split into several text and CDATA nodes, for instance around a comment,
        // so the pieces are joined before the rules are read.
        for (const pugi::xml_node& text : Node.children()) {
            if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata) {
                css += text.value();
            }
        }
        const TSvgStyleSheet::TPassedOver passedOver = FSheet.Add(css);
        if (passedOver.Hiding > 0) {
            // Nothing is hidden by them; the user may want to know why.
            Hide(Node, std::to_string(passedOver.Hiding) + " " + kSvgSheetRulesNotRead);
        }
        if (passedOver.Text > 0) {
            Ignore(Node, kSvgTextRulesNotRead);
        }
    });
}

// The order of the tests decides what is reported. An element with display: none returns before
// the visit is counted and before CheckReadable, so even an unsupported one is not listed. A bad
// transform is found before the visibility test, so it is listed as skipped even on a hidden
// shape.
void TSvgWalker::Child(const pugi::xml_node& Element, std::string_view Name,
                       const TSvgWalkContext& Context, std::vector<TSvgShape>& Shapes, int Depth) {
    ScanStyle(Element);
    const TSvgProperties properties(Element, &FSheet);
    if (properties.Hidden()) {
        return; // display: none draws nothing, and nothing inside it
    }
    CountVisit();
    CheckReadable(Name, Depth);
    // Declared here because InnerContext leaves a pointer to it in inner; it must live until
    // everything inside Element has been read.
    std::optional<TSvgNamespaces> namespaces; // the scope inside Element, when it declares one
    const TSvgWalkContext inner = InnerContext(Element, Context, properties, namespaces);
    std::string shapeName = BoundedSvgName(Element.attribute("id").value());
    const bool group = IsContainer(Name);
    // Groups and texts go on although hidden, because something inside them may set itself visible
    // again. A single shape or image has nothing inside that could.
    if (!group && Name != "text" && !inner.Style.Visible) {
        // Hidden by the designer: not part of the sign, but listed.
        Hide(Element, HiddenReason(properties));
        return;
    }
    NoteIgnoredFeatures(Element, Name, properties);
    if (group) {
        AddGroup(Element, Name, inner, std::move(shapeName), Shapes, Depth);
    } else if (IsGeometry(Name)) {
        // The shape is built before Add counts it. If building throws, the element takes one place
        // in the shape count, that of its placeholder.
        Add(Shapes, GeometryShape(Element, Name, inner, std::move(shapeName)));
    } else if (Name == "image") {
        Add(Shapes, ImageShape(Element, inner, std::move(shapeName)));
    } else {
        AddText(Element, inner, std::move(shapeName), Shapes, Depth);
    }
}

// Visits are counted rather than elements, because a use has its target read again. Uses that
// place groups of further uses multiply: ten in each of three levels come to 1000 visits of the
// innermost element from a few dozen tags.
void TSvgWalker::CountVisit() {
    if (++FVisits > kMaxSvgElementVisits) {
        throw ESvgLimit(kSvgTooManyCopies);
    }
}

TSvgWalkContext TSvgWalker::InnerContext(const pugi::xml_node& Element,
                                         const TSvgWalkContext& Context,
                                         const TSvgProperties& Properties,
                                         std::optional<TSvgNamespaces>& Namespaces) {
    const std::optional<TSvgMatrix> local =
        ParseSvgTransform(Element.attribute("transform").value());
    if (!local) {
        throw ESvgSkip(SvgInvalidValueReason("transform"));
    }
    TSvgWalkContext inner = Context;
    // The outer transform starts as the page's own matrix, so the result leads straight from the
    // element's coordinates to the document's, and shapes need only this one matrix.
    inner.Transform = TSvgMatrix::Compose(Context.Transform, *local);
    // The determinant is the factor by which areas grow: scale(2,3) gives 6, while scale(1,0)
    // gives 0 and flattens everything to a line.
    const double determinant =
        inner.Transform.A * inner.Transform.D - inner.Transform.B * inner.Transform.C;
    // This must come before the test for 0, because an overflowed NaN is not equal to 0 and would
    // slip through it.
    if (!std::isfinite(determinant)) {
        throw ESvgSkip(kSvgSkipOutOfRange);
    }
    if (determinant == 0) {
        throw ESvgSkip(kSvgSkipSingular);
    }
    inner.Style = InheritSvgStyle(Context.Style, Element, Properties);
    if (TSvgNamespaces::Declares(Element)) {
        // The new scope is stored in the caller's optional, not in a local, since inner keeps only
        // its address. Without a declaration the outer scope goes on being used.
        Namespaces = Context.Namespaces->Enter(Element);
        inner.Namespaces = &*Namespaces;
    }
    return inner;
}

void TSvgWalker::AddGroup(const pugi::xml_node& Element, std::string_view Name,
                          const TSvgWalkContext& Context, std::string ShapeName,
                          std::vector<TSvgShape>& Shapes, int Depth) {
    // Members are gathered apart from Shapes, because whether they get a group around them is
    // settled only once they are known.
    std::vector<TSvgShape> members;
    Contents(Element, Name, Context, members, Depth);
    // An Inkscape layer is a layer, not a group, in CorelDRAW's terms,
    // and a switch only chooses what is drawn.
    if (std::string_view(Element.attribute("inkscape:groupmode").value()) == "layer" ||
        Name == "switch") {
        // The members were counted when they were first added. Going through Add again would
        // charge them twice against kMaxSvgShapes.
        for (TSvgShape& member : members) {
            Shapes.push_back(std::move(member));
        }
        return;
    }
    // A group whose members were all skipped is not empty, since each left a placeholder; this is
    // for groups with nothing but ignored or undrawn content.
    if (members.empty()) {
        return; // CorelDRAW keeps no empty group
    }
    // A use placing one shape is that shape, named by the use; one
    // placing a group is that group, unless the use names it.
    if (Name == "use" && members.size() == 1 && (members[0].Type != shGroup || ShapeName.empty())) {
        // A use without an id leaves the shape the name it had.
        if (!ShapeName.empty()) {
            members[0].Name = ShapeName;
        }
        Shapes.push_back(std::move(members[0]));
        return;
    }
    TSvgShape shape;
    shape.Name = std::move(ShapeName);
    shape.Type = shGroup;
    shape.Members = std::move(members);
    // The group itself counts as one more shape on top of its members.
    Add(Shapes, std::move(shape));
}

TSvgShape TSvgWalker::GeometryShape(const pugi::xml_node& Element, std::string_view Name,
                                    const TSvgWalkContext& Context, std::string ShapeName) {
    // The third value is 0.01 mm expressed in the element's own coordinates. With 1 mm to the unit
    // and a transform that stretches up to 4 times it is 0.0025, which the transform brings back
    // to at most 0.01 mm. The segment budget goes in by address, being the same one the texts draw
    // on.
    const TSvgElementContext geometry{Context.Transform, Context.Viewport,
                                      0.01 / FMillimetresPerUnit / SvgMaxStretch(Context.Transform),
                                      &FSegmentBudget};
    auto [type, curve] = BuildSvgGeometry(Name, Element, geometry);
    TSvgShape shape;
    shape.Name = std::move(ShapeName);
    shape.Type = type;
    // Range and length are judged after the transform, since the limits are meant for document
    // coordinates. A small path under a huge scale is refused, and a huge one scaled down passes.
    shape.Curve = TransformSvgCurve(curve, Context.Transform);
    CheckRange(shape.Curve);
    if (!HasLength(shape.Curve, FMillimetresPerUnit)) {
        throw ESvgSkip(kSvgSkipZeroLength);
    }
    return shape;
}

TSvgShape TSvgWalker::ImageShape(const pugi::xml_node& Element, const TSvgWalkContext& Context,
                                 std::string ShapeName) {
    TSvgShape shape;
    shape.Name = std::move(ShapeName);
    shape.Type = shBitmap;
    shape.Bitmap = BuildSvgBitmap(Element, Context.Viewport);
    // The corners are checked before the bitmap is listed below. If one is out of range, the skip
    // makes the only entry for this element; in the other order there would be two.
    for (TSvgPoint& corner : shape.Bitmap.Corners) {
        corner = Context.Transform.Apply(corner);
        if (!InRange(corner)) {
            throw ESvgSkip(kSvgSkipOutOfRange);
        }
    }
    // Selected as CorelDRAW would, and skipped by the reader as a
    // bitmap: named here so that the count has a name.
    if (FDocument.Skipped.size() >= kMaxSvgSkipped) {
        throw ESvgLimit(kSvgTooManyTags);
    }
    FDocument.Skipped.push_back(TSvgSkippedElement{BoundedSvgName(Element.name()), shape.Name,
                                                   kSvgBitmapNotMeasured, FLineOf(Element), true});
    return shape;
}

void TSvgWalker::AddText(const pugi::xml_node& Element, const TSvgWalkContext& Context,
                         std::string ShapeName, std::vector<TSvgShape>& Shapes, int Depth) {
    TSvgShape shape;
    shape.Name = std::move(ShapeName);
    shape.Type = shText;
    shape.Text.Spans = CollectSvgTextSpans(Element, Context.Style, *Context.Namespaces,
                                           Context.Viewport, Depth, &FSheet);
    // ShowsText has already listed a hidden text, so it is left out here without a placeholder.
    if (!ShowsText(Element, shape.Text.Spans)) {
        return;
    }
    // Set before the conversion, because OutlineText checks the range of the outlines as they come
    // back and applies no transform to them afterwards.
    shape.Text.Transform = Context.Transform;
    const TSvgTextOutlines outlines = OutlineText(shape.Text);
    // The name is still needed here, so this comes before the shape is moved into Shapes. A text
    // that OutlineText refuses never gets this far and notes no substitution.
    NoteFontSubstitutions(Element, shape.Name, outlines.SubstitutedFonts);
    Add(Shapes, std::move(shape));
    // The text stays, drawn with the glyphs it has, and a placeholder beside it stands for the
    // missing ones. Such a text therefore yields two shapes.
    if (!outlines.MissingCharacters.empty()) {
        Skip(Element, MissingCharactersReason(outlines.MissingCharacters), Shapes);
    }
}

bool TSvgWalker::ShowsText(const pugi::xml_node& Element, const std::vector<TSvgTextSpan>& Spans) {
    // A text shows what its visible spans hold; a span may show itself
    // inside a hidden text, or hide itself inside a shown one.
    bool shown = false;
    bool hidden = false;
    for (const TSvgTextSpan& span : Spans) {
        // Spans of nothing but blanks count neither as shown nor as hidden. A visible "A" beside a
        // hidden "B" makes both flags true: the text is kept, and its hidden part is listed.
        const bool ink = span.Content.find_first_not_of(' ') != std::string::npos;
        shown = shown || (span.Visible && ink);
        hidden = hidden || (!span.Visible && ink);
    }
    if (!shown) {
        Hide(Element, std::string(kSvgHiddenPrefix) + "hidden)");
        return false;
    }
    if (hidden) {
        Hide(Element, kSvgHiddenTextPart);
    }
    return true;
}

// Fills Text.Outlines and returns the rest of the result, the missing characters and substituted
// fonts. The outlines in the returned value have been moved out and must not be read.
TSvgTextOutlines TSvgWalker::OutlineText(TSvgText& Text) {
    TSvgTextOutlines outlines;
    try {
        outlines = ConvertTextToCurves(Text, FFonts);
    } catch (const ESvgError& Error) {
        // A failed conversion, such as no usable font being installed, costs this text alone and
        // not the whole file.
        throw ESvgSkip(Error.what());
    }
    Text.Outlines = std::move(outlines.Outlines);
    CheckRange(Text.Outlines);
    // Each span costs one more than its segments, so spans that draw little still use up the
    // budget. A text of 500 segments in 3 spans costs 503.
    const std::size_t segments = SegmentCount(Text.Outlines) + Text.Spans.size();
    // Compared before subtracting, so the budget cannot fall below 0.
    if (segments > FSegmentBudget) {
        throw ESvgLimit(kTooManySegmentsReason);
    }
    FSegmentBudget -= segments;
    if (Text.Outlines.SubPaths.empty()) {
        // Not one character had a glyph, or those it has draw nothing
        // (no-break spaces): nothing of the text is drawn.
        throw ESvgSkip(outlines.MissingCharacters.empty()
                           ? std::string(kSvgSkipNothingToDraw)
                           : MissingCharactersReason(outlines.MissingCharacters));
    }
    if (!HasLength(Text.Outlines, FMillimetresPerUnit)) {
        throw ESvgSkip(kSvgSkipZeroLength); // a font size of 0
    }
    return outlines;
}

void TSvgWalker::NoteFontSubstitutions(const pugi::xml_node& Element, const std::string& ShapeName,
                                       const std::vector<TSvgTextFontSubstitution>& Fonts) {
    for (const TSvgTextFontSubstitution& font : Fonts) {
        FDocument.FontSubstitutions.push_back(TSvgFontSubstitution{
            BoundedSvgName(font.Requested), BoundedSvgName(font.Used),
            BoundedSvgName(Element.name()), ShapeName, FLineOf(Element), font.MetricCompatible});
    }
}

namespace {

// Name goes into the document, while Label goes only into error messages. The tree, the expanded
// text and the namespaces are locals used throughout the walk, so the document returned must hold
// nothing that points into them.
TSvgDocument Parse(std::string_view Original, const std::string& Name, const std::string& Label) {
    std::optional<TSvgExpandedXml> expanded;
    try {
        expanded = ExpandSvgEntities(Original);
    } catch (const ESvgEntityError& Error) {
        FailRead(Label, Error.what());
    }
    // This is a view into expanded or into the caller's text, so expanded must not change from
    // here on.
    const std::string_view Xml = expanded ? std::string_view(expanded->Text) : Original;
    // Lines are counted in the file as written, not in its expansion.
    auto lineAt = [&](std::ptrdiff_t Offset) {
        const std::size_t offset = Offset < 0 ? 0 : static_cast<std::size_t>(Offset);
        return SvgLineAt(Original, expanded ? expanded->OriginalOffset(offset) : offset);
    };
    // pugixml keeps one node per tag and one record per attribute; bounding
    // both bounds its memory whatever the file holds.
    if (static_cast<std::size_t>(std::count(Xml.begin(), Xml.end(), '<')) > kMaxSvgTags ||
        static_cast<std::size_t>(std::count(Xml.begin(), Xml.end(), '=')) > kMaxSvgAttributes) {
        FailRead(Label, kSvgTooManyTags);
    }
    pugi::xml_document xml;
    // White space between tspans is text; the default would drop it.
    const pugi::xml_parse_result parsed =
        xml.load_buffer(Xml.data(), Xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        FailRead(Label, kSvgXmlErrorPrefix + std::to_string(lineAt(parsed.offset)) + ": " +
                            XmlStatusText(parsed.status));
    }
    const pugi::xml_node root = xml.document_element();
    // XML has one root; what follows it would be read by no one.
    for (pugi::xml_node after = root.next_sibling(); after; after = after.next_sibling()) {
        if (after.type() == pugi::node_element) {
            FailRead(Label, kSvgXmlErrorPrefix + std::to_string(lineAt(after.offset_debug())) +
                                ": kök öğeden sonra başka öğe var");
        }
    }
    // The root's own declarations must be entered first, or a root such as "svg:svg" could not be
    // recognised by its namespace.
    const TSvgNamespaces namespaces = TSvgNamespaces().Enter(root);
    if (namespaces.SvgName(root) != "svg") {
        FailRead(Label, kSvgNotSvg);
    }
    try {
        if (root.attribute("transform")) {
            throw ESvgReadFailure(kSvgRootTransform);
        }
        const TSvgPage page = ReadSvgPage(root);
        TSvgDocument document;
        document.Name = Name;
        document.Unit = page.Unit.Code;
        document.PageWidth = page.Width;
        document.PageHeight = page.Height;
        TSvgWalkContext context;
        context.Transform = page.UserToDocument;
        context.Viewport = page.Viewport;
        context.Namespaces = &namespaces;
        const TSvgLineOf lineOf = [&](const pugi::xml_node& Element) {
            return lineAt(Element.offset_debug());
        };
        // The walker writes straight into document, so what it lists and the shapes it returns end
        // up together.
        TSvgWalker walker(document, CorelMillimetresPerUnit(document.Unit).value_or(0.0), lineOf,
                          root);
        try {
            // The root's style needs the walker's style sheet, so it is filled in only after the
            // walker exists.
            context.Style =
                InheritSvgStyle(TSvgStyle{}, root, TSvgProperties(root, &walker.StyleSheet()));
        } catch (const ESvgSkip& Skip) {
            // No Children call stands above the root to turn a skip into a placeholder, so here it
            // fails the whole file.
            throw ESvgReadFailure(Skip.what());
        }
        // A root with display: none is no error: the document comes back with its page and no
        // shapes.
        if (!TSvgProperties(root, &walker.StyleSheet()).Hidden()) {
            walker.Children(root, context, document.Shapes, 1);
        }
        return document;
    } catch (const ESvgReadFailure& Failure) {
        FailRead(Label, Failure.what());
    } catch (const ESvgLimit& Limit) {
        // What was read up to the limit is thrown away; a partly read drawing is never returned.
        FailRead(Label, Limit.what());
    }
}

} // namespace

// Without a label of its own, the text is called by its name in error messages.
TSvgDocument ParseSvgDocument(std::string_view Xml, const std::string& Name) {
    return Parse(Xml, Name, Name);
}

TSvgDocument ParseSvgDocument(std::string_view Xml, const std::string& Name,
                              const std::string& Label) {
    return Parse(Xml, Name, Label);
}

TSvgDocument LoadSvgDocument(const std::filesystem::path& File) {
    const std::string label = SvgPathText(File);
    std::string content;
    try {
        content = ReadInputFile(File);
    } catch (const EInputFileError& Error) {
        // Reading problems are turned into the same exception and wording as parse failures, so
        // callers have one kind to handle.
        FailRead(label, InputFileProblemReason(Error.Problem()));
    }
    // The document is named by the file name alone, while messages show the path as it was given.
    return Parse(content, SvgPathText(File.filename()), label);
}

} // namespace kandilor
