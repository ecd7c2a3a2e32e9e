// Output files on Windows: the name looked up through its attributes, a
// symbolic link (a reparse point) followed to the file it ends at; the
// write a CREATE_NEW, a full write, flushed, and MoveFileExW replacing the
// target.

#include <windows.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "app/cli/OutputFile.h"
#include "app/cli/Utf8Path.h"
#include "win32/UniqueHandle.h"
#include "win32/Win32Errors.h"

namespace kandilor {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& File, DWORD Error) {
    throw EOutputFileError(Utf8FromPath(File) + ": " + SystemErrorReason(Error));
}

bool IsMissing(DWORD Error) {
    return Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND;
}

TOutputLookup Failed(DWORD Error) {
    TOutputLookup lookup;
    lookup.Kind = TOutputLookup::TKind::Failed;
    lookup.Reason = SystemErrorReason(Error);
    return lookup;
}

// Sets Lookup.Target to the file a reparse point ends at, as the system
// names it ("\\?\C:\..."); false when Lookup holds the answer already (a
// link to nothing, or a failure). Opening without
// FILE_FLAG_OPEN_REPARSE_POINT follows the link.
bool FollowLink(const std::filesystem::path& File, TOutputLookup& Lookup) {
    TFileHandle end(CreateFileW(File.c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (end.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (IsMissing(error))
            Lookup.Kind = TOutputLookup::TKind::DanglingLink;
        else
            Lookup = Failed(error);
        return false;
    }
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(end.Get(), name.data(), static_cast<DWORD>(name.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            Lookup = Failed(GetLastError());
            return false;
        }
        if (length < name.size()) {
            Lookup.Target = std::filesystem::path(std::wstring(name.data(), length));
            return true;
        }
        name.resize(length + 1);
    }
}

} // namespace

TOutputLookup LookUpOutput(const std::filesystem::path& File) {
    using TKind = TOutputLookup::TKind;
    const DWORD attributes = GetFileAttributesW(File.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (!IsMissing(error))
            return Failed(error);
        TOutputLookup missing;
        missing.Target = File;
        return missing;
    }
    TOutputLookup lookup;
    lookup.Target = File;
    DWORD targetAttributes = attributes;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (!FollowLink(File, lookup))
            return lookup;
        targetAttributes = GetFileAttributesW(lookup.Target.c_str());
        if (targetAttributes == INVALID_FILE_ATTRIBUTES)
            return Failed(GetLastError());
    }
    // A device (NUL, CON) is no regular file either.
    std::error_code error;
    if ((targetAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        std::filesystem::status(lookup.Target, error).type() !=
            std::filesystem::file_type::regular) {
        lookup.Kind = TKind::NotRegular;
        return lookup;
    }
    // MoveFileExW would fail on it anyway; refused before anything is read.
    lookup.Kind = (targetAttributes & FILE_ATTRIBUTE_READONLY) ? TKind::ReadOnly : TKind::Regular;
    return lookup;
}

bool WriteAndReplace(const std::filesystem::path& Temporary, const std::filesystem::path& File,
                     std::string_view Content) {
    TFileHandle file(CreateFileW(Temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return false;
        Fail(File, error);
    }
    std::size_t written = 0;
    while (written < Content.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(Content.size() - written, 1u << 30));
        DWORD done = 0;
        if (!WriteFile(file.Get(), Content.data() + written, chunk, &done, nullptr))
            Fail(File, GetLastError());
        written += done;
    }
    if (!FlushFileBuffers(file.Get()) || !CloseHandle(file.Release()))
        Fail(File, GetLastError());
    if (!MoveFileExW(Temporary.c_str(), File.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail(File, GetLastError());
    return true;
}

} // namespace kandilor
