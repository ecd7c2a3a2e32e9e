/*
 * Supplies the settings column's starting texts, rewrites them when another profile is chosen, and
 * parses the product's three values from them. ChooseProfile replays the list from
 * ProfileChangeWrites on the texts in place, so a text that list does not name is kept.
 */
#include "estimate/InputTexts.h"

#include "estimate/NumberRead.h"

namespace kandilor {

TInputTexts StartInputTexts() {
    return TInputTexts{0,
                       std::string(kStartModulePitch),
                       std::string(kStartRowPitch),
                       std::string(kStartVoltage),
                       std::string(kStartWatts),
                       std::string(kStartReserve)};
}

void ChooseProfile(TInputTexts& Texts, int Index) {
    // Stored even for an index without a profile; the pitches then stay, while consumption and
    // voltage are still emptied.
    Texts.Profile = Index;
    for (const TInputWrite& write : ProfileChangeWrites(Index)) {
        std::string* text = nullptr;
        switch (write.Edit) {
        case TInputEdit::ModulePitch:
            text = &Texts.ModulePitch;
            break;
        case TInputEdit::RowPitch:
            text = &Texts.RowPitch;
            break;
        case TInputEdit::Voltage:
            text = &Texts.Voltage;
            break;
        case TInputEdit::Watts:
            text = &Texts.Watts;
            break;
        case TInputEdit::Reserve:
            text = &Texts.Reserve;
            break;
        }
        *text = std::string(write.Text);
    }
}

TProductValues ReadProductValues(std::string_view Voltage, std::string_view Watts,
                                 std::string_view Reserve) {
    TProductValues values;
    double number = 0;
    if (TryReadNumber(Voltage, number) && number > 0) {
        values.HasVoltage = true;
        values.Voltage = number;
    }
    // The variable is reused by the three reads, but copied out only after its own read succeeded,
    // so an invalid text leaves its flag false and its value 0.
    if (TryReadNumber(Watts, number) && number > 0) {
        values.HasConsumption = true;
        values.Consumption = number;
    }
    if (TryReadNumber(Reserve, number) && number >= 0) {
        values.HasReserve = true;
        values.Reserve = number;
    }
    return values;
}

} // namespace kandilor
