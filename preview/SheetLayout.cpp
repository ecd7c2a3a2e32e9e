// The estimate sheet's layout: what goes where on the A4 pages, in points,
// with every text measured by the backend that draws it. The first page
// carries the heading, what was estimated, the summary with the supplies
// to buy, the numbered preview and the window's results; the letter table
// and the supply plan follow and run on to further pages as far as they
// must, their headings repeated. Here are the sections in their order; the
// pages are written by SheetPageWriter, the letters' numbers set by
// SheetLetterNumbers and the tables by SheetTableFlow.

#include "preview/SheetLayout.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/Utf8Text.h"
#include "preview/SheetLetterNumbers.h"
#include "preview/SheetPageWriter.h"
#include "preview/SheetTableFlow.h"

namespace kandilor {

namespace {

using namespace sheet;

// Lines of the running head at most: a file's name of 255 bytes takes five
// at the widest.
constexpr std::size_t kMaxRunningHeadLines = 5;

class TSheetLayout {
public:
    TSheetLayout(const TSheetContent& Content, ISheetTextMeasure& Measure)
        : FC(Content), FW(Measure) {}

    TSheetDocument Run() {
        FW.Document.Title = FC.Title + (FC.DocumentName.empty() ? "" : " — " + FC.DocumentName);
        FW.Document.Preview = FC.Preview;
        FW.Document.PreviewWidth = FC.PreviewWidth;
        FW.Document.PreviewHeight = FC.PreviewHeight;
        FW.SetRunningHead(RunningHead());
        Heading();
        Facts();
        Preview();
        Results();
        Letters();
        Plan();
        FW.Footers();
        return std::move(FW.Document);
    }

private:
    const TSheetContent& FC;
    TPageWriter FW;

    // The head of every page after the first: the sheet's title and the
    // drawing's name. A name of more than a few lines (a drawing model file
    // may name its document anything) is given whole on the first page
    // only: repeated, it would leave a page no room, or more than a page.
    std::vector<std::string> RunningHead() {
        if (!FC.DocumentName.empty()) {
            std::vector<std::string> lines =
                FW.Wrap(FC.Title + " — " + FC.DocumentName, kContinuedFont, kContentWidth);
            if (lines.size() <= kMaxRunningHeadLines)
                return lines;
        }
        return FW.Wrap(FC.Title, kContinuedFont, kContentWidth);
    }

    void SectionHeading(const std::string& Text) {
        FW.Need(LineHeight(kHeadingFont.Size) + 40);
        FW.Paragraph(Text, kHeadingFont, kAccent);
        FW.Y += 4;
    }

    void Heading() {
        const double dateWidth = FW.Width(FC.Date, kDateFont);
        const std::vector<std::string> title =
            FW.Wrap(FC.Title, kTitleFont, kContentWidth - dateWidth - 12);
        FW.TextRight(FC.Date, kMargin + kContentWidth, FW.Y + BaselineBelowTop(kTitleFont.Size),
                     kDateFont, kMuted);
        for (const std::string& line : title) {
            FW.Text(line, kMargin, FW.Y + BaselineBelowTop(kTitleFont.Size), kTitleFont, kInk);
            FW.Y += LineHeight(kTitleFont.Size);
        }
        FW.Y += 4;
        std::vector<TSheetFact> heading;
        if (!FC.Heading.Firm.empty())
            heading.push_back({"Firma", FC.Heading.Firm});
        if (!FC.Heading.Customer.empty())
            heading.push_back({"Müşteri", FC.Heading.Customer});
        if (!FC.Heading.Job.empty())
            heading.push_back({"İş", FC.Heading.Job});
        if (!FC.DocumentName.empty())
            heading.push_back({"Çizim", FC.DocumentName});
        // The heading's fields are the shop's own words, as long as it
        // typed them: they run on to the next page rather than off this one.
        double names = 0;
        for (const TSheetFact& fact : heading)
            names = std::max(names, FW.Width(fact.Name, kFactNameFont));
        const double valueLeft = kMargin + names + 10;
        for (const TSheetFact& fact : heading) {
            const std::vector<std::string> value =
                FW.Wrap(fact.Value, kFactValueFont, kMargin + kContentWidth - valueLeft);
            for (std::size_t i = 0; i < value.size(); ++i) {
                FW.Need(LineHeight(kFactValueFont.Size));
                const double baseline = FW.Y + BaselineBelowTop(kFactValueFont.Size);
                if (i == 0)
                    FW.Text(fact.Name, kMargin, baseline, kFactNameFont, kMuted);
                FW.Text(value[i], valueLeft, baseline, kFactValueFont, kInk);
                FW.Y += LineHeight(kFactValueFont.Size);
            }
        }
        FW.Rule(kMargin, kMargin + kContentWidth, FW.Y + 4, 1.0, kAccent);
        FW.Y += 14;
    }

