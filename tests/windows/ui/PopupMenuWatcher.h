#pragma once
// Answers the popup menus that the test's own thread opens. A menu runs a
// message loop of its own until it closes, so the watcher works from a
// thread of its own: it keeps each menu's items and where the menu stood,
// then chooses the first or the second item with the keyboard (Down,
// Enter; Down, Down, Enter) or closes the menu (Escape), through the
// system's input queue as a user's keys go.

#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kandilor::test {

struct TMenuSeen {
    std::vector<std::string> Items;
    std::vector<bool> Enabled;
    RECT Rect{};          // on the screen
    bool Answered = true; // false when the keys did not reach it in time
};

class TPopupMenuWatcher {
public:
    enum class TAnswer { ChooseFirst, ChooseSecond, Close };

    explicit TPopupMenuWatcher(TAnswer Answer);
    ~TPopupMenuWatcher();
    TPopupMenuWatcher(const TPopupMenuWatcher&) = delete;
    TPopupMenuWatcher& operator=(const TPopupMenuWatcher&) = delete;

    // The menus answered and closed so far.
    std::vector<TMenuSeen> Menus() const;

private:
    void Watch();
    HWND FindOpenMenu() const;

    const DWORD FThread;
    const TAnswer FAnswer;
    std::atomic<bool> FStop{false};
    mutable std::mutex FLock;
    std::vector<TMenuSeen> FMenus;
    std::thread FWatcher;
};

} // namespace kandilor::test
