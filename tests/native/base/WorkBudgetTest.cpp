#include <gtest/gtest.h>

#include "base/WorkBudget.h"

namespace kandilor {
namespace {

TEST(WorkBudgetTest, SpendsExactlyItsStepsAndStaysSpent) {
    TWorkBudget budget(10);
    EXPECT_TRUE(budget.Spend(4));
    EXPECT_TRUE(budget.Spend(6)); // the last step still fits
    EXPECT_FALSE(budget.Exhausted());
    EXPECT_TRUE(budget.Spend(0));
    EXPECT_FALSE(budget.Spend(1));
    EXPECT_TRUE(budget.Exhausted());
    // Once spent, nothing more fits, not even nothing.
    EXPECT_FALSE(budget.Spend(0));

    TWorkBudget small(3);
    EXPECT_FALSE(small.Spend(4)); // a step larger than what is left spends it all
    EXPECT_TRUE(small.Exhausted());
}

} // namespace
} // namespace kandilor
