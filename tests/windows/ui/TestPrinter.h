#pragma once
// A printer that prints to a file, for the window's print tests under Wine:
// Wine's PostScript driver (wineps.drv) with a small description of a
// printer of our own (A4 and Letter, Letter to start with, so that an A4
// sheet shows the print dialog began with A4), its port a file beside the
// test program. Installed in the test's Wine prefix and made the default
// printer, so the system's print dialog offers it first; each print
// replaces the file. Wine only: Windows has no wineps.drv.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/win32/SheetPrinting.h"

namespace kandilor::test {

inline constexpr const wchar_t* kTestPrinterName = L"Kandilor Test Printer";

class TTestPrinter {
public:
    // Installs the printer Name (again, when it is there from an earlier
    // run, with the port this build's program needs), writing to OutputPath
    // or, without one, to a file beside the test program; the printer of
    // the default name becomes the default printer. Raises EWin32Error when
    // the spooler refuses.
    explicit TTestPrinter(std::wstring Name = kTestPrinterName,
                          std::optional<std::wstring> OutputPath = std::nullopt);

    // The file the printer writes, as a Windows path.
    const std::wstring& OutputPath() const { return FOutput; }
    // Removes the file of an earlier print; true when none is left.
    bool ClearOutput() const;
    // What the last print wrote; empty when it wrote nothing.
    std::string Output() const;

    // A context of the printer, as the print dialog gives one: on the
    // printer's own paper, or on Paper (DMPAPER_A4, DMPAPER_LETTER).
    TPrinterDc CreateDc(std::optional<short> Paper = std::nullopt) const;

private:
    std::wstring FName;
    std::wstring FOutput;
};

// What a PostScript file from Wine's driver says of itself.
struct TPostScriptJob {
    std::string Title; // the job's name, as %%Title gives it (Latin-1 escapes undone)
    int Pages = 0;     // the %%Page sections
    std::vector<std::string> PageSizes; // each *PageSize feature asked for
    // The text drawn, glyph by glyph where the driver names the glyphs it
    // shows (glyphshow), those names turned back into characters where
    // they are letters, digits or the usual signs; others as "?".
    std::string Text;
};
TPostScriptJob ReadPostScriptJob(const std::string& PostScript);

} // namespace kandilor::test
