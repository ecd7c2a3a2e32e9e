#pragma once
// GetCurveInfo's answer as a VARIANT: normally the sub-path's records as
// VT_ARRAY | VT_RECORD, or, on a test's request, one of the malformed
// answers a reader must refuse without reading the data.

#include <windows.h>

#include <oaidl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kandilor {

enum class TCurveInfoForm : std::int32_t {
    Records = 0,   // one dimension from 0, 32-byte records (bytes not a multiple of 32: WrongType)
    WrongType = 1, // VT_ARRAY | VT_UI1 of the same bytes
    TwoDimensions = 2, // the records as n x 1
    RecordSize24 = 3,  // the bytes as 24-byte records
    OneElement = 4,    // the first record alone
    LowerBoundOne = 5, // the records indexed from 1: still well formed
    SpanAtLimit = 6,   // upper - lower = 0x3FFFFFF, the first span refused; no data behind it
    SpanPastLimit = 7, // bounds -2^31 .. 2^31 - 2, a span that overflows 32 bits; no data
    FailingInvoke = 8, // Invoke fails with DISP_E_EXCEPTION
    NoSuchMember = 9,  // GetIDsOfNames does not know GetCurveInfo
};

inline constexpr std::int32_t kCurveInfoFormCount = 10;

// Fills Result, which must be empty, with the array of Bytes in Form (one
// of the array forms). Returns S_OK or the failure that prevented it.
HRESULT MakeCurveInfoAnswer(const std::vector<std::byte>& Bytes, TCurveInfoForm Form,
                            VARIANT& Result) noexcept;

} // namespace kandilor
