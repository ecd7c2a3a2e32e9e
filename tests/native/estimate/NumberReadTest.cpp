#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "estimate/NumberRead.h"

namespace kandilor {
namespace {

struct ReadCase {
    std::string text;
    bool ok;
    double value;
};

TEST(TryReadNumber, AcceptsTheFixedGrammarOnly) {
    const ReadCase cases[] = {
        {"12,5", true, 12.5},
        {"12.5", true, 12.5},
        {" 12.5 ", true, 12.5},
        {"\t12.5\r\n", true, 12.5},
        {std::string("\x01") + "7" + "\x1f", true, 7},
        {"1,000", true, 1},
        {"0,5", true, 0.5},
        {"+.5", true, 0.5},
        {"5.", true, 5},
        {"-5", true, -5},
        {"007", true, 7},
        {"1e3", true, 1000},
        {"1E+3", true, 1000},
        {"2,5e-1", true, 0.25},
        {"1.7976931348623157e308", true, std::numeric_limits<double>::max()},
        {"1.000,5", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {".", false, 0},
        {"e5", false, 0},
        {"5e", false, 0},
        {"5e+", false, 0},
        {"0x10", false, 0},
        {"1 000", false, 0},
        {"- 5", false, 0},
        {"+-5", false, 0},
        {"12a", false, 0},
        {"1.2.3", false, 0},
        {"12\t5", false, 0},
        {"inf", false, 0},
        {"-INF", false, 0},
        {"+Inf", false, 0},
        {"nan", false, 0},
        {"NaN", false, 0},
        {"infinity", false, 0},
        {"1e309", false, 0},
        {"-1e309", false, 0},
        {"1e99999999999999999999", false, 0},
        // Rounds to the largest double but stands for a larger number.
        {"1.7976931348623158e308", false, 0},
        {"12\xC2\xA0", false, 0}, // a no-break space is not trimmed
    };
    for (const ReadCase& c : cases) {
        double value = -123;
        EXPECT_EQ(TryReadNumber(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(TryReadNumber, TooSmallMagnitudesReadAsZeroKeepingTheSign) {
    double value = 1;
    ASSERT_TRUE(TryReadNumber("1e-400", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(std::signbit(value));
    ASSERT_TRUE(TryReadNumber("-1e-99999999999999999999", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(std::signbit(value));
    ASSERT_TRUE(TryReadNumber("5e-324", value));
    EXPECT_EQ(value, std::numeric_limits<double>::denorm_min());
}

TEST(TryReadNumber, ReadsTheNearestDouble) {
    double value = 0;
    ASSERT_TRUE(TryReadNumber("0,1", value));
    EXPECT_EQ(value, 0.1);
    ASSERT_TRUE(TryReadNumber("9007199254740993", value)); // 2^53 + 1, a tie
    EXPECT_EQ(value, 9007199254740992.0);
}

} // namespace
} // namespace kandilor
