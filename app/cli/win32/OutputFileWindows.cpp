// Writing an output file on Windows: CREATE_NEW, a full write, flushed, and
// MoveFileExW replacing the target.

#include <windows.h>

#include <algorithm>

#include "app/cli/OutputFile.h"
#include "app/cli/Utf8Path.h"
#include "automation/com/Utf16.h"

namespace kandilor {

namespace {

// Takes the error code as a parameter because the calls made here may change the thread's last
// error.
[[noreturn]] void Fail(const std::filesystem::path& File, DWORD Error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer,
    // hence the cast and the LocalFree. IGNORE_INSERTS leaves placeholders such as %1 alone, since
    // no arguments are given.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, Error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length ? std::wstring(text, length) : L"";
    if (text)
        LocalFree(text);
    // System texts end in punctuation and a line break: "Access is denied.\r\n" becomes "Access is
    // denied".
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L' ' || reason.back() == L'.'))
        reason.pop_back();
    throw EOutputFileError(Utf8FromPath(File) + ": " +
                           (reason.empty() ? "error " + std::to_string(Error)
                                           : Utf16ToUtf8(reason)));
}

class THandle {
public:
    explicit THandle(HANDLE Handle) : FHandle(Handle) {}
    ~THandle() {
        if (FHandle != INVALID_HANDLE_VALUE)
            CloseHandle(FHandle);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return FHandle; }
    // Reports the result, which the destructor cannot do. The handle is forgotten even on failure,
    // so the destructor does not close it twice.
    BOOL Close() {
        const BOOL result = CloseHandle(FHandle);
        FHandle = INVALID_HANDLE_VALUE;
        return result;
    }

private:
    HANDLE FHandle;
};

} // namespace

// Returns false only when Temporary already exists, leaving that file untouched; other failures
// throw and name File, not Temporary.
bool WriteAndReplace(const std::filesystem::path& Temporary, const std::filesystem::path& File,
                     std::string_view Content) {
    THandle file(CreateFileW(Temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return false;
        Fail(File, error);
    }
    std::size_t written = 0;
    while (written < Content.size()) {
        // WriteFile takes a 32-bit count, so 2.5 GiB goes out as 1, 1 and 0.5 GiB. Empty content
        // skips the loop and gives an empty file.
        const DWORD chunk = static_cast<DWORD>(
            std::min<std::size_t>(Content.size() - written, 1u << 30));
        DWORD done = 0;
        if (!WriteFile(file.Get(), Content.data() + written, chunk, &done, nullptr))
            Fail(File, GetLastError());
        written += done;
    }
    // The file was opened without sharing, so it must be closed before it can be renamed.
    if (!FlushFileBuffers(file.Get()) || !file.Close())
        Fail(File, GetLastError());
    if (!MoveFileExW(Temporary.c_str(), File.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail(File, GetLastError());
    return true;
}

} // namespace kandilor
