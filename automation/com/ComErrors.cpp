#include "automation/com/ComErrors.h"

#include <cstdio>
#include <string_view>

#include "automation/AutomationErrors.h"
#include "automation/com/ComOwners.h"
#include "automation/com/Utf16.h"

namespace kandilor {

namespace {

// FormatMessageW's text for Id, or empty.
std::wstring SystemText(DWORD Id) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
        nullptr, Id, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    TLocalMemory owner(buffer);
    if (length == 0 || buffer == nullptr)
        return {};
    return std::wstring(buffer, length);
}

std::wstring_view Trim(std::wstring_view Text) {
    constexpr std::wstring_view blanks = L" \t\r\n";
    const std::size_t first = Text.find_first_not_of(blanks);
    if (first == std::wstring_view::npos)
        return {};
    return Text.substr(first, Text.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::string SystemErrorText(HRESULT Code) {
    std::wstring text = SystemText(static_cast<DWORD>(Code));
    if (Trim(text).empty() && HRESULT_FACILITY(Code) == FACILITY_WIN32)
        text = SystemText(static_cast<DWORD>(HRESULT_CODE(Code)));
    return Utf16ToUtf8(Trim(text));
}

std::string OleErrorText(HRESULT Code) {
    std::string text = SystemErrorText(Code);
    if (!text.empty())
        return text;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "OLE error %.8lX", static_cast<unsigned long>(Code));
    return buffer;
}

void RaiseAutomationError(HRESULT Code) {
    throw EAutomationError(static_cast<THResult>(Code), OleErrorText(Code));
}

void RaiseAutomationError(HRESULT Code, EXCEPINFO& Info) {
    TExcepInfoStrings strings(Info);
    if (Info.pfnDeferredFillIn != nullptr) {
        // The peer fills the rest only now; a failing fill-in leaves what is there.
        Info.pfnDeferredFillIn(&Info);
        Info.pfnDeferredFillIn = nullptr;
    }
    const HRESULT code = Code == DISP_E_EXCEPTION && Info.scode != 0 ? Info.scode : Code;
    std::string description =
        Info.bstrDescription ? Utf16ToUtf8(std::wstring_view(Info.bstrDescription,
                                                             SysStringLen(Info.bstrDescription)))
                             : std::string();
    if (description.empty())
        description = OleErrorText(code);
    throw EAutomationError(static_cast<THResult>(code), description);
}

} // namespace kandilor
