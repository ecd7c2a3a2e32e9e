#pragma once
// The estimate sheet: one A4 page a sign shop can hand to its customer, with
// the preview, the window's result texts, the letter table and the supply
// plan. The content is plain texts and the preview plan; drawing it is
// cairo's, where the build has cairo (the Linux one).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/PreviewPlan.h"

namespace kandilor {

enum class TSheetFormat : std::uint8_t { Pdf, Png };

// The format a file name asks for: .pdf or .png, in any case.
std::optional<TSheetFormat> SheetFormatOf(std::string_view FileName);

// A number on a letter, at a point of the preview box in pixels.
struct TSheetLabel {
    double X = 0;
    double Y = 0;
    std::string Text;
};

// A table as rows of cells; the first row is the header. When HasTotals,
// the last row sums the others up and stays shown when rows are left out.
struct TSheetTable {
    std::vector<std::vector<std::string>> Rows;
    bool HasTotals = false;
    std::string RowNoun; // what a row is, in "… ve 12 harf daha"
};

struct TSheetContent {
    std::string Title;
    std::string DocumentName;
    std::string Date; // dd.mm.yyyy
    // The preview as the window paints it, in a box of these pixels, and
    // the letter numbers on it.
    TPreviewPlan Preview;
    std::int32_t PreviewWidth = 0;
    std::int32_t PreviewHeight = 0;
    std::vector<TSheetLabel> Labels;
    // The window's five result texts, in the window's order.
    std::string PreviewTitle;
    std::string SelectionText;
    std::string QuantityText;
    std::string StatusText;
    std::string PowerText;
    // What the drawing holds that the count includes anyway; usually none.
    std::vector<std::string> Notes;
    std::string LettersHeading;
    TSheetTable Letters; // no rows: LettersNote stands instead
    std::string LettersNote;
    std::string PlanHeading; // empty: no plan section
    std::string PlanMethod;
    TSheetTable Plan; // no rows: PlanMessage stands instead
    std::string PlanMessage;
};

// The preview box of the sheet, in pixels of 1/96 inch as the window's.
inline constexpr std::int32_t kSheetPreviewWidth = 680;
inline constexpr std::int32_t kSheetPreviewHeight = 300;

// The PNG sheet: A4 at 150 dots per inch.
inline constexpr std::int32_t kSheetPngWidth = 1240;
inline constexpr std::int32_t kSheetPngHeight = 1754;

// Whether this build can draw the sheet.
bool SheetRenderingAvailable();

// The sheet as the bytes of a PDF or PNG file. Raises std::runtime_error
// when cairo fails (out of memory) or the build has no cairo.
std::string RenderSheet(const TSheetContent& Content, TSheetFormat Format);

// Whether the sheet's font has a glyph for every character of Text.
bool SheetFontCovers(std::string_view Text);

} // namespace kandilor
