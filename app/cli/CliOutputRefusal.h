#pragma once
// The check every output file named on kandilor-cli's command line passes
// before anything is read: what its name leads to must be a file the user
// may replace, or nothing yet.

#include <iosfwd>
#include <string>
#include <string_view>

namespace kandilor {

// kCliOk, or kCliUsageError after saying on Err why the output named Name
// by Option ("--preview", "--report") is refused: a folder, device or pipe,
// a read-only file, a symbolic link to nothing, or a name the system cannot
// look up (with the system's reason).
int RefuseOutputName(std::string_view Option, const std::string& Name, std::ostream& Err);

} // namespace kandilor
