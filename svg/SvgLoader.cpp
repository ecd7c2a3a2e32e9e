#include "svg/SvgLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <unordered_map>
#include <iterator>
#include <system_error>

#include "drawing/InputFile.h"
#include "svg/SvgElementParts.h"
#include "svg/SvgEntities.h"
#include "svg/SvgErrors.h"
#include "svg/SvgPathBuilder.h"
#include "svg/SvgText.h"
#include "svg/SvgTransform.h"
#include "svg/SvgViewport.h"

namespace kandilor {

namespace {

// A reason the whole file cannot be read; the caller adds the file's name.
class ESvgReadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void FailRead(const std::string& Label, const std::string& Reason) {
    throw ESvgError(kSvgReadFailedPrefix + Label + ": " + Reason);
}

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

struct TDocumentUnit {
    std::int32_t Code;
    TSvgLengthUnit Unit;
};

// The root width's unit, when CorelDRAW has a unit code for it.
TDocumentUnit DocumentUnit(const std::optional<TSvgLength>& Width) {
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
    if (From == To || (From == TSvgLengthUnit::None && To == TSvgLengthUnit::Px)) {
        return Value;
    }
    return Value * UnitsPerInch(To) / UnitsPerInch(From);
}

// An absolute root width or height; nothing when missing or a percentage.
std::optional<TSvgLength> PageLength(const pugi::xml_node& Root, const char* Name) {
    const pugi::xml_attribute attribute = Root.attribute(Name);
    if (!attribute) {
        return std::nullopt;
    }
    const std::optional<TSvgLength> length = ParseSvgLength(attribute.value());
    if (!length || length->Unit == TSvgLengthUnit::Em || length->Unit == TSvgLengthUnit::Ex ||
        length->Value < 0) {
        throw ESvgReadFailure(SvgInvalidValueReason(Name));
    }
    if (length->Unit == TSvgLengthUnit::Percent) {
        return std::nullopt;
    }
    return length;
}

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
    std::optional<TSvgViewBox> viewBox;
    if (const pugi::xml_attribute attribute = Root.attribute("viewBox")) {
        viewBox = ParseSvgViewBox(attribute.value());
        if (!viewBox) {
            throw ESvgReadFailure(SvgInvalidValueReason("viewBox"));
        }
    }
    TPage page;
    page.Unit = DocumentUnit(width);
    auto side = [&](const std::optional<TSvgLength>& Length, double TSvgViewBox::*Side) {
        if (Length) {
            return Convert(Length->Value, Length->Unit, page.Unit.Unit);
        }
        if (!viewBox) {
            throw ESvgReadFailure(kSvgNoPageSize);
        }
        return Convert((*viewBox).*Side, TSvgLengthUnit::Px, page.Unit.Unit);
    };
    page.Width = side(width, &TSvgViewBox::Width);
    page.Height = side(height, &TSvgViewBox::Height);
    if (!(page.Width > 0 && page.Width <= kMaxSvgCoordinate && page.Height > 0 &&
          page.Height <= kMaxSvgCoordinate)) {
        throw ESvgReadFailure(kSvgBadPageSize);
    }
    TSvgMatrix toPage;
    if (viewBox) {
        const std::optional<TSvgAspect> aspect =
            ParseSvgAspect(Root.attribute("preserveAspectRatio").value());
        if (!aspect) {
            throw ESvgReadFailure(SvgInvalidValueReason("preserveAspectRatio"));
        }
        toPage = SvgViewBoxTransform(*viewBox, *aspect, 0, 0, page.Width, page.Height);
        page.Viewport = TSvgViewport{viewBox->Width, viewBox->Height};
    } else {
        const double scale = Convert(1, TSvgLengthUnit::Px, page.Unit.Unit);
        toPage = SvgScale(scale, scale);
        page.Viewport = TSvgViewport{page.Width / scale, page.Height / scale};
    }
    const TSvgMatrix flip{1, 0, 0, -1, 0, page.Height};
    page.UserToDocument = TSvgMatrix::Compose(flip, toPage);
    return page;
}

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

struct TWalkContext {
    TSvgMatrix Transform;
    TSvgStyle Style;
    TSvgViewport Viewport;
    const TSvgNamespaces* Namespaces = nullptr;
};

// Whether the reader finds a line to measure in the curve: a sub-path of
// positive, finite length in millimetres, the reader's own test. A shape
// without one is named as skipped here, since the reader will count it.
bool HasLength(const TSvgCurve& Curve, double MillimetresPerUnit) {
    for (const TSvgSubPath& subPath : Curve.SubPaths) {
        const double length = SvgSubPathLength(subPath) * MillimetresPerUnit;
        if (std::isfinite(length) && length > 0) {
            return true;
        }
    }
    return false;
}

bool IsContainer(std::string_view Name) {
    return Name == "g" || Name == "a" || Name == "switch" || Name == "svg" || Name == "use";
}

// Every element below Root, depth first, without recursion: files may nest
// deeper than the stack.
template <typename TVisit> void ForEachElement(const pugi::xml_node& Root, TVisit&& Visit) {
    for (pugi::xml_node node = Root; node;) {
        if (node.type() == pugi::node_element) {
            Visit(node);
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != Root && !node.next_sibling()) {
            node = node.parent();
        }
        node = node && node != Root ? node.next_sibling() : pugi::xml_node();
    }
}

// A switch draws the first child whose conditions hold: no extension is
// supported, every feature counts as present (as SVG 2 says), and the
// languages are Turkish and English.
bool MeetsSwitchConditions(const pugi::xml_node& Element) {
    if (Element.attribute("requiredExtensions")) {
        return false;
    }
    if (const pugi::xml_attribute languages = Element.attribute("systemLanguage")) {
        const std::string list = SvgLowerAscii(languages.value());
        std::size_t at = 0;
        while (at <= list.size()) {
            std::size_t comma = list.find(',', at);
            if (comma == std::string::npos) {
                comma = list.size();
            }
            const std::string_view tag = TrimSvgSpaces(std::string_view(list).substr(at, comma - at));
            const std::string_view primary = tag.substr(0, tag.find('-'));
            if (primary == "tr" || primary == "en") {
                return true;
            }
            at = comma + 1;
        }
        return false;
    }
    return true;
}

// The element a use names: href, or xlink:href as SVG 1.1 writes it.
std::string_view UseReference(const pugi::xml_node& Element) {
    if (const pugi::xml_attribute href = Element.attribute("href")) {
        return TrimSvgSpaces(href.value());
    }
    for (const pugi::xml_attribute& attribute : Element.attributes()) {
        const std::string_view name(attribute.name());
        if (name.size() > 5 && name.ends_with(":href")) {
            return TrimSvgSpaces(attribute.value());
        }
    }
    return {};
}

// Where an element stands in the file, for the list of skipped parts.
using TLineOf = std::function<std::size_t(const pugi::xml_node&)>;

// Ids and tag names travel into the call record and the messages; a name of
// megabytes must not, so they are cut (at a character boundary).
std::string BoundedName(std::string_view Name) {
    constexpr std::size_t kMaxNameBytes = 200;
    if (Name.size() <= kMaxNameBytes) {
        return std::string(Name);
    }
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
    if (Missing.size() > kMaxNamedCharacters) {
        reason += " ve " + std::to_string(Missing.size() - kMaxNamedCharacters) + " karakter daha";
    }
    return reason;
}

class TSvgWalker {
public:
    TSvgWalker(TSvgDocument& Document, double MillimetresPerUnit, TLineOf LineOf,
               const pugi::xml_node& Root)
        : FDocument(Document), FMillimetresPerUnit(MillimetresPerUnit), FLineOf(std::move(LineOf)),
          FRoot(Root) {
        ReadStyleSheets(Root);
    }

