// One libFuzzer entry point per target, chosen at build time: the check is
// the one the replay test runs, and a broken invariant ends the run as a
// crash so that libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "fuzz/FuzzChecks.h"

#ifndef KANDILOR_FUZZ_TARGET
#error "KANDILOR_FUZZ_TARGET names the check this program runs"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const kandilor::fuzz::TFuzzTarget* const target =
        kandilor::fuzz::FindFuzzTarget(KANDILOR_FUZZ_TARGET);
    if (target == nullptr) {
        std::fprintf(stderr, "no fuzz check named %s\n", KANDILOR_FUZZ_TARGET);
        std::abort();
    }
    const std::string failure = target->Check(std::span<const std::uint8_t>(Data, Size));
    if (!failure.empty()) {
        std::fprintf(stderr, "\n%s: invariant broken: %s\n", KANDILOR_FUZZ_TARGET, failure.c_str());
        std::abort();
    }
    return 0;
}
