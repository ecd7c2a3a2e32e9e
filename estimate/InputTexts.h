#pragma once
// The window's inputs as values: the chosen LED profile and the five texts
// of the settings column, as they stand at start and as a change of profile
// rewrites them, and the product's three values read from them. One place
// for the window, the command line and the sheet, so none of them starts
// from or reads the inputs differently.

#include <string>
#include <string_view>

#include "estimate/LedProfiles.h"

namespace kandilor {

struct TInputTexts {
    int Profile = 0; // the LED-type list's index
    std::string ModulePitch;
    std::string RowPitch;
    std::string Voltage;
    std::string Watts; // per module in module mode, per metre otherwise
    std::string Reserve;
    friend bool operator==(const TInputTexts&, const TInputTexts&) = default;
};

// The texts the settings column starts with: profile 0, "100" and "100",
// voltage and consumption empty, "20"; they match profile 0.
inline constexpr std::string_view kStartModulePitch = "100";
inline constexpr std::string_view kStartRowPitch = "100";
inline constexpr std::string_view kStartVoltage = "";
inline constexpr std::string_view kStartWatts = "";
inline constexpr std::string_view kStartReserve = "20";
TInputTexts StartInputTexts();

// What choosing profile Index does to the texts, as the window's list does
// it: ProfileChangeWrites applied in order.
void ChooseProfile(TInputTexts& Texts, int Index);

// The product's voltage, consumption and reserve as the window reads them:
// each a number (TryReadNumber), the first two greater than zero, the
// reserve zero or greater; a value missing or out of range is not kept.
// The window's power line needs all three; the letter table's watts only
// the consumption.
struct TProductValues {
    bool HasVoltage = false;
    bool HasConsumption = false; // the letters can be given watts
    bool HasReserve = false;
    double Voltage = 0;
    double Consumption = 0;
    double Reserve = 0;
    // All three: the power supply can be sized.
    bool Complete() const { return HasVoltage && HasConsumption && HasReserve; }
};
TProductValues ReadProductValues(std::string_view Voltage, std::string_view Watts,
                                 std::string_view Reserve);

} // namespace kandilor
