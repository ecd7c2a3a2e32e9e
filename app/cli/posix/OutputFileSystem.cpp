// Output files on POSIX systems: the name looked up with lstat, a link
// followed to its end; the write an O_EXCL creation, a full write, fsync so
// the rename never publishes an empty file after a crash, and the rename.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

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

// Where a symbolic link points, as written in the link.
std::string LinkText(const std::filesystem::path& Link) {
    std::vector<char> text(4096);
    const ssize_t length = ::readlink(Link.c_str(), text.data(), text.size());
    return length < 0 ? std::string() : std::string(text.data(), static_cast<std::size_t>(length));
}

struct TFreeDeleter {
    void operator()(char* Text) const { std::free(Text); }
};

TOutputLookup Failed(TOutputLookup::TKind Kind, int Error) {
    TOutputLookup lookup;
    lookup.Kind = Kind;
    lookup.Reason = std::strerror(Error);
    return lookup;
}

} // namespace

TOutputLookup LookUpOutput(const std::filesystem::path& File) {
    using TKind = TOutputLookup::TKind;
    struct stat entry {};
    if (::lstat(File.c_str(), &entry) != 0) {
        // A missing folder on the way is missing too: the write says so.
        if (errno == ENOENT) {
            TOutputLookup missing;
            missing.Target = File;
            return missing;
        }
        return Failed(TKind::Failed, errno);
    }
    TOutputLookup lookup;
    lookup.Target = File;
    struct stat file = entry;
    if (S_ISLNK(entry.st_mode)) {
        if (::stat(File.c_str(), &file) != 0) {
            if (errno != ENOENT)
                return Failed(TKind::Failed, errno);
            lookup.Kind = TKind::DanglingLink;
            lookup.Reason = LinkText(File);
            return lookup;
        }
        const std::unique_ptr<char, TFreeDeleter> end(::realpath(File.c_str(), nullptr));
        if (!end)
            return Failed(TKind::Failed, errno);
        lookup.Target = end.get();
    }
    if (!S_ISREG(file.st_mode)) {
        lookup.Kind = TKind::NotRegular;
        return lookup;
    }
    // The rename would replace the file whatever its own permissions say.
    // access() answers for the user (a file of someone else's, a read-only
    // file system); the mode answers where access() lets root through: a
    // file nobody may write was marked read-only on purpose.
    if (::access(lookup.Target.c_str(), W_OK) != 0) {
        lookup.Kind = TKind::ReadOnly;
        lookup.Reason = std::strerror(errno);
    } else if ((file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        lookup.Kind = TKind::ReadOnly;
    } else {
        lookup.Kind = TKind::Regular;
    }
    return lookup;
}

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
    if (::stat(File.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // Its owner too, where the system lets us (root replacing another
        // user's file); otherwise the file is the writer's, as cp makes it.
        if (::fchown(file.Get(), old.st_uid, old.st_gid) != 0 && errno != EPERM)
            Fail(File, errno);
        if (::fchmod(file.Get(), old.st_mode & 07777) != 0)
            Fail(File, errno);
    }
    if (::fsync(file.Get()) != 0 || file.Close() != 0)
        Fail(File, errno);
    if (::rename(Temporary.c_str(), File.c_str()) != 0)
        Fail(File, errno);
    return true;
}

} // namespace kandilor
