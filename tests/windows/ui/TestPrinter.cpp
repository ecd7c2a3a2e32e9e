/*
 * Registers a PostScript printer with the spooler whose port is a file, and turns what a print
 * left in that file into checkable facts. The constructor does the installing in a fixed order:
 * description file, driver, removal of a same-named printer, the printer itself, then its paper.
 * Prints go through a context from CreateDc or through whatever else opens the printer; Output
 * fetches the bytes and ReadPostScriptJob sorts them line by line into title, pages, paper sizes
 * and text. The file outlives the object, so ClearOutput before a print keeps an old job from
 * passing for a new one.
 */
#include "tests/windows/ui/TestPrinter.h"

#include <winspool.h>

#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <sstream>
#include <utility>

#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"
#include "win32/Win32Errors.h"

namespace kandilor::test {

namespace {

// Ties the printer to its driver: the constructor registers the driver under this name and then
// asks for it by the same name, so both uses must agree.
constexpr const wchar_t* kDriverName = L"Kandilor Test PostScript";
// A bare file name: the constructor writes the file into the spooler's driver directory, and the
// driver entry then refers to it without a folder.
constexpr const wchar_t* kDescriptionFile = L"kandilor-test-printer.ppd";

// The printer's description for Wine's PostScript driver: A4 and Letter,
// Letter to start with, 300 dots per inch, a quarter inch it cannot print
// on at every edge, as office printers have.
constexpr const char* kDescription = R"(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*Manufacturer: "Kandilor"
*ModelName: "Kandilor Test Printer"
*NickName: "Kandilor Test Printer"
*ShortNickName: "Kandilor Test Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*TTRasterizer: Type42
*DefaultResolution: 300dpi
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: Letter
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea Letter/Letter: "18 18 594 774"
*DefaultPaperDimension: Letter
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
)";

using TPrinterHandle = TUniqueHandle<HANDLE, &ClosePrinter>;

std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), MAX_PATH);
    // A path that does not fit is cut and reported as the full buffer length, so a length of
    // MAX_PATH counts as a failure too.
    if (length == 0 || length >= MAX_PATH)
        RaiseLastWin32Error();
    path.resize(length);
    // The folder comes back without its trailing backslash; callers add their own.
    return path.substr(0, path.find_last_of(L'\\'));
}

void WriteWholeFile(const std::wstring& Path, const std::string& Bytes) {
    const TFileHandle file(CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        RaiseLastWin32Error();
    DWORD written = 0;
    // A short write raises just as a failed one does, so a truncated description never reaches the
    // driver registration.
    if (!WriteFile(file.Get(), Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr) ||
        written != Bytes.size())
        RaiseLastWin32Error();
}

std::wstring DriverFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    DWORD needed = 0;
    // The size is passed in bytes, not characters: 260 characters make 520 bytes.
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder.data()),
                                    static_cast<DWORD>(folder.size() * sizeof(wchar_t)), &needed))
        RaiseLastWin32Error();
    // The buffer is still padded with zeros here; cutting it at the terminator lets a file name be
    // appended.
    folder.resize(std::wcslen(folder.c_str()));
    return folder;
}

// The characters of the glyph names Wine's driver writes for the sheet's
// letters, digits and signs.
const std::map<std::string, std::string>& GlyphCharacters() {
    static const std::map<std::string, std::string> characters = {
        {"space", " "},
        {"uni00A0", " "},
        {"nbspace", " "},
        {"period", "."},
        {"comma", ","},
        {"colon", ":"},
        {"semicolon", ";"},
        {"hyphen", "-"},
        {"endash", "–"},
        {"emdash", "—"},
        {"multiply", "×"},
        {"parenleft", "("},
        {"parenright", ")"},
        {"slash", "/"},
        {"percent", "%"},
        {"plus", "+"},
        {"equal", "="},
        {"ellipsis", "…"},
        {"quoteright", "’"},
        {"periodcentered", "·"},
        {"scedilla", "ş"},
        {"Scedilla", "Ş"},
        {"gbreve", "ğ"},
        {"Gbreve", "Ğ"},
        {"dotlessi", "ı"},
        {"Idotaccent", "İ"},
        {"odieresis", "ö"},
        {"Odieresis", "Ö"},
        {"udieresis", "ü"},
        {"Udieresis", "Ü"},
        {"ccedilla", "ç"},
        {"Ccedilla", "Ç"},
        {"zero", "0"},
        {"one", "1"},
        {"two", "2"},
        {"three", "3"},
        {"four", "4"},
        {"five", "5"},
        {"six", "6"},
        {"seven", "7"},
        {"eight", "8"},
        {"nine", "9"},
        // The sheet's fonts draw "·" and ";" with the glyph they share with
        // U+2219 and U+037E, which is named after those.
        {"uni2219", "·"},
        {"uni037E", ";"},
    };
    return characters;
}

