#pragma once
// The capacity rule of the supply plan as its searches ask it: LoadFits,
// and the rooms that follow from it. Every decision whether a load goes on
// a supply is the rule's; the rooms are the exact borders of the rule (a
// load fits a supply exactly when it is at most its room), so that
// searching and bounding by them agrees with it.

#include <cstddef>
#include <vector>

#include "estimate/SupplyPlan.h"

namespace kandilor {

class TCapacity {
public:
    // Ratings as NormalizeSupplyRatings returns them.
    TCapacity(const std::vector<double>& Ratings, double Reserve);

    bool Fits(double Load, double Rating) const { return LoadFits(Load, Rating, FReserve); }
    bool FitsLargest(double Load) const { return Fits(Load, Largest()); }

    const std::vector<double>& Ratings() const { return FRatings; }
    double Largest() const { return FRatings.back(); }

    // The most load one supply of Ratings()[R] carries.
    double MostLoad(std::size_t R) const { return FMostLoads[R]; }
    double LargestMostLoad() const { return FMostLoads.back(); }

    // The smallest rating (index into the ascending ratings) that carries
    // Load, or -1 when none does.
    int Cheapest(double Load) const {
        for (std::size_t r = 0; r < FRatings.size(); ++r)
            if (Fits(Load, FRatings[r]))
                return static_cast<int>(r);
        return -1;
    }

    // How much more a supply of the largest rating already carrying Load
    // takes: Load + more fits exactly when more is at most this (more >= 0).
    // -1 when not even Load fits.
    double RoomLeft(double Load) const;

private:
    std::vector<double> FRatings; // ascending
    double FReserve;
    std::vector<double> FMostLoads;
};

} // namespace kandilor
