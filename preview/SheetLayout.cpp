// The estimate sheet's layout: what goes where on the A4 pages, in points,
// with every text measured by the backend that draws it. The first page
// carries the heading, what was estimated, the summary with the supplies
// to buy, the numbered preview and the window's results; the letter table
// and the supply plan follow and run on to further pages as far as they
// must, their headings repeated.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KandilorVersion.h"
#include "estimate/Utf8Text.h"
#include "preview/SheetDocument.h"
#include "preview/SheetLabels.h"
#include "preview/SheetPageWriter.h"
#include "preview/SheetTables.h"

namespace kandilor {

namespace {

using namespace sheet;

class TSheetLayout {
public:
    TSheetLayout(const TSheetContent& Content, ISheetTextMeasure& Measure)
        : C(Content), W(Measure, RunningLine(Content)) {}

    TSheetDocument Run() {
        W.Document.Title = RunningLine(C);
        W.Document.Preview = C.Preview;
        W.Document.PreviewWidth = C.PreviewWidth;
        W.Document.PreviewHeight = C.PreviewHeight;
        Heading();
        Facts();
        PreviewWithLetterNumbers(W, C);
        Results();
        Letters();
        Plan();
        Footers();
        return std::move(W.Document);
    }

private:
    const TSheetContent& C;
    TPageWriter W;

    // The title and the drawing's name: the document's title, and the line
    // heading every page after the first.
    static std::string RunningLine(const TSheetContent& Content) {
        return Content.Title + (Content.DocumentName.empty() ? "" : " — " + Content.DocumentName);
    }

    void Heading() {
        const double dateWidth = W.Width(C.Date, kDateFont);
        const std::vector<std::string> title =
            W.Wrap(C.Title, kTitleFont, kContentWidth - dateWidth - 12);
        W.TextRight(C.Date, kMargin + kContentWidth, W.Y + BaselineBelowTop(kTitleFont.Size),
                    kDateFont, kMuted);
        for (const std::string& line : title) {
            W.Text(line, kMargin, W.Y + BaselineBelowTop(kTitleFont.Size), kTitleFont, kInk);
            W.Y += LineHeight(kTitleFont.Size);
        }
        W.Y += 4;
        std::vector<TSheetFact> heading;
        if (!C.Heading.Firm.empty())
            heading.push_back({"Firma", C.Heading.Firm});
        if (!C.Heading.Customer.empty())
            heading.push_back({"Müşteri", C.Heading.Customer});
        if (!C.Heading.Job.empty())
            heading.push_back({"İş", C.Heading.Job});
        if (!C.DocumentName.empty())
            heading.push_back({"Çizim", C.DocumentName});
        // The heading's fields are the shop's own words, as long as it
        // typed them: they run on to the next page rather than off this one.
        double names = 0;
        for (const TSheetFact& fact : heading)
            names = std::max(names, W.Width(fact.Name, kFactNameFont));
        const double valueLeft = kMargin + names + 10;
        for (const TSheetFact& fact : heading) {
            const std::vector<std::string> value =
                W.Wrap(fact.Value, kFactValueFont, kMargin + kContentWidth - valueLeft);
            for (std::size_t i = 0; i < value.size(); ++i) {
                W.Need(LineHeight(kFactValueFont.Size));
                const double baseline = W.Y + BaselineBelowTop(kFactValueFont.Size);
                if (i == 0)
                    W.Text(fact.Name, kMargin, baseline, kFactNameFont, kMuted);
                W.Text(value[i], valueLeft, baseline, kFactValueFont, kInk);
                W.Y += LineHeight(kFactValueFont.Size);
            }
        }
        W.Rule(kMargin, kMargin + kContentWidth, W.Y + 4, 1.0, kAccent);
        W.Y += 14;
    }

