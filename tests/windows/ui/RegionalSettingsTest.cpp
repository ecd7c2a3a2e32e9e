// Numbers shown with the decimal separator of the user's regional settings,
// read again by every recalculation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/windows/ui/FormFixture.h"
#include "win32/RegionalSettings.h"

namespace kandilor::test {
namespace {

// Run once per locale by the test list: KANDILOR_EXPECTED_DECIMAL names the
// separator that locale must give (a comma under tr_TR, a point under
// en_US); without it the window must agree with what the system reports.
TEST(RegionalSettings, TheWindowShowsTheUsersDecimalSeparator) {
    const char* expectedByLocale = std::getenv("KANDILOR_EXPECTED_DECIMAL");
    const std::string separator = UserDecimalSeparator();
    if (expectedByLocale != nullptr) {
        EXPECT_EQ(separator, expectedByLocale);
    }

    TScriptedRead script;
    script.ReturnSelection(SquareLetterSelection("Tabela", 1200.5, 300));
    {
        TCalculatorFormOptions options;
        options.ReadSelection = script.Function();
        TCalculatorForm form(std::move(options));
        SetEditText(form.Host().Control("VoltageEdit"), "12,5");
        SetEditText(form.Host().Control("WattsEdit"), "1");
        SetEditText(form.Host().Control("ReserveEdit"), "0");
        ClickReadButton(form);
        ASSERT_TRUE(PumpUntil(&form, [&] { return !form.ReadUnderWay(); }));
        EXPECT_EQ(TextOf(form.Host().Control("SelectionLabel")),
                  "Tabela  ·  1 vektör nesne  ·  1200" + separator + "5 × 300" + separator +
                      "0 mm");
        EXPECT_NE(
            TextOf(form.Host().Control("PowerResultLabel")).find("Trafo 12" + separator + "5 V DC"),
            std::string::npos)
            << TextOf(form.Host().Control("PowerResultLabel"));
    }
    EXPECT_TRUE(PumpUntil(nullptr, [&] { return script.Holders() == 1; }));
}

using RegionalSeparator = FormFixture;

TEST_F(RegionalSeparator, AChangedSettingAppliesFromTheNextRecalculation) {
    std::string separator = ",";
    Form = MakeForm([&separator] { return separator; });
    ReadThrough(SquareLetterSelection("Tabela", 1200.5, 300));
    EXPECT_EQ(TextOf(Form->Host().Control("SelectionLabel")),
              "Tabela  ·  1 vektör nesne  ·  1200,5 × 300,0 mm");

    separator = ".";
    TypeText(Form->Host().Control("VoltageEdit"), L"1");
    EXPECT_EQ(TextOf(Form->Host().Control("SelectionLabel")),
              "Tabela  ·  1 vektör nesne  ·  1200.5 × 300.0 mm");
}

} // namespace
} // namespace kandilor::test
