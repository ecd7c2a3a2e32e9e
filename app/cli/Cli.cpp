#include "app/cli/Cli.h"

#include <ostream>

#include "KandilorVersion.h"
#include "app/cli/CliMessage.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliOutputRefusal.h"
#include "app/cli/DrawingReader.h"
#include "app/cli/EstimateJson.h"
#include "app/cli/OutputFile.h"
#include "app/cli/ReportFile.h"
#include "base/WindowFont.h"
#include "estimate/Estimate.h"
#include "estimate/InputTexts.h"
#include "estimate/LedProfiles.h"
#include "estimate/Recalculation.h"
#include "preview/PreviewPlan.h"
#include "preview/PreviewSvg.h"

namespace kandilor {

namespace {

constexpr const char* kVersion = "kandilor-cli " KANDILOR_VERSION;
constexpr const char* kWindowFont = kWindowFontFamily;

void WriteUsage(std::ostream& Out) {
    Out << kCliUsage;
    for (std::size_t i = 0; i < kLedProfiles.size(); ++i)
        Out << "  " << i << "  " << kLedProfiles[i].Text << '\n';
}

} // namespace

// An id or tag name from the file may hold line breaks or terminal
// escapes: the line is written terminal-safe, one line per part.
void WriteSkippedParts(std::ostream& Err, std::string_view Program, const std::string& File,
                       const std::vector<TSkippedPart>& Parts) {
    for (const TSkippedPart& part : Parts) {
        std::string line = File;
        if (part.Line != 0)
            line += ':' + std::to_string(part.Line);
        line += ": " + part.Element;
        if (!part.Id.empty())
            line += " #" + part.Id;
        line += (part.Counted ? " atlandı: " : " ölçülmedi: ") + part.Reason;
        WriteProgramLine(Err, Program, line);
    }
}

int RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
           const TCliPlatform& Platform) {
    const TCliParse parse = ParseCliOptions(Args);
    if (!parse.Error.empty()) {
        WriteCliError(Err, parse.Error);
        Err << '\n';
        WriteUsage(Err);
        return kCliUsageError;
    }
    const TCliOptions& options = parse.Options;
    if (options.Help) {
        WriteUsage(Out);
        return kCliOk;
    }
    if (options.Version) {
        Out << kVersion << '\n';
        return kCliOk;
    }

    // Every output is checked before anything is read or written.
    if (RefuseOutputs(options, Err) != kCliOk)
        return kCliUsageError;

    TInputTexts texts = StartInputTexts();
    if (options.Profile)
        ChooseProfile(texts, *options.Profile);
    if (options.ModulePitchText)
        texts.ModulePitch = *options.ModulePitchText;
    if (options.RowPitchText)
        texts.RowPitch = *options.RowPitchText;
    if (options.VoltageText)
        texts.Voltage = *options.VoltageText;
    if (options.WattsText)
        texts.Watts = *options.WattsText;
    if (options.ReserveText)
        texts.Reserve = *options.ReserveText;
    const TLedMode mode = ModeForProfileIndex(texts.Profile);

    // As the read button's worker does: every error of the read ends it, and
    // its message is what the user sees; nothing of a failed read is kept.
    TCorelSelection selection;
    // What the file's import left out or measured otherwise; the model
    // itself is not kept once read.
    TDrawingFile file;
    std::string readError;
    try {
        if (options.Drawing) {
            TDrawingFile drawing = Platform.LoadDrawing(*options.Drawing);
            // Named also when the read then fails.
            file.SkippedParts = std::move(drawing.SkippedParts);
            file.Import = std::move(drawing.Import);
            selection = ReadDrawingSelection(drawing);
        } else {
            selection = Platform.ReadLiveSelection();
        }
    } catch (const std::exception& error) {
        selection = TCorelSelection{};
        readError = error.what();
    }

    TRecalcInputs inputs(mode, selection);
    SetInputTexts(inputs, texts);
    inputs.DecimalSeparator =
        options.DecimalSeparator ? *options.DecimalSeparator : Platform.DecimalSeparator();
    TRecalcResult result = RecalculateResults(inputs);
    if (!readError.empty())
        result.StatusText = readError;
    const std::vector<double>& ratings =
        options.SupplyRatings ? *options.SupplyRatings : kDefaultSupplyRatings;
    // The plan is only made when something shows it.
    const bool estimated = options.Json || options.Letters || options.ReportFile;
    const TEstimate estimate =
        estimated ? BuildEstimate(inputs, result, ratings, file.Import) : TEstimate{};

    if (options.Json) {
        Out << EstimateJson(result, mode, selection, file, estimate, ratings,
                            inputs.DecimalSeparator)
            << '\n';
    } else {
        if (options.Drawing)
            WriteSkippedParts(Err, kCliProgram, *options.Drawing, file.SkippedParts);
        // The summary names the drawing and a failed read's status the
        // file: five texts, five lines, whatever the file is called.
        Out << TerminalText(result.PreviewTitle) << '\n'
            << TerminalText(result.SelectionText) << '\n'
            << TerminalText(result.QuantityText) << '\n'
            << TerminalText(result.StatusText) << '\n'
            << TerminalText(result.PowerText) << '\n';
        // The notes follow the five texts, each on a line of its own; a
        // drawing without findings prints exactly the five. A font note
        // quotes the file, so it is escaped as the texts are.
        const std::vector<std::string> notes =
            estimated ? estimate.Notes
                      : DrawingNoteTexts(result, mode, file.Import, inputs.DecimalSeparator);
        for (const std::string& note : notes)
            Out << TerminalText(note) << '\n';
        if (options.Letters)
            Out << '\n' << EstimateText(estimate, result, inputs.DecimalSeparator);
    }

    // Nothing of a failed read is written: an output file is only ever
    // replaced by a real estimate.
    if (!readError.empty())
        return kCliReadFailed;

    // Each output is tried whatever became of the one before: a preview the
    // disk refused leaves no report silently stale.
    int code = kCliOk;
    if (options.PreviewFile) {
        const TPreviewPlan plan =
            PlanPreview(selection, result.Layout, result.HasLayout, mode, options.PreviewWidth,
                        options.PreviewHeight, kWindowFont);
        try {
            WriteOutputFile(PathFromUtf8(*options.PreviewFile),
                            PreviewPlanToSvg(plan, options.PreviewWidth, options.PreviewHeight));
        } catch (const EOutputFileError& error) {
            WriteCliError(Err, std::string("önizleme yazılamadı: ") + error.what());
            code = kCliWriteFailed;
        }
    }
    if (options.ReportFile && WriteReportFile(options, Platform, selection, texts, result, estimate,
                                              inputs.DecimalSeparator, Err) != kCliOk)
        code = kCliWriteFailed;
    return code;
}

} // namespace kandilor
