/*
 * Pins who owns the object behind an automation value, and how arguments and errors present
 * themselves. The compile-time checks hold the type rules: values move but do not copy, and the
 * two error classes stay unrelated. The ownership tests put a TCountedObject into a value and
 * follow the shared counter through moves, TakeObject and reassignment. The argument tests compare
 * kind, by-reference flag, record text and the value the callee receives.
 */
#include <sstream>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "automation/Automation.h"
#include "automation/AutomationErrors.h"

namespace kandilor {
namespace {

// The reader absorbs one and never the other; neither may be caught as the other.
static_assert(!std::is_base_of_v<EAutomationError, EConversionError>);
static_assert(!std::is_base_of_v<EConversionError, EAutomationError>);
// An object value owns a reference: copying it would release twice.
static_assert(!std::is_copy_constructible_v<TAutomationValue>);
// A vector that grows moves its elements only if the move cannot throw or no copy exists; this
// keeps that move free of exceptions.
static_assert(std::is_nothrow_move_constructible_v<TAutomationValue>);

class TCountedObject final : public IAutomationObject {
public:
    // The counter is held by reference, so it must outlive the object; the tests declare it before
    // the value.
    explicit TCountedObject(int& Live) : FLive(Live) { ++FLive; }
    ~TCountedObject() override { --FLive; }
    TAutomationValue Get(std::string_view) override { return {}; }
    TAutomationValue GetIndexed(std::string_view, std::int32_t) override { return {}; }
    TAutomationValue Call(std::string_view, const std::vector<TAutomationArg>&) override {
        return {};
    }
    void CallNoResult(std::string_view, const std::vector<TAutomationArg>&) override {}
    void Put(std::string_view, const TAutomationArg&) override {}
    std::vector<std::byte> FetchCurveInfo() noexcept override { return {}; }

private:
    int& FLive;
};

TEST(AutomationValueTest, ReleasesItsObjectExactlyOnce) {
    int live = 0;
    {
        TAutomationValue value = TAutomationValue::Object(std::make_unique<TCountedObject>(live));
        EXPECT_EQ(live, 1);
        TAutomationValue moved = std::move(value);
        EXPECT_EQ(live, 1);
        // Taking the object leaves the value Empty, so at the end of the block only the taken
        // object releases it and the count goes from 1 to 0, not below.
        TAutomationObject taken = moved.TakeObject();
        EXPECT_EQ(moved.Kind(), TValueKind::Empty);
        EXPECT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0);
}

TEST(AutomationValueTest, ReassigningReleasesTheOldObject) {
    int live = 0;
    TAutomationValue value = TAutomationValue::Object(std::make_unique<TCountedObject>(live));
    // The value is still in scope at the next check, so the drop to 0 comes from the assignment
    // and not from a destructor.
    value = TAutomationValue::Int32(1);
    EXPECT_EQ(live, 0);
}

TEST(AutomationArgTest, KeepsKindAndReference) {
    const TAutomationArg byRef = TAutomationArg::Int32ByRef(3);
    const TAutomationArg byValue = TAutomationArg::Int32(3);
    EXPECT_TRUE(byRef.IsByRef());
    EXPECT_FALSE(byValue.IsByRef());
    EXPECT_EQ(byRef.Int32Value(), byValue.Int32Value());
    // The by-reference flag takes part in equality, although both hold 3.
    EXPECT_NE(byRef, byValue);
    // Currency counts ten-thousandths: one whole is 10000.
    EXPECT_EQ(TAutomationArg::Currency(TCurrency::FromWhole(1)).CurrencyValue().Scaled, 10000);
    // Reading an argument as another kind throws; nothing is converted on the way.
    EXPECT_THROW(TAutomationArg::Boolean(true).Int32Value(), std::logic_error);
}

TEST(AutomationArgTest, DescribesItselfForCallRecords) {
    EXPECT_EQ(Describe(TAutomationArg::Currency(TCurrency::FromWhole(1))), "cy 1");
    EXPECT_EQ(Describe(TAutomationArg::Int32ByRef(3)), "i4& 3");
    EXPECT_EQ(Describe(TAutomationArg::Int32(-2)), "i4 -2");
    EXPECT_EQ(Describe(TAutomationArg::Boolean(false)), "bool false");
}

TEST(AutomationArgTest, ReachesTheCalleeAsAValue) {
    EXPECT_EQ(TAutomationArg::Currency(TCurrency{25000}).ToValue().CurrencyValue().Scaled, 25000);
    EXPECT_EQ(TAutomationArg::Int32ByRef(7).ToValue().Int32Value(), 7);
    EXPECT_TRUE(TAutomationArg::Boolean(true).ToValue().BooleanValue());
}

TEST(AutomationErrorTest, CarriesCodeAndMessage) {
    const EAutomationError error(kDispEBadIndex, "Geçersiz dizin");
    EXPECT_EQ(error.Code(), static_cast<THResult>(0x8002000Bu));
    EXPECT_STREQ(error.what(), "Geçersiz dizin");
}

} // namespace
} // namespace kandilor