// Tries the cheapest reading first: a single ASCII letter names itself, then the table, then the
// general uniXXXX form. The table must come before that form, because it maps uni00A0 to a plain
// space and uni2219 to the middle dot the sheet meant.
std::string GlyphText(const std::string& Name) {
    if (Name.size() == 1 && std::isalpha(static_cast<unsigned char>(Name[0])))
        return Name;
    if (const auto found = GlyphCharacters().find(Name); found != GlyphCharacters().end())
        return found->second;
    // Seven characters are "uni" and four hex digits, which fit one UTF-16 unit: "uni0041" gives
    // 0x41, the letter A.
    if (Name.size() == 7 && Name.rfind("uni", 0) == 0) {
        const auto code = static_cast<wchar_t>(std::strtoul(Name.c_str() + 3, nullptr, 16));
        return Utf16ToUtf8(std::wstring(1, code));
    }
    return "?";
}

// A PostScript string's text, its escapes undone; Wine writes what lies
// beyond ASCII in the system's code page (1252 here).
std::string PostScriptString(const std::string& Line) {
    // The first opening and the last closing parenthesis bound the string, so parentheses inside
    // the title stay part of it. A line without such a pair gives an empty text.
    const std::size_t open = Line.find('(');
    const std::size_t close = Line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return "";
    std::string bytes;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (Line[i] != '\\' || i + 1 >= close) {
            bytes += Line[i];
            continue;
        }
        // An octal escape has at most three digits: in "\351" the value grows 3, 29, 233, which is
        // é in code page 1252. The loop's own increment steps past the last digit, hence end - 1.
        if (Line[i + 1] >= '0' && Line[i + 1] <= '7') {
            std::size_t end = i + 1;
            int value = 0;
            while (end < close && end < i + 4 && Line[end] >= '0' && Line[end] <= '7')
                value = value * 8 + (Line[end++] - '0');
            bytes += static_cast<char>(value);
            i = end - 1;
        } else {
            // Any other escape stands for the character after the backslash, as in an escaped
            // parenthesis or backslash.
            bytes += Line[++i];
        }
    }
    // The first call only measures, the second fills the string. Escapes are undone to bytes
    // before this, since the code page applies to bytes.
    const int length =
        MultiByteToWideChar(1252, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(1252, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
    return Utf16ToUtf8(wide);
}

} // namespace

TTestPrinter::TTestPrinter(std::wstring Name, std::optional<std::wstring> OutputPath)
    : FName(std::move(Name)),
      FOutput(OutputPath ? *OutputPath : ProgramFolder() + L"\\printed-sheet.ps") {
    // The description has to be in the driver directory before AddPrinterDriverW is called, which
    // looks for the named files there.
    WriteWholeFile(DriverFolder() + L"\\" + kDescriptionFile, kDescription);
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t*>(kDriverName);
    driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
    driver.pDataFile = const_cast<wchar_t*>(kDescriptionFile);
    driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
    driver.pDefaultDataType = const_cast<wchar_t*>(L"RAW");
    if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<BYTE*>(&driver)))
        RaiseLastWin32Error();

    // A printer of an earlier run may print into another build's folder.
    PRINTER_DEFAULTSW everything{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE existing = nullptr;
    // Failure to open is taken to mean that there is no earlier printer. Deleting needs the full
    // access asked for above, and the old handle closes at the end of this block, before the new
    // printer of the same name is added.
    if (OpenPrinterW(FName.data(), &existing, &everything)) {
        const TPrinterHandle old(existing);
        if (!DeletePrinter(old.Get()))
            RaiseLastWin32Error();
    }
    PRINTER_INFO_2W info{};
    info.pPrinterName = FName.data();
    // The port is the output file's own path, which is what sends the print there.
    info.pPortName = FOutput.data();
    info.pDriverName = const_cast<wchar_t*>(kDriverName);
    info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    info.pDatatype = const_cast<wchar_t*>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    const TPrinterHandle added(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info)));
    if (!added)
        RaiseLastWin32Error();
    // Letter also as the settings the printer hands out: Wine's driver
    // otherwise starts new printers on the paper of the locale.
    const LONG size = DocumentPropertiesW(nullptr, added.Get(), FName.data(), nullptr, nullptr, 0);
    if (size <= 0)
        RaiseLastWin32Error();
    // The driver decides the size, as its private data may follow the DEVMODEW; a plain DEVMODEW
    // variable could be too small.
    std::vector<BYTE> settings(static_cast<std::size_t>(size));
    auto* mode = reinterpret_cast<DEVMODEW*>(settings.data());
    if (DocumentPropertiesW(nullptr, added.Get(), FName.data(), mode, nullptr, DM_OUT_BUFFER) !=
        IDOK)
        RaiseLastWin32Error();
    // The driver heeds dmPaperSize only when its bit is set in dmFields.
    mode->dmFields |= DM_PAPERSIZE;
    mode->dmPaperSize = DMPAPER_LETTER;
    PRINTER_INFO_9W defaults{mode};
    // Level 9 holds the current user's default settings, so programs that ask for this printer's
    // defaults get Letter.
    if (!SetPrinterW(added.Get(), 9, reinterpret_cast<BYTE*>(&defaults), 0))
        RaiseLastWin32Error();
    // Compares the text, not the pointer. Printers under other names leave the default printer
    // alone.
    if (FName == kTestPrinterName && !SetDefaultPrinterW(kTestPrinterName))
        RaiseLastWin32Error();
}

