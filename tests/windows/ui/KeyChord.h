#pragma once
// Real keystrokes for window tests, through SendInput as a user types them.

#include <gtest/gtest.h>

#include <windows.h>

#include <iterator>
#include <vector>

namespace kandilor::test {

// The keys pressed together, the first ones held while the last is struck.
inline void StrikeChord(const std::vector<WORD>& Keys) {
    std::vector<INPUT> inputs;
    for (WORD key : Keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = std::rbegin(Keys); key != std::rend(Keys); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
}

} // namespace kandilor::test
