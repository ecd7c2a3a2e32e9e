#include "app/cli/OutputFile.h"
#include "app/cli/Utf8Path.h"

#include <cstdint>
#include <random>
#include <system_error>

namespace kandilor {

namespace {

// A name no one else is likely to pick; the exclusive creation still
// refuses it if someone did.
std::filesystem::path TemporaryBeside(const std::filesystem::path& File, unsigned Attempt) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // Not derived from the target's name, which may be as long as a name
    // can be already.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = ".kandilor-";
    for (std::uint64_t value = random() ^ Attempt, i = 0; i < 12; ++i, value >>= 4)
        name += kHex[value & 0xF];
    return File.parent_path() / (name + ".tmp");
}

} // namespace

bool IsSameFile(const std::filesystem::path& A, const std::filesystem::path& B) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(A, B, error);
    return !error && same;
}

bool IsReplaceableOutput(const std::filesystem::path& File) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(File, error);
    return status.type() == std::filesystem::file_type::not_found ||
           status.type() == std::filesystem::file_type::regular;
}

void WriteOutputFile(const std::filesystem::path& File, std::string_view Content) {
    std::error_code error;
    if (!IsReplaceableOutput(File))
        throw EOutputFileError(Utf8FromPath(File) + ": not a regular file");
    for (unsigned attempt = 0; attempt < 8; ++attempt) {
        const std::filesystem::path temporary = TemporaryBeside(File, attempt);
        try {
            if (WriteAndReplace(temporary, File, Content))
                return;
        } catch (const EOutputFileError&) {
            std::filesystem::remove(temporary, error);
            throw;
        }
    }
    throw EOutputFileError(Utf8FromPath(File) + ": no free temporary name in its folder");
}

} // namespace kandilor
