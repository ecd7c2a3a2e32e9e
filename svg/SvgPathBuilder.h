#pragma once
// Builds a curve the way CorelDRAW keeps it: one sub-path per moveto, line
// and cubic segments only, quadratics raised and arcs approximated.

#include <cstddef>
#include <stdexcept>

#include "svg/SvgModel.h"

namespace kandilor {

// Raised when a drawing would hold more segments or shapes than a document
// may; the message is the reason alone, the loader names the file.
class ESvgLimit : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kTooManySegmentsReason =
    "çizim çok büyük (en fazla 1000000 eğri parçası)";

class TSvgPathBuilder {
public:
    // Segments are drawn from Budget, shared by every builder of one
    // document; ESvgLimit when it runs out.
    explicit TSvgPathBuilder(std::size_t& Budget) : FBudget(Budget) {}

    // Ends the current sub-path open and starts a new one.
    void MoveTo(const TSvgPoint& Point);
    void LineTo(const TSvgPoint& Point);
    void CubicTo(const TSvgPoint& Control1, const TSvgPoint& Control2, const TSvgPoint& End);
    // Raised to the cubic with the same curve.
    void QuadTo(const TSvgPoint& Control, const TSvgPoint& End);
    // SVG's endpoint arc, radii corrected as SVG prescribes (absolute
    // values; zero draws a line; too small grows uniformly to the half
    // ellipse), as cubics that stay within Tolerance of the true ellipse and
    // inside its box for radii of any size beside the chord.
    void ArcTo(double RadiusX, double RadiusY, double RotationDegrees, bool LargeArc, bool Sweep,
               const TSvgPoint& End, double Tolerance);
    // An elliptical arc given by centre and angles (radians, SVG's sense),
    // ending exactly on End.
    void EllipseArc(const TSvgPoint& Centre, double RadiusX, double RadiusY, double Rotation,
                    double StartAngle, double Sweep, const TSvgPoint& End, double Tolerance);
    // Closes the sub-path back on its start: a closing line when the last
    // point lies elsewhere, none when it already coincides.
    void Close();

    TSvgPoint Current() const { return FCurrent; }
    // The finished curve; moveto-only sub-paths are dropped, since CorelDRAW
    // keeps no sub-path without a segment.
    TSvgCurve Finish();

private:
    // An arc's end points and its half chord in the ellipse's axes.
    struct TArcChord {
        TSvgPoint Start;
        TSvgPoint End;
        double CosPhi;
        double SinPhi;
        double X1;
        double Y1;
    };
    void CentreArc(const TArcChord& Chord, double RadiusX, double RadiusY, double Rotation,
                   bool LargeArc, bool Sweep, double Tolerance);
    void ChordArc(const TArcChord& Chord, double RadiusX, double RadiusY, bool LargeArc, bool Sweep,
                  double Tolerance);
    void ConjugateArc(const TSvgPoint& Mid, const TSvgPoint& Along, const TSvgPoint& Across,
                      double Half, double LargerRadius, const TSvgPoint& End, double Tolerance);
    TSvgSubPath& Open();
    void Add(const TSvgSegment& Segment);

    std::size_t& FBudget;
    TSvgCurve FCurve;
    bool FOpen = false; // the last sub-path accepts segments
    TSvgPoint FCurrent;
    TSvgPoint FStart;
};

// How many cubics an arc of Sweep radians on an ellipse of the larger radius
// needs to stay within Tolerance, and within a millionth of the radius, so
// that lengths come out true to well under a millionth; at least one per
// quarter turn.
std::size_t SvgArcPieces(double LargerRadius, double Sweep, double Tolerance);

} // namespace kandilor
