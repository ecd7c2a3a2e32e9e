#include "win32/RegionalSettings.h"

#include <windows.h>

#include "win32/Utf16.h"
#include "win32/Win32Errors.h"

namespace kandilor {

std::string UserDecimalSeparator() {
    // The system allows at most three characters and the terminator.
    wchar_t separator[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                       static_cast<int>(std::size(separator)));
    if (length == 0)
        RaiseLastWin32Error();
    return Utf16ToUtf8(std::wstring_view(separator, static_cast<std::size_t>(length - 1)));
}

} // namespace kandilor
