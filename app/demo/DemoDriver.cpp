// kandilor-demo-driver: starts kandilor.exe, presses its read button as a
// user would (the button's own click message), waits for the read to end,
// prints the window's result texts and saves a picture of the window.
//
//   kandilor-demo-driver KANDILOR.EXE PICTURE.bmp
//
// Used by scripts/run where there is no one at the screen.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/ProgramMessage.h"
#include "ui/ControlTable.h"
#include "win32/Utf16.h"

namespace {

using kandilor::Utf16ToUtf8;

// Child controls carry 1000 + their place in the control table as their id;
// the read button, the window's default button, is IDOK so that Enter
// presses it.
constexpr int kFirstControlId = 1000;
constexpr const wchar_t* kFormClass = L"TCalculatorForm";

// The id follows from the table's order: the entry at index 3 has id 1003. An unknown name raises
// logic_error, which the retry loop in Drive does not catch, so a misspelt name fails at once.
int ControlId(std::string_view name) {
    if (name == "ReadSelectionButton")
        return IDOK;
    const auto& controls = kandilor::CalculatorControls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].Name == name)
            return kFirstControlId + static_cast<int>(i);
    throw std::logic_error("no control named " + std::string(name));
}

// Carries the wanted id into the enumeration callback and the match out of it; the callback
// captures nothing and gets this through its LPARAM.
struct TFind {
    int Id;
    HWND Found;
};

HWND FindControl(HWND form, std::string_view name) {
    TFind find{ControlId(name), nullptr};
    // Returning FALSE stops the enumeration at the first match. The call's own result is not used,
    // because Found alone tells whether there was one.
    EnumChildWindows(
        form,
        [](HWND child, LPARAM param) -> BOOL {
            auto* f = reinterpret_cast<TFind*>(param);
            if (GetDlgCtrlID(child) != f->Id)
                return TRUE;
            f->Found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    if (!find.Found)
        throw std::runtime_error("the window has no " + std::string(name));
    return find.Found;
}

std::string TextOf(HWND control) {
    // One extra place for the terminating null. The text is then cut to the length really copied,
    // which can be less than the length announced; 0 gives an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    const int length = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return Utf16ToUtf8(text);
}

// Polls every 100 ms, so a timeout of 60000 means 600 attempts. The time spent searching is not
// counted.
HWND WaitForForm(DWORD processId, DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        HWND form = nullptr;
        // Passing the previous hit continues the search behind it, so windows of the same class in
        // other processes are stepped over until one belongs to the started process and is
        // visible.
        while ((form = FindWindowExW(nullptr, form, kFormClass, nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(form, &owner);
            if (owner == processId && IsWindowVisible(form))
                return form;
        }
        Sleep(100);
    }
    throw std::runtime_error("kandilor.exe showed no window");
}

// The window's client area and frame as a 24-bit bottom-up BMP.
void SaveWindowPicture(HWND form, const std::wstring& file) {
    RECT box{};
    GetWindowRect(form, &box);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies from the screen at the window's place, not from the window itself, so anything lying
    // over the window gets into the picture.
    BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
    // GetDIBits needs a bitmap that is not selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);

    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    // A positive height asks for the rows bottom-up.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // BMP rows are padded to a multiple of 4 bytes: a width of 101 needs 303 bytes and gets 304.
    const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
    std::vector<char> pixels(static_cast<std::size_t>(stride) * static_cast<DWORD>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42; // "BM"
    // The pixels follow both headers directly, at 14 + 40 = 54 bytes; 24-bit pictures have no
    // colour table in between.
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
    std::ofstream out(file.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    if (!out)
        throw std::runtime_error("the picture could not be written");
}

int Drive(const std::wstring& exe, const std::wstring& picture) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it needs a modifiable buffer. The quotes
    // keep a path with spaces together as one argument.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        throw std::runtime_error("kandilor.exe could not be started");
    // Only the process handle is needed later, for the wait and the exit code.
    CloseHandle(process.hThread);

    HWND form = WaitForForm(process.dwProcessId, 60000);
    // The controls appear while the window finishes its creation.
    HWND button = nullptr;
    for (int waited = 0; waited < 30000 && !button; waited += 100) {
        try {
            button = FindControl(form, "ReadSelectionButton");
        } catch (const std::runtime_error&) {
            Sleep(100);
        }
    }
    // One last attempt outside the try block, so that a button still missing ends the run with
    // FindControl's own message.
    if (!button)
        button = FindControl(form, "ReadSelectionButton");
    Sleep(500);
    // SendMessageW returns only after the button has handled the click, so a read that disables
    // the button while handling it is already visible to the loop below. After 120 seconds of
    // waiting the run goes on with the texts as they stand.
    SendMessageW(button, BM_CLICK, 0, 0);
    // The read has ended when the button is enabled again.
    for (int waited = 0; !IsWindowEnabled(button) && waited < 120000; waited += 100)
        Sleep(100);
    Sleep(1000); // the preview's repaint

    for (const char* name : {"PreviewTitleLabel", "SelectionLabel", "QuantityLabel", "StatusLabel",
                             "PowerResultLabel"}) {
        const std::string line = TextOf(FindControl(form, name)) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    // Flushed before the picture is taken, so the texts are out even when saving it throws.
    std::fflush(stdout);
    SaveWindowPicture(form, picture);

    // Closed as a user closes it: the program must end by itself, cleanly.
    PostMessageW(form, WM_CLOSE, 0, 0);
    const DWORD waited = WaitForSingleObject(process.hProcess, 30000);
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    // Checked before the exit code: a process still running reports STILL_ACTIVE (259), which
    // would otherwise be taken for its exit code.
    if (waited != WAIT_OBJECT_0)
        throw std::runtime_error("kandilor.exe did not end after its window was closed");
    if (exitCode != 0)
        throw std::runtime_error("kandilor.exe ended with exit code " + std::to_string(exitCode));
    return 0;
}

} // namespace

// Returns 0 when the run succeeded, 1 when it failed and 2 for a wrong number of arguments; argc
// counts the program name too.
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc != 3) {
        std::fputs("usage: kandilor-demo-driver KANDILOR.EXE PICTURE.bmp\n", stderr);
        return 2;
    }
    try {
        return Drive(argv[1], argv[2]);
    } catch (const std::exception& error) {
        kandilor::WriteProgramLine(std::cerr, "kandilor-demo-driver", error.what());
        return 1;
    }
}
