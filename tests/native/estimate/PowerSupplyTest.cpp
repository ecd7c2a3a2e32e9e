#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "estimate/PowerSupply.h"

namespace kandilor {
namespace {

TEST(SizePowerSupply, RaisesTheUnroundedProducts) {
    // 1.1 is stored a hair above itself; 110.000...009 and 11.000...0009
    // each go up a full step.
    const std::optional<TPowerSupply> supply = SizePowerSupply(1, 1.1, 0, 1);
    ASSERT_TRUE(supply.has_value());
    EXPECT_EQ(supply->Load, 1.1);
    EXPECT_EQ(supply->SupplyPower, 1.1);
    EXPECT_EQ(supply->Current, 1.11);
    EXPECT_EQ(supply->Rating, 1.2);

    const std::optional<TPowerSupply> tabela = SizePowerSupply(24, 0.72, 20, 12);
    ASSERT_TRUE(tabela.has_value());
    EXPECT_EQ(tabela->Load, 17.28);
    EXPECT_EQ(tabela->SupplyPower, 20.736);
    EXPECT_EQ(tabela->Current, 1.73);
    EXPECT_EQ(tabela->Rating, 20.8);
}

TEST(SizePowerSupply, LimitsAndValuesOutsideTheChecks) {
    constexpr double kMax = std::numeric_limits<double>::max();
    EXPECT_TRUE(SizePowerSupply(1, 10'000'000, 0, 1).has_value());
    EXPECT_FALSE(SizePowerSupply(1, 10'000'000, 0.0001, 1).has_value());
    EXPECT_FALSE(SizePowerSupply(1, 10'000'000, 0, 0.999).has_value());
    // The load overflows to infinity rather than reaching an integer.
    EXPECT_FALSE(SizePowerSupply(24, 1e308, 0, 12).has_value());
    EXPECT_FALSE(SizePowerSupply(kMax, kMax, kMax, kMax).has_value());
    // Outside the caller's checks nothing is computed.
    EXPECT_FALSE(SizePowerSupply(1, 1, 0, -1).has_value());
    EXPECT_FALSE(SizePowerSupply(1, -1e300, 0, 1).has_value());
    EXPECT_FALSE(SizePowerSupply(1, 1, -100, 1).has_value());
    EXPECT_FALSE(SizePowerSupply(0, 1, 0, 1).has_value());
}

} // namespace
} // namespace kandilor
