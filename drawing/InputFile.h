#pragma once
// Reading a drawing file whole, with the checks every reader of a drawing
// file needs: only regular files (a device, pipe or folder could block or never
// end), and never more than a fixed size, even when the file grows while it
// is read.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "drawing/DrawingFileLimits.h"

namespace kandilor {

enum class TInputFileProblem {
    Missing,    // no such file
    NotAFile,   // a folder, device, pipe or socket
    Unreadable, // cannot be opened or read
    TooLarge,   // more than the limit
};

class EInputFileError : public std::runtime_error {
public:
    EInputFileError(TInputFileProblem Problem, const std::string& What)
        : std::runtime_error(What), FProblem(Problem) {}
    TInputFileProblem Problem() const { return FProblem; }

private:
    TInputFileProblem FProblem;
};

// The reason as messages give it: "dosya bulunamadı", "bu bir dosya değil",
// "dosya okunamadı", "dosya çok büyük (en fazla 64 MB)".
const char* InputFileProblemReason(TInputFileProblem Problem);

// The file's bytes; EInputFileError when it cannot be had within Limit.
std::string ReadInputFile(const std::filesystem::path& File,
                          std::uintmax_t Limit = kMaxDrawingFileBytes);

} // namespace kandilor
