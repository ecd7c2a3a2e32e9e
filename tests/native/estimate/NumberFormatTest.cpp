#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "estimate/NumberFormat.h"

namespace kandilor {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct GeneralCase {
    double value;
    const char* text;
};

TEST(FormatGeneral, PlainAndScientificForms) {
    const GeneralCase cases[] = {
        {12, "12"},
        {12.5, "12,5"},
        {0.0001, "0,0001"},
        {0.00001, "1E-005"},
        {1e16, "1E016"},
        {1e15, "1E015"},
        {123456789012345, "123456789012345"},
        {123456789012345678.0, "1,23456789012346E017"},
        {0.1, "0,1"},
        {0.000123, "0,000123"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {0.99999999999999994, "1"},
        {999999999999999.9, "1E015"},
        {-24, "-24"},
        {0, "0"},
        {-0.0, "0"},
        {1e-300, "1E-300"},
        {1.5e300, "1,5E300"},
        {5e-324, "4,94065645841247E-324"},
        {12.0, "12"},
        {12.5000000000000001, "12,5"},
        {kInf, "INF"},
        {-kInf, "-INF"},
        {kNaN, "NAN"},
    };
    for (const GeneralCase& c : cases)
        EXPECT_EQ(FormatGeneral(c.value, ","), c.text) << c.value;
}

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

TEST(FormatFixed, RoundsEighteenDigitsThenHalvesAwayFromZero) {
    const FixedCase cases[] = {
        {0.125, 2, "0,13"},
        {-0.125, 2, "-0,13"},
        {0.375, 2, "0,38"},
        {2.5, 0, "3"},
        {0.05, 1, "0,1"},
        {0.0005, 3, "0,001"},
        {0.0004, 3, "0,000"},
        // 1.005 is stored as 1.00499999999999989..., which 18 digits keep.
        {1.005, 2, "1,00"},
        {1200, 1, "1200,0"},
        {17.28, 2, "17,28"},
        {12.3456, 3, "12,346"},
        {9.9999, 3, "10,000"},
        {99.95, 1, "100,0"}, // 99.9500000000000028...
        {10000000, 2, "10000000,00"},
        {1e20, 1, "100000000000000000000,0"},
        {123456789012345678.0, 0, "123456789012345680"},
        {0, 3, "0,000"},
        {-0.0, 2, "0,00"},
        {-0.001, 2, "0,00"},
        {-0.005, 2, "-0,01"},
        {kInf, 2, "INF"},
        {-kInf, 1, "-INF"},
        {kNaN, 3, "NAN"},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals, ","), c.text) << c.value << " %." << c.decimals;
}

TEST(FormatFixed, TheSeparatorIsAnInput) {
    EXPECT_EQ(FormatFixed(1.5, 2, "."), "1.50");
    EXPECT_EQ(FormatFixed(1.5, 2, "٫"), "1٫50");
    EXPECT_EQ(FormatGeneral(0.25, "."), "0.25");
    EXPECT_EQ(FormatGeneral(2.5e-7, "."), "2.5E-007");
}

TEST(FormatText, FillsPlaceholdersInOrder) {
    EXPECT_EQ(FormatText("%s  ·  %d vektör nesne  ·  %.1f × %.1f mm",
                         {"Tabela", std::int64_t{3}, 1200.0, 300.0}, ","),
              "Tabela  ·  3 vektör nesne  ·  1200,0 × 300,0 mm");
    EXPECT_EQ(FormatText("%d%% %g %.3f", {std::int64_t{-7}, 0.5, 2.0}, "."), "-7% 0.5 2.000");
    EXPECT_EQ(FormatText("no placeholder", {}, ","), "no placeholder");
}

TEST(FormatText, MismatchedArgumentsAreRefused) {
    EXPECT_THROW(FormatText("%d", {1.5}, ","), std::invalid_argument);
    EXPECT_THROW(FormatText("%s", {std::int64_t{1}}, ","), std::invalid_argument);
    EXPECT_THROW(FormatText("%d %d", {std::int64_t{1}}, ","), std::invalid_argument);
    EXPECT_THROW(FormatText("%d", {std::int64_t{1}, std::int64_t{2}}, ","), std::invalid_argument);
    EXPECT_THROW(FormatText("%x", {std::int64_t{1}}, ","), std::invalid_argument);
    EXPECT_THROW(FormatText("50%", {}, ","), std::invalid_argument);
}

TEST(FormatGroupedInteger, GroupsByThreeWithTheMarkThatIsNotTheDecimalSeparator) {
    const struct {
        std::int64_t Value;
        const char* Separator;
        const char* Text;
    } cases[] = {{0, ",", "0"},
                 {999, ",", "999"},
                 {1000, ",", "1.000"},
                 {12345, ",", "12.345"},
                 {-1234567, ",", "-1.234.567"},
                 {1234567, ".", "1,234,567"},
                 {100000, ",", "100.000"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatGroupedInteger(c.Value, c.Separator), c.Text) << c.Value;
}

} // namespace
} // namespace kandilor
