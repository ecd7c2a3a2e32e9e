/*
 * Lists what a drawing asks for and the import does not carry out, such as clipping, masks, CSS
 * transforms and unusual text settings, in the document's IgnoredFeatures. NoteIgnoredFeatures
 * tests one element's properties and hands each finding to Ignore, which drops repeats and keeps
 * the list within its limit. For a text it also asks the elements around it and inside it, since
 * either may set how its characters look. The element itself is left as it is, and its shape is
 * still built by the caller.
 */
#include <optional>
#include <string>

#include "svg/SvgElementParts.h"
#include "svg/SvgLoader.h"
#include "svg/SvgModel.h"
#include "svg/SvgPathBuilder.h"
#include "svg/SvgWalker.h"

namespace kandilor {

// Repeats are recognised by node and feature together, so an element may be listed under several
// features but once under each. Going past the limit throws ESvgLimit, which ends the whole load.
void TSvgWalker::Ignore(const pugi::xml_node& Element, std::string_view Feature) {
    // An element placed again by a use is told once.
    if (!FIgnoredSeen.emplace(Element.hash_value(), Feature).second) {
        return;
    }
    if (FDocument.IgnoredFeatures.size() >= kMaxSvgSkipped) {
        throw ESvgLimit(kSvgTooManyTags);
    }
    FDocument.IgnoredFeatures.push_back(
        TSvgIgnoredFeature{std::string(Feature), BoundedSvgName(Element.name()),
                           BoundedSvgName(Element.attribute("id").value()), FLineOf(Element)});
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
        // Node is the element a finding is listed under, Setter the one whose properties are in
        // Own. They differ for the groups above a text: a letter-spacing of 2 on such a group is
        // listed under the text, and once even if two groups set it.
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
        // These plain attributes do not pass down from a group, so they are asked only of the node
        // that carries them.
        if (Setter == Node) {
            for (const char* attribute : {"textLength", "rotate"}) {
                if (Node.attribute(attribute)) {
                    Ignore(Node, attribute);
                }
            }
            // The text's own CSS transform was already noted before the spans were looked at.
            if (Node != Element && Own.Declares("transform")) {
                Ignore(Node, "transform (CSS)");
            }
        }
    };
    spans(Element, Element, Properties);
    // The document node above the root is not an element, which ends the climb.
    for (pugi::xml_node above = Element.parent(); above && above.type() == pugi::node_element;
         above = above.parent()) {
        Scan(16);
        spans(Element, above, TSvgProperties(above, &FSheet));
    }
    ForEachSvgElement(Element, [&](const pugi::xml_node& Node) {
        if (Node != Element) {
            Scan(16);
            spans(Node, Node, TSvgProperties(Node, &FSheet));
        }
    });
}

} // namespace kandilor
