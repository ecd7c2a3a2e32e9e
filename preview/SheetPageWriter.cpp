/*
 * Turns lines, rules and paragraphs into drawing operations on the last page of Document, with Y
 * as the shared cursor running down it. Text, TextRight and Rule draw where they are told and
 * leave Y alone; Paragraph and NewPage move it, and Need decides when a page is full. The running
 * head has to be set before the first page break, and Footers comes after the last one, since it
 * prints the page count.
 */
#include "preview/SheetPageWriter.h"

#include <cstddef>
#include <string>
#include <vector>

#include "KandilorVersion.h"

namespace kandilor::sheet {

TPageWriter::TPageWriter(ISheetTextMeasure& Measure) : FMeasure(Measure) {
    // Ops() takes the last page, so one must exist before anything is drawn.
    Document.Pages.emplace_back();
}

double TPageWriter::FurtherPageTop() const {
    // Has to add up to the same Y that NewPage leaves: two head lines of 8.5 points give 42.52 + 2
    // * 11.9 + 12 = 78.32. Table rows are cut to the room reckoned from it.
    return kMargin + static_cast<double>(FRunningHead.size()) * LineHeight(kContinuedFont.Size) +
           12;
}

std::vector<std::string> TPageWriter::Wrap(const std::string& Text, const TSheetFont& Font,
                                           double Width) {
    return WrapSheetText(FMeasure, Text, Font, Width);
}

void TPageWriter::Text(const std::string& Line, double Left, double Baseline,
                       const TSheetFont& Font, const TColor& Color) {
    // An empty line adds no operation, but Paragraph still moves Y past it, so it shows as a gap.
    if (Line.empty())
        return;
    Ops().push_back(TSheetTextOp{Line, Left, Baseline, Width(Line, Font), Font, Color});
}

void TPageWriter::TextRight(const std::string& Line, double Right, double Baseline,
                            const TSheetFont& Font, const TColor& Color) {
    Text(Line, Right - Width(Line, Font), Baseline, Font, Color);
}

void TPageWriter::Rule(double X0, double X1, double AtY, double LineWidth, const TColor& Color) {
    Ops().push_back(TSheetLineOp{X0, AtY, X1, AtY, LineWidth, Color});
}

void TPageWriter::NewPage() {
    Document.Pages.emplace_back();
    Y = kMargin;
    for (const std::string& line : FRunningHead) {
        Text(line, kMargin, Y + BaselineBelowTop(kContinuedFont.Size), kContinuedFont, kMuted);
        Y += LineHeight(kContinuedFont.Size);
    }
    Rule(kMargin, kMargin + kContentWidth, Y + 3, 0.6, kRule);
    Y += 12;
}

void TPageWriter::Need(double Height) {
    // Near the top of a page, down to 82.52, nothing breaks: a new page would gain little room, so
    // a Height too tall for any page runs over instead.
    if (Y + Height > kContentBottom && Y > kMargin + 40)
        NewPage();
}

void TPageWriter::Paragraph(const std::string& Text, const TSheetFont& Font, const TColor& Color,
                            double Left, double Width) {
    for (const std::string& line : Wrap(Text, Font, Width)) {
        // Asked line by line, so a long paragraph splits between pages.
        Need(LineHeight(Font.Size));
        this->Text(line, Left, Y + BaselineBelowTop(Font.Size), Font, Color);
        Y += LineHeight(Font.Size);
    }
}

// GCC 12 at -O2 and above takes the strings moved when a page's operations
// grow for overlapping copies: a false -Wrestrict alarm that compiler is
// known for (the plain Release build met it before, in the SVG loader).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
void TPageWriter::Footers() {
    const std::size_t pages = Document.Pages.size();
    const std::string made = "Kandilor " KANDILOR_VERSION " ile hazırlanmıştır.";
    const std::string check = "Tahmindir; üretimden önce ölçüleri doğrulayın.";
    for (std::size_t p = 0; p < pages; ++p) {
        // Pushed to each page directly, as Text() and Rule() reach only the last one. A second
        // call would draw the footers twice.
        std::vector<TSheetOp>& ops = Document.Pages[p].Ops;
        const double baseline = kFooterTop + 9.5;
        const std::string number = "Sayfa " + std::to_string(p + 1) + " / " + std::to_string(pages);
        ops.push_back(
            TSheetLineOp{kMargin, kFooterTop, kMargin + kContentWidth, kFooterTop, 0.5, kRule});
        const double madeWidth = Width(made, kFooterFont);
        const double checkWidth = Width(check, kFooterFont);
        const double numberWidth = Width(number, kFooterFont);
        ops.push_back(TSheetTextOp{made, kMargin, baseline, madeWidth, kFooterFont, kMuted});
        ops.push_back(TSheetTextOp{check, kMargin + kContentWidth - checkWidth, baseline,
                                   checkWidth, kFooterFont, kMuted});
        // The page number between them, on a line of its own when the
        // font leaves no room there.
        const double middle = kMargin + (kContentWidth - numberWidth) / 2;
        // At least 6 points must stay clear on both sides of the number; otherwise it drops 10
        // points, into the bottom margin.
        const bool between = middle > kMargin + madeWidth + 6 &&
                             middle + numberWidth < kMargin + kContentWidth - checkWidth - 6;
        ops.push_back(TSheetTextOp{number, middle, between ? baseline : baseline + 10, numberWidth,
                                   kFooterFont, kMuted});
    }
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

} // namespace kandilor::sheet
