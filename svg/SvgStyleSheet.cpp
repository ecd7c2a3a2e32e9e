/*
 * Turns style sheet text into a flat list of one-property rules and answers which value wins for a
 * given element. Add strips comments, cuts the text into blocks, keeps the declarations of known
 * properties and stores one rule per selector and property, filed in an index under a single key.
 * Get splits the class attribute and walks the index lists for the id, each class, the type and
 * "*", while Consider carries the best rule from one list to the next. Adding and looking up share
 * the rule list, so the order of Add calls decides between rules that are otherwise equal.
 */
#include "svg/SvgStyleSheet.h"

#include <algorithm>
#include <tuple>

#include "base/TextTrim.h"
#include "svg/SvgElementParts.h"
#include "svg/SvgPathBuilder.h"

namespace kandilor {

namespace {

// White space as CSS has it: the blanks and the form feed.
constexpr std::string_view kCssSpaces = " \t\r\n\f";

bool IsSpace(char C) {
    return kCssSpaces.find(C) != std::string_view::npos;
}

// Bytes from 0x80 up count as name characters, so UTF-8 names stay whole; the cast is needed
// because char may be signed.
bool IsIdentifierCharacter(char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '-' ||
           C == '_' || static_cast<unsigned char>(C) >= 0x80;
}

// The sheet without its comments.
std::string WithoutComments(std::string_view Css) {
    std::string text;
    text.reserve(Css.size());
    for (std::size_t i = 0; i < Css.size(); ++i) {
        if (Css[i] == '/' && i + 1 < Css.size() && Css[i + 1] == '*') {
            const std::size_t end = Css.find("*/", i + 2);
            if (end == std::string_view::npos)
                break;
            // Leaves i on the closing slash; the loop's own step then moves past it.
            i = end + 1;
            text += ' ';
            continue;
        }
        text += Css[i];
    }
    return text;
}

// "#id" or ".class", built by appending: GCC 12 at -O3 takes
// "x" + std::string for an overlapping copy (a false -Wrestrict alarm).
std::string IndexKey(char Kind, std::string_view Name) {
    std::string key;
    key.reserve(Name.size() + 1);
    key += Kind;
    key += Name;
    return key;
}

bool HidingProperty(std::string_view Name) {
    return Name == "display" || Name == "visibility";
}

bool TextProperty(std::string_view Name) {
    return Name == "font-family" || Name == "font-size" || Name == "font-weight" ||
           Name == "font" || Name == "text-anchor";
}

// Properties the import does not draw but names when a drawing uses them;
// kept so that a rule setting one is seen.
bool IgnoredProperty(std::string_view Name) {
    for (std::string_view ignored : kSvgIgnoredProperties)
        if (Name == ignored)
            return true;
    return false;
}

// A plain substring search over the whole block, inner selectors and values included, so it can
// report a word that sets nothing.
bool Mentions(std::string_view Block, std::initializer_list<std::string_view> Words) {
    for (std::string_view word : Words)
        if (Block.find(word) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

TSvgStyleSheet::TPassedOver TSvgStyleSheet::Add(std::string_view Css) {
    const std::string text = WithoutComments(Css);
    TPassedOver passedOver;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('{', i);
        if (open == std::string::npos)
            return passedOver;
        const std::string_view prelude =
            Trim(std::string_view(text).substr(i, open - i), kCssSpaces);
        // The block, nested braces included (@media and the like).
        std::size_t close = open + 1;
        // Counts braces so that "@media x { .a { display:none } }" ends at the outer brace. With
        // no closing brace the block runs to the end of the text, and the outer loop then stops.
        for (int depth = 1; close < text.size(); ++close) {
            if (text[close] == '{')
                ++depth;
            else if (text[close] == '}' && --depth == 0)
                break;
        }
        const std::string_view block =
            std::string_view(text).substr(open + 1, std::min(close, text.size()) - open - 1);
        i = close + 1;
        if (prelude.empty())
            continue;
        // However many rules it holds, an @-rule adds at most one to each counter.
        if (prelude.front() == '@') {
            // Its inner rules are not read; say so if one could hide or set
            // text.
            if (Mentions(block, {"display", "visibility"}))
                ++passedOver.Hiding;
            if (Mentions(block, {"font", "text-", "spacing", "writing-mode", "transform"}))
                ++passedOver.Text;
            continue;
        }

        struct TDeclaration {
            std::string Property;
            std::string Value;
            bool Important = false;
        };
        std::vector<TDeclaration> declarations;
        std::size_t at = 0;
        while (at <= block.size()) {
            std::size_t end = block.find(';', at);
            if (end == std::string_view::npos)
                end = block.size();
            const std::string_view declaration = block.substr(at, end - at);
            // Only the first colon splits, so later ones stay in the value; a piece without a
            // colon, such as the empty one after a last semicolon, is dropped.
            const std::size_t colon = declaration.find(':');
            if (colon != std::string_view::npos) {
                const std::string name =
                    SvgLowerAscii(Trim(declaration.substr(0, colon), kCssSpaces));
                std::string_view value = Trim(declaration.substr(colon + 1), kCssSpaces);
                const bool important = value.ends_with("!important");
                // "!important" is 10 characters: "none !important" has 15, the first 5 are kept
                // and trimmed to "none".
                if (important)
                    value = Trim(value.substr(0, value.size() - 10), kCssSpaces);
                if (HidingProperty(name) || TextProperty(name) || IgnoredProperty(name))
                    declarations.push_back({name, std::string(value), important});
            }
            at = end + 1;
        }
        // With no property of interest, the selectors are neither read nor counted as passed over.
        if (declarations.empty())
            continue;

        std::size_t from = 0;
        // The "<=" gives a trailing comma its empty last item, which then counts as a selector
        // that is not simple.
        while (from <= prelude.size()) {
            std::size_t comma = prelude.find(',', from);
            if (comma == std::string_view::npos)
                comma = prelude.size();
            const std::string_view text_ = Trim(prelude.substr(from, comma - from), kCssSpaces);
            from = comma + 1;
            TSelector selector;
            // Sums the parts: "path.a.b" gives 1 + 100 + 100 = 201, "*" gives 0.
            int specificity = 0;
            bool simple = !text_.empty();
            std::size_t k = 0;
            if (k < text_.size() && text_[k] == '*')
                ++k;
            else if (k < text_.size() && IsIdentifierCharacter(text_[k])) {
                const std::size_t start = k;
                while (k < text_.size() && IsIdentifierCharacter(text_[k]))
                    ++k;
                selector.Element = std::string(text_.substr(start, k - start));
                specificity += 1;
            }
            while (simple && k < text_.size()) {
                const char kind = text_[k];
                if (kind != '.' && kind != '#') {
                    simple = false; // a combinator, attribute or pseudo-class
                    break;
                }
                // Steps over the sign first, so k equal to start afterwards means a sign without a
                // name, as in "a..b".
                const std::size_t start = ++k;
                while (k < text_.size() && IsIdentifierCharacter(text_[k]))
                    ++k;
                if (k == start) {
                    simple = false;
                    break;
                }
                const std::string name(text_.substr(start, k - start));
                if (kind == '.') {
                    selector.Classes.push_back(name);
                    specificity += 100;
                } else {
                    selector.Id = name;
                    specificity += 10000;
                }
            }
            // Each selector of a comma list is judged alone: in ".a, .b .c" the first becomes a
            // rule and the second is only counted, in both counters if the block sets both kinds.
            if (!simple) {
                const auto hides = [](const auto& D) { return HidingProperty(D.Property); };
                const auto sets = [](const auto& D) {
                    return TextProperty(D.Property) || IgnoredProperty(D.Property);
                };
                if (std::any_of(declarations.begin(), declarations.end(), hides))
                    ++passedOver.Hiding;
                if (std::any_of(declarations.begin(), declarations.end(), sets))
                    ++passedOver.Text;
                continue;
            }
            // One key is enough: "path.a.b" is filed under ".a", and an element it matches must
            // have that class, so Get reaches the rule exactly once.
            const std::string key = !selector.Id.empty()        ? IndexKey('#', selector.Id)
                                    : !selector.Classes.empty() ? IndexKey('.', selector.Classes[0])
                                    : !selector.Element.empty() ? selector.Element
                                                                : "*";
            std::vector<std::size_t>& keyed = FIndex[key];
            for (const auto& [property, value, important] : declarations) {
                // The same selector again for the same property: the later
                // rule wins outright, so it replaces the earlier one.
                std::string canonical = selector.Element + "#" + selector.Id + "|" + property;
                // For "path.a" and display the finished text is "path#|display.a". Class order
                // counts, so ".a.b" and ".b.a" stay two rules and their Order decides.
                for (const std::string& name : selector.Classes)
                    canonical += "." + name;
                // The size of FRules is the index the new rule will get, so this must come before
                // the push below.
                const auto [same, added] = FSeen.emplace(std::move(canonical), FRules.size());
                if (!added) {
                    FRules[same->second].Value = value;
                    FRules[same->second].Important = important;
                    FRules[same->second].Order = FOrder++;
                    continue;
                }
                // The index holds positions rather than pointers, which stay right when FRules
                // grows and moves its elements.
                keyed.push_back(FRules.size());
                FRules.push_back(
                    TRule{selector, property, value, important, specificity, FOrder++});
            }
        }
    }
    return passedOver;
}

// An empty part of the selector matches anything; the others must match exactly, case included,
// and the element must have every class named.
bool TSvgStyleSheet::Matches(const TSelector& Selector, std::string_view Element,
                             const TClasses& Classes, std::string_view Id) {
    if (!Selector.Element.empty() && Selector.Element != Element)
        return false;
    if (!Selector.Id.empty() && Selector.Id != Id)
        return false;
    for (const std::string& name : Selector.Classes)
        if (!Classes.contains(name))
            return false;
    return true;
}

void TSvgStyleSheet::Consider(const std::string& Key, std::string_view Property,
                              std::string_view Element, const TClasses& Classes,
                              std::string_view Id, const TRule*& Best) const {
    const auto found = FIndex.find(Key);
    if (found == FIndex.end())
        return;
    // Charges the whole list before walking it, rules for other properties included. The count is
    // kept across lookups, so the limit bounds the total work done with this sheet.
    FChecks += found->second.size();
    if (FChecks > kMaxSvgRuleChecks)
        throw ESvgLimit(kSvgTooManyRuleChecks);
    for (const std::size_t index : found->second) {
        const TRule& rule = FRules[index];
        if (rule.Property != Property || !Matches(rule.Selector, Element, Classes, Id))
            continue;
        // Compared left to right: a plain "path.a" (101) beats a later ".a" (100), but an
        // important ".a" beats both. Order differs for every rule, so there are no ties.
        const auto rank = [](const TRule& Rule) {
            return std::make_tuple(Rule.Important, Rule.Specificity, Rule.Order);
        };
        if (!Best || rank(rule) > rank(*Best))
            Best = &rule;
    }
}

// Property must be given in lower case, as Add stores it. The returned view points into the stored
// rule, so it must not be used after another Add.
std::optional<TSvgStyleSheet::TValue> TSvgStyleSheet::Get(std::string_view Property,
                                                          std::string_view Element,
                                                          std::string_view ClassList,
                                                          std::string_view Id) const {
    if (FRules.empty())
        return std::nullopt;
    // A set, so a class written twice is looked up and charged once. Its views point into
    // ClassList and live only for this call.
    TClasses classes;
    std::size_t i = 0;
    while (i < ClassList.size()) {
        while (i < ClassList.size() && IsSpace(ClassList[i]))
            ++i;
        const std::size_t start = i;
        while (i < ClassList.size() && !IsSpace(ClassList[i]))
            ++i;
        // Trailing blanks leave an empty word, which is not a class.
        if (i > start)
            classes.insert(ClassList.substr(start, i - start));
    }
    const TRule* best = nullptr;
    if (!Id.empty())
        Consider(IndexKey('#', Id), Property, Element, classes, Id, best);
    // The set has no fixed order, but the ranking has no ties, so the result does not depend on
    // it.
    for (const std::string_view name : classes)
        Consider(IndexKey('.', name), Property, Element, classes, Id, best);
    Consider(std::string(Element), Property, Element, classes, Id, best);
    Consider("*", Property, Element, classes, Id, best);
    if (!best)
        return std::nullopt;
    return TValue{best->Value, best->Important};
}

} // namespace kandilor