    // Names in a column of their own, values wrapped beside them; returns
    // the y under the list.
    double FactList(const std::vector<TSheetFact>& Facts, double Left, double ListWidth,
                    double Top) {
        double names = 0;
        for (const TSheetFact& fact : Facts)
            names = std::max(names, W.Width(fact.Name, kFactNameFont));
        names = std::min(names, ListWidth * 0.45);
        const double valueLeft = Left + names + 10;
        const double valueWidth = Left + ListWidth - valueLeft;
        double y = Top;
        for (const TSheetFact& fact : Facts) {
            const std::vector<std::string> name = W.Wrap(fact.Name, kFactNameFont, names);
            const std::vector<std::string> value = W.Wrap(fact.Value, kFactValueFont, valueWidth);
            const double line = LineHeight(kFactValueFont.Size);
            const double baseline = y + BaselineBelowTop(kFactValueFont.Size);
            for (std::size_t i = 0; i < name.size(); ++i)
                W.Text(name[i], Left, baseline + static_cast<double>(i) * line, kFactNameFont,
                       kMuted);
            for (std::size_t i = 0; i < value.size(); ++i)
                W.Text(value[i], valueLeft, baseline + static_cast<double>(i) * line,
                       kFactValueFont, kInk);
            y += static_cast<double>(std::max<std::size_t>({name.size(), value.size(), 1})) * line;
        }
        return y;
    }

    // What was estimated on the left, the summary box on the right.
    // Side by side they cannot run on to another page: the block moves to
    // the next page whole when it does not fit this one.
    void Facts() {
        const std::size_t mark = W.Ops().size();
        const double bottom = FactsAt(W.Y);
        if (bottom - 14 > kContentBottom && W.Y > kMargin + 40) {
            W.Ops().erase(W.Ops().begin() + static_cast<std::ptrdiff_t>(mark), W.Ops().end());
            W.NewPage();
            W.Y = FactsAt(W.Y);
        } else {
            W.Y = bottom;
        }
    }

    // The block from Top on; returns the y under it.
    double FactsAt(double Top) {
        const double columnGap = 18;
        const double leftWidth = (kContentWidth - columnGap) * 0.48;
        const double boxLeft = kMargin + leftWidth + columnGap;
        const double boxWidth = kMargin + kContentWidth - boxLeft;
        const double top = Top;

        W.Text("Tahmin edilen", kMargin, top + BaselineBelowTop(kSmallHeadingFont.Size),
               kSmallHeadingFont, kAccent);
        const double leftBottom =
            FactList(C.Inputs, kMargin, leftWidth, top + LineHeight(kSmallHeadingFont.Size) + 2);

        // The box is drawn first and its height known only after its
        // texts: the texts go after it in the list.
        const std::size_t boxAt = W.Ops().size();
        W.Ops().push_back(TSheetBoxOp{});
        const double padding = 8;
        const double inner = boxWidth - 2 * padding;
        double y = top + padding;
        W.Text("Özet", boxLeft + padding, y + BaselineBelowTop(kSmallHeadingFont.Size),
               kSmallHeadingFont, kAccent);
        y += LineHeight(kSmallHeadingFont.Size) + 2;
        for (std::size_t f = 0; f < C.Summary.size(); ++f) {
            const TSheetFact& fact = C.Summary[f];
            for (const std::string& line : W.Wrap(fact.Name, kFactNameFont, inner)) {
                W.Text(line, boxLeft + padding, y + BaselineBelowTop(kFactNameFont.Size),
                       kFactNameFont, kMuted);
                y += LineHeight(kFactNameFont.Size);
            }
            const TSheetFont& font = f == 0 ? kSummaryLeadFont : kSummaryValueFont;
            for (const std::string& line : W.Wrap(fact.Value, font, inner)) {
                W.Text(line, boxLeft + padding, y + BaselineBelowTop(font.Size), font, kInk);
                y += LineHeight(font.Size);
            }
            y += 4;
        }
        const double boxBottom = y + padding - 4;
        W.Ops()[boxAt] =
            TSheetBoxOp{boxLeft, top, boxWidth, boxBottom - top, kSummaryFill, kAccent, 0.8};
        return std::max(leftBottom, boxBottom) + 14;
    }

    // The window's result texts; what could not be read and the notes on
    // the drawing under them, as notes.
    void Results() {
        W.Paragraph(C.SelectionText, kSmallFont, kMuted);
        W.Y += 4;
        W.Paragraph(C.QuantityText, kQuantityFont, kInk);
        W.Paragraph(C.PowerText, kPowerFont, kInk);
        W.Y += 4;
        if (!C.StatusText.empty())
            W.Paragraph(C.StatusText, kSmallFont, kMuted);
        for (const std::string& note : C.Notes)
            W.Paragraph(note, kSmallFont, kNote);
        W.Y += 10;
    }

    void Letters() {
        W.SectionHeading(C.LettersHeading);
        if (C.Letters.Rows.empty()) {
            W.Paragraph(C.LettersNote, kFactValueFont, kInk);
            W.Y += 8;
            return;
        }
        FlowSheetTable(W, C.Letters, C.LettersHeading);
        W.Y += 12;
    }

