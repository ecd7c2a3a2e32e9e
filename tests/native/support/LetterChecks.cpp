/*
 * Builds the same layout twice, with and without letters, and checks that the two agree and that
 * the letters account for the whole layout. One pass over the letters checks each against its
 * contour and its runs while it carries the next expected run and the sums so far. Those sums are
 * compared with the layout's totals at the end, and the first failed check gives the returned
 * text.
 */
#include "tests/native/support/LetterChecks.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "geometry/LedLetters.h"

namespace kandilor::test {

namespace {

std::string Fail(std::size_t letter, const std::string& what) {
    std::ostringstream out;
    out << "letter " << letter + 1 << ": " << what;
    return out.str();
}

// Two sums of the same Terms positive terms in another grouping: each is
// within Terms rounding steps of the true sum.
bool CloseSums(double a, double b, std::size_t terms) {
    // The difference of two equal infinities is NaN and would fail the test below, so values that
    // are not finite are compared directly.
    if (std::isnan(a) || std::isnan(b) || std::isinf(a) || std::isinf(b))
        return a == b || (std::isnan(a) && std::isnan(b));
    // The allowance grows with the number of terms: 3 terms give 2 * 4 * 2^-52, about 1.8e-15 of
    // the larger sum. Two zero sums pass, as 0 <= 0.
    return std::fabs(a - b) <=
           2 * static_cast<double>(terms + 1) * 0x1.0p-52 * std::max(std::fabs(a), std::fabs(b));
}

// Generated contours may carry a stored box that is not their points' box;
// the runs are only checked against a true one.
bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool SameBox(const TBoundsMm& a, const TBoundsMm& b) {
    return Same(a.Left, b.Left) && Same(a.Bottom, b.Bottom) && Same(a.Right, b.Right) &&
           Same(a.Top, b.Top);
}

// Measures a copy, so the drawing stays as it is. One contour with another stored box rules out
// the whole shape, because a run's ends may come from a counter as well as from the letter's own
// outline.
bool TrueBoxes(const TShape& shape) {
    for (const TContour& contour : shape) {
        TContour measured = contour;
        measured.MeasureBounds();
        if (!(measured.Bounds == contour.Bounds))
            return false;
    }
    return true;
}

} // namespace

std::string LetterDifference(const TDrawing& Drawing, TLedMode Mode, double ModulePitch,
                             double RowPitch) {
    std::string plainError;
    TLedLayout plain;
    try {
        plain = BuildLayout(Drawing, Mode, ModulePitch, RowPitch);
    } catch (const std::exception& error) {
        plainError = error.what();
    }
    // A failed layout leaves the caller's letters as they were.
    std::vector<TLedLetter> letters(1);
    // The one entry with 42 modules is a marker: a cleared list and an overwritten entry both show
    // after a failure.
    letters[0].Modules = 42;
    TLedLayout layout;
    try {
        layout = BuildLayout(Drawing, Mode, ModulePitch, RowPitch, letters);
    } catch (const std::exception& error) {
        // If only this call fails, plainError is still empty and the two texts differ.
        if (error.what() != plainError)
            return "different error: " + std::string(error.what()) + " / " + plainError;
        if (letters.size() != 1 || letters[0].Modules != 42)
            return "a failed layout changed the letters";
        return "";
    }
    if (!plainError.empty())
        return "only the layout without letters failed: " + plainError;
    if (!(layout == plain))
        return "the layout with letters differs from the layout without";

    // Each letter's runs must start where the previous ones ended, so gaps and overlaps both show.
    // Letters with 3 and 2 runs need FirstRun 0 and 3, and a layout of 5 runs.
    std::size_t nextRun = 0;
    std::int64_t modules = 0;
    double meters = 0;
    for (std::size_t l = 0; l < letters.size(); ++l) {
        const TLedLetter& letter = letters[l];
        if (letter.Shape >= Drawing.size() || letter.Contour >= Drawing[letter.Shape].size())
            return Fail(l, "no such contour");
        const TContour& contour = Drawing[letter.Shape][letter.Contour];
        if (!SameBox(letter.Bounds, contour.Bounds))
            return Fail(l, "box is not its contour's");
        if (l > 0) {
            const TLedLetter& before = letters[l - 1];
            // Shape and contour together must strictly increase, so no contour can appear as two
            // letters.
            if (letter.Shape < before.Shape ||
                (letter.Shape == before.Shape && letter.Contour <= before.Contour))
                return Fail(l, "out of the drawing's order");
        }
        if (letter.FirstRun != nextRun)
            return Fail(l, "runs do not follow the previous letter's");
        if (letter.FirstRun + letter.RunCount > layout.Runs.size())
            return Fail(l, "runs past the layout's");
        std::int64_t ownModules = 0;
        double ownMeters = 0;
        const bool trueBoxes = TrueBoxes(Drawing[letter.Shape]);
        for (std::size_t r = letter.FirstRun; r < letter.FirstRun + letter.RunCount; ++r) {
            const TLedRun& run = layout.Runs[r];
            ownModules += run.ModuleCount;
            // Added in the order of the runs, because the sum is compared exactly below and
            // another order could round differently.
            if (Mode == lmStrip)
                ownMeters = (run.Right - run.Left) / 1000 + ownMeters;
            const TBoundsMm& b = contour.Bounds;
            // A crossing is interpolated and may pass an edge by a rounding
            // step, or overflow to infinity near the end of the double range.
            const double slack = 1e-12 * (std::fabs(b.Left) + std::fabs(b.Right) + 1);
            // Only the ends are interpolated, so the row's height gets no slack. A box from 0 to
            // 1000 allows about 1e-9 at each side.
            if (trueBoxes && std::isfinite(run.Left) && std::isfinite(run.Right) &&
                !(run.Y >= b.Bottom && run.Y <= b.Top && run.Left >= b.Left - slack &&
                  run.Right <= b.Right + slack)) {
                std::ostringstream out;
                out << "a run outside the letter's box: " << run << " in " << b;
                return Fail(l, out.str());
            }
        }
        if (Mode == lmPath) {
            if (letter.RunCount != 0)
                return Fail(l, "a path with runs");
            ownMeters = contour.LengthMm / 1000;
        } else if (!contour.Closed) {
            return Fail(l, "an open contour as a letter");
        }
        if (ownModules != letter.Modules)
            return Fail(l, "modules are not its runs'");
        if (!(ownMeters == letter.Meters || (std::isnan(ownMeters) && std::isnan(letter.Meters))))
            return Fail(l, "metres are not its runs'");
        nextRun += letter.RunCount;
        modules += letter.Modules;
        meters = letter.Meters + meters;
    }
    if (nextRun != layout.Runs.size())
        return "runs left over after the last letter";
    if (modules != layout.Modules)
        return "letters' modules do not add up to the layout's";
    if (Mode == lmPath) {
        std::size_t contours = 0;
        for (const TShape& shape : Drawing)
            contours += shape.size();
        if (letters.size() != contours)
            return "path mode: not one item per contour";
        // Each item adds one contour's length, so nothing is regrouped and the sums must be equal.
        // In the other modes the metres are first summed per letter, which can round differently,
        // hence CloseSums.
        if (!(meters == layout.Meters || (std::isnan(meters) && std::isnan(layout.Meters))))
            return "path lengths do not add up to the layout's";
    } else if (!CloseSums(meters, layout.Meters, layout.Runs.size())) {
        return "letters' metres do not add up to the layout's";
    }
    return "";
}

} // namespace kandilor::test
