// The estimate sheet drawn with cairo: a PDF page, or the same page as a
// PNG picture at 150 dots per inch. Everything is laid out in points on an
// A4 page; the PNG scales the points to its pixels.

#include "preview/EstimateSheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <variant>

#include <cairo-pdf.h>
#include <cairo.h>

#include "KandilorVersion.h"
#include "estimate/Utf8Text.h"
#include "preview/PreviewCairo.h"

namespace kandilor {

namespace {

constexpr double kPageWidth = 595.2756; // A4, 210 x 297 mm
constexpr double kPageHeight = 841.8898;
constexpr double kMargin = 42.52; // 15 mm
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kPngScale = 150.0 / 72.0;
// A font with every Turkish letter and the typographic signs of the texts
// (× · — ’ …), found through fontconfig.
constexpr const char* kSheetFont = "DejaVu Sans";

constexpr double kTableSize = 9;
constexpr double kTableFloorSize = 6;

struct TRgb {
    double R, G, B;
};
constexpr TRgb kInk{0.12, 0.16, 0.20};
constexpr TRgb kMuted{0.37, 0.42, 0.46};
constexpr TRgb kRule{0.77, 0.80, 0.84};
constexpr TRgb kStripe{0.955, 0.965, 0.975};
constexpr TRgb kAccent{0x00 / 255.0, 0x6D / 255.0, 0x71 / 255.0};
// The notes on the drawing, in the window's colour for them.
constexpr TRgb kNote{0x9A / 255.0, 0x4B / 255.0, 0x00 / 255.0};

struct TCairoFree {
    void operator()(cairo_t* Cairo) const { cairo_destroy(Cairo); }
    void operator()(cairo_surface_t* Surface) const { cairo_surface_destroy(Surface); }
};
using TCairo = std::unique_ptr<cairo_t, TCairoFree>;
using TSurface = std::unique_ptr<cairo_surface_t, TCairoFree>;

void Check(cairo_status_t Status) {
    if (Status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("tahmin sayfası çizilemedi: ") +
                                 cairo_status_to_string(Status));
}

cairo_status_t AppendBytes(void* Closure, const unsigned char* Data, unsigned int Length) {
    try {
        static_cast<std::string*>(Closure)->append(reinterpret_cast<const char*>(Data), Length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

void SetColor(cairo_t* Cr, const TRgb& C) {
    cairo_set_source_rgb(Cr, C.R, C.G, C.B);
}

void SetFont(cairo_t* Cr, double Size, bool Bold, bool Italic = false) {
    cairo_select_font_face(Cr, kSheetFont,
                           Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(Cr, Size);
}

double TextWidth(cairo_t* Cr, const std::string& Text) {
    cairo_text_extents_t extents;
    cairo_text_extents(Cr, Text.c_str(), &extents);
    return extents.x_advance;
}

enum class TAlign : std::uint8_t { Left, Right, Centre };

void Show(cairo_t* Cr, double X, double Baseline, const std::string& Text,
          TAlign Align = TAlign::Left) {
    if (Text.empty())
        return;
    const double width = Align == TAlign::Left ? 0 : TextWidth(Cr, Text);
    cairo_move_to(Cr,
                  Align == TAlign::Right    ? X - width
                  : Align == TAlign::Centre ? X - width / 2
                                            : X,
                  Baseline);
    cairo_show_text(Cr, Text.c_str());
}

// Text cut at a character boundary and ended with "…" so that it fits Width.
std::string Ellipsize(cairo_t* Cr, const std::string& Text, double Width) {
    if (TextWidth(Cr, Text) <= Width)
        return Text;
    // Where characters start; the longest fitting prefix by bisection, as a
    // supply's list of letters can be thousands of characters long.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < Text.size(); ++i)
        if ((static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    auto candidate = [&](std::size_t Count) {
        std::string cut = Text.substr(0, Count < starts.size() ? starts[Count] : Text.size());
        while (!cut.empty() && cut.back() == ' ')
            cut.pop_back();
        return cut + "…";
    };
    std::size_t low = 0; // fits
    std::size_t high = starts.size();
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (TextWidth(Cr, candidate(middle)) <= Width)
            low = middle;
        else
            high = middle;
    }
    return candidate(low);
}

// Lines of at most Width, broken at spaces; a word wider than a line is cut.
std::vector<std::string> Wrap(cairo_t* Cr, const std::string& Text, double Width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start <= Text.size()) {
        std::size_t end = Text.find(' ', start);
        if (end == std::string::npos)
            end = Text.size();
        const std::string word = Text.substr(start, end - start);
        const std::string candidate = line.empty() ? word : line + ' ' + word;
        if (line.empty() || TextWidth(Cr, candidate) <= Width) {
            line = candidate;
        } else {
            lines.push_back(Ellipsize(Cr, line, Width));
            line = word;
        }
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(Ellipsize(Cr, line, Width));
    return lines;
}

void Rule(cairo_t* Cr, double X0, double X1, double Y, double Width = 0.6,
          const TRgb& Color = kRule) {
    SetColor(Cr, Color);
    cairo_set_line_width(Cr, Width);
    cairo_move_to(Cr, X0, Y);
    cairo_line_to(Cr, X1, Y);
    cairo_stroke(Cr);
}

struct TDisc {
    double X, Y, R;
};

// Letter numbers on small white discs; a number whose disc would cover one
// already placed is left out, so those shown stay readable on a crowded sign.
void DrawLabels(cairo_t* Cr, const std::vector<TSheetLabel>& Labels, double Left, double Top,
                double Scale, double Width, double Height) {
    SetFont(Cr, 6.5, true);
    std::vector<TDisc> placed;
    for (const TSheetLabel& label : Labels) {
        const double x = Left + label.X * Scale;
        const double y = Top + label.Y * Scale;
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const double r = std::max(TextWidth(Cr, label.Text) / 2, 2.4) + 2.2;
        if (x - r < Left || x + r > Left + Width || y - r < Top || y + r > Top + Height)
            continue;
        const bool covers = std::any_of(placed.begin(), placed.end(), [&](const TDisc& d) {
            return std::hypot(d.X - x, d.Y - y) < d.R + r + 0.5;
        });
        if (covers)
            continue;
        placed.push_back({x, y, r});
        // Text leaves a current point, which an arc would join with a line.
        cairo_new_path(Cr);
        cairo_arc(Cr, x, y, r, 0, 2 * std::numbers::pi);
        cairo_set_source_rgba(Cr, 1, 1, 1, 0.92);
        cairo_fill_preserve(Cr);
        SetColor(Cr, kAccent);
        cairo_set_line_width(Cr, 0.6);
        cairo_stroke(Cr);
        SetColor(Cr, kInk);
        Show(Cr, x, y + 2.3, label.Text, TAlign::Centre);
    }
}

// A cell that reads as a number with at most one unit after it ("12",
// "1,44", "150 W", "—"), so its column is right-aligned.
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

double RowHeight(double Size) {
    return Size * 1.6;
}
double ContinuationHeight(double Size) {
    return Size * 1.25;
}

std::size_t BodyRows(const TSheetTable& Table) {
    const std::size_t fixed = 1 + (Table.HasTotals ? 1 : 0);
    return Table.Rows.size() > fixed ? Table.Rows.size() - fixed : 0;
}

std::size_t ColumnCount(const TSheetTable& Table) {
    std::size_t columns = 0;
    for (const auto& row : Table.Rows)
        columns = std::max(columns, row.size());
    return columns;
}

// A cell of the last column wider than the column (a supply's letters)
// wraps onto at most this many lines; the last one ends in "…" if the list
// goes on.
constexpr std::size_t kMaxCellLines = 3;

// A cell's words with their widths at kMeasureSize; unhinted advances scale
// with the type, so a cell is measured once for every size tried.
struct TCellWords {
    std::vector<std::string> Words;
    std::vector<double> Widths;
};

TCellWords MeasureWords(cairo_t* Cr, const std::string& Cell) {
    TCellWords cell;
    for (std::size_t start = 0; start <= Cell.size();) {
        std::size_t end = Cell.find(' ', start);
        if (end == std::string::npos)
            end = Cell.size();
        cell.Words.push_back(Cell.substr(start, end - start));
        cell.Widths.push_back(TextWidth(Cr, cell.Words.back()));
        start = end + 1;
    }
    return cell;
}

// The lines of a cell in Width at Scale times the measured size, broken at
// spaces; past kMaxCellLines the last line ends in "…".
std::vector<std::string> WrapCell(const TCellWords& Cell, double Scale, double Space,
                                  double Ellipsis, double Width) {
    std::vector<std::string> lines;
    std::string line;
    double lineWidth = 0;
    for (std::size_t w = 0; w < Cell.Words.size(); ++w) {
        const double width = Cell.Widths[w] * Scale;
        const bool last = lines.size() + 1 == kMaxCellLines;
        // On the last line allowed, room is kept for "…" unless this word ends the cell.
        const double room = last && w + 1 < Cell.Words.size() ? Width - Ellipsis : Width;
        if (line.empty()) {
            line = Cell.Words[w];
            lineWidth = width;
        } else if (lineWidth + Space + width <= room) {
            line += ' ' + Cell.Words[w];
            lineWidth += Space + width;
        } else if (last) {
            lines.push_back(line + "…");
            return lines;
        } else {
            lines.push_back(line);
            line = Cell.Words[w];
            lineWidth = width;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// How a table is drawn: its type size, the blocks its body is laid in side
// by side (a long narrow table uses the page's width), the rows shown.
struct TTableLayout {
    double Size = kTableSize;
    std::size_t Blocks = 1;
    std::size_t BodyShown = 0;
    std::size_t Left = 0;       // body rows left out
    std::vector<double> Widths; // at Size
    std::vector<bool> Right;    // right-aligned columns
    // The last column's cells of the body rows, wrapped; empty when none wraps.
    std::vector<std::vector<std::string>> Wrapped;

    double Padding() const { return Size * 0.5; }
    double Gap() const { return Size * 1.8; }
    double BlockWidth() const {
        double width = 2 * Padding();
        for (std::size_t c = 0; c < Widths.size(); ++c)
            width += Widths[c] + (c > 0 ? Gap() : 0);
        return width;
    }
    std::size_t PerBlock() const { return BodyShown == 0 ? 0 : (BodyShown + Blocks - 1) / Blocks; }
    double BodyRowHeight(std::size_t Row) const {
        const std::size_t lines =
            Wrapped.empty() ? 1 : std::max<std::size_t>(Wrapped[Row].size(), 1);
        return RowHeight(Size) + static_cast<double>(lines - 1) * ContinuationHeight(Size);
    }
    // The body's height: its tallest block.
    double BodyHeight() const {
        double tallest = 0;
        for (std::size_t b = 0; b * PerBlock() < BodyShown; ++b) {
            double height = 0;
            for (std::size_t i = b * PerBlock(); i < std::min(BodyShown, (b + 1) * PerBlock()); ++i)
                height += BodyRowHeight(i);
            tallest = std::max(tallest, height);
        }
        return tallest;
    }
};

constexpr double kBlockGap = 16;
constexpr std::size_t kMaxBlocks = 3;

// Columns whose body cells all read as numbers are right-aligned.
std::vector<bool> RightAligned(const TSheetTable& Table, std::size_t Columns) {
    std::vector<bool> right(Columns, true);
    std::vector<bool> anyNumber(Columns, false);
    const std::size_t end = Table.Rows.size() - (Table.HasTotals && Table.Rows.size() > 1 ? 1 : 0);
    for (std::size_t r = 1; r < end; ++r)
        for (std::size_t c = 0; c < Table.Rows[r].size(); ++c) {
            const std::string& cell = Table.Rows[r][c];
            if (cell.empty())
                continue;
            if (IsNumberCell(cell))
                anyNumber[c] = true;
            else
                right[c] = false;
        }
    for (std::size_t c = 0; c < Columns; ++c)
        right[c] = right[c] && anyNumber[c];
    return right;
}

// Widths at 10 points, which the type scales: each cell's and each column's.
constexpr double kMeasureSize = 10;
struct TNaturalWidths {
    std::vector<double> Columns;
    std::vector<double> LastCells; // the last column's cell of every row
};
TNaturalWidths NaturalWidths(cairo_t* Cr, const TSheetTable& Table, std::size_t Columns) {
    TNaturalWidths natural;
    natural.Columns.assign(Columns, 0);
    natural.LastCells.assign(Table.Rows.size(), 0);
    for (std::size_t r = 0; r < Table.Rows.size(); ++r) {
        const bool bold = r == 0 || (Table.HasTotals && r + 1 == Table.Rows.size());
        SetFont(Cr, kMeasureSize, bold);
        for (std::size_t c = 0; c < Table.Rows[r].size(); ++c) {
            const double width = TextWidth(Cr, Table.Rows[r][c]);
            natural.Columns[c] = std::max(natural.Columns[c], width);
            if (c + 1 == Columns)
                natural.LastCells[r] = width;
        }
    }
    return natural;
}

// The largest type from kTableSize down to kTableFloorSize, and the fewest
// blocks at it, at which the whole table fits Height; at the floor, as many
// rows as fit and a line saying how many were left out. The last column
// takes what is left of the width, its longer cells wrapped.
TTableLayout LayoutTable(cairo_t* Cr, const TSheetTable& Table, double Height,
                         double Largest = kTableSize) {
    TTableLayout layout;
    if (Table.Rows.empty())
        return layout;
    const std::size_t columns = ColumnCount(Table);
    const TNaturalWidths natural = NaturalWidths(Cr, Table, columns);
    layout.Right = RightAligned(Table, columns);
    const std::size_t body = BodyRows(Table);
    const std::size_t totals = Table.HasTotals && Table.Rows.size() > 1 ? 1 : 0;

    // The words of the cells that wrap, measured when first wrapped.
    std::vector<std::optional<TCellWords>> words(body);
    SetFont(Cr, kMeasureSize, false);
    const double space = TextWidth(Cr, " ");
    const double ellipsis = TextWidth(Cr, "…");

    // Widths, wrapped cells and the most blocks at Size.
    auto atSize = [&](double Size) {
        layout.Size = Size;
        layout.Widths.resize(columns);
        for (std::size_t c = 0; c < columns; ++c)
            layout.Widths[c] = natural.Columns[c] * Size / kMeasureSize + 0.5;
        const double others = layout.BlockWidth() - layout.Widths[columns - 1];
        const double last = std::max(kContentWidth - others, 40.0);
        layout.Wrapped.clear();
        if (layout.Widths[columns - 1] > last) {
            layout.Widths[columns - 1] = last;
            const double scale = Size / kMeasureSize;
            layout.Wrapped.resize(body);
            for (std::size_t i = 0; i < body; ++i) {
                const auto& cells = Table.Rows[1 + i];
                const std::string cell = cells.size() == columns ? cells.back() : std::string();
                if (natural.LastCells[1 + i] * scale + 0.5 <= last) {
                    layout.Wrapped[i] = {cell};
                    continue;
                }
                if (!words[i]) {
                    SetFont(Cr, kMeasureSize, false);
                    words[i] = MeasureWords(Cr, cell);
                }
                layout.Wrapped[i] =
                    WrapCell(*words[i], scale, space * scale, ellipsis * scale, last);
            }
            return std::size_t{1};
        }
        const double block = layout.BlockWidth();
        std::size_t blocks = 1;
        while (blocks < kMaxBlocks &&
               static_cast<double>(blocks + 1) * block + static_cast<double>(blocks) * kBlockGap <=
                   kContentWidth)
            ++blocks;
        return blocks;
    };
    auto fixedHeight = [&](std::size_t Lines) {
        return static_cast<double>(Lines) * RowHeight(layout.Size) + 2;
    };

    for (double size = Largest; size >= kTableFloorSize; size -= 0.25) {
        const std::size_t maxBlocks = atSize(size);
        layout.BodyShown = body;
        for (layout.Blocks = 1; layout.Blocks <= maxBlocks; ++layout.Blocks)
            if (fixedHeight(1 + totals) + layout.BodyHeight() <= Height)
                return layout;
    }
    // At the floor: whole blocks of the first rows, the rest counted.
    layout.Blocks = atSize(kTableFloorSize);
    const double room = Height - fixedHeight(2 + totals); // header, "… ve N", totals
    std::size_t perBlock = 0;
    for (double used = 0; perBlock < body; ++perBlock) {
        used += layout.BodyRowHeight(perBlock);
        if (used > room)
            break;
    }
    layout.BodyShown = std::min(body, layout.Blocks * perBlock);
    layout.Left = body - layout.BodyShown;
    return layout;
}

// The height the whole table wants at the largest type up to Largest, in
// as many blocks as fit.
double TableNeed(cairo_t* Cr, const TSheetTable& Table, double Largest = kTableSize) {
    if (Table.Rows.empty())
        return 0;
    const TTableLayout layout = LayoutTable(Cr, Table, 1e9, Largest);
    const std::size_t totals = Table.HasTotals && Table.Rows.size() > 1 ? 1 : 0;
    return static_cast<double>(1 + totals) * RowHeight(layout.Size) + layout.BodyHeight() + 2;
}

// Draws the table from Top; returns the height used.
double DrawTable(cairo_t* Cr, const TSheetTable& Table, const TTableLayout& L, double Top) {
    if (Table.Rows.empty())
        return 0;
    const double row = RowHeight(L.Size);
    const double padding = L.Padding();
    const double blockWidth = std::min(L.BlockWidth(), kContentWidth);
    const std::size_t columns = L.Widths.size();

    cairo_save(Cr);
    cairo_rectangle(Cr, kMargin - 2, Top, kContentWidth + 4, kPageHeight - Top);
    cairo_clip(Cr);
    // One row; Body is its index among the body rows, for its wrapped cell.
    auto drawRow = [&](const std::vector<std::string>& Cells, double X, double Y, bool Bold,
                       std::optional<std::size_t> Body) {
        SetFont(Cr, L.Size, Bold);
        SetColor(Cr, kInk);
        double x = X + padding;
        for (std::size_t c = 0; c < Cells.size() && c < columns; ++c) {
            if (Body && c + 1 == columns && !L.Wrapped.empty()) {
                double y = Y + row * 0.7;
                for (const std::string& line : L.Wrapped[*Body]) {
                    Show(Cr, x, y, line);
                    y += ContinuationHeight(L.Size);
                }
                continue;
            }
            const std::string text = Ellipsize(Cr, Cells[c], L.Widths[c] + 0.01);
            if (L.Right[c])
                Show(Cr, x + L.Widths[c], Y + row * 0.7, text, TAlign::Right);
            else
                Show(Cr, x, Y + row * 0.7, text);
            x += L.Widths[c] + L.Gap();
        }
    };

    const std::size_t perBlock = L.PerBlock();
    const std::size_t blocks = perBlock == 0 ? 1 : (L.BodyShown + perBlock - 1) / perBlock;
    const double bodyHeight = L.BodyHeight();
    for (std::size_t b = 0; b < blocks; ++b) {
        const double x0 = kMargin + static_cast<double>(b) * (blockWidth + kBlockGap);
        double y = Top;
        drawRow(Table.Rows.front(), x0, y, true, std::nullopt);
        y += row;
        Rule(Cr, x0, x0 + blockWidth, y, 0.8, kInk);
        for (std::size_t i = b * perBlock; i < std::min(L.BodyShown, (b + 1) * perBlock); ++i) {
            const double height = L.BodyRowHeight(i);
            if ((i - b * perBlock) % 2 == 1) {
                SetColor(Cr, kStripe);
                cairo_rectangle(Cr, x0, y, blockWidth, height);
                cairo_fill(Cr);
            }
            drawRow(Table.Rows[1 + i], x0, y, false, i);
            y += height;
        }
        if (blocks > 1)
            Rule(Cr, x0, x0 + blockWidth, Top + row + bodyHeight, 0.6);
    }
    double y = Top + row + bodyHeight;
    if (L.Left > 0) {
        SetFont(Cr, L.Size, false, true);
        SetColor(Cr, kMuted);
        Show(Cr, kMargin + padding, y + row * 0.7,
             "… ve " + std::to_string(L.Left) + ' ' + Table.RowNoun + " daha");
        y += row;
    }
    if (Table.HasTotals && Table.Rows.size() > 1) {
        Rule(Cr, kMargin, kMargin + blockWidth, y, 0.6, kInk);
        drawRow(Table.Rows.back(), kMargin, y, true, std::nullopt);
        y += row;
    }
    Rule(Cr, kMargin, kMargin + blockWidth, y, 0.6);
    cairo_restore(Cr);
    return y - Top + 2;
}

// The height of a section heading and the space before the next line.
constexpr double kHeadingSize = 11;
constexpr double kHeadingHeight = 19;

double DrawHeading(cairo_t* Cr, const std::string& Text, double Top) {
    SetFont(Cr, kHeadingSize, true);
    SetColor(Cr, kAccent);
    Show(Cr, kMargin, Top + kHeadingSize, Ellipsize(Cr, Text, kContentWidth));
    return kHeadingHeight;
}

double DrawParagraph(cairo_t* Cr, const std::string& Text, double Top, double Size, bool Bold,
                     const TRgb& Color, bool Draw = true) {
    if (Text.empty())
        return 0;
    SetFont(Cr, Size, Bold);
    SetColor(Cr, Color);
    const std::vector<std::string> lines = Wrap(Cr, Text, kContentWidth);
    double y = Top;
    for (const std::string& line : lines) {
        if (Draw)
            Show(Cr, kMargin, y + Size, line);
        y += Size * 1.45;
    }
    return y - Top;
}

// Text measured as it is drawn, and the same on both surfaces: advances
// hinted to the PNG's pixels would not scale with the type, and a column
// measured at one size would no longer hold its cells at another.
void UnhintedMetrics(cairo_t* Cr) {
    const std::unique_ptr<cairo_font_options_t, void (*)(cairo_font_options_t*)> options(
        cairo_font_options_create(), cairo_font_options_destroy);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(Cr, options.get());
}

void DrawPage(cairo_t* Cr, const TSheetContent& C) {
    UnhintedMetrics(Cr);
    const double bottom = kPageHeight - kMargin;
    double y = kMargin;

    // Title, date, document.
    SetFont(Cr, 20, true);
    SetColor(Cr, kInk);
    Show(Cr, kMargin, y + 20, C.Title);
    SetFont(Cr, 9.5, false);
    SetColor(Cr, kMuted);
    Show(Cr, kMargin + kContentWidth, y + 20, C.Date, TAlign::Right);
    y += 28;
    if (!C.DocumentName.empty()) {
        SetFont(Cr, 10.5, false);
        SetColor(Cr, kInk);
        Show(Cr, kMargin, y + 10, Ellipsize(Cr, C.DocumentName, kContentWidth));
        y += 16;
    }
    Rule(Cr, kMargin, kMargin + kContentWidth, y + 4, 1.0, kAccent);
    y += 16;

    const double footerTop = bottom - 13;

    // What goes under the preview, measured first: the preview gives up to
    // a third of its height when the tables would not fit even in their
    // smallest type.
    auto texts = [&](double Top, bool Draw) {
        double at = Top;
        at += DrawParagraph(Cr, C.SelectionText, at, 8.5, false, kMuted, Draw) + 6;
        at += DrawParagraph(Cr, C.QuantityText, at, 14, true, kInk, Draw) + 2;
        at += DrawParagraph(Cr, C.StatusText, at, 9.5, false, kInk, Draw);
        at += DrawParagraph(Cr, C.PowerText, at, 9.5, true, kInk, Draw);
        for (const std::string& note : C.Notes)
            at += DrawParagraph(Cr, note, at, 8.5, false, kNote, Draw);
        return at + 8 - Top;
    };
    const bool hasPlanSection = !C.PlanHeading.empty() || !C.PlanMessage.empty();
    double planFixed = 0;
    if (hasPlanSection) {
        planFixed += 12;
        planFixed += DrawParagraph(Cr, C.PlanHeading, 0, 10, true, kInk, false);
        planFixed += DrawParagraph(Cr, C.PlanMethod, 0, 8.5, false, kMuted, false);
        if (C.Plan.Rows.empty())
            planFixed += DrawParagraph(Cr, C.PlanMessage, 0, 9.5, false, kInk, false);
        else
            planFixed += 4;
    }
    const double lettersFixed =
        kHeadingHeight +
        (C.Letters.Rows.empty() ? DrawParagraph(Cr, C.LettersNote, 0, 9.5, false, kInk, false) : 0);
    const double needLetters = TableNeed(Cr, C.Letters);
    const double needPlan = TableNeed(Cr, C.Plan);
    const bool hasPreview = C.PreviewWidth > 0 && C.PreviewHeight > 0;
    const double fullPreview = hasPreview ? kContentWidth * C.PreviewHeight / C.PreviewWidth : 0;
    const double textsHeight = texts(0, false);
    auto tableArea = [&](double Preview) {
        const double top = y + kHeadingHeight + (hasPreview ? Preview + 5 : 0) + textsHeight;
        return std::max(0.0, footerTop - 8 - top - lettersFixed - planFixed);
    };
    // The plan takes what it wants, or a third of the room if that is less
    // and the letters want the rest; the letters take the rest.
    auto planShare = [&](double Area) {
        return std::min(needPlan, std::max(Area - needLetters, Area * 0.35));
    };
    const double area0 = tableArea(fullPreview);
    const double shortfall =
        std::max(0.0, TableNeed(Cr, C.Letters, kTableFloorSize) - (area0 - planShare(area0))) +
        std::max(0.0, TableNeed(Cr, C.Plan, kTableFloorSize) - planShare(area0));
    const double previewHeight = fullPreview - std::clamp(shortfall, 0.0, fullPreview / 3);

    // The preview, scaled as a whole and centred when it gave up room.
    y += DrawHeading(Cr, C.PreviewTitle, y);
    if (hasPreview) {
        const double scale = previewHeight / C.PreviewHeight;
        const double width = C.PreviewWidth * scale;
        const double left = kMargin + (kContentWidth - width) / 2;
        cairo_save(Cr);
        cairo_rectangle(Cr, left, y, width, previewHeight);
        cairo_clip(Cr);
        cairo_translate(Cr, left, y);
        cairo_scale(Cr, scale, scale);
        DrawPreviewPlanWithCairo(Cr, C.Preview);
        cairo_restore(Cr);
        cairo_save(Cr);
        cairo_rectangle(Cr, left, y, width, previewHeight);
        cairo_clip(Cr);
        DrawLabels(Cr, C.Labels, left, y, scale, width, previewHeight);
        cairo_restore(Cr);
        SetColor(Cr, kRule);
        cairo_set_line_width(Cr, 0.6);
        cairo_rectangle(Cr, left, y, width, previewHeight);
        cairo_stroke(Cr);
        y += previewHeight + 5;
    }

    // The window's result texts.
    y += texts(y, true);

    // The footer.
    Rule(Cr, kMargin, kMargin + kContentWidth, footerTop, 0.5);
    SetFont(Cr, 7.5, false);
    SetColor(Cr, kMuted);
    Show(Cr, kMargin, footerTop + 9.5, "Kandilor " KANDILOR_VERSION " ile hazırlanmıştır.");
    Show(Cr, kMargin + kContentWidth, footerTop + 9.5,
         "Tahmindir; üretimden önce ölçüleri doğrulayın.", TAlign::Right);

    // The letter table and the plan share what is left.
    const double area = std::max(0.0, footerTop - 8 - y - lettersFixed - planFixed);
    const double planArea = planShare(area);
    const double lettersArea = area - planArea;

    y += DrawHeading(Cr, C.LettersHeading, y);
    if (C.Letters.Rows.empty())
        y += DrawParagraph(Cr, C.LettersNote, y, 9.5, false, kInk);
    else
        y += DrawTable(Cr, C.Letters, LayoutTable(Cr, C.Letters, lettersArea), y);

    if (hasPlanSection) {
        y += 12;
        y += DrawParagraph(Cr, C.PlanHeading, y, 10, true, kInk);
        y += DrawParagraph(Cr, C.PlanMethod, y, 8.5, false, kMuted);
        if (C.Plan.Rows.empty()) {
            y += DrawParagraph(Cr, C.PlanMessage, y, 9.5, false, kInk);
        } else {
            y += 4;
            DrawTable(Cr, C.Plan, LayoutTable(Cr, C.Plan, planArea), y);
        }
    }
}

std::uint32_t Crc32(const unsigned char* Data, std::size_t Size, std::uint32_t Crc = 0) {
    Crc = ~Crc;
    for (std::size_t i = 0; i < Size; ++i) {
        Crc ^= Data[i];
        for (int bit = 0; bit < 8; ++bit)
            Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
    }
    return ~Crc;
}

void PutBigEndian(unsigned char* Out, std::uint32_t Value) {
    Out[0] = static_cast<unsigned char>(Value >> 24);
    Out[1] = static_cast<unsigned char>(Value >> 16);
    Out[2] = static_cast<unsigned char>(Value >> 8);
    Out[3] = static_cast<unsigned char>(Value);
}

// cairo writes no resolution; a pHYs chunk after the header tells viewers
// and printers that the picture is 150 dots per inch, so it prints at A4.
std::string WithResolution(std::string Png) {
    constexpr std::size_t kAfterHeader = 8 + 25; // signature, IHDR chunk
    if (Png.size() < kAfterHeader || Png.compare(12, 4, "IHDR") != 0)
        throw std::runtime_error("tahmin sayfası çizilemedi: PNG başlığı beklenmedik");
    constexpr std::uint32_t kDotsPerMetre = 5906; // 150 / 0.0254
    std::array<unsigned char, 21> chunk{};
    PutBigEndian(chunk.data(), 9);
    std::memcpy(chunk.data() + 4, "pHYs", 4);
    PutBigEndian(chunk.data() + 8, kDotsPerMetre);
    PutBigEndian(chunk.data() + 12, kDotsPerMetre);
    chunk[16] = 1; // the unit is the metre
    PutBigEndian(chunk.data() + 17, Crc32(chunk.data() + 4, 13));
    Png.insert(kAfterHeader, reinterpret_cast<const char*>(chunk.data()), chunk.size());
    return Png;
}

// cairo draws UTF-8 only and fails the whole page on one stray byte; a
// document name taken from a file name may hold any.
TSheetContent WithValidText(const TSheetContent& Content) {
    TSheetContent c = Content;
    for (std::string* text :
         {&c.Title, &c.DocumentName, &c.Date, &c.PreviewTitle, &c.SelectionText, &c.QuantityText,
          &c.StatusText, &c.PowerText, &c.LettersHeading, &c.LettersNote, &c.PlanHeading,
          &c.PlanMethod, &c.PlanMessage, &c.Letters.RowNoun, &c.Plan.RowNoun})
        *text = ValidUtf8(*text);
    for (std::string& note : c.Notes)
        note = ValidUtf8(note);
    for (TSheetTable* table : {&c.Letters, &c.Plan})
        for (auto& row : table->Rows)
            for (std::string& cell : row)
                cell = ValidUtf8(cell);
    for (TSheetLabel& label : c.Labels)
        label.Text = ValidUtf8(label.Text);
    for (TDrawOp& op : c.Preview)
        if (auto* text = std::get_if<TDrawTextOp>(&op))
            text->Text = ValidUtf8(text->Text);
    return c;
}

} // namespace

bool SheetRenderingAvailable() {
    return true;
}

std::string RenderSheet(const TSheetContent& Original, TSheetFormat Format) {
    const TSheetContent Content = WithValidText(Original);
    std::string bytes;
    if (Format == TSheetFormat::Pdf) {
        TSurface surface(
            cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, kPageWidth, kPageHeight));
        Check(cairo_surface_status(surface.get()));
        const std::string title = Content.Title + " — " + Content.DocumentName;
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                       "Kandilor " KANDILOR_VERSION);
        {
            TCairo cr(cairo_create(surface.get()));
            DrawPage(cr.get(), Content);
            cairo_show_page(cr.get());
            Check(cairo_status(cr.get()));
        }
        cairo_surface_finish(surface.get());
        Check(cairo_surface_status(surface.get()));
        return bytes;
    }
    TSurface surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetPngWidth, kSheetPngHeight));
    Check(cairo_surface_status(surface.get()));
    {
        TCairo cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        cairo_scale(cr.get(), kPngScale, kPngScale);
        DrawPage(cr.get(), Content);
        Check(cairo_status(cr.get()));
    }
    cairo_surface_flush(surface.get());
    Check(cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes));
    return WithResolution(std::move(bytes));
}

bool SheetFontCovers(std::string_view Text) {
    TSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    TCairo cr(cairo_create(surface.get()));
    SetFont(cr.get(), 10, false);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr.get());
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const std::string text(Text);
    const cairo_status_t status =
        cairo_scaled_font_text_to_glyphs(font, 0, 0, text.c_str(), static_cast<int>(text.size()),
                                         &glyphs, &count, nullptr, nullptr, nullptr);
    if (status != CAIRO_STATUS_SUCCESS)
        return false;
    const std::unique_ptr<cairo_glyph_t, void (*)(cairo_glyph_t*)> owned(glyphs, cairo_glyph_free);
    return std::none_of(glyphs, glyphs + count,
                        [](const cairo_glyph_t& g) { return g.index == 0; });
}

} // namespace kandilor
