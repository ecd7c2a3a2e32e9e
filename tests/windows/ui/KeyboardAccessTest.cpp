// The window without a mouse: keystrokes go through the system's input
// queue (SendInput) and the window's own message loop, as the keyboard's do;
// what a screen reader hears is asked through the system's accessibility
// objects (oleacc).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/native/support/ContourBuilders.h"
#include "tests/windows/ui/FormFixture.h"
#include "tests/windows/ui/KeyChord.h"
#include "tests/windows/ui/PreviewCapture.h"
#include "ui/ControlTable.h"
#include "win32/Utf16.h"

namespace kandilor::test {
namespace {

using namespace std::chrono_literals;

// Presses the keys together, the first ones held while the last is struck,
// and runs the window's messages until the keystrokes are through.
void Press(TCalculatorForm& Form, std::initializer_list<WORD> Keys) {
    StrikeChord(Keys);
    PumpFor(&Form, 150ms);
}

// The accessible object of a window's client area, as a screen reader gets it.
class TAccessible {
public:
    // The interface's identifier comes from the header: the import library's
    // IID_IAccessible is the address of an import, not the identifier.
    explicit TAccessible(HWND Window) {
        const HRESULT result =
            AccessibleObjectFromWindow(Window, static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&FObject));
        if (FAILED(result) || FObject == nullptr)
            ADD_FAILURE() << "no accessible object, error 0x" << std::hex << result;
    }

    // The object that has the focus inside this one, as a screen reader
    // asks after each keystroke; its window, or null when it names none.
    HWND FocusedWindow() const {
        if (FObject == nullptr)
            return nullptr;
        VARIANT focus;
        VariantInit(&focus);
        if (FAILED(FObject->get_accFocus(&focus)))
            return nullptr;
        HWND window = nullptr;
        if (focus.vt == VT_DISPATCH && focus.pdispVal != nullptr) {
            IOleWindow* oleWindow = nullptr;
            if (SUCCEEDED(focus.pdispVal->QueryInterface(__uuidof(IOleWindow),
                                                         reinterpret_cast<void**>(&oleWindow)))) {
                oleWindow->GetWindow(&window);
                oleWindow->Release();
            }
        }
        VariantClear(&focus);
        return window;
    }
    ~TAccessible() {
        if (FObject != nullptr)
            FObject->Release();
    }
    TAccessible(const TAccessible&) = delete;
    TAccessible& operator=(const TAccessible&) = delete;

    std::string Name() const {
        if (FObject == nullptr)
            return "";
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        if (FAILED(FObject->get_accName(self, &name)) || name == nullptr)
            return "";
        const std::string text = Utf16ToUtf8(std::wstring(name, SysStringLen(name)));
        SysFreeString(name);
        return text;
    }

    long Role() const {
        if (FObject == nullptr)
            return 0;
        VARIANT self, role;
        VariantInit(&self);
        VariantInit(&role);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        if (FAILED(FObject->get_accRole(self, &role)) || role.vt != VT_I4)
            return 0;
        return role.lVal;
    }

private:
    IAccessible* FObject = nullptr;
};

class KeyboardAccess : public FormFixture {
protected:
    void SetUp() override {
        const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        FComInitialised = SUCCEEDED(result);
        FormFixture::SetUp();
        SetForegroundWindow(Form->Handle());
        PumpFor(Form.get(), 100ms);
        ASSERT_EQ(GetForegroundWindow(), Form->Handle());
    }
    void TearDown() override {
        FormFixture::TearDown();
        if (FComInitialised)
            CoUninitialize();
    }

    // The table's name of the control that has the focus.
    std::string Focused() const {
        HWND focus = GetFocus();
        for (const TControlSpec& entry : CalculatorControls())
            if (Form->Host().Control(entry.Name) == focus)
                return std::string(entry.Name);
        return "(not a control of the window)";
    }

