#include "app/cli/OutputFile.h"

#include <random>
#include <system_error>

namespace kandilor {

namespace {

std::string PathText(const std::filesystem::path& Path) {
    const std::u8string text = Path.u8string();
    return std::string(text.begin(), text.end());
}

// A name no one else is likely to pick; the exclusive creation still
// refuses it if someone did.
std::filesystem::path TemporaryBeside(const std::filesystem::path& File, unsigned Attempt) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string suffix = ".kandilor-" + std::to_string(random()) + "-" +
                               std::to_string(Attempt) + ".tmp";
    std::filesystem::path name = File.filename();
    name += suffix;
    return File.parent_path() / name;
}

} // namespace

bool IsSameFile(const std::filesystem::path& A, const std::filesystem::path& B) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(A, B, error);
    return !error && same;
}

void WriteOutputFile(const std::filesystem::path& File, std::string_view Content) {
    std::error_code error;
    if (std::filesystem::is_directory(File, error))
        throw EOutputFileError(PathText(File) + ": is a folder");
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
    throw EOutputFileError(PathText(File) + ": no free temporary name in its folder");
}

} // namespace kandilor
