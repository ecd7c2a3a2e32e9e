#pragma once
// What the estimate sheet says, as plain texts, tables and the preview
// plan: the document a sign shop hands its customer. Built once from one
// estimate for every front end that draws the sheet (kandilor-cli's
// --report, the window's print), so a printed sheet and a file of the same
// estimate cannot differ.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "estimate/Estimate.h"
#include "estimate/InputTexts.h"
#include "preview/PreviewPlan.h"

namespace kandilor {

inline constexpr const char* kSheetTitle = "LED tahmini";

// "16.12.2026".
std::string DateText(int Day, int Month, int Year);

// The heading fields a shop may fill in for its customer; each may be
// empty, and an empty one is not shown.
struct TSheetHeading {
    std::string Firm;
    std::string Customer;
    std::string Job;
    friend bool operator==(const TSheetHeading&, const TSheetHeading&) = default;
};

// A name and its value, as the sheet lists what was estimated and the
// summary ("Modül aralığı", "100 mm").
struct TSheetFact {
    std::string Name;
    std::string Value;
    friend bool operator==(const TSheetFact&, const TSheetFact&) = default;
};

// A letter number and where it belongs in the preview box, in the box's
// pixels: Anchor is a point of the letter's own area (never of a counter,
// never of another letter's), Box the letter's box.
struct TSheetLabel {
    double AnchorX = 0;
    double AnchorY = 0;
    TScreenRect Box;
    std::string Text;
};

// A table as rows of cells; the first row is the header. When HasTotals,
// the last row sums the others up.
struct TSheetTable {
    std::vector<std::vector<std::string>> Rows;
    bool HasTotals = false;
};

struct TSheetContent {
    std::string Title;
    std::string DocumentName;
    std::string Date; // dd.mm.yyyy
    TSheetHeading Heading;
    // What was estimated: the LED type, the pitches, the product's values.
    std::vector<TSheetFact> Inputs;
    // The summary box: how much LED, the total load, the supplies to buy.
    std::vector<TSheetFact> Summary;
    // The preview as the window paints it, in a box of these pixels, and
    // the letter numbers on it.
    TPreviewPlan Preview;
    std::int32_t PreviewWidth = 0;
    std::int32_t PreviewHeight = 0;
    std::vector<TSheetLabel> Labels;
    // The window's result texts, in the window's order; the status line
    // (what could not be read, what kind of estimate) is set as a note.
    std::string PreviewTitle;
    std::string SelectionText;
    std::string QuantityText;
    std::string PowerText;
    std::string StatusText;
    // What the drawing holds that the count includes anyway; usually none.
    std::vector<std::string> Notes;
    std::string LettersHeading;
    TSheetTable Letters; // no rows: LettersNote stands instead
    std::string LettersNote;
    std::string PlanHeading;  // empty: no plan section
    std::string PlanSentence; // how the plan was made, in plain words
    TSheetTable Plan;         // no rows: PlanMessage stands instead
    std::string PlanMessage;
};

// What the sheet shows of one estimate: the preview planned for the sheet's
// box with the letters numbered as in the letter table. Texts are the
// inputs as typed, read as the recalculation read them.
TSheetContent SheetContentOf(const TCorelSelection& Selection, const TInputTexts& Texts,
                             const TRecalcResult& Result, const TEstimate& Estimate,
                             std::string_view DecimalSeparator, const std::string& Date,
                             const TSheetHeading& Heading);

// The family the sheet's preview names for its own texts (the placeholder):
// none, for they are set in the type of the backend that draws the sheet,
// which hands its family to InSheetFont. The plan is the same on every
// platform.
inline constexpr const char* kSheetPreviewFontFamily = "";

// Plan with every text that names kSheetPreviewFontFamily set in Family;
// texts naming a family of their own keep it.
TPreviewPlan InSheetFont(TPreviewPlan Plan, const std::string& Family);

// The preview box of the sheet, in pixels of 1/96 inch as the window's.
inline constexpr std::int32_t kSheetPreviewWidth = 680;
inline constexpr std::int32_t kSheetPreviewHeight = 300;

} // namespace kandilor
