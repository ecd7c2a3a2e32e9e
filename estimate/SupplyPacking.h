#pragma once
// The packing of loads onto supplies: as few supplies as carry the loads
// and, among plans with that many, the smallest total rating. Exactly (every
// partition weighed) for up to kExactPlanItems loads; above that first-fit
// decreasing, improved pairwise within a work budget, and exact only when
// it meets the lower bounds of both goals.

#include <cstddef>
#include <vector>

#include "estimate/SupplyCapacity.h"
#include "estimate/SupplyPlan.h"

namespace kandilor {

// Loads of one group are parts of one letter: among the plans equal by the
// goals, the exact packing takes the one that cuts letters into the fewest
// parts. The supplies come in no particular order; each one's Items index
// into Loads.
TPacking PackGroupedLoads(const std::vector<double>& Loads, const std::vector<std::size_t>& Groups,
                          const TCapacity& Capacity);

// Largest rating first, then by the first load each carries.
void OrderSupplies(std::vector<TPlanSupply>& Bins);

} // namespace kandilor
