// The window's power line raises without any tolerance, so decimal inputs
// whose binary form lies a hair above can read a step higher than the plan
// beside it. Where both stand on one page, the estimate says so with both
// figures.

#include <string>

#include <gtest/gtest.h>

#include "estimate/Estimate.h"
#include "estimate/PowerSupply.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::Square;

TEST(PowerRounding, WithoutNoiseTheStepsAreTheDecimalOnes) {
    const struct {
        double Quantity, Watts, Reserve, Voltage;
        double WindowCurrent, WindowRating, Current, Rating;
    } cases[] = {
        {10, 1.2, 20, 12, 1.21, 14.5, 1.20, 14.4}, // 14.4 is a hair above in binary
        {1, 1.1, 0, 1, 1.11, 1.2, 1.10, 1.1},
        {24, 0.72, 20, 12, 1.73, 20.8, 1.73, 20.8}, // 20.736: a real step, kept
        {400, 0.8, 25, 24, 16.67, 400, 16.67, 400},
    };
    for (const auto& c : cases) {
        const auto window = SizePowerSupply(c.Quantity, c.Watts, c.Reserve, c.Voltage);
        const auto exact = SizePowerSupplyWithoutNoise(c.Quantity, c.Watts, c.Reserve, c.Voltage);
        ASSERT_TRUE(window && exact);
        EXPECT_DOUBLE_EQ(window->Current, c.WindowCurrent) << c.Watts;
        EXPECT_DOUBLE_EQ(window->Rating, c.WindowRating) << c.Watts;
        EXPECT_DOUBLE_EQ(exact->Current, c.Current) << c.Watts;
        EXPECT_DOUBLE_EQ(exact->Rating, c.Rating) << c.Watts;
        EXPECT_EQ(exact->SupplyPower, window->SupplyPower);
    }
}

std::string PlanText(const char* watts) {
    TCorelSelection selection;
    selection.DocumentName = "Tabela";
    selection.Drawing = {{Square(0, 0, 100, 10)}}; // one row of 10 modules
    TRecalcInputs inputs(lmModule, selection);
    inputs.ModulePitchText = "10";
    inputs.RowPitchText = "10";
    inputs.VoltageText = "12";
    inputs.WattsText = watts;
    inputs.ReserveText = "20";
    const TRecalcResult result = RecalculateResults(inputs);
    return result.PowerText + "\n" +
           EstimateText(BuildEstimate(inputs, result, kDefaultSupplyRatings), result, ",");
}

TEST(PowerRounding, ThePlanSaysWhyTheLineReadsAStepHigher) {
    const std::string noisy = PlanText("1,2");
    EXPECT_NE(noisy.find("Yük 12,00 W   ·   Trafo 12 V DC / en az 1,21 A (14,5 W)\n"),
              std::string::npos);
    EXPECT_NE(noisy.find("\nTrafo satırındaki 1,21 A (14,5 W), ondalık değerlerin ikili "
                         "gösterimindeki küçük fark yüzünden bir adım yukarı yuvarlandı; tam "
                         "hesapla 1,20 A (14,4 W) yeter.\n"),
              std::string::npos)
        << noisy;
    EXPECT_NE(noisy.find("1           60    12,00          14,40  1\n"), std::string::npos);

    EXPECT_EQ(PlanText("0,72").find("Trafo satırındaki"), std::string::npos);
}

} // namespace
} // namespace kandilor
