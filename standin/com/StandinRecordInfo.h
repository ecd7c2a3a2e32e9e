#pragma once
// The record type of GetCurveInfo's array: plain bytes, nothing to free, so
// SafeArrayCreateEx, SafeArrayDestroy and VariantClear handle the array
// whole. Its size is a parameter so that wrongly sized arrays can be served.

#include <windows.h>

#include <oaidl.h>
#include <wrl/client.h>

namespace kandilor {

Microsoft::WRL::ComPtr<IRecordInfo> MakeStandinRecordInfo(ULONG Size);

// Record types still referenced: each array holds one until it is destroyed,
// so a client that leaves an array locked (and so uncleared) shows here.
long LiveStandinRecordInfos() noexcept;

} // namespace kandilor
