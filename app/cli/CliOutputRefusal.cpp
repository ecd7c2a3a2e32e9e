/*
 * Decides whether the output files named on the command line may be written, before the drawing is
 * read. RefuseOutputs lists the preview and then the report, and gives each name to
 * CheckOutputName together with the names ahead of it. The first refusal is worded by
 * OutputRefusalText, printed as one error line and ends the check with kCliUsageError.
 */
#include "app/cli/CliOutputRefusal.h"

#include <vector>

#include "app/cli/CliMessage.h"
#include "app/cli/CliPlatform.h"
#include "app/cli/Utf8Path.h"
#include "preview/SheetFiles.h"

namespace kandilor {

// The checks run from the most specific reason to the most general, and the first that applies is
// returned. Lookup is filled only when the first two have passed.
TOutputRefusal CheckOutputName(const std::string& Name, const std::optional<std::string>& Drawing,
                               std::span<const TTakenOutput> Taken) {
    using TKind = TOutputRefusal::TKind;
    TOutputRefusal refusal;
    const std::filesystem::path path = PathFromUtf8(Name);
    // An output that is the drawing itself would destroy it.
    if (Drawing && IsSameFile(PathFromUtf8(*Drawing), path)) {
        refusal.Kind = TKind::Drawing;
        return refusal;
    }
    for (const TTakenOutput& taken : Taken) {
        if (SameOutput(PathFromUtf8(taken.Name), path)) {
            refusal.Kind = TKind::Taken;
            refusal.TakenBy = taken.Option;
            return refusal;
        }
    }
    // A missing file can be created and a regular one replaced; every other finding is Unfit, and
    // Lookup keeps the detail for the message.
    refusal.Lookup = LookUpOutput(path);
    if (refusal.Lookup.Kind != TOutputLookup::TKind::Missing &&
        refusal.Lookup.Kind != TOutputLookup::TKind::Regular)
        refusal.Kind = TKind::Unfit;
    return refusal;
}

std::string OutputRefusalText(std::string_view Option, const std::string& Name,
                              const TOutputRefusal& Refusal) {
    const std::string named = std::string(Option) + ' ' + Name;
    switch (Refusal.Kind) {
    case TOutputRefusal::TKind::None:
        return "";
    case TOutputRefusal::TKind::Drawing:
        return named + ": okunan çizimin üzerine yazılmaz";
    case TOutputRefusal::TKind::Taken:
        return named + ": " + std::string(Refusal.TakenBy) + " dosyasıyla aynı";
    case TOutputRefusal::TKind::Unfit:
        break;
    }
    // Only Unfit gets here, the one refusal whose wording needs Lookup.
    if (Refusal.Lookup.Kind == TOutputLookup::TKind::NotRegular)
        return named + ": sıradan bir dosya değil, üzerine yazılmaz";
    return named + ": " + OutputProblem(Refusal.Lookup);
}

int RefuseOutputs(const TCliOptions& Options, std::ostream& Err) {
    std::vector<TTakenOutput> outputs;
    if (Options.PreviewFile)
        outputs.push_back({"--preview", *Options.PreviewFile});
    if (Options.ReportFile)
        outputs.push_back({"--report", *Options.ReportFile});
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const TTakenOutput& output = outputs[i];
        // Only the sheet's format can be unavailable, and that is reported before the name is
        // looked at.
        if (output.Option == "--report") {
            if (const std::string why = SheetFormatUnavailable(Options.ReportFormat);
                !why.empty()) {
                WriteCliError(Err, std::string(output.Option) + ' ' + output.Name + ": " + why);
                return kCliUsageError;
            }
        }
        // Compares with earlier outputs only: the preview at index 0 sees none, the report at
        // index 1 sees the preview, so a shared name is blamed on --report.
        const TOutputRefusal refusal =
            CheckOutputName(output.Name, Options.Drawing, std::span(outputs).first(i));
        if (refusal.Kind != TOutputRefusal::TKind::None) {
            WriteCliError(Err, OutputRefusalText(output.Option, output.Name, refusal));
            return kCliUsageError;
        }
    }
    return kCliOk;
}

} // namespace kandilor
