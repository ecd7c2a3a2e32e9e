#pragma once
// The walk over an SVG file's elements that makes the document's shapes,
// shared by the loader's source files only: the element walk itself
// (SvgLoader.cpp), the references that place other elements
// (SvgReferences.cpp) and the notes on what the import measures without
// (SvgIgnoredFeatures.cpp).

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "svg/SvgElementParts.h"
#include "svg/SvgLoader.h"
#include "svg/SvgModel.h"
#include "svg/SvgPathBuilder.h"
#include "svg/SvgStyleSheet.h"
#include "svg/SvgText.h"

namespace kandilor {

struct TSvgWalkContext {
    TSvgMatrix Transform;
    TSvgStyle Style;
    TSvgViewport Viewport;
    const TSvgNamespaces* Namespaces = nullptr;
};

// Where an element stands in the file, for the list of skipped parts.
using TSvgLineOf = std::function<std::size_t(const pugi::xml_node&)>;

// Whether the walk passes over elements of this name without a word.
bool IsIgnoredSvgElement(std::string_view Name);

// Ids and tag names travel into the call record and the messages; a name of
// megabytes must not, so they are cut (at a character boundary).
std::string BoundedSvgName(std::string_view Name);

// Every element below Root, depth first, without recursion: files may nest
// deeper than the stack.
template <typename TVisit> void ForEachSvgElement(const pugi::xml_node& Root, TVisit&& Visit) {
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

class TSvgWalker {
public:
    TSvgWalker(TSvgDocument& Document, double MillimetresPerUnit, TSvgLineOf LineOf,
               const pugi::xml_node& Root)
        : FDocument(Document), FMillimetresPerUnit(MillimetresPerUnit), FLineOf(std::move(LineOf)),
          FRoot(Root) {
        ReadStyleSheets(Root);
    }

    const TSvgStyleSheet& StyleSheet() const { return FSheet; }

    void Children(const pugi::xml_node& Parent, const TSvgWalkContext& Context,
                  std::vector<TSvgShape>& Shapes, int Depth);

private:
    void Child(const pugi::xml_node& Element, std::string_view Name, const TSvgWalkContext& Context,
               std::vector<TSvgShape>& Shapes, int Depth);
    // Counts one more element drawn; use elements must not multiply them
    // past the limit.
    void CountVisit();
    // The context inside Element: its transform, style and namespaces (kept
    // in Namespaces, which the context points into); ESvgSkip when it maps
    // the drawing out of range or onto a line.
    TSvgWalkContext InnerContext(const pugi::xml_node& Element, const TSvgWalkContext& Context,
                                 const TSvgProperties& Properties,
                                 std::optional<TSvgNamespaces>& Namespaces);
    // g, a, switch, svg and use: their members, as a group or in its place.
    void AddGroup(const pugi::xml_node& Element, std::string_view Name,
                  const TSvgWalkContext& Context, std::string ShapeName,
                  std::vector<TSvgShape>& Shapes, int Depth);
    // A path or basic shape in document coordinates.
    TSvgShape GeometryShape(const pugi::xml_node& Element, std::string_view Name,
                            const TSvgWalkContext& Context, std::string ShapeName);
    // An image: its corners as a bitmap, listed as the reader will skip it.
    TSvgShape ImageShape(const pugi::xml_node& Element, const TSvgWalkContext& Context,
                         std::string ShapeName);
    // A text converted to curves, with what of it could not be drawn.
    void AddText(const pugi::xml_node& Element, const TSvgWalkContext& Context,
                 std::string ShapeName, std::vector<TSvgShape>& Shapes, int Depth);
    // Whether any span of a text shows; lists what of it the designer hid.
    bool ShowsText(const pugi::xml_node& Element, const std::vector<TSvgTextSpan>& Spans);
    // Puts the glyph outlines of Text into it, charged against the segment
    // budget; the rest of the conversion (missing characters, fonts that
    // stood in) is returned. ESvgSkip when nothing of the text is drawn.
    TSvgTextOutlines OutlineText(TSvgText& Text);
    void NoteFontSubstitutions(const pugi::xml_node& Element, const std::string& ShapeName,
                               const std::vector<TSvgTextFontSubstitution>& Fonts);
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
                  const TSvgWalkContext& Context, std::vector<TSvgShape>& Members, int Depth);
    void Use(const pugi::xml_node& Element, const TSvgWalkContext& Context,
             std::vector<TSvgShape>& Members, int Depth);
    // A viewport of Width x Height at (X, Y) holding Content's children
    // through its viewBox, when it has one.
    void Viewport(const pugi::xml_node& Content, const TSvgWalkContext& Context, double X, double Y,
                  double Width, double Height, std::vector<TSvgShape>& Members, int Depth);
    pugi::xml_node FindId(std::string_view Id);

    TSvgDocument& FDocument;
    double FMillimetresPerUnit;
    TSvgLineOf FLineOf;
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

} // namespace kandilor
