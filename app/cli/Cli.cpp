#include "app/cli/Cli.h"

#include <fstream>
#include <ostream>
#include <string_view>

#include "app/cli/CliOptions.h"
#include "app/cli/DrawingReader.h"
#include "app/cli/JsonWriter.h"
#include "app/cli/PreviewSvg.h"
#include "KandilorVersion.h"
#include "ui/LedProfiles.h"
#include "ui/PreviewPlan.h"
#include "ui/Recalculation.h"

namespace kandilor {

namespace {

constexpr const char* kVersion = "kandilor-cli " KANDILOR_VERSION;
constexpr const char* kWindowFont = "Segoe UI";

// The settings column as the window starts: profile 0 and its texts.
struct TInputTexts {
    int Profile = 0;
    std::string ModulePitch = "100";
    std::string RowPitch = "100";
    std::string Voltage;
    std::string Watts;
    std::string Reserve = "20";
};

void ChooseProfile(TInputTexts& texts, int index) {
    texts.Profile = index;
    for (const TInputWrite& write : ProfileChangeWrites(index)) {
        switch (write.Edit) {
        case TInputEdit::ModulePitch: texts.ModulePitch = write.Text; break;
        case TInputEdit::RowPitch: texts.RowPitch = write.Text; break;
        case TInputEdit::Voltage: texts.Voltage = write.Text; break;
        case TInputEdit::Watts: texts.Watts = write.Text; break;
        case TInputEdit::Reserve: texts.Reserve = write.Text; break;
        }
    }
}

const char* ModeName(TLedMode mode) {
    switch (mode) {
    case lmModule: return "module";
    case lmStrip: return "strip";
    case lmPath: return "path";
    }
    return "module";
}

void WriteUsage(std::ostream& out) {
    out << kCliUsage;
    for (std::size_t i = 0; i < kLedProfiles.size(); ++i)
        out << "  " << i << "  " << kLedProfiles[i].Text << '\n';
}

std::string ToJson(const TRecalcResult& r, TLedMode mode, const TCorelSelection& selection) {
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

    j.Key("drawing");
    j.BeginObject();
    j.Key("documentName");
    j.String(selection.DocumentName);
    j.Key("skippedShapes");
    j.Integer(selection.SkippedShapes);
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
            j.BeginArray();
            j.Number(contour.Bounds.Left);
            j.Number(contour.Bounds.Bottom);
            j.Number(contour.Bounds.Right);
            j.Number(contour.Bounds.Top);
            j.EndArray();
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

int RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
           const TCliPlatform& Platform) {
    const TCliParse parse = ParseCliOptions(Args);
    if (!parse.Error.empty()) {
        Err << "kandilor-cli: " << parse.Error << "\n\n";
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

    TInputTexts texts;
    if (options.Profile) ChooseProfile(texts, *options.Profile);
    if (options.ModulePitchText) texts.ModulePitch = *options.ModulePitchText;
    if (options.RowPitchText) texts.RowPitch = *options.RowPitchText;
    if (options.VoltageText) texts.Voltage = *options.VoltageText;
    if (options.WattsText) texts.Watts = *options.WattsText;
    if (options.ReserveText) texts.Reserve = *options.ReserveText;
    const TLedMode mode = ModeForProfileIndex(texts.Profile);

    // As the read button's worker does: every error of the read ends it, and
    // its message is what the user sees; nothing of a failed read is kept.
    TCorelSelection selection;
    std::string readError;
    try {
        selection = options.Drawing ? Platform.ReadDrawing(*options.Drawing)
                                    : Platform.ReadLiveSelection();
    } catch (const std::exception& error) {
        selection = TCorelSelection{};
        readError = error.what();
    }

    TRecalcInputs inputs(mode, selection);
    inputs.ModulePitchText = texts.ModulePitch;
    inputs.RowPitchText = texts.RowPitch;
    inputs.VoltageText = texts.Voltage;
    inputs.WattsText = texts.Watts;
    inputs.ReserveText = texts.Reserve;
    inputs.DecimalSeparator =
        options.DecimalSeparator ? *options.DecimalSeparator : Platform.DecimalSeparator();
    TRecalcResult result = RecalculateResults(inputs);
    if (!readError.empty()) result.StatusText = readError;

    if (options.Json) {
        Out << ToJson(result, mode, selection) << '\n';
    } else {
        Out << result.PreviewTitle << '\n'
            << result.SelectionText << '\n'
            << result.QuantityText << '\n'
            << result.StatusText << '\n'
            << result.PowerText << '\n';
    }

    if (options.PreviewFile) {
        const TPreviewPlan plan =
            PlanPreview(selection, result.Layout, result.HasLayout, mode, options.PreviewWidth,
                        options.PreviewHeight, kWindowFont);
        std::ofstream file(PathFromUtf8(*options.PreviewFile),
                           std::ios::binary | std::ios::trunc);
        file << PreviewPlanToSvg(plan, options.PreviewWidth, options.PreviewHeight);
        file.close();
        if (!file) {
            Err << "kandilor-cli: the preview could not be written to " << *options.PreviewFile
                << '\n';
            return kCliReadFailed;
        }
    }
    return readError.empty() ? kCliOk : kCliReadFailed;
}

} // namespace kandilor
