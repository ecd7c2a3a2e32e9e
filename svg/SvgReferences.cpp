/*
 * Places content that brings its own coordinate system or is drawn from elsewhere in the file:
 * switch, nested svg and use. Contents picks the route by element name, Use finds its target
 * through FindId, and symbols and svg elements go on to Viewport, which sets the transform and the
 * size that percentages refer to before walking the children. Shapes gather in Members, and Depth
 * grows with each level handed on. What cannot be placed is thrown as ESvgSkip with its reason.
 * FPlacing, the stack of targets being copied, is shared by nested uses and keeps them from
 * running in circles.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "svg/SvgElementParts.h"
#include "svg/SvgLoader.h"
#include "svg/SvgNumbers.h"
#include "svg/SvgTransform.h"
#include "svg/SvgViewport.h"
#include "svg/SvgWalker.h"

namespace kandilor {

namespace {

// A switch draws the first child whose conditions hold: no extension is
// supported, every feature counts as present (as SVG 2 says), and the
// languages are Turkish and English.
bool MeetsSwitchConditions(const pugi::xml_node& Element) {
    // The presence of the attribute is enough to fail, whatever it lists.
    if (Element.attribute("requiredExtensions")) {
        return false;
    }
    if (const pugi::xml_attribute languages = Element.attribute("systemLanguage")) {
        const std::string list = SvgLowerAscii(languages.value());
        std::size_t at = 0;
        // The bound is inclusive so that an empty list still gets one pass, finds no language and
        // fails. After the last tag, at becomes size + 1 and ends the loop. For "de, en-US" the
        // tags are "de" and "en-us"; the part before the hyphen, "en", is accepted.
        while (at <= list.size()) {
            std::size_t comma = list.find(',', at);
            if (comma == std::string::npos) {
                comma = list.size();
            }
            const std::string_view tag =
                TrimSvgSpaces(std::string_view(list).substr(at, comma - at));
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
    // The prefix is not looked up among the namespaces: any non-empty one will do, hence a length
    // above the five characters of ":href". A plain href has already won by this point.
    for (const pugi::xml_attribute& attribute : Element.attributes()) {
        const std::string_view name(attribute.name());
        if (name.size() > 5 && name.ends_with(":href")) {
            return TrimSvgSpaces(attribute.value());
        }
    }
    return {};
}

} // namespace

pugi::xml_node TSvgWalker::FindId(std::string_view Id) {
    if (!FIds) {
        // Built on the first use: every id of the file, the first one of a
        // name winning, as browsers do.
        FIds.emplace();
        ForEachSvgElement(FRoot, [&](const pugi::xml_node& Node) {
            if (const pugi::xml_attribute id = Node.attribute("id")) {
                FIds->emplace(std::string_view(id.value()), Node);
            }
        });
    }
    const auto found = FIds->find(Id);
    // An unknown id yields a null node, which callers have to test for.
    return found == FIds->end() ? pugi::xml_node() : found->second;
}

// X, Y, Width and Height are in the units of the surrounding context. Without a viewBox the
// content keeps those units and is merely shifted by X and Y; with one it is also scaled to fit.
void TSvgWalker::Viewport(const pugi::xml_node& Content, const TSvgWalkContext& Context, double X,
                          double Y, double Width, double Height, std::vector<TSvgShape>& Members,
                          int Depth) {
    TSvgWalkContext inner = Context;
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
        // From here on percentages refer to the box and not to the outer size: in a 200 wide
        // viewport with a viewBox 100 wide, a child's width of 50% is 50 units.
        inner.Viewport = TSvgViewport{box->Width, box->Height};
    }
    inner.Transform = TSvgMatrix::Compose(Context.Transform, toParent);
    // An overflowing scale shows up in the determinant as infinity or NaN, and is refused before
    // any child is drawn with it.
    if (!std::isfinite(inner.Transform.A * inner.Transform.D -
                       inner.Transform.B * inner.Transform.C)) {
        throw ESvgSkip(kSvgSkipOutOfRange);
    }
    // A viewport of no size draws nothing (clipping is ignored otherwise).
    if (!(Width > 0 && Height > 0)) {
        // The test is phrased as a negated "greater than zero" so that NaN returns here as well.
        // It comes after the checks above, so a malformed viewBox is reported even when the size
        // is zero.
        return;
    }
    Children(Content, inner, Members, Depth + 1);
}

void TSvgWalker::Use(const pugi::xml_node& Element, const TSvgWalkContext& Context,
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
        throw ESvgSkip(kSvgSkipMissingTargetPrefix + BoundedSvgName(id));
    }
    // A copy of itself, or of something being copied already, never ends.
    for (pugi::xml_node up = Element; up; up = up.parent()) {
        if (up == target) {
            throw ESvgSkip(kSvgSkipReferenceCycle);
        }
    }
    // Catches loops through several elements. If group a holds a use of b, and b a use of a,
    // walking a puts b on the stack, then a, and the second use of b is found here.
    if (std::find(FPlacing.begin(), FPlacing.end(), target) != FPlacing.end()) {
        throw ESvgSkip(kSvgSkipReferenceCycle);
    }
    const std::string_view name = Context.Namespaces->SvgName(target);
    const double x = SvgLengthAttribute(Element, "x", TSvgAxis::Horizontal, Context.Viewport, 0);
    const double y = SvgLengthAttribute(Element, "y", TSvgAxis::Vertical, Context.Viewport, 0);
    // Pushed after the lengths are read, since an exception from those would leave an entry that
    // nothing removes.
    FPlacing.push_back(target);
    // Takes the target off again on every way out, including the early returns and an ESvgSkip
    // thrown from deep inside the copy; a leftover entry would make later uses of the same target
    // look like cycles.
    struct TPop {
        std::vector<pugi::xml_node>& Stack;
        ~TPop() { Stack.pop_back(); }
    } pop{FPlacing};
    if (name == "symbol" || name == "svg") {
        // The use's width and height size the viewport; else the target's
        // own, else the whole of the current viewport.
        auto side = [&](const char* Attribute, TSvgAxis Axis, double Whole) {
            // Decided separately for width and height: a use that gives only width still takes its
            // height from the target.
            const pugi::xml_node& sizing = Element.attribute(Attribute) ? Element : target;
            return SvgLengthAttribute(sizing, Attribute, Axis, Context.Viewport, Whole);
        };
        const double width = side("width", TSvgAxis::Horizontal, Context.Viewport.Width);
        const double height = side("height", TSvgAxis::Vertical, Context.Viewport.Height);
        double targetX = 0;
        double targetY = 0;
        // An svg target adds its own x and y inside the shift made by the use; on a symbol they
        // are not read.
        if (name == "svg") {
            targetX = SvgLengthAttribute(target, "x", TSvgAxis::Horizontal, Context.Viewport, 0);
            targetY = SvgLengthAttribute(target, "y", TSvgAxis::Vertical, Context.Viewport, 0);
        }
        TSvgWalkContext placed = Context;
        placed.Transform = TSvgMatrix::Compose(Context.Transform, SvgTranslate(x, y));
        ScanStyle(target);
        const TSvgProperties targetProperties(target, &FSheet);
        if (targetProperties.Hidden()) {
            return;
        }
        // The copy inherits from the place where it is used, not from the target's own ancestors
        // in the file.
        placed.Style = InheritSvgStyle(Context.Style, target, targetProperties);
        Viewport(target, placed, targetX, targetY, width, height, Members, Depth);
        return;
    }
    if (name.empty() || IsIgnoredSvgElement(name)) {
        return; // a gradient, a marker, editor data: nothing to place
    }
    TSvgWalkContext placed = Context;
    placed.Transform = TSvgMatrix::Compose(Context.Transform, SvgTranslate(x, y));
    Child(target, name, placed, Members, Depth + 1);
}

void TSvgWalker::Contents(const pugi::xml_node& Element, std::string_view Name,
                          const TSvgWalkContext& Context, std::vector<TSvgShape>& Members,
                          int Depth) {
    if (Name == "switch") {
        for (const pugi::xml_node& child : Element.children()) {
            if (child.type() != pugi::node_element || !MeetsSwitchConditions(child)) {
                continue;
            }
            const std::string_view childName = Context.Namespaces->SvgName(child);
            // An element that would draw nothing does not use up the choice; the search goes on to
            // the next child.
            if (childName.empty() || IsIgnoredSvgElement(childName)) {
                continue;
            }
            // The first child whose conditions hold; the others are
            // alternatives, neither drawn nor missed.
            try {
                // Caught here so that the skip is recorded against the chosen child rather than
                // leaving as a failure of the whole switch.
                Child(child, childName, Context, Members, Depth + 1);
            } catch (const ESvgSkip& Reason) {
                Skip(child, Reason.what(), Members);
            }
            return;
        }
        return;
    }
    if (Name == "svg") {
        // A missing x or y is 0 and a missing side fills the current viewport. In one 400 wide,
        // width="50%" gives 200.
        const double x =
            SvgLengthAttribute(Element, "x", TSvgAxis::Horizontal, Context.Viewport, 0);
        const double y = SvgLengthAttribute(Element, "y", TSvgAxis::Vertical, Context.Viewport, 0);
        const double width = SvgLengthAttribute(Element, "width", TSvgAxis::Horizontal,
                                                Context.Viewport, Context.Viewport.Width);
        const double height = SvgLengthAttribute(Element, "height", TSvgAxis::Vertical,
                                                 Context.Viewport, Context.Viewport.Height);
        // Depth is passed on unchanged, as Viewport adds the level itself when it walks the
        // children.
        Viewport(Element, Context, x, y, width, height, Members, Depth);
        return;
    }
    if (Name == "use") {
        Use(Element, Context, Members, Depth);
        return;
    }
    Children(Element, Context, Members, Depth + 1);
}

} // namespace kandilor
