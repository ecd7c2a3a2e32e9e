// Any bytes as an SVG drawing along the whole road a user's file takes: the
// loader, the stand-in CorelDRAW serving it, the real selection reader with
// its point budget, and the window's recalculation in every LED mode. Only
// the program's own messages may end the road; the read holds no more points
// than its budget, the parts the loader names as left out are exactly those
// the reader counts as skipped, and the recalculation always answers its
// texts.

#include <exception>
#include <string>
#include <typeinfo>

#include "automation/AutomationErrors.h"
#include "corel/CorelSelection.h"
#include "corel/PointBudget.h"
#include "estimate/Estimate.h"
#include "estimate/Recalculation.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzInput.h"
#include "standin/StandinCorel.h"
#include "svg/SvgErrors.h"
#include "svg/SvgLoader.h"
#include "svg/SvgToDrawing.h"

namespace kandilor::fuzz {

std::string CheckWholeRoad(std::span<const std::uint8_t> Input) {
    TSvgDocument document;
    try {
        document = ParseSvgDocument(AsText(Input), "yol.svg");
    } catch (const ESvgError&) {
        return {};
    }
    std::size_t counted = 0;
    for (const TSvgSkippedElement& skipped : document.Skipped)
        counted += skipped.Counted ? 1 : 0;

    TStandinCorel corel(DrawingModelFromSvg(document));
    TCorelSelection selection;
    try {
        selection = ReadCorelSelection(corel);
    } catch (const ECorelSelectionError&) {
        // The reader's own messages: nothing selected, no vector path, the
        // point budget. The stand-in answers every call, so nothing else.
        return corel.LiveReferences() == 0 ? std::string{} : "references left after a failed read";
    } catch (const std::exception& error) {
        return std::string("the reader raised ") + typeid(error).name() + ": " + error.what();
    }
    if (corel.LiveReferences() != 0)
        return "references left after the read";
    // Every part the reader counts as unread is named, and nothing else.
    if (selection.SkippedShapes < 0 || static_cast<std::size_t>(selection.SkippedShapes) != counted)
        return std::to_string(counted) + " parts named as left out but " +
               std::to_string(selection.SkippedShapes) + " shapes counted as skipped";
    std::size_t points = 0;
    for (const TShape& shape : selection.Drawing)
        for (const TContour& contour : shape)
            points += contour.Points.size();
    if (points > kMaxReadPoints)
        return std::to_string(points) + " points, more than the read's budget";

    for (const TLedMode mode : {lmModule, lmStrip, lmPath}) {
        TRecalcInputs inputs(mode, selection);
        inputs.ModulePitchText = "10";
        inputs.RowPitchText = "10";
        inputs.VoltageText = "12";
        inputs.WattsText = "0,72";
        inputs.ReserveText = "20";
        try {
            const TRecalcResult result = RecalculateResults(inputs);
            if (result.StatusText.empty() || result.SelectionText.empty())
                return "a recalculation without its texts";
            // The estimate every front end shows, in both its forms.
            const TEstimate estimate = BuildEstimate(inputs, result, kDefaultSupplyRatings);
            if (EstimateText(estimate, result, ",").empty() ||
                EstimateClipboardText(estimate, result, ",").empty())
                return "an estimate without its text";
            if (result.HasLayout && estimate.HasPowerInputs && !estimate.Plan &&
                estimate.PlanMessage.empty() && !result.Letters.empty() &&
                (result.Layout.Modules > 0 || result.Layout.Meters > 0))
                return "power inputs and a layout, but neither a plan nor a reason";
        } catch (const std::exception& error) {
            return std::string("the recalculation raised ") + typeid(error).name() + ": " +
                   error.what();
        }
    }
    return {};
}

} // namespace kandilor::fuzz
