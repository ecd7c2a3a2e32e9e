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

// The temporary file removed on every way out of the write but its rename
// into place, an exception of any kind included.
class TTemporaryFile {
public:
    explicit TTemporaryFile(std::filesystem::path Path) : FPath(std::move(Path)) {}
    ~TTemporaryFile() {
        std::error_code ignored; // nothing more to do if it cannot go
        if (FOwned)
            std::filesystem::remove(FPath, ignored);
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    const std::filesystem::path& Path() const { return FPath; }
    // Renamed into place, or never ours: a file of that name was there.
    void Release() { FOwned = false; }

private:
    std::filesystem::path FPath;
    bool FOwned = true;
};

} // namespace

bool SameOutput(const std::filesystem::path& A, const std::filesystem::path& B) {
    if (IsSameFile(A, B))
        return true;
    // Made absolute first: a relative name with nothing of it on disk
    // stays relative in weakly_canonical, and "x.pdf" would not meet
    // "./x.pdf".
    std::error_code errorA;
    std::error_code errorB;
    const std::filesystem::path a =
        std::filesystem::weakly_canonical(std::filesystem::absolute(A, errorA), errorA);
    const std::filesystem::path b =
        std::filesystem::weakly_canonical(std::filesystem::absolute(B, errorB), errorB);
    return !errorA && !errorB && a == b;
}

bool IsSameFile(const std::filesystem::path& A, const std::filesystem::path& B) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(A, B, error);
    return !error && same;
}

std::string OutputProblem(const TOutputLookup& Lookup) {
    switch (Lookup.Kind) {
    case TOutputLookup::TKind::Missing:
    case TOutputLookup::TKind::Regular:
        return "";
    case TOutputLookup::TKind::NotRegular:
        return "sıradan bir dosya değil";
    case TOutputLookup::TKind::ReadOnly:
        return "salt okunur bir dosya, üzerine yazılmaz" +
               (Lookup.Reason.empty() ? std::string() : " (" + Lookup.Reason + ")");
    case TOutputLookup::TKind::DanglingLink:
        return "sembolik bağlantının gösterdiği dosya yok" +
               (Lookup.Reason.empty() ? std::string() : " (" + Lookup.Reason + ")") +
               "; bağlantı bir dosyayla değiştirilmez";
    case TOutputLookup::TKind::Failed:
        return "dosyaya ulaşılamıyor: " + Lookup.Reason;
    }
    return "dosyaya ulaşılamıyor";
}

void WriteOutputFile(const std::filesystem::path& File, std::string_view Content) {
    const TOutputLookup lookup = LookUpOutput(File);
    if (const std::string problem = OutputProblem(lookup); !problem.empty())
        throw EOutputFileError(Utf8FromPath(File) + ": " + problem);
    for (unsigned attempt = 0; attempt < 8; ++attempt) {
        TTemporaryFile temporary(TemporaryBeside(lookup.Target, attempt));
        const bool written = WriteAndReplace(temporary.Path(), lookup.Target, Content);
        temporary.Release();
        if (written)
            return;
    }
    throw EOutputFileError(Utf8FromPath(File) + ": no free temporary name in its folder");
}

} // namespace kandilor
