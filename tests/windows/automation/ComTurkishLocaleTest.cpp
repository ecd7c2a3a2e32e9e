// Under Turkish regional settings (this suite runs with LC_ALL=tr_TR.UTF-8)
// OLE reads "1.5" as fifteen: the point is a thousands separator there. The
// binding therefore leaves strings to the portable conversion, which reads
// them the same everywhere; the system's own messages still come in the
// user's language.

#include <windows.h>

#include <oleauto.h>

#include <string>

#include <gtest/gtest.h>

#include "FakeDispatch.h"
#include "automation/AutomationErrors.h"
#include "automation/MemberAccess.h"
#include "automation/com/ComErrors.h"
#include "automation/com/ComObject.h"
#include "automation/com/ComOwners.h"

namespace kandilor::test {
namespace {

HRESULT AnswerText(const wchar_t* Text, VARIANT* Result) {
    V_BSTR(Result) = SysAllocString(Text);
    V_VT(Result) = VT_BSTR;
    return S_OK;
}

// Guards the test below: without a Turkish user locale it would prove nothing.
TEST(ComTurkishLocaleTest, OleItselfReadsThePointAsAThousandsSeparator) {
    ASSERT_EQ(PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())), LANG_TURKISH);
    TVariant text;
    V_BSTR(&text.Get()) = SysAllocString(L"1.5");
    V_VT(&text.Get()) = VT_BSTR;
    TVariant number;
    ASSERT_EQ(VariantChangeType(number.Receive(), &text.Get(), 0, VT_R8), S_OK);
    EXPECT_EQ(V_R8(&number.Get()), 15.0);
}

TEST(ComTurkishLocaleTest, NumbersInStringsReadTheSameEverywhere) {
    TAutomationObject subPath = WrapDispatch(TFakeDispatch::Make(
        [](const std::wstring& Member, WORD, DISPPARAMS&, VARIANT* Result, EXCEPINFO*) {
            if (Member == L"Length")
                return AnswerText(L"1.5", Result);
            if (Member == L"Closed")
                return AnswerText(L"-1", Result);
            return AnswerText(L"1,5", Result);
        }));
    EXPECT_EQ(GetDouble(*subPath, "Length"), 1.5);
    EXPECT_TRUE(GetBoolean(*subPath, "Closed"));
    // A comma is no decimal separator to the peer's values either.
    try {
        GetDouble(*subPath, "PositionX");
        ADD_FAILURE() << "\"1,5\" was read as a number";
    } catch (const EConversionError& error) {
        EXPECT_EQ(error.Code(), kDispETypeMismatch);
    }
}

TEST(ComTurkishLocaleTest, SystemTextsComeInTheUsersLanguage) {
    EXPECT_EQ(OleErrorText(E_ACCESSDENIED), "Erişim engellendi.");
    EXPECT_EQ(OleErrorText(CO_E_CLASSSTRING), "OLE error 800401F3");
}

} // namespace
} // namespace kandilor::test
