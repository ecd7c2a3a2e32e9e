#pragma once
// The page of an SVG file as CorelDRAW imports it: the root width names the
// document's unit, width and height (or the viewBox) the page's size, and
// the viewBox with preserveAspectRatio maps user space into that unit, y
// flipped so that the page's bottom-left corner is the origin.

#include <cstdint>

#include <pugixml.hpp>

#include "svg/SvgElementParts.h"
#include "svg/SvgModel.h"
#include "svg/SvgNumbers.h"

namespace kandilor {

struct TSvgDocumentUnit {
    std::int32_t Code;
    TSvgLengthUnit Unit;
};

struct TSvgPage {
    TSvgDocumentUnit Unit{};
    double Width = 0;
    double Height = 0;
    TSvgMatrix UserToDocument;
    TSvgViewport Viewport;
};

// The page of the root svg element; ESvgReadFailure when its width, height,
// viewBox or preserveAspectRatio give no usable page.
TSvgPage ReadSvgPage(const pugi::xml_node& Root);

} // namespace kandilor
