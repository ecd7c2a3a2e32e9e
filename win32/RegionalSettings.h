#pragma once
// The user's regional settings, read from the system each time they are
// asked for, so a change made while the window is open applies at once.

#include <string>

namespace kandilor {

// The decimal separator of the user's regional settings, UTF-8 (a comma
// under Turkish settings). Raises EWin32Error with the system's text when
// the system cannot say.
std::string UserDecimalSeparator();

} // namespace kandilor
