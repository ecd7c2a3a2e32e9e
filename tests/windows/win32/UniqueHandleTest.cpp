// The owner template: each handle is given back exactly once, on the path
// the owner's life takes (end, move, reset, release), to the partner it was
// taken from; and the real owners built on it give back real handles.
#include <gtest/gtest.h>

#include <windows.h>

#include <utility>
#include <vector>

#include "preview/win32/GdiColors.h"
#include "win32/GdiOwners.h"
#include "win32/UniqueHandle.h"

namespace kandilor::test {
namespace {

// Fake handles are small numbers; what was closed is recorded in order.
std::vector<int> Closed;
// Each pair is (partner, handle), so a handle given back to the wrong partner shows up as well as
// one given back twice.
std::vector<std::pair<int, int>> ClosedWithPartner;

void CloseFake(int Handle) noexcept {
    Closed.push_back(Handle);
}
void CloseFakeWithPartner(int Partner, int Handle) noexcept {
    ClosedWithPartner.emplace_back(Partner, Handle);
}
// Serves as the third template argument of TFakeInvalidEmpty: the value an owner holds when it has
// nothing, -1 here.
int MinusOne() noexcept {
    return -1;
}

using TFake = TUniqueHandle<int, &CloseFake>;
using TFakeInvalidEmpty = TUniqueHandle<int, &CloseFake, &MinusOne>;
using TFakeWithPartner = TUniqueHandleWith<int, int, &CloseFakeWithPartner>;

class UniqueHandle : public ::testing::Test {
protected:
    // The close functions are template arguments and can carry no state, so they record into
    // globals. Without this clearing, one test's closes would count in the next.
    void SetUp() override {
        Closed.clear();
        ClosedWithPartner.clear();
    }
};

TEST_F(UniqueHandle, ClosesItsHandleOnceWhenItGoesAndNothingWhenEmpty) {
    {
        const TFake owner(7);
        EXPECT_TRUE(owner);
        EXPECT_EQ(owner.Get(), 7);
        const TFake empty;
        EXPECT_FALSE(empty);
    }
    // Both owners have gone by now. The empty one added no entry, so the record is the single 7.
    EXPECT_EQ(Closed, std::vector<int>{7});
}

TEST_F(UniqueHandle, AMoveHandsTheHandleOverAndClosesWhatTheTargetHeld) {
    TFake first(1);
    TFake second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Get(), 1);
    EXPECT_TRUE(Closed.empty());

    TFake third(3);
    // The target held 3, which must be closed as 1 comes in, or it would leak. The source is left
    // empty, so 1 keeps a single owner.
    third = std::move(second);
    EXPECT_EQ(Closed, std::vector<int>{3});
    EXPECT_EQ(third.Get(), 1);
    EXPECT_FALSE(second);

