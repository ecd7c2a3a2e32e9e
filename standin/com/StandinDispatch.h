#pragma once
// One stand-in object served as an IDispatch: names resolve through the
// member table, and Invoke turns the call back into the seam call it stands
// for (get, indexed get, call with or without result, put), answered by the
// in-memory stand-in.

#include <windows.h>

#include <oaidl.h>
#include <wrl/client.h>

#include <memory>

#include "automation/Automation.h"
#include "standin/com/StandinComServer.h"

namespace kandilor {

Microsoft::WRL::ComPtr<IDispatch> MakeStandinDispatch(std::shared_ptr<TStandinComServer> Server,
                                                      TAutomationObject Object);

} // namespace kandilor
