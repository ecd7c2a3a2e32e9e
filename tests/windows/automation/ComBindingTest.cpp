// The IDispatch binding's own rules, against made-up peers: texts between
// UTF-8 and UTF-16, failures and their messages, VARIANTs to values, and
// the apartment a thread enters.

#include <windows.h>

#include <oleauto.h>

#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FakeDispatch.h"
#include "automation/AutomationErrors.h"
#include "automation/com/ComApartment.h"
#include "automation/com/ComErrors.h"
#include "automation/com/ComObject.h"
#include "automation/com/ComOwners.h"
#include "automation/com/ComValues.h"
#include "win32/Utf16.h"

namespace kandilor::test {
namespace {

using Microsoft::WRL::ComPtr;

// Well-formed texts must survive the trip in both directions. Ill-formed ones are checked one way,
// since the replacement character cannot be turned back into what it replaced.
TEST(ComUtf16Test, ConvertsBothWaysAndReplacesWhatCannotBeCarried) {
    struct TCase {
        std::string Utf8;
        std::wstring Utf16;
    };
    // The last pair holds a zero character in the middle, so it is built with an explicit length;
    // a conversion that stopped at the first zero would return just "a".
    const std::vector<TCase> exact = {
        {"", L""},
        {"Çizim ’…’", L"\u00C7izim \u2019\u2026\u2019"},
        {"\xF0\x9D\x84\x9E", L"\xD834\xDD1E"}, // U+1D11E, outside the BMP
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const TCase& c : exact) {
        EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16) << c.Utf8;
        EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8) << c.Utf8;
    }

    // One replacement per maximal ill-formed subsequence.
    const std::vector<TCase> badUtf8 = {
        {"\x80", L"\xFFFD"},
        {"a\xC3", L"a\xFFFD"}, // truncated at the end
        {"\xE1\x80"
         "A",
         L"\xFFFD"
         L"A"},                                            // truncated before a letter
        {"\xE0\x80\x80", L"\xFFFD\xFFFD\xFFFD"},           // overlong
        {"\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"}, // above U+10FFFF
        {"\xF0\x9D\x84", L"\xFFFD"},
        {"\xFF"
         "b",
         L"\xFFFD"
         L"b"},
    };
    // How the counts come about: E1 80 is a proper beginning of a longer sequence, so both bytes
    // share one replacement and the "A" after them survives. E0 may not be followed by 80, so in
    // E0 80 80 no two bytes belong together and each is replaced by itself.
    for (const TCase& c : badUtf8)
        EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16) << c.Utf8;

    // EF BF BD is U+FFFD in UTF-8. A lone half of a surrogate pair becomes one such character,
    // whether it is the high or the low half.
    const std::vector<TCase> badUtf16 = {
        {"\xEF\xBF\xBD", L"\xD834"},
        {"a\xEF\xBF\xBD", L"a\xDD1E"},
        {"\xEF\xBF\xBD\xEF\xBF\xBD", L"\xDD1E\xD834"}, // a pair the wrong way round
        {"\xEF\xBF\xBD"
         "x",
         L"\xD834x"},
    };
    for (const TCase& c : badUtf16)
        EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8);
}

// Wine's wording, in the English regional settings the suite runs under.
TEST(ComErrorsTest, SystemTextOrTheOleErrorForm) {
    // Where the system has a text for the code, that text is used; otherwise the result is "OLE
    // error" and the code as eight hexadecimal digits.
    EXPECT_EQ(OleErrorText(E_ACCESSDENIED), "Access denied.");
    EXPECT_EQ(OleErrorText(HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)),
              "RPC server unavailable.");
    EXPECT_EQ(OleErrorText(CO_E_CLASSSTRING), "OLE error 800401F3");
    EXPECT_EQ(OleErrorText(static_cast<HRESULT>(0x8004F00D)), "OLE error 8004F00D");
    // The empty string here means the system has no text, which is why the same code gave the "OLE
    // error" form above.
    EXPECT_EQ(SystemErrorText(CO_E_CLASSSTRING), "");
}

