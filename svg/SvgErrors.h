#pragma once
// Failures of the SVG loader, the text conversion and the model file, each
// carrying the whole Turkish message meant for the user.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kandilor {

class ESvgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A path as the UTF-8 text messages carry, also where the system's own
// narrow encoding is not UTF-8.
inline std::string SvgPathText(const std::filesystem::path& Path) {
    const std::u8string text = Path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace kandilor
