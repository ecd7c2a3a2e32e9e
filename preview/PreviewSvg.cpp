#include "preview/PreviewSvg.h"

#include <cstdio>
#include <type_traits>

namespace kandilor {

namespace {

std::string Hex(const TColor& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.R, c.G, c.B);
    return text;
}

std::string EscapeXml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// GDI pixel (x, y) covers the square from (x, y) to (x + 1, y + 1); a pen
// runs through pixel centres.
std::string Centre(std::int32_t v) { return std::to_string(v) + ".5"; }

} // namespace

std::string PreviewPlanToSvg(const TPreviewPlan& Plan, std::int32_t Width, std::int32_t Height) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(Width) +
                      "\" height=\"" + std::to_string(Height) + "\" viewBox=\"0 0 " +
                      std::to_string(Width) + ' ' + std::to_string(Height) + "\">\n";
    TSetPenOp pen;
    TColor brush{255, 255, 255};
    TSetFontOp font;
    for (const TDrawOp& op : Plan) {
        std::visit(
            [&](const auto& o) {
                using T = std::decay_t<decltype(o)>;
                if constexpr (std::is_same_v<T, TSetPenOp>) {
                    pen = o;
                } else if constexpr (std::is_same_v<T, TSetBrushOp>) {
                    brush = o.Color;
                } else if constexpr (std::is_same_v<T, TSetFontOp>) {
                    font = o;
                } else if constexpr (std::is_same_v<T, TFillRectOp>) {
                    svg += "<rect x=\"" + std::to_string(o.Rect.Left) + "\" y=\"" +
                           std::to_string(o.Rect.Top) + "\" width=\"" +
                           std::to_string(o.Rect.Right - o.Rect.Left) + "\" height=\"" +
                           std::to_string(o.Rect.Bottom - o.Rect.Top) + "\" fill=\"" +
                           Hex(brush) + "\"/>\n";
                } else if constexpr (std::is_same_v<T, TDrawTextOp>) {
                    const double cx = (o.Rect.Left + o.Rect.Right) / 2.0;
                    const double cy = (o.Rect.Top + o.Rect.Bottom) / 2.0;
                    svg += "<text x=\"" + std::to_string(cx) + "\" y=\"" + std::to_string(cy) +
                           "\" text-anchor=\"middle\" dominant-baseline=\"central\" "
                           "font-family=\"" +
                           EscapeXml(font.Family) + "\" font-size=\"" +
                           std::to_string(font.Points) + "pt\" fill=\"" + Hex(font.Color) +
                           "\">" + EscapeXml(o.Text) + "</text>\n";
                } else if constexpr (std::is_same_v<T, TPolylineOp>) {
                    svg += "<polyline fill=\"none\" stroke=\"" + Hex(pen.Color) +
                           "\" stroke-width=\"" + std::to_string(pen.Width) +
                           "\" stroke-linejoin=\"round\" points=\"";
                    for (std::size_t i = 0; i < o.Points.size(); ++i) {
                        if (i) svg += ' ';
                        svg += Centre(o.Points[i].X) + ',' + Centre(o.Points[i].Y);
                    }
                    svg += "\"/>\n";
                } else if constexpr (std::is_same_v<T, TEllipseOp>) {
                    const double cx = (o.Box.Left + o.Box.Right) / 2.0;
                    const double cy = (o.Box.Top + o.Box.Bottom) / 2.0;
                    const double rx = (o.Box.Right - o.Box.Left) / 2.0;
                    const double ry = (o.Box.Bottom - o.Box.Top) / 2.0;
                    svg += "<ellipse cx=\"" + std::to_string(cx) + "\" cy=\"" +
                           std::to_string(cy) + "\" rx=\"" + std::to_string(rx) + "\" ry=\"" +
                           std::to_string(ry) + "\" fill=\"" + Hex(brush) + "\" stroke=\"" +
                           Hex(pen.Color) + "\" stroke-width=\"" + std::to_string(pen.Width) +
                           "\"/>\n";
                }
            },
            op);
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace kandilor