// A peer may delay describing its failure by storing a function like this in EXCEPINFO; the caller
// runs it before reading the fields. The string it allocates then belongs to the caller.
HRESULT STDAPICALLTYPE FillInLater(EXCEPINFO* Info) {
    Info->bstrDescription = SysAllocString(L"Sonradan dolduruldu 𝄞");
    Info->scode = static_cast<SCODE>(0x80040201);
    return S_OK;
}

TEST(ComErrorsTest, FailedCallsCarryThePeersOrTheSystemsText) {
    // Handler plays the peer's side of the call; Code and Message are what the raised
    // EAutomationError must carry.
    struct TCase {
        const char* Name;
        TFakeHandler Handler;
        HRESULT Code;
        std::string Message;
    };
    const std::vector<TCase> cases = {
        {"the peer's description",
         [](const std::wstring&, WORD, DISPPARAMS&, VARIANT*, EXCEPINFO* Info) {
             // With DISP_E_EXCEPTION the real code is in scode, so 0x80040202 is expected and not
             // the returned HRESULT.
             Info->scode = static_cast<SCODE>(0x80040202);
             Info->bstrSource = SysAllocString(L"CorelDRAW");
             Info->bstrDescription = SysAllocString(L"Belge kilitli.");
             return DISP_E_EXCEPTION;
         },
         static_cast<HRESULT>(0x80040202), "Belge kilitli."},
        {"a description filled in on demand",
         [](const std::wstring&, WORD, DISPPARAMS&, VARIANT*, EXCEPINFO* Info) {
             // Code and text are both left unset here, so the expected values can come from
             // nowhere but the deferred function.
             Info->pfnDeferredFillIn = FillInLater;
             return DISP_E_EXCEPTION;
         },
         static_cast<HRESULT>(0x80040201), "Sonradan dolduruldu 𝄞"},
        {"no description: the system's text for the scode",
         [](const std::wstring&, WORD, DISPPARAMS&, VARIANT*, EXCEPINFO* Info) {
             Info->scode = E_ACCESSDENIED;
             return DISP_E_EXCEPTION;
         },
         E_ACCESSDENIED, "Access denied."},
        {"another failure that still describes itself",
         [](const std::wstring&, WORD, DISPPARAMS&, VARIANT*, EXCEPINFO* Info) {
             // The return value is not DISP_E_EXCEPTION, so it stays the error's code and E_FAIL
             // in scode is passed over; the description is still used as the message.
             Info->scode = E_FAIL;
             Info->bstrDescription = SysAllocString(L"Yetki yok.");
             return E_ACCESSDENIED;
         },
         E_ACCESSDENIED, "Yetki yok."},
        {"a plain failure without text",
         [](const std::wstring&, WORD, DISPPARAMS&, VARIANT*, EXCEPINFO*) {
             // With EXCEPINFO untouched, code and message both come from the returned HRESULT.
             return DISP_E_MEMBERNOTFOUND;
         },
         DISP_E_MEMBERNOTFOUND, "OLE error 80020003"},
    };
    for (const TCase& c : cases) {
        TAutomationObject object = WrapDispatch(TFakeDispatch::Make(c.Handler));
        try {
            object->Get("Name");
            // Reached when the call raised nothing, which would otherwise let the case pass in
            // silence.
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const EAutomationError& error) {
            EXPECT_EQ(static_cast<HRESULT>(error.Code()), c.Code) << c.Name;
            EXPECT_EQ(error.what(), c.Message) << c.Name;
        }
    }

    // The name is listed as one the fake does not know, while its handler would succeed. An error
    // can therefore come from the name lookup alone, before any call is made.
    TAutomationObject unknown = WrapDispatch(TFakeDispatch::Make(
        [](const std::wstring&, WORD, DISPPARAMS&, VARIANT*, EXCEPINFO*) { return S_OK; },
        {L"Yok"}));
    try {
        unknown->Call("Yok", {});
        ADD_FAILURE() << "an unknown name was called";
    } catch (const EAutomationError& error) {
        EXPECT_EQ(static_cast<HRESULT>(error.Code()), DISP_E_UNKNOWNNAME);
        EXPECT_EQ(std::string(error.what()), "OLE error 80020006");
    }
}

