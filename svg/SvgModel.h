#pragma once
// An SVG drawing as CorelDRAW keeps it once imported: document units, the
// page's bottom-left corner as origin, y up, and every curve made of
// sub-paths with line and cubic segments. Plain values that copy deeply;
// texts carry their glyph outlines, so the drawing needs neither the XML
// parser nor the font engine once loaded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "corel/CorelCodes.h"

namespace kandilor {

// Limits of one document, so that no file, SVG or model, can exhaust memory
// or the stack. Text spans count against the segments.
inline constexpr std::size_t kMaxSvgSegments = 1000000;
inline constexpr std::size_t kMaxSvgShapes = 250000;
inline constexpr std::size_t kMaxSvgSkipped = 500000;
inline constexpr int kMaxSvgNesting = 256;
inline constexpr double kMaxSvgCoordinate = 1e9; // document units

struct TSvgPoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TSvgPoint&, const TSvgPoint&) = default;
};

// x' = A x + C y + E, y' = B x + D y + F, as SVG writes matrix(a b c d e f).
struct TSvgMatrix {
    double A = 1;
    double B = 0;
    double C = 0;
    double D = 1;
    double E = 0;
    double F = 0;

    TSvgPoint Apply(const TSvgPoint& Point) const;
    // The map that applies Inner first, then Outer.
    static TSvgMatrix Compose(const TSvgMatrix& Outer, const TSvgMatrix& Inner);
    friend bool operator==(const TSvgMatrix&, const TSvgMatrix&) = default;
};

// Segment Type codes as CorelDRAW reports them.
enum TSvgSegmentType : std::int32_t {
    sgLine = 0,
    sgCubic = 1,
};

// One segment; it starts where the previous one ends (the sub-path's Start
// for the first). The control points mean something for cubics only and
// stay (0, 0) on lines.
struct TSvgSegment {
    TSvgSegmentType Type = sgLine;
    TSvgPoint StartControl; // next to the segment's start
    TSvgPoint EndControl;   // next to its end
    TSvgPoint End;
    friend bool operator==(const TSvgSegment&, const TSvgSegment&) = default;
};

// One moveto's worth of path. A closed sub-path's last segment ends exactly
// on Start. A sub-path always holds at least one segment.
struct TSvgSubPath {
    TSvgPoint Start;
    std::vector<TSvgSegment> Segments;
    bool Closed = false;
    friend bool operator==(const TSvgSubPath&, const TSvgSubPath&) = default;
};

struct TSvgCurve {
    std::vector<TSvgSubPath> SubPaths;
    friend bool operator==(const TSvgCurve&, const TSvgCurve&) = default;
};

// Shape Type codes as CorelDRAW reports them.
enum TSvgShapeType : std::int32_t {
    shRectangle = 1,
    shEllipse = 2,
    shCurve = 3,
    shPolygon = 4,
    shBitmap = 5,
    shText = 6,
    shGroup = 7,
};

enum TSvgTextAnchor : std::int32_t {
    taStart = 0,
    taMiddle = 1,
    taEnd = 2,
};

// A run of characters in one style. Lengths are in the text element's user
// space (SVG y down). A span with HasX or HasY starts a new text chunk, which
// is anchored on its own; otherwise it continues where the previous ended.
struct TSvgTextSpan {
    std::string Content;    // UTF-8, white space already collapsed as SVG does
    std::string FontFamily; // the CSS family list as written; empty: none given
    double FontSize = 16;
    std::int32_t FontWeight = 400; // CSS weight, 1..1000
    TSvgTextAnchor Anchor = taStart;
    bool HasX = false;
    double X = 0;
    bool HasY = false;
    double Y = 0;
    double DX = 0;
    double DY = 0;
    // A span the designer hid (visibility) takes its room but draws nothing.
    bool Visible = true;
    friend bool operator==(const TSvgTextSpan&, const TSvgTextSpan&) = default;
};

struct TSvgText {
    std::vector<TSvgTextSpan> Spans;
    // The text element's user space to document coordinates: its own and its
    // ancestors' transforms, the viewBox and the y flip.
    TSvgMatrix Transform;
    // The glyph outlines in document coordinates, as ConvertTextToCurves
    // gives them; the loader fills them so that the model alone can answer
    // a text's bounds and its conversion to curves.
    TSvgCurve Outlines;
    friend bool operator==(const TSvgText&, const TSvgText&) = default;
};

// The characters of every span in order, as one string.
std::string SvgTextContent(const TSvgText& Text);

// The image's corners in document coordinates, in the order (x, y),
// (x + width, y), (x + width, y + height), (x, y + height) of its own
// user space: top-left, top-right, bottom-right, bottom-left as drawn.
struct TSvgBitmap {
    std::array<TSvgPoint, 4> Corners{};
    friend bool operator==(const TSvgBitmap&, const TSvgBitmap&) = default;
};

