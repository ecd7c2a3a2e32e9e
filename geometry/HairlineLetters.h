#pragma once
// Hairline letters: an outline stroke or a cut line selected with the
// letters, whose area is too thin for any module, strip or neon although
// the fill lays LEDs in it.

#include <vector>

#include "geometry/LedGeometry.h"
#include "geometry/LedLetters.h"
#include "geometry/LetterFindings.h"

namespace kandilor {

// Twice the area over the outline's length of a letter: its body less its
// counters, every edge of them. A strip's width, a round dot's radius.
double LetterStripWidth(const TShape& Shape, const TLedLetter& Letter);

// Adds the letters that got LEDs and whose strip is narrower than
// kHairlineWidthMm to Findings.Hairlines, ascending.
void FindHairlineLetters(const TDrawing& Drawing, const std::vector<TLedLetter>& Letters,
                         TLetterFindings& Findings);

} // namespace kandilor
