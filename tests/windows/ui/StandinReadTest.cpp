// The whole reading path against the stand-in CorelDRAW served from another
// process: the worker's COM apartment, the COM connector finding the running
// server, the reader, the hand-over. Runs only in its own test entry, under
// scripts/with-standin serving tests/windows/standin/Tabela.model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "tests/windows/ui/FormFixture.h"

namespace kandilor::test {
namespace {

TEST(StandinRead, ReadsTheServedDrawingAndShowsItsResults) {
    TCalculatorFormOptions options;
    options.DecimalSeparator = [] { return std::string(","); };
    TCalculatorForm form(std::move(options));
    form.Show(SW_SHOWNORMAL);
    SetEditText(form.VoltageEdit, "12");
    SetEditText(form.WattsEdit, "0,72");

    ClickReadButton(form);
    EXPECT_EQ(TextOf(form.SelectionLabel), kReading);
    ASSERT_TRUE(PumpUntil(
        &form, [&] { return !form.ReadUnderWay() && IsWindowEnabled(form.ReadSelectionButton); },
        std::chrono::minutes(3)));

    ASSERT_EQ(form.Selection().DocumentName, "Tabela.cdr") << TextOf(form.StatusLabel);
    ASSERT_FALSE(form.Selection().Drawing.empty());
    EXPECT_THAT(TextOf(form.SelectionLabel), ::testing::StartsWith("Tabela.cdr  ·  "));

    const TRecalcResult expected = RecalculateAsShown(form);
    EXPECT_EQ(TextOf(form.SelectionLabel), expected.SelectionText);
    EXPECT_EQ(TextOf(form.QuantityLabel), expected.QuantityText);
    EXPECT_EQ(TextOf(form.StatusLabel), expected.StatusText);
    EXPECT_EQ(TextOf(form.PowerResultLabel), expected.PowerText);
    EXPECT_EQ(form.HasLayout(), expected.HasLayout);
}

} // namespace
} // namespace kandilor::test
