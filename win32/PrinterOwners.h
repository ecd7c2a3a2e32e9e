#pragma once
// The printing owners the window's print and the sheet's PDF share, each the
// one owner template over its closing call.

#include <windows.h>

#include <winspool.h>

#include "win32/UniqueHandle.h"

namespace kandilor {

// A printer opened with OpenPrinterW.
using TPrinterHandle = TUniqueHandle<HANDLE, &ClosePrinter>;

// A printer's device context (CreateDCW, or the print dialog's), deleted
// with DeleteDC.
using TPrinterDc = TUniqueHandle<HDC, &DeleteDC>;

// A print job from StartDoc on: abandoned with AbortDoc unless it ended, so
// the spooler drops its pages (and writes no file for a PDF printer).
using TPrintJob = TUniqueHandle<HDC, &AbortDoc>;

} // namespace kandilor
