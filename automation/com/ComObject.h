#pragma once
// The seam's object over a real IDispatch. Each member call resolves the
// name with GetIDsOfNames (IID_NULL, locale 0) and makes exactly one Invoke
// with the flags and arguments the binding contract of Automation.h gives.

#include <windows.h>

#include <oaidl.h>
#include <wrl/client.h>

#include "automation/Automation.h"

namespace kandilor {

// Owns one reference to Dispatch (which must not be null), released when
// the returned object goes.
TAutomationObject WrapDispatch(Microsoft::WRL::ComPtr<IDispatch> Dispatch);

// The interface behind an object WrapDispatch made, without a new
// reference; null for any other kind of seam object.
IDispatch* DispatchOf(const IAutomationObject& Object) noexcept;

} // namespace kandilor