    // Names in a column of their own, values wrapped beside them; returns
    // the y under the list.
    double FactList(const std::vector<TSheetFact>& Facts, double Left, double ListWidth,
                    double Top) {
        double names = 0;
        for (const TSheetFact& fact : Facts)
            names = std::max(names, FW.Width(fact.Name, kFactNameFont));
        names = std::min(names, ListWidth * 0.45);
        const double valueLeft = Left + names + 10;
        const double valueWidth = Left + ListWidth - valueLeft;
        double y = Top;
        for (const TSheetFact& fact : Facts) {
            const std::vector<std::string> name = FW.Wrap(fact.Name, kFactNameFont, names);
            const std::vector<std::string> value = FW.Wrap(fact.Value, kFactValueFont, valueWidth);
            const double line = LineHeight(kFactValueFont.Size);
            const double baseline = y + BaselineBelowTop(kFactValueFont.Size);
            for (std::size_t i = 0; i < name.size(); ++i)
                FW.Text(name[i], Left, baseline + static_cast<double>(i) * line, kFactNameFont,
                        kMuted);
            for (std::size_t i = 0; i < value.size(); ++i)
                FW.Text(value[i], valueLeft, baseline + static_cast<double>(i) * line,
                        kFactValueFont, kInk);
            y += static_cast<double>(std::max<std::size_t>({name.size(), value.size(), 1})) * line;
        }
        return y;
    }

    // What was estimated on the left, the summary box on the right.
    // Side by side they cannot run on to another page: the block moves to
    // the next page whole when it does not fit this one. Taller than a
    // page (supplies to buy of dozens of ratings), the summary goes under
    // what was estimated instead, and runs on from page to page.
    void Facts() {
        const std::size_t mark = FW.Ops().size();
        const double top = FW.Y;
        const double bottom = FactsAt(top);
        if (bottom - 14 <= kContentBottom) {
            FW.Y = bottom;
            return;
        }
        FW.Ops().erase(FW.Ops().begin() + static_cast<std::ptrdiff_t>(mark), FW.Ops().end());
        const double freshTop = FW.FurtherPageTop();
        if (FW.Y > kMargin + 40 && freshTop + (bottom - top) - 14 <= kContentBottom) {
            FW.NewPage();
            FW.Y = FactsAt(FW.Y);
        } else {
            StackedFacts();
        }
    }

    // A line of the summary box, and the space under it.
    struct TBoxLine {
        std::string Text;
        TSheetFont Font;
        TColor Color;
        double Below = 0;
    };

    // The summary box's lines for its inner width: its heading, then each
    // fact's name and value, the first value large.
    std::vector<TBoxLine> SummaryLines(double Inner) {
        std::vector<TBoxLine> lines{{"Özet", kSmallHeadingFont, kAccent, 2}};
        for (std::size_t f = 0; f < FC.Summary.size(); ++f) {
            const TSheetFact& fact = FC.Summary[f];
            for (const std::string& line : FW.Wrap(fact.Name, kFactNameFont, Inner))
                lines.push_back({line, kFactNameFont, kMuted});
            const TSheetFont& font = f == 0 ? kSummaryLeadFont : kSummaryValueFont;
            for (const std::string& line : FW.Wrap(fact.Value, font, Inner))
                lines.push_back({line, font, kInk});
            lines.back().Below += 4;
        }
        return lines;
    }

