#pragma once
// The LED profiles of the LED-type list and what each mode asks of the
// inputs. One table for the window and the command line.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "geometry/LedGeometry.h"

namespace kandilor {

// One item of the LED-type list. An empty pitch text empties its edit box.
struct TLedProfile {
    std::string_view Text;
    TLedMode Mode;
    std::string_view ModulePitchText;
    std::string_view RowPitchText;
};

// In list order; item 0 is selected at start and matches the starting texts.
inline constexpr std::array<TLedProfile, 5> kLedProfiles{{
    {"3 mercekli modül LED · Büyük", lmModule, "100", "100"},
    {"Mercekli modül LED · Küçük", lmModule, "60", "60"},
    {"Modül LED · Özel", lmModule, "", ""},
    {"Şerit LED · Harf içi", lmStrip, "", "80"},
    {"Neon / hortum LED · Çizim yolu", lmPath, "", ""},
}};

// The mode of the selected list index; -1 (nothing selected) and any index
// without a profile give lmModule.
TLedMode ModeForProfileIndex(int Index);

// Which pitch inputs a mode reads, and the consumption label's caption.
// The pitch labels follow their edit boxes' enabled state.
struct TModeInputs {
    bool ModulePitchEnabled;
    bool RowPitchEnabled;
    std::string_view WattsCaption;
};

TModeInputs InputsForMode(TLedMode Mode);

// The five edit boxes of the settings column.
enum class TInputEdit { ModulePitch, RowPitch, Voltage, Watts, Reserve };

struct TInputWrite {
    TInputEdit Edit;
    std::string_view Text;
    friend bool operator==(const TInputWrite&, const TInputWrite&) = default;
};

// The texts a change of profile writes, in the order they are written: the
// profile's two pitches (only for an index with a profile), then the
// consumption and the voltage emptied. The reserve keeps its text.
std::vector<TInputWrite> ProfileChangeWrites(int Index);

// The profile at a list index, if there is one.
std::optional<TLedProfile> ProfileAt(int Index);

} // namespace kandilor
