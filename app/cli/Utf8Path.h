#pragma once
// File names travel as UTF-8 text through the command line and the
// messages; on Windows a plain char path would be read in the ANSI code page
// and miss every non-ASCII name.

#include <filesystem>
#include <string>

namespace kandilor {

inline std::filesystem::path PathFromUtf8(const std::string& Utf8) {
    return std::filesystem::path(std::u8string(Utf8.begin(), Utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& Path) {
    const std::u8string text = Path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace kandilor