    void Plan() {
        if (C.PlanHeading.empty() && C.PlanMessage.empty())
            return;
        W.Need(60);
        if (!C.PlanHeading.empty())
            W.Paragraph(C.PlanHeading, kPlanHeadingFont, kInk);
        if (!C.PlanSentence.empty())
            W.Paragraph(C.PlanSentence, kSmallFont, kMuted);
        if (C.Plan.Rows.empty()) {
            W.Paragraph(C.PlanMessage, kFactValueFont, kInk);
            return;
        }
        W.Y += 4;
        FlowSheetTable(W, C.Plan, "Trafo planı");
    }

// GCC 12 at -O2 and above takes the strings moved when a page's operations
// grow for overlapping copies: a false -Wrestrict alarm that compiler is
// known for (the plain Release build met it before, in the SVG loader).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    void Footers() {
        const std::size_t pages = W.Document.Pages.size();
        const std::string made = "Kandilor " KANDILOR_VERSION " ile hazırlanmıştır.";
        const std::string check = "Tahmindir; üretimden önce ölçüleri doğrulayın.";
        for (std::size_t p = 0; p < pages; ++p) {
            std::vector<TSheetOp>& ops = W.Document.Pages[p].Ops;
            const double baseline = kFooterTop + 9.5;
            const std::string number =
                "Sayfa " + std::to_string(p + 1) + " / " + std::to_string(pages);
            ops.push_back(
                TSheetLineOp{kMargin, kFooterTop, kMargin + kContentWidth, kFooterTop, 0.5, kRule});
            const double madeWidth = W.Width(made, kFooterFont);
            const double checkWidth = W.Width(check, kFooterFont);
            const double numberWidth = W.Width(number, kFooterFont);
            ops.push_back(TSheetTextOp{made, kMargin, baseline, madeWidth, kFooterFont, kMuted});
            ops.push_back(TSheetTextOp{check, kMargin + kContentWidth - checkWidth, baseline,
                                       checkWidth, kFooterFont, kMuted});
            // The page number between them, on a line of its own when the
            // font leaves no room there.
            const double middle = kMargin + (kContentWidth - numberWidth) / 2;
            const bool between = middle > kMargin + madeWidth + 6 &&
                                 middle + numberWidth < kMargin + kContentWidth - checkWidth - 6;
            ops.push_back(TSheetTextOp{number, middle, between ? baseline : baseline + 10,
                                       numberWidth, kFooterFont, kMuted});
        }
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif
};

// A line of the sheet: valid UTF-8 (the backends draw nothing else, and a
// document name taken from a file name may hold any byte), its breaks and
// tabs as spaces (the layout breaks lines itself).
std::string SheetLine(std::string_view Text) {
    std::string line = ValidUtf8(Text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return line;
}

TSheetContent WithValidText(const TSheetContent& Content) {
    TSheetContent c = Content;
    for (std::string* text :
         {&c.Title, &c.DocumentName, &c.Date, &c.Heading.Firm, &c.Heading.Customer, &c.Heading.Job,
          &c.PreviewTitle, &c.SelectionText, &c.QuantityText, &c.PowerText, &c.StatusText,
          &c.LettersHeading, &c.LettersNote, &c.PlanHeading, &c.PlanSentence, &c.PlanMessage})
        *text = SheetLine(*text);
    for (std::vector<TSheetFact>* facts : {&c.Inputs, &c.Summary})
        for (TSheetFact& fact : *facts) {
            fact.Name = SheetLine(fact.Name);
            fact.Value = SheetLine(fact.Value);
        }
    for (std::string& note : c.Notes)
        note = SheetLine(note);
    for (TSheetTable* table : {&c.Letters, &c.Plan})
        for (auto& row : table->Rows)
            for (std::string& cell : row)
                cell = SheetLine(cell);
    for (TSheetLabel& label : c.Labels)
        label.Text = SheetLine(label.Text);
    for (TDrawOp& op : c.Preview)
        if (auto* text = std::get_if<TDrawTextOp>(&op))
            text->Text = SheetLine(text->Text);
    return c;
}

} // namespace

TSheetDocument LayOutSheet(const TSheetContent& Content, ISheetTextMeasure& Measure) {
    const TSheetContent valid = WithValidText(Content);
    return TSheetLayout(valid, Measure).Run();
}

} // namespace kandilor
