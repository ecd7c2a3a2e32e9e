#include "app/cli/Cli.h"

#include <ostream>
#include <string_view>

#include "KandilorVersion.h"
#include "app/cli/CliMessage.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliOutputRefusal.h"
#include "app/cli/DrawingReader.h"
#include "app/cli/JsonWriter.h"
#include "app/cli/OutputFile.h"
#include "app/cli/ReportFile.h"
#include "estimate/Estimate.h"
#include "estimate/InputTexts.h"
#include "estimate/LedProfiles.h"
#include "estimate/Recalculation.h"
#include "preview/PreviewPlan.h"
#include "preview/PreviewSvg.h"

namespace kandilor {

namespace {

constexpr const char* kVersion = "kandilor-cli " KANDILOR_VERSION;
constexpr const char* kWindowFont = "Segoe UI";

const char* PlanCutName(TPlanCut cut) {
    switch (cut) {
    case TPlanCut::None:
        return "none";
    case TPlanCut::Rows:
        return "rows";
    case TPlanCut::InsideRows:
        return "insideRows";
    case TPlanCut::Lengths:
        return "lengths";
    }
    return "none";
}

const char* ModeName(TLedMode mode) {
    switch (mode) {
    case lmModule:
        return "module";
    case lmStrip:
        return "strip";
    case lmPath:
        return "path";
    }
    return "module";
}

void WriteUsage(std::ostream& out) {
    out << kCliUsage;
    for (std::size_t i = 0; i < kLedProfiles.size(); ++i)
        out << "  " << i << "  " << kLedProfiles[i].Text << '\n';
}

void WriteBounds(TJsonWriter& j, const TBoundsMm& b) {
    j.BeginArray();
    j.Number(b.Left);
    j.Number(b.Bottom);
    j.Number(b.Right);
    j.Number(b.Top);
    j.EndArray();
}

// The letters in the layout's order, numbered as the table numbers them.
void WriteLetters(TJsonWriter& j, const TEstimate& e) {
    j.Key("letters");
    j.BeginArray();
    for (std::size_t l = 0; l < e.Letters.size(); ++l) {
        const TLedLetter& letter = e.Letters[l];
        j.BeginObject();
        j.Key("number");
        j.Integer(static_cast<std::int64_t>(l + 1));
        j.Key("shape");
        j.Integer(static_cast<std::int64_t>(letter.Shape + 1));
        j.Key("contour");
        j.Integer(static_cast<std::int64_t>(letter.Contour));
        j.Key("bounds");
        WriteBounds(j, letter.Bounds);
        j.Key("firstRun");
        j.Integer(static_cast<std::int64_t>(letter.FirstRun));
        j.Key("runCount");
        j.Integer(static_cast<std::int64_t>(letter.RunCount));
        j.Key("modules");
        j.Integer(letter.Modules);
        j.Key("meters");
        j.Number(letter.Meters);
        if (e.HasConsumption) {
            j.Key("watts");
            j.Number(e.Mode == lmModule ? static_cast<double>(letter.Modules) * e.Consumption
                                        : letter.Meters * e.Consumption);
        }
        j.EndObject();
    }
    j.EndArray();
}

void WriteSupplyPlan(TJsonWriter& j, const TEstimate& e, const std::vector<double>& ratings,
                     std::string_view separator) {
    if (!e.Plan) {
        if (!e.PlanMessage.empty()) {
            j.Key("supplyPlanMessage");
            j.String(e.PlanMessage);
        }
        return;
    }
    const TSupplyPlan& plan = *e.Plan;
    j.Key("supplyPlan");
    j.BeginObject();
    j.Key("method");
    j.String(plan.Method == TPlanMethod::Exact ? "exact" : "heuristic");
    // Whether a letter went onto more than one supply, and where it was
    // cut: between rows (the search chose which rows go together), also
    // inside a row too heavy alone, or a path into equal lengths (both
    // fixed before the search, which "exact" then takes as given).
    j.Key("lettersSplit");
    j.Boolean(LettersCut(plan));
    j.Key("cut");
    j.String(PlanCutName(plan.Cut));
    j.Key("voltage");
    j.Number(e.Voltage);
    j.Key("reserve");
    j.Number(e.Reserve);
    j.Key("ratings");
    j.BeginArray();
    for (double rating : ratings)
        j.Number(rating);
    j.EndArray();
    j.Key("summary");
    j.String(PlanSummary(plan, separator));
    j.Key("totalRating");
    j.Number(plan.TotalRating);
    j.Key("supplies");
    j.BeginArray();
    for (std::size_t s = 0; s < plan.Supplies.size(); ++s) {
        const TPlanSupply& supply = plan.Supplies[s];
        j.BeginObject();
        j.Key("number");
        j.Integer(static_cast<std::int64_t>(s + 1));
        j.Key("rating");
        j.Number(supply.Rating);
        j.Key("load");
        j.Number(supply.Load);
        j.Key("loads");
        j.BeginArray();
        for (std::size_t i : supply.Items) {
            const TPlanItem& item = plan.Items[i];
            j.BeginObject();
            j.Key("letter");
            j.Integer(static_cast<std::int64_t>(item.Letter + 1));
            j.Key("part");
            j.Integer(item.Part);
            j.Key("parts");
            j.Integer(item.Parts);
            j.Key("modules");
            j.Integer(item.Modules);
            j.Key("meters");
            j.Number(item.Meters);
            j.Key("load");
            j.Number(item.Load);
            j.EndObject();
        }
        j.EndArray();
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
}

// What the drawing holds that the count includes anyway, numbered as the
// letters are; the same findings the notes put in words.
void WriteFindings(TJsonWriter& j, const TLetterFindings& f) {
    j.Key("findings");
    j.BeginObject();
    j.Key("copies");
    j.BeginArray();
    for (const TStackedCopy& copy : f.Copies) {
        j.BeginObject();
        j.Key("copy");
        j.Integer(static_cast<std::int64_t>(copy.Copy + 1));
        j.Key("original");
        j.Integer(static_cast<std::int64_t>(copy.Original + 1));
        j.Key("counter");
        j.Boolean(copy.Counter);
        j.EndObject();
    }
    j.EndArray();
    j.Key("overlaps");
    j.BeginArray();
    for (const TLetterOverlap& overlap : f.Overlaps) {
        j.BeginArray();
        j.Integer(static_cast<std::int64_t>(overlap.First + 1));
        j.Integer(static_cast<std::int64_t>(overlap.Second + 1));
        j.EndArray();
    }
    j.EndArray();
    j.Key("nested");
    j.BeginArray();
    for (const TNestedLetter& nested : f.Nested) {
        j.BeginObject();
        j.Key("inner");
        j.Integer(static_cast<std::int64_t>(nested.Inner + 1));
        j.Key("outer");
        j.Integer(static_cast<std::int64_t>(nested.Outer + 1));
        j.EndObject();
    }
    j.EndArray();
    j.Key("hairlines");
    j.BeginArray();
    for (std::size_t letter : f.Hairlines)
        j.Integer(static_cast<std::int64_t>(letter + 1));
    j.EndArray();
    j.Key("incomplete");
    j.Boolean(f.Incomplete);
    j.EndObject();
}

// Where in the drawing file something was found.
void WritePlace(TJsonWriter& j, const std::string& Element, const std::string& Id,
                std::size_t Line) {
    j.Key("element");
    j.String(Element);
    j.Key("id");
    j.String(Id);
    j.Key("line");
    j.Integer(static_cast<std::int64_t>(Line));
}

void WriteFontSubstitutions(TJsonWriter& j, const std::vector<TFontSubstitution>& fonts) {
    j.Key("fontSubstitutions");
    j.BeginArray();
    for (const TFontSubstitution& font : fonts) {
        j.BeginObject();
        j.Key("requested");
        j.String(font.Requested);
        j.Key("used");
        j.String(font.Used);
        WritePlace(j, font.Element, font.Id, font.Line);
        // Only a font of the same widths carries it: the entry of a font
        // that is lost reads as it always has.
        if (font.MetricCompatible) {
            j.Key("metricCompatible");
            j.Boolean(true);
        }
        j.EndObject();
    }
    j.EndArray();
}

void WriteIgnoredFeatures(TJsonWriter& j, const std::vector<TIgnoredFeature>& ignored) {
    j.Key("ignoredFeatures");
    j.BeginArray();
    for (const TIgnoredFeature& feature : ignored) {
        j.BeginObject();
        j.Key("feature");
        j.String(feature.Feature);
        WritePlace(j, feature.Element, feature.Id, feature.Line);
        j.EndObject();
    }
    j.EndArray();
}

std::string ToJson(const TRecalcResult& r, TLedMode mode, const TCorelSelection& selection,
                   const TDrawingFile& file, const TEstimate& estimate,
                   const std::vector<double>& ratings, std::string_view separator) {
    const std::vector<TSkippedPart>& skippedParts = file.SkippedParts;
    TJsonWriter j;
    j.BeginObject();
    j.Key("previewTitle");
    j.String(r.PreviewTitle);
    j.Key("selection");
    j.String(r.SelectionText);
    j.Key("quantity");
    j.String(r.QuantityText);
    j.Key("status");
    j.String(r.StatusText);
    j.Key("power");
    j.String(r.PowerText);
    j.Key("notes");
    j.BeginArray();
    for (const std::string& note : estimate.Notes)
        j.String(note);
    j.EndArray();
    j.Key("hasLayout");
    j.Boolean(r.HasLayout);
    j.Key("mode");
    j.String(ModeName(mode));

    j.Key("layout");
    j.BeginObject();
    j.Key("modules");
    j.Integer(r.Layout.Modules);
    j.Key("meters");
    j.Number(r.Layout.Meters);
    j.Key("skippedOpenPaths");
    j.Integer(r.Layout.SkippedOpenPaths);
    j.Key("runs");
    j.BeginArray();
    for (const TLedRun& run : r.Layout.Runs) {
        j.BeginArray();
        j.Number(run.Left);
        j.Number(run.Right);
        j.Number(run.Y);
        j.Integer(run.ModuleCount);
        j.EndArray();
    }
    j.EndArray();
    j.EndObject();

    WriteLetters(j, estimate);
    WriteFindings(j, r.Findings);
    WriteSupplyPlan(j, estimate, ratings, separator);

    j.Key("drawing");
    j.BeginObject();
    j.Key("documentName");
    j.String(selection.DocumentName);
    j.Key("skippedShapes");
    j.Integer(selection.SkippedShapes);
    WriteFontSubstitutions(j, file.Import.Fonts);
    WriteIgnoredFeatures(j, file.Import.Ignored);
    j.Key("skippedElements");
    j.BeginArray();
    for (const TSkippedPart& part : skippedParts) {
        j.BeginObject();
        WritePlace(j, part.Element, part.Id, part.Line);
        j.Key("reason");
        j.String(part.Reason);
        j.Key("counted");
        j.Boolean(part.Counted);
        j.EndObject();
    }
    j.EndArray();
    j.Key("shapes");
    j.BeginArray();
    for (const TShape& shape : selection.Drawing) {
        j.BeginArray();
        for (const TContour& contour : shape) {
            j.BeginObject();
            j.Key("closed");
            j.Boolean(contour.Closed);
            j.Key("lengthMm");
            j.Number(contour.LengthMm);
            j.Key("bounds");
            WriteBounds(j, contour.Bounds);
            j.Key("points");
            j.BeginArray();
            for (const TPointMm& p : contour.Points) {
                j.BeginArray();
                j.Number(p.X);
                j.Number(p.Y);
                j.EndArray();
            }
            j.EndArray();
            j.EndObject();
        }
        j.EndArray();
    }
    j.EndArray();
    j.EndObject();
    j.EndObject();
    return j.Text();
}

} // namespace

// An id or tag name from the file may hold line breaks or terminal
// escapes: the line is written terminal-safe, one line per part.
void WriteSkippedParts(std::ostream& Err, const std::string& Program, const std::string& File,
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
        Out << ToJson(result, mode, selection, file, estimate, ratings, inputs.DecimalSeparator)
            << '\n';
    } else {
        if (options.Drawing)
            WriteSkippedParts(Err, "kandilor-cli", *options.Drawing, file.SkippedParts);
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
