#include "ui/win32/SheetPrinting.h"

#include <cderr.h>
#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "automation/com/ComApartment.h"
#include "preview/win32/SheetGdi.h"
#include "win32/GlobalLock.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"
#include "win32/Win32Errors.h"

namespace kandilor {

namespace {

// One millimetre, in inches: how far a paper may be from A4 and still be A4.
// Drivers round the page to whole device pixels, some to whole points.
constexpr double kA4Tolerance = 1 / 25.4;

constexpr double kPointsPerInch = 72;

// A print queue shows the job's name on one line; a very long drawing name
// is cut, as some drivers refuse names beyond a few hundred characters.
constexpr std::size_t kJobNameLimit = 200;

// The printer's port, which DeviceCapabilitiesW asks for beside its name.
std::wstring PortOf(HANDLE Printer) {
    DWORD needed = 0;
    GetPrinterW(Printer, 5, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_5W))
        return {};
    std::vector<BYTE> buffer(needed);
    if (!GetPrinterW(Printer, 5, buffer.data(), needed, &needed))
        return {};
    const auto* info = reinterpret_cast<const PRINTER_INFO_5W*>(buffer.data());
    return info->pPortName != nullptr ? info->pPortName : L"";
}

bool HasPaper(HANDLE Printer, const std::wstring& Name, WORD Paper) {
    const std::wstring port = PortOf(Printer);
    const wchar_t* portName = port.empty() ? nullptr : port.c_str();
    const int count = DeviceCapabilitiesW(Name.c_str(), portName, DC_PAPERS, nullptr, nullptr);
    if (count <= 0)
        return false;
    std::vector<WORD> papers(static_cast<std::size_t>(count));
    if (DeviceCapabilitiesW(Name.c_str(), portName, DC_PAPERS,
                            reinterpret_cast<LPWSTR>(papers.data()), nullptr) <= 0)
        return false;
    return std::find(papers.begin(), papers.end(), Paper) != papers.end();
}

// The default printer's own settings turned to A4 portrait where it has
// A4, for the print dialog to start from. A sheet laid out for A4 prints
// best on A4; a printer that lacks it, or cannot be asked, leaves the
// dialog to start from the printer's own settings, which the user sees
// and may change there, so nothing here is an error.
TGlobalMemory A4PortraitDefaults() {
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    if (length == 0)
        return {};
    std::wstring name(length, L'\0');
    if (!GetDefaultPrinterW(name.data(), &length))
        return {};
    name.resize(std::wcslen(name.c_str()));
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, nullptr))
        return {};
    const TPrinterHandle printer(handle);
    const LONG size = DocumentPropertiesW(nullptr, printer.Get(), name.data(), nullptr, nullptr, 0);
    if (size < static_cast<LONG>(sizeof(DEVMODEW)))
        return {};
    std::vector<BYTE> settings(static_cast<std::size_t>(size));
    auto* mode = reinterpret_cast<DEVMODEW*>(settings.data());
    if (DocumentPropertiesW(nullptr, printer.Get(), name.data(), mode, nullptr, DM_OUT_BUFFER) !=
        IDOK)
        return {};
    if (HasPaper(printer.Get(), name, DMPAPER_A4)) {
        mode->dmFields =
            (mode->dmFields | DM_PAPERSIZE) & ~(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
        mode->dmPaperSize = DMPAPER_A4;
    }
    if ((mode->dmFields & DM_ORIENTATION) != 0)
        mode->dmOrientation = DMORIENT_PORTRAIT;

    TGlobalMemory memory(GlobalAlloc(GHND, static_cast<SIZE_T>(size)));
    if (!memory)
        RaiseLastWin32Error();
    {
        const TGlobalLock<DEVMODEW> merged(memory.Get());
        // The driver checks the changes and merges them into its settings.
        if (DocumentPropertiesW(nullptr, printer.Get(), name.data(), merged.Get(), mode,
                                DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
            return {};
    }
    return memory;
}

// The print dialog's failures: an HRESULT of its own, or E_FAIL with the
// common dialogs' code, for which the system has no words; the usual ones
// are said in Turkish.
[[noreturn]] void RaisePrintDialogError(HRESULT Result) {
    if (Result != E_FAIL)
        throw EWin32Error(static_cast<DWORD>(Result), OleErrorText(Result));
    const DWORD code = CommDlgExtendedError();
    switch (code) {
    case PDERR_NODEFAULTPRN:
        throw EWin32Error(code, "Varsayılan yazıcı yok; Windows’ta bir yazıcı kurun.");
    case PDERR_NODEVICES:
    case PDERR_PRINTERNOTFOUND:
        throw EWin32Error(code, "Yazıcı bulunamadı.");
    case PDERR_LOADDRVFAILURE:
    case PDERR_INITFAILURE:
    case PDERR_GETDEVMODEFAIL:
    case PDERR_CREATEICFAILURE:
        throw EWin32Error(code, "Yazıcının sürücüsü çalıştırılamadı.");
    default: {
        char text[80];
        std::snprintf(text, sizeof text, "Yazdırma penceresi açılamadı (hata %04lX).",
                      static_cast<unsigned long>(code));
        throw EWin32Error(code, text);
    }
    }
}

// A printing call failed. Printer drivers do not always say why; a
// failure without a code is told as the device failing, which it is.
[[noreturn]] void RaisePrinterError() {
    const DWORD code = GetLastError();
    RaiseWin32Error(code != ERROR_SUCCESS ? code : ERROR_GEN_FAILURE);
}

// Ends the job; one that fails to end stays Job's, to be abandoned.
void EndPrintJob(TPrintJob& Job) {
    if (EndDoc(Job.Get()) <= 0)
        RaisePrinterError();
    static_cast<void>(Job.Release());
}

// Where the printer's resolution differs across and down, logical units
// are made square (one device pixel across) for as long as the owner
// lives, so the sheet's points are square on paper; the context's mapping
// goes back as it was.
class TSquareUnits {
public:
    TSquareUnits(HDC Printer, const TPrinterPaper& Paper) : FPrinter(Printer), FPaper(Paper) {}
    ~TSquareUnits() {
        if (FSaved != 0)
            RestoreDC(FPrinter, FSaved);
    }
    TSquareUnits(const TSquareUnits&) = delete;
    TSquareUnits& operator=(const TSquareUnits&) = delete;

    // Some drivers reset the context's mapping at each page, so it is
    // set again for each.
    void Apply() {
        if (FPaper.DpiX == FPaper.DpiY)
            return;
        if (FSaved == 0) {
            FSaved = SaveDC(FPrinter);
            if (FSaved == 0)
                RaisePrinterError();
        }
        if (SetMapMode(FPrinter, MM_ANISOTROPIC) == 0 ||
            !SetWindowExtEx(FPrinter, FPaper.DpiX, FPaper.DpiX, nullptr) ||
            !SetViewportExtEx(FPrinter, FPaper.DpiX, FPaper.DpiY, nullptr))
            RaisePrinterError();
    }

private:
    HDC FPrinter;
    TPrinterPaper FPaper;
    int FSaved = 0;
};

} // namespace

std::optional<TPrinterDc> ChoosePrinter(HWND Owner) {
    // The dialog's printer list comes from the shell's COM objects.
    const TComApartment apartment;
    TGlobalMemory settings = A4PortraitDefaults();

    PRINTDLGEXW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Owner;
    dialog.hDevMode = settings.Release();
    // The printer makes the copies itself, so the sheet is sent once. No
    // warning box of the dialog's own: a missing printer is told in the
    // window's words, with the rest of its errors.
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOCURRENTPAGE |
                   PD_USEDEVMODECOPIESANDCOLLATE | PD_NOWARNING;
    dialog.nCopies = 1;
    dialog.nStartPage = START_PAGE_GENERAL;
    const HRESULT result = PrintDlgExW(&dialog);
    // Whatever the dialog answered, the handles it holds now are ours.
    const TGlobalMemory devMode(dialog.hDevMode);
    const TGlobalMemory devNames(dialog.hDevNames);
    TPrinterDc printer(dialog.hDC);
    if (FAILED(result))
        RaisePrintDialogError(result);
    if (dialog.dwResultAction != PD_RESULT_PRINT)
        return std::nullopt;
    if (!printer)
        RaiseWin32Error(ERROR_INVALID_HANDLE);
    return printer;
}

TSheetPlacement PlaceSheetOnPaper(const TPrinterPaper& Paper) {
    if (Paper.DpiX <= 0 || Paper.DpiY <= 0 || Paper.Width <= 0 || Paper.Height <= 0)
        throw std::invalid_argument("Yazıcı kâğıdın boyutunu bildirmedi.");
    TSheetPlacement placement;
    placement.ScaleY = static_cast<double>(Paper.DpiY) / Paper.DpiX;
    // Everything in logical units, one device pixel across, square.
    const double dpi = Paper.DpiX;
    const double paperWidth = Paper.Width;
    const double paperHeight = Paper.Height / placement.ScaleY;
    const double pageWidth = kSheetPageWidth / kPointsPerInch * dpi;
    const double pageHeight = kSheetPageHeight / kPointsPerInch * dpi;
    const double tolerance = kA4Tolerance * dpi;
    const bool a4 = std::abs(paperWidth - pageWidth) <= tolerance &&
                    std::abs(paperHeight - pageHeight) <= tolerance;
    const double scale = a4 ? 1.0 : std::min(paperWidth / pageWidth, paperHeight / pageHeight);
    placement.PixelsPerPoint = dpi / kPointsPerInch * scale;
    // The context's (0, 0) is the printable area's corner, Offset into the
    // paper; the page is centred on the paper, not on that area.
    placement.OriginX =
        static_cast<int>(std::lround((paperWidth - pageWidth * scale) / 2 - Paper.OffsetX));
    placement.OriginY = static_cast<int>(
        std::lround((paperHeight - pageHeight * scale) / 2 - Paper.OffsetY / placement.ScaleY));
    return placement;
}

TPrinterPaper PaperOf(HDC Printer) {
    TPrinterPaper paper;
    paper.DpiX = GetDeviceCaps(Printer, LOGPIXELSX);
    paper.DpiY = GetDeviceCaps(Printer, LOGPIXELSY);
    paper.Width = GetDeviceCaps(Printer, PHYSICALWIDTH);
    paper.Height = GetDeviceCaps(Printer, PHYSICALHEIGHT);
    if (paper.Width > 0 && paper.Height > 0) {
        paper.OffsetX = GetDeviceCaps(Printer, PHYSICALOFFSETX);
        paper.OffsetY = GetDeviceCaps(Printer, PHYSICALOFFSETY);
    } else {
        paper.Width = GetDeviceCaps(Printer, HORZRES);
        paper.Height = GetDeviceCaps(Printer, VERTRES);
    }
    return paper;
}

std::wstring SheetJobName(const TSheetDocument& Document) {
    std::wstring name = Utf8ToUtf16(Document.Title);
    // One line: breaks and other control characters become blanks.
    std::replace_if(
        name.begin(), name.end(), [](wchar_t C) { return C < L' '; }, L' ');
    if (name.size() > kJobNameLimit) {
        std::size_t cut = kJobNameLimit - 1;
        // Not between the halves of a surrogate pair.
        if (name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF)
            --cut;
        name = name.substr(0, cut) + L"…";
    }
    return name;
}

TPrintOutcome PrintSheet(HDC Printer, const TSheetContent& Content) {
    const TPrinterPaper paper = PaperOf(Printer);
    const TSheetPlacement placement = PlaceSheetOnPaper(paper);
    TSquareUnits units(Printer, paper);
    units.Apply();
    // Laid out before the job begins: text measured in the printer's fonts
    // at its resolution, and a layout that fails leaves no job behind.
    TGdiSheetMeasure measure(Printer, placement.PixelsPerPoint);
    const TSheetDocument document = LayOutSheet(Content, measure);

    const std::wstring name = SheetJobName(document);
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = name.c_str();
    SetLastError(ERROR_SUCCESS);
    if (StartDocW(Printer, &info) <= 0) {
        // The user closed the printer's own question (where to save, for a
        // printer that prints to a file): nothing printed, nothing wrong.
        if (GetLastError() == ERROR_CANCELLED)
            return TPrintOutcome::Cancelled;
        RaisePrinterError();
    }
    TPrintJob job(Printer);
    for (std::size_t page = 0; page < document.Pages.size(); ++page) {
        SetLastError(ERROR_SUCCESS);
        if (StartPage(Printer) <= 0)
            RaisePrinterError();
        units.Apply();
        DrawSheetPageWithGdi(Printer, document, page, placement.PixelsPerPoint, placement.OriginX,
                             placement.OriginY);
        SetLastError(ERROR_SUCCESS);
        if (EndPage(Printer) <= 0)
            RaisePrinterError();
    }
    SetLastError(ERROR_SUCCESS);
    EndPrintJob(job);
    return TPrintOutcome::Printed;
}

} // namespace kandilor
