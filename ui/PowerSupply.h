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

} // namespace kandilor
