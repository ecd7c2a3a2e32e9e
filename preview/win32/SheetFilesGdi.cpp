// The estimate sheet's files on Windows, drawn with GDI: each PNG page on a
// memory bitmap of A4 at 150 dots per inch, encoded by WIC; the PDF printed
// by Windows' own "Microsoft Print to PDF" printer into a temporary file
// that is read back. Either way the layout is measured on the context the
// pages are drawn on.

#include <windows.h>

#include <winspool.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "preview/SheetFiles.h"
#include "preview/SheetLayout.h"
#include "preview/win32/PngWic.h"
#include "preview/win32/SheetGdi.h"
#include "win32/GdiOwners.h"
#include "win32/PrinterOwners.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"
#include "win32/Win32Errors.h"

namespace kandilor {

namespace {

constexpr const wchar_t* kPdfPrinter = L"Microsoft Print to PDF";

constexpr const char* kNoPdfPrinter =
    "PDF için Windows’un “Microsoft Print to PDF” yazıcısı bu bilgisayarda yok: tahmin "
    "sayfasını PNG olarak yazın (--report teklif.png) ya da Kandilor penceresinden yazdırın.";

constexpr double kPngDpi = 150;

// How long the spooler may take to write the PDF after the last page was
// handed over: a sheet of a few pages is written in a second or two.
constexpr std::chrono::seconds kPdfWait{120};
constexpr std::chrono::milliseconds kPdfPoll{50};

[[noreturn]] void RaisePdfError(const std::string& What, DWORD Code) {
    throw EWin32Error(Code, "“Microsoft Print to PDF” ile PDF yazılamadı: " + What + ": " +
                                OleErrorText(HRESULT_FROM_WIN32(Code)));
}

[[noreturn]] void RaiseLastPdfError(const std::string& What) {
    const DWORD code = GetLastError();
    RaisePdfError(What, code != ERROR_SUCCESS ? code : ERROR_GEN_FAILURE);
}

// Whether a printer of that name is installed here or connected to; a
// spooler that cannot be asked has none to offer.
bool PdfPrinterInstalled() {
    constexpr DWORD kWhich = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    // The list may grow between the two calls; a few tries settle it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD needed = 0;
        DWORD count = 0;
        if (EnumPrintersW(kWhich, nullptr, 4, nullptr, 0, &needed, &count))
            return false; // no printer at all
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0)
            return false;
        // PRINTER_INFO_4W records, followed by the strings they point to;
        // the vector's storage is aligned for any of them.
        std::vector<std::uint64_t> buffer(needed / sizeof(std::uint64_t) + 1);
        if (!EnumPrintersW(kWhich, nullptr, 4, reinterpret_cast<BYTE*>(buffer.data()),
                           static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t)), &needed,
                           &count)) {
            if (GetLastError() == ERROR_INSUFFICIENT_BUFFER)
                continue;
            return false;
        }
        const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
        for (DWORD i = 0; i < count; ++i)
            if (printers[i].pPrinterName != nullptr &&
                lstrcmpiW(printers[i].pPrinterName, kPdfPrinter) == 0)
                return true;
        return false;
    }
    return false;
}

