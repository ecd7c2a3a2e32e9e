#pragma once
// The plain side of the supply plan's tests: every assignment of loads to
// supplies tried, and what every packing promises.

#include <algorithm>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/SupplyPlan.h"

namespace kandilor::test {

struct TPlanCost {
    std::size_t Count = 0;
    double Total = 0;
};

// Every assignment of the loads to supplies tried: each set partition,
// each block on its cheapest rating.
inline TPlanCost BruteForcePlan(const std::vector<double>& loads,
                                const std::vector<double>& ratings, double reserve) {
    const std::size_t n = loads.size();
    std::vector<std::size_t> block(n, 0);
    TPlanCost best{n + 1, 0};
    // Restricted growth strings: block[i] <= 1 + max(block[0..i-1]).
    while (true) {
        const std::size_t blocks = *std::max_element(block.begin(), block.end()) + 1;
        std::vector<double> sums(blocks, 0);
        for (std::size_t i = 0; i < n; ++i)
            sums[block[i]] += loads[i];
        TPlanCost cost{blocks, 0};
        bool feasible = true;
        for (double sum : sums) {
            auto r = std::find_if(ratings.begin(), ratings.end(),
                                  [&](double rating) { return LoadFits(sum, rating, reserve); });
            if (r == ratings.end()) {
                feasible = false;
                break;
            }
            cost.Total += *r;
        }
        if (feasible && (cost.Count < best.Count ||
                         (cost.Count == best.Count && cost.Total < best.Total - 1e-9)))
            best = cost;
        // Next string.
        std::size_t i = n;
        while (i-- > 1) {
            const std::size_t prefixMax = *std::max_element(block.begin(), block.begin() + i);
            if (block[i] <= prefixMax) {
                ++block[i];
                std::fill(block.begin() + i + 1, block.end(), 0);
                break;
            }
        }
        if (i == 0 || i == static_cast<std::size_t>(-1))
            return best;
    }
}

inline TPlanCost CostOfSupplies(const std::vector<TPlanSupply>& supplies) {
    TPlanCost cost{supplies.size(), 0};
    for (const TPlanSupply& supply : supplies)
        cost.Total += supply.Rating;
    return cost;
}

// What every packing promises: each load on exactly one supply, each supply
// carrying no more than its rating allows, its load the sum of its loads.
inline void ExpectValidPacking(const TPacking& packing, const std::vector<double>& loads,
                               const std::vector<double>& ratings, double reserve) {
    std::vector<int> seen(loads.size(), 0);
    for (const TPlanSupply& bin : packing.Bins) {
        ASSERT_FALSE(bin.Items.empty());
        EXPECT_NE(std::find(ratings.begin(), ratings.end(), bin.Rating), ratings.end());
        double sum = 0;
        for (std::size_t i : bin.Items) {
            ASSERT_LT(i, loads.size());
            ++seen[i];
            sum += loads[i];
        }
        EXPECT_NEAR(bin.Load, sum, 1e-9 * sum);
        EXPECT_TRUE(LoadFits(bin.Load, bin.Rating, reserve)) << bin.Load << " on " << bin.Rating;
    }
    for (std::size_t i = 0; i < loads.size(); ++i)
        EXPECT_EQ(seen[i], 1) << "load " << i;
}

} // namespace kandilor::test