    static constexpr double kBoxPadding = 8;

    // The block from Top on; returns the y under it.
    double FactsAt(double Top) {
        const double columnGap = 18;
        const double leftWidth = (kContentWidth - columnGap) * 0.48;
        const double boxLeft = kMargin + leftWidth + columnGap;
        const double boxWidth = kMargin + kContentWidth - boxLeft;
        const double top = Top;

        FW.Text("Tahmin edilen", kMargin, top + BaselineBelowTop(kSmallHeadingFont.Size),
                kSmallHeadingFont, kAccent);
        const double leftBottom =
            FactList(FC.Inputs, kMargin, leftWidth, top + LineHeight(kSmallHeadingFont.Size) + 2);

        // The box is drawn first and its height known only after its
        // texts: the texts go after it in the list.
        const std::size_t boxAt = FW.Ops().size();
        FW.Ops().push_back(TSheetBoxOp{});
        double y = top + kBoxPadding;
        for (const TBoxLine& line : SummaryLines(boxWidth - 2 * kBoxPadding)) {
            FW.Text(line.Text, boxLeft + kBoxPadding, y + BaselineBelowTop(line.Font.Size),
                    line.Font, line.Color);
            y += LineHeight(line.Font.Size) + line.Below;
        }
        const double boxBottom = y + kBoxPadding - 4;
        FW.Ops()[boxAt] =
            TSheetBoxOp{boxLeft, top, boxWidth, boxBottom - top, kSummaryFill, kAccent, 0.8};
        return std::max(leftBottom, boxBottom) + 14;
    }

    // What was estimated, then the summary at the full width under it, its
    // box closed at the foot of a page and opened again on the next.
    void StackedFacts() {
        const std::size_t mark = FW.Ops().size();
        const double listTop = FW.Y + LineHeight(kSmallHeadingFont.Size) + 2;
        double bottom = FactList(FC.Inputs, kMargin, kContentWidth, listTop);
        if (bottom > kContentBottom && FW.Y > kMargin + 40) {
            FW.Ops().erase(FW.Ops().begin() + static_cast<std::ptrdiff_t>(mark), FW.Ops().end());
            FW.NewPage();
            bottom = FactList(FC.Inputs, kMargin, kContentWidth,
                              FW.Y + LineHeight(kSmallHeadingFont.Size) + 2);
        }
        FW.Text("Tahmin edilen", kMargin, FW.Y + BaselineBelowTop(kSmallHeadingFont.Size),
                kSmallHeadingFont, kAccent);
        FW.Y = bottom + 14;

        FW.Need(LineHeight(kSummaryLeadFont.Size) * 2 + 2 * kBoxPadding);
        std::size_t boxAt = FW.Ops().size();
        FW.Ops().push_back(TSheetBoxOp{});
        double boxTop = FW.Y;
        auto closeBox = [&](double Bottom) {
            FW.Ops()[boxAt] = TSheetBoxOp{
                kMargin, boxTop, kContentWidth, Bottom - boxTop, kSummaryFill, kAccent, 0.8};
        };
        FW.Y += kBoxPadding;
        for (const TBoxLine& line : SummaryLines(kContentWidth - 2 * kBoxPadding)) {
            // A line at least in every part of the box, so every page moves on.
            if (FW.Y + LineHeight(line.Font.Size) + kBoxPadding > kContentBottom &&
                FW.Y > boxTop + kBoxPadding) {
                closeBox(std::min(FW.Y + kBoxPadding, kContentBottom));
                FW.NewPage();
                boxAt = FW.Ops().size();
                FW.Ops().push_back(TSheetBoxOp{});
                boxTop = FW.Y;
                FW.Y += kBoxPadding;
            }
            FW.Text(line.Text, kMargin + kBoxPadding, FW.Y + BaselineBelowTop(line.Font.Size),
                    line.Font, line.Color);
            FW.Y += LineHeight(line.Font.Size) + line.Below;
        }
        closeBox(FW.Y + kBoxPadding - 4);
        FW.Y += kBoxPadding - 4 + 14;
    }

