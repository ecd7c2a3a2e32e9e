#pragma once
// A small deterministic generator (splitmix64) for generated test cases: the
// same cases on every platform and standard library.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kandilor::test {

class TRandom {
public:
    explicit TRandom(std::uint64_t start) : FState(start) {}
    std::uint64_t Next() {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Int(int lo, int hi) { // inclusive
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    double Real(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
    }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    template <typename T> const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Int(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::uint64_t FState;
};

} // namespace kandilor::test
