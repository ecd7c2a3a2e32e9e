#pragma once
// Where an exception must stop: every window procedure and the worker's
// thread entry. An unexpected error in an event handler is shown in a
// message box titled "Kandilor", as the platform's default handler would
// show it, and the window goes on working.

#include <windows.h>

#include <string>

namespace kandilor {

inline constexpr const wchar_t* kApplicationTitle = L"Kandilor";

// The message of the exception being handled; call only inside a catch.
std::string CurrentExceptionMessage() noexcept;

// Shows Message in a modal error box owned by Owner (may be null).
void ShowUnexpectedError(HWND Owner, const std::string& Message) noexcept;

// Runs Handler; an exception leaving it is shown with ShowUnexpectedError and
// goes no further. Returns false when it did.
template <class THandler> bool RunGuarded(HWND Owner, THandler&& Handler) noexcept {
    try {
        Handler();
        return true;
    } catch (...) {
        ShowUnexpectedError(Owner, CurrentExceptionMessage());
        return false;
    }
}

} // namespace kandilor
