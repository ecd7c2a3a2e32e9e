#pragma once
// Files kandilor-cli writes (the preview picture). An output never
// destroys an input: one that names the drawing being read is refused before
// anything is read, and every output is written to a temporary file beside
// its target and renamed into place, so an existing file is either replaced
// whole or left as it was.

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

// Whether File may be replaced by an output: it does not exist yet, or it
// is a regular file (through links). A device, pipe or folder never is:
// renaming over /dev/null would replace the system's own.
bool IsReplaceableOutput(const std::filesystem::path& File);

// Writes Content to File through a new temporary file in File's folder and
// renames it over File. On any failure the temporary file is removed, File
// is untouched, and EOutputFileError says why ("<file>: <reason>").
void WriteOutputFile(const std::filesystem::path& File, std::string_view Content);

// The platform's part: creates Temporary exclusively (never opening an
// existing file), writes Content, and renames it over File. False when a
// file of that name exists already; EOutputFileError with the reason for
// any other failure, leaving the removal of Temporary to the caller.
bool WriteAndReplace(const std::filesystem::path& Temporary, const std::filesystem::path& File,
                     std::string_view Content);

} // namespace kandilor
