#pragma once
// Reference counting and QueryInterface for the stand-in's COM objects, and
// the count of live objects that decides whether the DLL may be unloaded.

#include <windows.h>

#include <oaidl.h>
#include <unknwn.h>

#include <wrl/client.h>

#include <atomic>
#include <type_traits>

namespace kandilor {

// Objects and server locks alive in this module.
long StandinModuleUsers() noexcept;
void StandinModuleLock() noexcept;
void StandinModuleUnlock() noexcept;

// Takes over the one reference a new object starts with. (MinGW's
// ComPtr::Attach adds a reference of its own, unlike Microsoft's, and would
// keep every object alive.)
template <typename TInterface>
Microsoft::WRL::ComPtr<TInterface> AdoptNew(TInterface* Created) noexcept {
    Microsoft::WRL::ComPtr<TInterface> owner;
    *owner.GetAddressOf() = Created;
    return owner;
}

// One COM object answering IUnknown and TInterface (and IDispatch when
// TInterface derives from it).
template <typename TInterface> class TStandinComObject : public TInterface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Object) override {
        if (Object == nullptr)
            return E_POINTER;
        if (Iid == __uuidof(IUnknown) || Iid == __uuidof(TInterface) ||
            (std::is_base_of_v<IDispatch, TInterface> && Iid == __uuidof(IDispatch))) {
            *Object = static_cast<TInterface*>(this);
            this->AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FReferences; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --FReferences;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    TStandinComObject() noexcept { StandinModuleLock(); }
    virtual ~TStandinComObject() { StandinModuleUnlock(); }
    TStandinComObject(const TStandinComObject&) = delete;
    TStandinComObject& operator=(const TStandinComObject&) = delete;

private:
    std::atomic<ULONG> FReferences{1};
};

} // namespace kandilor
