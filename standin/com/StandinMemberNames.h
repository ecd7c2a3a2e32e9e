#pragma once
// The member names the stand-in answers and the DISPIDs it gives them. One
// table for every object, as a type library would give: a name that exists
// somewhere resolves everywhere, and Invoke then finds whether this object
// has it.

#include <windows.h>

#include <oaidl.h>

#include <optional>
#include <string_view>

namespace kandilor {

// Case-insensitive, as OLE resolves names.
std::optional<DISPID> StandinMemberId(std::wstring_view Name);
// The canonical spelling, or empty for an id not in the table.
std::string_view StandinMemberName(DISPID Id);

} // namespace kandilor
