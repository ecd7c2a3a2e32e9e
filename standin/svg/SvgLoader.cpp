/*
 * Turns SVG text into a TSvgDocument whose coordinates are in page units with Y pointing up. Parse
 * expands entities, bounds the size of the XML, reads the page from the root and starts a
 * TSvgWalker, which descends through the elements while a TWalkContext carries down transform,
 * style, viewport and namespaces. An ESvgSkip costs one element, which leaves a placeholder and an
 * entry in the list of skipped parts. ESvgReadFailure and ESvgLimit end the whole file, and Parse
 * rethrows them as ESvgError with the file's label.
 */
#include "standin/svg/SvgLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <system_error>

#include "standin/InputFile.h"
#include "standin/svg/SvgElementParts.h"
#include "standin/svg/SvgEntities.h"
#include "standin/svg/SvgErrors.h"
#include "standin/svg/SvgPathBuilder.h"
#include "standin/svg/SvgText.h"
#include "standin/svg/SvgTransform.h"

namespace kandilor {

namespace {

// A reason the whole file cannot be read; the caller adds the file's name.
class ESvgReadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Callers rely on this not returning: Parse ends in catch blocks without a return value, and the
// switch in LoadSvgDocument has no breaks after it.
[[noreturn]] void FailRead(const std::string& Label, const std::string& Reason) {
    throw ESvgError(kSvgReadFailedPrefix + Label + ": " + Reason);
}

// The reason shown after the line number of an XML error. A status not listed here gets the
// general text at the end.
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

// Units per inch, so that in, pt and px convert among themselves exactly.
double UnitsPerInch(TSvgLengthUnit Unit) {
    // Em, Ex and Percent would fall into the default and count as 96; PageLength keeps them from
    // getting this far.
    switch (Unit) {
    case TSvgLengthUnit::In:
        return 1;
    case TSvgLengthUnit::Pt:
        return 72;
    case TSvgLengthUnit::Pc:
        return 6;
    case TSvgLengthUnit::Mm:
        return 25.4;
    case TSvgLengthUnit::Cm:
        return 2.54;
    default:
        return 96; // px and plain numbers
    }
}

// Code is what the document stores, Unit is what lengths are converted to. Both must name the same
// unit, or the page gets the wrong size.
struct TDocumentUnit {
    std::int32_t Code;
    TSvgLengthUnit Unit;
};

// The root width's unit, when CorelDRAW has a unit code for it.
TDocumentUnit DocumentUnit(const std::optional<TSvgLength>& Width) {
    // Only the width decides: a page 4in wide and 254mm high is measured in inches, 4 by 10.
    // Widths in mm, px, pc or plain numbers, and missing or percentage widths, give millimetres.
    if (Width) {
        switch (Width->Unit) {
        case TSvgLengthUnit::In:
            return {kUnitInch, TSvgLengthUnit::In};
        case TSvgLengthUnit::Pt:
            return {kUnitPoint, TSvgLengthUnit::Pt};
        case TSvgLengthUnit::Cm:
            return {kUnitCentimetre, TSvgLengthUnit::Cm};
        default:
            break;
        }
    }
    return {kUnitMillimetre, TSvgLengthUnit::Mm};
}

double Convert(double Value, TSvgLengthUnit From, TSvgLengthUnit To) {
    // Equal units skip the arithmetic, so the value comes back without rounding. A plain number is
    // already in px.
    if (From == To || (From == TSvgLengthUnit::None && To == TSvgLengthUnit::Px)) {
        return Value;
    }
    // For example 96 px to millimetres is 96 * 25.4 / 96 = 25.4.
    return Value * UnitsPerInch(To) / UnitsPerInch(From);
}

// An absolute root width or height; nothing when missing or a percentage.
std::optional<TSvgLength> PageLength(const pugi::xml_node& Root, const char* Name) {
    const pugi::xml_attribute attribute = Root.attribute(Name);
    if (!attribute) {
        return std::nullopt;
    }
    const std::optional<TSvgLength> length = ParseSvgLength(attribute.value());
    // A font-relative or negative size makes the whole file unreadable. Zero passes here and is
    // refused by the page size check in ReadPage.
    if (!length || length->Unit == TSvgLengthUnit::Em || length->Unit == TSvgLengthUnit::Ex ||
        length->Value < 0) {
        throw ESvgReadFailure(SvgInvalidValueReason(Name));
    }
    // A percentage is treated like a missing attribute, so ReadPage falls back to the viewBox.
    if (length->Unit == TSvgLengthUnit::Percent) {
        return std::nullopt;
    }
    return length;
}

// The defaults mean xMidYMid meet, which is what a missing attribute leaves in place.
struct TAspect {
    double AlignX = 0.5; // 0 min, 0.5 mid, 1 max
    double AlignY = 0.5;
    bool None = false;
    bool Slice = false;
};

// Reads an optional "defer", an alignment and an optional mode. "xMinYMax slice" gives AlignX 0,
// AlignY 1 and Slice true.
TAspect ParseAspect(std::string_view Text) {
    TAspect aspect;
    TSvgScanner scanner(Text);
    scanner.SkipSpaces();
    std::string_view word = scanner.ReadWord();
    // Accepted and passed over; the word after it is taken as the alignment.
    if (word == "defer") {
        scanner.SkipSpaces();
        word = scanner.ReadWord();
    }
    // Returns the exception instead of throwing it, so that each use is a visible throw and the
    // align lambda needs no return value at its end.
    auto fail = [] { return ESvgReadFailure(SvgInvalidValueReason("preserveAspectRatio")); };
    if (word == "none") {
        aspect.None = true;
    } else if (word.size() == 8 && word[0] == 'x' && word[4] == 'Y') {
        auto align = [&](std::string_view Part) {
            if (Part == "Min") {
                return 0.0;
            }
            if (Part == "Mid") {
                return 0.5;
            }
            if (Part == "Max") {
                return 1.0;
            }
            throw fail();
        };
        // In the eight characters of "xMidYMax" the parts stand at 1 to 3 and 5 to 7, after the x
        // and the Y.
        aspect.AlignX = align(word.substr(1, 3));
        aspect.AlignY = align(word.substr(5, 3));
    } else if (!word.empty()) {
        throw fail();
    }
    scanner.SkipSpaces();
    const std::string_view mode = scanner.ReadWord();
    scanner.SkipSpaces();
    // Anything left after the mode is an error too, so "xMidYMid meet x" is refused.
    if ((mode != "" && mode != "meet" && mode != "slice") || !scanner.AtEnd()) {
        throw fail();
    }
    aspect.Slice = mode == "slice";
    return aspect;
}

// Width and Height are in Unit, while Viewport is in the root's user units. UserToDocument leads
// from those user units to the page, with the origin at the bottom left.
struct TPage {
    TDocumentUnit Unit{};
    double Width = 0;
    double Height = 0;
    TSvgMatrix UserToDocument;
    TSvgViewport Viewport;
};

TPage ReadPage(const pugi::xml_node& Root) {
    const std::optional<TSvgLength> width = PageLength(Root, "width");
    const std::optional<TSvgLength> height = PageLength(Root, "height");
    std::optional<std::vector<double>> viewBox;
    if (const pugi::xml_attribute attribute = Root.attribute("viewBox")) {
        viewBox = ParseSvgNumberList(attribute.value());
        // Written as "not greater than zero" so that NaN is refused along with zero and negative
        // sizes; the scales below divide by these two numbers.
        if (!viewBox || viewBox->size() != 4 || !((*viewBox)[2] > 0) || !((*viewBox)[3] > 0)) {
            throw ESvgReadFailure(SvgInvalidValueReason("viewBox"));
        }
    }
    TPage page;
    page.Unit = DocumentUnit(width);
    // Each side falls back on its own to the viewBox, read as px: a viewBox 960 wide without a
    // width gives 960 * 25.4 / 96 = 254 mm. With neither there is no page size, and the file
    // fails.
    auto side = [&](const std::optional<TSvgLength>& Length, std::size_t ViewBoxIndex) {
        if (Length) {
            return Convert(Length->Value, Length->Unit, page.Unit.Unit);
        }
        if (!viewBox) {
            throw ESvgReadFailure(kSvgNoPageSize);
        }
        return Convert((*viewBox)[ViewBoxIndex], TSvgLengthUnit::Px, page.Unit.Unit);
    };
    page.Width = side(width, 2);
    page.Height = side(height, 3);
    // The negated form refuses NaN as well as sizes that are zero, negative or too large.
    if (!(page.Width > 0 && page.Width <= kMaxSvgCoordinate && page.Height > 0 &&
          page.Height <= kMaxSvgCoordinate)) {
        throw ESvgReadFailure(kSvgBadPageSize);
    }
    TSvgMatrix toPage;
    if (viewBox) {
        const auto& box = *viewBox;
        const TAspect aspect = ParseAspect(Root.attribute("preserveAspectRatio").value());
        double scaleX = page.Width / box[2];
        double scaleY = page.Height / box[3];
        if (!aspect.None) {
            // On a page of 200 by 100 a 100 by 100 box has the scales 2 and 1. Meet takes 1, so
            // the whole box fits; slice takes 2, so the page is covered.
            scaleX = scaleY = aspect.Slice ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
        }
        // The offsets move the box's corner to the origin, then share out the spare room. In the
        // 200 by 100 example, meet leaves 100 of the width, and AlignX 0.5 shifts by 50; slice
        // gives 100 - 200 = -100 in height, so AlignY 0.5 shifts by -50 and both edges overhang
        // equally.
        toPage = TSvgMatrix{scaleX,
                            0,
                            0,
                            scaleY,
                            -box[0] * scaleX + (page.Width - box[2] * scaleX) * aspect.AlignX,
                            -box[1] * scaleY + (page.Height - box[3] * scaleY) * aspect.AlignY};
        page.Viewport = TSvgViewport{box[2], box[3]};
    } else {
        // Without a viewBox a user unit is one px, about 0.2646 mm, so a page 210 mm wide has a
        // viewport about 793.7 units wide.
        const double scale = Convert(1, TSvgLengthUnit::Px, page.Unit.Unit);
        toPage = SvgScale(scale, scale);
        page.Viewport = TSvgViewport{page.Width / scale, page.Height / scale};
    }
    // SVG's Y points down and the page's up: y becomes Height - y, which puts the SVG origin at
    // the top left of the page. The flip must be the outer matrix, because it works on page units.
    const TSvgMatrix flip{1, 0, 0, -1, 0, page.Height};
    page.UserToDocument = TSvgMatrix::Compose(flip, toPage);
    return page;
}

// Children passes over these names without a word. A name that is neither here nor known to Child
// is reported as unsupported instead, so adding a name here silences it.
bool IsIgnored(std::string_view Name) {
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

// The names Child hands to BuildSvgGeometry; one added here must be understood there.
bool IsGeometry(std::string_view Name) {
    return Name == "path" || Name == "line" || Name == "polyline" || Name == "polygon" ||
           Name == "rect" || Name == "circle" || Name == "ellipse";
}

bool InRange(const TSvgPoint& Point) {
    return std::abs(Point.X) <= kMaxSvgCoordinate && std::abs(Point.Y) <= kMaxSvgCoordinate;
}

// Also rejects NaN, which fails every comparison.
void CheckRange(const TSvgCurve& Curve) {
    for (const TSvgSubPath& subPath : Curve.SubPaths) {
        bool inRange = InRange(subPath.Start);
        for (const TSvgSegment& segment : subPath.Segments) {
            // Control points are looked at for cubic segments only. A single bad point is enough
            // to skip the whole curve.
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

// Every element works on its own copy, so what it changes reaches its descendants but not its
// siblings. Namespaces is borrowed: the object it points to lives in Parse or in the Child call of
// an enclosing element, and outlasts the walk below it.
struct TWalkContext {
    TSvgMatrix Transform;
    TSvgStyle Style;
    TSvgViewport Viewport;
    const TSvgNamespaces* Namespaces = nullptr;
};

// Where an element stands in the file, for the list of skipped parts.
using TLineOf = std::function<std::size_t(const pugi::xml_node&)>;

// Ids and tag names travel into the call record and the messages; a name of
// megabytes must not, so they are cut (at a character boundary).
std::string BoundedName(std::string_view Name) {
    constexpr std::size_t kMaxNameBytes = 200;
    if (Name.size() <= kMaxNameBytes) {
        return std::string(Name);
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to where a
    // character starts. If a two-byte character fills bytes 199 and 200, end becomes 199 and the
    // character is dropped whole. Name[200] exists because the name is longer than 200 bytes.
    std::size_t end = kMaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(Name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(Name.substr(0, end)) + "…";
}

// At most this many missing characters are named; the rest are counted.
constexpr std::size_t kMaxNamedCharacters = 8;

std::string MissingCharactersReason(const std::vector<char32_t>& Missing) {
    std::string reason = "yazı tipinde glifi olmayan karakterler çizilmedi: ";
    for (std::size_t i = 0; i < Missing.size() && i < kMaxNamedCharacters; ++i) {
        reason += (i ? ", " : "") + SvgCharacterName(Missing[i]);
    }
    // With ten missing characters, eight are named and the text ends in "ve 2 karakter daha".
    if (Missing.size() > kMaxNamedCharacters) {
        reason += " ve " + std::to_string(Missing.size() - kMaxNamedCharacters) + " karakter daha";
    }
    return reason;
}

// One walker serves one document, so its limits hold for the file as a whole and not for each
// group.
class TSvgWalker {
public:
    TSvgWalker(TSvgDocument& Document, double MillimetresPerUnit, TLineOf LineOf)
        : FDocument(Document), FMillimetresPerUnit(MillimetresPerUnit), FLineOf(std::move(LineOf)) {}

    void Children(const pugi::xml_node& Parent, const TWalkContext& Context,
                  std::vector<TSvgShape>& Shapes, int Depth);

private:
    void Child(const pugi::xml_node& Element, std::string_view Name, const TWalkContext& Context,
               std::vector<TSvgShape>& Shapes, int Depth);
    void Add(std::vector<TSvgShape>& Shapes, TSvgShape&& Shape);
    // Records what was not read and keeps its place in the selection.
    void Skip(const pugi::xml_node& Element, const std::string& Reason,
              std::vector<TSvgShape>& Shapes);

    TSvgDocument& FDocument;
    double FMillimetresPerUnit;
    TLineOf FLineOf;
    TSvgFontCache FFonts;
    // Counts down. Geometry is given a pointer to it, while text subtracts its share in Child.
    std::size_t FSegmentBudget = kMaxSvgSegments;
    std::size_t FShapeCount = 0;
};

void TSvgWalker::Add(std::vector<TSvgShape>& Shapes, TSvgShape&& Shape) {
    // Counts shapes at every depth, groups and placeholders included, whichever list they go to.
    if (++FShapeCount > kMaxSvgShapes) {
        throw ESvgLimit(kSvgTooManyShapes);
    }
    Shapes.push_back(std::move(Shape));
}

void TSvgWalker::Children(const pugi::xml_node& Parent, const TWalkContext& Context,
                          std::vector<TSvgShape>& Shapes, int Depth) {
    for (const pugi::xml_node& element : Parent.children()) {
        if (element.type() != pugi::node_element) {
            continue;
        }
        const std::string_view name = Context.Namespaces->SvgName(element);
        if (name.empty() || IsIgnored(name)) {
            continue; // editor data, definitions, metadata
        }
        // Child adds an element's own shape as its last step, so a skip thrown on the way leaves
        // no half-built shape behind and the next sibling is read as usual.
        try {
            Child(element, name, Context, Shapes, Depth);
        } catch (const ESvgSkip& Reason) {
            Skip(element, Reason.what(), Shapes);
        }
    }
}

void TSvgWalker::Skip(const pugi::xml_node& Element, const std::string& Reason,
                      std::vector<TSvgShape>& Shapes) {
    // Checked before anything is recorded. Past the limit the whole file is refused, which keeps
    // the list of skipped parts bounded.
    if (FDocument.Skipped.size() >= kMaxSvgSkipped) {
        throw ESvgLimit(kSvgTooManyTags);
    }
    TSvgSkippedElement skipped{BoundedName(Element.name()),
                               BoundedName(Element.attribute("id").value()), Reason,
                               FLineOf(Element)};
    TSvgShape placeholder;
    placeholder.Type = shCurve;
    // Must come before skipped is moved into the document, which empties its Id.
    placeholder.Name = skipped.Id;
    // Holds the element's place among its siblings, so the shapes after it keep their positions.
    placeholder.Unread = true;
    FDocument.Skipped.push_back(std::move(skipped));
    Add(Shapes, std::move(placeholder));
}

void TSvgWalker::Child(const pugi::xml_node& Element, std::string_view Name,
                       const TWalkContext& Context, std::vector<TSvgShape>& Shapes, int Depth) {
    const TSvgProperties properties(Element);
    // Tested first, so a hidden element is never reported, even if it is unsupported or has a bad
    // transform.
    if (properties.Hidden()) {
        return; // display: none draws nothing, and nothing inside it
    }
    // Children and Child call each other for nested groups; this limit keeps the recursion, and so
    // the stack, bounded. The root's children are at depth 1.
    if (Depth >= kMaxSvgNesting) {
        throw ESvgSkip(kSvgSkipTooDeep);
    }
    const bool group = Name == "g" || Name == "a";
    if (!group && !IsGeometry(Name) && Name != "image" && Name != "text") {
        throw ESvgSkip(kSvgSkipUnsupported);
    }
    const std::optional<TSvgMatrix> local =
        ParseSvgTransform(Element.attribute("transform").value());
    if (!local) {
        throw ESvgSkip(SvgInvalidValueReason("transform"));
    }
    TWalkContext inner = Context;
    // The element's own transform applies first, then everything inherited, ending in page
    // coordinates.
    inner.Transform = TSvgMatrix::Compose(Context.Transform, *local);
    const double determinant =
        inner.Transform.A * inner.Transform.D - inner.Transform.B * inner.Transform.C;
    // Must come before the comparison with zero, which a NaN determinant would pass unnoticed.
    if (!std::isfinite(determinant)) {
        throw ESvgSkip(kSvgSkipOutOfRange);
    }
    // A transform such as scale(0) flattens the element to a line or a point. Refusing it here
    // also keeps the division by the stretch below away from zero.
    if (determinant == 0) {
        throw ESvgSkip(kSvgSkipSingular);
    }
    inner.Style = InheritSvgStyle(Context.Style, Element, properties);
    std::optional<TSvgNamespaces> namespaces;
    if (TSvgNamespaces::Declares(Element)) {
        // Kept in a local of this call, so it is still alive while Children walks the nested
        // elements that point to it.
        namespaces = Context.Namespaces->Enter(Element);
        inner.Namespaces = &*namespaces;
    }

    TSvgShape shape;
    shape.Name = BoundedName(Element.attribute("id").value());
    if (group) {
        // Collected in a list of their own, because only afterwards is it settled whether they
        // become a group, join the parent's list or vanish.
        std::vector<TSvgShape> members;
        Children(Element, inner, members, Depth + 1);
        // An Inkscape layer is a layer, not a group, in CorelDRAW's terms.
        if (std::string_view(Element.attribute("inkscape:groupmode").value()) == "layer") {
            // Moved without Add, since each member was counted when Children added it; a second
            // count would use up the shape limit too soon.
            for (TSvgShape& member : members) {
                Shapes.push_back(std::move(member));
            }
            return;
        }
        // A group whose members were all skipped is not empty: it still holds their placeholders.
        if (members.empty()) {
            return; // CorelDRAW keeps no empty group
        }
        shape.Type = shGroup;
        shape.Members = std::move(members);
    } else if (IsGeometry(Name)) {
        // The third value is a hundredth of a millimetre on the page, expressed in the element's
        // own units. With one millimetre per page unit and a stretch of 0.2646 it is 0.01 /
        // 0.2646, about 0.038 user units, so enlarged shapes get a finer value.
        const TSvgElementContext geometry{
            inner.Transform, inner.Viewport,
            0.01 / FMillimetresPerUnit / SvgMaxStretch(inner.Transform), &FSegmentBudget};
        auto [type, curve] = BuildSvgGeometry(Name, Element, geometry);
        shape.Type = type;
        // The geometry is built in user units and only now brought onto the page, so the range
        // check after it sees page coordinates.
        shape.Curve = TransformSvgCurve(curve, inner.Transform);
        CheckRange(shape.Curve);
    } else if (Name == "image") {
        shape.Type = shBitmap;
        shape.Bitmap = BuildSvgBitmap(Element, inner.Viewport);
        for (TSvgPoint& corner : shape.Bitmap.Corners) {
            // The corners are changed in place and checked afterwards, in page units. One corner
            // out of range skips the whole image.
            corner = inner.Transform.Apply(corner);
            if (!InRange(corner)) {
                throw ESvgSkip(kSvgSkipOutOfRange);
            }
        }
    } else {
        shape.Type = shText;
        shape.Text.Spans =
            CollectSvgTextSpans(Element, inner.Style, *inner.Namespaces, inner.Viewport, Depth);
        shape.Text.Transform = inner.Transform;
        TSvgTextOutlines outlines;
        // An ESvgError would pass through Parse and end the whole file. As a skip it costs just
        // this text.
        try {
            outlines = ConvertTextToCurves(shape.Text, FFonts);
        } catch (const ESvgError& Error) {
            throw ESvgSkip(Error.what());
        }
        shape.Text.Outlines = std::move(outlines.Outlines);
        // No transform is applied here: the conversion was given it inside shape.Text.
        CheckRange(shape.Text.Outlines);
        // Each span counts as one segment on top of the outlines, so text made of many spans with
        // little to draw uses up the budget too.
        const std::size_t segments = SegmentCount(shape.Text.Outlines) + shape.Text.Spans.size();
        // Compared before subtracting, because the budget is unsigned and would wrap round to a
        // huge number.
        if (segments > FSegmentBudget) {
            throw ESvgLimit(kTooManySegmentsReason);
        }
        FSegmentBudget -= segments;
        if (shape.Text.Outlines.SubPaths.empty()) {
            // Not one character had a glyph: nothing of the text is drawn.
            throw ESvgSkip(MissingCharactersReason(outlines.MissingCharacters));
        }
        // The text goes in first and its placeholder right after it, so partly drawn text takes
        // two places. The list of missing characters is still intact, since only the outlines were
        // moved out.
        Add(Shapes, std::move(shape));
        if (!outlines.MissingCharacters.empty()) {
            Skip(Element, MissingCharactersReason(outlines.MissingCharacters), Shapes);
        }
        return;
    }
    Add(Shapes, std::move(shape));
}

TSvgDocument Parse(std::string_view Original, const std::string& Name, const std::string& Label) {
    // Has to live until the walk ends: Xml points into its text, and lineAt uses its offsets for
    // every skipped element. It stays empty when there was nothing to expand, and Xml is then the
    // original.
    std::optional<TSvgExpandedXml> expanded;
    try {
        expanded = ExpandSvgEntities(Original);
    } catch (const ESvgEntityError& Error) {
        FailRead(Label, Error.what());
    }
    const std::string_view Xml = expanded ? std::string_view(expanded->Text) : Original;
    // Lines are counted in the file as written, not in its expansion.
    auto lineAt = [&](std::ptrdiff_t Offset) {
        // pugixml gives a negative offset when it knows none; cast as it is, that would become a
        // huge number, so it counts as the start of the file.
        const std::size_t offset = Offset < 0 ? 0 : static_cast<std::size_t>(Offset);
        return SvgLineAt(Original, expanded ? expanded->OriginalOffset(offset) : offset);
    };
    // pugixml keeps one node per tag and one record per attribute; bounding
    // both bounds its memory whatever the file holds.
    if (static_cast<std::size_t>(std::count(Xml.begin(), Xml.end(), '<')) > kMaxSvgTags ||
        static_cast<std::size_t>(std::count(Xml.begin(), Xml.end(), '=')) > kMaxSvgAttributes) {
        // Both counts are upper bounds: closing tags and comments have a "<" as well, and "=" may
        // stand in text. Counting in the expanded text also covers what entities add.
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
    // The walk context holds a pointer to this object, so it must outlive the walker.
    const TSvgNamespaces namespaces = TSvgNamespaces().Enter(root);
    if (namespaces.SvgName(root) != "svg") {
        FailRead(Label, kSvgNotSvg);
    }
    try {
        // Refused instead of ignored, because the page matrix is built from size, viewBox and
        // aspect alone and the drawing would land in the wrong place.
        if (root.attribute("transform")) {
            throw ESvgReadFailure(kSvgRootTransform);
        }
        const TPage page = ReadPage(root);
        TSvgDocument document;
        document.Name = Name;
        document.Unit = page.Unit.Code;
        document.PageWidth = page.Width;
        document.PageHeight = page.Height;
        TWalkContext context;
        context.Transform = page.UserToDocument;
        context.Viewport = page.Viewport;
        context.Namespaces = &namespaces;
        // The root has no parent list to hold a placeholder, so a skip here becomes a failure of
        // the whole file.
        try {
            context.Style = InheritSvgStyle(TSvgStyle{}, root, TSvgProperties(root));
        } catch (const ESvgSkip& Skip) {
            throw ESvgReadFailure(Skip.what());
        }
        const TLineOf lineOf = [&](const pugi::xml_node& Element) {
            return lineAt(Element.offset_debug());
        };
        // The walker fills the document by reference: shapes through the list passed in, skipped
        // parts through the document itself.
        TSvgWalker(document, MillimetresPerUnit(document.Unit), lineOf)
            .Children(root, context, document.Shapes, 1);
        return document;
    } catch (const ESvgReadFailure& Failure) {
        FailRead(Label, Failure.what());
    } catch (const ESvgLimit& Limit) {
        FailRead(Label, Limit.what());
    }
}

} // namespace

TSvgDocument ParseSvgDocument(std::string_view Xml, const std::string& Name) {
    // The name also serves as the label in error messages.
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
        // The cases do not run into each other, because FailRead always throws. Unreadable leaves
        // the switch for the general message below it.
        switch (Error.Problem()) {
        case TInputFileProblem::Missing:
            FailRead(label, kSvgFileMissing);
        case TInputFileProblem::NotAFile:
            FailRead(label, kSvgNotAFile);
        case TInputFileProblem::TooLarge:
            FailRead(label, kSvgFileTooLarge);
        case TInputFileProblem::Unreadable:
            break;
        }
        FailRead(label, kSvgFileUnreadable);
    }
    // The document is named after the file alone, while messages show the path as it was given.
    return Parse(content, SvgPathText(File.filename()), label);
}

} // namespace kandilor
