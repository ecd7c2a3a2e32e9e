/*
 * Make wraps a handler in a reference-counted IDispatch. A caller first turns a name into an id
 * through GetIDsOfNames, which appends the name to a list; Invoke takes the id back to the name
 * and hands the call to the handler. An id therefore has meaning only for the object that gave it,
 * and only after that lookup.
 */
#pragma once
// A peer object made up on the spot: every name resolves (except those
// listed as unknown), and every Invoke goes to the test's handler, which
// sees the member's name and everything the binding passed.

#include <windows.h>

#include <oaidl.h>
#include <wrl/client.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace kandilor::test {

using TFakeHandler =
    std::function<HRESULT(const std::wstring& Member, WORD Flags, DISPPARAMS& Parameters,
                          VARIANT* Result, EXCEPINFO* Exception)>;

class TFakeDispatch final : public IDispatch {
public:
    // The pointer is filled through GetAddressOf because assigning a raw pointer would add a
    // second reference, and the object would never be deleted.
    static Microsoft::WRL::ComPtr<IDispatch> Make(TFakeHandler Handler,
                                                  std::vector<std::wstring> UnknownNames = {}) {
        Microsoft::WRL::ComPtr<IDispatch> fake;
        // The object starts with one reference, which the pointer takes over.
        *fake.GetAddressOf() = new TFakeDispatch(std::move(Handler), std::move(UnknownNames));
        return fake;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Object) override {
        if (Iid == IID_IUnknown || Iid == IID_IDispatch) {
            *Object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FReferences; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local, since the member is gone after the delete.
        const ULONG left = --FReferences;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
        *Count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override {
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* Names, UINT, LCID,
                                            DISPID* Ids) override {
        const std::wstring name = Names[0];
        for (const std::wstring& unknown : FUnknownNames)
            if (unknown == name) {
                Ids[0] = DISPID_UNKNOWN;
                return DISP_E_UNKNOWNNAME;
            }
        // Ids are positions counted from 1: the first name asked for gets 1, the next 2. That
        // keeps 0, DISPID_VALUE, out of use. A repeated name gets a new id that leads to the same
        // name.
        FNames.push_back(name);
        Ids[0] = static_cast<DISPID>(FNames.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID Id, REFIID, LCID, WORD Flags, DISPPARAMS* Parameters,
                                     VARIANT* Result, EXCEPINFO* Exception, UINT*) override {
        // Id 1 is index 0. An id of 0 or DISPID_UNKNOWN wraps to a huge index, and at() throws.
        // Parameters must not be null; Result and Exception pass through as they came.
        return FHandler(FNames.at(static_cast<std::size_t>(Id) - 1), Flags, *Parameters, Result,
                        Exception);
    }

private:
    TFakeDispatch(TFakeHandler Handler, std::vector<std::wstring> UnknownNames)
        : FHandler(std::move(Handler)), FUnknownNames(std::move(UnknownNames)) {}
    // Private, so that code outside the class has to end the object through Release.
    ~TFakeDispatch() = default;

    TFakeHandler FHandler;
    std::vector<std::wstring> FUnknownNames;
    std::vector<std::wstring> FNames;
    std::atomic<ULONG> FReferences{1};
};

} // namespace kandilor::test
