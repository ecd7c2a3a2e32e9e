/*
 * Runs the recalculation with a substituted layout step and compares two results field by field.
 * The comparison goes from coarse to fine: whether a layout exists, the displayed texts, the
 * number of runs, each run, then the totals. It stops at the first mismatch and returns a
 * description of it, so an empty string means that every check passed.
 */
#include "bench/ReferenceRecalculation.h"

#include <bit>
#include <cstdint>
#include <string>
#include <tuple>

#include "tests/native/support/ReferenceLetterFill.h"

namespace kandilor::bench {

namespace {

// Stricter than ==: 0.0 and -0.0 differ here, while a NaN equals another with the same bits.
bool SameBits(double A, double B) {
    return std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B);
}

} // namespace

TRecalcResult ReferenceRecalculateResults(const TRecalcInputs& Inputs) {
    TRecalcResult result;
    RecalculateResults(Inputs, result, test::ReferenceBuildLayout);
    return result;
}

std::string RecalcDifference(const TRecalcResult& Product, const TRecalcResult& Reference) {
    if (Product.HasLayout != Reference.HasLayout)
        return "one has a layout, the other not";
    for (const auto& [name, a, b] :
         {std::tuple{"title", &Product.PreviewTitle, &Reference.PreviewTitle},
          std::tuple{"selection", &Product.SelectionText, &Reference.SelectionText},
          std::tuple{"quantity", &Product.QuantityText, &Reference.QuantityText},
          std::tuple{"status", &Product.StatusText, &Reference.StatusText},
          std::tuple{"power", &Product.PowerText, &Reference.PowerText}})
        if (*a != *b)
            return std::string(name) + " text: \"" + *a + "\" against \"" + *b + "\"";
    const TLedLayout& p = Product.Layout;
    const TLedLayout& r = Reference.Layout;
    // Must precede the loop, which indexes both run lists with one k.
    if (p.Runs.size() != r.Runs.size())
        return std::to_string(p.Runs.size()) + " runs against " + std::to_string(r.Runs.size());
    for (std::size_t k = 0; k < p.Runs.size(); ++k) {
        const TLedRun& a = p.Runs[k];
        const TLedRun& b = r.Runs[k];
        if (!SameBits(a.Left, b.Left) || !SameBits(a.Right, b.Right) || !SameBits(a.Y, b.Y) ||
            a.ModuleCount != b.ModuleCount)
            return "run " + std::to_string(k) + " differs";
    }
    // Compared even when all runs agree, since the totals are stored separately from the runs.
    if (p.Modules != r.Modules || !SameBits(p.Meters, r.Meters) ||
        p.SkippedOpenPaths != r.SkippedOpenPaths)
        return "totals differ";
    return {};
}

} // namespace kandilor::bench
