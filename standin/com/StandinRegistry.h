#pragma once
// The stand-in's entries under HKEY_LOCAL_MACHINE\Software\Classes, where
// Wine looks for classes (it reads no per-user ones from HKCU).
//
//   CorelDRAW.Application\CLSID                    = {F665D25D-...}
//   CLSID\{F665D25D-...}\ProgID                    = CorelDRAW.Application
//   CLSID\{F665D25D-...}\InprocServer32            = <the DLL>, ThreadingModel Apartment
//   Kandilor.StandinControl\CLSID, CLSID\{72A1A349-...}\...   the same for the control
//
// Each returns S_OK or the failing registry call's status as an HRESULT.

#include <windows.h>

#include <string>

namespace kandilor {

// Both classes, served by the DLL at DllPath.
HRESULT RegisterStandinInProcess(const std::wstring& DllPath);
HRESULT UnregisterStandinInProcess();

// Only the ProgID and its class, no server: what GetActiveObject needs to
// find the server program in the running object table. An in-process
// registration already there is left as it is.
HRESULT RegisterStandinProgId();

} // namespace kandilor
