// Any bytes as a stand-in model file: the reader refuses them with its own
// error, or gives a model that its writer carries over unchanged. A model
// that reads is then served by the stand-in and read by the real selection
// reader, whatever numbers and structure it holds.

#include <cmath>
#include <exception>
#include <string>
#include <typeinfo>

#include "automation/AutomationErrors.h"
#include "corel/CorelSelection.h"
#include "drawing/DrawingModelFile.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/StandinRoundTrip.h"
#include "standin/StandinCorel.h"

namespace kandilor::fuzz {

namespace {

constexpr const char* kSource = "fuzz.model";

// What every contour handed on by the reader promises the layout engine.
std::string SelectionDifference(const TCorelSelection& Selection) {
    if (Selection.SkippedShapes < 0)
        return "a negative count of skipped shapes";
    for (const TShape& shape : Selection.Drawing) {
        if (shape.empty())
            return "an entry without contours";
        for (const TContour& contour : shape) {
            if (contour.Points.size() < 2)
                return "a contour with fewer than two points";
            if (!(contour.LengthMm > 0))
                return "a contour whose length is not positive";
            for (const TPointMm& p : contour.Points)
                if (!std::isfinite(p.X) || !std::isfinite(p.Y))
                    return "a contour point off the number line";
            TContour measured = contour;
            measured.MeasureBounds();
            if (!(measured.Bounds == contour.Bounds))
                return "contour bounds that are not the box of its points";
        }
    }
    return {};
}

std::string ReadThroughStandin(const TDrawingModel& Model) {
    TStandinCorel corel(Model);
    std::string outcome;
    try {
        outcome = SelectionDifference(ReadCorelSelection(corel));
    } catch (const ECorelSelectionError&) {
    } catch (const EAutomationError&) {
    } catch (const EConversionError&) {
    } catch (const std::exception& error) {
        outcome = std::string("the reader raised ") + typeid(error).name() + ": " + error.what();
    }
    if (!outcome.empty())
        return outcome;
    if (corel.LiveReferences() != 0)
        return std::to_string(corel.LiveReferences()) + " references left after the read";
    if (!corel.RefusedWrites().empty())
        return "the reader wrote to the user's document: " + corel.RefusedWrites().front();
    for (const TStandinTemporaryDocument& document : corel.TemporaryDocuments())
        if (!document.Closed || document.ClosedWhileDirty)
            return "temporary document " + document.Object + " left open or closed dirty";
    return {};
}

} // namespace

std::string CheckDrawingModel(std::span<const std::uint8_t> Input) {
    TDrawingModel model;
    try {
        model = ReadDrawingModel(AsText(Input), kSource);
    } catch (const EDrawingModelError& error) {
        const std::string expected = std::string(kDrawingModelReadFailed) + kSource + ": satır ";
        const std::string message = error.what();
        if (message.rfind(expected, 0) != 0)
            return "a model error without the source and line: " + message;
        return {};
    }
    if (std::string failure = StandinRoundTripDifference(model); !failure.empty())
        return failure;
    if (std::string failure = ReadThroughStandin(model); !failure.empty())
        return "reading the model through the stand-in: " + failure;
    return {};
}

} // namespace kandilor::fuzz
