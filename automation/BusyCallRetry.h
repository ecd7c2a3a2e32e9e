#pragma once
// How long a call to a busy CorelDRAW is tried again. While CorelDRAW shows a
// modal dialog or runs a long command, its apartment turns incoming calls
// away: with "retry later" (the dialog will close) or outright (it will not
// take the call at all). COM asks the caller's message filter what to do
// after each rejection, with the time since the call was first sent.
//
// A "retry later" is tried again after a short pause until the call has
// waited kBusyWaitLimitMs in all; then, or at once for an outright
// rejection, the call is cancelled and fails with the system's message as
// any failed call does. 30 seconds covers a save, an export or a dialog a
// user closes after reading it, and is short enough that a CorelDRAW left
// waiting on a forgotten dialog ends the read with a clear message rather
// than an endless wait.

#include <cstdint>
#include <optional>

namespace kandilor {

inline constexpr std::uint32_t kBusyWaitLimitMs = 30000;
// Long enough not to flood a busy peer, short enough that a closed dialog
// is noticed at once.
inline constexpr std::uint32_t kBusyRetryPauseMs = 250;

enum class TCallRejection : std::uint8_t {
    RetryLater, // SERVERCALL_RETRYLATER: busy for now
    Rejected,   // SERVERCALL_REJECTED: will not take the call
};

// The pause before the next try, in milliseconds (at least 100, the least
// COM honours as a pause), or nothing to cancel the call. ElapsedMs is the
// time since the call was first sent.
std::optional<std::uint32_t> BusyRetryPause(TCallRejection Rejection, std::uint32_t ElapsedMs,
                                            std::uint32_t LimitMs = kBusyWaitLimitMs);

} // namespace kandilor