    // The preview across the content width, and every letter's number on
    // it or under it.
    void Preview() {
        SectionHeading(FC.PreviewTitle);
        if (FC.PreviewWidth <= 0 || FC.PreviewHeight <= 0)
            return;
        const double scale = kContentWidth / FC.PreviewWidth;
        const double height = FC.PreviewHeight * scale;
        FW.Need(height + 10);
        const double left = kMargin;
        const double top = FW.Y;
        FW.Ops().push_back(TSheetPreviewOp{left, top, kContentWidth, height});
        FW.Ops().push_back(TSheetBoxOp{left, top, kContentWidth, height, std::nullopt, kRule, 0.6});
        FW.Y = top + height;
        SetLetterNumbers(FW, FC.Labels, top, height, scale);
        FW.Y += 8;
    }

    // The window's result texts; what could not be read and the notes on
    // the drawing under them, as notes.
    void Results() {
        FW.Paragraph(FC.SelectionText, kSmallFont, kMuted);
        FW.Y += 4;
        FW.Paragraph(FC.QuantityText, kQuantityFont, kInk);
        FW.Paragraph(FC.PowerText, kPowerFont, kInk);
        FW.Y += 4;
        if (!FC.StatusText.empty())
            FW.Paragraph(FC.StatusText, kSmallFont, kMuted);
        for (const std::string& note : FC.Notes)
            FW.Paragraph(note, kSmallFont, kNote);
        FW.Y += 10;
    }

    void Letters() {
        SectionHeading(FC.LettersHeading);
        if (FC.Letters.Rows.empty()) {
            FW.Paragraph(FC.LettersNote, kFactValueFont, kInk);
            FW.Y += 8;
            return;
        }
        FlowSheetTable(FW, FC.Letters, FC.LettersHeading);
        FW.Y += 12;
    }

    void Plan() {
        if (FC.PlanHeading.empty() && FC.PlanMessage.empty())
            return;
        FW.Need(60);
        if (!FC.PlanHeading.empty())
            FW.Paragraph(FC.PlanHeading, kPlanHeadingFont, kInk);
        if (!FC.PlanSentence.empty())
            FW.Paragraph(FC.PlanSentence, kSmallFont, kMuted);
        if (FC.Plan.Rows.empty()) {
            FW.Paragraph(FC.PlanMessage, kFactValueFont, kInk);
            return;
        }
        FW.Y += 4;
        FlowSheetTable(FW, FC.Plan, "Trafo planı");
    }
};

// Code points Unicode keeps from text interchange (U+FDD0 to U+FDEF and the
// last two of every plane): a PDF's text may not hold them, and cairo
// refuses the whole page for one of them.
bool IsNoncharacter(char32_t Code) {
    return (Code >= 0xFDD0 && Code <= 0xFDEF) || (Code & 0xFFFE) == 0xFFFE;
}

// A line of the sheet: valid UTF-8 without noncharacters (the backends draw
// nothing else, and a document name taken from a file name may hold any
// byte), its breaks and tabs as spaces (the layout breaks lines itself).
std::string SheetLine(std::string_view Text) {
    const std::string valid = ValidUtf8(Text);
    std::string line;
    line.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size();) {
        const std::size_t length = Utf8SequenceLength(std::string_view(valid).substr(i));
        const std::string_view sequence = std::string_view(valid).substr(i, length);
        if (IsNoncharacter(Utf8CodePoint(sequence)))
            line += "\xEF\xBF\xBD";
        else
            line += sequence;
        i += length;
    }
    std::replace_if(
        line.begin(), line.end(), [](char C) { return C == '\n' || C == '\r' || C == '\t'; }, ' ');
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
