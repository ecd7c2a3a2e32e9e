#pragma once
// The estimate sheet on paper, in two halves kept apart: choosing a printer
// (the system's print dialog) and printing the sheet on a printer's device
// context. The printing takes any context that behaves like a printer's,
// so tests run the real printing code on a context of their own.

#include <windows.h>

#include <optional>
#include <string>

#include "preview/SheetContent.h"
#include "preview/SheetLayout.h"
#include "win32/PrinterOwners.h"
#include "win32/UniqueHandle.h"

namespace kandilor {

// The system's print dialog over Owner: every page, no selection, no
// current page; the default printer set to A4 portrait to begin with where
// it has A4. The chosen printer's context, or nothing when the user
// cancelled. Raises EWin32Error with the system's words (or a Turkish
// sentence where the dialog gives only its own code) when it fails.
std::optional<TPrinterDc> ChoosePrinter(HWND Owner);

// A printer's paper as GetDeviceCaps tells it, in device pixels.
struct TPrinterPaper {
    int DpiX = 0;   // LOGPIXELSX
    int DpiY = 0;   // LOGPIXELSY
    int Width = 0;  // PHYSICALWIDTH, the whole sheet of paper
    int Height = 0; // PHYSICALHEIGHT
    // PHYSICALOFFSETX/Y: where the printable area, whose corner is the
    // context's (0, 0), begins on the paper.
    int OffsetX = 0;
    int OffsetY = 0;
};

// Where the sheet's A4 page goes on the paper, in the context's logical
// units: a point is PixelsPerPoint units, the page's corner at (OriginX,
// OriginY). A logical unit is one device pixel across; on a printer whose
// vertical resolution differs, ScaleY device pixels down (the context is
// mapped so, and a logical unit stays square on paper).
struct TSheetPlacement {
    double PixelsPerPoint = 0;
    int OriginX = 0;
    int OriginY = 0;
    double ScaleY = 1;
};

// On A4 paper the page lands where it belongs, point for point, wherever
// the printable area begins; on any other paper A4 is scaled to fit it
// whole and centred. Raises std::invalid_argument when Paper has no size or
// resolution.
TSheetPlacement PlaceSheetOnPaper(const TPrinterPaper& Paper);

// The paper of Printer; a context without a physical page (a metafile's,
// a screen's) counts as paper that is all printable area.
TPrinterPaper PaperOf(HDC Printer);

// The print job's name, as the printer's queue shows it: the laid-out
// sheet's title ("LED tahmini — <document name>", the title alone when no
// drawing was read), on one line and cut short where it is very long.
std::wstring SheetJobName(const TSheetDocument& Document);

enum class TPrintOutcome { Printed, Cancelled };

// Lays the sheet out with the printer's own text measure and prints every
// page as one job. Cancelled when the printer's own question before the
// job (a file name for a printer that prints to a file) was cancelled;
// nothing is printed then. Raises EWin32Error with the system's words when
// the printer fails; a job already begun is abandoned first.
TPrintOutcome PrintSheet(HDC Printer, const TSheetContent& Content);

} // namespace kandilor
