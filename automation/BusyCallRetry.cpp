#include "automation/BusyCallRetry.h"

#include <algorithm>

namespace kandilor {

std::optional<std::uint32_t> BusyRetryPause(TCallRejection Rejection, std::uint32_t ElapsedMs,
                                            std::uint32_t LimitMs) {
    if (Rejection != TCallRejection::RetryLater || ElapsedMs >= LimitMs)
        return std::nullopt;
    // The last pause ends at the limit, or up to 100 ms past it: below 100
    // COM retries at once, which would spin against a peer that is busy.
    constexpr std::uint32_t kLeastPause = 100;
    return std::max(kLeastPause, std::min(kBusyRetryPauseMs, LimitMs - ElapsedMs));
}

} // namespace kandilor
