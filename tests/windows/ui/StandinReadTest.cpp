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
    SetEditText(form.Host().Control("VoltageEdit"), "12");
    SetEditText(form.Host().Control("WattsEdit"), "0,72");

    ClickReadButton(form);
    EXPECT_EQ(TextOf(form.Host().Control("SelectionLabel")), kReading);
    ASSERT_TRUE(PumpUntil(
        &form,
        [&] {
            return !form.ReadUnderWay() &&
                   IsWindowEnabled(form.Host().Control("ReadSelectionButton"));
        },
        std::chrono::minutes(3)));

    ASSERT_EQ(form.Selection().DocumentName, "Tabela.cdr")
        << TextOf(form.Host().Control("StatusLabel"));
    ASSERT_FALSE(form.Selection().Drawing.empty());
    EXPECT_THAT(TextOf(form.Host().Control("SelectionLabel")),
                ::testing::StartsWith("Tabela.cdr  ·  "));

    const TRecalcResult expected = RecalculateAsShown(form);
    EXPECT_EQ(TextOf(form.Host().Control("SelectionLabel")), expected.SelectionText);
    EXPECT_EQ(TextOf(form.Host().Control("QuantityLabel")), expected.QuantityText);
    EXPECT_EQ(TextOf(form.Host().Control("StatusLabel")), expected.StatusText);
    EXPECT_EQ(TextOf(form.Host().Control("PowerResultLabel")), expected.PowerText);
    EXPECT_EQ(form.HasLayout(), expected.HasLayout);
}

} // namespace
} // namespace kandilor::test
