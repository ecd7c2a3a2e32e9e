#pragma once
// The window's font family, on the ground floor because the preview and the
// sheet copy the window's font on Windows.

#include <array>
#include <cstddef>

namespace kandilor {

inline constexpr char kWindowFontFamily[] = "Segoe UI";

// The same name for Windows' wide calls, widened from the one above (it is
// ASCII), so the two spellings cannot part.
inline constexpr std::array<wchar_t, sizeof kWindowFontFamily> kWindowFontFamilyWide = [] {
    std::array<wchar_t, sizeof kWindowFontFamily> wide{};
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<wchar_t>(kWindowFontFamily[i]);
    return wide;
}();

} // namespace kandilor
