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
#include "base/Utf8Text.h"
#include "preview/SheetLayout.h"
#include "preview/SheetText.h"

namespace kandilor {

namespace {

constexpr double kMargin = 42.52; // 15 mm
constexpr double kContentWidth = kSheetPageWidth - 2 * kMargin;
constexpr double kFooterTop = kSheetPageHeight - kMargin - 13;
constexpr double kContentBottom = kFooterTop - 8;

constexpr TColor kInk{0x1F, 0x29, 0x33};
constexpr TColor kMuted{0x5E, 0x6B, 0x75};
constexpr TColor kRule{0xC4, 0xCC, 0xD6};
constexpr TColor kStripe{0xF3, 0xF6, 0xF8};
constexpr TColor kAccent{0x00, 0x6D, 0x71};
constexpr TColor kSummaryFill{0xE8, 0xF3, 0xF3};
constexpr TColor kWhite{0xFF, 0xFF, 0xFF};
// The notes on the drawing, in the window's colour for them.
constexpr TColor kNote{0x9A, 0x4B, 0x00};

// Line height for a size, and where the baseline sits below a line's top.
double LineHeight(double Size) {
    return Size * 1.4;
}
double BaselineBelowTop(double Size) {
    return Size * 1.02;
}

constexpr TSheetFont kTitleFont{20, true, false};
constexpr TSheetFont kDateFont{9.5, false, false};
constexpr TSheetFont kHeadingFont{11, true, false};
constexpr TSheetFont kSmallHeadingFont{9, true, false};
constexpr TSheetFont kFactNameFont{8.5, false, false};
constexpr TSheetFont kFactValueFont{9.5, false, false};
constexpr TSheetFont kSummaryValueFont{11, true, false};
constexpr TSheetFont kSummaryLeadFont{15, true, false};
constexpr TSheetFont kQuantityFont{14, true, false};
constexpr TSheetFont kPowerFont{9.5, true, false};
constexpr TSheetFont kSmallFont{8.5, false, false};
constexpr TSheetFont kPlanHeadingFont{10, true, false};
constexpr TSheetFont kFooterFont{7.5, false, false};
constexpr TSheetFont kContinuedFont{8.5, false, false};
constexpr TSheetFont kCellFont{8.5, false, false};
constexpr TSheetFont kCellBoldFont{8.5, true, false};
constexpr TSheetFont kLabelFont{6.5, true, false};
constexpr TSheetFont kSmallLabelFont{4, false, false};

// A cell that reads as a number with at most one unit after it ("12",
// "1.180,0", "150 W", "—"), so its column is right-aligned.
bool IsNumberCell(const std::string& Cell) {
    if (Cell == "—")
        return true;
    std::size_t i = 0;
    if (i < Cell.size() && Cell[i] == '-')
        ++i;
    if (i >= Cell.size() || Cell[i] < '0' || Cell[i] > '9')
        return false;
    while (i < Cell.size() &&
           ((Cell[i] >= '0' && Cell[i] <= '9') || Cell[i] == ',' || Cell[i] == '.'))
        ++i;
    if (i == Cell.size())
        return true;
    if (Cell[i] != ' ')
        return false;
    // A unit, not a list of numbers ("1, 2, 4").
    return Cell.find_first_of(" ,0123456789", i + 1) == std::string::npos;
}

// A table laid out for the content width: its columns' widths, alignment,
// and each row's cells broken into lines. A row taller than a page holds
// is cut between its lines into rows of its own; Row says which row of the
// table each one draws, so the pieces of one row share its stripe.
struct TTableShape {
    std::vector<double> Widths;
    std::vector<bool> Right;
    std::vector<std::vector<std::vector<std::string>>> Lines; // row, cell, line
    std::vector<double> Heights;                              // per row
    std::vector<std::size_t> Row;                             // per row
    double Padding = 4;
    double Gap = 14;

    double Width() const {
        double width = 2 * Padding;
        for (std::size_t c = 0; c < Widths.size(); ++c)
            width += Widths[c] + (c > 0 ? Gap : 0);
        return width;
    }
};

constexpr double kBlockGap = 16;
// Lines of the running head at most: a file's name of 255 bytes takes five
// at the widest.
constexpr std::size_t kMaxRunningHeadLines = 5;
// A table that starts this near the top of a page starts there, however
// little of it fits: a new page would give it hardly more room.
constexpr double kTableKeepsItsPage = 60;
// Rows of letter numbers under the preview, at most.
constexpr std::size_t kMaxCalloutRows = 2;
constexpr std::size_t kMaxBlocks = 3;

class TSheetLayout {
public:
    TSheetLayout(const TSheetContent& Content, ISheetTextMeasure& Measure)
        : C(Content), FMeasure(Measure) {}

