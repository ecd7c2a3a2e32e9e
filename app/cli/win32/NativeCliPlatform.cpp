// kandilor-cli's platform services on Windows: the regional decimal
// separator, and the live CorelDRAW selection read through COM.

#include <windows.h>

#include <stdexcept>

#include "app/cli/Cli.h"
#include "app/cli/DrawingReader.h"
#include "automation/com/ComApartment.h"
#include "automation/com/ComConnector.h"
#include "win32/Utf16.h"

namespace kandilor {

namespace {

std::string RegionalDecimalSeparator() {
    wchar_t separator[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                       static_cast<int>(std::size(separator)));
    // The returned length counts the terminating null, so 0 means the call failed and 1 an empty
    // separator; both fall back to ".". For "," the length is 2 and one character is converted.
    if (length <= 1)
        return ".";
    return Utf16ToUtf8(std::wstring_view(separator, static_cast<std::size_t>(length - 1)));
}

TCorelSelection ReadLiveCorelSelection() {
    // The apartment must be constructed before the connector: locals are destroyed in reverse
    // order, so the connector is gone before the apartment is.
    TComApartment apartment;
    TComConnector connector;
    return ReadCorelSelection(connector);
}

} // namespace

TCliPlatform NativeCliPlatform() {
    TCliPlatform platform;
    // The functions are stored, not called, so building the platform reads no setting and opens no
    // connection.
    platform.DecimalSeparator = RegionalDecimalSeparator;
    platform.ReadLiveSelection = ReadLiveCorelSelection;
    platform.LoadDrawing = LoadDrawingFile;
    return platform;
}

TDrawingFile SvgAsDrawingFile(const std::string&, const std::string& File) {
    throw std::runtime_error("SVG dosyası okunamadı: " + File +
                             ": bu sürüm SVG okumaz; çizimi CorelDRAW’da açıp harfleri "
                             "seçin ve kandilor-cli.exe’yi çizim vermeden çalıştırın");
}

} // namespace kandilor
