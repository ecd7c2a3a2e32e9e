#pragma once
// What the layout counts although a sign maker would not want it counted:
// outlines stacked on top of each other (a shape pasted in place twice, Ctrl+D
// left where it was), letters whose outlines cross (script lettering that was
// never welded) and hairline letters no LED fits in. The layout's rule fills
// them all as it finds them; these findings let every front end say so, so
// the numbers are never doubled or padded without a word.

#include <cstddef>
#include <vector>

#include "geometry/LedGeometry.h"
#include "geometry/LedLetters.h"

namespace kandilor {

// Two outlines whose points all lie this close to the other's line, with the
// same box, are one outline drawn twice: a copy pasted in place (from any
// start, in either direction), or the same line drawn with other nodes.
inline constexpr double kStackedCopyToleranceMm = 0.05;

// A letter whose outline and area make a strip narrower than this (twice the
// area over the outline's length: a strip's width, a round dot's radius) holds
// no module, strip or neon: an outline stroke or a cut line, not a letter.
inline constexpr double kHairlineWidthMm = 3;

// Two letters overlap when a row of LEDs of one runs inside the other for
// at least this length: LEDs of both on the same place. A hair's overlap
// from snapping, or one no row passes through, doubles nothing.
inline constexpr double kMaterialOverlapMm = 0.5;

// A contour drawn twice. Items are letter indices (into the letters of the
// layout) in the letter modes and path indices in path mode, Copy the later
// one in drawing order. Counter: a hole of the letter Copy drawn twice
// (Original is then the same letter); the holes of a letter pasted twice go
// with the letter's copy.
struct TStackedCopy {
    std::size_t Copy = 0;
    std::size_t Original = 0;
    bool Counter = false;
    friend bool operator==(const TStackedCopy&, const TStackedCopy&) = default;
};

// Two letters laid over each other: LEDs of one lie in the other's area, and
// neither holds the other whole. First < Second.
struct TLetterOverlap {
    std::size_t First = 0;
    std::size_t Second = 0;
    friend bool operator==(const TLetterOverlap&, const TLetterOverlap&) = default;
};

// A letter lying whole on the filled area of another (not in its hole):
// both are filled there. Either a second letter drawn on top, or a hole
// drawn as a shape of its own, which only a hole of the same curve is.
struct TNestedLetter {
    std::size_t Inner = 0;
    std::size_t Outer = 0;
    friend bool operator==(const TNestedLetter&, const TNestedLetter&) = default;
};

struct TLetterFindings {
    std::vector<TStackedCopy> Copies;     // by Copy, then Original
    std::vector<TLetterOverlap> Overlaps; // by First, then Second
    std::vector<TNestedLetter> Nested;    // by Outer, then Inner
    std::vector<std::size_t> Hairlines;   // letters, ascending; only those that got LEDs
    // The search ran into its work limit on a drawing of very many outlines
    // on top of each other: what is listed holds, more may exist.
    bool Incomplete = false;

    bool Empty() const {
        return Copies.empty() && Overlaps.empty() && Nested.empty() && Hairlines.empty();
    }
    friend bool operator==(const TLetterFindings&, const TLetterFindings&) = default;
};

// The findings of one layout. Layout and Letters as BuildLayout gave them
// for Drawing in Mode; in path mode only copies are looked for (every path
// is measured along its length, none is filled).
TLetterFindings FindLetterFindings(const TDrawing& Drawing, TLedMode Mode, const TLedLayout& Layout,
                                   const std::vector<TLedLetter>& Letters);

} // namespace kandilor