    TSheetDocument Run() {
        FDocument.Title = C.Title + (C.DocumentName.empty() ? "" : " — " + C.DocumentName);
        FDocument.Preview = C.Preview;
        FDocument.PreviewWidth = C.PreviewWidth;
        FDocument.PreviewHeight = C.PreviewHeight;
        FRunningHead = RunningHead();
        FDocument.Pages.emplace_back();
        FY = kMargin;
        Heading();
        Facts();
        Preview();
        Results();
        Letters();
        Plan();
        Footers();
        return std::move(FDocument);
    }

private:
    const TSheetContent& C;
    TSheetMeasureCache FMeasure;
    TSheetDocument FDocument;
    double FY = 0;
    std::vector<std::string> FRunningHead;

    std::vector<TSheetOp>& Ops() { return FDocument.Pages.back().Ops; }

    double Width(const std::string& Text, const TSheetFont& Font) {
        return FMeasure.Width(Text, Font);
    }

    // One line of text whose left end is at Left; the caller has made sure
    // it fits.
    void Text(const std::string& Line, double Left, double Baseline, const TSheetFont& Font,
              const TColor& Color) {
        if (Line.empty())
            return;
        Ops().push_back(TSheetTextOp{Line, Left, Baseline, Width(Line, Font), Font, Color});
    }
    void TextRight(const std::string& Line, double Right, double Baseline, const TSheetFont& Font,
                   const TColor& Color) {
        Text(Line, Right - Width(Line, Font), Baseline, Font, Color);
    }

    void Rule(double X0, double X1, double Y, double LineWidth, const TColor& Color) {
        Ops().push_back(TSheetLineOp{X0, Y, X1, Y, LineWidth, Color});
    }

    std::vector<std::string> Wrap(const std::string& Text, const TSheetFont& Font, double Width) {
        return WrapSheetText(FMeasure, Text, Font, Width);
    }

    // The head of every page after the first: the sheet's title and the
    // drawing's name. A name of more than a few lines (a drawing model file
    // may name its document anything) is given whole on the first page
    // only: repeated, it would leave a page no room, or more than a page.
    std::vector<std::string> RunningHead() {
        if (!C.DocumentName.empty()) {
            std::vector<std::string> lines =
                Wrap(C.Title + " — " + C.DocumentName, kContinuedFont, kContentWidth);
            if (lines.size() <= kMaxRunningHeadLines)
                return lines;
        }
        return Wrap(C.Title, kContinuedFont, kContentWidth);
    }

    // A new page, headed by the sheet's title and the drawing's name.
    void NewPage() {
        FDocument.Pages.emplace_back();
        FY = kMargin;
        for (const std::string& line : FRunningHead) {
            Text(line, kMargin, FY + BaselineBelowTop(kContinuedFont.Size), kContinuedFont, kMuted);
            FY += LineHeight(kContinuedFont.Size);
        }
        Rule(kMargin, kMargin + kContentWidth, FY + 3, 0.6, kRule);
        FY += 12;
    }

    // Room for Height more points on this page, or a new page.
    void Need(double Height) {
        if (FY + Height > kContentBottom && FY > kMargin + 40)
            NewPage();
    }

    // A wrapped paragraph across the content width (or Width from Left),
    // page by page as its lines need.
    void Paragraph(const std::string& Text, const TSheetFont& Font, const TColor& Color,
                   double Left = kMargin, double Width = kContentWidth) {
        for (const std::string& line : Wrap(Text, Font, Width)) {
            Need(LineHeight(Font.Size));
            this->Text(line, Left, FY + BaselineBelowTop(Font.Size), Font, Color);
            FY += LineHeight(Font.Size);
        }
    }

    void SectionHeading(const std::string& Text) {
        Need(LineHeight(kHeadingFont.Size) + 40);
        Paragraph(Text, kHeadingFont, kAccent);
        FY += 4;
    }

