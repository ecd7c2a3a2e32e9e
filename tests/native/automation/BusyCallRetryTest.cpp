#include "automation/BusyCallRetry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace kandilor {
namespace {

struct TRetryCase {
    TCallRejection Rejection;
    std::uint32_t ElapsedMs;
    std::optional<std::uint32_t> Pause;
};

TEST(BusyCallRetry, RetriesRetryLaterUntilTheLimitAndNeverAnOutrightRejection) {
    const TRetryCase cases[] = {
        {TCallRejection::RetryLater, 0, 250},
        {TCallRejection::RetryLater, 12000, 250},
        {TCallRejection::RetryLater, 29750, 250},
        // The last pause is cut to end at the limit...
        {TCallRejection::RetryLater, 29800, 200},
        // ...but never below what COM takes as a pause.
        {TCallRejection::RetryLater, 29950, 100},
        {TCallRejection::RetryLater, 30000, std::nullopt},
        {TCallRejection::RetryLater, 0xFFFFFFFFu, std::nullopt},
        {TCallRejection::Rejected, 0, std::nullopt},
        {TCallRejection::Rejected, 100, std::nullopt},
    };
    for (const TRetryCase& c : cases)
        EXPECT_EQ(BusyRetryPause(c.Rejection, c.ElapsedMs), c.Pause)
            << "after " << c.ElapsedMs << " ms";
}

TEST(BusyCallRetry, ATotalWaitOfRetriesStaysWithinTheLimitAndAPause) {
    // Walk the retries COM would make against a peer that stays busy.
    std::uint32_t elapsed = 0;
    int tries = 0;
    while (const std::optional<std::uint32_t> pause =
               BusyRetryPause(TCallRejection::RetryLater, elapsed)) {
        elapsed += *pause;
        ++tries;
    }
    EXPECT_GE(elapsed, kBusyWaitLimitMs);
    EXPECT_LE(elapsed, kBusyWaitLimitMs + 100);
    EXPECT_EQ(tries, 120);
}

TEST(BusyCallRetry, AShorterLimitIsHonoured) {
    EXPECT_EQ(BusyRetryPause(TCallRejection::RetryLater, 0, 1000), 250u);
    EXPECT_EQ(BusyRetryPause(TCallRejection::RetryLater, 1000, 1000), std::nullopt);
}

} // namespace
} // namespace kandilor
