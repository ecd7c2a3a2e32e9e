// What a user may paste into the pitch and power boxes: thousands of digits,
// NULs and control characters, direction marks, digits of other scripts.
// Each text either stands for the number it plainly holds, and then gives
// exactly the results of that number typed plainly, or gives the box's
// message; nothing else, and never a crash.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/Recalculation.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using namespace std::string_literals;

const std::string kPitchMessage =
    "Yerleşim aralıklarını milimetre cinsinden, sıfırdan büyük girin.";
const std::string kPowerInputsMessage =
    "Trafo hesabı için voltaj, tüketim ve kapasite payını girin.";

// A 100 mm square: at a row pitch of 100 one row, at a module pitch of 25
// four modules.
TCorelSelection Letter() {
    TCorelSelection selection;
    selection.DocumentName = "Tabela";
    selection.Drawing = {{test::Square(0, 0, 100, 100)}};
    return selection;
}

struct TTexts {
    std::string ModulePitch = "25";
    std::string RowPitch = "100";
    std::string Voltage = "12";
    std::string Watts = "0,72";
    std::string Reserve = "20";
};

TRecalcResult Recalc(const TTexts& Texts) {
    const TCorelSelection selection = Letter();
    TRecalcInputs inputs(lmModule, selection);
    inputs.ModulePitchText = Texts.ModulePitch;
    inputs.RowPitchText = Texts.RowPitch;
    inputs.VoltageText = Texts.Voltage;
    inputs.WattsText = Texts.Watts;
    inputs.ReserveText = Texts.Reserve;
    return RecalculateResults(inputs);
}

void ExpectSameResults(const TRecalcResult& Actual, const TRecalcResult& Expected) {
    EXPECT_EQ(Actual.Layout, Expected.Layout);
    EXPECT_EQ(Actual.HasLayout, Expected.HasLayout);
    EXPECT_EQ(Actual.SelectionText, Expected.SelectionText);
    EXPECT_EQ(Actual.QuantityText, Expected.QuantityText);
    EXPECT_EQ(Actual.StatusText, Expected.StatusText);
    EXPECT_EQ(Actual.PowerText, Expected.PowerText);
}

const std::string kThousandZeros(3000, '0');

struct TBadText {
    const char* What;
    std::string Text;
    // The plain text of the number it stands for; empty when it is no number.
    std::string Plain;
};

// Texts built around 25 (a pitch) or 12 (a voltage): Number is that value.
std::vector<TBadText> BadTexts(const std::string& Number) {
    return {
        {"a one and thousands of zeros", "1" + kThousandZeros, ""},
        {"thousands of nines", std::string(3000, '9'), ""},
        {"thousands of leading zeros", kThousandZeros + Number, Number},
        {"thousands of trailing decimals", Number + "," + kThousandZeros, Number},
        {"thousands of zeros before the digits after the point", "0." + kThousandZeros + "1",
         "0"}, // below the smallest double
        {"an exponent of thousands of digits", Number + "e" + kThousandZeros, Number},
        {"a huge negative exponent", Number + "e-" + std::string(3000, '9'), "0"},
        {"a NUL inside", Number.substr(0, 1) + "\0"s + Number.substr(1), ""},
        {"a NUL at the end", Number + "\0"s, Number},
        {"control characters around", "\x01\x1F"s + Number + "\x1B\r\n", Number},
        {"a tab inside", Number.substr(0, 1) + "\t" + Number.substr(1), ""},
        {"DEL at the end", Number + "\x7F", ""},
        {"a right-to-left mark before", "\u200F" + Number, ""},
        {"a left-to-right mark after", Number + "\u200E", ""},
        {"an Arabic letter mark before", "\u061C" + Number, ""},
        {"a no-break space before", "\u00A0" + Number, ""},
        {"full-width digits", Number == "25" ? "\uFF12\uFF15" : "\uFF11\uFF12", ""},
        {"Arabic-Indic digits", Number == "25" ? "\u0662\u0665" : "\u0661\u0662", ""},
        {"a full-width point", Number + "\uFF0E5", ""},
        {"a lone UTF-8 continuation byte", Number + "\x80", ""},
        {"a truncated UTF-8 sequence", "\xE2\x80"s + Number, ""},
    };
}

TEST(BadNumberText, PitchTextsGiveTheirNumberOrThePitchMessage) {
    for (const TBadText& bad : BadTexts("25")) {
        SCOPED_TRACE(bad.What);
        for (bool modulePitch : {true, false}) {
            TTexts texts;
            (modulePitch ? texts.ModulePitch : texts.RowPitch) = bad.Text;
            const TRecalcResult result = Recalc(texts);
            if (bad.Plain.empty() || bad.Plain == "0") {
                EXPECT_EQ(result.StatusText, kPitchMessage);
                EXPECT_EQ(result.QuantityText, "—");
                EXPECT_EQ(result.PowerText, "");
                EXPECT_FALSE(result.HasLayout);
                continue;
            }
            TTexts plain;
            (modulePitch ? plain.ModulePitch : plain.RowPitch) = bad.Plain;
            ExpectSameResults(result, Recalc(plain));
        }
    }
}

TEST(BadNumberText, PowerTextsGiveTheirNumberOrThePowerMessage) {
    for (const TBadText& bad : BadTexts("12")) {
        SCOPED_TRACE(bad.What);
        for (std::string TTexts::*field : {&TTexts::Voltage, &TTexts::Watts, &TTexts::Reserve}) {
            TTexts texts;
            texts.*field = bad.Text;
            const TRecalcResult result = Recalc(texts);
            EXPECT_EQ(result.QuantityText, "4 adet");
            EXPECT_EQ(result.StatusText, "Harf içi yerleşim tahmini.");
            if (bad.Plain.empty()) {
                EXPECT_EQ(result.PowerText, kPowerInputsMessage);
                continue;
            }
            TTexts plain;
            plain.*field = bad.Plain;
            ExpectSameResults(result, Recalc(plain));
        }
    }
}

// The plain values the texts above are compared with, so that a sameness
// of two broken results cannot pass for a right one.
TEST(BadNumberText, PlainTextsGiveTheExpectedEstimate) {
    const TRecalcResult result = Recalc(TTexts{});
    EXPECT_EQ(result.QuantityText, "4 adet");
    EXPECT_EQ(result.PowerText, "Yük 2,88 W   ·   Trafo 12 V DC / en az 0,29 A (3,5 W)");
}

} // namespace
} // namespace kandilor