    const TSvgStyleSheet& StyleSheet() const { return FSheet; }

    void Children(const pugi::xml_node& Parent, const TWalkContext& Context,
                  std::vector<TSvgShape>& Shapes, int Depth);

private:
    void Child(const pugi::xml_node& Element, std::string_view Name, const TWalkContext& Context,
               std::vector<TSvgShape>& Shapes, int Depth);
    void Add(std::vector<TSvgShape>& Shapes, TSvgShape&& Shape);
    // Records what was not read and keeps its place in the selection.
    void Skip(const pugi::xml_node& Element, const std::string& Reason,
              std::vector<TSvgShape>& Shapes);
    // Records what the designer hid; nothing takes its place.
    void Hide(const pugi::xml_node& Element, const std::string& Reason);
    // Records a feature of Element the import measured without.
    void Ignore(const pugi::xml_node& Element, std::string_view Feature);
    // The features of Element (and of a text's spans) it measures without.
    void NoteIgnoredFeatures(const pugi::xml_node& Element, std::string_view Name,
                             const TSvgProperties& Properties);
    void ReadStyleSheets(const pugi::xml_node& Root);
    // The members of a switch, nested svg or use, walked into Members.
    void Contents(const pugi::xml_node& Element, std::string_view Name,
                  const TWalkContext& Context, std::vector<TSvgShape>& Members, int Depth);
    void Use(const pugi::xml_node& Element, const TWalkContext& Context,
             std::vector<TSvgShape>& Members, int Depth);
    // A viewport of Width x Height at (X, Y) holding Content's children
    // through its viewBox, when it has one.
    void Viewport(const pugi::xml_node& Content, const TWalkContext& Context, double X, double Y,
                  double Width, double Height, std::vector<TSvgShape>& Members, int Depth);
    pugi::xml_node FindId(std::string_view Id);