// One shape; which fields carry data follows Type: Curve for rectangles,
// ellipses, curves and polygons (for the first two it is what DisplayCurve
// answers), Text for text, Bitmap for bitmaps, Members for groups.
struct TSvgShape {
    TSvgShapeType Type = shCurve;
    std::string Name; // the element's id, empty when it has none
    // An element the loader could not turn into geometry, kept where it
    // stood as a curve without sub-paths: the reader counts it among the
    // shapes that yielded nothing, so an estimate never looks complete when
    // part of the drawing was not read. Listed in the document's Skipped.
    bool Unread = false;
    TSvgCurve Curve;
    TSvgText Text;
    TSvgBitmap Bitmap;
    std::vector<TSvgShape> Members;
    friend bool operator==(const TSvgShape&, const TSvgShape&) = default;
};

// An element, or part of one, that was not turned into geometry, and why
// (a Turkish note).
struct TSvgSkippedElement {
    std::string Element; // tag name as written
    std::string Id;
    std::string Reason;
    std::size_t Line = 0; // in the file, from 1; 0 when not known
    // Whether the reader counts it among the skipped shapes: an Unread
    // shape stands for it, or it is a bitmap, which the reader skips
    // itself. Parts the designer hid are listed but, like display: none,
    // not selected.
    bool Counted = true;
    friend bool operator==(const TSvgSkippedElement&, const TSvgSkippedElement&) = default;
};

// A text measured in another font than it asks for: the first family it
// names is not installed, and a face of its metrics, a later one of its list
// or DejaVu Sans stood in.
struct TSvgFontSubstitution {
    std::string Requested; // the first family of the list
    std::string Used;      // the family it was measured in
    std::string Element;
    std::string Id;
    std::size_t Line = 0;
    bool MetricCompatible = false; // Used has Requested's widths (Liberation Sans for Arial)
    friend bool operator==(const TSvgFontSubstitution&, const TSvgFontSubstitution&) = default;
};

// Something of the drawing the import does not do and measured without:
// a clip-path or mask (the whole shape is measured), letter spacing or a
// rotation of text characters, a style rule for text it could not read.
struct TSvgIgnoredFeature {
    std::string Feature; // "clip-path", "letter-spacing", …
    std::string Element;
    std::string Id;
    std::size_t Line = 0;
    friend bool operator==(const TSvgIgnoredFeature&, const TSvgIgnoredFeature&) = default;
};

struct TSvgDocument {
    std::string Name; // the file's name, e.g. "Tabela.svg"
    std::int32_t Unit = kCorelUnitMillimetre;
    double PageWidth = 0; // in Unit
    double PageHeight = 0;
    // The top-level shapes in document order: what the served drawing selects.
    std::vector<TSvgShape> Shapes;
    std::vector<TSvgSkippedElement> Skipped;
    std::vector<TSvgFontSubstitution> FontSubstitutions; // in file order
    std::vector<TSvgIgnoredFeature> IgnoredFeatures;     // in file order
    friend bool operator==(const TSvgDocument&, const TSvgDocument&) = default;
};

// Where segment Index of the sub-path starts.
TSvgPoint SvgSegmentStart(const TSvgSubPath& SubPath, std::size_t Index);

// The start node followed by every segment's end node.
std::vector<TSvgPoint> SvgSubPathNodes(const TSvgSubPath& SubPath);

// Curve-info element types as CorelDRAW writes them.
enum TSvgElementType : std::int32_t {
    ceStart = 0,
    ceLineEnd = 1,
    ceCurveEnd = 2,
    ceControl = 3,
};

struct TSvgCurveElement {
    double X = 0;
    double Y = 0;
    std::int32_t ElementType = ceStart;
    friend bool operator==(const TSvgCurveElement&, const TSvgCurveElement&) = default;
};

// The sub-path as GetCurveInfo lists it: the start, then per line its end,
// per cubic its two control points and its end.
std::vector<TSvgCurveElement> SvgCurveInfo(const TSvgSubPath& SubPath);

// True arc lengths, in the units of the coordinates.
double SvgCubicLength(const TSvgPoint& P0, const TSvgPoint& P1, const TSvgPoint& P2,
                      const TSvgPoint& P3);
double SvgSegmentLength(const TSvgPoint& Start, const TSvgSegment& Segment);
double SvgSubPathLength(const TSvgSubPath& SubPath);

struct TSvgBounds {
    double Left = 0;
    double Bottom = 0;
    double Right = 0;
    double Top = 0;
    friend bool operator==(const TSvgBounds&, const TSvgBounds&) = default;
};

// The exact box of the geometry (cubic extrema included, not the control
// points); nothing for a curve without sub-paths.
std::optional<TSvgBounds> SvgCurveBounds(const TSvgCurve& Curve);
// Curve, text outlines, bitmap corners or the members' boxes, by Type.
std::optional<TSvgBounds> SvgShapeBounds(const TSvgShape& Shape);

// Applies the matrix to every point, control points included; cubics stay
// exact under an affine map.
TSvgCurve TransformSvgCurve(const TSvgCurve& Curve, const TSvgMatrix& Matrix);

std::ostream& operator<<(std::ostream& Out, const TSvgPoint& Point);
std::ostream& operator<<(std::ostream& Out, const TSvgBounds& Bounds);

} // namespace kandilor
