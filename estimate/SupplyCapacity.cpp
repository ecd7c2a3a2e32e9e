#include "estimate/SupplyCapacity.h"

#include <bit>
#include <cstdint>

namespace kandilor {

namespace {

double FromBits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

// The largest double from 0 up that Admits takes, for a test that takes
// every value up to some finite point and none beyond; -1 when it takes not
// even 0. Non-negative doubles run in the order of their bit patterns, so
// the border is searched among those, stepping out from Guess first: a
// good guess costs two tests.
template <typename TAdmits> double LargestAdmitted(const TAdmits& admits, double guess) {
    constexpr std::uint64_t kInfinity = 0x7FF0'0000'0000'0000;
    std::uint64_t yes = 0;        // taken
    std::uint64_t no = kInfinity; // not taken
    const bool guessed = guess > 0 && std::bit_cast<std::uint64_t>(guess) < kInfinity;
    const std::uint64_t at = guessed ? std::bit_cast<std::uint64_t>(guess) : 0;
    if (guessed && admits(guess)) {
        yes = at;
        for (std::uint64_t step = 1; step < no - at; step *= 2) {
            if (!admits(FromBits(at + step))) {
                no = at + step;
                break;
            }
            yes = at + step;
        }
    } else {
        if (!admits(0.0))
            return -1;
        if (guessed) {
            no = at;
            for (std::uint64_t step = 1; step < at; step *= 2) {
                if (admits(FromBits(at - step))) {
                    yes = at - step;
                    break;
                }
                no = at - step;
            }
        }
    }
    while (no - yes > 1) {
        const std::uint64_t middle = yes + (no - yes) / 2;
        if (admits(FromBits(middle)))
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
        FMostLoads.push_back(LargestAdmitted(
            [&](double load) { return Fits(load, rating); }, static_cast<double>(rating / keep)));
}

double TCapacity::RoomLeft(double Load) const {
    return LargestAdmitted([&](double more) { return FitsLargest(Load + more); },
                           LargestMostLoad() - Load);
}

} // namespace kandilor
