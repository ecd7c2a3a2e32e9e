/*
 * Builds the calculator window's controls as a constant table and answers queries on it. The
 * helpers at the top each fill one kind of entry, and BuildControls strings them together with the
 * texts, positions and starting values. CalculatorControls runs it once, on first use, and keeps
 * the result for the rest of the program; FindControl and FocusOrder search that shared table.
 * Entries refer to each other by name only, so a renamed control must be renamed in every Parent
 * and FocusControl that mentions it.
 */
#include "ui/ControlTable.h"

#include <algorithm>

#include "base/WindowFont.h"
#include "estimate/InputTexts.h"
#include "estimate/LedProfiles.h"

namespace kandilor {

namespace {

constexpr std::string_view kFamily = kWindowFontFamily;
// Serves as the window's own Name, the Parent of the top-level panels and the root of the focus
// walk; a different string in one of these places would detach the panels from the window.
constexpr std::string_view kWindowName = "CalculatorForm";

constexpr TColor kWhite{0xFF, 0xFF, 0xFF};
constexpr TColor kPage{0xEF, 0xF3, 0xF6};
constexpr TColor kHeader{0x16, 0x29, 0x36};
constexpr TColor kInk{0x22, 0x2F, 0x3B};
constexpr TColor kMuted{0x4B, 0x58, 0x66};
constexpr TColor kSubtitle{0xCB, 0xD7, 0xDF};
constexpr TColor kAccent{0x00, 0x6D, 0x71};

// CalculatorWindow hands out this same font as the window's default, which is what lets entries
// with InheritsFont carry it as their resolved font. An entry needing another font must leave
// InheritsFont false.
constexpr TFontSpec kDefaultFont{kFamily, 13, kFontRegular, kInk};
constexpr TFontSpec kTitleFont{kFamily, 31, kFontBold, kWhite};
constexpr TFontSpec kSubtitleFont{kFamily, 13, kFontRegular, kSubtitle};
constexpr TFontSpec kSectionFont{kFamily, 20, kFontBold, kInk};
constexpr TFontSpec kSmallFont{kFamily, 12, kFontRegular, kMuted};
constexpr TFontSpec kQuantityTitleFont{kFamily, 13, kFontBold, kMuted};
constexpr TFontSpec kQuantityFont{kFamily, 29, kFontBold, kAccent};
constexpr TFontSpec kPowerFont{kFamily, 13, kFontBold, kInk};
// Notes on the drawing: a warm brown that reads as "look here" on white
// without the alarm of red.
constexpr TFontSpec kNotesFont{kFamily, 12, kFontRegular, TColor{0x9A, 0x4B, 0x00}};

// TabStop stays false, so a panel never takes the focus itself; its TabOrder only decides when the
// walk enters it.
TControlSpec Panel(std::string_view Name, std::string_view Parent, TDesignRect Rect, TAlign Align,
                   TColor Background, std::int32_t TabOrder) {
    TControlSpec item{};
    item.Name = Name;
    item.Kind = TControlKind::Panel;
    item.Parent = Parent;
    item.Rect = Rect;
    item.Align = Align;
    item.Font = kDefaultFont;
    item.InheritsFont = true;
    item.HasBackground = true;
    item.Background = Background;
    item.TabOrder = TabOrder;
    return item;
}

// Labels show ampersands literally and size themselves to their text unless
// the table gives them a fixed size.
TControlSpec Label(std::string_view Name, std::string_view Parent, TDesignRect Rect,
                   std::string_view Text, TFontSpec Font, TColor ParentBackground) {
    TControlSpec item{};
    item.Name = Name;
    item.Kind = TControlKind::Label;
    item.Parent = Parent;
    item.Rect = Rect;
    item.Font = Font;
    item.HasBackground = true;
    // The caller must pass the colour of the panel named in Parent, or the label stands out as a
    // patch of another colour.
    item.Background = ParentBackground;
    item.Text = Text;
    item.AutoSize = true;
    item.NoPrefix = true;
    return item;
}

// For texts that wrap or change at run time: the rectangle holds whatever the text is, so wrapping
// has a width to work with and an empty starting text does not collapse the label.
TControlSpec FixedLabel(std::string_view Name, std::string_view Parent, TDesignRect Rect,
                        std::string_view Text, TFontSpec Font, TColor ParentBackground) {
    TControlSpec item = Label(Name, Parent, Rect, Text, Font, ParentBackground);
    item.AutoSize = false;
    return item;
}

TControlSpec TiedLabel(std::string_view Name, TDesignRect Rect, std::string_view Text,
                       std::string_view Edit) {
    TControlSpec item = Label(Name, "SettingsPanel", Rect, Text, kSmallFont, kWhite);
    // Only the name is stored, because the label enters the table before its box: ModulePitchLabel
    // precedes ModulePitchEdit. It can be resolved once the whole table exists.
    item.FocusControl = Edit;
    return item;
}

// No background is set, so the box keeps the system's colours. All edit boxes raise the same
// event, so its handler cannot tell from the event which box changed.
TControlSpec Edit(std::string_view Name, TDesignRect Rect, std::string_view Text,
                  std::int32_t TabOrder) {
    TControlSpec item{};
    item.Name = Name;
    item.Kind = TControlKind::Edit;
    item.Parent = "SettingsPanel";
    item.Rect = Rect;
    item.Font = kDefaultFont;
    item.InheritsFont = true;
    item.Text = Text;
    item.TabOrder = TabOrder;
    item.TabStop = true;
    item.Event = TControlEvent::InputsChanged;
    return item;
}

// Must not call CalculatorControls or FindControl, not even indirectly: it runs while their static
// table is still being initialised, and re-entering that is undefined behaviour. A panel has to be
// added before the controls that name it as Parent.
std::vector<TControlSpec> BuildControls() {
    std::vector<TControlSpec> c;

    c.push_back(Panel("HeaderPanel", kWindowName, {0, 0, 1050, 91}, TAlign::Top, kHeader, 0));
    c.push_back(
        Label("TitleLabel", "HeaderPanel", {24, 13, 313, 42}, "Kandilor", kTitleFont, kHeader));
    c.push_back(Label("SubtitleLabel", "HeaderPanel", {25, 55, 329, 17},
                      "Kutu harfler ve LED uygulamaları için CorelDRAW ölçümü", kSubtitleFont,
                      kHeader));
    TControlSpec button{};
    button.Name = "ReadSelectionButton";
    button.Kind = TControlKind::Button;
    button.Parent = "HeaderPanel";
    button.Rect = {824, 10, 202, 32};
    // Left is off and Right on, so the button moves with the right edge instead of stretching. Its
    // distance there is 1050 - (824 + 202) = 24, the same as the title's on the left.
    button.Anchors = {false, true, true, false};
    button.Font = kDefaultFont;
    button.InheritsFont = true;
    button.Text = "CorelDRAW seçimini oku";
    button.TabOrder = 0;
    button.TabStop = true;
    button.DefaultButton = true;
    button.Event = TControlEvent::ReadSelection;
    c.push_back(button);

    TControlSpec body =
        Panel("BodyPanel", kWindowName, {0, 91, 1050, 619}, TAlign::Client, kPage, 1);
    // The children's design rectangles follow from this padding: SettingsPanel starts at 20, 18
    // and is 619 - 18 - 20 = 581 high. Change one and the other has to follow.
    body.Padding = {20, 18, 20, 20};
    c.push_back(body);

    TControlSpec settings =
        Panel("SettingsPanel", "BodyPanel", {20, 18, 291, 581}, TAlign::Left, kWhite, 0);
    // The right margin is the gap between the columns: ContentPanel starts at 20 + 291 + 16 = 327
    // and is 1050 - 327 - 20 = 703 wide.
    settings.Margins = {0, 0, 16, 0};
    c.push_back(settings);
    c.push_back(Label("SettingsTitleLabel", "SettingsPanel", {18, 17, 114, 28}, "LED ayarları",
                      kSectionFont, kWhite));
    c.push_back(TiedLabel("LedTypeLabel", {18, 59, 45, 15}, "LED türü", "ProfileCombo"));

    TControlSpec combo{};
    combo.Name = "ProfileCombo";
    combo.Kind = TControlKind::ComboBox;
    combo.Parent = "SettingsPanel";
    combo.Rect = {18, 80, 255, 25};
    combo.Font = kDefaultFont;
    combo.InheritsFont = true;
    // Items are added in the order of kLedProfiles, so a list index is also the index of its
    // profile.
    for (const TLedProfile& profile : kLedProfiles)
        combo.Items.push_back(profile.Text);
    combo.ItemIndex = 0;
    combo.TabOrder = 0;
    combo.TabStop = true;
    combo.DropDownList = true;
    combo.Event = TControlEvent::ProfileChanged;
    c.push_back(combo);

    c.push_back(
        TiedLabel("ModulePitchLabel", {18, 132, 103, 15}, "Modül aralığı (mm)", "ModulePitchEdit"));
    c.push_back(
        TiedLabel("RowPitchLabel", {151, 132, 87, 15}, "Sıra aralığı (mm)", "RowPitchEdit"));
    // The two columns of boxes line up with the list above: 18 to 137, a gap of 14, then 151 to
    // 273, where the list ends too (18 + 255).
    c.push_back(Edit("ModulePitchEdit", {18, 153, 119, 25}, kStartModulePitch, 1));
    c.push_back(Edit("RowPitchEdit", {151, 153, 122, 25}, kStartRowPitch, 2));
    TControlSpec pitchHelp =
        FixedLabel("PitchHelpLabel", "SettingsPanel", {18, 194, 253, 46},
                   "Yerleşim aralıkları örnektir. Harf derinliğine ve LED ürününe göre ayarlayın.",
                   kSmallFont, kWhite);
    pitchHelp.WordWrap = true;
    c.push_back(pitchHelp);
    c.push_back(Label("PowerTitleLabel", "SettingsPanel", {18, 256, 116, 28}, "Güç kaynağı",
                      kSectionFont, kWhite));
    c.push_back(TiedLabel("VoltageLabel", {18, 296, 98, 15}, "Ürün voltajı (V DC)", "VoltageEdit"));
    c.push_back(TiedLabel("WattsLabel", {151, 296, 93, 15}, "Tüketim (W/adet)", "WattsEdit"));
    TControlSpec voltage = Edit("VoltageEdit", {18, 317, 119, 25}, kStartVoltage, 3);
    voltage.TextHint = "Örn. 12";
    c.push_back(voltage);
    c.push_back(Edit("WattsEdit", {151, 317, 122, 25}, kStartWatts, 4));
    c.push_back(TiedLabel("ReserveLabel", {18, 360, 90, 15}, "Kapasite payı (%)", "ReserveEdit"));
    c.push_back(Edit("ReserveEdit", {18, 381, 119, 25}, kStartReserve, 5));
    TControlSpec powerHelp =
        FixedLabel("PowerHelpLabel", "SettingsPanel", {18, 425, 253, 55},
                   "Sabit voltajlı LED’in etiketindeki voltaj ve tüketim değerlerini girin.",
                   kSmallFont, kWhite);
    powerHelp.WordWrap = true;
    c.push_back(powerHelp);

    c.push_back(Panel("ContentPanel", "BodyPanel", {327, 18, 703, 581}, TAlign::Client, kPage, 1));
    TControlSpec preview =
        Panel("PreviewPanel", "ContentPanel", {0, 0, 703, 403}, TAlign::Client, kWhite, 0);
    // With the 164 of ResultsPanel below, this gap of 14 leaves 581 - 164 - 14 = 403 for the
    // preview.
    preview.Margins = {0, 0, 0, 14};
    // The top padding of 70 keeps the docked drawing below the title and the selection line, which
    // ends at 42 + 19 = 61. The drawing gets 703 - 36 = 667 by 403 - 86 = 317.
    preview.Padding = {18, 70, 18, 16};
    c.push_back(preview);
    c.push_back(Label("PreviewTitleLabel", "PreviewPanel", {18, 12, 186, 28}, "Yerleşim önizlemesi",
                      kSectionFont, kWhite));
    TControlSpec selection =
        FixedLabel("SelectionLabel", "PreviewPanel", {18, 42, 651, 19},
                   "CorelDRAW’da harfleri veya LED yollarını seçin.", kSmallFont, kWhite);
    // Left and Right together stretch the line: it stays 703 - 18 - 651 = 34 from the right edge,
    // so a panel 100 wider makes it 751 wide.
    selection.Anchors = {true, true, true, false};
    selection.EndEllipsis = true;
    c.push_back(selection);
    TControlSpec paintBox{};
    paintBox.Name = "DrawingPreview";
    paintBox.Kind = TControlKind::PaintBox;
    paintBox.Parent = "PreviewPanel";
    paintBox.Rect = {18, 70, 667, 317};
    paintBox.Align = TAlign::Client;
    paintBox.Font = kDefaultFont;
    paintBox.InheritsFont = true;
    paintBox.Event = TControlEvent::PaintDrawing;
    c.push_back(paintBox);

    c.push_back(
        Panel("ResultsPanel", "ContentPanel", {0, 417, 703, 164}, TAlign::Bottom, kWhite, 1));
    c.push_back(Label("QuantityTitleLabel", "ResultsPanel", {18, 13, 73, 17}, "LED ihtiyacı",
                      kQuantityTitleFont, kWhite));
    c.push_back(
        Label("QuantityLabel", "ResultsPanel", {18, 36, 29, 40}, "—", kQuantityFont, kWhite));
    TControlSpec power =
        FixedLabel("PowerResultLabel", "ResultsPanel", {18, 86, 651, 19}, "", kPowerFont, kWhite);
    power.Anchors = {true, true, true, false};
    c.push_back(power);
    TControlSpec status =
        FixedLabel("StatusLabel", "ResultsPanel", {18, 112, 651, 48}, "", kSmallFont, kWhite);
    status.Anchors = {true, true, true, false};
    status.WordWrap = true;
    c.push_back(status);

    // Beyond the fixed layout, in the free foot of the settings column: what
    // the drawing holds that the count includes anyway (stacked copies,
    // crossing letters, hairlines). Empty, it shows nothing.
    TControlSpec notes =
        FixedLabel("NotesLabel", "SettingsPanel", {18, 492, 253, 75}, "", kNotesFont, kWhite);
    // Top and Bottom together stretch the height: 581 - 492 - 75 = 14 stays free below, so a
    // column 50 taller gives the notes 125.
    notes.Anchors = {true, true, false, true};
    // Every note wraps onto lines of its own: an ellipsis would make the
    // label one line and hide every note after the first.
    notes.WordWrap = true;
    c.push_back(notes);
    return c;
}

// Depth first through the containers, each parent's children by tab order.
void CollectFocus(std::string_view Parent, std::vector<std::string_view>& Order) {
    std::vector<const TControlSpec*> children;
    for (const TControlSpec& item : CalculatorControls())
        if (item.Parent == Parent && item.TabOrder >= 0)
            children.push_back(&item);
    std::stable_sort(
        children.begin(), children.end(),
        [](const TControlSpec* A, const TControlSpec* B) { return A->TabOrder < B->TabOrder; });
    // Panels are entered at their own place in the order, so the button in HeaderPanel comes
    // first, then the list and the five boxes of SettingsPanel. ContentPanel is walked last and
    // adds nothing, as it holds no tab stop.
    for (const TControlSpec* child : children) {
        if (child->TabStop)
            Order.push_back(child->Name);
        if (child->Kind == TControlKind::Panel)
            CollectFocus(child->Name, Order);
    }
}

} // namespace

const TWindowSpec& CalculatorWindow() {
    // The starting client area is 1050 by 710, the sum of HeaderPanel's 91 and BodyPanel's 619.
    // The minimum of 865 by 690 measures the outer window, so the two pairs are not directly
    // comparable.
    static const TWindowSpec window{kWindowName, "Kandilor", 1050,         710,  865,
                                    690,         kPage,      kDefaultFont, true, true};
    return window;
}

const std::vector<TControlSpec>& CalculatorControls() {
    static const std::vector<TControlSpec> controls = BuildControls();
    return controls;
}

// The match is exact and case-sensitive. The window itself is no entry, so its name gives nullptr
// too. A returned pointer stays valid, since the table never changes once built.
const TControlSpec* FindControl(std::string_view Name) {
    for (const TControlSpec& item : CalculatorControls())
        if (item.Name == Name)
            return &item;
    return nullptr;
}

std::vector<std::string_view> FocusOrder() {
    std::vector<std::string_view> order;
    CollectFocus(kWindowName, order);
    return order;
}

} // namespace kandilor
