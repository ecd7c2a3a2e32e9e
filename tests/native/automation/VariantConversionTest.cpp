/*
 * Runs tables of automation values through the scalar, text and object conversions and pins both
 * results and refusals. Success tables hold TCase rows and refusal tables TFailure rows, and each
 * row builds its value through a function just before it is converted. Refusals pass through
 * ConversionCode, which turns a thrown EConversionError into its code so that it compares like a
 * plain result. Two codes divide them: kDispETypeMismatch for what cannot be read as the target
 * type, kDispEOverflow for what its range cannot hold.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/AutomationErrors.h"
#include "automation/VariantConversion.h"

namespace kandilor {
namespace {

using V = TAutomationValue;
using MakeValue = std::function<TAutomationValue()>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A value of the object kind with no object behind it, which is a case apart from Null and from
// Empty. Make is static so that a table row can name it directly.
struct TNullObjectHolder {
    static TAutomationValue Make() { return V::Object(nullptr); }
};

// A real object behind a value, to show objects never convert to scalars.
class TInertObject final : public IAutomationObject {
public:
    TAutomationValue Get(std::string_view) override { return {}; }
    TAutomationValue GetIndexed(std::string_view, std::int32_t) override { return {}; }
    TAutomationValue Call(std::string_view, const std::vector<TAutomationArg>&) override {
        return {};
    }
    void CallNoResult(std::string_view, const std::vector<TAutomationArg>&) override {}
    void Put(std::string_view, const TAutomationArg&) override {}
    std::vector<std::byte> FetchCurveInfo() noexcept override { return {}; }
};

// A fresh object for each call, since the value owns it and takes it along when it is destroyed.
TAutomationValue AnObject() {
    return V::Object(std::make_unique<TInertObject>());
}

// The row keeps a function instead of a value: a braced vector copies its elements, and
// TAutomationValue cannot be copied because it may own an object. The function can be copied and
// makes a new value at each call.
template <class T> struct TCase {
    const char* Name;
    MakeValue Value;
    T Expected;
};

struct TFailure {
    const char* Name;
    MakeValue Value;
    THResult Code;
};

// Returns 0 when nothing was thrown. The expected codes in the tables are not zero, so a
// conversion that succeeds by mistake shows up as a mismatch. Other exception types are not caught
// here and fail the test themselves.
THResult ConversionCode(const std::function<void()>& Convert) {
    try {
        Convert();
    } catch (const EConversionError& error) {
        return error.Code();
    }
    return 0;
}

TEST(ToDoubleTest, ConvertsEveryScalarKind) {
    // True is -1, as in COM's VARIANT_BOOL. Currency is divided by 10000, so 12345 gives 1.2345.
    // Text may have blanks around it, a sign, an exponent, and a point without digits on one side.
    // A number too small for a double, such as 1e-400, becomes 0 and is no error, unlike one that
    // is too large.
    const std::vector<TCase<double>> cases = {
        {"empty", [] { return V(); }, 0},
        {"true is minus one", [] { return V::Boolean(true); }, -1},
        {"false", [] { return V::Boolean(false); }, 0},
        {"int", [] { return V::Int32(-7); }, -7},
        {"double", [] { return V::Double(2.75); }, 2.75},
        {"currency", [] { return V::Currency(TCurrency{12345}); }, 1.2345},
        {"currency one", [] { return V::Currency(TCurrency::FromWhole(1)); }, 1},
        {"string", [] { return V::String("12.5"); }, 12.5},
        {"string with blanks and sign", [] { return V::String("  +3.5e2 "); }, 350},
        {"string negative fraction only", [] { return V::String("-.25"); }, -0.25},
        {"string trailing point", [] { return V::String("4."); }, 4},
        {"string underflow is zero", [] { return V::String("1e-400"); }, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ToDouble(c.Value()), c.Expected) << c.Name;
}

TEST(ToDoubleTest, RefusesWhatIsNotANumber) {
    // Text has to be a number from end to end, in plain decimal with a point. Forms that strtod
    // would accept, such as inf, nan and 0x10, are refused, and so is a decimal comma. 1e999 is
    // well formed but beyond a double, hence the overflow code and not a mismatch.
    const std::vector<TFailure> cases = {
        {"null", [] { return V::Null(); }, kDispETypeMismatch},
        {"null object", TNullObjectHolder::Make, kDispETypeMismatch},
        {"object", AnObject, kDispETypeMismatch},
        {"empty string", [] { return V::String(""); }, kDispETypeMismatch},
        {"blank string", [] { return V::String("  "); }, kDispETypeMismatch},
        {"word", [] { return V::String("abc"); }, kDispETypeMismatch},
        {"comma decimal", [] { return V::String("1,5"); }, kDispETypeMismatch},
        {"trailing text", [] { return V::String("12mm"); }, kDispETypeMismatch},
        {"inf text", [] { return V::String("inf"); }, kDispETypeMismatch},
        {"nan text", [] { return V::String("nan"); }, kDispETypeMismatch},
        {"hex", [] { return V::String("0x10"); }, kDispETypeMismatch},
        {"two signs", [] { return V::String("+-1"); }, kDispETypeMismatch},
        {"bare exponent", [] { return V::String("1e"); }, kDispETypeMismatch},
        {"lone point", [] { return V::String("."); }, kDispETypeMismatch},
        {"too large", [] { return V::String("1e999"); }, kDispEOverflow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConversionCode([&] { ToDouble(c.Value()); }), c.Code) << c.Name;
}

TEST(ToInt32Test, RoundsHalfToEvenAndChecksTheRange) {
    // A tie goes to the even neighbour, for doubles, currency and text alike: 2.5 gives 2, 1.5
    // gives 2, and currency 35000, which is 3.5, gives 4. The range counts after rounding.
    // -2147483648.5 lies below the lowest int32, yet its even neighbour is -2147483648, which
    // still fits.
    const std::vector<TCase<std::int32_t>> cases = {
        {"empty", [] { return V(); }, 0},
        {"true", [] { return V::Boolean(true); }, -1},
        {"int", [] { return V::Int32(42); }, 42},
        {"0.5 to 0", [] { return V::Double(0.5); }, 0},
        {"1.5 to 2", [] { return V::Double(1.5); }, 2},
        {"2.5 to 2", [] { return V::Double(2.5); }, 2},
        {"-2.5 to -2", [] { return V::Double(-2.5); }, -2},
        {"-3.5 to -4", [] { return V::Double(-3.5); }, -4},
        {"2.4999 to 2", [] { return V::Double(2.4999); }, 2},
        {"2.5001 to 3", [] { return V::Double(2.5001); }, 3},
        {"largest", [] { return V::Double(2147483647.4); }, 2147483647},
        {"lowest half rounds to even", [] { return V::Double(-2147483648.5); },
         std::numeric_limits<std::int32_t>::min()},
        {"currency 2.5 to 2", [] { return V::Currency(TCurrency{25000}); }, 2},
        {"currency 3.5 to 4", [] { return V::Currency(TCurrency{35000}); }, 4},
        {"currency -1.5 to -2", [] { return V::Currency(TCurrency{-15000}); }, -2},
        {"currency 1.4999 to 1", [] { return V::Currency(TCurrency{14999}); }, 1},
        {"string 3", [] { return V::String("3"); }, 3},
        {"string 2.5", [] { return V::String(" 2.5 "); }, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToInt32(c.Value()), c.Expected) << c.Name;
}

TEST(ToInt32Test, RefusesOutOfRangeAndNonNumbers) {
    // The upper edge is not the mirror of the lower one: 2147483647.5 ties to the even 2147483648,
    // which is one too many. NaN and the infinities are doubles by kind, so they count as out of
    // range and not as a type mismatch. Text is read as a number first, so "3e9" overflows while
    // "drei" is a mismatch.
    const std::vector<TFailure> cases = {
        {"null", [] { return V::Null(); }, kDispETypeMismatch},
        {"object", AnObject, kDispETypeMismatch},
        {"word", [] { return V::String("drei"); }, kDispETypeMismatch},
        {"NaN", [] { return V::Double(kNaN); }, kDispEOverflow},
        {"infinity", [] { return V::Double(kInf); }, kDispEOverflow},
        {"minus infinity", [] { return V::Double(-kInf); }, kDispEOverflow},
        {"2147483647.5 rounds past the top", [] { return V::Double(2147483647.5); },
         kDispEOverflow},
        {"below the bottom", [] { return V::Double(-2147483649.0); }, kDispEOverflow},
        {"huge currency",
         [] { return V::Currency(TCurrency{std::numeric_limits<std::int64_t>::max()}); },
         kDispEOverflow},
        {"string too large", [] { return V::String("3e9"); }, kDispEOverflow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConversionCode([&] { ToInt32(c.Value()); }), c.Code) << c.Name;
}

TEST(ToBooleanTest, NonZeroIsTrue) {
    // There is no rounding on the way: 0.1 is true, though ToInt32 would make it 0. NaN differs
    // from zero and so is true as well. Text may be the words True and False, with case and outer
    // blanks ignored, or a number that is then compared with zero.
    const std::vector<TCase<bool>> cases = {
        {"empty", [] { return V(); }, false},
        {"true", [] { return V::Boolean(true); }, true},
        {"int 0", [] { return V::Int32(0); }, false},
        {"int -1", [] { return V::Int32(-1); }, true},
        {"double 0.1", [] { return V::Double(0.1); }, true},
        {"NaN is not zero", [] { return V::Double(kNaN); }, true},
        {"currency 0", [] { return V::Currency(TCurrency{0}); }, false},
        {"text True", [] { return V::String("True"); }, true},
        {"text FALSE", [] { return V::String(" FALSE "); }, false},
        {"text 0", [] { return V::String("0"); }, false},
        {"text 2", [] { return V::String("2"); }, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToBoolean(c.Value()), c.Expected) << c.Name;

    // Other words are refused rather than taken as true or false.
    const std::vector<TFailure> failures = {
        {"null", [] { return V::Null(); }, kDispETypeMismatch},
        {"null object", TNullObjectHolder::Make, kDispETypeMismatch},
        {"word", [] { return V::String("evet"); }, kDispETypeMismatch},
    };
    for (const auto& c : failures)
        EXPECT_EQ(ConversionCode([&] { ToBoolean(c.Value()); }), c.Code) << c.Name;
}

TEST(ToStringTest, WritesNumbersWithoutTheLocale) {
    // Doubles are written with at most fifteen significant digits, so 0.1 + 0.2, which is stored
    // as 0.30000000000000004, comes out as "0.3". Booleans become the text of their number, -1 or
    // 0. The most negative currency has nineteen digits, more than a double can carry, and its
    // magnitude does not fit std::int64_t, so neither a detour through double nor a plain negation
    // would give this text.
    const std::vector<TCase<std::string>> cases = {
        {"empty", [] { return V(); }, ""},
        {"text", [] { return V::String("Tabela ş.cdr"); }, "Tabela ş.cdr"},
        {"true", [] { return V::Boolean(true); }, "-1"},
        {"false", [] { return V::Boolean(false); }, "0"},
        {"int", [] { return V::Int32(-12); }, "-12"},
        {"double", [] { return V::Double(2.5); }, "2.5"},
        {"fifteen digits", [] { return V::Double(0.1 + 0.2); }, "0.3"},
        {"exponent", [] { return V::Double(1e20); }, "1E+20"},
        {"currency", [] { return V::Currency(TCurrency{15000}); }, "1.5"},
        {"currency smallest", [] { return V::Currency(TCurrency{-1}); }, "-0.0001"},
        {"currency most negative",
         [] { return V::Currency(TCurrency{std::numeric_limits<std::int64_t>::min()}); },
         "-922337203685477.5808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToString(c.Value()), c.Expected) << c.Name;

    // Empty gives an empty text, but Null is refused.
    EXPECT_EQ(ConversionCode([] { ToString(V::Null()); }), kDispETypeMismatch);
    EXPECT_EQ(ConversionCode([] { ToString(AnObject()); }), kDispETypeMismatch);
}

TEST(ToObjectTest, OnlyARealObjectIsAnObject) {
    EXPECT_NE(ToObject(AnObject()), nullptr);
    // The object kind alone is not enough: a null pointer behind it is refused like a scalar.
    EXPECT_EQ(ConversionCode([] { ToObject(V::Object(nullptr)); }), kDispETypeMismatch);
    EXPECT_EQ(ConversionCode([] { ToObject(V()); }), kDispETypeMismatch);
    EXPECT_EQ(ConversionCode([] { ToObject(V::Int32(1)); }), kDispETypeMismatch);
    EXPECT_EQ(ConversionCode([] { RequireObject(V::Null()); }), kDispETypeMismatch);
}

TEST(IsNothingTest, EmptyNullAndNullObjectOnly) {
    EXPECT_TRUE(IsNothing(V()));
    EXPECT_TRUE(IsNothing(V::Null()));
    EXPECT_TRUE(IsNothing(V::Object(nullptr)));
    EXPECT_FALSE(IsNothing(AnObject()));
    EXPECT_FALSE(IsNothing(V::Int32(0)));
    EXPECT_FALSE(IsNothing(V::String("")));
}

TEST(ConversionErrorTest, CarriesTheSystemText) {
    try {
        ToDouble(V::String("x"));
        // Without a throw the catch block would be skipped and the test would pass unnoticed; FAIL
        // ends it here.
        FAIL() << "no conversion error";
    } catch (const EConversionError& error) {
        EXPECT_STREQ(error.what(), "Type mismatch.");
    }
    try {
        ToInt32(V::Double(1e10));
        FAIL() << "no conversion error";
    } catch (const EConversionError& error) {
        EXPECT_STREQ(error.what(), "Out of present range.");
    }
}

} // namespace
} // namespace kandilor
