#pragma once
// Files kandilor-cli writes (the preview picture, the estimate sheet). An
// output never destroys an input: one that names the drawing being read is
// refused before anything is read, and every output is written to a
// temporary file beside its target and renamed into place, so an existing
// file is either replaced whole or left as it was. A rename replaces any
// file its folder lets it replace, so what the name leads to is looked up
// first: a file marked read-only is left alone as cp would leave it, and a
// symbolic link is written through, never turned into a plain file.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kandilor {

class EOutputFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the two names reach the same file: through symbolic links, hard
// links, "..", or a different spelling of the same path. A name that does
// not exist yet is no existing file.
bool IsSameFile(const std::filesystem::path& A, const std::filesystem::path& B);

// Whether two output names would end in the same file: an existing file
// reached both ways, or one path not written yet spelt two ways.
bool SameOutput(const std::filesystem::path& A, const std::filesystem::path& B);

// What an output's name leads to.
struct TOutputLookup {
    enum class TKind : std::uint8_t {
        Missing,      // nothing of that name yet: the output is created
        Regular,      // a regular file the user may replace
        NotRegular,   // a folder, device or pipe: never replaced (a rename over
                      // /dev/null would replace the system's own)
        ReadOnly,     // a regular file marked read-only, or one the user may not write
        DanglingLink, // a symbolic link to nothing: writing would replace the link
        Failed,       // the name could not be looked up (too long, a folder that may
                      // not be searched, a loop of links); Reason is the system's
    };
    TKind Kind = TKind::Missing;
    // The name the output is written under: the name given, or for a
    // symbolic link the file it ends at, so the link stays a link.
    std::filesystem::path Target;
    // Failed: the system's reason; ReadOnly: the system's reason when it
    // gave one; DanglingLink: where the link points.
    std::string Reason;
};

// The platform's part: looks File up without changing anything.
TOutputLookup LookUpOutput(const std::filesystem::path& File);

// Why an output of that lookup is not written, to follow "<name>: " in a
// message; empty when it may be (Missing, Regular).
std::string OutputProblem(const TOutputLookup& Lookup);

// Writes Content to File (or, for a symbolic link, the file it ends at)
// through a new temporary file in that file's folder and renames it over
// it. On any failure the temporary file is removed, the target is
// untouched, and EOutputFileError says why ("<file>: <reason>"); a name
// LookUpOutput finds unfit is refused the same way.
void WriteOutputFile(const std::filesystem::path& File, std::string_view Content);

// The platform's part: creates Temporary exclusively (never opening an
// existing file), writes Content, and renames it over File. False when a
// file of that name exists already; EOutputFileError with the reason for
// any other failure, leaving the removal of Temporary to the caller.
bool WriteAndReplace(const std::filesystem::path& Temporary, const std::filesystem::path& File,
                     std::string_view Content);

} // namespace kandilor
