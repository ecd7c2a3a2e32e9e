#pragma once
// kandilor-cli --report FILE.pdf|FILE.png: the estimate sheet written beside
// the texts, under the rules of every output file (checked before reading by
// RefuseOutputs, written whole by WriteOutputFile), never after a failed
// read. A PNG sheet of several pages is one file per page, FILE.png,
// FILE-2.png, …; the names of the further pages are checked under the same
// rules before any page is written.

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/cli/CliOptions.h"
#include "app/cli/CliPlatform.h"
#include "estimate/Estimate.h"
#include "estimate/InputTexts.h"
#include "estimate/Recalculation.h"
#include "preview/SheetContent.h"

namespace kandilor {

std::string LocalDateText();

// Draws and writes the sheet to Options.ReportFile; kCliOk, or
// kCliWriteFailed after saying why on Err. The date is the platform's
// Today, or the local date.
int WriteReportFile(const TCliOptions& Options, const TCliPlatform& Platform,
                    const TCorelSelection& Selection, const TInputTexts& Texts,
                    const TRecalcResult& Result, const TEstimate& Estimate,
                    std::string_view DecimalSeparator, std::ostream& Err);

} // namespace kandilor
