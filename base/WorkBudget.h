#pragma once
// A count of work steps that runs out. Searches that could take long on a
// hostile or huge drawing (the findings, the supply plan's improvement, the
// sheet's placing of letter numbers) spend from one and stop where they are
// when it is spent: the same drawing then gives the same result on every
// machine, which a clock would not.

#include <cstddef>

namespace kandilor {

class TWorkBudget {
public:
    explicit TWorkBudget(std::size_t Steps) : FLeft(Steps) {}

    // Spends Steps; false when they no longer fit what is left. A spent
    // budget stays spent: every later call is false too.
    bool Spend(std::size_t Steps) {
        if (FExhausted || Steps > FLeft) {
            FLeft = 0;
            FExhausted = true;
            return false;
        }
        FLeft -= Steps;
        return true;
    }

    bool Exhausted() const { return FExhausted; }

private:
    std::size_t FLeft;
    bool FExhausted = false;
};

} // namespace kandilor
