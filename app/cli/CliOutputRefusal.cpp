#include "app/cli/CliOutputRefusal.h"

#include "app/cli/Cli.h"
#include "app/cli/CliMessage.h"
#include "app/cli/OutputFile.h"
#include "app/cli/Utf8Path.h"

namespace kandilor {

int RefuseOutputName(std::string_view Option, const std::string& Name, std::ostream& Err) {
    const TOutputLookup lookup = LookUpOutput(PathFromUtf8(Name));
    const std::string named = std::string(Option) + ' ' + Name;
    switch (lookup.Kind) {
    case TOutputLookup::TKind::Missing:
    case TOutputLookup::TKind::Regular:
        return kCliOk;
    case TOutputLookup::TKind::NotRegular:
        WriteCliError(Err, named + " is not a regular file and is never replaced");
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