    TSvgDocument& FDocument;
    double FMillimetresPerUnit;
    TLineOf FLineOf;
    pugi::xml_node FRoot;
    TSvgFontCache FFonts;
    TSvgStyleSheet FSheet;
    std::optional<std::unordered_map<std::string_view, pugi::xml_node>> FIds;
    std::vector<pugi::xml_node> FPlacing; // the use targets being placed, outermost first
    std::set<std::pair<std::size_t, std::string_view>> FIgnoredSeen;
    std::size_t FVisits = 0;
    std::size_t FScanned = 0;
    // Charges the reading of children and style attributes.
    void Scan(std::size_t Units) {
        FScanned += Units;
        if (FScanned > kMaxSvgScanUnits) {
            throw ESvgLimit(kSvgTooMuchWork);
        }
    }
    void ScanStyle(const pugi::xml_node& Element) {
        Scan(std::strlen(Element.attribute("style").value()));
    }
    std::size_t FSegmentBudget = kMaxSvgSegments;
    std::size_t FShapeCount = 0;
};

void TSvgWalker::Add(std::vector<TSvgShape>& Shapes, TSvgShape&& Shape) {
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
        Scan(16);
        const std::string_view name = Context.Namespaces->SvgName(element);
        if (name.empty() || IsIgnored(name)) {
            continue; // editor data, definitions, metadata
        }
        try {
            Child(element, name, Context, Shapes, Depth);
        } catch (const ESvgSkip& Reason) {
            Skip(element, Reason.what(), Shapes);
        }
    }
}

void TSvgWalker::Skip(const pugi::xml_node& Element, const std::string& Reason,
                      std::vector<TSvgShape>& Shapes) {
    if (FDocument.Skipped.size() >= kMaxSvgSkipped) {
        throw ESvgLimit(kSvgTooManyTags);
    }
    TSvgSkippedElement skipped{BoundedName(Element.name()),
                               BoundedName(Element.attribute("id").value()), Reason,
                               FLineOf(Element)};
    TSvgShape placeholder;
    placeholder.Type = shCurve;
    placeholder.Name = skipped.Id;
    placeholder.Unread = true;
    FDocument.Skipped.push_back(std::move(skipped));
    Add(Shapes, std::move(placeholder));
}

void TSvgWalker::Hide(const pugi::xml_node& Element, const std::string& Reason) {
    if (FDocument.Skipped.size() >= kMaxSvgSkipped) {
        throw ESvgLimit(kSvgTooManyTags);
    }
    FDocument.Skipped.push_back(TSvgSkippedElement{BoundedName(Element.name()),
                                                   BoundedName(Element.attribute("id").value()),
                                                   Reason, FLineOf(Element), false});
}

