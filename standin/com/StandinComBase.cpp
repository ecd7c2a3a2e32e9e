/*
 * Keeps one atomic count of live objects and server locks, which DllCanUnloadNow compares with
 * zero.
 */
#include "standin/com/StandinComBase.h"

namespace kandilor {

namespace {
std::atomic<long> GModuleUsers{0};
} // namespace

long StandinModuleUsers() noexcept {
    return GModuleUsers.load();
}

void StandinModuleLock() noexcept {
    ++GModuleUsers;
}

void StandinModuleUnlock() noexcept {
    --GModuleUsers;
}

} // namespace kandilor
