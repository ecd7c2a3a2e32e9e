#pragma once
// The check every output file named on kandilor-cli's command line passes
// before anything is read, all in one place: an output never replaces the
// drawing being read or another output of the same run, and what its name
// leads to must be a file the user may replace, or nothing yet.

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/cli/CliOptions.h"

namespace kandilor {

// kCliOk, or kCliUsageError after saying on Err why an output is refused:
// the outputs in the order --preview, --report; for each, a sheet this build
// cannot draw, the drawing itself (through links and hard links too), an
// output named before it, then what RefuseOutputName refuses.
int RefuseOutputs(const TCliOptions& Options, std::ostream& Err);

// kCliOk, or kCliUsageError after saying on Err why the output named Name
// by Option ("--preview", "--report") is refused: a folder, device or pipe,
// a read-only file, a symbolic link to nothing, or a name the system cannot
// look up (with the system's reason).
int RefuseOutputName(std::string_view Option, const std::string& Name, std::ostream& Err);

} // namespace kandilor