    // Moving into itself keeps the handle open.
    TFake& same = third;
    third = std::move(same);
    EXPECT_EQ(third.Get(), 1);
    EXPECT_EQ(Closed, std::vector<int>{3});
}

TEST_F(UniqueHandle, ResetClosesTheOldHandleAndReleaseClosesNothing) {
    TFake owner(1);
    owner.Reset(2);
    EXPECT_EQ(Closed, std::vector<int>{1});
    EXPECT_EQ(owner.Get(), 2);

    EXPECT_EQ(owner.Release(), 2);
    EXPECT_FALSE(owner);
    // After Release the owner is empty, so this Reset has nothing to close: 2 is the caller's and
    // stays out of the record.
    owner.Reset();
    EXPECT_EQ(Closed, std::vector<int>{1});

    // An emptied owner can be used again. Taking 4 closes nothing, and the Reset without a value
    // closes 4 and leaves the owner empty.
    owner.Reset(4);
    owner.Reset();
    EXPECT_EQ(Closed, (std::vector<int>{1, 4}));
}

TEST_F(UniqueHandle, AnEmptyValueOtherThanZeroLeavesZeroAValidHandle) {
    {
        const TFakeInvalidEmpty zero(0);
        EXPECT_TRUE(zero);
        const TFakeInvalidEmpty empty;
        EXPECT_FALSE(empty);
        EXPECT_EQ(empty.Get(), -1);
    }
    // Handle 0 was closed as a real one, while the owner holding -1 made no call.
    EXPECT_EQ(Closed, std::vector<int>{0});
}

TEST_F(UniqueHandle, TheHandleGoesBackToItsOwnPartnerThroughMovesAndResets) {
    {
        TFakeWithPartner first(10, 1);
        TFakeWithPartner second(std::move(first));
        EXPECT_EQ(second.Partner(), 10);
        EXPECT_FALSE(first);

        TFakeWithPartner third(20, 2);
        // The target first gives 2 back to its own partner 20, then takes handle and partner
        // together: 1 still belongs to 10.
        third = std::move(second);
        EXPECT_EQ(third.Partner(), 10);
        EXPECT_EQ(ClosedWithPartner, (std::vector<std::pair<int, int>>{{20, 2}}));

        // Both halves are replaced: 1 goes back to 10, the partner it came with, and not to the
        // new partner 30.
        third.Reset(30, 3);
        TFakeWithPartner released(40, 4);
        EXPECT_EQ(released.Release(), 4);
    }
    // The last entry comes from the end of the scope, where third gives 3 back to 30. The released
    // pair (40, 4) is absent.
    EXPECT_EQ(ClosedWithPartner, (std::vector<std::pair<int, int>>{{20, 2}, {10, 1}, {30, 3}}));
}

TEST(UniqueHandleOfTheSystem, KernelHandlesAreClosedAndAFailedOpenOwnsNothing) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    DWORD flags = 0;
    {
        const TKernelHandle owner(event);
        // GetHandleInformation is the probe: it succeeds on an open handle and fails on a closed
        // one.
        EXPECT_TRUE(GetHandleInformation(event, &flags));
    }
    // Windows may give a closed handle's value to the next one opened, so open no other handle
    // between the owner's end and this check.
    EXPECT_FALSE(GetHandleInformation(event, &flags));

    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so this owner has to treat
    // that value as empty.
    const TFileHandle missing(CreateFileW(L"C:\\no such folder\\no such file", GENERIC_READ, 0,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Get(), INVALID_HANDLE_VALUE);
}

TEST(UniqueHandleOfTheSystem, GdiObjectsAreDeleted) {
    TBrush brush = CreateSolidBrushOf(TColor{10, 20, 30});
    // The plain handle is kept because the owner forgets it on Reset. GetObjectType answers 0 once
    // the handle names no object.
    HBRUSH handle = brush.Get();
    EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_BRUSH));
    brush.Reset();
    EXPECT_EQ(GetObjectType(handle), 0u);
}

TEST(UniqueHandleOfTheSystem, ASelectionPutsBackWhatItDisplacedIntoItsOwnContext) {
    const TMemoryDc dc = CreateMemoryDc(nullptr);
    HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_BITMAP);
    TBitmap bitmap(CreateCompatibleBitmap(dc.Get(), 4, 4));
    ASSERT_TRUE(bitmap);
    {
        // The owner holds the displaced bitmap, not the new one, with the context as its partner.
        // Giving back here means selecting the old bitmap again.
        TSelectedObject selected = SelectInto(dc.Get(), bitmap.Get());
        EXPECT_EQ(selected.Partner(), dc.Get());
        EXPECT_EQ(selected.Get(), original);
        // Moved, it still restores into the same context.
        const TSelectedObject moved(std::move(selected));
        // The move itself restored nothing: the new bitmap is still selected until the scope ends.
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), bitmap.Get());
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), original);

    // A refused selection displaced nothing and puts nothing back.
    const TSelectedObject refused = SelectInto(dc.Get(), nullptr);
    EXPECT_FALSE(refused);
}

TEST(UniqueHandleOfTheSystem, ASlotDeletesEachReplacedObjectAndEndsWithTheOriginal) {
    const TMemoryDc dc = CreateMemoryDc(nullptr);
    HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_PEN);
    TPen red = CreateSolidPen(TColor{255, 0, 0}, 1);
    TPen blue = CreateSolidPen(TColor{0, 0, 255}, 1);
    // The pens are moved into the slot below, so their handles are noted first for the checks.
    HPEN redHandle = red.Get();
    HPEN blueHandle = blue.Get();
    {
        TDcSlot<HPEN> slot(dc.Get());
        slot.Set(std::move(red));
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), redHandle);
        // Red has to leave the context before it is deleted, as GDI does not delete a pen that is
        // still selected.
        slot.Set(std::move(blue));
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), blueHandle);
        EXPECT_EQ(GetObjectType(redHandle), 0u);
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), original);
    EXPECT_EQ(GetObjectType(blueHandle), 0u);
}

} // namespace
} // namespace kandilor::test