    void Heading() {
        const double dateWidth = Width(C.Date, kDateFont);
        const std::vector<std::string> title =
            Wrap(C.Title, kTitleFont, kContentWidth - dateWidth - 12);
        TextRight(C.Date, kMargin + kContentWidth, FY + BaselineBelowTop(kTitleFont.Size),
                  kDateFont, kMuted);
        for (const std::string& line : title) {
            Text(line, kMargin, FY + BaselineBelowTop(kTitleFont.Size), kTitleFont, kInk);
            FY += LineHeight(kTitleFont.Size);
        }
        FY += 4;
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
            names = std::max(names, Width(fact.Name, kFactNameFont));
        const double valueLeft = kMargin + names + 10;
        for (const TSheetFact& fact : heading) {
            const std::vector<std::string> value =
                Wrap(fact.Value, kFactValueFont, kMargin + kContentWidth - valueLeft);
            for (std::size_t i = 0; i < value.size(); ++i) {
                Need(LineHeight(kFactValueFont.Size));
                const double baseline = FY + BaselineBelowTop(kFactValueFont.Size);
                if (i == 0)
                    Text(fact.Name, kMargin, baseline, kFactNameFont, kMuted);
                Text(value[i], valueLeft, baseline, kFactValueFont, kInk);
                FY += LineHeight(kFactValueFont.Size);
            }
        }
        Rule(kMargin, kMargin + kContentWidth, FY + 4, 1.0, kAccent);
        FY += 14;
    }

