#include "preview/SheetTableFlow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kandilor::sheet {

namespace {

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
// A table that starts this near the top of a page starts there, however
// little of it fits: a new page would give it hardly more room.
constexpr double kTableKeepsItsPage = 60;
constexpr std::size_t kMaxBlocks = 3;

double RowHeight(std::size_t Lines) {
    return kCellFont.Size * 1.65 + static_cast<double>(Lines - 1) * LineHeight(kCellFont.Size);
}

// The table's heading on a page it runs on to.
std::string Continued(const std::string& Heading) {
    return Heading + " (devam)";
}

// Where the rows of a table may have to begin, at the lowest: under the
// running head and the table's heading on a page it runs on to, or as
// far down as a table starts without moving on to a new page.
double LowestRowsTop(TPageWriter& W, const std::string& Heading) {
    const double continued =
        W.FurtherPageTop() +
        static_cast<double>(W.Wrap(Continued(Heading), kSmallHeadingFont, kContentWidth).size()) *
            LineHeight(kSmallHeadingFont.Size) +
        2;
    return std::max(continued, kMargin + kTableKeepsItsPage);
}

// Every body row taller than Room under the header (a supply carrying
// thousands of letters, a path carrying hundreds of supplies) cut
// between its lines into rows that each fit: drawn whole, it would run
// off the foot of the page. Its other cells stay with its first piece.
TTableShape CutTallRows(TTableShape Shape, double Room, std::size_t TotalsRow) {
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

TTableShape Shape(TPageWriter& W, const TSheetTable& Table, const std::string& Heading) {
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
            shape.Widths[c] = std::max(shape.Widths[c], W.Width(Table.Rows[r][c], fontOf(r)));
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
            const double fixed = 2 * shape.Padding + shape.Gap * static_cast<double>(columns - 1);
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
            shape.Lines[r].push_back(W.Wrap(Table.Rows[r][c], fontOf(r), shape.Widths[c]));
            lines = std::max(lines, shape.Lines[r].back().size());
        }
        shape.Heights[r] = RowHeight(lines);
    }
    shape.Row.resize(Table.Rows.size());
    for (std::size_t r = 0; r < Table.Rows.size(); ++r)
        shape.Row[r] = r;
    return CutTallRows(std::move(shape), kContentBottom - LowestRowsTop(W, Heading), totalsRow);
}

void DrawRow(TPageWriter& W, const TTableShape& Shape, std::size_t Row, double Left, double Top,
             bool Bold) {
    const TSheetFont& font = Bold ? kCellBoldFont : kCellFont;
    double x = Left + Shape.Padding;
    const double first = Top + kCellFont.Size * 1.65 / 2 + kCellFont.Size * 0.36;
    for (std::size_t c = 0; c < Shape.Widths.size(); ++c) {
        if (c < Shape.Lines[Row].size()) {
            double y = first;
            for (const std::string& line : Shape.Lines[Row][c]) {
                if (Shape.Right[c])
                    W.TextRight(line, x + Shape.Widths[c], y, font, kInk);
                else
                    W.Text(line, x, y, font, kInk);
                y += LineHeight(kCellFont.Size);
            }
        }
        x += Shape.Widths[c] + Shape.Gap;
    }
}

// Rows [From, End) in at most Blocks blocks of at most Room each, as
// even as they go; false when they do not fit.
bool Balance(const TTableShape& Shape, std::size_t From, std::size_t End, double Room,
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

} // namespace

// A table from the current line on, in as many blocks side by side as
// the page's width takes, over as many pages as its rows need, the
// header repeated at the top of every block.
void FlowSheetTable(TPageWriter& W, const TSheetTable& Table, const std::string& Heading) {
    if (Table.Rows.empty())
        return;
    const TTableShape shape = Shape(W, Table, Heading);
    const double blockWidth = shape.Width();
    const std::size_t maxBlocks =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::floor((kContentWidth + kBlockGap) /
                                                                    (blockWidth + kBlockGap))),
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
            W.NewPage();
            W.Paragraph(Continued(Heading), kSmallHeadingFont, kAccent);
            W.Y += 2;
        }
        // Room for the header and one row at least, else a new page;
        // a page begun for the table keeps it, every row fitting there,
        // so the table never moves on without drawing.
        const double firstRow = next < bodyEnd ? shape.Heights[next] : 0;
        if (firstPart && W.Y + header + firstRow + totalsHeight > kContentBottom &&
            W.Y > kMargin + kTableKeepsItsPage) {
            firstPart = false;
            continue;
        }
        const double room = kContentBottom - W.Y - header;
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
        const double top = W.Y;
        double tallest = 0;
        std::size_t from = next;
        for (std::size_t b = 0; b < ends.size(); ++b) {
            const double left = kMargin + static_cast<double>(b) * (blockWidth + kBlockGap);
            double y = top;
            DrawRow(W, shape, 0, left, y, true);
            y += header;
            W.Rule(left, left + blockWidth, y, 0.8, kInk);
            for (std::size_t r = from; r < ends[b]; ++r) {
                if ((shape.Row[r] - shape.Row[from]) % 2 == 1)
                    W.Ops().push_back(TSheetBoxOp{left, y, blockWidth, shape.Heights[r], kStripe,
                                                  std::nullopt, 0});
                DrawRow(W, shape, r, left, y, false);
                y += shape.Heights[r];
            }
            tallest = std::max(tallest, y - top);
            from = ends[b];
        }
        next = from;
        W.Y = top + tallest;
        if (next >= bodyEnd && (last || totals == 0 || W.Y + totalsHeight <= kContentBottom)) {
            if (totals) {
                W.Rule(kMargin, kMargin + blockWidth, W.Y, 0.6, kInk);
                DrawRow(W, shape, rows - 1, kMargin, W.Y, true);
                W.Y += totalsHeight;
            }
            W.Rule(kMargin, kMargin + (ends.size() > 1 ? kContentWidth : blockWidth), W.Y, 0.6,
                   kRule);
            W.Y += 4;
            return;
        }
        W.Rule(kMargin, kMargin + (ends.size() > 1 ? kContentWidth : blockWidth), W.Y, 0.6, kRule);
        firstPart = false;
    }
}

} // namespace kandilor::sheet
