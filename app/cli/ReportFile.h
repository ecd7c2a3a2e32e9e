#pragma once
// kandilor-cli --report FILE.pdf|FILE.png: the estimate sheet written beside
// the texts, under the rules of every output file (checked before reading by
// RefuseOutputs, written whole by WriteOutputFile), never after a failed
// read.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/cli/CliPlatform.h"
#include "app/cli/CliOptions.h"
#include "preview/EstimateSheet.h"
#include "estimate/Estimate.h"
#include "estimate/Recalculation.h"

namespace kandilor {

// "16.12.2026".
std::string DateText(int Day, int Month, int Year);
std::string LocalDateText();

inline constexpr const char* kSheetTitle = "LED tahmini";

// What the sheet shows of one estimate, the preview planned for the sheet's
// box with the letters numbered as in the letter table.
TSheetContent SheetContentOf(const TCorelSelection& Selection, const TRecalcResult& Result,
                             const TEstimate& Estimate, std::string_view DecimalSeparator,
                             const std::string& Date);

// Draws and writes the sheet to Options.ReportFile; kCliOk, or
// kCliWriteFailed after saying why on Err. The date is the platform's
// Today, or the local date.
int WriteReportFile(const TCliOptions& Options, const TCliPlatform& Platform,
                    const TCorelSelection& Selection, const TRecalcResult& Result,
                    const TEstimate& Estimate, std::string_view DecimalSeparator,
                    std::ostream& Err);

} // namespace kandilor
