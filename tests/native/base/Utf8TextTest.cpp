#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Utf8Text.h"

namespace kandilor {
namespace {

// One table for the three readers of UTF-8: a sequence is either
// well-formed for all of them or for none, and decodes to its code point.
TEST(Utf8TextTest, TellsWellFormedSequencesFromBrokenOnes) {
    struct TCase {
        std::string Bytes;
        std::size_t Length; // of the sequence at the start, 0 when broken
        char32_t Code;
    };
    const std::vector<TCase> cases = {
        {"A", 1, U'A'},
        {"\xC3\xA7", 2, U'ç'},
        {"\xE2\x80\x99", 3, U'\u2019'},
        {"\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'},
        {"\xC0\xAF", 0, 0},         // overlong slash
        {"\xE0\x80\xAF", 0, 0},     // overlong, three bytes
        {"\xED\xA0\x80", 0, 0},     // a surrogate
        {"\xF4\x90\x80\x80", 0, 0}, // past U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0},
        {"\x80", 0, 0},     // a lone continuation byte
        {"\xE2\x80", 0, 0}, // cut short
        {"\xC3(", 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Bytes));
        EXPECT_EQ(Utf8SequenceLength(c.Bytes), c.Length);
        const std::optional<std::vector<char32_t>> codes = DecodeUtf8(c.Bytes);
        if (c.Length == 0) {
            EXPECT_FALSE(codes.has_value());
            EXPECT_EQ(ValidUtf8(c.Bytes).substr(0, 3), "\xEF\xBF\xBD");
        } else {
            ASSERT_TRUE(codes.has_value());
            EXPECT_EQ(*codes, std::vector<char32_t>{c.Code});
            EXPECT_EQ(Utf8CodePoint(c.Bytes), c.Code);
            EXPECT_EQ(EncodeUtf8(c.Code), c.Bytes);
            EXPECT_EQ(ValidUtf8(c.Bytes), c.Bytes);
        }
    }
}

TEST(Utf8TextTest, DecodesWholeTextsAndRefusesOneBadByteAnywhere) {
    EXPECT_EQ(DecodeUtf8(""), std::vector<char32_t>{});
    EXPECT_EQ(DecodeUtf8("Işık ’"), (std::vector<char32_t>{U'I', U'ş', U'ı', U'k', U' ', U'’'}));
    EXPECT_FALSE(DecodeUtf8("Işık\xFF").has_value());
    EXPECT_EQ(ValidUtf8("a\xFF"
                        "b"),
              "a\xEF\xBF\xBD"
              "b");
}

} // namespace
} // namespace kandilor
