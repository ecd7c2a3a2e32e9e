#pragma once
// Reaching the peer by its ProgID through COM, for a thread that has
// entered an apartment (TComApartment).

#include <string_view>

#include "automation/Automation.h"

namespace kandilor {

class TComConnector final : public IAutomationConnector {
public:
    // 1. CLSIDFromProgID; its failure raises EAutomationError with the
    //    system's text for the code.
    // 2. GetActiveObject for that class, then QueryInterface for IDispatch:
    //    the running instance, found in the running object table.
    // 3. Only when 2 gives nothing: CoCreateInstance in-process or as a
    //    local server, asking for IDispatch; its failure raises
    //    EAutomationError "<system text>, ProgID: \"<ProgId>\"".
    TAutomationObject Connect(std::string_view ProgId) override;
};

} // namespace kandilor