bool TTestPrinter::ClearOutput() const {
    // A file that was not there counts as cleared; another failure, such as a file still held
    // open, gives false.
    return DeleteFileW(FOutput.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::string TTestPrinter::Output() const {
    const TFileHandle file(CreateFileW(FOutput.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Also reached while something still has the file open for writing, because this open does not
    // share write access. An empty result can therefore mean a print that has not finished.
    if (!file)
        return "";
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    return bytes;
}

TPrinterDc TTestPrinter::CreateDc(std::optional<short> Paper) const {
    // Declared outside the block because CreateDCW reads it after the printer handle is closed.
    // Left empty, it becomes a null pointer and the printer's own settings apply.
    std::vector<BYTE> settings;
    if (Paper) {
        HANDLE opened = nullptr;
        // A copy, since this method is const and the spooler functions take a writable name.
        std::wstring name = FName;
        if (!OpenPrinterW(name.data(), &opened, nullptr))
            RaiseLastWin32Error();
        const TPrinterHandle printer(opened);
        const LONG size =
            DocumentPropertiesW(nullptr, printer.Get(), name.data(), nullptr, nullptr, 0);
        if (size <= 0)
            RaiseLastWin32Error();
        settings.resize(static_cast<std::size_t>(size));
        auto* mode = reinterpret_cast<DEVMODEW*>(settings.data());
        // Starts from the printer's full settings and changes only the paper, so the other fields
        // stay valid.
        if (DocumentPropertiesW(nullptr, printer.Get(), name.data(), mode, nullptr,
                                DM_OUT_BUFFER) != IDOK)
            RaiseLastWin32Error();
        mode->dmFields |= DM_PAPERSIZE;
        mode->dmPaperSize = *Paper;
    }
    TPrinterDc dc(
        CreateDCW(L"WINSPOOL", FName.c_str(), nullptr,
                  settings.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(settings.data())));
    if (!dc)
        RaiseLastWin32Error();
    return dc;
}

TPostScriptJob ReadPostScriptJob(const std::string& PostScript) {
    TPostScriptJob job;
    std::istringstream lines(PostScript);
    std::string line;
    while (std::getline(lines, line)) {
        // Drops the carriage return of a CRLF ending, which would otherwise defeat the glyphshow
        // comparison and stick to the paper names.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The colon in "%%Page:" matters: it keeps the "%%Pages:" total from being counted as a
        // page.
        if (line.rfind("%%Title:", 0) == 0)
            job.Title = PostScriptString(line);
        else if (line.rfind("%%Page:", 0) == 0)
            ++job.Pages;
        else if (line.rfind("%%BeginFeature: *PageSize ", 0) == 0)
            job.PageSizes.push_back(line.substr(std::string("%%BeginFeature: *PageSize ").size()));
        else if (line.size() > 11 && line[0] == '/' &&
                 line.compare(line.size() - 10, 10, " glyphshow") == 0)
            job.Text += GlyphText(line.substr(1, line.size() - 11));
    }
    return job;
}

} // namespace kandilor::test
