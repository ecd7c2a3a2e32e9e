#include "estimate/SupplyCapacity.h"

#include <bit>
#include <cstdint>

namespace kandilor {

namespace {

double FromBits(std::uint64_t Bits) {
    return std::bit_cast<double>(Bits);
}

// The largest double from 0 up that Admits takes, for a test that takes
// every value up to some finite point and none beyond; -1 when it takes not
// even 0. Non-negative doubles run in the order of their bit patterns, so
// the border is searched among those, stepping out from Guess first: a
// good guess costs two tests.
template <typename TAdmits> double LargestAdmitted(const TAdmits& Admits, double Guess) {
    constexpr std::uint64_t kInfinity = 0x7FF0'0000'0000'0000;
    std::uint64_t yes = 0;        // taken
    std::uint64_t no = kInfinity; // not taken
    const bool guessed = Guess > 0 && std::bit_cast<std::uint64_t>(Guess) < kInfinity;
    const std::uint64_t at = guessed ? std::bit_cast<std::uint64_t>(Guess) : 0;
    if (guessed && Admits(Guess)) {
        yes = at;
        for (std::uint64_t step = 1; step < no - at; step *= 2) {
            if (!Admits(FromBits(at + step))) {
                no = at + step;
                break;
            }
            yes = at + step;
        }
    } else {
        if (!Admits(0.0))
            return -1;
        if (guessed) {
            no = at;
            for (std::uint64_t step = 1; step < at; step *= 2) {
                if (Admits(FromBits(at - step))) {
                    yes = at - step;
                    break;
                }
                no = at - step;
            }
        }
    }
    while (no - yes > 1) {
        const std::uint64_t middle = yes + (no - yes) / 2;
        if (Admits(FromBits(middle)))
            yes = middle;
        else
            no = middle;
    }
    return FromBits(yes);
}

} // namespace

TCapacity::TCapacity(const std::vector<double>& Ratings, double Reserve)
    : FRatings(Ratings), FReserve(Reserve) {
    const long double keep = static_cast<long double>(Reserve) / 100 + 1;
    for (double rating : FRatings)
        FMostLoads.push_back(LargestAdmitted([&](double Load) { return Fits(Load, rating); },
                                             static_cast<double>(rating / keep)));
}

double TCapacity::RoomLeft(double Load) const {
    return LargestAdmitted([&](double More) { return FitsLargest(Load + More); },
                           LargestMostLoad() - Load);
}

} // namespace kandilor
