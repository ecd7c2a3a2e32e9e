#pragma once
// Reading one member and converting it in one step, so that every read of
// the peer converts by the same rules and raises the same errors.

#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Automation.h"
#include "automation/VariantConversion.h"

namespace kandilor {

inline TAutomationObject GetObjectMember(IAutomationObject& From, std::string_view Member) {
    return ToObject(From.Get(Member));
}

// Collections answer Item(Index), counted from 1.
inline TAutomationObject GetItem(IAutomationObject& Collection, std::int32_t Index) {
    return ToObject(Collection.GetIndexed("Item", Index));
}

inline double GetDouble(IAutomationObject& From, std::string_view Member) {
    return ToDouble(From.Get(Member));
}

inline std::int32_t GetInt32(IAutomationObject& From, std::string_view Member) {
    return ToInt32(From.Get(Member));
}

inline bool GetBoolean(IAutomationObject& From, std::string_view Member) {
    return ToBoolean(From.Get(Member));
}

inline std::string GetString(IAutomationObject& From, std::string_view Member) {
    return ToString(From.Get(Member));
}

} // namespace kandilor
