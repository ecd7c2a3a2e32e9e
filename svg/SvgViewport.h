#pragma once
// New viewports: the root svg, a nested svg and a symbol placed by use all
// map their viewBox into a rectangle of their parent's user space the same
// way, through preserveAspectRatio.

#include <optional>
#include <string_view>

#include "svg/SvgModel.h"

namespace kandilor {

struct TSvgAspect {
    double AlignX = 0.5; // 0 min, 0.5 mid, 1 max
    double AlignY = 0.5;
    bool None = false;
    bool Slice = false;
};

// preserveAspectRatio; nothing when malformed. Empty text is the default
// (xMidYMid meet).
std::optional<TSvgAspect> ParseSvgAspect(std::string_view Text);

struct TSvgViewBox {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
};

// A viewBox attribute: four numbers, width and height above zero; nothing
// otherwise.
std::optional<TSvgViewBox> ParseSvgViewBox(std::string_view Text);

// The map from the viewBox's user space into the rectangle (X, Y, Width,
// Height) of the parent's.
TSvgMatrix SvgViewBoxTransform(const TSvgViewBox& ViewBox, const TSvgAspect& Aspect, double X,
                               double Y, double Width, double Height);

} // namespace kandilor
