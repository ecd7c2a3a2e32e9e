/*
 * Works out what an element's name, properties and lengths mean for drawing. TSvgNamespaces
 * decides whether an element belongs to SVG, and TSvgProperties merges the style attribute, the
 * style sheet and plain attributes into one answer per property. InheritSvgStyle starts from the
 * parent's style and lays those answers over it, so parents have to be resolved before their
 * children. The length functions turn a written length into user units against the current
 * viewport. Values that cannot be read mostly end in an ESvgSkip naming the attribute, which gives
 * up the element and not the whole drawing.
 */
#include <cmath>
#include <cstring>

#include "svg/SvgElementParts.h"
#include "svg/SvgLoader.h"

namespace kandilor {

std::string SvgInvalidValueReason(std::string_view Attribute) {
    return "geçersiz " + std::string(Attribute) + " değeri";
}

namespace {

std::string_view AttributeName(const pugi::xml_attribute& Attribute) {
    return std::string_view(Attribute.name());
}

} // namespace

// Touches A to Z alone, so the bytes of UTF-8 letters pass unchanged and the locale has no say.
std::string SvgLowerAscii(std::string_view Text) {
    std::string lower(Text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool TSvgNamespaces::Declares(const pugi::xml_node& Element) {
    for (const pugi::xml_attribute& attribute : Element.attributes()) {
        if (AttributeName(attribute).starts_with("xmlns")) {
            return true;
        }
    }
    return false;
}

// Returns a changed copy and leaves this object as it was, so declarations made on one element do
// not leak to its siblings.
TSvgNamespaces TSvgNamespaces::Enter(const pugi::xml_node& Element) const {
    TSvgNamespaces inner = *this;
    for (const pugi::xml_attribute& attribute : Element.attributes()) {
        const std::string_view name = AttributeName(attribute);
        std::string prefix;
        if (name == "xmlns") {
            prefix = "";
        } else if (name.starts_with("xmlns:")) {
            prefix = std::string(name.substr(6));
        } else {
            continue;
        }
        // An inner declaration replaces the outer one of the same prefix. With both in the list
        // SvgName would stop at the first, which is the outer one.
        std::erase_if(inner.FDeclarations,
                      [&](const auto& Declaration) { return Declaration.first == prefix; });
        inner.FDeclarations.emplace_back(prefix, attribute.value());
    }
    return inner;
}

// Gives the name without its prefix, or an empty view for an element that is not SVG's. With
// xmlns:s bound to the SVG namespace, "s:rect" gives "rect"; with s bound to another URI it gives
// nothing.
std::string_view TSvgNamespaces::SvgName(const pugi::xml_node& Element) const {
    const std::string_view name(Element.name());
    const std::size_t colon = name.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? "" : name.substr(0, colon);
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    for (const auto& [declared, uri] : FDeclarations) {
        if (declared == prefix) {
            return uri == kSvgNamespaceUri ? local : std::string_view();
        }
    }
    // Hand-written files often leave out xmlns; a prefix nobody declared is
    // an editor's private element.
    return prefix.empty() ? local : std::string_view();
}

// Cuts the style attribute into declarations at semicolons, but not at those inside quotes or
// parentheses: "fill:url(a;b);stroke:red" makes two declarations, not three. Names are stored in
// lower case, and values keep their case because ids and font names depend on it.
TSvgProperties::TSvgProperties(const pugi::xml_node& Element, const TSvgStyleSheet* Sheet)
    : FElement(Element), FSheet(Sheet) {
    const std::string_view style(Element.attribute("style").value());
    std::string declaration;
    char quote = '\0';
    int parentheses = 0;
    auto flush = [&] {
        const std::size_t colon = declaration.find(':');
        // A piece without a colon, such as the empty one after a final semicolon, is dropped.
        if (colon != std::string::npos) {
            std::string_view name = TrimSvgSpaces(std::string_view(declaration).substr(0, colon));
            std::string_view value = TrimSvgSpaces(std::string_view(declaration).substr(colon + 1));
            // The marker is cut off so that readers of the value see "red" and not "red
            // !important".
            if (value.ends_with("!important")) {
                value = TrimSvgSpaces(value.substr(0, value.size() - std::strlen("!important")));
            }
            FDeclarations.emplace_back(SvgLowerAscii(name), std::string(value));
        }
        declaration.clear();
    };
    for (char c : style) {
        if (quote != '\0') {
            // Only the character that opened the quote closes it; an apostrophe within double
            // quotes is plain text.
            quote = c == quote ? '\0' : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++parentheses;
        } else if (c == ')' && parentheses > 0) {
            // A stray closing parenthesis is not counted: a negative count would never match zero
            // at the next semicolon, and the declarations after it would run together.
            --parentheses;
        } else if (c == ';' && parentheses == 0) {
            flush();
            continue;
        }
        declaration += c;
    }
    // The last declaration needs no semicolon, so what remains is stored here.
    flush();
}

// Looks in order of strength: an important rule of the sheet, the style attribute, any other rule
// of the sheet, and last the plain attribute. Names in the style attribute are matched in lower
// case, so Name must be too. A result taken from the style attribute points into this object and
// must not outlive it.
std::optional<std::string_view> TSvgProperties::Get(std::string_view Name) const {
    std::optional<TSvgStyleSheet::TValue> sheet;
    if (FSheet != nullptr && !FSheet->Empty()) {
        std::string_view element(FElement.name());
        element =
            element.substr(element.find(':') == std::string_view::npos ? 0 : element.find(':') + 1);
        sheet = FSheet->Get(Name, element, FElement.attribute("class").value(),
                            FElement.attribute("id").value());
    }
    if (sheet && sheet->Important) {
        return TrimSvgSpaces(sheet->Value);
    }
    // Searched from the back because the later of two equal declarations wins:
    // "fill:red;fill:blue" gives blue.
    for (auto it = FDeclarations.rbegin(); it != FDeclarations.rend(); ++it) {
        if (it->first == Name) {
            return std::string_view(it->second);
        }
    }
    if (sheet) {
        return TrimSvgSpaces(sheet->Value);
    }
    // pugixml wants a terminated string, which a string_view does not promise, hence the copy.
    const pugi::xml_attribute attribute = FElement.attribute(std::string(Name).c_str());
    if (attribute) {
        return TrimSvgSpaces(attribute.value());
    }
    return std::nullopt;
}

// Unlike Get, this leaves plain attributes out: fill="red" alone does not count as declared.
bool TSvgProperties::Declares(std::string_view Name) const {
    for (const auto& declaration : FDeclarations)
        if (declaration.first == Name)
            return true;
    if (FSheet == nullptr || FSheet->Empty())
        return false;
    std::string_view element(FElement.name());
    element =
        element.substr(element.find(':') == std::string_view::npos ? 0 : element.find(':') + 1);
    return FSheet
        ->Get(Name, element, FElement.attribute("class").value(), FElement.attribute("id").value())
        .has_value();
}

// Asks about this element alone; a display of none on an ancestor is not seen here.
bool TSvgProperties::Hidden() const {
    const std::optional<std::string_view> display = Get("display");
    return display && SvgLowerAscii(*display) == "none";
}

namespace {

// The result is in user units, one to a px. Parent is the size that em, ex, percentages, larger
// and smaller build on: with a parent of 20, "1.5em" and "150%" both give 30. Absolute units go
// through millimetres, so 12pt comes to 16. A negative size is refused.
double ParseFontSize(std::string_view Value, double Parent) {
    struct TKeyword {
        std::string_view Name;
        double Size;
    };
    static constexpr TKeyword kKeywords[] = {
        {"xx-small", 9}, {"x-small", 10}, {"small", 13},    {"medium", 16},
        {"large", 18},   {"x-large", 24}, {"xx-large", 32},
    };
    const std::string lower = SvgLowerAscii(Value);
    for (const TKeyword& keyword : kKeywords) {
        if (lower == keyword.Name) {
            return keyword.Size;
        }
    }
    if (lower == "larger") {
        return Parent * 1.2;
    }
    if (lower == "smaller") {
        return Parent / 1.2;
    }
    const std::optional<TSvgLength> length = ParseSvgLength(Value);
    if (!length || length->Value < 0) {
        throw ESvgSkip(SvgInvalidValueReason("font-size"));
    }
    switch (length->Unit) {
    case TSvgLengthUnit::Em:
        return length->Value * Parent;
    case TSvgLengthUnit::Ex:
        return length->Value * Parent / 2;
    case TSvgLengthUnit::Percent:
        return length->Value * Parent / 100;
    default:
        return length->Value * SvgLengthUnitMillimetres(length->Unit) /
               SvgLengthUnitMillimetres(TSvgLengthUnit::Px);
    }
}

// The relative words step from the parent's weight as CSS lays down: bolder turns 400 into 700 and
// 700 into 900, lighter turns 700 into 400 and 400 into 100. Below 100, lighter changes nothing.
std::int32_t ParseFontWeight(std::string_view Value, std::int32_t Parent) {
    const std::string lower = SvgLowerAscii(Value);
    if (lower == "normal") {
        return 400;
    }
    if (lower == "bold") {
        return 700;
    }
    if (lower == "bolder") {
        return Parent < 350 ? 400 : Parent < 550 ? 700 : 900;
    }
    if (lower == "lighter") {
        return Parent < 100 ? Parent : Parent < 550 ? 100 : Parent < 750 ? 400 : 700;
    }
    const std::optional<double> number = ParseSvgNumber(Value);
    if (!number || *number < 1 || *number > 1000) {
        throw ESvgSkip(SvgInvalidValueReason("font-weight"));
    }
    return static_cast<std::int32_t>(std::lround(*number));
}

TSvgTextAnchor ParseAnchor(std::string_view Value) {
    const std::string lower = SvgLowerAscii(Value);
    if (lower == "start") {
        return taStart;
    }
    if (lower == "middle") {
        return taMiddle;
    }
    if (lower == "end") {
        return taEnd;
    }
    throw ESvgSkip(SvgInvalidValueReason("text-anchor"));
}

bool IsInherit(std::string_view Value) {
    return SvgLowerAscii(Value) == "inherit";
}

} // namespace

// "font: italic bold 200px/1.2 'Arial Black', sans-serif": the weight and
// size before the family list; style, variant, stretch and line height are
// passed over. A system font keyword ("caption") names no size: nothing is
// taken from it.
void ApplyFontShorthand(std::string_view Value, const TSvgStyle& Parent, TSvgStyle& Style) {
    std::size_t at = 0;
    auto token = [&]() -> std::string_view {
        while (at < Value.size() && (Value[at] == ' ' || Value[at] == '\t'))
            ++at;
        const std::size_t start = at;
        while (at < Value.size() && Value[at] != ' ' && Value[at] != '\t')
            ++at;
        return Value.substr(start, at - start);
    };
    // Starts from normal and not from the parent's weight, so a shorthand without a weight undoes
    // an inherited bold.
    std::int32_t weight = 400;
    for (std::string_view word = token(); !word.empty(); word = token()) {
        const std::string lower = SvgLowerAscii(word);
        if (lower == "normal" || lower == "italic" || lower == "oblique" || lower == "small-caps" ||
            lower.ends_with("condensed") || lower.ends_with("expanded"))
            continue;
        // Exactly three digits are taken for a weight, so "700" is one, while "12px" falls through
        // to be read as the size.
        if (lower == "bold" || lower == "bolder" || lower == "lighter" ||
            (!lower.empty() && lower.find_first_not_of("0123456789") == std::string::npos &&
             lower.size() == 3)) {
            weight = ParseFontWeight(word, Parent.FontWeight);
            continue;
        }
        // The size, with its line height after a slash; the rest is the
        // family list.
        const std::string_view size = word.substr(0, word.find('/'));
        // Style is first written here, once a size has turned up; a value with nothing but words
        // like "bold" leaves it unchanged. From "200px/1.2" the part before the slash is parsed,
        // and at already stands behind the word, so the remainder is the family list with its
        // spaces and commas intact.
        Style.FontSize = ParseFontSize(size, Parent.FontSize);
        Style.FontWeight = weight;
        Style.FontFamily = std::string(TrimSvgSpaces(Value.substr(at)));
        return;
    }
}

TSvgStyle InheritSvgStyle(const TSvgStyle& Parent, const pugi::xml_node& Element,
                          const TSvgProperties& Properties) {
    TSvgStyle style = Parent;
    // The shorthand goes first so that font-family, font-size and font-weight on the same element
    // override what it set.
    if (const auto font = Properties.Get("font"); font && !IsInherit(*font)) {
        ApplyFontShorthand(*font, Parent, style);
    }
    if (const auto family = Properties.Get("font-family"); family && !IsInherit(*family)) {
        style.FontFamily = std::string(*family);
    }
    if (const auto size = Properties.Get("font-size"); size && !IsInherit(*size)) {
        // Relative sizes refer to the parent and not to style, which the shorthand may just have
        // changed: "2em" under a parent of 10 is 20 whatever the shorthand said.
        style.FontSize = ParseFontSize(*size, Parent.FontSize);
        if (!std::isfinite(style.FontSize)) {
            throw ESvgSkip(SvgInvalidValueReason("font-size"));
        }
    }
    if (const auto weight = Properties.Get("font-weight"); weight && !IsInherit(*weight)) {
        style.FontWeight = ParseFontWeight(*weight, Parent.FontWeight);
    }
    if (const auto anchor = Properties.Get("text-anchor"); anchor && !IsInherit(*anchor)) {
        style.Anchor = ParseAnchor(*anchor);
    }
    // Unknown words, "inherit" among them, keep the parent's value instead of failing. A child may
    // turn itself visible again within a hidden parent.
    if (const auto visibility = Properties.Get("visibility")) {
        const std::string value = SvgLowerAscii(*visibility);
        if (value == "hidden" || value == "collapse") {
            style.Visible = false;
        } else if (value == "visible") {
            style.Visible = true;
        }
    }
    if (const pugi::xml_attribute space = Element.attribute("xml:space")) {
        // Any value other than "preserve" switches back to collapsing, even below a parent that
        // preserves.
        style.PreserveSpace = std::string_view(space.value()) == "preserve";
    }
    return style;
}

std::optional<double> SvgLengthToUser(const TSvgLength& Length, TSvgAxis Axis,
                                      const TSvgViewport& Viewport) {
    switch (Length.Unit) {
    case TSvgLengthUnit::Percent: {
        // Lengths that belong to neither axis, such as a radius, refer to the diagonal divided by
        // the root of two. In a viewport of 300 by 400, 10% is 30 across, 40 down and about 35.4
        // for these.
        const double reference =
            Axis == TSvgAxis::Horizontal ? Viewport.Width
            : Axis == TSvgAxis::Vertical
                ? Viewport.Height
                : std::sqrt((Viewport.Width * Viewport.Width + Viewport.Height * Viewport.Height) /
                            2);
        return Length.Value * reference / 100;
    }
    case TSvgLengthUnit::Em:
    case TSvgLengthUnit::Ex:
        // No font size is known here, so font-relative lengths have no answer.
        return std::nullopt;
    default: {
        const double user = Length.Value * SvgLengthUnitMillimetres(Length.Unit) /
                            SvgLengthUnitMillimetres(TSvgLengthUnit::Px);
        return std::isfinite(user) ? std::optional<double>(user) : std::nullopt;
    }
    }
}

// Default stands in for a missing attribute only. One that is present but unreadable, or given in
// em or ex, throws and names itself, so a typing error is not silently drawn with the default.
double SvgLengthAttribute(const pugi::xml_node& Element, const char* Name, TSvgAxis Axis,
                          const TSvgViewport& Viewport, double Default) {
    const pugi::xml_attribute attribute = Element.attribute(Name);
    if (!attribute) {
        return Default;
    }
    const std::optional<TSvgLength> length = ParseSvgLength(attribute.value());
    const std::optional<double> user =
        length ? SvgLengthToUser(*length, Axis, Viewport) : std::nullopt;
    if (!user) {
        throw ESvgSkip(SvgInvalidValueReason(Name));
    }
    return *user;
}

} // namespace kandilor
