/*
 * Enters a COM apartment, then makes CoUninitialize due only on success.
 */
#include "win32/ComInitialization.h"

namespace kandilor {

TComInitialization::TComInitialization(DWORD Model) noexcept
    : FStatus(CoInitializeEx(nullptr, Model)), FUninitialize(SUCCEEDED(FStatus)) {}

} // namespace kandilor
