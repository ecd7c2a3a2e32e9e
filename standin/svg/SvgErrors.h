#pragma once
// Failures of the SVG loader, the text conversion and the model file, each
// carrying the whole Turkish message meant for the user.

#include <stdexcept>

namespace kandilor {

class ESvgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kandilor
