/*
 * Flattens a text element and its nested tspan and a elements into styled spans, collapsing white
 * space on the way. Element walks the children depth first, Characters cuts their text into UTF-8
 * characters, Emit adds each one to the last span or opens a new span, and Finish trims the end
 * and hands the spans over. The character count, the stack of position lists and the
 * last-was-space flag run on across element borders, so one collector serves one text and Finish
 * comes last. Content that cannot be set is reported by throwing ESvgSkip, never by a partial
 * result.
 */
#include "svg/SvgElementParts.h"
#include "svg/SvgLoader.h"
#include "svg/SvgText.h"

namespace kandilor {

namespace {

// The x, y, dx and dy lists of one element: value i belongs to the i-th
// character inside it, counting from Start over the whole text.
struct TPositionLevel {
    // FCount as it stood when the element opened. With Start 5, character 7 of the text reads
    // value 2 of these lists.
    std::size_t Start = 0;
    std::vector<double> X, Y, DX, DY;
};

// A missing attribute reads as empty text and gives an empty list, so the element sets nothing
// there. One bad number or unit rejects the whole text, since leaving a value out would shift the
// later ones onto the wrong characters.
std::vector<double> LengthList(const pugi::xml_node& Element, const char* Name, TSvgAxis Axis,
                               const TSvgViewport& Viewport) {
    std::vector<double> values;
    TSvgScanner scanner(Element.attribute(Name).value());
    scanner.SkipSpaces();
    while (!scanner.AtEnd()) {
        TSvgLength length;
        if (!scanner.ReadNumber(length.Value)) {
            throw ESvgSkip(SvgInvalidValueReason(Name));
        }
        const std::optional<TSvgLengthUnit> unit = ParseSvgLengthUnit(scanner.ReadWord());
        const std::optional<double> user =
            unit ? SvgLengthToUser(TSvgLength{length.Value, *unit}, Axis, Viewport) : std::nullopt;
        if (!user) {
            throw ESvgSkip(SvgInvalidValueReason(Name));
        }
        values.push_back(*user);
        scanner.SkipSeparator();
    }
    return values;
}

class TTextCollector {
public:
    TTextCollector(const TSvgNamespaces& Namespaces, const TSvgViewport& Viewport,
                   const TSvgStyleSheet* Sheet)
        : FNamespaces(Namespaces), FViewport(Viewport), FSheet(Sheet) {}

    void Element(const pugi::xml_node& Element, const TSvgStyle& Style, int Depth);
    std::vector<TSvgTextSpan> Finish();

private:
    void Characters(std::string_view Text, const TSvgStyle& Style);
    void Emit(std::string_view Character, const TSvgStyle& Style);
    const double* Position(const std::vector<double> TPositionLevel::*List) const;

