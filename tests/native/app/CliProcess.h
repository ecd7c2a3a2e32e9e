#pragma once
// The built kandilor-cli run as its own process, for what only a real
// process shows: its standard output going nowhere, the signals a closed
// pipe or a file size limit raise, and the permissions of another user.

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kandilor::test {

enum class TStandardOutput {
    Captured,   // a pipe read by the test
    DevFull,    // every write fails: no space left
    Closed,     // ">&-"
    ClosedPipe, // a pipe whose reader has gone (| head)
};

struct TProcessSetup {
    TStandardOutput Output = TStandardOutput::Captured;
    rlim_t FileSizeLimit = RLIM_INFINITY; // bytes, as ulimit -f sets it
    bool AsNobody = false;                // run as user and group 65534
    bool ErrorToDevFull = false;          // standard error takes nothing either
};

struct TProcessRun {
    int Code = -1;  // the exit code, -1 when killed
    int Signal = 0; // the signal that killed it
    std::string Out;
    std::string Err;
};

inline constexpr uid_t kNobody = 65534;

// Reads a child's standard output and error until both are closed (each
// closed here), then waits for the child; its wait status.
inline int CollectChild(pid_t Child, int OutFd, int ErrFd, std::string& Out, std::string& Err) {
    pollfd fds[2] = {{OutFd, POLLIN, 0}, {ErrFd, POLLIN, 0}};
    std::string* texts[2] = {&Out, &Err};
    int open = 2;
    while (open > 0 && ::poll(fds, 2, -1) >= 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (::waitpid(Child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

inline TProcessRun RunCliProcess(const std::vector<std::string>& Args,
                                 const TProcessSetup& Setup = {}) {
    std::vector<std::string> strings{KANDILOR_CLI_BINARY};
    strings.insert(strings.end(), Args.begin(), Args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        for (const int descriptor : {out[0], out[1], err[0], err[1]})
            ::close(descriptor);
        return {};
    }
    if (child == 0) {
        // As a shell starts a program: the default dispositions, whatever
        // the test runner set for itself.
        std::signal(SIGPIPE, SIG_DFL);
        std::signal(SIGXFSZ, SIG_DFL);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        switch (Setup.Output) {
        case TStandardOutput::Captured:
            ::dup2(out[1], 1);
            break;
        case TStandardOutput::DevFull:
            ::dup2(::open("/dev/full", O_WRONLY), 1);
            break;
        case TStandardOutput::Closed:
            ::close(1);
            break;
        case TStandardOutput::ClosedPipe: {
            int gone[2];
            if (::pipe(gone) != 0)
                ::_exit(126);
            ::close(gone[0]);
            ::dup2(gone[1], 1);
            break;
        }
        }
        ::dup2(Setup.ErrorToDevFull ? ::open("/dev/full", O_WRONLY) : err[1], 2);
        if (Setup.FileSizeLimit != RLIM_INFINITY) {
            const rlimit limit{Setup.FileSizeLimit, Setup.FileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(126);
        }
        if (Setup.AsNobody &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    TProcessRun run;
    const int status = CollectChild(child, out[0], err[0], run.Out, run.Err);
    if (WIFEXITED(status))
        run.Code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.Signal = WTERMSIG(status);
    return run;
}

} // namespace kandilor::test
