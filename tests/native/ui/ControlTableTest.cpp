/*
 * Pins the calculator window's control table and the arithmetic that lays it out. The expected
 * rectangles are written down once for the starting size at 96 DPI, relative to each control's
 * parent; the layout cases run LayoutControls at that size, at a larger one and at other
 * resolutions, and compare the results by name or by position. The order of the expected rows
 * matters, because the first case walks them in step with the table and the placements. The
 * remaining cases look controls up by name and check their texts, fonts, flags and the order in
 * which focus moves.
 */
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ui/ControlTable.h"

namespace kandilor {
namespace {

// Coordinates are relative to the parent, not the window. ProfileCombo at (18, 80) in
// SettingsPanel at (20, 18) in BodyPanel at (0, 91) therefore appears at (38, 189) in the client
// area.
struct DesignRow {
    const char* name;
    const char* parent;
    TScreenRect rect; // left, top, right, bottom
};

// Every control as laid out at start: 1050 x 710 client pixels at 96 DPI.
const DesignRow kDesign[] = {
    {"HeaderPanel", "CalculatorForm", {0, 0, 1050, 91}},
    {"TitleLabel", "HeaderPanel", {24, 13, 24 + 313, 13 + 42}},
    {"SubtitleLabel", "HeaderPanel", {25, 55, 25 + 329, 55 + 17}},
    {"ReadSelectionButton", "HeaderPanel", {824, 10, 824 + 202, 10 + 32}},
    {"BodyPanel", "CalculatorForm", {0, 91, 1050, 91 + 619}},
    {"SettingsPanel", "BodyPanel", {20, 18, 20 + 291, 18 + 581}},
    {"SettingsTitleLabel", "SettingsPanel", {18, 17, 18 + 114, 17 + 28}},
    {"LedTypeLabel", "SettingsPanel", {18, 59, 18 + 45, 59 + 15}},
    {"ProfileCombo", "SettingsPanel", {18, 80, 18 + 255, 80 + 25}},
    {"ModulePitchLabel", "SettingsPanel", {18, 132, 18 + 103, 132 + 15}},
    {"RowPitchLabel", "SettingsPanel", {151, 132, 151 + 87, 132 + 15}},
    {"ModulePitchEdit", "SettingsPanel", {18, 153, 18 + 119, 153 + 25}},
    {"RowPitchEdit", "SettingsPanel", {151, 153, 151 + 122, 153 + 25}},
    {"PitchHelpLabel", "SettingsPanel", {18, 194, 18 + 253, 194 + 46}},
    {"PowerTitleLabel", "SettingsPanel", {18, 256, 18 + 116, 256 + 28}},
    {"VoltageLabel", "SettingsPanel", {18, 296, 18 + 98, 296 + 15}},
    {"WattsLabel", "SettingsPanel", {151, 296, 151 + 93, 296 + 15}},
    {"VoltageEdit", "SettingsPanel", {18, 317, 18 + 119, 317 + 25}},
    {"WattsEdit", "SettingsPanel", {151, 317, 151 + 122, 317 + 25}},
    {"ReserveLabel", "SettingsPanel", {18, 360, 18 + 90, 360 + 15}},
    {"ReserveEdit", "SettingsPanel", {18, 381, 18 + 119, 381 + 25}},
    {"PowerHelpLabel", "SettingsPanel", {18, 425, 18 + 253, 425 + 55}},
    {"ContentPanel", "BodyPanel", {327, 18, 327 + 703, 18 + 581}},
    {"PreviewPanel", "ContentPanel", {0, 0, 703, 403}},
    {"PreviewTitleLabel", "PreviewPanel", {18, 12, 18 + 186, 12 + 28}},
    {"SelectionLabel", "PreviewPanel", {18, 42, 18 + 651, 42 + 19}},
    {"DrawingPreview", "PreviewPanel", {18, 70, 18 + 667, 70 + 317}},
    {"ResultsPanel", "ContentPanel", {0, 417, 703, 417 + 164}},
    {"QuantityTitleLabel", "ResultsPanel", {18, 13, 18 + 73, 13 + 17}},
    {"QuantityLabel", "ResultsPanel", {18, 36, 18 + 29, 36 + 40}},
    {"PowerResultLabel", "ResultsPanel", {18, 86, 18 + 651, 86 + 19}},
    {"StatusLabel", "ResultsPanel", {18, 112, 18 + 651, 112 + 48}},
    // Beyond the fixed layout: the notes on the drawing at the settings' foot.
    {"NotesLabel", "SettingsPanel", {18, 492, 18 + 253, 492 + 75}},
};

// Keyed by name, so cases can pick a control without knowing its position in the table; a misspelt
// name makes at() throw and the test fail.
std::map<std::string, TScreenRect> RectsAt(std::int32_t width, std::int32_t height,
                                           std::int32_t dpi) {
    std::map<std::string, TScreenRect> rects;
    for (const TControlPlacement& p : LayoutControls(width, height, dpi))
        rects[std::string(p.Control->Name)] = p.Rect;
    return rects;
}

// Shifts both pairs of edges alike, so the size stays: what a control anchored to the far side
// should do.
TScreenRect Moved(TScreenRect r, std::int32_t dx, std::int32_t dy) {
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

TEST(ControlLayout, StartingLayoutReproducesTheTable) {
    const std::vector<TControlSpec>& controls = CalculatorControls();
    // Both lengths are asserted before the loop, which indexes the placements and kDesign
    // together.
    ASSERT_EQ(controls.size(), std::size(kDesign));
    const std::vector<TControlPlacement> placements = LayoutControls(1050, 710, 96);
    ASSERT_EQ(placements.size(), std::size(kDesign));
    for (std::size_t i = 0; i < placements.size(); ++i) {
        EXPECT_EQ(placements[i].Control->Name, kDesign[i].name);
        EXPECT_EQ(placements[i].Control->Parent, kDesign[i].parent) << kDesign[i].name;
        EXPECT_EQ(placements[i].Rect, kDesign[i].rect) << kDesign[i].name;
        // 96 DPI is the table's own scale, so font heights come through unchanged.
        EXPECT_EQ(placements[i].FontPixelHeight, placements[i].Control->Font.PixelHeight);
    }
}

TEST(ControlLayout, GrowingStretchesAndMovesAsAnchored) {
    // The two amounts differ, so growth applied along the wrong axis cannot pass unnoticed.
    const std::int32_t dx = 250;
    const std::int32_t dy = 190;
    const auto start = RectsAt(1050, 710, 96);
    const auto grown = RectsAt(1050 + dx, 710 + dy, 96);

    // The header stretches in width and keeps its height of 91.
    EXPECT_EQ(grown.at("HeaderPanel"), (TScreenRect{0, 0, 1050 + dx, 91}));
    // Held by the right edge: the button moves with it and keeps its width of 202.
    EXPECT_EQ(grown.at("ReadSelectionButton"), Moved(start.at("ReadSelectionButton"), dx, 0));
    EXPECT_EQ(grown.at("BodyPanel"), (TScreenRect{0, 91, 1050 + dx, 710 + dy}));
    // The settings column keeps its width, 20 + 291 = 311, and takes all the added height below 18
    // + 581 = 599.
    EXPECT_EQ(grown.at("SettingsPanel"), (TScreenRect{20, 18, 311, 599 + dy}));
    EXPECT_EQ(grown.at("ContentPanel"), (TScreenRect{327, 18, 1030 + dx, 599 + dy}));
    // The preview absorbs the growth both ways. The results panel below therefore moves down by
    // the same dy, and the gap of 417 - 403 = 14 pixels between them stays.
    EXPECT_EQ(grown.at("PreviewPanel"), (TScreenRect{0, 0, 703 + dx, 403 + dy}));
    EXPECT_EQ(grown.at("DrawingPreview"), (TScreenRect{18, 70, 685 + dx, 387 + dy}));
    // Top and bottom move together, so the height stays 581 - 417 = 164 while the width grows.
    EXPECT_EQ(grown.at("ResultsPanel"), (TScreenRect{0, 417 + dy, 703 + dx, 581 + dy}));
    // These labels follow their panel's width, with left edge, top and height unchanged.
    for (const char* name : {"SelectionLabel", "PowerResultLabel", "StatusLabel"}) {
        TScreenRect widened = start.at(name);
        widened.Right += dx;
        EXPECT_EQ(grown.at(name), widened) << name;
    }
    // The notes grow downwards with the settings column, keeping its width.
    TScreenRect notes = start.at("NotesLabel");
    notes.Bottom += dy;
    EXPECT_EQ(grown.at("NotesLabel"), notes);
    // Everything else keeps its place in its parent.
    for (const char* name : {"TitleLabel", "SubtitleLabel", "ProfileCombo", "ReserveEdit",
                             "PowerHelpLabel", "PreviewTitleLabel", "QuantityLabel"})
        EXPECT_EQ(grown.at(name), start.at(name)) << name;
}

TEST(ControlLayout, ScalesWithTheResolution) {
    // At 192 DPI every length doubles exactly.
    const auto doubled = RectsAt(2100, 1420, 192);
    // 2100 x 1420 is exactly twice the starting size, so no room is left for anchoring to hand out
    // and scaling alone is tested.
    for (const DesignRow& row : kDesign) {
        const TScreenRect r = row.rect;
        EXPECT_EQ(doubled.at(row.name),
                  (TScreenRect{2 * r.Left, 2 * r.Top, 2 * r.Right, 2 * r.Bottom}))
            << row.name;
    }
    // At 144 DPI lengths grow by half; halves round, so an edge may sit one
    // pixel off its exact place.
    const auto larger = RectsAt(1575, 1065, 144);
    for (const DesignRow& row : kDesign) {
        const TScreenRect r = row.rect;
        const TScreenRect s = larger.at(row.name);
        EXPECT_NEAR(s.Left, 1.5 * r.Left, 1) << row.name;
        EXPECT_NEAR(s.Top, 1.5 * r.Top, 1) << row.name;
        EXPECT_NEAR(s.Right, 1.5 * r.Right, 1) << row.name;
        EXPECT_NEAR(s.Bottom, 1.5 * r.Bottom, 1) << row.name;
    }
    // 291 * 1.5 = 436.5 rounds up to 437.
    EXPECT_EQ(larger.at("SettingsPanel").Right - larger.at("SettingsPanel").Left, 437);
    // 13 * 144 / 96 = 19.5 gives 20 and 91 gives 136.5, so 137. The negative length goes from
    // -19.5 to -20: halves round away from zero, the same distance on both sides.
    EXPECT_EQ(ScaleForDpi(13, 144), 20);
    EXPECT_EQ(ScaleForDpi(91, 144), 137);
    EXPECT_EQ(ScaleForDpi(-13, 144), -20);
    // A resolution of 0 leaves the length unscaled.
    EXPECT_EQ(ScaleForDpi(100, 0), 100);
}

TEST(ControlLayout, TinyAndHugeClientsNeverInvertARectangle) {
    // An empty client, a negative width and the largest std::int32_t, where adding any margin in
    // 32-bit arithmetic would overflow. Equal edges are allowed, so a control may shrink to
    // nothing but may not turn inside out.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{-500, 10}, std::pair{2147483647, 2147483647}}) {
        for (const TControlPlacement& p : LayoutControls(w, h, 96)) {
            EXPECT_GE(p.Rect.Right, p.Rect.Left) << p.Control->Name;
            EXPECT_GE(p.Rect.Bottom, p.Rect.Top) << p.Control->Name;
        }
    }
}

TEST(ControlLayout, SelfSizingLabelsTakeTheMeasuredSize) {
    std::vector<std::string> measured;
    const TMeasureLabel measure = [&](const TControlSpec& label, std::int32_t pixels) {
        measured.emplace_back(label.Name);
        return TPixelSize{static_cast<std::int32_t>(label.Text.size()), pixels};
    };
    // The table's corner (18, 13) scales by 1.5 to (27, 20), as 19.5 rounds up; the measured size
    // then sets the right and bottom edges in place of the table's.
    std::map<std::string, TScreenRect> rects;
    for (const TControlPlacement& p : LayoutControls(1050, 710, 144, measure))
        rects[std::string(p.Control->Name)] = p.Rect;
    // "LED ihtiyacı" is 13 bytes; 13 px scales to 20 at 144 DPI.
    EXPECT_EQ(rects.at("QuantityTitleLabel"), (TScreenRect{27, 20, 27 + 13, 20 + 20}));
    // Fixed-size labels are never measured.
    for (const std::string& name : measured) {
        EXPECT_NE(name, "StatusLabel");
        EXPECT_NE(name, "PitchHelpLabel");
    }
}

TEST(ControlTable, FontsColoursAndTexts) {
    const TControlSpec* title = FindControl("TitleLabel");
    // FindControl gives null for an unknown name, so the lookup is asserted before the fields are
    // read.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Font, (TFontSpec{"Segoe UI", 31, kFontBold, {0xFF, 0xFF, 0xFF}}));
    EXPECT_EQ(title->Background, (TColor{0x16, 0x29, 0x36}));
    EXPECT_TRUE(title->NoPrefix);
    EXPECT_TRUE(title->AutoSize);

    const TControlSpec* quantity = FindControl("QuantityLabel");
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->Text, "—");
    EXPECT_EQ(quantity->Font, (TFontSpec{"Segoe UI", 29, kFontBold, {0x00, 0x6D, 0x71}}));

