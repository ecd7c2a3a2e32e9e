// The in-process stand-in CorelDRAW: a DLL that COM loads when a client
// creates "CorelDRAW.Application" and none is running. It serves the model
// file named by KANDILOR_STANDIN_MODEL (or, unset, a CorelDRAW with no
// document open), and the control object tests steer it through.

#include <windows.h>

#include <objbase.h>
#include <olectl.h>
#include <wrl/client.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "drawing/DrawingModelFile.h"
#include "standin/com/StandinComBase.h"
#include "standin/com/StandinComIds.h"
#include "standin/com/StandinComServer.h"
#include "standin/com/StandinControl.h"
#include "standin/com/StandinRegistry.h"

namespace kandilor {

namespace {

// Set on process attach; without it DllRegisterServer would ask for the path of the host program
// instead of the DLL.
HMODULE GModule = nullptr;

std::mutex GServerMutex;
// Null until first use and touched only under GServerMutex. Callers get their own shared_ptr, so a
// replacement does not destroy a server that is still held elsewhere.
std::shared_ptr<TStandinComServer> GServer;

TDrawingModel ConfiguredModel() {
    // Asked without a buffer, the call returns the size needed including the ending null, or 0
    // when the variable is unset.
    const DWORD size = GetEnvironmentVariableW(kStandinModelVariable, nullptr, 0);
    if (size == 0)
        return TDrawingModel{};
    std::wstring path(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(kStandinModelVariable, path.data(), size);
    // On success the length leaves out the null: a value of 10 characters gives size 11, then
    // length 10. Had the value grown between the two calls, the length would be at least size and
    // the path becomes empty.
    path.resize(length < size ? length : 0);
    return LoadDrawingModelFile(std::filesystem::path(path));
}

// The server every new object serves; made on first use from the
// configured model file, which may raise EDrawingModelError.
std::shared_ptr<TStandinComServer> CurrentServer() {
    std::lock_guard lock(GServerMutex);
    // Built under the lock so that two threads cannot each make a server. If loading the model
    // throws, GServer stays null and the next call tries again.
    if (!GServer)
        GServer = std::make_shared<TStandinComServer>(ConfiguredModel());
    return GServer;
}

void ReplaceServer(std::shared_ptr<TStandinComServer> Server) {
    std::lock_guard lock(GServerMutex);
    GServer = std::move(Server);
}

class TStandinClassFactory final : public TStandinComObject<IClassFactory> {
public:
    explicit TStandinClassFactory(const CLSID& Class) : FClass(Class) {}

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* Outer, REFIID Iid, void** Object) override {
        if (Object == nullptr)
            return E_POINTER;
        *Object = nullptr;
        if (Outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        try {
            // The control receives the two functions rather than a server, so it reaches whichever
            // server is current when it calls them.
            if (FClass == kStandinControlClsid)
                return MakeStandinControl({CurrentServer, ReplaceServer})
                    ->QueryInterface(Iid, Object);
            return CurrentServer()->CreateApplication(Iid, Object);
        } catch (const std::bad_alloc&) {
            // Exceptions must not cross the COM boundary, so the ones expected here become
            // HRESULTs.
            return E_OUTOFMEMORY;
        } catch (const EDrawingModelError& error) {
            return ReportErrorInfo(E_FAIL, error.what());
        }
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL Lock) override {
        // Locks share the counter with live objects, so a locked factory keeps DllCanUnloadNow at
        // S_FALSE even when no object is left.
        if (Lock)
            StandinModuleLock();
        else
            StandinModuleUnlock();
        return S_OK;
    }

private:
    const CLSID FClass;
};

} // namespace

} // namespace kandilor

using namespace kandilor;

extern "C" BOOL WINAPI DllMain(HINSTANCE Instance, DWORD Reason, LPVOID) {
    if (Reason == DLL_PROCESS_ATTACH) {
        GModule = Instance;
        DisableThreadLibraryCalls(Instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID Class, REFIID Iid, LPVOID* Object) {
    if (Object == nullptr)
        return E_POINTER;
    *Object = nullptr;
    if (Class != kStandinApplicationClsid && Class != kStandinControlClsid)
        return CLASS_E_CLASSNOTAVAILABLE;
    // Owns the factory's starting reference. QueryInterface adds the caller's own; if it refuses
    // the interface, the factory is destroyed on return.
    Microsoft::WRL::ComPtr<IClassFactory> factory;
    try {
        factory = AdoptNew<IClassFactory>(new TStandinClassFactory(Class));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return factory->QueryInterface(Iid, Object);
}

STDAPI DllCanUnloadNow() {
    return StandinModuleUsers() == 0 ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(GModule, path, MAX_PATH);
    // A path that does not fit is cut and reported as MAX_PATH, so an equal length is refused too,
    // lest a cut path be registered.
    if (length == 0 || length >= MAX_PATH)
        return SELFREG_E_CLASS;
    return RegisterStandinInProcess(std::wstring(path, length));
}

STDAPI DllUnregisterServer() {
    return UnregisterStandinInProcess();
}