    const TSvgNamespaces& FNamespaces;
    TSvgViewport FViewport;
    const TSvgStyleSheet* FSheet;
    std::vector<TPositionLevel> FLevels;
    std::vector<TSvgTextSpan> FSpans;
    // Counts emitted characters only: white space that is dropped uses up no position value.
    std::size_t FCount = 0;
    bool FLastWasSpace = true; // leading white space goes
    // Set with each emitted character, so Finish can tell a preserved trailing space from one it
    // may trim.
    bool FLastPreserved = false;
};

// The result points into a list owned by FLevels and holds only until that stack changes; Emit
// copies the value at once.
const double* TTextCollector::Position(const std::vector<double> TPositionLevel::*List) const {
    // The innermost element with a value for this character decides.
    for (auto level = FLevels.rbegin(); level != FLevels.rend(); ++level) {
        const std::vector<double>& values = (*level).*List;
        // Cannot wrap below zero, because FCount only grows after Start was taken from it. When
        // the inner list has run out, the outer one answers: with x="0 10 20 30" outside and
        // x="50" on a tspan starting at character 1, character 1 gets 50 and character 2 gets 20.
        const std::size_t index = FCount - level->Start;
        if (index < values.size()) {
            return &values[index];
        }
    }
    return nullptr;
}

void TTextCollector::Emit(std::string_view Character, const TSvgStyle& Style) {
    // The 10001st character throws. The message spells the number out, so it has to change
    // together with kMaxTextCharacters.
    if (FCount >= kMaxTextCharacters) {
        throw ESvgSkip(std::string(kTextConversionFailedPrefix) +
                       "metin çok uzun (en fazla 10000 karakter)");
    }
    const double* x = Position(&TPositionLevel::X);
    const double* y = Position(&TPositionLevel::Y);
    const double* dx = Position(&TPositionLevel::DX);
    const double* dy = Position(&TPositionLevel::DY);
    // False while there are no spans, so the first character opens one and back() below has
    // something to append to.
    const bool sameStyle =
        !FSpans.empty() && FSpans.back().FontFamily == Style.FontFamily &&
        FSpans.back().FontSize == Style.FontSize && FSpans.back().FontWeight == Style.FontWeight &&
        FSpans.back().Anchor == Style.Anchor && FSpans.back().Visible == Style.Visible;
    // A span holds a single position, that of its first character, so a character with a value of
    // its own starts a new span even in the same style. With x="0 10 20", "abcd" becomes "a", "b"
    // and "cd".
    if (!sameStyle || x || y || dx || dy) {
        TSvgTextSpan span;
        span.FontFamily = Style.FontFamily;
        span.FontSize = Style.FontSize;
        span.FontWeight = Style.FontWeight;
        span.Anchor = Style.Anchor;
        span.Visible = Style.Visible;
        span.HasX = x != nullptr;
        span.X = x ? *x : 0;
        span.HasY = y != nullptr;
        span.Y = y ? *y : 0;
        span.DX = dx ? *dx : 0;
        span.DY = dy ? *dy : 0;
        FSpans.push_back(std::move(span));
    }
    FSpans.back().Content += Character;
    ++FCount;
}

void TTextCollector::Characters(std::string_view Text, const TSvgStyle& Style) {
    std::size_t i = 0;
    while (i < Text.size()) {
        // A lead byte takes the continuation bytes (10xxxxxx) after it, so the two bytes C3 A9
        // stay one character. The encoding is not validated here, but at least one byte is
        // consumed per round.
        std::size_t length = 1;
        while (i + length < Text.size() &&
               (static_cast<unsigned char>(Text[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        std::string_view character = Text.substr(i, length);
        i += length;
        const char c = character[0];
        if (Style.PreserveSpace) {
            if (c == '\n' || c == '\r' || c == '\t') {
                character = " ";
            }
        } else {
            // SVG's default: newlines vanish, tabs become spaces, runs of
            // spaces collapse, and the ends are trimmed.
            if (c == '\n' || c == '\r') {
                // FLastWasSpace stays as it was, so a line break neither makes nor hides a space:
                // "a", newline, "b" gives "ab", while "a ", newline, " b" gives "a b".
                continue;
            }
            if (c == '\t') {
                character = " ";
            }
            // The flag outlives the element, so a space ending one tspan swallows a space that
            // begins the next.
            if (character == " " && FLastWasSpace) {
                continue;
            }
        }
        Emit(character, Style);
        FLastWasSpace = character == " ";
        FLastPreserved = Style.PreserveSpace;
    }
}

void TTextCollector::Element(const pugi::xml_node& Element, const TSvgStyle& Style, int Depth) {
    if (Depth >= kMaxSvgNesting) {
        throw ESvgSkip(kSvgSkipTooDeep);
    }
    // Pushed before the children and popped after them, so Position sees just the elements that
    // enclose the current character.
    FLevels.push_back(TPositionLevel{FCount,
                                     LengthList(Element, "x", TSvgAxis::Horizontal, FViewport),
                                     LengthList(Element, "y", TSvgAxis::Vertical, FViewport),
                                     LengthList(Element, "dx", TSvgAxis::Horizontal, FViewport),
                                     LengthList(Element, "dy", TSvgAxis::Vertical, FViewport)});
    for (const pugi::xml_node& child : Element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            Characters(child.value(), Style);
            continue;
        }
        if (child.type() != pugi::node_element) {
            continue;
        }
        const std::string_view name = FNamespaces.SvgName(child);
        if (name.empty() || name == "title" || name == "desc" || name == "metadata") {
            continue;
        }
        // An unsupported child rejects the whole text instead of leaving a gap in it.
        if (name != "tspan" && name != "a") {
            throw ESvgSkip(std::string(kSvgSkipUnsupported) + ": " + std::string(name));
        }
        const TSvgProperties properties(child, FSheet);
        // Nothing inside is counted, so the parent's next position value goes to the text after
        // this child. Text with an invisible style, by contrast, is still emitted and carries
        // Visible.
        if (properties.Hidden()) {
            continue;
        }
        this->Element(child, InheritSvgStyle(Style, child, properties), Depth + 1);
    }
    FLevels.pop_back();
}

std::vector<TSvgTextSpan> TTextCollector::Finish() {
    // The last emitted character is then a one-byte space at the end of the last span, so popping
    // one byte removes it whole.
    if (FLastWasSpace && !FLastPreserved && !FSpans.empty()) {
        FSpans.back().Content.pop_back();
    }
    // Trimming may have emptied a last span that held just that space.
    std::erase_if(FSpans, [](const TSvgTextSpan& Span) { return Span.Content.empty(); });
    bool visible = false;
    for (const TSvgTextSpan& span : FSpans) {
        // Looks at the characters alone; a span's Visible flag plays no part here.
        visible = visible || span.Content.find_first_not_of(' ') != std::string::npos;
    }
    if (!visible) {
        throw ESvgSkip(kSvgSkipNothingToDraw);
    }
    // FSpans is a member and would be copied without the move; the collector is spent afterwards.
    return std::move(FSpans);
}

} // namespace

// Depth is the nesting Element already has, so its tspans count towards the same limit as the
// levels above it.
std::vector<TSvgTextSpan> CollectSvgTextSpans(const pugi::xml_node& Element, const TSvgStyle& Style,
                                              const TSvgNamespaces& Namespaces,
                                              const TSvgViewport& Viewport, int Depth,
                                              const TSvgStyleSheet* Sheet) {
    TTextCollector collector(Namespaces, Viewport, Sheet);
    collector.Element(Element, Style, Depth);
    return collector.Finish();
}

} // namespace kandilor
