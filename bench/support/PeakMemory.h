#pragma once
// Heap bytes in use, counted by a replacement of the global operator new and
// delete that every benchmark program links. Only for benchmarks.

#include <cstddef>

namespace kandilor::bench {

// The most heap that was in use at once since it was made, beyond what was
// in use when it was made: what a call needed on top of its input.
class TPeakMemory {
public:
    TPeakMemory();
    std::size_t PeakBytes() const;
    double PeakMiB() const { return static_cast<double>(PeakBytes()) / (1024.0 * 1024.0); }

private:
    std::size_t FBase;
};

} // namespace kandilor::bench
