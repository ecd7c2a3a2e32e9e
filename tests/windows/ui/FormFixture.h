#pragma once
// The calculator window made for a test: shown, reading through a scripted
// read, numbers shown with a decimal comma unless the test says otherwise.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "estimate/Recalculation.h"
#include "tests/windows/ui/FormDriver.h"
#include "tests/windows/ui/ScriptedRead.h"
#include "ui/win32/CalculatorForm.h"

namespace kandilor::test {

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override { Form = MakeForm(); }

    void TearDown() override {
        // No worker may be left waiting on the script, nor running past the test.
        Script.Release();
        Form.reset();
        EXPECT_TRUE(PumpUntil(nullptr, [&] { return Script.Holders() == 1; }))
            << "a worker did not end";
    }

    // Without ChoosePrinter, the system's print dialog asks for a printer.
    std::unique_ptr<TCalculatorForm> MakeForm(
        std::function<std::string()> DecimalSeparator = [] { return std::string(","); },
        std::function<std::optional<TPrinterDc>(HWND Owner)> ChoosePrinter = {}) {
        TCalculatorFormOptions options;
        options.ReadSelection = Script.Function();
        options.DecimalSeparator = std::move(DecimalSeparator);
        options.ChoosePrinter = std::move(ChoosePrinter);
        auto form = std::make_unique<TCalculatorForm>(std::move(options));
        form->Show(SW_SHOWNORMAL);
        PumpPending(form.get());
        return form;
    }

    // A whole read: the button pressed, the worker's end handed over.
    void ReadThrough(TCorelSelection Selection) {
        Script.ReturnSelection(std::move(Selection));
        Script.Release();
        ClickReadButton(*Form);
        ASSERT_TRUE(WaitReadEnded());
    }

    bool WaitReadEnded() {
        return PumpUntil(Form.get(), [&] {
            return !Form->ReadUnderWay() &&
                   IsWindowEnabled(Form->Host().Control("ReadSelectionButton"));
        });
    }

    // What the portable recalculation makes of the window's current inputs.
    TRecalcResult Expected(const std::string& DecimalSeparator = ",") const {
        return RecalculateAsShown(*Form, DecimalSeparator);
    }

    void ExpectShows(const TRecalcResult& Result) const {
        EXPECT_EQ(TextOf(Form->Host().Control("PreviewTitleLabel")), Result.PreviewTitle);
        EXPECT_EQ(TextOf(Form->Host().Control("SelectionLabel")), Result.SelectionText);
        EXPECT_EQ(TextOf(Form->Host().Control("QuantityLabel")), Result.QuantityText);
        EXPECT_EQ(TextOf(Form->Host().Control("StatusLabel")), Result.StatusText);
        EXPECT_EQ(TextOf(Form->Host().Control("PowerResultLabel")), Result.PowerText);
        EXPECT_EQ(Form->HasLayout(), Result.HasLayout);
        EXPECT_EQ(Form->Layout(), Result.Layout);
    }

    TScriptedRead Script;
    std::unique_ptr<TCalculatorForm> Form;
};

inline constexpr const char* kPrompt = "CorelDRAW’da harfleri veya LED yollarını seçin.";
inline constexpr const char* kReading = "CorelDRAW seçimi okunuyor…";

} // namespace kandilor::test
