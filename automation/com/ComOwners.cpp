/*
 * Copies UTF-16 text into a BSTR of its own, embedded nulls included.
 */
#include "automation/com/ComOwners.h"

#include <limits>
#include <new>

namespace kandilor {

TBstr TBstr::FromUtf16(std::wstring_view Text) {
    // Keeps the byte count, not just the character count, within a UINT.
    if (Text.size() > std::numeric_limits<UINT>::max() / sizeof(wchar_t))
        throw std::bad_alloc();
    BSTR value = SysAllocStringLen(Text.data(), static_cast<UINT>(Text.size()));
    if (value == nullptr)
        throw std::bad_alloc();
    return TBstr(value);
}

} // namespace kandilor
