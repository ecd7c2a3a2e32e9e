#pragma once
// Answers the message boxes that the test's own thread shows: while the
// watcher lives, a thread timer looks for a box titled "Kandilor", keeps its
// texts and presses OK, so a test can run code that shows one.

#include <string>
#include <vector>

namespace kandilor::test {

class TMessageBoxWatcher {
public:
    TMessageBoxWatcher();
    ~TMessageBoxWatcher();
    TMessageBoxWatcher(const TMessageBoxWatcher&) = delete;
    TMessageBoxWatcher& operator=(const TMessageBoxWatcher&) = delete;

    // One entry per box answered: the texts of its static controls, joined
    // by line breaks.
    const std::vector<std::string>& Boxes() const;
};

} // namespace kandilor::test
