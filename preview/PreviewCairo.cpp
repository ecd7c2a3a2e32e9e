/*
 * Replays a preview plan as cairo calls. DrawPreviewPlan walks the plan and hands its operations
 * to a canvas, whose Draw overloads turn each into a path that is filled or stroked. They share
 * one context, so each sets its own colour and pen width, while line joins and caps are set once
 * for the whole plan.
 */
#include "preview/PreviewCairo.h"

#include <numbers>

#include "preview/PreviewCanvas.h"

namespace kandilor {

namespace {

void SetColor(cairo_t* Cr, const TColor& C) {
    // Cairo takes channels from 0 to 1, so 255 becomes 1.0.
    cairo_set_source_rgb(Cr, C.R / 255.0, C.G / 255.0, C.B / 255.0);
}

class TCairoCanvas final : public IPreviewCanvas {
public:
    explicit TCairoCanvas(cairo_t* Cr) : FCr(Cr) {}

    void Draw(const TFillRectOp& Op) override {
        SetColor(FCr, Op.Color);
        cairo_rectangle(FCr, Op.Rect.Left, Op.Rect.Top, Op.Rect.Right - Op.Rect.Left,
                        Op.Rect.Bottom - Op.Rect.Top);
        cairo_fill(FCr);
    }

    // Centred in the rectangle both ways, on a background as wide as the
    // text and as tall as its capitals with a little room.
    void Draw(const TDrawTextOp& Op) override {
        cairo_select_font_face(FCr, Op.Font.Family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                               Op.Font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // The window's points at 96 pixels per inch.
        cairo_set_font_size(FCr, Op.Font.Points * 96.0 / 72.0);
        cairo_text_extents_t extents;
        cairo_text_extents(FCr, Op.Text.c_str(), &extents);
        const double cx = (Op.Rect.Left + Op.Rect.Right) / 2.0;
        const double cy = (Op.Rect.Top + Op.Rect.Bottom) / 2.0;
        SetColor(FCr, Op.Background);
        // y_bearing is negative for text rising above the baseline: at -10 the box runs from cy -
        // 7 to cy + 7.
        cairo_rectangle(FCr, cx - extents.x_advance / 2, cy + extents.y_bearing / 2 - 2,
                        extents.x_advance, -extents.y_bearing + 4);
        cairo_fill(FCr);
        SetColor(FCr, Op.TextColor);
        // Cairo places text by its baseline. With y_bearing -10 and height 10 it lands at cy + 5,
        // centring the ink on cy.
        cairo_move_to(FCr, cx - extents.x_advance / 2,
                      cy - (extents.y_bearing + extents.height / 2));
        cairo_show_text(FCr, Op.Text.c_str());
    }

    void Draw(const TPolylineOp& Op) override {
        if (Op.Points.empty())
            return;
        // A pen runs through pixel centres, as GDI's does.
        cairo_new_path(FCr);
        cairo_move_to(FCr, Op.Points[0].X + 0.5, Op.Points[0].Y + 0.5);
        for (std::size_t i = 1; i < Op.Points.size(); ++i)
            cairo_line_to(FCr, Op.Points[i].X + 0.5, Op.Points[i].Y + 0.5);
        SetColor(FCr, Op.Pen.Color);
        cairo_set_line_width(FCr, Op.Pen.Width);
        cairo_stroke(FCr);
    }

    void Draw(const TEllipseOp& Op) override {
        const double rx = (Op.Box.Right - Op.Box.Left) / 2.0;
        const double ry = (Op.Box.Bottom - Op.Box.Top) / 2.0;
        // A zero scale would make the matrix singular and put the context into an error state.
        if (rx <= 0 || ry <= 0)
            return;
        // cairo_arc draws a line from any current point, and cairo_show_text leaves one behind.
        cairo_new_path(FCr);
        cairo_save(FCr);
        cairo_translate(FCr, Op.Box.Left + rx, Op.Box.Top + ry);
        cairo_scale(FCr, rx, ry);
        cairo_arc(FCr, 0, 0, 1, 0, 2 * std::numbers::pi);
        // The path survives the restore, but the scaling must be gone before the stroke, or it
        // would stretch the pen width too.
        cairo_restore(FCr);
        SetColor(FCr, Op.Brush);
        cairo_fill_preserve(FCr);
        SetColor(FCr, Op.Pen.Color);
        cairo_set_line_width(FCr, Op.Pen.Width);
        cairo_stroke(FCr);
    }

private:
    // Borrowed from the caller, never destroyed here.
    cairo_t* FCr;
};

} // namespace

void DrawPreviewPlanWithCairo(cairo_t* Cr, const TPreviewPlan& Plan) {
    cairo_save(Cr);
    cairo_set_line_join(Cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(Cr, CAIRO_LINE_CAP_ROUND);
    TCairoCanvas canvas(Cr);
    DrawPreviewPlan(Plan, canvas);
    cairo_restore(Cr);
}

} // namespace kandilor
