#pragma once
// The window's recalculation with the reference letter fill in place of the
// product's: RecalculateResults itself with ReferenceBuildLayout as its
// layout step, so that the benchmark's ratio is one whole recalculation
// against another. The benchmark checks
// that both give the same result before it times either.

#include "estimate/Recalculation.h"

namespace kandilor::bench {

TRecalcResult ReferenceRecalculateResults(const TRecalcInputs& Inputs);

// Empty when both results agree, every double to the bit; otherwise what
// differs first.
std::string RecalcDifference(const TRecalcResult& Product, const TRecalcResult& Reference);

} // namespace kandilor::bench
