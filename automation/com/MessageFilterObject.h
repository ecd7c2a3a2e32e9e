#pragma once
// What every message filter object of ours shares: IUnknown, with counted
// references and the object freed with the last one. Made with one
// reference, which its maker owns.

#include <windows.h>

#include <objidl.h>

#include <atomic>

namespace kandilor {

class TMessageFilterObject : public IMessageFilter {
public:
    TMessageFilterObject(const TMessageFilterObject&) = delete;
    TMessageFilterObject& operator=(const TMessageFilterObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

protected:
    TMessageFilterObject() = default;
    virtual ~TMessageFilterObject() = default;

private:
    std::atomic<ULONG> FReferences{1};
};

} // namespace kandilor
