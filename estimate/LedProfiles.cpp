/*
 * Looks up a list index in the profile table and derives from it the mode, the inputs that mode
 * reads and the texts to rewrite.
 */
#include "estimate/LedProfiles.h"

#include <cstddef>

namespace kandilor {

std::optional<TLedProfile> ProfileAt(int Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= kLedProfiles.size())
        return std::nullopt;
    return kLedProfiles[static_cast<std::size_t>(Index)];
}

// An empty selection of the list counts modules, as the first profiles do.
TLedMode ModeForProfileIndex(int Index) {
    const std::optional<TLedProfile> profile = ProfileAt(Index);
    return profile ? profile->Mode : lmModule;
}

TModeInputs InputsForMode(TLedMode Mode) {
    return TModeInputs{Mode == lmModule, Mode != lmPath,
                       Mode == lmModule ? "Tüketim (W/adet)" : "Tüketim (W/m)"};
}

std::vector<TInputWrite> ProfileChangeWrites(int Index) {
    std::vector<TInputWrite> writes;
    // An empty pitch text is written too: index 2 clears both pitches, index 3 clears the module
    // pitch and sets the row pitch to 80.
    if (const std::optional<TLedProfile> profile = ProfileAt(Index)) {
        writes.push_back({TInputEdit::ModulePitch, profile->ModulePitchText});
        writes.push_back({TInputEdit::RowPitch, profile->RowPitchText});
    }
    // Outside the if, so figures typed for the former product go even when the new index has no
    // profile.
    writes.push_back({TInputEdit::Watts, ""});
    writes.push_back({TInputEdit::Voltage, ""});
    return writes;
}

} // namespace kandilor
