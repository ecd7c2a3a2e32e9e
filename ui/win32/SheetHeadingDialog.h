#pragma once
// The small modal dialog asking for the estimate sheet's heading before it
// is printed: the shop's name, the customer's and the job's, each optional.
// It opens empty every time and keeps nothing: a shop prints for many
// customers, and last time's customer on this one's sheet would be worse
// than typing the name again.

#include <windows.h>

#include <optional>

#include "preview/SheetContent.h"

namespace kandilor {

// Shows the dialog over Owner, which it disables until it closes. The
// heading typed, blanks around each field removed, when "Yazdır…" (or
// Enter) closed it; nothing when "Vazgeç", Escape or the close box did.
// Raises EWin32Error when the dialog cannot be made.
std::optional<TSheetHeading> AskSheetHeading(HWND Owner);

} // namespace kandilor
