#pragma once
// The estimate sheet's pages as its layout writes them, line by line from
// the top: texts and rules put on the current page, the next page begun
// under the running head when one is full, and every page's footer once
// the pages are known. Shared by the parts of the layout (SheetLayout.cpp,
// SheetLetterNumbers.cpp, SheetTableFlow.cpp); nothing outside it uses it.

#include <string>
#include <utility>
#include <vector>

#include "preview/SheetLayout.h"
#include "preview/SheetStyle.h"
#include "preview/SheetText.h"

namespace kandilor::sheet {

class TPageWriter {
public:
    // The first page begun, empty.
    explicit TPageWriter(ISheetTextMeasure& Measure);

    TSheetDocument Document; // its pages, the last the current one
    double Y = kMargin;      // where the next line begins on the current page

    // The lines heading every page after the first.
    void SetRunningHead(std::vector<std::string> Lines) { FRunningHead = std::move(Lines); }
    // Where the content of a page after the first begins, under its
    // running head.
    double FurtherPageTop() const;

    std::vector<TSheetOp>& Ops() { return Document.Pages.back().Ops; }
    double Width(const std::string& Text, const TSheetFont& Font) {
        return FMeasure.Width(Text, Font);
    }
    std::vector<std::string> Wrap(const std::string& Text, const TSheetFont& Font, double Width);

    // One line of text whose left (or right) end is at the place given;
    // the caller has made sure it fits.
    void Text(const std::string& Line, double Left, double Baseline, const TSheetFont& Font,
              const TColor& Color);
    void TextRight(const std::string& Line, double Right, double Baseline, const TSheetFont& Font,
                   const TColor& Color);
    void Rule(double X0, double X1, double AtY, double LineWidth, const TColor& Color);

    // A new page, headed by the sheet's title and the drawing's name.
    void NewPage();
    // Room for Height more points on this page, or a new page.
    void Need(double Height);
    // A wrapped paragraph across the content width (or Width from Left),
    // page by page as its lines need.
    void Paragraph(const std::string& Text, const TSheetFont& Font, const TColor& Color,
                   double Left = kMargin, double Width = kContentWidth);

    // Every page's foot: who made the sheet, the page's number of all, the
    // reminder that it is an estimate. Written last, when the number of
    // pages is known.
    void Footers();

private:
    TSheetMeasureCache FMeasure;
    std::vector<std::string> FRunningHead;
};

} // namespace kandilor::sheet