// A 24-bit top-down DIB section of a PNG page, selected into a memory
// context for the picture's lifetime.
class TPagePicture {
public:
    TPagePicture(int Width, int Height)
        : FWidth(Width), FHeight(Height), FStride((Width * 3 + 3) / 4 * 4),
          FDc(CreateMemoryDc(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = Width;
        info.bmiHeader.biHeight = -Height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        SetLastError(ERROR_SUCCESS);
        FBitmap = TBitmap(CreateDIBSection(FDc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!FBitmap || bits == nullptr)
            RaiseLastWin32Error();
        FBits = static_cast<const std::uint8_t*>(bits);
        FSelected = SelectInto(FDc.Get(), FBitmap.Get());
        if (!FSelected)
            RaiseWin32Error(ERROR_INVALID_HANDLE);
    }

    HDC Dc() const noexcept { return FDc.Get(); }

    void Clear() const {
        if (!PatBlt(FDc.Get(), 0, 0, FWidth, FHeight, WHITENESS))
            RaiseLastWin32Error();
    }

    std::string Png() const {
        // GDI may still hold drawing back from the bits.
        GdiFlush();
        return EncodePngWithWic(FBits, FWidth, FHeight, FStride, kPngDpi);
    }

private:
    int FWidth;
    int FHeight;
    int FStride;
    TMemoryDc FDc;
    TBitmap FBitmap;
    const std::uint8_t* FBits = nullptr;
    // Declared after the bitmap, so that the context's own bitmap is back
    // before the page's is deleted.
    TSelectedObject FSelected;
};

std::vector<std::string> RenderPng(const TSheetContent& Content) {
    const TPagePicture picture(kSheetPngWidth, kSheetPngHeight);
    const double pixelsPerPoint = kPngDpi / 72;
    TGdiSheetMeasure measure(picture.Dc(), pixelsPerPoint);
    const TSheetDocument document = LayOutSheet(Content, measure);
    std::vector<std::string> files;
    for (std::size_t page = 0; page < document.Pages.size(); ++page) {
        picture.Clear();
        DrawSheetPageWithGdi(picture.Dc(), document, page, pixelsPerPoint, 0, 0);
        files.push_back(picture.Png());
    }
    return files;
}

// The printer's settings with an A4 portrait page.
std::vector<std::uint64_t> A4Portrait(HANDLE Printer, std::wstring& Name) {
    const LONG size = DocumentPropertiesW(nullptr, Printer, Name.data(), nullptr, nullptr, 0);
    if (size <= 0)
        RaiseLastPdfError("yazıcı ayarları okunamadı");
    // DEVMODEW with the driver's own part after it, aligned for the record.
    std::vector<std::uint64_t> defaults(static_cast<std::size_t>(size) / sizeof(std::uint64_t) + 1);
    auto* mode = reinterpret_cast<DEVMODEW*>(defaults.data());
    if (DocumentPropertiesW(nullptr, Printer, Name.data(), mode, nullptr, DM_OUT_BUFFER) != IDOK)
        RaiseLastPdfError("yazıcı ayarları okunamadı");
    mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
    mode->dmPaperSize = DMPAPER_A4;
    mode->dmOrientation = DMORIENT_PORTRAIT;
    // The driver merges the change into settings of its own.
    std::vector<std::uint64_t> merged(defaults.size());
    if (DocumentPropertiesW(nullptr, Printer, Name.data(),
                            reinterpret_cast<DEVMODEW*>(merged.data()), mode,
                            DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
        RaiseLastPdfError("A4 dikey sayfa ayarlanamadı");
    return merged;
}

// A file made empty in the user's temporary folder for the printer to
// write into, removed when the owner goes, on every path.
class TTemporaryFile {
public:
    TTemporaryFile() {
        std::wstring folder(MAX_PATH + 1, L'\0');
        const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
        if (length == 0 || length > folder.size())
            RaiseLastPdfError("geçici klasör bulunamadı");
        folder.resize(length);
        std::wstring name(MAX_PATH + 1, L'\0');
        if (GetTempFileNameW(folder.c_str(), L"kdl", 0, name.data()) == 0)
            RaiseLastPdfError("geçici dosya açılamadı");
        name.resize(name.find(L'\0'));
        FPath = std::move(name);
    }
    ~TTemporaryFile() { DeleteFileW(FPath.c_str()); }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    const std::wstring& Path() const noexcept { return FPath; }

private:
    std::wstring FPath;
};

// Whether the spooler is through with the job: it is gone from the queue
// or marked printed. Raises when the job failed or was deleted.
bool JobDone(HANDLE Printer, DWORD Job) {
    DWORD needed = 0;
    GetJobW(Printer, Job, 1, nullptr, 0, &needed);
    if (GetLastError() == ERROR_INVALID_PARAMETER || needed == 0)
        return true; // no such job any longer
    std::vector<std::uint64_t> buffer(needed / sizeof(std::uint64_t) + 1);
    if (!GetJobW(Printer, Job, 1, reinterpret_cast<BYTE*>(buffer.data()),
                 static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t)), &needed))
        return GetLastError() == ERROR_INVALID_PARAMETER;
    const DWORD status = reinterpret_cast<const JOB_INFO_1W*>(buffer.data())->Status;
    if (status & (JOB_STATUS_ERROR | JOB_STATUS_DELETED | JOB_STATUS_DELETING))
        RaisePdfError("yazdırma işi yarıda kaldı", ERROR_PRINT_CANCELLED);
    return (status & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE)) != 0;
}

// The PDF's bytes once the spooler has written and closed the file: the
// spooler prints after EndDoc returns, so the job is waited for, and the
// file is opened only when no one else has it open.
std::string ReadWhenWritten(HANDLE Printer, DWORD Job, const std::wstring& Path) {
    const auto deadline = std::chrono::steady_clock::now() + kPdfWait;
    while (!JobDone(Printer, Job)) {
        if (std::chrono::steady_clock::now() > deadline)
            RaisePdfError("yazdırma işi bitmedi", ERROR_TIMEOUT);
        std::this_thread::sleep_for(kPdfPoll);
    }
    for (;;) {
        TFileHandle file(CreateFileW(Path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            if (GetLastError() != ERROR_SHARING_VIOLATION)
                RaiseLastPdfError("yazılan dosya okunamadı");
            if (std::chrono::steady_clock::now() > deadline)
                RaisePdfError("yazılan dosya bırakılmadı", ERROR_TIMEOUT);
            std::this_thread::sleep_for(kPdfPoll);
            continue;
        }
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file.Get(), &size))
            RaiseLastPdfError("yazılan dosya okunamadı");
        if (size.QuadPart == 0)
            RaisePdfError("yazıcı dosyaya bir şey yazmadı", ERROR_PRINT_CANCELLED);
        if (size.QuadPart > std::numeric_limits<DWORD>::max())
            RaisePdfError("yazılan dosya çok büyük", ERROR_FILE_TOO_LARGE);
        std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
            RaiseLastPdfError("yazılan dosya okunamadı");
        if (read != bytes.size())
            RaisePdfError("yazılan dosya okunamadı", ERROR_HANDLE_EOF);
        return bytes;
    }
}

