#pragma once
// The loader's inner parts, shared by its source files only.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "svg/SvgModel.h"
#include "svg/SvgNumbers.h"
#include "svg/SvgStyleSheet.h"

namespace kandilor {

inline constexpr const char* kSvgNamespaceUri = "http://www.w3.org/2000/svg";

// ASCII letters lowered; CSS keywords and names compare this way.
std::string SvgLowerAscii(std::string_view Text);

// One element cannot be drawn faithfully; the walk records it and goes on.
class ESvgSkip : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reason the whole file cannot be read; the caller adds the file's name.
class ESvgReadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which prefixes name the SVG namespace inside an element.
class TSvgNamespaces {
public:
    // Whether Element declares namespaces of its own.
    static bool Declares(const pugi::xml_node& Element);
    // The scope inside Element.
    TSvgNamespaces Enter(const pugi::xml_node& Element) const;
    // The element's local name when it is an SVG element (an unprefixed name
    // without a default namespace counts as SVG); empty for foreign ones.
    std::string_view SvgName(const pugi::xml_node& Element) const;

private:
    std::vector<std::pair<std::string, std::string>> FDeclarations; // prefix, URI
};

// Presentation attributes, the document's style sheets and the style
// attribute, in rising order of weight.
class TSvgProperties {
public:
    explicit TSvgProperties(const pugi::xml_node& Element, const TSvgStyleSheet* Sheet = nullptr);
    std::optional<std::string_view> Get(std::string_view Name) const;
    bool Hidden() const; // display: none
    // Whether the element's style attribute or a style rule declares Name,
    // as CSS: the "transform" property there is CSS's, not the SVG
    // attribute.
    bool Declares(std::string_view Name) const;

private:
    pugi::xml_node FElement;
    const TSvgStyleSheet* FSheet;
    std::vector<std::pair<std::string, std::string>> FDeclarations;
};

// Inherited text properties.
struct TSvgStyle {
    std::string FontFamily;
    double FontSize = 16; // user units
    std::int32_t FontWeight = 400;
    TSvgTextAnchor Anchor = taStart;
    bool PreserveSpace = false;
    // visibility: hidden and collapse hide an element, but a child may show
    // itself again with visible.
    bool Visible = true;
};

// The style inside Element; ESvgSkip for a malformed value.
TSvgStyle InheritSvgStyle(const TSvgStyle& Parent, const pugi::xml_node& Element,
                          const TSvgProperties& Properties);

enum class TSvgAxis { Horizontal, Vertical, Other };

// Size of the nearest viewport in user units, for percentages.
struct TSvgViewport {
    double Width = 0;
    double Height = 0;
};

// A length attribute in user units. Missing gives Default; malformed or a
// unit without meaning here is ESvgSkip.
double SvgLengthAttribute(const pugi::xml_node& Element, const char* Name, TSvgAxis Axis,
                          const TSvgViewport& Viewport, double Default);
// The same for a length written in Text.
std::optional<double> SvgLengthToUser(const TSvgLength& Length, TSvgAxis Axis,
                                      const TSvgViewport& Viewport);

// Everything one element needs to become geometry.
struct TSvgElementContext {
    TSvgMatrix Transform; // user space to document
    TSvgViewport Viewport;
    double Tolerance = 0; // arc tolerance in user units
    std::size_t* SegmentBudget = nullptr;
};

// A basic shape or path in user space, with its CorelDRAW shape type;
// ESvgSkip when it draws nothing or is malformed.
std::pair<TSvgShapeType, TSvgCurve> BuildSvgGeometry(std::string_view Name,
                                                     const pugi::xml_node& Element,
                                                     const TSvgElementContext& Context);

// The image's corners in user space.
TSvgBitmap BuildSvgBitmap(const pugi::xml_node& Element, const TSvgViewport& Viewport);

// The spans of a text element, white space handled as SVG does; ESvgSkip
// for an empty text or one holding what cannot be laid out (textPath).
std::vector<TSvgTextSpan> CollectSvgTextSpans(const pugi::xml_node& Element, const TSvgStyle& Style,
                                              const TSvgNamespaces& Namespaces,
                                              const TSvgViewport& Viewport, int Depth,
                                              const TSvgStyleSheet* Sheet = nullptr);

} // namespace kandilor