void TSvgWalker::Ignore(const pugi::xml_node& Element, std::string_view Feature) {
    // An element placed again by a use is told once.
    if (!FIgnoredSeen.emplace(Element.hash_value(), Feature).second) {
        return;
    }
    if (FDocument.IgnoredFeatures.size() >= kMaxSvgSkipped) {
        throw ESvgLimit(kSvgTooManyTags);
    }
    FDocument.IgnoredFeatures.push_back(TSvgIgnoredFeature{
        std::string(Feature), BoundedName(Element.name()),
        BoundedName(Element.attribute("id").value()), FLineOf(Element)});
}

void TSvgWalker::NoteIgnoredFeatures(const pugi::xml_node& Element, std::string_view Name,
                                     const TSvgProperties& Properties) {
    for (const char* feature : {"clip-path", "mask"}) {
        const std::optional<std::string_view> value = Properties.Get(feature);
        if (value && SvgLowerAscii(*value) != "none") {
            Ignore(Element, feature);
        }
    }
    if (Properties.Declares("transform")) {
        Ignore(Element, "transform (CSS)");
    }
    if (Name != "text") {
        return;
    }
    // Text set otherwise than its characters one after the other, upright,
    // at their own spacing, case and decoration: the outlines stand
    // elsewhere, or differ from what is drawn. These pass down to the text
    // from the groups around it, so those are asked too.
    auto spans = [&](const pugi::xml_node& Node, const pugi::xml_node& Setter,
                     const TSvgProperties& Own) {
        for (const char* spacing : {"letter-spacing", "word-spacing"}) {
            const std::optional<std::string_view> value = Own.Get(spacing);
            if (value && SvgLowerAscii(*value) != "normal" && SvgLowerAscii(*value) != "inherit" &&
                *value != "0") {
                Ignore(Node, spacing);
            }
        }
        const std::optional<std::string_view> mode = Own.Get("writing-mode");
        if (mode && SvgLowerAscii(*mode) != "horizontal-tb" && SvgLowerAscii(*mode) != "lr" &&
            SvgLowerAscii(*mode) != "lr-tb" && SvgLowerAscii(*mode) != "inherit") {
            Ignore(Node, "writing-mode");
        }
        const std::optional<std::string_view> slant = Own.Get("font-style");
        if (slant && (SvgLowerAscii(*slant) == "italic" || SvgLowerAscii(*slant) == "oblique")) {
            Ignore(Node, "font-style");
        }
        const std::optional<std::string_view> textCase = Own.Get("text-transform");
        if (textCase && SvgLowerAscii(*textCase) != "none" &&
            SvgLowerAscii(*textCase) != "inherit") {
            Ignore(Node, "text-transform");
        }
        for (const char* variant : {"font-variant", "font-stretch"}) {
            const std::optional<std::string_view> value = Own.Get(variant);
            if (value && SvgLowerAscii(*value) != "normal" && SvgLowerAscii(*value) != "inherit") {
                Ignore(Node, variant);
            }
        }
        const std::optional<std::string_view> decoration = Own.Get("text-decoration");
        if (decoration && SvgLowerAscii(*decoration) != "none" &&
            SvgLowerAscii(*decoration) != "inherit") {
            Ignore(Node, "text-decoration");
        }
        if (Setter == Node) {
            for (const char* attribute : {"textLength", "rotate"}) {
                if (Node.attribute(attribute)) {
                    Ignore(Node, attribute);
                }
            }
            if (Node != Element && Own.Declares("transform")) {
                Ignore(Node, "transform (CSS)");
            }
        }
    };
    spans(Element, Element, Properties);
    for (pugi::xml_node above = Element.parent(); above && above.type() == pugi::node_element;
         above = above.parent()) {
        Scan(16);
        spans(Element, above, TSvgProperties(above, &FSheet));
    }
    ForEachElement(Element, [&](const pugi::xml_node& Node) {
        if (Node != Element) {
            Scan(16);
            spans(Node, Node, TSvgProperties(Node, &FSheet));
        }
    });
}

