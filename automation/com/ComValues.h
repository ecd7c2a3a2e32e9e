#pragma once
// VARIANTs to the seam's values and the seam's arguments to VARIANTs.
//
// Conversions are not done here. A string the peer answers stays a string
// and is read as a number only by the portable rules (VariantConversion.h),
// which do not depend on the locale: VariantChangeType would read "1.5" as
// 15 under Turkish regional settings, a silently wrong length.

#include <windows.h>

#include <oaidl.h>

#include "automation/Automation.h"

namespace kandilor {

// The value a VARIANT holds, widened as TValueKind describes: VT_I1, VT_I2,
// VT_UI1, VT_UI2, VT_INT to Int32; VT_UI4, VT_UINT, VT_I8, VT_UI8 to Int32
// when they fit, else Double; VT_R4, VT_DATE (its day count) and VT_DECIMAL
// to Double; VT_BSTR to UTF-8; VT_DISPATCH, and VT_UNKNOWN that answers
// IDispatch, to an owned object (null stays a null reference). A reference
// (VT_BYREF) is read through. Anything else raises EConversionError
// kDispETypeMismatch: the reader cannot use it as any of its kinds.
TAutomationValue ValueFromVariant(const VARIANT& Value);

// Fills Into (which must be empty) with the argument: VT_BOOL with
// VARIANT_TRUE or VARIANT_FALSE, VT_I4, VT_CY, or VT_I4 | VT_BYREF pointing
// at Slot, which receives the value and must outlive the call.
void ArgumentToVariant(const TAutomationArg& Arg, VARIANT& Into, LONG& Slot);

} // namespace kandilor
