#pragma once
// Sizing the power supply from the LED quantity and the product's values.

#include <optional>

namespace kandilor {

struct TPowerSupply {
    double Load;        // watts, without the reserve
    double SupplyPower; // watts, the load with the reserve added
    double Current;     // amperes, raised to the next hundredth
    double Rating;      // watts, raised to the next tenth
};

// Quantity is modules or metres, Consumption watts per module or per metre,
// Reserve percent, Voltage volts DC; the caller has checked that Quantity,
// Consumption and Voltage are greater than zero and Reserve is not negative.
// Evaluated at extended precision and rounded to double only where a value
// is kept, with no tolerance before raising: 1.1 W at 1 V needs 1.11 A.
// Empty when the supply power or the current would exceed 10 000 000, and
// for values outside those checks.
std::optional<TPowerSupply> SizePowerSupply(double Quantity, double Consumption, double Reserve,
                                            double Voltage);

// The same supply with the current and the rating raised only past what the
// binary form of the decimal inputs adds (a relative 1e-12, the supply
// plan's tolerance): 1.2 W x 10 modules with 20 % at 12 V needs 1.20 A
// (14.4 W), where SizePowerSupply's rule, which the window's line follows,
// gives 1.21 A (14.5 W).
std::optional<TPowerSupply> SizePowerSupplyWithoutNoise(double Quantity, double Consumption,
                                                        double Reserve, double Voltage);

} // namespace kandilor
