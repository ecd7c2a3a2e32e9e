// Writing an output file on POSIX systems: O_EXCL creation, a full write,
// fsync so the rename never publishes an empty file after a crash, rename.

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/cli/OutputFile.h"
#include "app/cli/Utf8Path.h"

namespace kandilor {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& File, int Error) {
    throw EOutputFileError(Utf8FromPath(File) + ": " + std::strerror(Error));
}

class TDescriptor {
public:
    explicit TDescriptor(int Descriptor) : FDescriptor(Descriptor) {}
    ~TDescriptor() {
        if (FDescriptor >= 0)
            ::close(FDescriptor);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return FDescriptor; }
    // Closing reports write errors the file system deferred.
    int Close() {
        const int result = ::close(FDescriptor);
        FDescriptor = -1;
        return result;
    }

private:
    int FDescriptor;
};

} // namespace

bool WriteAndReplace(const std::filesystem::path& Temporary, const std::filesystem::path& File,
                     std::string_view Content) {
    TDescriptor file(::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.Get() < 0) {
        if (errno == EEXIST)
            return false;
        Fail(File, errno);
    }
    std::size_t written = 0;
    while (written < Content.size()) {
        const ssize_t result =
            ::write(file.Get(), Content.data() + written, Content.size() - written);
        if (result < 0) {
            if (errno == EINTR)
                continue;
            Fail(File, errno);
        }
        written += static_cast<std::size_t>(result);
    }
    // A file replaced keeps its permissions: a private file must not come
    // back readable by everyone under the user's umask.
    struct stat old {};
    if (::stat(File.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(file.Get(), old.st_mode & 07777) != 0)
        Fail(File, errno);
    if (::fsync(file.Get()) != 0 || file.Close() != 0)
        Fail(File, errno);
    if (::rename(Temporary.c_str(), File.c_str()) != 0)
        Fail(File, errno);
    return true;
}

} // namespace kandilor
