#pragma once
// One move-only owner per OLE resource, so that every VARIANT is cleared,
// every BSTR freed and every SAFEARRAY lock undone on every path, thrown
// exceptions included.

#include <windows.h>

#include <oaidl.h>
#include <oleauto.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "win32/UniqueHandle.h"

namespace kandilor {

// A VARIANT that VariantClear releases when the owner goes.
class TVariant {
public:
    TVariant() noexcept { VariantInit(&FValue); }
    // Takes over a value that nobody else will clear.
    explicit TVariant(const VARIANT& Adopted) noexcept : FValue(Adopted) {}
    ~TVariant() { VariantClear(&FValue); }
    TVariant(TVariant&& Other) noexcept : FValue(Other.FValue) { VariantInit(&Other.FValue); }
    TVariant& operator=(TVariant&& Other) noexcept {
        if (this != &Other) {
            VariantClear(&FValue);
            FValue = Other.FValue;
            VariantInit(&Other.FValue);
        }
        return *this;
    }
    TVariant(const TVariant&) = delete;
    TVariant& operator=(const TVariant&) = delete;

    VARIANT& Get() noexcept { return FValue; }
    const VARIANT& Get() const noexcept { return FValue; }
    VARIANT* operator->() noexcept { return &FValue; }
    const VARIANT* operator->() const noexcept { return &FValue; }
    // Cleared, ready to receive an out-parameter.
    VARIANT* Receive() noexcept {
        VariantClear(&FValue);
        return &FValue;
    }
    // Hands the value over; the owner is left empty.
    VARIANT Release() noexcept {
        VARIANT value = FValue;
        VariantInit(&FValue);
        return value;
    }

private:
    VARIANT FValue;
};

// Contiguous VARIANTs, as DISPPARAMS holds them, each cleared at the end.
class TVariantArray {
public:
    explicit TVariantArray(std::size_t Count) : FValues(Count) {
        for (VARIANT& value : FValues)
            VariantInit(&value);
    }
    ~TVariantArray() {
        for (VARIANT& value : FValues)
            VariantClear(&value);
    }
    TVariantArray(const TVariantArray&) = delete;
    TVariantArray& operator=(const TVariantArray&) = delete;

    VARIANT* Data() noexcept { return FValues.empty() ? nullptr : FValues.data(); }
    VARIANT& operator[](std::size_t Index) noexcept { return FValues[Index]; }
    std::size_t Size() const noexcept { return FValues.size(); }

private:
    std::vector<VARIANT> FValues;
};

// A BSTR freed with SysFreeString.
class TBstr : public TUniqueHandle<BSTR, &SysFreeString> {
public:
    using TUniqueHandle::TUniqueHandle;
    // Raises std::bad_alloc when the string cannot be allocated.
    static TBstr FromUtf16(std::wstring_view Text);

    std::wstring_view View() const noexcept {
        return Get() ? std::wstring_view(Get(), SysStringLen(Get())) : std::wstring_view();
    }
};

// Frees the strings an EXCEPINFO received, whoever filled them.
class TExcepInfoStrings {
public:
    explicit TExcepInfoStrings(EXCEPINFO& Info) noexcept : FInfo(Info) {}
    ~TExcepInfoStrings() {
        SysFreeString(FInfo.bstrSource);
        SysFreeString(FInfo.bstrDescription);
        SysFreeString(FInfo.bstrHelpFile);
        FInfo.bstrSource = FInfo.bstrDescription = FInfo.bstrHelpFile = nullptr;
    }
    TExcepInfoStrings(const TExcepInfoStrings&) = delete;
    TExcepInfoStrings& operator=(const TExcepInfoStrings&) = delete;

private:
    EXCEPINFO& FInfo;
};

// A SAFEARRAY destroyed with SafeArrayDestroy.
using TSafeArray = TUniqueHandle<SAFEARRAY*, &SafeArrayDestroy>;

// The data of a SAFEARRAY locked with SafeArrayAccessData for the owner's
// lifetime; SafeArrayUnaccessData follows on every path. Data() is null
// when the lock failed.
class TSafeArrayAccess {
public:
    explicit TSafeArrayAccess(SAFEARRAY* Array) noexcept : FArray(Array) {
        if (FAILED(SafeArrayAccessData(FArray, &FData)))
            FData = nullptr;
    }
    ~TSafeArrayAccess() {
        if (FData != nullptr)
            SafeArrayUnaccessData(FArray);
    }
    TSafeArrayAccess(const TSafeArrayAccess&) = delete;
    TSafeArrayAccess& operator=(const TSafeArrayAccess&) = delete;

    void* Data() const noexcept { return FData; }

private:
    SAFEARRAY* FArray;
    void* FData = nullptr;
};

} // namespace kandilor
