// Closing the window during a read ends the program at once, whatever the
// worker is doing then.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace kandilor::test {
namespace {

std::wstring ProgramBeside(const wchar_t* Name) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L"\\/") + 1) + Name;
}

// The program's exit status, or -1 when it did not end within 30 seconds
// (its held read alone would keep it for a minute).
long RunToEnd(const std::wstring& Mode) {
    const std::wstring program = ProgramBeside(L"kandilor_exit_during_read.exe");
    std::wstring commandLine = L"\"" + program + L"\" " + Mode;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return -2;
    long status = -1;
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        status = static_cast<long>(code);
    } else {
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

TEST(ProgramExit, EndsAtOnceWhileTheReadIsStillRunning) {
    EXPECT_EQ(RunToEnd(L"reading"), 0);
}

TEST(ProgramExit, EndsAtOnceWhileTheWorkerWaitsToHandOver) {
    EXPECT_EQ(RunToEnd(L"handing-over"), 0);
}

} // namespace
} // namespace kandilor::test
