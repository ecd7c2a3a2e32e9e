#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/TextTrim.h"

namespace kandilor {
namespace {

// The default set and a reader's own (CSS adds the form feed); only the
// ends are trimmed, and what is left is a view into the text.
TEST(TextTrimTest, TrimsTheGivenCharactersAtBothEndsOnly) {
    struct TCase {
        std::string Text;
        std::string_view Characters;
        std::string Trimmed;
    };
    const std::vector<TCase> cases = {
        {"", kBlankCharacters, ""},
        {"12,5", kBlankCharacters, "12,5"},
        {" \t\r\n12,5\n\r\t ", kBlankCharacters, "12,5"},
        {"  a b\tc  ", kBlankCharacters, "a b\tc"},
        {" \t\r\n ", kBlankCharacters, ""},
        {"\f12\f", kBlankCharacters, "\f12\f"},
        {"\v12\v", kBlankCharacters, "\v12\v"},
        {"\f color: red \f", " \t\n\r\f", "color: red"},
        {"\f \f", " \t\n\r\f", ""},
        {"xxaxbxx", "x", "axb"},
        {std::string("\0\x1F\v 12,5\x7F\x01", 9), kControlCharactersAndSpace, "12,5\x7F"},
        {std::string("\x21\0", 2), kControlCharactersAndSpace, "\x21"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Text));
        const std::string_view text(c.Text);
        const std::string_view trimmed = Trim(text, c.Characters);
        EXPECT_EQ(trimmed, c.Trimmed);
        EXPECT_GE(trimmed.data(), text.data());
        EXPECT_LE(trimmed.data() + trimmed.size(), text.data() + text.size());
    }
}

TEST(TextTrimTest, DefaultsToSpaceTabAndLineBreaks) {
    EXPECT_EQ(Trim(" \r\n\t-3\t\n\r "), "-3");
    EXPECT_EQ(Trim("\f-3"), "\f-3");
}

} // namespace
} // namespace kandilor
