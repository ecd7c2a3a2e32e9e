// The busy peer's message filter as COM sees it: registered on the
// reading thread's apartment for as long as its scope lasts, answering
// rejections by the retry rule, refused outside a single-threaded
// apartment. (Whether COM itself waits on a "retry later" depends on the
// runtime: Wine's serves such a call at once, so the cross-process wait is
// shown by the policy's own tests and on Windows.)

#include <windows.h>

#include <objbase.h>

#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "automation/AutomationErrors.h"
#include "automation/com/BusyPeerFilter.h"
#include "automation/com/ComApartment.h"

namespace kandilor::test {
namespace {

class TRecordingObserver final : public IBusyPeerObserver {
public:
    void PeerBusy(std::uint32_t WaitedMs) noexcept override { Waits.push_back(WaitedMs); }
    std::vector<std::uint32_t> Waits;
};

// The filter registered on this thread now, with a reference the caller
// releases; registering it again leaves the thread as it was.
IMessageFilter* CurrentFilter() {
    IMessageFilter* current = nullptr;
    EXPECT_EQ(CoRegisterMessageFilter(nullptr, &current), S_OK);
    IMessageFilter* none = nullptr;
    EXPECT_EQ(CoRegisterMessageFilter(current, &none), S_OK);
    EXPECT_EQ(none, nullptr);
    return current;
}

TEST(BusyPeerFilterTest, AnswersRejectionsByTheRetryRuleWhileItsScopeLasts) {
    std::thread([] {
        const TComApartment apartment;
        TRecordingObserver observer;
        {
            const TBusyPeerFilterScope scope(&observer);
            IMessageFilter* filter = CurrentFilter();
            ASSERT_NE(filter, nullptr);
            EXPECT_EQ(filter->HandleInComingCall(CALLTYPE_TOPLEVEL, nullptr, 0, nullptr),
                      static_cast<DWORD>(SERVERCALL_ISHANDLED));
            EXPECT_EQ(filter->RetryRejectedCall(nullptr, 0, SERVERCALL_RETRYLATER), 250u);
            EXPECT_EQ(filter->RetryRejectedCall(nullptr, 29950, SERVERCALL_RETRYLATER), 100u);
            EXPECT_EQ(filter->RetryRejectedCall(nullptr, 30000, SERVERCALL_RETRYLATER),
                      static_cast<DWORD>(-1));
            EXPECT_EQ(filter->RetryRejectedCall(nullptr, 0, SERVERCALL_REJECTED),
                      static_cast<DWORD>(-1));
            EXPECT_EQ(filter->MessagePending(nullptr, 0, PENDINGTYPE_TOPLEVEL),
                      static_cast<DWORD>(PENDINGMSG_WAITDEFPROCESS));
            filter->Release();
        }
        // Only the retries that go on waiting are reported.
        EXPECT_EQ(observer.Waits, (std::vector<std::uint32_t>{0, 29950}));
        IMessageFilter* after = CurrentFilter();
        EXPECT_EQ(after, nullptr);
        if (after != nullptr)
            after->Release();
    }).join();
}

TEST(BusyPeerFilterTest, PutsThePreviousFilterBack) {
    std::thread([] {
        const TComApartment apartment;
        const TBusyPeerFilterScope outer(nullptr);
        IMessageFilter* first = CurrentFilter();
        {
            const TBusyPeerFilterScope inner(nullptr);
            IMessageFilter* second = CurrentFilter();
            EXPECT_NE(second, first);
            second->Release();
        }
        IMessageFilter* again = CurrentFilter();
        EXPECT_EQ(again, first);
        again->Release();
        first->Release();
    }).join();
}

TEST(BusyPeerFilterTest, IsRefusedOutsideASingleThreadedApartment) {
    std::thread([] {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        EXPECT_THROW(TBusyPeerFilterScope(nullptr), EAutomationError);
        CoUninitialize();
    }).join();
}

} // namespace
} // namespace kandilor::test
