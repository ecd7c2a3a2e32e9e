/*
 * Pins the Turkish messages for reading progress and for waiting on a busy CorelDRAW, down to
 * digit grouping and whole seconds.
 */
#include "ui/ReadProgressTexts.h"

#include <gtest/gtest.h>

namespace kandilor {
namespace {

// The last argument is not the grouping mark: "," groups with a dot, "." with a comma.
TEST(ReadProgressTexts, CountShapesWithTheUsersGrouping) {
    EXPECT_EQ(ReadProgressText(0, 40, ","), "Okunan nesne: 0 / 40");
    EXPECT_EQ(ReadProgressText(1234, 5000, ","), "Okunan nesne: 1.234 / 5.000");
    EXPECT_EQ(ReadProgressText(1234, 5000, "."), "Okunan nesne: 1,234 / 5,000");
}

// Milliseconds are cut, not rounded: 12999 shows as 12.
TEST(ReadProgressTexts, ABusyPeerIsWaitedForWithinTheBound) {
    EXPECT_EQ(PeerBusyText(0), "CorelDRAW meşgul: açık bir pencereyi kapatın ya da işin "
                               "bitmesini bekleyin. 30 saniyeye kadar bekleniyor (0 sn geçti).");
    EXPECT_EQ(PeerBusyText(12999), "CorelDRAW meşgul: açık bir pencereyi kapatın ya da işin "
                                   "bitmesini bekleyin. 30 saniyeye kadar bekleniyor (12 sn "
                                   "geçti).");
}

} // namespace
} // namespace kandilor
