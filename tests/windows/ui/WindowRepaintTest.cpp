// What the screen shows after the window changes size: the same pixels as a
// whole repaint at that size. A control that keeps the old picture (the
// preview's old fit, a label's old ellipsis or line breaks) shows up as pixels
// that differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/native/support/ContourBuilders.h"
#include "tests/windows/ui/FormFixture.h"
#include "tests/windows/ui/PreviewCapture.h"
#include "ui/ControlTable.h"

namespace kandilor::test {
namespace {

using WindowRepaint = FormFixture;

using namespace std::chrono_literals;

// Long enough that the summary line is cut with an ellipsis in a narrow
// window and shown whole in a wide one.
constexpr const char* kLongDocumentName =
    "Cephe tabelası — ana giriş, ışıklı kutu harfler ve logo, ikinci taslak.cdr";

// The controls (not the panels) over which Shown and Repainted differ, with
// the number of differing pixels of each.
std::string DifferingControls(const TCalculatorForm& Form, const TCapture& Shown,
                              const TCapture& Repainted) {
    std::string names;
    for (const TControlSpec& entry : CalculatorControls()) {
        if (entry.Kind == TControlKind::Panel)
            continue;
        HWND control = Form.Host().Control(entry.Name);
        RECT rect;
        GetClientRect(control, &rect);
        MapWindowPoints(control, Form.Handle(), reinterpret_cast<POINT*>(&rect), 2);
        int differing = 0;
        for (int y = std::max<LONG>(rect.top, 0); y < std::min<LONG>(rect.bottom, Shown.Height);
             ++y)
            for (int x = std::max<LONG>(rect.left, 0); x < std::min<LONG>(rect.right, Shown.Width);
                 ++x)
                if (!(Shown.At(x, y) == Repainted.At(x, y)))
                    ++differing;
        if (differing > 0)
            names += " " + std::string(entry.Name) + " (" + std::to_string(differing) + ")";
    }
    return names;
}

int DifferingPixels(const TCapture& A, const TCapture& B) {
    int differing = 0;
    for (std::size_t i = 0; i < A.Pixels.size() && i < B.Pixels.size(); ++i)
        if ((A.Pixels[i] & 0xFFFFFF) != (B.Pixels[i] & 0xFFFFFF))
            ++differing;
    return differing;
}

struct TSizeChange {
    const char* Name;
    std::function<void(HWND)> Apply;
};

// Grows, shrinks, maximises and restores the window; after each change the
// screen must show what a whole repaint at that size shows.
void ExpectEverySizeChangeRepaintedWhole(TCalculatorForm& Form) {
    // Sizes at 96 DPI, scaled to the window's; from the screen's top-left
    // corner, so that the largest stays on a virtual screen of 2560 x 1600
    // at twice the resolution.
    const int dpi = Form.Dpi();
    const auto resize = [dpi](int Width, int Height) {
        return [=](HWND Window) {
            ResizeClient(Window, ScaleForDpi(Width, dpi), ScaleForDpi(Height, dpi), dpi);
        };
    };
    SetWindowPos(Form.Handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const TSizeChange changes[] = {
        {"narrower and lower", resize(900, 680)},
        {"wider and higher", resize(1200, 740)},
        {"back to the start", resize(1050, 710)},
        {"maximised", [](HWND Window) { ShowWindow(Window, SW_MAXIMIZE); }},
        {"restored", [](HWND Window) { ShowWindow(Window, SW_RESTORE); }},
        {"narrowest", resize(850, 660)},
    };
    for (const TSizeChange& change : changes) {
        SCOPED_TRACE(change.Name);
        const SIZE before = ClientSize(Form.Handle());
        change.Apply(Form.Handle());
        PumpFor(&Form, 300ms);
        const SIZE after = ClientSize(Form.Handle());
        ASSERT_TRUE(before.cx != after.cx || before.cy != after.cy) << "the size did not change";

        const TCapture shown = CaptureFromScreen(Form.Handle());
        RedrawWindow(Form.Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(&Form, 100ms);
        const TCapture repainted = CaptureFromScreen(Form.Handle());
        ASSERT_EQ(shown.Width, repainted.Width);
        ASSERT_EQ(shown.Height, repainted.Height);
        EXPECT_EQ(DifferingPixels(shown, repainted), 0)
            << "differing over:" << DifferingControls(Form, shown, repainted);
    }
}

// A drawing read: the preview's fit, the summary line cut with an ellipsis
// when narrow, the results.
TEST_F(WindowRepaint, AfterARead) {
    TCorelSelection selection = SquareLetterSelection(kLongDocumentName, 1200, 300);
    selection.Drawing.push_back({OpenPath({{0, 400}, {600, 520}, {1200, 400}}, 1300)});
    selection.SkippedShapes = 2;
    ReadThrough(selection);
    SetEditText(Form->Host().Control("VoltageEdit"), "12");
    SetEditText(Form->Host().Control("WattsEdit"), "0,72");
    ASSERT_TRUE(Form->HasLayout());
    PumpFor(Form.get(), 200ms);
    ExpectEverySizeChangeRepaintedWhole(*Form);
}

// A failed read: the placeholder centred in the preview, and a message long
// enough that the status text wraps differently at each width.
TEST_F(WindowRepaint, AfterAFailedRead) {
    Script.FailWith(
        "CorelDRAW ile bağlantı kurulamadı: sunucu çağrıyı yanıtlamadı, belge kapatılmış "
        "ya da program kilitlenmiş olabilir. CorelDRAW’ı yeniden başlatıp seçimi bir "
        "kez daha okuyun; sorun sürerse belgeyi kaydedip bilgisayarı yeniden başlatın.");
    Script.Release();
    ClickReadButton(*Form);
    ASSERT_TRUE(WaitReadEnded());
    ASSERT_FALSE(Form->HasLayout());
    PumpFor(Form.get(), 200ms);
    ExpectEverySizeChangeRepaintedWhole(*Form);
}

} // namespace
} // namespace kandilor::test
