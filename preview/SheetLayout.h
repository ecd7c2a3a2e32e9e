#pragma once
// The estimate sheet laid out: pages of stateless drawing operations in
// points (1/72 inch) on an A4 portrait page, x to the right and y downwards
// from the page's top-left corner. The layout is made once, here, with text
// measured by the backend that will draw it (ISheetTextMeasure), so each
// platform's font fits its own page; cairo (PDF, PNG) and GDI (printer,
// PNG) only draw the operations.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "preview/PreviewPlan.h"
#include "preview/SheetContent.h"

namespace kandilor {

inline constexpr double kSheetPageWidth = 595.2756; // A4, 210 x 297 mm
inline constexpr double kSheetPageHeight = 841.8898;

// The sheet's font is the backend's (DejaVu Sans with cairo, Segoe UI or
// its fallback with GDI); an operation names only size and weight.
struct TSheetFont {
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    friend bool operator==(const TSheetFont&, const TSheetFont&) = default;
};

// How wide a backend sets a line of text, in points; Text is UTF-8 and
// holds no line break. Backends shape it as they draw it (right-to-left
// runs, fallback fonts), so the width is the one drawn.
class ISheetTextMeasure {
public:
    virtual ~ISheetTextMeasure() = default;
    virtual double TextWidth(std::string_view Text, const TSheetFont& Font) = 0;

protected:
    ISheetTextMeasure() = default;
    ISheetTextMeasure(const ISheetTextMeasure&) = default;
    ISheetTextMeasure& operator=(const ISheetTextMeasure&) = default;
};

// One line of text, its logical start at Left on Baseline; Width is what
// the measure gave, and the layout keeps Left + Width within the page's
// content width.
struct TSheetTextOp {
    std::string Text;
    double Left = 0;
    double Baseline = 0;
    double Width = 0;
    TSheetFont Font;
    TColor Color;
    friend bool operator==(const TSheetTextOp&, const TSheetTextOp&) = default;
};

// A straight line (rules, leader lines).
struct TSheetLineOp {
    double X0 = 0;
    double Y0 = 0;
    double X1 = 0;
    double Y1 = 0;
    double Width = 0.5;
    TColor Color;
    friend bool operator==(const TSheetLineOp&, const TSheetLineOp&) = default;
};

// A rectangle, filled and/or outlined.
struct TSheetBoxOp {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    std::optional<TColor> Fill;
    std::optional<TColor> Stroke;
    double StrokeWidth = 0.5;
    friend bool operator==(const TSheetBoxOp&, const TSheetBoxOp&) = default;
};

// A disc behind a letter number.
struct TSheetDiscOp {
    double X = 0;
    double Y = 0;
    double Radius = 0;
    TColor Fill;
    TColor Stroke;
    double StrokeWidth = 0.5;
    friend bool operator==(const TSheetDiscOp&, const TSheetDiscOp&) = default;
};

// The document's preview plan, scaled from its PreviewWidth x PreviewHeight
// pixels into this box (the same scale both ways) and clipped to it.
struct TSheetPreviewOp {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    friend bool operator==(const TSheetPreviewOp&, const TSheetPreviewOp&) = default;
};

using TSheetOp =
    std::variant<TSheetTextOp, TSheetLineOp, TSheetBoxOp, TSheetDiscOp, TSheetPreviewOp>;

struct TSheetPage {
    std::vector<TSheetOp> Ops; // in drawing order: later ones over earlier ones
};

struct TSheetDocument {
    std::string Title; // for a PDF's or a print job's name
    TPreviewPlan Preview;
    std::int32_t PreviewWidth = 0;
    std::int32_t PreviewHeight = 0;
    std::vector<TSheetPage> Pages; // at least one
};

// The sheet of Content on as many pages as its tables take. Texts that are
// not valid UTF-8 are repaired first.
TSheetDocument LayOutSheet(const TSheetContent& Content, ISheetTextMeasure& Measure);

} // namespace kandilor
