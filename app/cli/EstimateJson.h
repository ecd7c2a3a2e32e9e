#pragma once
// kandilor-cli --json: everything the run worked out, for programs rather
// than people. The five texts and the notes as the window shows them, then
// the numbers behind them: the layout's runs, the letters, the findings, the
// supply plan, and the drawing as it was read.

#include <string>
#include <string_view>
#include <vector>

#include "app/cli/DrawingReader.h"
#include "corel/CorelSelection.h"
#include "estimate/Estimate.h"
#include "estimate/Recalculation.h"

namespace kandilor {

// One JSON object, without a line end. Letters, supplies, shapes and the
// findings' references are numbered from 1, as the letter table and the
// notes number them; the plan's summary uses Separator as its texts do.
std::string EstimateJson(const TRecalcResult& Result, TLedMode Mode,
                         const TCorelSelection& Selection, const TDrawingFile& File,
                         const TEstimate& Estimate, const std::vector<double>& Ratings,
                         std::string_view Separator);

} // namespace kandilor
