/*
 * Reads a regular file whole into a string within a byte limit and reports what went wrong as an
 * EInputFileError. The file is first judged by its status and size, then opened and read in two
 * stages: the size it had, then whatever was added since. InputFileProblemReason turns the problem
 * code into the Turkish text for users, while the exception's own text is short English.
 */
#include "drawing/InputFile.h"

#include <array>
#include <fstream>
#include <system_error>

namespace kandilor {

namespace {

[[noreturn]] void Fail(TInputFileProblem Problem) {
    // Indexed by the enum's value, so the order must stay that of TInputFileProblem.
    static constexpr const char* kWhat[] = {"missing", "not a regular file", "unreadable",
                                            "too large"};
    throw EInputFileError(Problem, kWhat[static_cast<int>(Problem)]);
}

} // namespace

const char* InputFileProblemReason(TInputFileProblem Problem) {
    switch (Problem) {
    case TInputFileProblem::Missing:
        return "dosya bulunamadı";
    case TInputFileProblem::NotAFile:
        return kDrawingNotAFile;
    case TInputFileProblem::TooLarge:
        return kDrawingFileTooLarge;
    case TInputFileProblem::Unreadable:
        break;
    }
    return "dosya okunamadı";
}

std::string ReadInputFile(const std::filesystem::path& File, std::uintmax_t Limit) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(File, error);
    // Asked before the error code, because a missing file can set that as well and would then be
    // reported as unreadable.
    if (status.type() == std::filesystem::file_type::not_found)
        Fail(TInputFileProblem::Missing);
    if (error)
        Fail(TInputFileProblem::Unreadable);
    // Checked before opening: opening a pipe alone can block for ever.
    if (status.type() != std::filesystem::file_type::regular)
        Fail(TInputFileProblem::NotAFile);
    const std::uintmax_t size = std::filesystem::file_size(File, error);
    if (error)
        Fail(TInputFileProblem::Unreadable);
    if (size > Limit)
        Fail(TInputFileProblem::TooLarge);
    std::ifstream in(File, std::ios::binary);
    if (!in)
        Fail(TInputFileProblem::Unreadable);
    std::string content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A file that shrank gives fewer bytes than its size promised; the unread zeros are cut off
    // here.
    content.resize(static_cast<std::size_t>(in.gcount()));
    // The file may have grown since its size was read; never take more
    // than the limit.
    std::array<char, 65536> chunk{};
    // A short first read has already ended the stream and skips this loop. After a full one the
    // stream is still good, and one more read finds the end.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (in.gcount() <= 0)
            break;
        content.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (content.size() > Limit)
            Fail(TInputFileProblem::TooLarge);
    }
    // Reaching the end sets the fail and end bits, so only the bad bit tells of a real read error.
    if (in.bad())
        Fail(TInputFileProblem::Unreadable);
    return content;
}

} // namespace kandilor
