/*
 * Runs the product's letter fill and the reference fill through one wrapper and tells how their
 * outcomes differ. The wrapper turns the two expected error types into text, so a failed layout
 * can be compared like a finished one. The comparison goes from errors to the number of runs, then
 * run by run, then to the totals, and stops at the first difference.
 */
#include "tests/native/support/FillComparison.h"

#include <bit>
#include <cstdint>
#include <sstream>

#include "tests/native/support/ReferenceLetterFill.h"

namespace kandilor::test {

namespace {

using TBuild = TLedLayout (*)(const TDrawing&, TLedMode, double, double);

TFillOutcome Fill(TBuild build, const TDrawing& drawing, TLedMode mode, double modulePitch,
                  double rowPitch) {
    TFillOutcome outcome;
    // Exceptions of other types pass through to the caller. The prefixes keep two error types with
    // the same message apart.
    try {
        outcome.Layout = build(drawing, mode, modulePitch, rowPitch);
    } catch (const EArgumentException& e) {
        outcome.Error = std::string("EArgumentException: ") + e.what();
    } catch (const ERangeError& e) {
        outcome.Error = std::string("ERangeError: ") + e.what();
    }
    return outcome;
}

// Bit patterns tell 0.0 from -0.0, which == calls equal, and let a NaN match a NaN of the same
// bits.
std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

} // namespace

TFillOutcome ProductFill(const TDrawing& Drawing, TLedMode Mode, double ModulePitch,
                         double RowPitch) {
    return Fill(BuildLayout, Drawing, Mode, ModulePitch, RowPitch);
}

TFillOutcome ReferenceFill(const TDrawing& Drawing, TLedMode Mode, double ModulePitch,
                           double RowPitch) {
    return Fill(ReferenceBuildLayout, Drawing, Mode, ModulePitch, RowPitch);
}

std::string FillDifference(const TFillOutcome& Product, const TFillOutcome& Reference) {
    std::ostringstream out;
    // Seventeen significant digits are enough to tell two different doubles apart in print.
    out.precision(17);
    if (Product.Error != Reference.Error ||
        Product.Layout.has_value() != Reference.Layout.has_value()) {
        out << "product error \"" << Product.Error << "\", reference error \"" << Reference.Error
            << '"';
        return out.str();
    }
    // The errors are equal here and neither side has a layout, so the outcomes agree.
    if (!Product.Layout)
        return {};
    const TLedLayout& p = *Product.Layout;
    const TLedLayout& r = *Reference.Layout;
    if (p.Runs.size() != r.Runs.size()) {
        out << p.Runs.size() << " runs against " << r.Runs.size();
        return out.str();
    }
    for (std::size_t k = 0; k < p.Runs.size(); ++k) {
        const TLedRun& a = p.Runs[k];
        const TLedRun& b = r.Runs[k];
        if (Bits(a.Left) != Bits(b.Left) || Bits(a.Right) != Bits(b.Right) ||
            Bits(a.Y) != Bits(b.Y) || a.ModuleCount != b.ModuleCount) {
            out << "run " << k << ": " << a << " against " << b;
            return out.str();
        }
    }
    if (p.Modules != r.Modules || Bits(p.Meters) != Bits(r.Meters) ||
        p.SkippedOpenPaths != r.SkippedOpenPaths)
        out << "totals differ";
    return out.str();
}

} // namespace kandilor::test
