#include "preview/SheetPageWriter.h"

namespace kandilor::sheet {

TPageWriter::TPageWriter(ISheetTextMeasure& Measure, std::string Running)
    : FMeasure(Measure), FRunning(std::move(Running)) {
    Document.Pages.emplace_back();
}

std::vector<std::string> TPageWriter::Wrap(const std::string& Text, const TSheetFont& Font,
                                           double Width) {
    return WrapSheetText(FMeasure, Text, Font, Width);
}

void TPageWriter::Text(const std::string& Line, double Left, double Baseline,
                       const TSheetFont& Font, const TColor& Color) {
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
    for (const std::string& line : Wrap(FRunning, kContinuedFont, kContentWidth)) {
        Text(line, kMargin, Y + BaselineBelowTop(kContinuedFont.Size), kContinuedFont, kMuted);
        Y += LineHeight(kContinuedFont.Size);
    }
    Rule(kMargin, kMargin + kContentWidth, Y + 3, 0.6, kRule);
    Y += 12;
}

void TPageWriter::Need(double Height) {
    if (Y + Height > kContentBottom && Y > kMargin + 40)
        NewPage();
}

void TPageWriter::Paragraph(const std::string& Text, const TSheetFont& Font, const TColor& Color,
                            double Left, double Width) {
    for (const std::string& line : Wrap(Text, Font, Width)) {
        Need(LineHeight(Font.Size));
        this->Text(line, Left, Y + BaselineBelowTop(Font.Size), Font, Color);
        Y += LineHeight(Font.Size);
    }
}

void TPageWriter::SectionHeading(const std::string& Text) {
    Need(LineHeight(kHeadingFont.Size) + 40);
    Paragraph(Text, kHeadingFont, kAccent);
    Y += 4;
}

} // namespace kandilor::sheet
