/*
 * Implements IRecordInfo for a record that is nothing but a fixed number of bytes. Creating,
 * initialising and copying come down to zeroing or copying FSize bytes, and access by field is
 * answered with E_NOTIMPL. The GUID is the same for every size, so the size is what tells two
 * record types apart. Constructor and destructor keep a shared count of live objects, which
 * LiveStandinRecordInfos reads.
 */
#include "standin/com/StandinRecordInfo.h"

#include <atomic>
#include <cstring>

#include "standin/com/StandinComBase.h"
#include "standin/com/StandinComIds.h"

namespace kandilor {

namespace {

// Counts objects, not references: ten arrays sharing one record type add one here, and it drops
// when the last of them lets go.
std::atomic<long> GLiveRecordInfos{0};

class TStandinRecordInfo final : public TStandinComObject<IRecordInfo> {
public:
    explicit TStandinRecordInfo(ULONG Size) : FSize(Size) { ++GLiveRecordInfos; }
    ~TStandinRecordInfo() override { --GLiveRecordInfos; }

    HRESULT STDMETHODCALLTYPE RecordInit(PVOID New) override {
        if (New == nullptr)
            return E_INVALIDARG;
        // New must have room for FSize bytes; nothing here can check that.
        std::memset(New, 0, FSize);
        return S_OK;
    }
    // The bytes own nothing, so there is nothing to release, and they are left as they are.
    HRESULT STDMETHODCALLTYPE RecordClear(PVOID Existing) override {
        return Existing == nullptr ? E_INVALIDARG : S_OK;
    }
    HRESULT STDMETHODCALLTYPE RecordCopy(PVOID Existing, PVOID New) override {
        if (Existing == nullptr || New == nullptr)
            return E_INVALIDARG;
        std::memcpy(New, Existing, FSize);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetGuid(GUID* Guid) override {
        if (Guid == nullptr)
            return E_POINTER;
        *Guid = kStandinCurveRecordGuid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetName(BSTR* Name) override {
        if (Name == nullptr)
            return E_POINTER;
        *Name = SysAllocString(L"CurveElement");
        return *Name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetSize(ULONG* Size) override {
        if (Size == nullptr)
            return E_POINTER;
        *Size = FSize;
        return S_OK;
    }
    // The records have no type library and no named fields.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(ITypeInfo** TypeInfo) override {
        if (TypeInfo != nullptr)
            *TypeInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetField(PVOID, LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFieldNoCopy(PVOID, LPCOLESTR, VARIANT*, PVOID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE PutField(ULONG, PVOID, LPCOLESTR, VARIANT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE PutFieldNoCopy(ULONG, PVOID, LPCOLESTR, VARIANT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetFieldNames(ULONG*, BSTR*) override { return E_NOTIMPL; }
    // The GUID alone would not do: record types made with sizes 48 and 56 share it, and only the
    // size comparison keeps them from matching.
    BOOL STDMETHODCALLTYPE IsMatchingType(IRecordInfo* Other) override {
        GUID guid{};
        ULONG size = 0;
        return Other != nullptr && SUCCEEDED(Other->GetGuid(&guid)) &&
               guid == kStandinCurveRecordGuid && SUCCEEDED(Other->GetSize(&size)) && size == FSize;
    }
    // The memory comes from the COM task allocator, zeroed, and RecordDestroy gives it back to the
    // same one. Null means out of memory.
    PVOID STDMETHODCALLTYPE RecordCreate() override {
        void* record = CoTaskMemAlloc(FSize);
        if (record != nullptr)
            std::memset(record, 0, FSize);
        return record;
    }
    HRESULT STDMETHODCALLTYPE RecordCreateCopy(PVOID Source, PVOID* Destination) override {
        if (Source == nullptr || Destination == nullptr)
            return E_INVALIDARG;
        *Destination = CoTaskMemAlloc(FSize);
        // A failed allocation leaves null in the caller's pointer, never a stale address.
        if (*Destination == nullptr)
            return E_OUTOFMEMORY;
        std::memcpy(*Destination, Source, FSize);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RecordDestroy(PVOID Record) override {
        // CoTaskMemFree ignores null, so no check is needed.
        CoTaskMemFree(Record);
        return S_OK;
    }

private:
    const ULONG FSize;
};

} // namespace

long LiveStandinRecordInfos() noexcept {
    return GLiveRecordInfos.load();
}

Microsoft::WRL::ComPtr<IRecordInfo> MakeStandinRecordInfo(ULONG Size) {
    return AdoptNew<IRecordInfo>(new TStandinRecordInfo(Size));
}

} // namespace kandilor
