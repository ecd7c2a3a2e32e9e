/*
 * Implements IUnknown for message filters: each pointer QueryInterface hands out carries its own
 * reference, and the last Release deletes the object.
 */
#include "automation/com/MessageFilterObject.h"

namespace kandilor {

HRESULT STDMETHODCALLTYPE TMessageFilterObject::QueryInterface(REFIID Iid, void** Object) {
    if (Object == nullptr)
        return E_POINTER;
    if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IMessageFilter)) {
        *Object = static_cast<IMessageFilter*>(this);
        AddRef();
        return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE TMessageFilterObject::AddRef() {
    return ++FReferences;
}

ULONG STDMETHODCALLTYPE TMessageFilterObject::Release() {
    // Kept in a local, since no member may be read after the delete.
    const ULONG left = --FReferences;
    if (left == 0)
        delete this;
    return left;
}

} // namespace kandilor
