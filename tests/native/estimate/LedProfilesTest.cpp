#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/LedProfiles.h"

namespace kandilor {
namespace {

TEST(LedProfiles, FiveItemsWithTheirModesAndPitches) {
    struct Expected {
        const char* text;
        TLedMode mode;
        const char* modulePitch;
        const char* rowPitch;
    };
    const Expected expected[] = {
        {"3 mercekli modül LED · Büyük", lmModule, "100", "100"},
        {"Mercekli modül LED · Küçük", lmModule, "60", "60"},
        {"Modül LED · Özel", lmModule, "", ""},
        {"Şerit LED · Harf içi", lmStrip, "", "80"},
        {"Neon / hortum LED · Çizim yolu", lmPath, "", ""},
    };
    ASSERT_EQ(kLedProfiles.size(), std::size(expected));
    for (std::size_t i = 0; i < kLedProfiles.size(); ++i) {
        EXPECT_EQ(kLedProfiles[i].Text, expected[i].text) << i;
        EXPECT_EQ(kLedProfiles[i].Mode, expected[i].mode) << i;
        EXPECT_EQ(kLedProfiles[i].ModulePitchText, expected[i].modulePitch) << i;
        EXPECT_EQ(kLedProfiles[i].RowPitchText, expected[i].rowPitch) << i;
        EXPECT_EQ(ModeForProfileIndex(static_cast<int>(i)), expected[i].mode) << i;
    }
}

TEST(LedProfiles, IndicesWithoutAProfileCountModules) {
    for (int index : {-1, 5, 100, -2147483647 - 1}) {
        EXPECT_EQ(ModeForProfileIndex(index), lmModule) << index;
        EXPECT_FALSE(ProfileAt(index).has_value()) << index;
    }
}

TEST(LedProfiles, InputsFollowTheMode) {
    const TModeInputs module = InputsForMode(lmModule);
    EXPECT_TRUE(module.ModulePitchEnabled);
    EXPECT_TRUE(module.RowPitchEnabled);
    EXPECT_EQ(module.WattsCaption, "Tüketim (W/adet)");

    const TModeInputs strip = InputsForMode(lmStrip);
    EXPECT_FALSE(strip.ModulePitchEnabled);
    EXPECT_TRUE(strip.RowPitchEnabled);
    EXPECT_EQ(strip.WattsCaption, "Tüketim (W/m)");

    const TModeInputs path = InputsForMode(lmPath);
    EXPECT_FALSE(path.ModulePitchEnabled);
    EXPECT_FALSE(path.RowPitchEnabled);
    EXPECT_EQ(path.WattsCaption, "Tüketim (W/m)");
}

TEST(LedProfiles, AProfileChangeWritesPitchesThenEmptiesConsumptionAndVoltage) {
    using W = TInputWrite;
    using E = TInputEdit;
    EXPECT_EQ(ProfileChangeWrites(1),
              (std::vector<W>{
                  {E::ModulePitch, "60"}, {E::RowPitch, "60"}, {E::Watts, ""}, {E::Voltage, ""}}));
    EXPECT_EQ(ProfileChangeWrites(3),
              (std::vector<W>{
                  {E::ModulePitch, ""}, {E::RowPitch, "80"}, {E::Watts, ""}, {E::Voltage, ""}}));
    // Without a profile the pitches keep their texts.
    EXPECT_EQ(ProfileChangeWrites(-1), (std::vector<W>{{E::Watts, ""}, {E::Voltage, ""}}));
}

} // namespace
} // namespace kandilor
