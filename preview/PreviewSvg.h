#pragma once
// The preview plan written as an SVG picture: one SVG unit per pixel, the
// pens, brushes and fonts of the window's paint.

#include <cstdint>
#include <string>

#include "preview/PreviewPlan.h"

namespace kandilor {

std::string PreviewPlanToSvg(const TPreviewPlan& Plan, std::int32_t Width, std::int32_t Height);

} // namespace kandilor
