/*
 * Turns a ProgID into a wrapped IDispatch, trying an instance that is already running before it
 * creates one. Failures while looking for the running one are passed over; only an unknown ProgID
 * or a failed creation raises.
 */
#include "automation/com/ComConnector.h"

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>
#include <wrl/client.h>

#include <string>

#include "automation/AutomationErrors.h"
#include "automation/com/ComErrors.h"
#include "automation/com/ComObject.h"
#include "win32/Utf16.h"

namespace kandilor {

using Microsoft::WRL::ComPtr;

TAutomationObject TComConnector::Connect(std::string_view ProgId) {
    const std::wstring progId = Utf8ToUtf16(ProgId);
    CLSID classId{};
    CheckHResult(CLSIDFromProgID(progId.c_str(), &classId));

    // A running instance that is gone, or has no IDispatch, is as good as
    // none: a new one is created instead.
    ComPtr<IUnknown> running;
    if (SUCCEEDED(GetActiveObject(classId, nullptr, &running)) && running) {
        ComPtr<IDispatch> dispatch;
        // When the query fails, control falls through to creation, and the ComPtr releases the
        // running instance on leaving the block.
        if (SUCCEEDED(running.As(&dispatch)) && dispatch)
            return WrapDispatch(std::move(dispatch));
    }

    ComPtr<IDispatch> created;
    const HRESULT status = CoCreateInstance(
        classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&created));
    if (FAILED(status) || !created) {
        // A success status with a null pointer carries no error code to report, so E_NOINTERFACE
        // takes its place.
        const HRESULT code = FAILED(status) ? status : E_NOINTERFACE;
        throw EAutomationError(static_cast<THResult>(code),
                               OleErrorText(code) + ", ProgID: \"" + std::string(ProgId) + "\"");
    }
    return WrapDispatch(std::move(created));
}

} // namespace kandilor
