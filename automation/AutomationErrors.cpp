/*
 * Both constructors pass the message to std::runtime_error and keep the status code beside it for
 * Code().
 */
#include "automation/AutomationErrors.h"

namespace kandilor {

EAutomationError::EAutomationError(THResult Code, const std::string& Message)
    : std::runtime_error(Message), FCode(Code) {}

EConversionError::EConversionError(THResult Code, const std::string& Message)
    : std::runtime_error(Message), FCode(Code) {}

} // namespace kandilor
