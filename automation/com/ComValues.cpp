/*
 * Translates between VARIANTs and the seam's own types, in both directions. ValueFromVariant first
 * resolves a reference into a direct copy, then picks the conversion by type, and the values it
 * returns own their text and references, so the source VARIANT may be cleared afterwards.
 * ArgumentToVariant fills a VARIANT that owns nothing, and a by-reference integer borrows storage
 * from the caller.
 */
#include "automation/com/ComValues.h"

#include <wrl/client.h>

#include <cstdint>
#include <limits>
#include <new>
#include <string_view>

#include "automation/AutomationErrors.h"
#include "automation/com/ComObject.h"
#include "automation/com/ComOwners.h"
#include "win32/Utf16.h"

namespace kandilor {

namespace {

using Microsoft::WRL::ComPtr;

[[noreturn]] void RaiseTypeMismatch() {
    throw EConversionError(kDispETypeMismatch, kTypeMismatchText);
}

// Compares by value, so a large unsigned number is not taken for a negative one: 2147483647 stays
// an Int32, while 4294967295 becomes a Double. 64-bit values beyond 2^53 may be rounded.
template <typename TInteger> TAutomationValue WidenInteger(TInteger Value) {
    if (std::in_range<std::int32_t>(Value))
        return TAutomationValue::Int32(static_cast<std::int32_t>(Value));
    return TAutomationValue::Double(static_cast<double>(Value));
}

TAutomationValue ObjectValue(IDispatch* Dispatch) {
    // Handled before WrapDispatch, which throws on a null pointer.
    if (Dispatch == nullptr)
        return TAutomationValue::Object(nullptr);
    // ComPtr adds a reference of its own here, so the VARIANT keeps the one it holds.
    return TAutomationValue::Object(WrapDispatch(ComPtr<IDispatch>(Dispatch)));
}

} // namespace

TAutomationValue ValueFromVariant(const VARIANT& Value) {
    if ((V_VT(&Value) & VT_BYREF) != 0) {
        TVariant direct;
        // MinGW's headers take the source without const; it is only read.
        const HRESULT result = VariantCopyInd(direct.Receive(), const_cast<VARIANT*>(&Value));
        if (result == E_OUTOFMEMORY)
            throw std::bad_alloc();
        // A reference to a reference is no value the reader can use.
        if (FAILED(result) || (V_VT(&direct.Get()) & VT_BYREF) != 0)
            RaiseTypeMismatch();
        // The copy is no longer a reference, so this goes one level deep, and the value is
        // complete before direct is cleared.
        return ValueFromVariant(direct.Get());
    }
    // The whole type is compared, flags included, so an array of any element type ends in the
    // default case.
    switch (V_VT(&Value)) {
    case VT_EMPTY:
        return {};
    case VT_NULL:
        return TAutomationValue::Null();
    case VT_BOOL:
        // Any nonzero value counts as true, not just VARIANT_TRUE, which is -1.
        return TAutomationValue::Boolean(V_BOOL(&Value) != VARIANT_FALSE);
    case VT_I1:
        return TAutomationValue::Int32(V_I1(&Value));
    case VT_I2:
        return TAutomationValue::Int32(V_I2(&Value));
    case VT_I4:
        return TAutomationValue::Int32(V_I4(&Value));
    case VT_INT:
        return TAutomationValue::Int32(V_INT(&Value));
    case VT_UI1:
        return TAutomationValue::Int32(V_UI1(&Value));
    case VT_UI2:
        return TAutomationValue::Int32(V_UI2(&Value));
    case VT_UI4:
        return WidenInteger(V_UI4(&Value));
    case VT_UINT:
        return WidenInteger(V_UINT(&Value));
    case VT_I8:
        return WidenInteger(V_I8(&Value));
    case VT_UI8:
        return WidenInteger(V_UI8(&Value));
    case VT_R4:
        return TAutomationValue::Double(V_R4(&Value));
    case VT_R8:
        return TAutomationValue::Double(V_R8(&Value));
    case VT_DATE:
        return TAutomationValue::Double(V_DATE(&Value));
    case VT_DECIMAL: {
        double number = 0;
        if (FAILED(VarR8FromDec(const_cast<DECIMAL*>(&V_DECIMAL(&Value)), &number)))
            throw EConversionError(kDispEOverflow, kOverflowText);
        return TAutomationValue::Double(number);
    }
    case VT_CY:
        // The 64-bit integer counts ten-thousandths, so 1.5 arrives as 15000 and is passed on
        // without rounding.
        return TAutomationValue::Currency(TCurrency{V_CY(&Value).int64});
    case VT_BSTR: {
        // A null BSTR stands for an empty string. The stored length is used, so embedded nulls do
        // not cut the text short.
        const BSTR text = V_BSTR(&Value);
        return TAutomationValue::String(
            text ? Utf16ToUtf8(std::wstring_view(text, SysStringLen(text))) : std::string());
    }
    case VT_DISPATCH:
        return ObjectValue(V_DISPATCH(&Value));
    case VT_UNKNOWN: {
        IUnknown* unknown = V_UNKNOWN(&Value);
        if (unknown == nullptr)
            return TAutomationValue::Object(nullptr);
        ComPtr<IDispatch> dispatch;
        if (FAILED(unknown->QueryInterface(IID_PPV_ARGS(&dispatch))) || !dispatch)
            RaiseTypeMismatch();
        // QueryInterface already added the reference, so it is moved on and not counted again.
        return TAutomationValue::Object(WrapDispatch(std::move(dispatch)));
    }
    default:
        RaiseTypeMismatch();
    }
}

// Into is overwritten without being cleared, so anything it owned would leak. Slot is touched only
// for a by-reference integer.
void ArgumentToVariant(const TAutomationArg& Arg, VARIANT& Into, LONG& Slot) {
    switch (Arg.Kind()) {
    case TArgKind::Boolean:
        V_VT(&Into) = VT_BOOL;
        V_BOOL(&Into) = Arg.BooleanValue() ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    case TArgKind::Int32:
        V_VT(&Into) = VT_I4;
        V_I4(&Into) = Arg.Int32Value();
        return;
    case TArgKind::Int32ByRef:
        Slot = Arg.Int32Value();
        V_VT(&Into) = VT_I4 | VT_BYREF;
        // VariantClear does not free what a VT_BYREF value points at, so Slot stays the caller's.
        V_I4REF(&Into) = &Slot;
        return;
    case TArgKind::Currency:
        V_VT(&Into) = VT_CY;
        V_CY(&Into).int64 = Arg.CurrencyValue().Scaled;
        return;
    }
}

} // namespace kandilor
