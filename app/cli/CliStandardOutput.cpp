/*
 * Passes stream output straight to a C FILE and keeps the reason of the first failure. No put area
 * is set up, so single characters arrive through overflow and go on to xsputn, which calls fwrite.
 * Close flushes and closes the file, and CloseStandardOutput turns its reason into the exit code.
 */
#include "app/cli/CliStandardOutput.h"

#include <cerrno>
#include <cstring>

#include "app/cli/Cli.h"
#include "app/cli/CliMessage.h"

namespace kandilor {

TCheckedFileOutput::~TCheckedFileOutput() {
    Close();
}

void TCheckedFileOutput::Failed() {
    if (!FFailed) {
        // Not every C library sets errno on a failed stdio call.
        FReason = errno != 0 ? std::strerror(errno) : "yazma hatası";
        FFailed = true;
    }
}

TCheckedFileOutput::int_type TCheckedFileOutput::overflow(int_type Character) {
    if (traits_type::eq_int_type(Character, traits_type::eof()))
        return sync() == 0 ? traits_type::not_eof(Character) : traits_type::eof();
    const char c = traits_type::to_char_type(Character);
    return xsputn(&c, 1) == 1 ? Character : traits_type::eof();
}

std::streamsize TCheckedFileOutput::xsputn(const char* Text, std::streamsize Count) {
    if (FFailed || !FFile)
        return 0;
    // Cleared first so that Failed does not report an errno left by an earlier call.
    errno = 0;
    const std::size_t size = static_cast<std::size_t>(Count);
    if (std::fwrite(Text, 1, size, FFile) != size) {
        Failed();
        return 0;
    }
    return Count;
}

int TCheckedFileOutput::sync() {
    // After a failure fflush is not tried again; a file closed without one counts as synced.
    if (FFailed || !FFile)
        return FFailed ? -1 : 0;
    errno = 0;
    if (std::fflush(FFile) != 0) {
        Failed();
        return -1;
    }
    return 0;
}

std::string TCheckedFileOutput::Close() {
    if (FFile) {
        sync();
        errno = 0;
        const int closed = std::fclose(FFile);
        // Cleared even when fclose fails, since the stream may not be used again; a second Close,
        // as from the destructor, then only returns the stored reason.
        FFile = nullptr;
        if (closed != 0)
            Failed();
    }
    return FReason;
}

int CloseStandardOutput(int Code, TCheckedFileOutput& Output, std::ostream& Err) {
    const std::string reason = Output.Close();
    if (reason.empty())
        return Code;
    WriteCliError(Err, "standart çıktı yazılamadı: " + reason);
    return Code == kCliOk ? kCliWriteFailed : Code;
}

} // namespace kandilor
