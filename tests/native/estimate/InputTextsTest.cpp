// The inputs as values: where the window and the command line start, what a
// change of profile writes, and the product's values read once for the
// power line and the estimate alike.

#include <gtest/gtest.h>

#include "estimate/InputTexts.h"

namespace kandilor {
namespace {

TEST(InputTexts, StartAsTheWindowStartsAndMatchProfileZero) {
    const TInputTexts start = StartInputTexts();
    EXPECT_EQ(start, (TInputTexts{0, "100", "100", "", "", "20"}));
    TInputTexts chosen = start;
    ChooseProfile(chosen, 0);
    EXPECT_EQ(chosen, start);
}

TEST(InputTexts, AProfileRewritesThePitchesAndEmptiesTheProductsValues) {
    TInputTexts texts{1, "60", "60", "12", "0,72", "25"};
    ChooseProfile(texts, 3);
    EXPECT_EQ(texts, (TInputTexts{3, "", "80", "", "", "25"}));
    // An index without a profile leaves the pitches, as the window does.
    ChooseProfile(texts, 7);
    EXPECT_EQ(texts, (TInputTexts{7, "", "80", "", "", "25"}));
}

TEST(InputTexts, ProductValuesAreReadEachOnItsOwn) {
    const struct {
        const char *Voltage, *Watts, *Reserve;
        bool HasVoltage, HasConsumption, HasReserve;
    } cases[] = {
        {"12", "0,72", "20", true, true, true},
        {"", "0,72", "20", false, true, true}, // watts for the letters without a voltage
        {"12", "0", "0", true, false, true},   // a reserve of 0 is one
        {"-1", "abc", "-1", false, false, false},
        {" 24 ", "1e3", "1.000,5", true, true, false},
    };
    for (const auto& c : cases) {
        const TProductValues v = ReadProductValues(c.Voltage, c.Watts, c.Reserve);
        EXPECT_EQ(v.HasVoltage, c.HasVoltage) << c.Voltage;
        EXPECT_EQ(v.HasConsumption, c.HasConsumption) << c.Watts;
        EXPECT_EQ(v.HasReserve, c.HasReserve) << c.Reserve;
        EXPECT_EQ(v.Complete(), c.HasVoltage && c.HasConsumption && c.HasReserve);
    }
    const TProductValues v = ReadProductValues("12,5", "0,72", "0");
    EXPECT_EQ(v.Voltage, 12.5);
    EXPECT_EQ(v.Consumption, 0.72);
    EXPECT_EQ(v.Reserve, 0);
}

} // namespace
} // namespace kandilor
