#include "ui/win32/ExceptionBarrier.h"

#include <exception>

#include "win32/Utf16.h"

namespace kandilor {

namespace {

// Only something thrown that is not a standard exception lacks a message of
// its own; none of this program's errors does.
constexpr const char* kUnknownErrorText = "Beklenmeyen hata.";

} // namespace

std::string CurrentExceptionMessage() noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        try {
            return error.what();
        } catch (...) {
            return kUnknownErrorText;
        }
    } catch (...) {
        return kUnknownErrorText;
    }
}

void ShowUnexpectedError(HWND Owner, const std::string& Message) noexcept {
    try {
        const std::wstring text = Utf8ToUtf16(Message);
        MessageBoxW(Owner, text.c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
    } catch (...) {
        // No memory even for the text: the box still says that something failed.
        MessageBoxW(Owner, L"", kApplicationTitle, MB_OK | MB_ICONERROR);
    }
}

} // namespace kandilor
