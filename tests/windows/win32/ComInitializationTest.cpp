// A thread's COM initialisation: every success, S_FALSE included, undone
// once; a thread in the other kind of apartment keeps it untouched.
#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <optional>
#include <thread>
#include <vector>

#include "win32/ComInitialization.h"

namespace kandilor::test {
namespace {

// What CoInitializeEx answers for Model on this thread now: S_OK when the
// thread is in no apartment, S_FALSE when in one of that kind,
// RPC_E_CHANGED_MODE when in the other. The probe is undone at once.
HRESULT Probe(DWORD Model) {
    const HRESULT result = CoInitializeEx(nullptr, Model);
    if (SUCCEEDED(result))
        CoUninitialize();
    return result;
}

TEST(ComInitialization, UndoesEachSuccessOnceAndLeavesAnotherApartmentAlone) {
    struct TCase {
        const char* Name;
        // The apartment the thread is in before, if any.
        std::optional<DWORD> Before;
        HRESULT Status;
    };
    const std::vector<TCase> cases = {
        {"a thread in no apartment", std::nullopt, S_OK},
        {"a thread in a single-threaded apartment", COINIT_APARTMENTTHREADED, S_FALSE},
        {"a thread in the multithreaded apartment", COINIT_MULTITHREADED, RPC_E_CHANGED_MODE},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        HRESULT status = E_FAIL;
        HRESULT afterOwner = E_FAIL;
        HRESULT afterThread = E_FAIL;
        std::thread([&] {
            if (c.Before) {
                ASSERT_EQ(CoInitializeEx(nullptr, *c.Before), S_OK);
            }
            {
                const TComInitialization initialization(COINIT_APARTMENTTHREADED);
                status = initialization.Status();
            }
            // The thread is in the apartment it had, if any, as many times
            // as before: its own CoUninitialize then leaves it in none.
            afterOwner = Probe(c.Before.value_or(COINIT_APARTMENTTHREADED));
            if (c.Before)
                CoUninitialize();
            afterThread = Probe(COINIT_APARTMENTTHREADED);
        }).join();
        EXPECT_EQ(status, c.Status);
        EXPECT_EQ(afterOwner, c.Before ? S_FALSE : S_OK);
        EXPECT_EQ(afterThread, S_OK);
    }
}

} // namespace
} // namespace kandilor::test
