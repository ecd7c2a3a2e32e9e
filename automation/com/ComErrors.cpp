/*
 * Builds and throws the automation error for a failed HRESULT, preferring the peer's own details
 * when an EXCEPINFO came with it.
 */
#include "automation/com/ComErrors.h"

#include "automation/AutomationErrors.h"
#include "automation/com/ComOwners.h"
#include "win32/Utf16.h"

namespace kandilor {

void RaiseAutomationError(HRESULT Code) {
    throw EAutomationError(static_cast<THResult>(Code), OleErrorText(Code));
}

void RaiseAutomationError(HRESULT Code, EXCEPINFO& Info) {
    // Set up before anything can throw, so the strings are freed as the error leaves, after the
    // description has been copied.
    TExcepInfoStrings strings(Info);
    if (Info.pfnDeferredFillIn != nullptr) {
        // The peer fills the rest only now; a failing fill-in leaves what is there.
        Info.pfnDeferredFillIn(&Info);
        Info.pfnDeferredFillIn = nullptr;
    }
    // Any code other than DISP_E_EXCEPTION is kept, even if scode is set.
    const HRESULT code = Code == DISP_E_EXCEPTION && Info.scode != 0 ? Info.scode : Code;
    std::string description =
        Info.bstrDescription ? Utf16ToUtf8(std::wstring_view(Info.bstrDescription,
                                                             SysStringLen(Info.bstrDescription)))
                             : std::string();
    if (description.empty())
        description = OleErrorText(code);
    throw EAutomationError(static_cast<THResult>(code), description);
}

} // namespace kandilor
