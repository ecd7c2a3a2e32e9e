#include "app/cli/CliOutputRefusal.h"

#include "app/cli/Cli.h"
#include "app/cli/CliMessage.h"
#include "app/cli/OutputFile.h"
#include "app/cli/Utf8Path.h"
#include "preview/SheetFiles.h"

#include <vector>

namespace kandilor {

int RefuseOutputs(const TCliOptions& Options, std::ostream& Err) {
    struct TOutput {
        std::string_view Option;
        const std::string* Name;
    };
    std::vector<TOutput> outputs;
    if (Options.PreviewFile)
        outputs.push_back({"--preview", &*Options.PreviewFile});
    if (Options.ReportFile)
        outputs.push_back({"--report", &*Options.ReportFile});
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::string named = std::string(outputs[i].Option) + ' ' + *outputs[i].Name;
        const std::filesystem::path path = PathFromUtf8(*outputs[i].Name);
        if (outputs[i].Option == "--report") {
            if (const std::string why = SheetFormatUnavailable(Options.ReportFormat);
                !why.empty()) {
                WriteCliError(Err, named + ": " + why);
                return kCliUsageError;
            }
        }
        // An output that is the drawing itself would destroy it.
        if (Options.Drawing && IsSameFile(PathFromUtf8(*Options.Drawing), path)) {
            WriteCliError(Err, named + ": okunan çizimin üzerine yazılmaz");
            return kCliUsageError;
        }
        for (std::size_t earlier = 0; earlier < i; ++earlier) {
            if (SameOutput(PathFromUtf8(*outputs[earlier].Name), path)) {
                WriteCliError(Err, named + ": " + std::string(outputs[earlier].Option) +
                                       " dosyasıyla aynı");
                return kCliUsageError;
            }
        }
        if (RefuseOutputName(outputs[i].Option, *outputs[i].Name, Err) != kCliOk)
            return kCliUsageError;
    }
    return kCliOk;
}

int RefuseOutputName(std::string_view Option, const std::string& Name, std::ostream& Err) {
    const TOutputLookup lookup = LookUpOutput(PathFromUtf8(Name));
    const std::string named = std::string(Option) + ' ' + Name;
    switch (lookup.Kind) {
    case TOutputLookup::TKind::Missing:
    case TOutputLookup::TKind::Regular:
        return kCliOk;
    case TOutputLookup::TKind::NotRegular:
        WriteCliError(Err, named + ": sıradan bir dosya değil, üzerine yazılmaz");
        return kCliUsageError;
    case TOutputLookup::TKind::ReadOnly:
    case TOutputLookup::TKind::DanglingLink:
    case TOutputLookup::TKind::Failed:
        break;
    }
    WriteCliError(Err, named + ": " + OutputProblem(lookup));
    return kCliUsageError;
}

} // namespace kandilor
