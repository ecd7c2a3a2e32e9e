#include "estimate/PowerSupply.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kandilor {

namespace {

// The x87 format keeps a 64-bit mantissa on both x86-64 Linux and MinGW-w64;
// the sums below are only right with it.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the power supply needs a 64-bit mantissa long double");

constexpr long double kLimit = 10'000'000.0L;

// Rounds to double as IEEE does, an overflow giving infinity. A plain
// conversion of a value beyond the double range is undefined in C++.
double StoreDouble(long double Value) {
    // Halfway between the largest double and 2^1024: from here on, round to
    // nearest gives infinity.
    const long double overflow =
        std::ldexp(1.0L, 1024) - std::ldexp(1.0L, 1024 - std::numeric_limits<double>::digits - 1);
    if (std::fabs(Value) >= overflow)
        return std::signbit(Value) ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
    return static_cast<double>(Value);
}

// The whole part cut towards zero, plus one when anything is left over. The
// limits keep Value between 0 and 1e9, inside a 32-bit integer.
std::int32_t RaiseToWhole(long double Value) {
    const long double whole = std::trunc(Value);
    std::int32_t result = static_cast<std::int32_t>(whole);
    if (Value - whole > 0)
        ++result;
    return result;
}

} // namespace

namespace {

std::optional<TPowerSupply> Size(double Quantity, double Consumption, double Reserve,
                                 double Voltage, long double Keep) {
    // Outside the caller's checks the integers below could overflow.
    if (!(Quantity > 0) || !(Consumption > 0) || !(Reserve >= 0) || !(Voltage > 0))
        return std::nullopt;
    TPowerSupply supply{};
    supply.Load = StoreDouble(static_cast<long double>(Quantity) * Consumption);
    supply.SupplyPower = StoreDouble((static_cast<long double>(Reserve) / 100 + 1) * supply.Load);
    // Written so that NaN fails as well.
    if (!(supply.SupplyPower <= kLimit) ||
        !(static_cast<long double>(supply.SupplyPower) / Voltage <= kLimit))
        return std::nullopt;
    supply.Current = StoreDouble(
        RaiseToWhole(static_cast<long double>(supply.SupplyPower) / Voltage * 100 * Keep) / 100.0L);
    supply.Rating =
        StoreDouble(RaiseToWhole(static_cast<long double>(supply.SupplyPower) * 10 * Keep) / 10.0L);
    return supply;
}

} // namespace

std::optional<TPowerSupply> SizePowerSupply(double Quantity, double Consumption, double Reserve,
                                            double Voltage) {
    return Size(Quantity, Consumption, Reserve, Voltage, 1);
}

std::optional<TPowerSupply> SizePowerSupplyWithoutNoise(double Quantity, double Consumption,
                                                        double Reserve, double Voltage) {
    return Size(Quantity, Consumption, Reserve, Voltage, 1 - 1e-12L);
}

} // namespace kandilor
