// Reading after reading, profile after profile, keystroke after keystroke:
// the window's GDI and USER objects stay as many as they were.
#include <gtest/gtest.h>

#include <vector>

#include "tests/windows/ui/FormFixture.h"
#include "tests/windows/ui/GuiObjects.h"

namespace kandilor::test {
namespace {

using GuiResources = FormFixture;

TEST_F(GuiResources, TheCountsSeeObjectsComeAndGo) {
    const int gdi = GdiObjects();
    const int user = UserObjects();
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < 10; ++i)
        brushes.push_back(CreateSolidBrush(RGB(i, 0, 0)));
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    EXPECT_EQ(GdiObjects(), gdi + 10);
    EXPECT_EQ(UserObjects(), user + 1);
    for (HBRUSH brush : brushes)
        DeleteObject(brush);
    DestroyWindow(window);
    EXPECT_EQ(GdiObjects(), gdi);
    EXPECT_EQ(UserObjects(), user);
}

TEST_F(GuiResources, TwoHundredReadsProfileChangesAndTypingLeaveNoObjectBehind) {
    const auto cycle = [&](int I) {
        if (I % 3 == 2)
            Script.FailWith("CorelDRAW’da bir çizim açın.");
        else
            Script.ReturnSelection(SquareLetterSelection("Tabela", 1200 + I, 300));
        ClickReadButton(*Form);
        ASSERT_TRUE(WaitReadEnded());
        PickProfile(*Form, I % 5);
        SetEditText(Form->Host().Control("RowPitchEdit"), I % 2 ? "90" : "110");
        // Typed, with a mistake taken back: every key recalculates and
        // repaints the results and the preview.
        SetEditText(Form->Host().Control("VoltageEdit"), "");
        TypeText(Form->Host().Control("VoltageEdit"), I % 2 ? L"12" : L"24");
        TypeText(Form->Host().Control("WattsEdit"), L"9\b");
        TypeText(Form->Host().Control("WattsEdit"), I % 4 ? L"5" : L"");
        ASSERT_EQ(TextOf(Form->Host().Control("VoltageEdit")), I % 2 ? "12" : "24");
        RedrawWindow(Form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    };
    // Caches fill on first use: every brush colour, the fonts, the workers'
    // hidden window.
    for (int i = 0; i < 6; ++i)
        cycle(i);
    PumpPending(Form.get());
    const int gdi = GdiObjects();
    const int user = UserObjects();

    for (int i = 0; i < 200; ++i)
        cycle(i);
    PumpPending(Form.get());

    EXPECT_EQ(GdiObjects(), gdi);
    EXPECT_EQ(UserObjects(), user);
}

} // namespace
} // namespace kandilor::test
