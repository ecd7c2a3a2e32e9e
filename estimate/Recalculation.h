#pragma once
// The window's recalculation without the window: from the mode, the
// selection and the five input texts to every result text and the layout
// the preview draws. The window gathers its controls into TRecalcInputs,
// calls RecalculateResults and writes TRecalcResult back; the command line
// does the same without controls.

#include <string>

#include "corel/CorelSelection.h"
#include "estimate/InputTexts.h"
#include "geometry/LedGeometry.h"
#include "geometry/LedLetters.h"
#include "geometry/LetterFindings.h"

namespace kandilor {

struct TRecalcInputs {
    // The selection is read, never copied; it must outlive the call.
    TRecalcInputs(TLedMode AMode, const TCorelSelection& ASelection)
        : Mode(AMode), Selection(ASelection) {}
    TRecalcInputs(TLedMode, TCorelSelection&&) = delete;

    TLedMode Mode;
    const TCorelSelection& Selection;
    std::string ModulePitchText;
    std::string RowPitchText;
    std::string VoltageText;
    std::string WattsText; // per module in lmModule, per metre otherwise
    std::string ReserveText;
    // The read button is disabled while a reading runs.
    bool ReadUnderWay = false;
    // The decimal separator of the user's regional settings, UTF-8.
    std::string DecimalSeparator = ",";
};

struct TRecalcResult {
    TLedLayout Layout;
    // True only when Layout holds this run's BuildLayout result.
    bool HasLayout = false;
    // The layout letter by letter, from the same fill; empty without a
    // layout, and when a benchmark's builder made the layout.
    std::vector<TLedLetter> Letters;
    // Stacked copies, crossing letters and hairlines among those letters;
    // empty without a layout and when a benchmark's builder made it.
    TLetterFindings Findings;
    std::string PreviewTitle;  // PreviewTitleLabel
    std::string SelectionText; // SelectionLabel
    std::string QuantityText;  // QuantityLabel
    std::string StatusText;    // StatusLabel
    std::string PowerText;     // PowerResultLabel
};

// The power line when the product's values lead outside the supply's limits.
inline constexpr const char* kPowerOutOfLimitsMessage =
    "Trafo hesabı için ürün değerlerini kontrol edin.";

// Rewrites every field of Result from Inputs, step by step. Only the
// layout's range error is turned into a status text; any other error
// leaves the function with Result as far as it got (reset, title and
// summary written), which is what the window shows in that case.
void RecalculateResults(const TRecalcInputs& Inputs, TRecalcResult& Result);

// The layout step's engine; the product always uses BuildLayout, a
// benchmark may put the straightforward reference fill in its place.
using TLayoutBuilder = TLedLayout (*)(const TDrawing& Drawing, TLedMode Mode, double ModulePitch,
                                      double RowPitch);
void RecalculateResults(const TRecalcInputs& Inputs, TRecalcResult& Result, TLayoutBuilder Build);

// The same, for callers that take the outputs whole.
TRecalcResult RecalculateResults(const TRecalcInputs& Inputs);

// The five texts of Texts into Inputs' boxes, and back with the LED-type
// list's index beside them: the inputs as values and as a run reads them.
void SetInputTexts(TRecalcInputs& Inputs, const TInputTexts& Texts);
TInputTexts InputTextsOf(const TRecalcInputs& Inputs, int Profile);

} // namespace kandilor