// Values of different kinds are unequal even when the numbers agree, so Int32 5 does not match
// Double 5. Numbers are compared exactly.
bool SameValue(const TAutomationValue& A, const TAutomationValue& B) {
    if (A.Kind() != B.Kind())
        return false;
    switch (A.Kind()) {
    case TValueKind::Empty:
    case TValueKind::Null:
        return true;
    case TValueKind::Boolean:
        return A.BooleanValue() == B.BooleanValue();
    case TValueKind::Int32:
        return A.Int32Value() == B.Int32Value();
    case TValueKind::Double:
        return A.DoubleValue() == B.DoubleValue();
    case TValueKind::Currency:
        return A.CurrencyValue() == B.CurrencyValue();
    case TValueKind::String:
        return A.StringValue() == B.StringValue();
    case TValueKind::Object:
        // Objects are matched by being null or not, not by identity; the ownership case below
        // checks the pointer itself.
        return (A.ObjectValue() == nullptr) == (B.ObjectValue() == nullptr);
    }
    return false;
}

// Integers become Int32 whenever the value fits and Double otherwise, so the resulting kind
// depends on the number as well as on the VARTYPE.
TEST(ComValuesTest, VariantsWidenToTheSeamsKinds) {
    struct TCase {
        const char* Name;
        VARIANT Value;
        TAutomationValue Expected;
    };
    // The type is written before Set runs, so a setter that overwrites the whole VARIANT has to
    // restore it.
    auto make = [](VARTYPE Type, auto Set) {
        VARIANT value;
        VariantInit(&value);
        V_VT(&value) = Type;
        Set(value);
        return value;
    };
    DECIMAL decimal{};
    VarDecFromR8(12.5, &decimal);
    // This number and the VARIANT after it are the targets of the by-reference cases, so they must
    // outlive the loop that converts them.
    double byRefNumber = 2.25;
    VARIANT inner = make(VT_I2, [](VARIANT& V) { V_I2(&V) = -7; });

    std::vector<TCase> cases;
    cases.push_back({"empty", make(VT_EMPTY, [](VARIANT&) {}), TAutomationValue()});
    cases.push_back({"null", make(VT_NULL, [](VARIANT&) {}), TAutomationValue::Null()});
    cases.push_back({"bool", make(VT_BOOL, [](VARIANT& V) { V_BOOL(&V) = VARIANT_TRUE; }),
                     TAutomationValue::Boolean(true)});
    cases.push_back(
        {"i1", make(VT_I1, [](VARIANT& V) { V_I1(&V) = -5; }), TAutomationValue::Int32(-5)});
    // Unsigned types must not be read as signed: 250 would turn into -6 in eight bits, and 65535
    // into -1 in sixteen.
    cases.push_back(
        {"ui1", make(VT_UI1, [](VARIANT& V) { V_UI1(&V) = 250; }), TAutomationValue::Int32(250)});
    cases.push_back({"ui2", make(VT_UI2, [](VARIANT& V) { V_UI2(&V) = 65535; }),
                     TAutomationValue::Int32(65535)});
    cases.push_back({"int", make(VT_INT, [](VARIANT& V) { V_INT(&V) = -123456; }),
                     TAutomationValue::Int32(-123456)});
    // 2147483647 is the largest Int32 and stays one; 4000000000 in the next case is beyond it and
    // becomes a Double.
    cases.push_back({"ui4 that fits", make(VT_UI4, [](VARIANT& V) { V_UI4(&V) = 2147483647u; }),
                     TAutomationValue::Int32(2147483647)});
    cases.push_back({"ui4 that does not", make(VT_UI4, [](VARIANT& V) { V_UI4(&V) = 4000000000u; }),
                     TAutomationValue::Double(4000000000.0)});
    // The smallest Int32 still counts as fitting, so the lower bound is inclusive.
    cases.push_back({"i8 that fits", make(VT_I8, [](VARIANT& V) { V_I8(&V) = -2147483648LL; }),
                     TAutomationValue::Int32(std::numeric_limits<std::int32_t>::min())});
    cases.push_back({"i8 that does not", make(VT_I8, [](VARIANT& V) { V_I8(&V) = 1LL << 40; }),
                     TAutomationValue::Double(1099511627776.0)});
    // 2^63 is one more than a signed 64-bit integer can hold, so a detour through one would come
    // out negative. As a power of two it is exact in a double.
    cases.push_back({"ui8", make(VT_UI8, [](VARIANT& V) { V_UI8(&V) = 1ULL << 63; }),
                     TAutomationValue::Double(9223372036854775808.0)});
    cases.push_back(
        {"r4", make(VT_R4, [](VARIANT& V) { V_R4(&V) = 1.5f; }), TAutomationValue::Double(1.5)});
    // Dates arrive as their plain number of days; the quarter is the time of day, 06:00.
    cases.push_back({"date", make(VT_DATE, [](VARIANT& V) { V_DATE(&V) = 45000.25; }),
                     TAutomationValue::Double(45000.25)});
    // A DECIMAL covers the whole VARIANT, its type field included.
    cases.push_back({"decimal",
                     make(VT_DECIMAL,
                          [&](VARIANT& V) {
                              V_DECIMAL(&V) = decimal;
                              V_VT(&V) = VT_DECIMAL;
                          }),
                     TAutomationValue::Double(12.5)});
    // VT_CY counts ten-thousandths, so -15000 stands for -1.5. The raw integer is carried over,
    // without rounding through a double.
    cases.push_back({"currency", make(VT_CY, [](VARIANT& V) { V_CY(&V).int64 = -15000; }),
                     TAutomationValue::Currency(TCurrency{-15000})});
    // By COM convention a null BSTR means the empty string, so it becomes a String and not Null.
    cases.push_back({"null string", make(VT_BSTR, [](VARIANT& V) { V_BSTR(&V) = nullptr; }),
                     TAutomationValue::String("")});
    cases.push_back({"string",
                     make(VT_BSTR, [](VARIANT& V) { V_BSTR(&V) = SysAllocString(L"Çizim 𝄞"); }),
                     TAutomationValue::String("Çizim 𝄞")});
    // A document name as a peer may hand it over: halves of a pair left alone
    // become replacement characters; nothing is cut off behind them.
    cases.push_back(
        {"unpaired surrogates",
         make(VT_BSTR,
              [](VARIANT& V) { V_BSTR(&V) = SysAllocString(L"Tabela \xD83D \xDE00\xD83D.cdr"); }),
         TAutomationValue::String("Tabela \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD.cdr")});
    // A null object pointer keeps the Object kind, again distinct from Null.
    cases.push_back({"null object", make(VT_DISPATCH, [](VARIANT& V) { V_DISPATCH(&V) = nullptr; }),
                     TAutomationValue::Object(nullptr)});
    cases.push_back({"by reference",
                     make(VT_R8 | VT_BYREF, [&](VARIANT& V) { V_R8REF(&V) = &byRefNumber; }),
                     TAutomationValue::Double(2.25)});
    // The reference is followed and the inner VT_I2 is then widened like any other, giving Int32
    // -7.
    cases.push_back({"a variant by reference",
                     make(VT_VARIANT | VT_BYREF, [&](VARIANT& V) { V_VARIANTREF(&V) = &inner; }),
                     TAutomationValue::Int32(-7)});
    for (TCase& c : cases) {
        EXPECT_TRUE(SameValue(ValueFromVariant(c.Value), c.Expected))
            << c.Name << ": " << ValueFromVariant(c.Value) << " instead of " << c.Expected;
        // The by-reference cases point at locals above and own nothing; the others may hold a BSTR
        // that has to be freed.
        if ((V_VT(&c.Value) & VT_BYREF) == 0)
            VariantClear(&c.Value);
    }
}