void TSvgWalker::ReadStyleSheets(const pugi::xml_node& Root) {
    // Sheets anywhere in the file apply to the whole of it, in file order.
    ForEachElement(Root, [&](const pugi::xml_node& Node) {
        std::string_view name(Node.name());
        name = name.substr(name.find(':') == std::string_view::npos ? 0 : name.find(':') + 1);
        const std::string_view type = TrimSvgSpaces(Node.attribute("type").value());
        if (name != "style" || !(type.empty() || SvgLowerAscii(type) == "text/css")) {
            return;
        }
        std::string css;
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

pugi::xml_node TSvgWalker::FindId(std::string_view Id) {
    if (!FIds) {
        // Built on the first use: every id of the file, the first one of a
        // name winning, as browsers do.
        FIds.emplace();
        ForEachElement(FRoot, [&](const pugi::xml_node& Node) {
            if (const pugi::xml_attribute id = Node.attribute("id")) {
                FIds->emplace(std::string_view(id.value()), Node);
            }
        });
    }
    const auto found = FIds->find(Id);
    return found == FIds->end() ? pugi::xml_node() : found->second;
}

void TSvgWalker::Viewport(const pugi::xml_node& Content, const TWalkContext& Context, double X,
                          double Y, double Width, double Height, std::vector<TSvgShape>& Members,
                          int Depth) {
    TWalkContext inner = Context;
    inner.Viewport = TSvgViewport{Width, Height};
    TSvgMatrix toParent = SvgTranslate(X, Y);
    if (const pugi::xml_attribute attribute = Content.attribute("viewBox")) {
        const std::optional<TSvgViewBox> box = ParseSvgViewBox(attribute.value());
        const std::optional<TSvgAspect> aspect =
            ParseSvgAspect(Content.attribute("preserveAspectRatio").value());
        if (!box) {
            throw ESvgSkip(SvgInvalidValueReason("viewBox"));
        }
        if (!aspect) {
            throw ESvgSkip(SvgInvalidValueReason("preserveAspectRatio"));
        }
        toParent = SvgViewBoxTransform(*box, *aspect, X, Y, Width, Height);
        inner.Viewport = TSvgViewport{box->Width, box->Height};
    }
    inner.Transform = TSvgMatrix::Compose(Context.Transform, toParent);
    if (!std::isfinite(inner.Transform.A * inner.Transform.D - inner.Transform.B * inner.Transform.C)) {
        throw ESvgSkip(kSvgSkipOutOfRange);
    }
    // A viewport of no size draws nothing (clipping is ignored otherwise).
    if (!(Width > 0 && Height > 0)) {
        return;
    }
    Children(Content, inner, Members, Depth + 1);
}

void TSvgWalker::Use(const pugi::xml_node& Element, const TWalkContext& Context,
                     std::vector<TSvgShape>& Members, int Depth) {
    const std::string_view reference = UseReference(Element);
    if (reference.empty()) {
        throw ESvgSkip(kSvgSkipNoReference);
    }
    // Only the same file: another file (or a data URL) is never opened.
    if (reference.front() != '#') {
        throw ESvgSkip(kSvgSkipOtherFile);
    }
    const std::string_view id = reference.substr(1);
    const pugi::xml_node target = FindId(id);
    if (!target) {
        throw ESvgSkip(kSvgSkipMissingTargetPrefix + BoundedName(id));
    }
    // A copy of itself, or of something being copied already, never ends.
    for (pugi::xml_node up = Element; up; up = up.parent()) {
        if (up == target) {
            throw ESvgSkip(kSvgSkipReferenceCycle);
        }
    }
    if (std::find(FPlacing.begin(), FPlacing.end(), target) != FPlacing.end()) {
        throw ESvgSkip(kSvgSkipReferenceCycle);
    }
    const std::string_view name = Context.Namespaces->SvgName(target);
    const double x = SvgLengthAttribute(Element, "x", TSvgAxis::Horizontal, Context.Viewport, 0);
    const double y = SvgLengthAttribute(Element, "y", TSvgAxis::Vertical, Context.Viewport, 0);
    FPlacing.push_back(target);
    struct TPop {
        std::vector<pugi::xml_node>& Stack;
        ~TPop() { Stack.pop_back(); }
    } pop{FPlacing};
    if (name == "symbol" || name == "svg") {
        // The use's width and height size the viewport; else the target's
        // own, else the whole of the current viewport.
        auto side = [&](const char* Attribute, TSvgAxis Axis, double Whole) {
            const pugi::xml_node& sizing = Element.attribute(Attribute) ? Element : target;
            return SvgLengthAttribute(sizing, Attribute, Axis, Context.Viewport, Whole);
        };
        const double width = side("width", TSvgAxis::Horizontal, Context.Viewport.Width);
        const double height = side("height", TSvgAxis::Vertical, Context.Viewport.Height);
        double targetX = 0;
        double targetY = 0;
        if (name == "svg") {
            targetX = SvgLengthAttribute(target, "x", TSvgAxis::Horizontal, Context.Viewport, 0);
            targetY = SvgLengthAttribute(target, "y", TSvgAxis::Vertical, Context.Viewport, 0);
        }
        TWalkContext placed = Context;
        placed.Transform = TSvgMatrix::Compose(Context.Transform, SvgTranslate(x, y));
        ScanStyle(target);
        const TSvgProperties targetProperties(target, &FSheet);
        if (targetProperties.Hidden()) {
            return;
        }
        placed.Style = InheritSvgStyle(Context.Style, target, targetProperties);
        Viewport(target, placed, targetX, targetY, width, height, Members, Depth);
        return;
    }
    if (name.empty() || IsIgnored(name)) {
        return; // a gradient, a marker, editor data: nothing to place
    }
    TWalkContext placed = Context;
    placed.Transform = TSvgMatrix::Compose(Context.Transform, SvgTranslate(x, y));
    Child(target, name, placed, Members, Depth + 1);
}

void TSvgWalker::Contents(const pugi::xml_node& Element, std::string_view Name,
                          const TWalkContext& Context, std::vector<TSvgShape>& Members,
                          int Depth) {
    if (Name == "switch") {
        for (const pugi::xml_node& child : Element.children()) {
            if (child.type() != pugi::node_element || !MeetsSwitchConditions(child)) {
                continue;
            }
            const std::string_view childName = Context.Namespaces->SvgName(child);
            if (childName.empty() || IsIgnored(childName)) {
                continue;
            }
            // The first child whose conditions hold; the others are
            // alternatives, neither drawn nor missed.
            try {
                Child(child, childName, Context, Members, Depth + 1);
            } catch (const ESvgSkip& Reason) {
                Skip(child, Reason.what(), Members);
            }
            return;
        }
        return;
    }
    if (Name == "svg") {
        const double x = SvgLengthAttribute(Element, "x", TSvgAxis::Horizontal, Context.Viewport, 0);
        const double y = SvgLengthAttribute(Element, "y", TSvgAxis::Vertical, Context.Viewport, 0);
        const double width = SvgLengthAttribute(Element, "width", TSvgAxis::Horizontal,
                                                Context.Viewport, Context.Viewport.Width);
        const double height = SvgLengthAttribute(Element, "height", TSvgAxis::Vertical,
                                                 Context.Viewport, Context.Viewport.Height);
        Viewport(Element, Context, x, y, width, height, Members, Depth);
        return;
    }
    if (Name == "use") {
        Use(Element, Context, Members, Depth);
        return;
    }
    Children(Element, Context, Members, Depth + 1);
}

void TSvgWalker::Child(const pugi::xml_node& Element, std::string_view Name,
                       const TWalkContext& Context, std::vector<TSvgShape>& Shapes, int Depth) {
    ScanStyle(Element);
    const TSvgProperties properties(Element, &FSheet);
    if (properties.Hidden()) {
        return; // display: none draws nothing, and nothing inside it
    }
    if (++FVisits > kMaxSvgElementVisits) {
        throw ESvgLimit(kSvgTooManyCopies);
    }
    if (Depth >= kMaxSvgNesting) {
        throw ESvgSkip(kSvgSkipTooDeep);
    }
    const bool group = IsContainer(Name);
    if (!group && !IsGeometry(Name) && Name != "image" && Name != "text") {
        throw ESvgSkip(kSvgSkipUnsupported);
    }
    const std::optional<TSvgMatrix> local =
        ParseSvgTransform(Element.attribute("transform").value());
    if (!local) {
        throw ESvgSkip(SvgInvalidValueReason("transform"));
    }
    TWalkContext inner = Context;
    inner.Transform = TSvgMatrix::Compose(Context.Transform, *local);
    const double determinant =
        inner.Transform.A * inner.Transform.D - inner.Transform.B * inner.Transform.C;
    if (!std::isfinite(determinant)) {
        throw ESvgSkip(kSvgSkipOutOfRange);
    }
    if (determinant == 0) {
        throw ESvgSkip(kSvgSkipSingular);
    }
    inner.Style = InheritSvgStyle(Context.Style, Element, properties);
    std::optional<TSvgNamespaces> namespaces;
    if (TSvgNamespaces::Declares(Element)) {
        namespaces = Context.Namespaces->Enter(Element);
        inner.Namespaces = &*namespaces;
    }

    TSvgShape shape;
    shape.Name = BoundedName(Element.attribute("id").value());
    if (!group && Name != "text" && !inner.Style.Visible) {
        // Hidden by the designer: not part of the sign, but listed.
        const std::optional<std::string_view> visibility = properties.Get("visibility");
        Hide(Element, kSvgHiddenPrefix +
                          (visibility && SvgLowerAscii(*visibility) == "collapse" ? std::string("collapse")
                                                                          : std::string("hidden")) +
                          ")");
        return;
    }
    NoteIgnoredFeatures(Element, Name, properties);
    if (group) {
        std::vector<TSvgShape> members;
        Contents(Element, Name, inner, members, Depth);
        // An Inkscape layer is a layer, not a group, in CorelDRAW's terms,
        // and a switch only chooses what is drawn.
        if (std::string_view(Element.attribute("inkscape:groupmode").value()) == "layer" ||
            Name == "switch") {
            for (TSvgShape& member : members) {
                Shapes.push_back(std::move(member));
            }
            return;
        }
        if (members.empty()) {
            return; // CorelDRAW keeps no empty group
        }
        // A use placing one shape is that shape, named by the use; one
        // placing a group is that group, unless the use names it.
        if (Name == "use" && members.size() == 1 &&
            (members[0].Type != shGroup || shape.Name.empty())) {
            if (!shape.Name.empty()) {
                members[0].Name = shape.Name;
            }
            Shapes.push_back(std::move(members[0]));
            return;
        }
        shape.Type = shGroup;
        shape.Members = std::move(members);
    } else if (IsGeometry(Name)) {
        const TSvgElementContext geometry{
            inner.Transform, inner.Viewport,
            0.01 / FMillimetresPerUnit / SvgMaxStretch(inner.Transform), &FSegmentBudget};
        auto [type, curve] = BuildSvgGeometry(Name, Element, geometry);
        shape.Type = type;
        shape.Curve = TransformSvgCurve(curve, inner.Transform);
        CheckRange(shape.Curve);
        if (!HasLength(shape.Curve, FMillimetresPerUnit)) {
            throw ESvgSkip(kSvgSkipZeroLength);
        }
    } else if (Name == "image") {
        shape.Type = shBitmap;
        shape.Bitmap = BuildSvgBitmap(Element, inner.Viewport);
        for (TSvgPoint& corner : shape.Bitmap.Corners) {
            corner = inner.Transform.Apply(corner);
            if (!InRange(corner)) {
                throw ESvgSkip(kSvgSkipOutOfRange);
            }
        }
        // Selected as CorelDRAW would, and skipped by the reader as a
        // bitmap: named here so that the count has a name.
        if (FDocument.Skipped.size() >= kMaxSvgSkipped) {
            throw ESvgLimit(kSvgTooManyTags);
        }
        FDocument.Skipped.push_back(TSvgSkippedElement{BoundedName(Element.name()), shape.Name,
                                                       kSvgBitmapNotMeasured, FLineOf(Element),
                                                       true});
    } else {
        shape.Type = shText;
        shape.Text.Spans = CollectSvgTextSpans(Element, inner.Style, *inner.Namespaces,
                                               inner.Viewport, Depth, &FSheet);
        // A text shows what its visible spans hold; a span may show itself
        // inside a hidden text, or hide itself inside a shown one.
        bool shown = false;
        bool hidden = false;
        for (const TSvgTextSpan& span : shape.Text.Spans) {
            const bool ink = span.Content.find_first_not_of(' ') != std::string::npos;
            shown = shown || (span.Visible && ink);
            hidden = hidden || (!span.Visible && ink);
        }
        if (!shown) {
            Hide(Element, std::string(kSvgHiddenPrefix) + "hidden)");
            return;
        }
        if (hidden) {
            Hide(Element, kSvgHiddenTextPart);
        }
        shape.Text.Transform = inner.Transform;
        TSvgTextOutlines outlines;
        try {
            outlines = ConvertTextToCurves(shape.Text, FFonts);
        } catch (const ESvgError& Error) {
            throw ESvgSkip(Error.what());
        }
        shape.Text.Outlines = std::move(outlines.Outlines);
        CheckRange(shape.Text.Outlines);
        const std::size_t segments = SegmentCount(shape.Text.Outlines) + shape.Text.Spans.size();
        if (segments > FSegmentBudget) {
            throw ESvgLimit(kTooManySegmentsReason);
        }
        FSegmentBudget -= segments;
        if (shape.Text.Outlines.SubPaths.empty()) {
            // Not one character had a glyph, or those it has draw nothing
            // (no-break spaces): nothing of the text is drawn.
            throw ESvgSkip(outlines.MissingCharacters.empty()
                               ? std::string(kSvgSkipNothingToDraw)
                               : MissingCharactersReason(outlines.MissingCharacters));
        }
        if (!HasLength(shape.Text.Outlines, FMillimetresPerUnit)) {
            throw ESvgSkip(kSvgSkipZeroLength); // a font size of 0
        }
        for (const TSvgTextFontSubstitution& font : outlines.SubstitutedFonts) {
            FDocument.FontSubstitutions.push_back(TSvgFontSubstitution{
                BoundedName(font.Requested), BoundedName(font.Used), BoundedName(Element.name()),
                shape.Name, FLineOf(Element), font.MetricCompatible});
        }
        Add(Shapes, std::move(shape));
        if (!outlines.MissingCharacters.empty()) {
            Skip(Element, MissingCharactersReason(outlines.MissingCharacters), Shapes);
        }
        return;
    }
    Add(Shapes, std::move(shape));
}

TSvgDocument Parse(std::string_view Original, const std::string& Name, const std::string& Label) {
    std::optional<TSvgExpandedXml> expanded;
    try {
        expanded = ExpandSvgEntities(Original);
    } catch (const ESvgEntityError& Error) {
        FailRead(Label, Error.what());
    }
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
    const TSvgNamespaces namespaces = TSvgNamespaces().Enter(root);
    if (namespaces.SvgName(root) != "svg") {
        FailRead(Label, kSvgNotSvg);
    }
    try {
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
        const TLineOf lineOf = [&](const pugi::xml_node& Element) {
            return lineAt(Element.offset_debug());
        };
        TSvgWalker walker(document, MillimetresPerUnit(document.Unit), lineOf, root);
        try {
            context.Style =
                InheritSvgStyle(TSvgStyle{}, root, TSvgProperties(root, &walker.StyleSheet()));
        } catch (const ESvgSkip& Skip) {
            throw ESvgReadFailure(Skip.what());
        }
        if (!TSvgProperties(root, &walker.StyleSheet()).Hidden()) {
            walker.Children(root, context, document.Shapes, 1);
        }
        return document;
    } catch (const ESvgReadFailure& Failure) {
        FailRead(Label, Failure.what());
    } catch (const ESvgLimit& Limit) {
        FailRead(Label, Limit.what());
    }
}

} // namespace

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
        FailRead(label, InputFileProblemReason(Error.Problem()));
    }
    return Parse(content, SvgPathText(File.filename()), label);
}

} // namespace kandilor