    // Names in a column of their own, values wrapped beside them; returns
    // the y under the list.
    double FactList(const std::vector<TSheetFact>& Facts, double Left, double ListWidth,
                    double Top) {
        double names = 0;
        for (const TSheetFact& fact : Facts)
            names = std::max(names, Width(fact.Name, kFactNameFont));
        names = std::min(names, ListWidth * 0.45);
        const double valueLeft = Left + names + 10;
        const double valueWidth = Left + ListWidth - valueLeft;
        double y = Top;
        for (const TSheetFact& fact : Facts) {
            const std::vector<std::string> name = Wrap(fact.Name, kFactNameFont, names);
            const std::vector<std::string> value = Wrap(fact.Value, kFactValueFont, valueWidth);
            const double line = LineHeight(kFactValueFont.Size);
            const double baseline = y + BaselineBelowTop(kFactValueFont.Size);
            for (std::size_t i = 0; i < name.size(); ++i)
                Text(name[i], Left, baseline + static_cast<double>(i) * line, kFactNameFont,
                     kMuted);
            for (std::size_t i = 0; i < value.size(); ++i)
                Text(value[i], valueLeft, baseline + static_cast<double>(i) * line, kFactValueFont,
                     kInk);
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
        const std::size_t mark = Ops().size();
        const double top = FY;
        const double bottom = FactsAt(top);
        if (bottom - 14 <= kContentBottom) {
            FY = bottom;
            return;
        }
        Ops().erase(Ops().begin() + static_cast<std::ptrdiff_t>(mark), Ops().end());
        const double freshTop =
            kMargin + static_cast<double>(FRunningHead.size()) * LineHeight(kContinuedFont.Size) +
            12;
        if (FY > kMargin + 40 && freshTop + (bottom - top) - 14 <= kContentBottom) {
            NewPage();
            FY = FactsAt(FY);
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
        for (std::size_t f = 0; f < C.Summary.size(); ++f) {
            const TSheetFact& fact = C.Summary[f];
            for (const std::string& line : Wrap(fact.Name, kFactNameFont, Inner))
                lines.push_back({line, kFactNameFont, kMuted});
            const TSheetFont& font = f == 0 ? kSummaryLeadFont : kSummaryValueFont;
            for (const std::string& line : Wrap(fact.Value, font, Inner))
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

        Text("Tahmin edilen", kMargin, top + BaselineBelowTop(kSmallHeadingFont.Size),
             kSmallHeadingFont, kAccent);
        const double leftBottom =
            FactList(C.Inputs, kMargin, leftWidth, top + LineHeight(kSmallHeadingFont.Size) + 2);

        // The box is drawn first and its height known only after its
        // texts: the texts go after it in the list.
        const std::size_t boxAt = Ops().size();
        Ops().push_back(TSheetBoxOp{});
        double y = top + kBoxPadding;
        for (const TBoxLine& line : SummaryLines(boxWidth - 2 * kBoxPadding)) {
            Text(line.Text, boxLeft + kBoxPadding, y + BaselineBelowTop(line.Font.Size), line.Font,
                 line.Color);
            y += LineHeight(line.Font.Size) + line.Below;
        }
        const double boxBottom = y + kBoxPadding - 4;
        Ops()[boxAt] =
            TSheetBoxOp{boxLeft, top, boxWidth, boxBottom - top, kSummaryFill, kAccent, 0.8};
        return std::max(leftBottom, boxBottom) + 14;
    }

    // What was estimated, then the summary at the full width under it, its
    // box closed at the foot of a page and opened again on the next.
    void StackedFacts() {
        const std::size_t mark = Ops().size();
        const double listTop = FY + LineHeight(kSmallHeadingFont.Size) + 2;
        double bottom = FactList(C.Inputs, kMargin, kContentWidth, listTop);
        if (bottom > kContentBottom && FY > kMargin + 40) {
            Ops().erase(Ops().begin() + static_cast<std::ptrdiff_t>(mark), Ops().end());
            NewPage();
            bottom = FactList(C.Inputs, kMargin, kContentWidth,
                              FY + LineHeight(kSmallHeadingFont.Size) + 2);
        }
        Text("Tahmin edilen", kMargin, FY + BaselineBelowTop(kSmallHeadingFont.Size),
             kSmallHeadingFont, kAccent);
        FY = bottom + 14;

        Need(LineHeight(kSummaryLeadFont.Size) * 2 + 2 * kBoxPadding);
        std::size_t boxAt = Ops().size();
        Ops().push_back(TSheetBoxOp{});
        double boxTop = FY;
        auto closeBox = [&](double Bottom) {
            Ops()[boxAt] = TSheetBoxOp{
                kMargin, boxTop, kContentWidth, Bottom - boxTop, kSummaryFill, kAccent, 0.8};
        };
        FY += kBoxPadding;
        for (const TBoxLine& line : SummaryLines(kContentWidth - 2 * kBoxPadding)) {
            // A line at least in every part of the box, so every page moves on.
            if (FY + LineHeight(line.Font.Size) + kBoxPadding > kContentBottom &&
                FY > boxTop + kBoxPadding) {
                closeBox(std::min(FY + kBoxPadding, kContentBottom));
                NewPage();
                boxAt = Ops().size();
                Ops().push_back(TSheetBoxOp{});
                boxTop = FY;
                FY += kBoxPadding;
            }
            Text(line.Text, kMargin + kBoxPadding, FY + BaselineBelowTop(line.Font.Size), line.Font,
                 line.Color);
            FY += LineHeight(line.Font.Size) + line.Below;
        }
        closeBox(FY + kBoxPadding - 4);
        FY += kBoxPadding - 4 + 14;
    }

    struct TDisc {
        double X, Y, R;
    };

    bool Collides(const std::vector<TDisc>& Placed, double X, double Y, double R) const {
        return std::any_of(Placed.begin(), Placed.end(), [&](const TDisc& d) {
            return std::hypot(d.X - X, d.Y - Y) < d.R + R + 0.5;
        });
    }

    void Disc(const std::string& Number, double X, double Y, double R, const TSheetFont& Font) {
        Ops().push_back(TSheetDiscOp{X, Y, R, kWhite, kAccent, 0.6});
        const double width = Width(Number, Font);
        Text(Number, X - width / 2, Y + Font.Size * 0.36, Font, kInk);
    }

    double Radius(const std::string& Number, const TSheetFont& Font) {
        return std::max(Width(Number, Font) / 2, Font.Size * 0.37) + Font.Size * 0.34;
    }

    // The preview, and every letter's number: on the letter where it fits
    // without covering another, else in rows under the preview with a
    // leader line to a point of its letter.
    void Preview() {
        SectionHeading(C.PreviewTitle);
        if (C.PreviewWidth <= 0 || C.PreviewHeight <= 0)
            return;
        const double scale = kContentWidth / C.PreviewWidth;
        const double height = C.PreviewHeight * scale;
        Need(height + 10);
        const double left = kMargin;
        const double top = FY;
        Ops().push_back(TSheetPreviewOp{left, top, kContentWidth, height});
        Ops().push_back(TSheetBoxOp{left, top, kContentWidth, height, std::nullopt, kRule, 0.6});

        std::vector<TDisc> placed;
        std::vector<std::size_t> outside;
        struct TInPlace {
            std::size_t Label;
            double X, Y, R;
            TSheetFont Font;
        };
        std::vector<TInPlace> inPlace;
        for (std::size_t i = 0; i < C.Labels.size(); ++i) {
            const TSheetLabel& label = C.Labels[i];
            const double x = left + label.AnchorX * scale;
            const double y = top + label.AnchorY * scale;
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            const double boxWidth = (label.Box.Right - label.Box.Left) * scale;
            const double boxHeight = (label.Box.Bottom - label.Box.Top) * scale;
            const double r = Radius(label.Text, kLabelFont);
            const bool fits = boxWidth >= 1.6 * r && boxHeight >= 1.6 * r && x - r >= left &&
                              x + r <= left + kContentWidth && y - r >= top &&
                              y + r <= top + height;
            if (fits && !Collides(placed, x, y, r)) {
                placed.push_back({x, y, r});
                inPlace.push_back({i, x, y, r, kLabelFont});
            } else {
                outside.push_back(i);
            }
        }
        FY = top + height;

        // Numbers that did not fit on their letters, in rows under the
        // preview, in the order of their letters from left to right.
        if (!outside.empty()) {
            std::sort(outside.begin(), outside.end(), [&](std::size_t a, std::size_t b) {
                return C.Labels[a].AnchorX < C.Labels[b].AnchorX;
            });
            double r = 0;
            for (std::size_t i : outside)
                r = std::max(r, Radius(C.Labels[i].Text, kLabelFont));
            const double step = 2 * r + 4;
            const auto perRow = std::max<std::size_t>(
                1, static_cast<std::size_t>(std::floor(kContentWidth / step)));
            // More than the rows under the preview hold (a sign of
            // hundreds of small letters, where leader lines would only
            // tangle): every number is set small on its own letter.
            if (outside.size() > perRow * kMaxCalloutRows) {
                for (const std::size_t i : outside) {
                    const TSheetLabel& label = C.Labels[i];
                    const double x = left + label.AnchorX * scale;
                    const double y = top + label.AnchorY * scale;
                    inPlace.push_back(
                        {i, x, y, Radius(label.Text, kSmallLabelFont), kSmallLabelFont});
                }
                outside.clear();
            }
            const std::size_t rows = (outside.size() + perRow - 1) / perRow;
            // The numbers go round the rows in their letters' order, and
            // each sits as near under its letter as its neighbours in the
            // row leave room for, so the leader lines stay short and
            // hardly cross.
            const double rowTop = FY + 6;
            const double leftmost = kMargin + r;
            const double rightmost = kMargin + kContentWidth - r;
            std::vector<double> xs(outside.size());
            for (std::size_t row = 0; row < rows; ++row) {
                std::vector<std::size_t> members;
                for (std::size_t k = row; k < outside.size(); k += rows)
                    members.push_back(k);
                // Rightwards from each letter as far as the one before
                // needs, then back from the right edge where the row ran
                // past it.
                for (std::size_t m = 0; m < members.size(); ++m) {
                    const double wanted = std::clamp(
                        left + C.Labels[outside[members[m]]].AnchorX * scale, leftmost, rightmost);
                    xs[members[m]] = m == 0 ? wanted : std::max(wanted, xs[members[m - 1]] + step);
                }
                for (std::size_t m = members.size(); m-- > 0;) {
                    const double limit =
                        m + 1 == members.size() ? rightmost : xs[members[m + 1]] - step;
                    xs[members[m]] = std::min(xs[members[m]], limit);
                }
            }
            auto place = [&](std::size_t K) {
                return std::pair{xs[K], rowTop + r + static_cast<double>(K % rows) * step};
            };
            for (std::size_t k = 0; k < outside.size(); ++k) {
                const auto [x, y] = place(k);
                const TSheetLabel& label = C.Labels[outside[k]];
                const double ax = left + label.AnchorX * scale;
                const double ay = top + label.AnchorY * scale;
                Ops().push_back(TSheetLineOp{x, y - r, ax, ay, 0.4, kAccent});
                Ops().push_back(TSheetDiscOp{ax, ay, 1.4, kWhite, kAccent, 0.5});
            }
            for (std::size_t k = 0; k < outside.size(); ++k) {
                const auto [x, y] = place(k);
                Disc(C.Labels[outside[k]].Text, x, y, r, kLabelFont);
            }
            FY = rowTop + static_cast<double>(rows) * step;
        }
        // The numbers on the letters go over the leader lines.
        for (const TInPlace& label : inPlace) {
            const std::string& number = C.Labels[label.Label].Text;
            if (label.Font == kSmallLabelFont) {
                // Crowded: the number alone, which covers less of the letters.
                Text(number, label.X - Width(number, label.Font) / 2,
                     label.Y + label.Font.Size * 0.36, label.Font, kInk);
            } else {
                Disc(number, label.X, label.Y, label.R, label.Font);
            }
        }
        FY += 8;
    }

    // The window's result texts; what could not be read and the notes on
    // the drawing under them, as notes.
    void Results() {
        Paragraph(C.SelectionText, kSmallFont, kMuted);
        FY += 4;
        Paragraph(C.QuantityText, kQuantityFont, kInk);
        Paragraph(C.PowerText, kPowerFont, kInk);
        FY += 4;
        if (!C.StatusText.empty())
            Paragraph(C.StatusText, kSmallFont, kMuted);
        for (const std::string& note : C.Notes)
            Paragraph(note, kSmallFont, kNote);
        FY += 10;
    }

    // The table's heading on a page it runs on to.
    static std::string Continued(const std::string& Heading) { return Heading + " (devam)"; }

    // Where the rows of a table may have to begin, at the lowest: under the
    // running head and the table's heading on a page it runs on to, or as
    // far down as a table starts without moving on to a new page.
    double LowestRowsTop(const std::string& Heading) {
        const double continued =
            kMargin + static_cast<double>(FRunningHead.size()) * LineHeight(kContinuedFont.Size) +
            12 +
            static_cast<double>(Wrap(Continued(Heading), kSmallHeadingFont, kContentWidth).size()) *
                LineHeight(kSmallHeadingFont.Size) +
            2;
        return std::max(continued, kMargin + kTableKeepsItsPage);
    }

    TTableShape Shape(const TSheetTable& Table, const std::string& Heading) {
        TTableShape shape;
        std::size_t columns = 0;
        for (const auto& row : Table.Rows)
            columns = std::max(columns, row.size());
        shape.Widths.assign(columns, 0);
        std::vector<double> longestWord(columns, 0);
        const std::size_t totalsRow = Table.HasTotals ? Table.Rows.size() - 1 : Table.Rows.size();
        auto fontOf = [&](std::size_t Row) {
            return Row == 0 || Row == totalsRow ? kCellBoldFont : kCellFont;
        };
        for (std::size_t r = 0; r < Table.Rows.size(); ++r)
            for (std::size_t c = 0; c < Table.Rows[r].size(); ++c)
                shape.Widths[c] = std::max(shape.Widths[c], Width(Table.Rows[r][c], fontOf(r)));
        // Columns all numbers (beside the header and totals) are right-aligned.
        shape.Right.assign(columns, true);
        std::vector<bool> anyNumber(columns, false);
        for (std::size_t r = 1; r < totalsRow; ++r)
            for (std::size_t c = 0; c < Table.Rows[r].size(); ++c) {
                const std::string& cell = Table.Rows[r][c];
                if (cell.empty())
                    continue;
                if (IsNumberCell(cell))
                    anyNumber[c] = true;
                else
                    shape.Right[c] = false;
            }
        for (std::size_t c = 0; c < columns; ++c)
            shape.Right[c] = shape.Right[c] && anyNumber[c];
        // Too wide for the page: the widest columns give way first, down
        // to what their headers need; their cells wrap.
        const double room = kContentWidth;
        while (shape.Width() > room + 0.01) {
            auto widest = std::max_element(shape.Widths.begin(), shape.Widths.end());
            double second = 0;
            for (double w : shape.Widths)
                if (w < *widest)
                    second = std::max(second, w);
            const double excess = shape.Width() - room;
            const double floor = std::max(second, 24.0);
            if (*widest - excess >= floor) {
                *widest -= excess;
            } else if (*widest > floor) {
                *widest = floor;
            } else {
                // Every column at the floor: shrink them all alike.
                const double fixed =
                    2 * shape.Padding + shape.Gap * static_cast<double>(columns - 1);
                const double each = std::max(8.0, (room - fixed) / static_cast<double>(columns));
                std::fill(shape.Widths.begin(), shape.Widths.end(), each);
                break;
            }
        }
        shape.Lines.resize(Table.Rows.size());
        shape.Heights.resize(Table.Rows.size());
        for (std::size_t r = 0; r < Table.Rows.size(); ++r) {
            std::size_t lines = 1;
            for (std::size_t c = 0; c < Table.Rows[r].size(); ++c) {
                shape.Lines[r].push_back(Wrap(Table.Rows[r][c], fontOf(r), shape.Widths[c]));
                lines = std::max(lines, shape.Lines[r].back().size());
            }
            shape.Heights[r] = RowHeight(lines);
        }
        shape.Row.resize(Table.Rows.size());
        for (std::size_t r = 0; r < Table.Rows.size(); ++r)
            shape.Row[r] = r;
        return CutTallRows(std::move(shape), kContentBottom - LowestRowsTop(Heading), totalsRow);
    }

    // Every body row taller than Room under the header (a supply carrying
    // thousands of letters, a path carrying hundreds of supplies) cut
    // between its lines into rows that each fit: drawn whole, it would run
    // off the foot of the page. Its other cells stay with its first piece.
    static TTableShape CutTallRows(TTableShape Shape, double Room, std::size_t TotalsRow) {
        const double line = LineHeight(kCellFont.Size);
        const double most = Room - Shape.Heights[0];
        // RowHeight(lines) <= most, and a line at least, so every row ends.
        const std::size_t perRow =
            most < RowHeight(1)
                ? 1
                : static_cast<std::size_t>(std::floor((most - RowHeight(1)) / line)) + 1;
        TTableShape cut = Shape;
        cut.Lines.clear();
        cut.Heights.clear();
        cut.Row.clear();
        for (std::size_t r = 0; r < Shape.Lines.size(); ++r) {
            std::size_t lines = 1;
            for (const auto& cell : Shape.Lines[r])
                lines = std::max(lines, cell.size());
            if (r == 0 || r == TotalsRow || lines <= perRow) {
                cut.Lines.push_back(std::move(Shape.Lines[r]));
                cut.Heights.push_back(Shape.Heights[r]);
                cut.Row.push_back(Shape.Row[r]);
                continue;
            }
            for (std::size_t from = 0; from < lines; from += perRow) {
                std::vector<std::vector<std::string>> piece;
                for (const auto& cell : Shape.Lines[r]) {
                    const std::size_t begin = std::min(from, cell.size());
                    const std::size_t end = std::min(from + perRow, cell.size());
                    piece.emplace_back(cell.begin() + static_cast<std::ptrdiff_t>(begin),
                                       cell.begin() + static_cast<std::ptrdiff_t>(end));
                }
                cut.Lines.push_back(std::move(piece));
                cut.Heights.push_back(RowHeight(std::min(perRow, lines - from)));
                cut.Row.push_back(Shape.Row[r]);
            }
        }
        return cut;
    }

    static double RowHeight(std::size_t Lines) {
        return kCellFont.Size * 1.65 + static_cast<double>(Lines - 1) * LineHeight(kCellFont.Size);
    }

    void DrawRow(const TTableShape& Shape, std::size_t Row, double Left, double Top, bool Bold) {
        const TSheetFont& font = Bold ? kCellBoldFont : kCellFont;
        double x = Left + Shape.Padding;
        const double first = Top + kCellFont.Size * 1.65 / 2 + kCellFont.Size * 0.36;
        for (std::size_t c = 0; c < Shape.Widths.size(); ++c) {
            if (c < Shape.Lines[Row].size()) {
                double y = first;
                for (const std::string& line : Shape.Lines[Row][c]) {
                    if (Shape.Right[c])
                        TextRight(line, x + Shape.Widths[c], y, font, kInk);
                    else
                        Text(line, x, y, font, kInk);
                    y += LineHeight(kCellFont.Size);
                }
            }
            x += Shape.Widths[c] + Shape.Gap;
        }
    }

    // A table from the current line on, in as many blocks side by side as
    // the page's width takes, over as many pages as its rows need, the
    // header repeated at the top of every block.
    void FlowTable(const TSheetTable& Table, const std::string& Heading) {
        if (Table.Rows.empty())
            return;
        const TTableShape shape = Shape(Table, Heading);
        const double blockWidth = shape.Width();
        const std::size_t maxBlocks =
            std::clamp<std::size_t>(static_cast<std::size_t>(std::floor(
                                        (kContentWidth + kBlockGap) / (blockWidth + kBlockGap))),
                                    1, kMaxBlocks);
        const std::size_t rows = shape.Lines.size();
        const std::size_t totals = Table.HasTotals && rows > 1 ? 1 : 0;
        const std::size_t bodyEnd = rows - totals;
        const double header = shape.Heights[0];
        const double totalsHeight = totals ? shape.Heights.back() : 0;
        std::size_t next = 1;
        bool firstPart = true;
        while (true) {
            if (!firstPart) {
                NewPage();
                Paragraph(Continued(Heading), kSmallHeadingFont, kAccent);
                FY += 2;
            }
            // Room for the header and one row at least, else a new page;
            // a page begun for the table keeps it, every row fitting there,
            // so the table never moves on without drawing.
            const double firstRow = next < bodyEnd ? shape.Heights[next] : 0;
            if (firstPart && FY + header + firstRow + totalsHeight > kContentBottom &&
                FY > kMargin + kTableKeepsItsPage) {
                firstPart = false;
                continue;
            }
            const double room = kContentBottom - FY - header;
            // The rest's height: if it fits this page in the blocks there
            // are, the blocks are balanced and the table ends here.
            double rest = 0;
            for (std::size_t r = next; r < bodyEnd; ++r)
                rest += shape.Heights[r];
            std::vector<std::size_t> ends; // each block's end row
            bool last = false;
            if (rest + totalsHeight <= room * static_cast<double>(maxBlocks)) {
                last = Balance(shape, next, bodyEnd, room - totalsHeight, maxBlocks, ends);
            }
            if (!last) {
                ends.clear();
                std::size_t r = next;
                for (std::size_t b = 0; b < maxBlocks && r < bodyEnd; ++b) {
                    double height = 0;
                    // At least one row per block, so every page moves on.
                    do {
                        height += shape.Heights[r];
                        ++r;
                    } while (r < bodyEnd && height + shape.Heights[r] <= room);
                    ends.push_back(r);
                }
                last = r == bodyEnd && totalsHeight == 0;
            }
            const double top = FY;
            double tallest = 0;
            std::size_t from = next;
            for (std::size_t b = 0; b < ends.size(); ++b) {
                const double left = kMargin + static_cast<double>(b) * (blockWidth + kBlockGap);
                double y = top;
                DrawRow(shape, 0, left, y, true);
                y += header;
                Rule(left, left + blockWidth, y, 0.8, kInk);
                for (std::size_t r = from; r < ends[b]; ++r) {
                    if ((shape.Row[r] - shape.Row[from]) % 2 == 1)
                        Ops().push_back(TSheetBoxOp{left, y, blockWidth, shape.Heights[r], kStripe,
                                                    std::nullopt, 0});
                    DrawRow(shape, r, left, y, false);
                    y += shape.Heights[r];
                }
                tallest = std::max(tallest, y - top);
                from = ends[b];
            }
            next = from;
            FY = top + tallest;
            if (next >= bodyEnd && (last || totals == 0 || FY + totalsHeight <= kContentBottom)) {
                if (totals) {
                    Rule(kMargin, kMargin + blockWidth, FY, 0.6, kInk);
                    DrawRow(shape, rows - 1, kMargin, FY, true);
                    FY += totalsHeight;
                }
                Rule(kMargin, kMargin + (ends.size() > 1 ? kContentWidth : blockWidth), FY, 0.6,
                     kRule);
                FY += 4;
                return;
            }
            Rule(kMargin, kMargin + (ends.size() > 1 ? kContentWidth : blockWidth), FY, 0.6, kRule);
            firstPart = false;
        }
    }

    // Rows [From, End) in at most Blocks blocks of at most Room each, as
    // even as they go; false when they do not fit.
    static bool Balance(const TTableShape& Shape, std::size_t From, std::size_t End, double Room,
                        std::size_t Blocks, std::vector<std::size_t>& Ends) {
        auto fill = [&](double Cap, std::vector<std::size_t>& Out) {
            Out.clear();
            std::size_t r = From;
            while (r < End) {
                if (Out.size() == Blocks || Shape.Heights[r] > Cap)
                    return false;
                double height = 0;
                while (r < End && height + Shape.Heights[r] <= Cap) {
                    height += Shape.Heights[r];
                    ++r;
                }
                Out.push_back(r);
            }
            return true;
        };
        if (!fill(Room, Ends))
            return false;
        // The smallest cap that still takes the rows in as few blocks.
        const std::size_t blocks = Ends.size();
        double low = 0;
        double high = Room;
        std::vector<std::size_t> trial;
        for (int i = 0; i < 40 && high - low > 0.5; ++i) {
            const double middle = (low + high) / 2;
            if (fill(middle, trial) && trial.size() <= blocks)
                high = middle;
            else
                low = middle;
        }
        fill(high, Ends);
        return true;
    }

    void Letters() {
        SectionHeading(C.LettersHeading);
        if (C.Letters.Rows.empty()) {
            Paragraph(C.LettersNote, kFactValueFont, kInk);
            FY += 8;
            return;
        }
        FlowTable(C.Letters, C.LettersHeading);
        FY += 12;
    }

    void Plan() {
        if (C.PlanHeading.empty() && C.PlanMessage.empty())
            return;
        Need(60);
        if (!C.PlanHeading.empty())
            Paragraph(C.PlanHeading, kPlanHeadingFont, kInk);
        if (!C.PlanSentence.empty())
            Paragraph(C.PlanSentence, kSmallFont, kMuted);
        if (C.Plan.Rows.empty()) {
            Paragraph(C.PlanMessage, kFactValueFont, kInk);
            return;
        }
        FY += 4;
        FlowTable(C.Plan, "Trafo planı");
    }

// GCC 12 at -O2 and above takes the strings moved when a page's operations
// grow for overlapping copies: a false -Wrestrict alarm that compiler is
// known for (the plain Release build met it before, in the SVG loader).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    void Footers() {
        const std::size_t pages = FDocument.Pages.size();
        const std::string made = "Kandilor " KANDILOR_VERSION " ile hazırlanmıştır.";
        const std::string check = "Tahmindir; üretimden önce ölçüleri doğrulayın.";
        for (std::size_t p = 0; p < pages; ++p) {
            std::vector<TSheetOp>& ops = FDocument.Pages[p].Ops;
            const double baseline = kFooterTop + 9.5;
            const std::string number =
                "Sayfa " + std::to_string(p + 1) + " / " + std::to_string(pages);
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