TEST(ComValuesTest, ObjectsAreOwnedAndOtherKindsAreTypeMismatches) {
    ComPtr<IDispatch> fake = TFakeDispatch::Make(
        [](const std::wstring&, WORD, DISPPARAMS&, VARIANT*, EXCEPINFO*) { return S_OK; });
    TVariant object;
    V_VT(&object.Get()) = VT_DISPATCH;
    V_DISPATCH(&object.Get()) = fake.Get();
    fake->AddRef(); // the VARIANT's own reference
    {
        TAutomationValue value = ValueFromVariant(object.Get());
        ASSERT_EQ(value.Kind(), TValueKind::Object);
        // Converting back must yield the very same interface pointer, not a wrapper around it.
        EXPECT_EQ(DispatchOf(*value.ObjectValue()), fake.Get());
        // The fake, the VARIANT and the value each hold one.
        EXPECT_EQ(fake->AddRef(), 4u);
        // Takes back the AddRef made to read the count; that probe is the fourth reference.
        fake->Release();
    }
    // The value went out of scope and gave up its reference, so two holders and the probe make 3.
    EXPECT_EQ(fake->AddRef(), 3u);
    fake->Release();

    // The peer may hand its object over as a plain IUnknown; since it also offers IDispatch, it
    // still becomes an Object.
    TVariant unknown;
    V_VT(&unknown.Get()) = VT_UNKNOWN;
    V_UNKNOWN(&unknown.Get()) = fake.Get();
    fake->AddRef();
    EXPECT_EQ(ValueFromVariant(unknown.Get()).Kind(), TValueKind::Object);

    // VT_ERROR with this code is how COM marks an omitted optional argument. Neither that nor an
    // array has a matching kind, so both must be refused, not turned into Empty.
    TVariant error;
    V_VT(&error.Get()) = VT_ERROR;
    V_ERROR(&error.Get()) = DISP_E_PARAMNOTFOUND;
    SAFEARRAYBOUND bound{2, 0};
    TVariant array;
    V_VT(&array.Get()) = VT_ARRAY | VT_I4;
    V_ARRAY(&array.Get()) = SafeArrayCreate(VT_I4, 1, &bound);
    // Pointers are listed so that the loop uses the VARIANTs in place, with no second owner of the
    // array.
    for (const TVariant* value : {&error, &array}) {
        try {
            ValueFromVariant(value->Get());
            ADD_FAILURE() << "converted VARTYPE " << V_VT(&value->Get());
        } catch (const EConversionError& failure) {
            EXPECT_EQ(failure.Code(), kDispETypeMismatch);
            EXPECT_EQ(std::string(failure.what()), kTypeMismatchText);
        }
    }
}

