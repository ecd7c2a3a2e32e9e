// Counting allocator: each block's usable size is added on allocation and
// taken off on release, and the highest total is kept.

#include "bench/support/PeakMemory.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::size_t> gInUse{0};
std::atomic<std::size_t> gPeak{0};

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which would be mistaken for a failure, so at least one byte is
    // requested.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    // fetch_add returns the total before the addition, so the size is added once more.
    const std::size_t now = gInUse.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
                            malloc_usable_size(block);
    std::size_t peak = gPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has recorded one at least as high.
    while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return block;
}

void Release(void* block) noexcept {
    if (block == nullptr)
        return;
    // The size must be read before free, while the block is still valid.
    gInUse.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}

namespace kandilor::bench {

// Restarts the program-wide peak at the current total, so measurements must not overlap. With 100
// bytes in use and a later high of 160, PeakBytes gives 60.
TPeakMemory::TPeakMemory() : FBase(gInUse.load(std::memory_order_relaxed)) {
    gPeak.store(FBase, std::memory_order_relaxed);
}

std::size_t TPeakMemory::PeakBytes() const {
    return gPeak.load(std::memory_order_relaxed) - FBase;
}

} // namespace kandilor::bench
