// The owner of a call that undoes another: made exactly once, on the path
// the owner's life takes (end, reset, move), and never once released.
#include <gtest/gtest.h>

#include <windows.h>

#include <utility>

#include "win32/UniqueHandle.h"

namespace kandilor::test {
namespace {

// How many times each fake undo was made.
int UndoneA = 0;
int UndoneB = 0;

void UndoA() noexcept {
    ++UndoneA;
}
// Like CloseClipboard, it answers; the answer is not the owner's business.
BOOL UndoB() noexcept {
    ++UndoneB;
    return TRUE;
}

using TUndoA = TUniqueCall<&UndoA>;
using TUndoB = TUniqueCall<&UndoB>;

class UniqueCall : public ::testing::Test {
protected:
    void SetUp() override {
        UndoneA = 0;
        UndoneB = 0;
    }
};

TEST_F(UniqueCall, RunsOnceAtTheEndOfItsScopeAndNotWhenNothingIsDue) {
    {
        const TUndoA due;
        EXPECT_TRUE(due);
        const TUndoB notDue(false);
        EXPECT_FALSE(notDue);
        EXPECT_EQ(UndoneA, 0);
    }
    EXPECT_EQ(UndoneA, 1);
    EXPECT_EQ(UndoneB, 0);
}

TEST_F(UniqueCall, ReleasedItRunsNeitherThenNorAtTheEnd) {
    {
        TUndoA owner;
        owner.Release();
        EXPECT_FALSE(owner);
        EXPECT_EQ(UndoneA, 0);
    }
    EXPECT_EQ(UndoneA, 0);
}

TEST_F(UniqueCall, ResetRunsItNowAndOnlyOnce) {
    {
        TUndoB owner;
        owner.Reset();
        EXPECT_EQ(UndoneB, 1);
        EXPECT_FALSE(owner);
        owner.Reset();
        EXPECT_EQ(UndoneB, 1);
    }
    EXPECT_EQ(UndoneB, 1);
}

TEST_F(UniqueCall, AMoveHandsTheCallOverAndItRunsOnceFromItsLastOwner) {
    {
        TUndoA first;
        TUndoA second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_TRUE(second);
        EXPECT_EQ(UndoneA, 0);

        // The target's own due call is made as it takes another.
        TUndoA third;
        third = std::move(second);
        EXPECT_EQ(UndoneA, 1);
        EXPECT_FALSE(second);
        EXPECT_TRUE(third);

        // Moving into itself keeps the call due.
        TUndoA& same = third;
        third = std::move(same);
        EXPECT_TRUE(third);
        EXPECT_EQ(UndoneA, 1);

        // Moving into an owner with nothing due makes no call.
        TUndoA last(false);
        last = std::move(third);
        EXPECT_EQ(UndoneA, 1);
    }
    EXPECT_EQ(UndoneA, 2);
}

} // namespace
} // namespace kandilor::test
