#pragma once
// Drawings for the layout benchmarks, each at one of the layout's limits or
// shaped like a real sign.

#include "geometry/LedGeometry.h"

namespace kandilor::bench {

// One letter body `height` mm high and 1000 mm wide whose two sides zigzag,
// `edges` edges in all. At a row pitch of 1 mm a height of 100000 is the rows
// limit, and with one run per row also the runs limit.
TDrawing TallLetter(double height, int edges);

// One shape of `subPaths` closed sub-paths, as a paragraph of text converted
// to curves as one object: lines of letters, each an outline with 0 to 3
// counters, one with an island that has a counter of its own; every contour
// a 32-gon. Letters are 100 mm high.
TShape Paragraph(int subPaths);

// One shape of `rings` concentric octagons 1 mm apart, outermost first:
// nesting as deep as it goes.
TShape ConcentricRings(int rings);

// `letters` bars 1 mm wide and `height` mm high side by side in one shape:
// at a row pitch of 1 mm, letters x height runs.
TShape Bars(int letters, double height);

} // namespace kandilor::bench
