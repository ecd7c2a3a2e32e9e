#pragma once
// The estimate a sign shop quotes from: the letter table and the supply
// plan beside the window's five result texts. One estimate feeds every
// front end: kandilor-cli's text and JSON, the estimate sheet and the
// window's "Tahmini kopyala", so they cannot tell different stories.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "estimate/DrawingNotes.h"
#include "estimate/Recalculation.h"
#include "estimate/SupplyPlan.h"

namespace kandilor {

struct TEstimate {
    TLedMode Mode = lmModule;
    std::vector<TLedLetter> Letters; // the recalculation's, numbered 1, 2, … in this order
    // The product's values, read as the recalculation reads them.
    bool HasConsumption = false; // consumption valid: the letters have watts
    double Consumption = 0;
    bool HasPowerInputs = false; // voltage, consumption and reserve valid
    double Voltage = 0;
    double Reserve = 0;
    // The plan when it could be made; otherwise, if the inputs were there,
    // the reason (empty when the inputs were missing or nothing draws).
    std::optional<TSupplyPlan> Plan;
    std::string PlanMessage;
    // What the drawing holds that the sign maker should look at (copies,
    // crossing letters, hairlines, substituted fonts); empty for most.
    std::vector<std::string> Notes;
    // Said with the plan when the window's power line, which raises without
    // any tolerance, reads a step above what the plan works with; empty
    // otherwise.
    std::string PowerRoundingNote;
};

// The estimate of one recalculation. Ratings as NormalizeSupplyRatings
// returns them. Without a layout there are no letters and no plan. Fonts:
// what an SVG import measured otherwise than the file asks.
TEstimate BuildEstimate(const TRecalcInputs& Inputs, const TRecalcResult& Result,
                        const std::vector<double>& Ratings, const TImportNotes& Import = {});

// Rows of cells: the header, one row per letter, the totals row (the
// window's quantity). Numbers use the decimal separator given.
using TTextTable = std::vector<std::vector<std::string>>;
TTextTable LetterTable(const TEstimate& Estimate, const TRecalcResult& Result,
                       std::string_view DecimalSeparator);

// "2 × 150 W + 1 × 60 W", largest rating first.
std::string PlanSummary(const TSupplyPlan& Plan, std::string_view DecimalSeparator);

// The plan's heading ("Trafo planı (12 V DC, kapasite payı %20): 2 × 150 W
// + 1 × 60 W = 360 W") and the method used.
std::string PlanHeading(const TEstimate& Estimate, std::string_view DecimalSeparator);
std::string PlanMethodText(const TSupplyPlan& Plan);
// The sentence saying letters were cut, or empty when none was.
std::string PlanSplitNote(const TSupplyPlan& Plan);

// "Harfler", or "Yollar" in path mode: the letter table's heading.
std::string LettersHeading(TLedMode Mode);

// Header and one row per supply: number, rating, load, its letters
// ("1, 2, 4 (1/3)").
TTextTable PlanTable(const TEstimate& Estimate, std::string_view DecimalSeparator);

// Everything as lines of text, columns aligned with spaces: the table, then
// the plan or the reason there is none. kandilor-cli --letters prints it.
std::string EstimateText(const TEstimate& Estimate, const TRecalcResult& Result,
                         std::string_view DecimalSeparator);

// The five result texts, the notes, the letter table and the plan,
// tab-separated, so that a spreadsheet takes the tables as columns; lines
// end in CR LF.
std::string EstimateClipboardText(const TEstimate& Estimate, const TRecalcResult& Result,
                                  std::string_view DecimalSeparator);

inline constexpr const char* kNoLettersText = "Tabloya girecek harf yok.";

} // namespace kandilor
