#pragma once
// The estimate sheet as files: a PDF with every page, or one PNG picture
// per page (A4 at 150 dots per inch). Each platform draws the laid-out
// sheet (SheetLayout.h) with its own backend: cairo and Pango on Linux,
// GDI on Windows (PNG through WIC, PDF through Windows' "Microsoft Print
// to PDF" printer).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/SheetContent.h"

namespace kandilor {

enum class TSheetFormat : std::uint8_t { Pdf, Png };

// The format a file name asks for: .pdf or .png, in any case.
std::optional<TSheetFormat> SheetFormatOf(std::string_view FileName);

// Why this build or machine cannot write the sheet in Format (a Turkish
// sentence), or empty when it can.
std::string SheetFormatUnavailable(TSheetFormat Format);

// The PNG sheet: A4 at 150 dots per inch.
inline constexpr std::int32_t kSheetPngWidth = 1240;
inline constexpr std::int32_t kSheetPngHeight = 1754;

// The sheet's files: for a PDF one file holding every page, for PNG one
// file per page. Raises std::runtime_error with a Turkish message when the
// backend fails.
std::vector<std::string> RenderSheetFiles(const TSheetContent& Content, TSheetFormat Format);

// Where page Page (from 1) of a PNG sheet named FileName goes: the name
// itself for the first page, "-2", "-3", … before the extension for the
// others ("teklif.png", "teklif-2.png").
std::string SheetPageFileName(std::string_view FileName, std::size_t Page);

} // namespace kandilor
