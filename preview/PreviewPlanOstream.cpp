/*
 * Writes the preview's colours, shapes and drawing operations as short readable text. Operators
 * for whole operations are built from those for their parts, so a change to how a colour or a
 * rectangle prints shows in the operations that hold one.
 */
#include <iomanip>
#include <ostream>

#include "preview/PreviewPlan.h"

namespace kandilor {

std::ostream& operator<<(std::ostream& Out, const TColor& Color) {
    // Hex, uppercase and the fill character stay set on a stream; left in place, they would turn
    // the coordinates and widths printed next into hex.
    const auto flags = Out.flags();
    const char fill = Out.fill();
    // The int conversions keep the bytes from printing as characters, and setw is repeated because
    // it lasts for one output only: 0, 0x6D, 0x71 gives #006D71.
    Out << '#' << std::hex << std::uppercase << std::setfill('0') << std::setw(2) << int{Color.R}
        << std::setw(2) << int{Color.G} << std::setw(2) << int{Color.B};
    Out.flags(flags);
    Out.fill(fill);
    return Out;
}

std::ostream& operator<<(std::ostream& Out, const TScreenPoint& Point) {
    return Out << '(' << Point.X << ", " << Point.Y << ')';
}

std::ostream& operator<<(std::ostream& Out, const TScreenRect& Rect) {
    return Out << '[' << Rect.Left << ", " << Rect.Top << ", " << Rect.Right << ", " << Rect.Bottom
               << ']';
}

std::ostream& operator<<(std::ostream& Out, const TPenStyle& Pen) {
    return Out << "pen " << Pen.Color << " width " << Pen.Width;
}

std::ostream& operator<<(std::ostream& Out, const TFontStyle& Font) {
    return Out << "font " << Font.Family << ' ' << Font.Points << "pt"
               << (Font.Bold ? " bold" : "");
}

std::ostream& operator<<(std::ostream& Out, const TFillRectOp& Op) {
    return Out << "fill " << Op.Rect << ' ' << Op.Color;
}

std::ostream& operator<<(std::ostream& Out, const TDrawTextOp& Op) {
    Out << "text \"" << Op.Text << "\" in " << Op.Rect << ", " << Op.Font << ' ' << Op.TextColor
        << " on " << Op.Background;
    // Only flags that are set are named.
    if (Op.Flags.Center)
        Out << " center";
    if (Op.Flags.VCenter)
        Out << " vcenter";
    if (Op.Flags.SingleLine)
        Out << " singleline";
    if (Op.Flags.NoPrefix)
        Out << " noprefix";
    return Out;
}

std::ostream& operator<<(std::ostream& Out, const TPolylineOp& Op) {
    Out << "polyline, " << Op.Pen << ':';
    for (const TScreenPoint& point : Op.Points)
        Out << ' ' << point;
    return Out;
}

std::ostream& operator<<(std::ostream& Out, const TEllipseOp& Op) {
    return Out << "ellipse " << Op.Box << ", " << Op.Pen << ", brush " << Op.Brush;
}

} // namespace kandilor
