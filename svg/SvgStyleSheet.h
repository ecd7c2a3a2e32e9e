#pragma once
// The <style> sheets of a drawing, read for the properties that decide
// whether an element is drawn at all (display and visibility) and how text is
// set (font-family, font-size, font-weight, the font shorthand, text-anchor).
// Editors write both as classes (".st3{display:none;}", ".st1{font-size:
// 200px; font-family:'Arial-Black';}"): what the designer hid is not part of
// the sign, and text is measured in the size and font it is drawn in.
//
// Rules with simple selectors are read: a type, .class, #id, "*", and their
// compounds (path.a.b), in comma lists. Rules whose selectors need the
// document tree (descendant and child combinators, attributes, pseudo-
// classes) and @-rules are passed over: without them an element is drawn,
// which for a measurement is the safe side.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kandilor {

// What a drawing may ask for that the import does not draw: a clip or a
// mask, a CSS transform, and text set otherwise than upright at its own
// spacing, case and decoration. Style rules setting them are kept so that
// the estimate can name them.
inline constexpr std::string_view kSvgIgnoredProperties[] = {
    "clip-path",    "mask",       "transform",      "letter-spacing", "word-spacing",
    "writing-mode", "font-style", "text-transform", "font-variant",   "text-decoration",
    "font-stretch",
};

// Rule comparisons a drawing may cost; a real sheet of a few hundred rules
// on half a million elements stays far below.
inline constexpr std::size_t kMaxSvgRuleChecks = 50000000;
inline constexpr const char* kSvgTooManyRuleChecks =
    "stil kuralları çok fazla: öğelerle eşleştirilmeleri çok uzun sürer";

class TSvgStyleSheet {
public:
    // Rules of a sheet that were passed over (tree selectors, @-rules), for
    // the properties that hide and for those that set text.
    struct TPassedOver {
        std::size_t Hiding = 0;
        std::size_t Text = 0;
    };

    // Adds the rules of one sheet; later sheets and rules win over earlier
    // ones of the same specificity.
    TPassedOver Add(std::string_view Css);

    struct TValue {
        std::string_view Value;
        bool Important = false; // beats the style attribute, as CSS says
    };

    // The value the sheet gives Property for an element of that local name,
    // class attribute and id: an !important rule over the others, then the
    // most specific, then the latest.
    std::optional<TValue> Get(std::string_view Property, std::string_view Element,
                              std::string_view ClassList, std::string_view Id) const;

    bool Empty() const { return FRules.empty(); }

    // Rules compared with elements so far; a sheet of many rules sharing a
    // key, applied to many elements, ends the read past kMaxSvgRuleChecks.
    std::size_t Checks() const { return FChecks; }

private:
    struct TSelector {
        std::string Element; // empty: any
        std::string Id;      // empty: any
        std::vector<std::string> Classes;
    };
    struct TRule {
        TSelector Selector;
        std::string Property;
        std::string Value;
        bool Important = false;
        int Specificity = 0; // ids, classes, types as 10000, 100, 1
        std::size_t Order = 0;
    };
    using TClasses = std::unordered_set<std::string_view>;
    static bool Matches(const TSelector& Selector, std::string_view Element,
                        const TClasses& Classes, std::string_view Id);
    void Consider(const std::string& Key, std::string_view Property, std::string_view Element,
                  const TClasses& Classes, std::string_view Id, const TRule*& Best) const;
    std::vector<TRule> FRules;
    // Rules by the most telling part of their selector ("#id", ".class",
    // the type, or "*"), so that an element looks only at rules that can
    // match it.
    std::unordered_map<std::string, std::vector<std::size_t>> FIndex;
    mutable std::size_t FChecks = 0;
    std::size_t FOrder = 0;
    std::unordered_map<std::string, std::size_t> FSeen; // selector and property to rule
};

} // namespace kandilor
