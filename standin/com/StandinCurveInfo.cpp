/*
 * Packs the raw bytes of a curve's records into a SAFEARRAY and hands it over in a VARIANT, either
 * well formed or deliberately odd. The requested form picks one of three builders: plain bytes,
 * records with real data, or a bare descriptor with invented bounds. A local owner holds the array
 * until the last step, so an early return frees it and leaves Result untouched.
 */
#include "standin/com/StandinCurveInfo.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "automation/com/ComOwners.h"
#include "standin/com/StandinRecordInfo.h"

namespace kandilor {

namespace {

constexpr ULONG kRecordSize = 32;

// Copies the smaller of the two sizes, so neither side is overrun: 96 bytes going into an array of
// one 32-byte record copy 32.
HRESULT Fill(SAFEARRAY* Array, const std::vector<std::byte>& Bytes, std::size_t Size) {
    TSafeArrayAccess access(Array);
    if (access.Data() == nullptr)
        return E_UNEXPECTED;
    std::memcpy(access.Data(), Bytes.data(), std::min(Size, Bytes.size()));
    return S_OK;
}

// Ownership passes to Result here, and clearing that VARIANT destroys the array. Nothing after the
// release can fail.
HRESULT Answer(TSafeArray Array, VARTYPE Type, VARIANT& Result) {
    V_VT(&Result) = static_cast<VARTYPE>(VT_ARRAY | Type);
    V_ARRAY(&Result) = Array.Release();
    return S_OK;
}

HRESULT ByteArray(const std::vector<std::byte>& Bytes, VARIANT& Result) {
    if (Bytes.size() > std::numeric_limits<ULONG>::max())
        return E_OUTOFMEMORY;
    // A SAFEARRAYBOUND holds the element count first and the lower bound second; the bounds in the
    // switch below are written in that order too.
    SAFEARRAYBOUND bound{static_cast<ULONG>(Bytes.size()), 0};
    TSafeArray array(SafeArrayCreate(VT_UI1, 1, &bound));
    if (!array.Get())
        return E_OUTOFMEMORY;
    if (HRESULT status = Fill(array.Get(), Bytes, Bytes.size()); FAILED(status))
        return status;
    return Answer(std::move(array), VT_UI1, Result);
}

HRESULT RecordArray(const std::vector<std::byte>& Bytes, ULONG RecordSize,
                    std::vector<SAFEARRAYBOUND> Bounds, VARIANT& Result) {
    // The array takes its own reference to the record info, so this local one may go at the end of
    // the function.
    Microsoft::WRL::ComPtr<IRecordInfo> info = MakeStandinRecordInfo(RecordSize);
    TSafeArray array(
        SafeArrayCreateEx(VT_RECORD, static_cast<UINT>(Bounds.size()), Bounds.data(), info.Get()));
    if (!array.Get())
        return E_OUTOFMEMORY;
    std::size_t elements = 1;
    for (const SAFEARRAYBOUND& bound : Bounds)
        elements *= bound.cElements;
    if (HRESULT status = Fill(array.Get(), Bytes, elements * RecordSize); FAILED(status))
        return status;
    return Answer(std::move(array), VT_RECORD, Result);
}

// An array whose bounds claim far more records than exist: a reader that
// checks the span first never looks behind it, and with no data pointer
// destroying it touches nothing either.
HRESULT ClaimingArray(LONG Lower, ULONG Count, VARIANT& Result) {
    SAFEARRAY* raw = nullptr;
    if (FAILED(SafeArrayAllocDescriptorEx(VT_RECORD, 1, &raw)))
        return E_OUTOFMEMORY;
    // The owner takes the descriptor at once, so the failure return below frees it; raw stays
    // usable until Release.
    TSafeArray array(raw);
    Microsoft::WRL::ComPtr<IRecordInfo> info = MakeStandinRecordInfo(kRecordSize);
    if (HRESULT status = SafeArraySetRecordInfo(raw, info.Get()); FAILED(status))
        return status;
    raw->cbElements = kRecordSize;
    raw->rgsabound[0].lLbound = Lower;
    raw->rgsabound[0].cElements = Count;
    raw->pvData = nullptr;
    return Answer(std::move(array), VT_RECORD, Result);
}

} // namespace

HRESULT MakeCurveInfoAnswer(const std::vector<std::byte>& Bytes, TCurveInfoForm Form,
                            VARIANT& Result) noexcept {
    try {
        // The division drops a partial record: 70 bytes count as 2 records with 6 left over.
        // Records then answers plain bytes, while TwoDimensions copies 64 bytes and leaves the
        // rest out.
        const ULONG records = static_cast<ULONG>(Bytes.size() / kRecordSize);
        switch (Form) {
        case TCurveInfoForm::Records:
            if (Bytes.size() % kRecordSize != 0)
                return ByteArray(Bytes, Result);
            return RecordArray(Bytes, kRecordSize, {{records, 0}}, Result);
        case TCurveInfoForm::WrongType:
            return ByteArray(Bytes, Result);
        case TCurveInfoForm::TwoDimensions:
            return RecordArray(Bytes, kRecordSize, {{records, 0}, {1, 0}}, Result);
        case TCurveInfoForm::RecordSize24:
            return RecordArray(Bytes, 24, {{static_cast<ULONG>(Bytes.size() / 24), 0}}, Result);
        case TCurveInfoForm::OneElement:
            return RecordArray(Bytes, kRecordSize, {{1, 0}}, Result);
        case TCurveInfoForm::LowerBoundOne:
            return RecordArray(Bytes, kRecordSize, {{records, 1}}, Result);
        // The upper bound is lower + count - 1. Here 0x4000000 elements from 0 end at 0x3FFFFFF;
        // in the next case 2^32 - 1 elements from -2^31 end at 2^31 - 2.
        case TCurveInfoForm::SpanAtLimit:
            return ClaimingArray(0, 0x3FFFFFF + 1, Result);
        case TCurveInfoForm::SpanPastLimit:
            return ClaimingArray(std::numeric_limits<LONG>::min(), 0xFFFFFFFF, Result);
        // These two forms are no arrays. The dispatch object settles both before it calls this
        // function, so asking for them here is an error.
        case TCurveInfoForm::FailingInvoke:
        case TCurveInfoForm::NoSuchMember:
            break;
        }
        return E_INVALIDARG;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

} // namespace kandilor
