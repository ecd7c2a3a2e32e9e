// CorelDRAW dies in the middle of a read: the stand-in server program is
// killed while the window's worker waits for its answer. The window must
// stay responsive, show the read's error, and read again once a server is
// back. Runs in its own test entry: it starts server programs of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "automation/com/ComErrors.h"
#include "drawing/DrawingModelFile.h"
#include "standin/StandinCorel.h"
#include "tests/windows/standin/StandinComSupport.h"
#include "tests/windows/ui/FormDriver.h"

namespace kandilor::test {
namespace {

bool ReadEnded(const TCalculatorForm& Form) {
    return !Form.ReadUnderWay() && IsWindowEnabled(Form.Host().Control("ReadSelectionButton"));
}

// How the failed call may come back, depending on where the server's death
// caught it; each is told with the system's own text for it.
bool IsServerGoneError(const std::string& Status) {
    for (const HRESULT code : {RPC_E_DISCONNECTED, HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE),
                               HRESULT_FROM_WIN32(RPC_S_CALL_FAILED), RPC_E_SERVERFAULT})
        if (Status == OleErrorText(code))
            return true;
    return false;
}

TEST(StandinServerEnded, TheWindowShowsTheErrorStaysResponsiveAndReadsAgainOnceTheServerIsBack) {
    const std::filesystem::path model(KANDILOR_DEMO_SIGN_MODEL);
    TStandinCorel memory(LoadDrawingModelFile(model));
    const TCorelSelection expected = ReadCorelSelection(memory);
    ASSERT_FALSE(expected.Drawing.empty());

    TCalculatorFormOptions options;
    options.DecimalSeparator = [] { return std::string(","); };
    TCalculatorForm form(std::move(options));
    form.Show(SW_SHOWNORMAL);
    PumpPending(&form);

    {
        TStandinServerProcess server(model, {.HangOn = "SelectionRange"});
        ClickReadButton(form);
        server.WaitUntilHung();

        // The worker is stuck in the call; the window is not.
        SetEditText(form.Host().Control("VoltageEdit"), "");
        TypeText(form.Host().Control("VoltageEdit"), L"12");
        PumpPending(&form);
        EXPECT_EQ(TextOf(form.Host().Control("VoltageEdit")), "12");
        DWORD_PTR answer = 0;
        EXPECT_NE(
            SendMessageTimeoutW(form.Handle(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer), 0);
        EXPECT_FALSE(ReadEnded(form));

        server.Kill();
    }
    ASSERT_TRUE(PumpUntil(
        &form, [&] { return ReadEnded(form); }, std::chrono::minutes(2)))
        << "the read never ended after the server died";
    EXPECT_TRUE(IsServerGoneError(TextOf(form.Host().Control("StatusLabel"))))
        << TextOf(form.Host().Control("StatusLabel"));
    EXPECT_TRUE(form.Selection().Drawing.empty());
    EXPECT_FALSE(form.HasLayout());

    TStandinServerProcess server(model);
    ClickReadButton(form);
    ASSERT_TRUE(PumpUntil(
        &form, [&] { return ReadEnded(form); }, std::chrono::minutes(2)));
    EXPECT_EQ(SelectionDifference(form.Selection(), expected), "")
        << TextOf(form.Host().Control("StatusLabel"));

    const TRecalcResult result = RecalculateAsShown(form);
    EXPECT_EQ(TextOf(form.Host().Control("StatusLabel")), result.StatusText);
    EXPECT_EQ(TextOf(form.Host().Control("QuantityLabel")), result.QuantityText);
    EXPECT_TRUE(form.HasLayout());
    EXPECT_EQ(server.Stop(), 0u);
}

} // namespace
} // namespace kandilor::test