    bool FComInitialised = false;
};

TEST_F(KeyboardAccess, TabAndShiftTabVisitTheControlsInTheTablesOrder) {
    const std::vector<std::string_view> order = FocusOrder();
    ASSERT_EQ(order.size(), 7u);
    ASSERT_EQ(Focused(), order.front());

    std::vector<std::string> forward{Focused()};
    for (std::size_t i = 0; i < order.size(); ++i) {
        Press(*Form, {VK_TAB});
        forward.push_back(Focused());
    }
    std::vector<std::string> backward{Focused()};
    for (std::size_t i = 0; i < order.size(); ++i) {
        Press(*Form, {VK_SHIFT, VK_TAB});
        backward.push_back(Focused());
    }

    std::vector<std::string> expected(order.begin(), order.end());
    expected.emplace_back(order.front());
    EXPECT_EQ(forward, expected);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(backward, expected);
}

TEST_F(KeyboardAccess, AltDownOpensTheProfileListAndTheKeysChooseFromIt) {
    Press(*Form, {VK_TAB});
    ASSERT_EQ(Focused(), "ProfileCombo");

    Press(*Form, {VK_MENU, VK_DOWN});
    EXPECT_TRUE(SendMessageW(Form->Host().Control("ProfileCombo"), CB_GETDROPPEDSTATE, 0, 0));
    // Each step down changes the profile at once; the third, to strip LED,
    // relabels the consumption and so lays the window out anew while the
    // list is open. The list stays open through it.
    for (int i = 0; i < 3; ++i)
        Press(*Form, {VK_DOWN});
    EXPECT_EQ(Form->Mode(), lmStrip);
    EXPECT_TRUE(SendMessageW(Form->Host().Control("ProfileCombo"), CB_GETDROPPEDSTATE, 0, 0));
    // Enter takes the item and closes the list; it does not read.
    Press(*Form, {VK_RETURN});
    EXPECT_FALSE(SendMessageW(Form->Host().Control("ProfileCombo"), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(Form->Host().Control("ProfileCombo"), CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(Form->Mode(), lmStrip);
    EXPECT_EQ(TextOf(Form->Host().Control("RowPitchEdit")), "80");
    EXPECT_EQ(Script.Started(), 0);
    EXPECT_EQ(Focused(), "ProfileCombo");
}

TEST_F(KeyboardAccess, TypingANumberAndEnterInAnEditBoxReads) {
    for (int i = 0; i < 4; ++i)
        Press(*Form, {VK_TAB});
    ASSERT_EQ(Focused(), "VoltageEdit");
    Script.ReturnSelection(SquareLetterSelection("Tabela", 1200, 300));
    Script.Hold();

    Press(*Form, {'1'});
    Press(*Form, {'2'});
    EXPECT_EQ(TextOf(Form->Host().Control("VoltageEdit")), "12");
    Press(*Form, {VK_RETURN});

    ASSERT_TRUE(Script.WaitStarted(1));
    EXPECT_TRUE(Form->ReadUnderWay());
    Script.Release();
    ASSERT_TRUE(WaitReadEnded());
    EXPECT_TRUE(Form->HasLayout());
    EXPECT_EQ(Focused(), "VoltageEdit");
}

// Wherever the focus is, it shows: the button draws its focus rectangle, an
// edit box its caret, the list its chosen item highlighted. (Wine keeps no
// focus-cue state, so the window's clearing of the hidden cues at start
// cannot show here.)
TEST_F(KeyboardAccess, TheFocusIsAlwaysVisible) {
    ASSERT_EQ(Focused(), "ReadSelectionButton");
    const TCapture focusedButton = CaptureFromScreen(Form->Host().Control("ReadSelectionButton"));
    Press(*Form, {VK_TAB});
    ASSERT_EQ(Focused(), "ProfileCombo");
    const TCapture plainButton = CaptureFromScreen(Form->Host().Control("ReadSelectionButton"));
    EXPECT_NE(focusedButton.Pixels, plainButton.Pixels)
        << "the button looks the same with and without the focus";

    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const TColor highlightColor{GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)};
    EXPECT_GT(CaptureFromScreen(Form->Host().Control("ProfileCombo")).Count(highlightColor), 0);

    for (int i = 0; i < 5; ++i) {
        Press(*Form, {VK_TAB});
        SCOPED_TRACE(Focused());
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
        EXPECT_EQ(info.hwndCaret, GetFocus());
    }
    Press(*Form, {VK_TAB});
    EXPECT_EQ(CaptureFromScreen(Form->Host().Control("ProfileCombo")).Count(highlightColor), 0)
        << "the list shows a highlight without the focus";
}

// A screen reader names each edit box after the label the table ties to it,
// and follows a caption that the profile changes. The name comes from the
// label standing directly before the input among its siblings, which is
// checked for the list too: Wine's accessibility gives a drop-down list and
// a button only the generic client object (named by the chosen item, no
// role of their own), where Windows names the list after its label the
// same way.
TEST_F(KeyboardAccess, EachInputIsNamedAfterItsLabel) {
    for (const TControlSpec& entry : CalculatorControls()) {
        if (entry.FocusControl.empty())
            continue;
        SCOPED_TRACE(std::string(entry.FocusControl));
        HWND control = Form->Host().Control(entry.FocusControl);
        EXPECT_EQ(GetWindow(control, GW_HWNDPREV), Form->Host().Control(entry.Name));
        if (FindControl(entry.FocusControl)->Kind != TControlKind::Edit)
            continue;
        const TAccessible accessible(control);
        EXPECT_EQ(accessible.Name(), entry.Text);
        EXPECT_EQ(accessible.Role(), ROLE_SYSTEM_TEXT);
    }
    EXPECT_EQ(TAccessible(Form->Host().Control("ReadSelectionButton")).Name(),
              "CorelDRAW seçimini oku");

    PickProfile(*Form, 3);
    EXPECT_EQ(TAccessible(Form->Host().Control("WattsEdit")).Name(), "Tüketim (W/m)");
    EXPECT_EQ(TAccessible(Form->Host().Control("ModulePitchEdit")).Name(), "Modül aralığı (mm)");
}

// What a screen reader follows while Tab walks the window: the window's
// accessible object reports the focus on each stop in the table's order, and
// each edit box is announced by its label.
TEST_F(KeyboardAccess, TheAccessibleFocusFollowsTabAndAnnouncesTheLabels) {
    const TAccessible window(Form->Handle());
    const std::vector<std::string_view> order = FocusOrder();
    std::vector<std::string> stops, edits;
    for (std::size_t i = 0; i <= order.size(); ++i) {
        if (i > 0)
            Press(*Form, {VK_TAB});
        HWND focused = window.FocusedWindow();
        EXPECT_EQ(focused, GetFocus());
        stops.push_back(Focused());
        if (const TControlSpec* entry = FindControl(stops.back());
            entry != nullptr && entry->Kind == TControlKind::Edit)
            edits.push_back(TAccessible(focused).Name());
    }
    std::vector<std::string> expected(order.begin(), order.end());
    expected.emplace_back(order.front());
    EXPECT_EQ(stops, expected);
    EXPECT_THAT(edits, ::testing::ElementsAre("Modül aralığı (mm)", "Sıra aralığı (mm)",
                                              "Ürün voltajı (V DC)", "Tüketim (W/adet)",
                                              "Kapasite payı (%)"));
}

} // namespace
} // namespace kandilor::test
