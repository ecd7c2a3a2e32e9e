/*
 * Builds an SVG document in one string. PreviewPlanToSvg writes the opening tag, has
 * DrawPreviewPlan feed the operations to a canvas that appends their elements to that same string,
 * then closes the root. SVG paints in document order, so the plan's order becomes the stacking
 * order.
 */
#include "preview/PreviewSvg.h"

#include <cstdio>

#include "preview/PreviewCanvas.h"

namespace kandilor {

namespace {

std::string Hex(const TColor& C) {
    // Room for '#', six digits and the terminator; a byte never needs more than two hex digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", C.R, C.G, C.B);
    return text;
}

std::string EscapeXml(const std::string& Text) {
    std::string out;
    // Going byte by byte leaves UTF-8 letters whole, since the bytes of a multi-byte character are
    // all 0x80 or above and match no case.
    for (const char c : Text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// GDI pixel (x, y) covers the square from (x, y) to (x + 1, y + 1); a pen
// runs through pixel centres.
std::string Centre(std::int32_t V) {
    return std::to_string(V) + ".5";
}

std::string Number(double V) {
    return std::to_string(V);
}

// Writes each operation as one SVG element (a text's background as a filter
// just before it).
class TSvgCanvas final : public IPreviewCanvas {
public:
    explicit TSvgCanvas(std::string& Svg) : FSvg(Svg) {}

    void Draw(const TFillRectOp& Op) override {
        FSvg +=
            "<rect x=\"" + std::to_string(Op.Rect.Left) + "\" y=\"" + std::to_string(Op.Rect.Top) +
            "\" width=\"" + std::to_string(Op.Rect.Right - Op.Rect.Left) + "\" height=\"" +
            std::to_string(Op.Rect.Bottom - Op.Rect.Top) + "\" fill=\"" + Hex(Op.Color) + "\"/>\n";
    }

    // GDI fills the cell of the text, not the whole rectangle, with the
    // background; SVG knows a text's extent only when it is drawn, so a
    // filter over the text's bounding box floods it beneath the letters.
    void Draw(const TDrawTextOp& Op) override {
        // Each text gets its own id, from 1 up, so that its reference finds the filter with its
        // own background colour.
        const std::string filter = "text-background-" + std::to_string(++FTexts);
        // These are fractions of the bounding box, so the flood stops at the text's own edges. The
        // composite names no second input and therefore takes the flood just before it.
        FSvg += "<filter id=\"" + filter +
                "\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"><feFlood flood-color=\"" +
                Hex(Op.Background) +
                "\"/><feComposite in=\"SourceGraphic\" operator=\"over\"/></filter>\n";
        const double cx = (Op.Rect.Left + Op.Rect.Right) / 2.0;
        const double cy = (Op.Rect.Top + Op.Rect.Bottom) / 2.0;
        FSvg += "<text x=\"" + Number(cx) + "\" y=\"" + Number(cy) +
                "\" text-anchor=\"middle\" dominant-baseline=\"central\" "
                "font-family=\"" +
                EscapeXml(Op.Font.Family) + "\" font-size=\"" + std::to_string(Op.Font.Points) +
                "pt\"" + (Op.Font.Bold ? " font-weight=\"bold\"" : "") + " fill=\"" +
                Hex(Op.TextColor) + "\" filter=\"url(#" + filter + ")\">" + EscapeXml(Op.Text) +
                "</text>\n";
    }

    void Draw(const TPolylineOp& Op) override {
        FSvg += "<polyline fill=\"none\" stroke=\"" + Hex(Op.Pen.Color) + "\" stroke-width=\"" +
                std::to_string(Op.Pen.Width) + "\" stroke-linejoin=\"round\" points=\"";
        for (std::size_t i = 0; i < Op.Points.size(); ++i) {
            // The separator goes before each point but the first.
            if (i)
                FSvg += ' ';
            FSvg += Centre(Op.Points[i].X) + ',' + Centre(Op.Points[i].Y);
        }
        FSvg += "\"/>\n";
    }

    void Draw(const TEllipseOp& Op) override {
        // A box from 8 to 13 gives centre 10.5 and radius 2.5, the same centre a line through
        // pixel 10 has.
        const double cx = (Op.Box.Left + Op.Box.Right) / 2.0;
        const double cy = (Op.Box.Top + Op.Box.Bottom) / 2.0;
        const double rx = (Op.Box.Right - Op.Box.Left) / 2.0;
        const double ry = (Op.Box.Bottom - Op.Box.Top) / 2.0;
        FSvg += "<ellipse cx=\"" + Number(cx) + "\" cy=\"" + Number(cy) + "\" rx=\"" + Number(rx) +
                "\" ry=\"" + Number(ry) + "\" fill=\"" + Hex(Op.Brush) + "\" stroke=\"" +
                Hex(Op.Pen.Color) + "\" stroke-width=\"" + std::to_string(Op.Pen.Width) + "\"/>\n";
    }

private:
    // Owned by the caller, which must keep it alive while the canvas draws.
    std::string& FSvg;
    int FTexts = 0;
};

} // namespace

std::string PreviewPlanToSvg(const TPreviewPlan& Plan, std::int32_t Width, std::int32_t Height) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(Width) +
                      "\" height=\"" + std::to_string(Height) + "\" viewBox=\"0 0 " +
                      std::to_string(Width) + ' ' + std::to_string(Height) + "\">\n";
    TSvgCanvas canvas(svg);
    DrawPreviewPlan(Plan, canvas);
    // The root is closed only after the walk, once the canvas has appended its elements.
    svg += "</svg>\n";
    return svg;
}

} // namespace kandilor