std::vector<std::string> RenderPdf(const TSheetContent& Content) {
    std::wstring name = kPdfPrinter;
    HANDLE opened = nullptr;
    if (!OpenPrinterW(name.data(), &opened, nullptr))
        RaiseLastPdfError("yazıcı açılamadı");
    const TPrinterHandle printer(opened);
    const std::vector<std::uint64_t> settings = A4Portrait(printer.Get(), name);
    const TPrinterDc dc(CreateDCW(L"WINSPOOL", name.c_str(), nullptr,
                                  reinterpret_cast<const DEVMODEW*>(settings.data())));
    if (!dc)
        RaiseLastPdfError("yazıcının sayfası açılamadı");

    // The sheet is drawn in the context's own pixels, which for Windows'
    // PDF printer are square (600 dots per inch both ways).
    const int dpiX = GetDeviceCaps(dc.Get(), LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc.Get(), LOGPIXELSY);
    if (dpiX <= 0 || dpiX != dpiY)
        RaisePdfError("yazıcının noktaları kare değil", ERROR_INVALID_DATA);
    const double pixelsPerPoint = dpiX / 72.0;
    // The page's points count from the paper's corner; the printable area,
    // and the context's origin, start a little inside it.
    const int offsetX = GetDeviceCaps(dc.Get(), PHYSICALOFFSETX);
    const int offsetY = GetDeviceCaps(dc.Get(), PHYSICALOFFSETY);

    TGdiSheetMeasure measure(dc.Get(), pixelsPerPoint);
    const TSheetDocument document = LayOutSheet(Content, measure);

    const TTemporaryFile output;
    const std::wstring title = Utf8ToUtf16(document.Title);
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = title.c_str();
    info.lpszOutput = output.Path().c_str();
    const int job = StartDocW(dc.Get(), &info);
    if (job <= 0)
        RaiseLastPdfError("yazdırma işi başlatılamadı");
    TPrintJob open(dc.Get());
    for (std::size_t page = 0; page < document.Pages.size(); ++page) {
        if (StartPage(dc.Get()) <= 0)
            RaiseLastPdfError("sayfa başlatılamadı");
        DrawSheetPageWithGdi(dc.Get(), document, page, pixelsPerPoint, -offsetX, -offsetY);
        if (EndPage(dc.Get()) <= 0)
            RaiseLastPdfError("sayfa bitirilemedi");
    }
    // An end that fails leaves the job to be abandoned; once ended, the
    // job is the spooler's.
    if (EndDoc(dc.Get()) <= 0)
        RaiseLastPdfError("yazdırma işi bitirilemedi");
    static_cast<void>(open.Release());
    return {ReadWhenWritten(printer.Get(), static_cast<DWORD>(job), output.Path())};
}

} // namespace

std::string SheetFormatUnavailable(TSheetFormat Format) {
    if (Format == TSheetFormat::Pdf && !PdfPrinterInstalled())
        return kNoPdfPrinter;
    return "";
}

std::vector<std::string> RenderSheetFiles(const TSheetContent& Content, TSheetFormat Format) {
    if (Format == TSheetFormat::Pdf)
        return RenderPdf(Content);
    return RenderPng(Content);
}

} // namespace kandilor