// Each case on a thread of its own, so that no apartment is left over.
template <typename TBody> void OnFreshThread(TBody Body) {
    // COM keeps its initialisation count per thread, so a thread that ends takes its apartment
    // with it and the test runner's own thread stays untouched.
    std::thread thread(Body);
    thread.join();
}

TEST(ComApartmentTest, EntersLeavesAndCountsRepeatsAsSuccess) {
    OnFreshThread([] {
        {
            // The first entry on a thread reports S_OK and a repeated one S_FALSE. Both are
            // successes, and each has to be balanced when its object goes away.
            TComApartment outer;
            EXPECT_EQ(outer.Status(), S_OK);
            TComApartment inner;
            EXPECT_EQ(inner.Status(), S_FALSE);
        }
        // Both were undone: the thread enters afresh.
        TComApartment again;
        // S_OK shows that the count had returned to zero; one entry left over would make this
        // S_FALSE.
        EXPECT_EQ(again.Status(), S_OK);
    });
}

TEST(ComApartmentTest, RefusalRaisesAnAutomationErrorAndUndoesNothing) {
    OnFreshThread([] {
        // The thread joins the multithreaded apartment first, which makes the later request for a
        // single-threaded one impossible to grant.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        try {
            TComApartment apartment;
            ADD_FAILURE() << "entered a single-threaded apartment on a multithreaded thread";
        } catch (const EAutomationError& error) {
            EXPECT_EQ(static_cast<HRESULT>(error.Code()), RPC_E_CHANGED_MODE);
            EXPECT_EQ(std::string(error.what()), "OLE error 80010106");
        }
        // The refused attempt left the thread's own initialisation alone.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        // Two calls, because both successful CoInitializeEx calls count, the one that answered
        // S_FALSE included.
        CoUninitialize();
        CoUninitialize();
    });
}

} // namespace
} // namespace kandilor::test