    const TControlSpec* selection = FindControl("SelectionLabel");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->Text, "CorelDRAW’da harfleri veya LED yollarını seçin.");
    EXPECT_TRUE(selection->EndEllipsis);
    // The label stretches with the window, so its width comes from the layout and not from its
    // text; a text that does not fit ends in an ellipsis.
    EXPECT_FALSE(selection->AutoSize);

    // The notes wrap; an ellipsis would cut them to one line.
    const TControlSpec* notes = FindControl("NotesLabel");
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->WordWrap);
    EXPECT_FALSE(notes->EndEllipsis);

    const TControlSpec* status = FindControl("StatusLabel");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->WordWrap);
    EXPECT_EQ(status->Font, (TFontSpec{"Segoe UI", 12, kFontRegular, {0x4B, 0x58, 0x66}}));

    const TControlSpec* edit = FindControl("VoltageEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Text, "");
    EXPECT_EQ(edit->TextHint, "Örn. 12");
    EXPECT_TRUE(edit->InheritsFont);
    // An inheriting control still carries a filled-in font, equal to the window's default, so a
    // reader of Font need not look at InheritsFont first.
    EXPECT_EQ(edit->Font, CalculatorWindow().DefaultFont);
    EXPECT_EQ(edit->Event, TControlEvent::InputsChanged);

    const TControlSpec* combo = FindControl("ProfileCombo");
    ASSERT_NE(combo, nullptr);
    // Asserted before the first item is read.
    ASSERT_EQ(combo->Items.size(), 5u);
    EXPECT_EQ(combo->Items[0], "3 mercekli modül LED · Büyük");
    EXPECT_EQ(combo->ItemIndex, 0);
    EXPECT_TRUE(combo->DropDownList);

    const TControlSpec* button = FindControl("ReadSelectionButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->DefaultButton);
    EXPECT_EQ(button->Text, "CorelDRAW seçimini oku");

    EXPECT_EQ(FindControl("PowerHelpLabel")->Text,
              "Sabit voltajlı LED’in etiketindeki voltaj ve tüketim değerlerini girin.");
    // The link is kept as the name of the other control, not as a pointer.
    EXPECT_EQ(FindControl("WattsLabel")->FocusControl, "WattsEdit");
    // An unknown name is answered with null, not an exception.
    EXPECT_EQ(FindControl("Nothing"), nullptr);

    const TWindowSpec& window = CalculatorWindow();
    EXPECT_EQ(window.Caption, "Kandilor");
    EXPECT_EQ(window.DefaultFont, (TFontSpec{"Segoe UI", 13, kFontRegular, {0x22, 0x2F, 0x3B}}));
    EXPECT_EQ(window.Background, (TColor{0xEF, 0xF3, 0xF6}));
    // Smaller than the starting 1050 x 710, so the layout must also cope with shrinking.
    EXPECT_EQ(window.MinWidth, 865);
    EXPECT_EQ(window.MinHeight, 690);
}

// Focus follows the inputs down the window and left to right within a row: the two pitch edits
// share a top of 153, voltage and watts share 317. Labels and panels take no part.
TEST(ControlTable, FocusMovesThroughTheInputsInOrder) {
    EXPECT_EQ(FocusOrder(), (std::vector<std::string_view>{
                                "ReadSelectionButton", "ProfileCombo", "ModulePitchEdit",
                                "RowPitchEdit", "VoltageEdit", "WattsEdit", "ReserveEdit"}));
}

} // namespace
} // namespace kandilor
