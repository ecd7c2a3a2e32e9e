#pragma once
// The <style> sheets of a drawing, read for the two properties that decide
// whether an element is drawn at all: display and visibility. Editors write
// "display:none" and "visibility:hidden" as classes (".st3{display:none;}"),
// and what the designer hid is not part of the sign.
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

class TSvgStyleSheet {
public:
    // Adds the rules of one sheet; later sheets and rules win over earlier
    // ones of the same specificity.
    void Add(std::string_view Css);

    // The value the sheet gives Property for an element of that local name,
    // class attribute and id, the most specific rule winning.
    std::optional<std::string_view> Get(std::string_view Property, std::string_view Element,
                                        std::string_view ClassList, std::string_view Id) const;

    bool Empty() const { return FRules.empty(); }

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
};

} // namespace kandilor
